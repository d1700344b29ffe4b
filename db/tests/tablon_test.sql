BEGIN;
SELECT plan(15);

CREATE FUNCTION pg_temp.cliente() RETURNS integer LANGUAGE sql AS $$
  SELECT min(id) FROM cliente;
$$;
-- A notice of the test client: fecha and validity as days from today.
CREATE FUNCTION pg_temp.aviso(p_texto text, p_vigencia integer, p_desde integer, p_hasta integer) RETURNS integer
LANGUAGE sql AS $$
  SELECT itablon(1, 'PRU', pg_temp.cliente(), to_char(current_date + p_desde, 'YYYY-MM-DD'), p_texto, p_vigencia,
                 to_char(current_date + p_hasta, 'YYYY-MM-DD'));
$$;

SELECT has_function('public', 'itablon', ARRAY['integer', 'text', 'integer', 'text', 'text', 'integer', 'text']);
SELECT has_function('public', 'utablon', ARRAY['integer', 'integer', 'text', 'integer', 'text', 'text', 'integer', 'text']);

SELECT throws_ok($$SELECT itablon(1, '', 0, '2030-01-01', 'X', 1, '2030-01-02')$$, 'P0001',
                 'No ha especificado la serie', 'the series is tested before the client');
SELECT throws_ok($$SELECT itablon(1, 'PRU', 0, '2030-01-01', 'X', 1, '2030-01-02')$$, 'P0001',
                 'No ha especificado el cliente', 'a notice without client');
SELECT throws_ok($$SELECT itablon(1, 'PRU', 99999999, '2030-01-01', 'X', 1, '2030-01-02')$$, 'P0001',
                 'El cliente 99999999 no existe', 'a client that does not exist');
SELECT throws_ok($$SELECT pg_temp.aviso('', 1, 0, 5)$$, 'P0001', 'No ha especificado el texto del aviso',
                 'an empty notice');
SELECT throws_like($$SELECT pg_temp.aviso('AL REVÉS', 1, 0, -1)$$,
                   'La fecha de vigencia (%) no puede ser anterior a la fecha del aviso (%)',
                   'a notice in force cannot end before it begins');
SELECT ok(pg_temp.aviso('NO VIGENTE', 0, 0, -10) > 0, 'a notice out of force may carry any date');
SELECT ok(pg_temp.aviso('ÚLTIMO DÍA', 1, -3, 0) > 0 AND pg_temp.aviso('VENCIÓ AYER', 1, -9, -1) > 0
          AND pg_temp.aviso('DEL MES', 1, -1, 30) > 0, 'notices in force');
SELECT results_eq($$SELECT texto::text, vigente FROM ftablon(pg_temp.cliente())
                     WHERE serie = 'PRU' ORDER BY id$$,
                  $$VALUES ('NO VIGENTE', 'CANCELADO'), ('ÚLTIMO DÍA', 'VIGENTE'), ('VENCIÓ AYER', 'VENCIDO'),
                           ('DEL MES', 'VIGENTE')$$,
                  'a notice is in force until its validity date');
SELECT results_eq($$select texto::text from ftablon(pg_temp.cliente())
                     where vigente='VIGENTE' AND FECHAVENCIMIENTO>=CURRENT_DATE AND serie = 'PRU'$$,
                  $$VALUES ('DEL MES'), ('ÚLTIMO DÍA')$$, 'the cash desk sees the current ones, newest first');
SELECT results_eq($$SELECT sucursal, serie::text, cliente, texto::text, vigencia, fechavigencia
                      FROM stablon((SELECT max(id) FROM tablon))$$,
                  $$VALUES (1, 'PRU', pg_temp.cliente(), 'DEL MES', 1, current_date + 30)$$, 'stablon by id');
SELECT lives_ok($$SELECT utablon(t.id, t.sucursal, 'OTR', t.cliente, t.fecha::text, t.texto, 0, t.fechavigencia::text)
                    FROM tablon t WHERE t.id = (SELECT max(id) FROM tablon)$$, 'a notice is taken out of force');
SELECT results_eq($$SELECT serie::text, vigente FROM ftablon(pg_temp.cliente()) WHERE id = (SELECT max(id) FROM tablon)$$,
                  $$VALUES ('OTR', 'CANCELADO')$$, 'by whoever saved it last');
SELECT throws_ok($$SELECT utablon(-1, 1, 'PRU', pg_temp.cliente(), '2030-01-01', 'X', 0, '1900-01-01')$$, 'P0001',
                 'El aviso -1 no existe', 'an unknown notice');

SELECT * FROM finish();
ROLLBACK;
