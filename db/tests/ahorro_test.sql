-- Savings products, contracts and beneficiaries: what each writer stores and refuses, and the
-- columns the record classes read back.
BEGIN;
SELECT plan(153);

SELECT has_function('public', f, a, f || '(' || array_to_string(a, ', ') || ')') FROM (VALUES
  ('iproductopc', ARRAY['text', 'text', 'text', 'text', 'text', 'text', 'text', 'integer', 'text', 'text', 'integer',
                        'integer', 'integer', 'integer', 'integer', 'integer', 'numeric', 'integer', 'integer', 'numeric',
                        'numeric', 'integer', 'integer', 'text', 'text']),
  ('dproductopc', ARRAY['text']), ('sproductop', ARRAY['text']),
  ('icontrato', ARRAY['integer', 'text', 'text', 'bigint', 'bigint', 'text', 'bigint', 'bigint', 'text', 'text',
                      'numeric', 'numeric', 'integer', 'text', 'integer', 'integer', 'bigint', 'integer']),
  ('scontrato', ARRAY['bigint']), ('sbeneficiarios', ARRAY['bigint']),
  ('ibeneficiario', ARRAY['bigint', 'text', 'text', 'text', 'numeric', 'text']),
  ('ubeneficiario', ARRAY['bigint', 'bigint', 'text', 'text', 'text', 'numeric', 'text']),
  ('dbeneficiario', ARRAY['bigint']), ('sestatuscontrato', ARRAY['integer']),
  ('sclasificacionproducto', ARRAY['integer'])) AS t(f, a);

-- Products.
CREATE FUNCTION pg_temp.producto(p_alta boolean, p_clave text, p_pasivo text, p_clasificacion integer,
                                 p_descripcion text, p_minimo numeric DEFAULT 0, p_maximo numeric DEFAULT 0,
                                 p_plazoinicial integer DEFAULT 0, p_plazofinal integer DEFAULT 0,
                                 p_rendimiento text DEFAULT '', p_isr text DEFAULT '')
RETURNS text LANGUAGE sql AS $$
  -- A product as the product editor sends it: flags 1 0 1 0 1 0, rate 3.456, default term 90.
  SELECT CASE WHEN p_alta
    THEN iproductopc(p_clave, p_pasivo, p_isr, '', '5101', '', '', p_clasificacion, p_rendimiento, p_descripcion,
                     1, 0, 1, 0, 1, 0, 3.456, p_plazoinicial, p_plazofinal, p_minimo, p_maximo, 90, 1, '2101-02', '')
    ELSE uproductopc(p_clave, p_pasivo, p_isr, '', '5101', '', '', p_clasificacion, p_rendimiento, p_descripcion,
                     1, 0, 1, 0, 1, 0, 3.456, p_plazoinicial, p_plazofinal, p_minimo, p_maximo, 90, 1, '2101-02', '') END;
$$;

SELECT is(pg_temp.producto(true, ' zt1 ', '2101-01', 1, 'ahorro de prueba'), 'ZT1',
          'a new product returns its key as stored: trimmed, in capitals');
SELECT results_eq(
  $$SELECT clave::text, ctapasivo::text, clasificacion, descripcion::text, manejasaldo, aceptadepositos, aceptaretiros,
           aplicaide, aplicaisr, manejacuentaorden, tasainteres, plazodefault, retirorendimientomensual,
           ctaintdevengado::text FROM sproductop('zt1')$$,
  $$VALUES ('ZT1', '2101-01', 1, 'AHORRO DE PRUEBA', 1, 0, 1, 0, 1, 0, 3.4560, 90, 1, '2101-02')$$,
  'it reads back in the record''s column order, yes/no as 1 and 0');
SELECT is((SELECT count(*)::integer FROM sproductop(NULL) WHERE clave = 'ZT1'), 1, 'and it is among all the products');

CREATE TEMP TABLE rechazo (caso text, sentencia text, mensaje text);
INSERT INTO rechazo VALUES
  ('repeated key', $$SELECT pg_temp.producto(true, 'ZT1', '2101-01', 1, 'OTRO')$$, 'El producto ZT1 ya existe'),
  ('empty key', $$SELECT pg_temp.producto(true, ' ', '2101-01', 1, 'X')$$, 'No ha especificado la clave del producto'),
  ('long key', $$SELECT pg_temp.producto(true, 'ZT123', '2101-01', 1, 'X')$$,
   'La clave de producto "ZT123" no es válida: hasta 4 letras o dígitos'),
  ('no classification', $$SELECT pg_temp.producto(true, 'ZT2', '2101-01', 0, 'X')$$,
   'No ha especificado la clasificación del producto'),
  ('no description', $$SELECT pg_temp.producto(true, 'ZT2', '2101-01', 1, '  ')$$,
   'No ha especificado la descripción del producto'),
  ('no liability account', $$SELECT pg_temp.producto(true, 'ZT2', '', 1, 'X')$$,
   'No ha especificado la Cuenta Pasivo del producto'),
  ('summary account', $$SELECT pg_temp.producto(true, 'ZT2', '2101', 1, 'X')$$,
   E'Cuenta Pasivo: La cuenta 2101 no es afectable.\nDebe seleccionar una cuenta afectable.'),
  ('unknown account', $$SELECT pg_temp.producto(true, 'ZT2', '2101-01', 1, 'X', p_isr => '9999')$$,
   'Cuenta ISR: La cuenta 9999 no existe en el catálogo de cuentas'),
  ('inverted amounts', $$SELECT pg_temp.producto(true, 'ZT2', '2101-01', 1, 'X', 500, 100)$$,
   'El monto final (100.00) no puede ser menor que el inicial (500.00)'),
  ('unknown yield product', $$SELECT pg_temp.producto(true, 'ZT2', '2101-01', 1, 'X', p_rendimiento => 'ZZ9')$$,
   'El producto de rendimiento ZZ9 no existe'),
  ('update of a missing product', $$SELECT pg_temp.producto(false, 'ZT9', '2101-01', 1, 'X')$$,
   'El producto ZT9 no existe: para cambiar la clave dé de alta un producto nuevo');
SELECT throws_ok(sentencia, 'P0001', mensaje, 'a product is refused: ' || caso) FROM rechazo ORDER BY caso;

SELECT is(pg_temp.producto(true, 'ZT2', '2102-01', 2, 'INVERSION DE PRUEBA', 1000, 50000, 30, 360, 'ZT1'), 'ZT2',
          'an investment product names the product that takes its yield');
SELECT is(pg_temp.producto(false, 'ZT1', '2101-01', 1, 'ahorro cambiado'), 'ZT1', 'a product changes by its key');
SELECT is((SELECT descripcion::text FROM sproductop('ZT1')), 'AHORRO CAMBIADO', 'and keeps the change');

-- Contracts.
CREATE FUNCTION pg_temp.contrato(p_producto text, p_cliente integer, p_numero integer, p_vence integer,
                                 p_monto numeric, p_estatus integer, p_ultimo integer DEFAULT 0)
RETURNS integer LANGUAGE sql AS $$
  SELECT icontrato(1, 'ADM', p_producto, 0, p_cliente, 'ADM', 0, p_numero, '2031-05-10', ('2031-05-10'::date + p_vence)::text,
                   p_monto, 4.1234, CASE WHEN p_vence > 0 THEN 3 ELSE 0 END, ('2031-05-10'::date + p_ultimo)::text, 0, 0,
                   0, p_estatus);
$$;
CREATE TEMP TABLE c AS SELECT pg_temp.contrato('ZT1', 3, 0, 0, 0, 1) AS ahorro,
                              pg_temp.contrato('ZT2', 3, 0, 90, 20000, 4) AS inversion;
SELECT results_eq(
  $$SELECT contratoid, sucursalid, promotor::text, productopid::text, clienteid, nocontrato > 0, fecha, vencimiento, monto,
           tasa, accionvencimiento, ultimopagointeres, plazo, estatuscontratoid
      FROM scontrato((SELECT inversion FROM c))$$,
  $$VALUES ((SELECT inversion FROM c), 1, 'ADM', 'ZT2', 3, true, date '2031-05-10', date '2031-08-08', 20000.00, 4.1234, 3,
            date '2031-05-10', 90, 4)$$,
  'an investment reads back in the record''s columns, pending its deposit, with its term in days');
SELECT is((SELECT count(*)::integer FROM scontrato((SELECT ahorro FROM c))), 1, 'a savings contract is there too');
SELECT is((SELECT saldo FROM contrato WHERE contratoid = (SELECT inversion FROM c)), 0.00,
          'a contract opens with a balance of 0: only the cash desk moves money');
SELECT is((SELECT nocontrato FROM contrato WHERE contratoid = (SELECT inversion FROM c)),
          (SELECT nocontrato + 1 FROM contrato WHERE contratoid = (SELECT ahorro FROM c)),
          'a contract sent without a number takes the next one');
CREATE TEMP TABLE d AS SELECT pg_temp.contrato('ZT1', 3, (SELECT nocontrato FROM contrato
                                                          WHERE contratoid = (SELECT ahorro FROM c)), 0, 0, 1) AS otro;
SELECT is((SELECT nocontrato FROM contrato WHERE contratoid = (SELECT otro FROM d)), (SELECT max(nocontrato) FROM contrato),
          'a number another contract took meanwhile gives the next one instead');

DELETE FROM rechazo;
INSERT INTO rechazo VALUES
  ('savings born pending', $$SELECT pg_temp.contrato('ZT1', 3, 0, 0, 0, 4)$$,
   'Un contrato nuevo de ahorro se registra como ACTIVO'),
  ('investment born active', $$SELECT pg_temp.contrato('ZT2', 3, 0, 90, 20000, 1)$$,
   'Un contrato nuevo de inversión se registra como PENDIENTE DE DEPOSITO'),
  ('investment amount out of range', $$SELECT pg_temp.contrato('ZT2', 3, 0, 90, 500, 4)$$,
   'El monto 500.00 está fuera de los límites del producto INVERSION DE PRUEBA (de 1,000.00 a 50,000.00)'),
  ('investment term out of range', $$SELECT pg_temp.contrato('ZT2', 3, 0, 400, 2000, 4)$$,
   'El plazo de 400 días está fuera de los límites del producto INVERSION DE PRUEBA (de 30 a 360 días)'),
  ('maturity before the date', $$SELECT pg_temp.contrato('ZT1', 3, 0, -1, 0, 1)$$,
   'La fecha de vencimiento no puede ser menor que la del contrato'),
  ('last interest payment before the date', $$SELECT pg_temp.contrato('ZT1', 3, 0, 0, 0, 1, -1)$$,
   'La fecha de ult. pago de interes puede ser menor que la del contrato'),
  ('unknown client', $$SELECT pg_temp.contrato('ZT1', 999999, 0, 0, 0, 1)$$, 'El cliente 999999 no existe'),
  ('unknown product', $$SELECT pg_temp.contrato('ZZ9', 3, 0, 0, 0, 1)$$, 'No ha especificado un producto existente'),
  ('blank date', $$SELECT icontrato(1, 'ADM', 'ZT1', 0, 3, 'ADM', 0, 0, '', '2031-05-10', 0, 0, 0, '2031-05-10', 0, 0, 0, 1)$$,
   'No ha especificado la fecha del contrato'),
  ('promoter who is no user', $$SELECT icontrato(1, 'ZZZ', 'ZT1', 0, 3, 'ADM', 0, 0, '2031-05-10', '2031-05-10', 0, 0, 0,
                                                 '2031-05-10', 0, 0, 0, 1)$$,
   'El promotor ZZZ no es un usuario del sistema');
SELECT throws_ok(sentencia, 'P0001', mensaje, 'a contract is refused: ' || caso) FROM rechazo ORDER BY caso;

-- Changes: the editor sends the record back with 0 in columns 4 and 7.
CREATE FUNCTION pg_temp.cambia(p_id integer, p_monto numeric DEFAULT NULL, p_estatus integer DEFAULT NULL,
                               p_cliente integer DEFAULT NULL, p_tasa numeric DEFAULT NULL)
RETURNS integer LANGUAGE sql AS $$
  SELECT ucontrato(c.contratoid, c.sucursalid, 'CJ1', c.productopid, 0, coalesce(p_cliente, c.clienteid), 'CJ1', 0,
                   c.nocontrato, c.fecha::text, c.vencimiento::text, coalesce(p_monto, c.monto),
                   coalesce(p_tasa, round(c.tasa, 2)), c.accionvencimiento, c.ultimopagointeres::text, 0, c.plazo,
                   c.cuentaeje, coalesce(p_estatus, c.estatuscontratoid))
    FROM scontrato(p_id) c;
$$;
SELECT lives_ok($$SELECT pg_temp.cambia((SELECT inversion FROM c), 25000)$$,
                'an investment pending its deposit may change its amount');
SELECT results_eq($$SELECT promotor::text, usuario::text, monto, tasa FROM scontrato((SELECT inversion FROM c))$$,
                  $$VALUES ('CJ1', 'CJ1', 25000.00, 4.1234)$$,
                  'the change is kept; a rate read back with two decimals keeps its stored digits');
SELECT throws_ok($$SELECT pg_temp.cambia((SELECT inversion FROM c), p_cliente => 4)$$, 'P0001', NULL,
                 'a contract stays with its client');
SELECT throws_ok($$SELECT pg_temp.cambia((SELECT ahorro FROM c), 100)$$, 'P0001',
                 format('El contrato %s está activo: ya no pueden cambiarse su producto, fechas, monto, tasa ni acción al vencimiento',
                        (SELECT nocontrato FROM contrato WHERE contratoid = (SELECT ahorro FROM c))),
                 'a contract in force keeps its terms');
SELECT lives_ok($$SELECT pg_temp.cambia((SELECT ahorro FROM c))$$,
                'a contract in force written back unchanged (beneficiaries edited) is accepted');
SELECT throws_ok($$SELECT pg_temp.cambia((SELECT ahorro FROM c), p_estatus => 3)$$, 'P0001',
                 'El estatus del contrato no puede pasar de ACTIVO a CANCELADO', 'only the cash desk ends a contract in force');
SELECT lives_ok($$SELECT pg_temp.cambia((SELECT inversion FROM c), p_estatus => 3)$$,
                'an investment that was never funded may be cancelled');
SELECT throws_ok($$SELECT ucontrato(0, 1, 'ADM', 'ZT1', 0, 3, 'ADM', 0, 1, '2031-05-10', '2031-05-10', 0, 0, 0,
                                    '2031-05-10', 0, 0, 0, 1)$$, 'P0001', 'El contrato 0 no existe',
                 'a contract that does not exist is not changed');

-- Products in use.
SELECT throws_ok($$SELECT pg_temp.producto(false, 'ZT2', '2101-01', 1, 'X', 0, 0)$$, 'P0001',
                 'El producto ZT2 ya tiene contratos: no puede pasar de inversión a ahorro ni al revés',
                 'a product with contracts keeps being an investment');
SELECT throws_ok($$SELECT dproductopc('ZT1')$$, 'P0001', 'El producto ZT1 tiene contratos: no puede eliminarse',
                 'a product with contracts cannot be removed');
SELECT is(pg_temp.producto(true, 'ZT3', '2101-01', 3, 'SIN USO'), 'ZT3', 'a product without contracts');
SELECT is(dproductopc('zt3'), 1, 'is removed');
SELECT is(dproductopc('ZT3'), 0, 'and a second removal finds nothing');

-- Beneficiaries.
CREATE TEMP TABLE b AS SELECT ibeneficiario((SELECT ahorro FROM c), 'ANA MARÍA  ', 'LÓPEZ', '', 60.004, 'HIJA') AS b1,
                              ibeneficiario((SELECT ahorro FROM c), 'JUAN', 'PÉREZ', 'GIL', 40, 'HIJO') AS b2;
SELECT results_eq($$SELECT beneficiarioid, contratoid, nombre::text, paterno::text, materno::text, porcentaje,
                           parentesco::text FROM sbeneficiarios((SELECT ahorro FROM c))$$,
                  $$VALUES ((SELECT b1 FROM b), (SELECT ahorro FROM c), 'ANA MARÍA', 'LÓPEZ', '', 60.00, 'HIJA'),
                           ((SELECT b2 FROM b), (SELECT ahorro FROM c), 'JUAN', 'PÉREZ', 'GIL', 40.00, 'HIJO')$$,
                  'a contract''s beneficiaries in the order they were named, the share to the cent');
DELETE FROM rechazo;
INSERT INTO rechazo VALUES
  ('no contract', $$SELECT ibeneficiario(0, 'A', 'B', '', 10, 'C')$$, 'No ha especificado el contrato'),
  ('no name', $$SELECT ibeneficiario((SELECT ahorro FROM c), ' ', 'B', '', 10, 'C')$$, 'No ha especificado el nombre'),
  ('no surname', $$SELECT ibeneficiario((SELECT ahorro FROM c), 'A', '', '', 10, 'C')$$,
   'No ha especificado apellido  Paterno'),
  ('share of 0', $$SELECT ibeneficiario((SELECT ahorro FROM c), 'A', 'B', '', 0.004, 'C')$$,
   'No ha especificado el porcentaje'),
  ('share above 100', $$SELECT ibeneficiario((SELECT ahorro FROM c), 'A', 'B', '', 100.01, 'C')$$,
   'El porcentaje de un beneficiario no puede pasar de 100'),
  ('no relationship', $$SELECT ibeneficiario((SELECT ahorro FROM c), 'A', 'B', '', 10, '')$$,
   'No ha especificado el parentesco'),
  ('moved to another contract', $$SELECT ubeneficiario((SELECT b1 FROM b), (SELECT inversion FROM c), 'A', 'B', '', 10, 'C')$$,
   format('El beneficiario %s es de otro contrato; regístrelo como beneficiario nuevo', (SELECT b1 FROM b)));
SELECT throws_ok(sentencia, 'P0001', mensaje, 'a beneficiary is refused: ' || caso) FROM rechazo ORDER BY caso;
SELECT is(ubeneficiario((SELECT b2 FROM b), (SELECT ahorro FROM c), 'JUAN', 'PÉREZ', 'GIL', 35.5, 'SOBRINO'),
          (SELECT b2 FROM b)::integer, 'a beneficiary changes');
SELECT is(dbeneficiario((SELECT b1 FROM b)), (SELECT b1 FROM b)::integer, 'and is removed');
SELECT results_eq($$SELECT porcentaje, parentesco::text FROM sbeneficiarios((SELECT ahorro FROM c))$$,
                  $$VALUES (35.50, 'SOBRINO')$$, 'leaving the other as changed');

SELECT results_eq($$SELECT estatuscontratoid, descripcion::text FROM sestatuscontrato(NULL)$$,
                  $$VALUES (1, 'ACTIVO'), (2, 'LIQUIDADO'), (3, 'CANCELADO'), (4, 'PENDIENTE DE DEPOSITO')$$,
                  'the contract statuses, in id order');
SELECT results_eq($$SELECT clasificacionproductoid, descripcion::text FROM sclasificacionproducto(2)$$,
                  $$VALUES (2, 'INVERSION A PLAZO FIJO')$$, 'one product classification by id');

-- Account opening: the next contract number, a client's contracts, the promissory note.
SELECT has_function('public', f, a, f || '(' || array_to_string(a, ', ') || ')') FROM (VALUES
  ('fcontratosiguiente', ARRAY[]::text[]), ('scontratoxcliente', ARRAY['bigint']), ('fpagaresofom', ARRAY['bigint'])
) AS t(f, a);
SELECT is((SELECT array_agg(n || ' ' || format_type(t, NULL) ORDER BY o)
             FROM pg_proc p, unnest(p.proargnames, p.proallargtypes) WITH ORDINALITY AS a(n, t, o)
            WHERE p.oid = 'scontratoxcliente(bigint)'::regprocedure AND o > 1),
          (SELECT array_agg(n || ' ' || format_type(t, NULL) ORDER BY o)
             FROM pg_proc p, unnest(p.proargnames, p.proallargtypes) WITH ORDINALITY AS a(n, t, o)
            WHERE p.oid = 'scontrato(bigint)'::regprocedure AND o > 1),
          'a client''s contracts come in the 19 columns of scontrato, with their names and types');

-- A client of its own with a contract in each state: savings with a balance, an investment
-- waiting for its deposit, one funded and one settled.
INSERT INTO cliente (sucursal, promotor, medioentero, motivoingreso, tipocliente, tipopersona, estatus, clave, nombre,
                     paterno, materno, razonsocial, calle, noexterior)
VALUES (1, 'PR1', 1, 1, 1, 2, 2, 'TQA0001', 'LUIS', 'REPRESENTANTE', '', 'FERRETERÍA LA TUERCA SA', 'MORELOS', '12');
CREATE TEMP TABLE k AS SELECT id FROM cliente WHERE clave = 'TQA0001';
SELECT results_eq($$SELECT id, nombre FROM fclientexclave('tqa0001')$$,
                  $$SELECT id, 'FERRETERÍA LA TUERCA SA' FROM k$$,
                  'a legal person is found by its key under its company name, as the client list shows it');
CREATE TEMP TABLE e AS SELECT pg_temp.contrato('ZT1', (SELECT id FROM k), 0, 0, 0, 1) AS ahorro,
                              pg_temp.contrato('ZT2', (SELECT id FROM k), 0, 90, 5000, 4) AS pendiente,
                              pg_temp.contrato('ZT2', (SELECT id FROM k), 0, 90, 7000, 4) AS fondeada,
                              pg_temp.contrato('ZT2', (SELECT id FROM k), 0, 90, 8000, 4) AS liquidada;
UPDATE contrato SET saldo = 1234.56 WHERE contratoid = (SELECT ahorro FROM e);
UPDATE contrato SET saldo = 7000, estatus = 1 WHERE contratoid = (SELECT fondeada FROM e);
UPDATE contrato SET saldo = 0, estatus = 2 WHERE contratoid = (SELECT liquidada FROM e);
SELECT results_eq(
  $$SELECT contratoid, productopid::text, monto, estatuscontratoid FROM scontratoxcliente((SELECT id FROM k))$$,
  $$VALUES ((SELECT ahorro FROM e), 'ZT1', 1234.56, 1), ((SELECT pendiente FROM e), 'ZT2', 5000.00, 4),
           ((SELECT fondeada FROM e), 'ZT2', 7000.00, 1), ((SELECT liquidada FROM e), 'ZT2', 0.00, 2)$$,
  'a client''s contracts by id; column 11 is the amount of an investment waiting for its deposit, else the balance');
SELECT is((SELECT count(*)::integer FROM scontratoxcliente(0)), 0, 'a client without contracts has none');

SELECT is((SELECT nocontrato FROM fcontratosiguiente()), (SELECT max(nocontrato) + 1 FROM contrato),
          'the next contract number is the branch''s highest plus one');
SELECT is((SELECT nocontrato FROM fcontratosiguiente()), (SELECT max(nocontrato) + 1 FROM contrato),
          'asking again gives the same number: asking reserves nothing');
CREATE TEMP TABLE s AS SELECT (SELECT nocontrato FROM fcontratosiguiente()) AS numero;
CREATE TEMP TABLE s2 AS SELECT pg_temp.contrato('ZT1', (SELECT id FROM k), (SELECT numero FROM s), 0, 0, 1) AS id;
SELECT is((SELECT nocontrato FROM contrato WHERE contratoid = (SELECT id FROM s2)), (SELECT numero FROM s),
          'a contract saved with that number keeps it');

-- The promissory note.
SELECT throws_ok($$SELECT fpagaresofom(0)$$, 'P0001', 'El contrato 0 no existe', 'an unknown contract has no note');
INSERT INTO beneficiario (contratoid, nombre, paterno, materno, porcentaje, parentesco)
VALUES ((SELECT pendiente FROM e), 'ANA', 'GIL', '', 100, 'HIJA');
CREATE TEMP TABLE n AS SELECT fdf FROM fpagaresofom((SELECT pendiente FROM e));
SELECT is((SELECT count(*)::integer FROM n), 1, 'a note is one row of FDF text');
SELECT ok((SELECT fdf FROM n) LIKE E'%FDF-1.2\n%', 'it is an FDF file');
SELECT results_eq(
  $$SELECT x.valor FROM (SELECT m[1] AS campo, m[2] AS valor
                           FROM n, regexp_split_to_table(n.fdf, E'\n') AS l,
                                regexp_match(l, '^<< /T \((\w+)\) /V (.*) >>$') AS m) x
      JOIN unnest(ARRAY['cliente', 'clave', 'contrato', 'producto', 'fecha', 'vencimiento', 'plazo', 'tasa', 'accion',
                        'beneficiarios', 'importe', 'importeletra']) WITH ORDINALITY AS c(campo, o) USING (campo)
     ORDER BY c.o$$,
  $$SELECT unnest(ARRAY[interno.fcadenafdf('FERRETERÍA LA TUERCA SA'), '(TQA0001)',
                        '(' || (SELECT nocontrato FROM contrato WHERE contratoid = (SELECT pendiente FROM e)) || ')',
                        '(ZT2 INVERSION DE PRUEBA)', '(10/05/2031)', '(08/08/2031)', interno.fcadenafdf('90 DÍAS'),
                        '(4.12 %)', '(REINVERSION DE CAPITAL+INTERES)', '(ANA GIL \(HIJA\) 100.00 %)', '($5,000.00)',
                        '(CINCO MIL PESOS 00/100 M.N.)'])$$,
  'the note names the client, the contract, its terms and beneficiaries, and the amount in figures and in words');
SELECT ok((SELECT fdf FROM n) ~ '/T \(domicilio\) /V \(MORELOS 12[^)]*\)',
          'and the client''s address');
-- Several beneficiaries in the order they were registered (not by name), one text; none, its own words.
INSERT INTO beneficiario (contratoid, nombre, paterno, materno, porcentaje, parentesco)
VALUES ((SELECT fondeada FROM e), 'ZOE', 'RUIZ', '', 50, 'HIJA'),
       ((SELECT fondeada FROM e), 'ABEL', 'SOTO', 'MENA', 30.5, 'ESPOSO'),
       ((SELECT fondeada FROM e), 'MARIO', 'DIAZ', '', 19.5, 'HIJO');
SELECT is(substring(f.fdf FROM '/T \(beneficiarios\) /V (.*?) >>'), c.esperado, c.caso)
  FROM (VALUES ((SELECT fondeada FROM e),
                '(ZOE RUIZ \(HIJA\) 50.00 %; ABEL SOTO MENA \(ESPOSO\) 30.50 %; MARIO DIAZ \(HIJO\) 19.50 %)',
                'three beneficiaries, as registered'),
               ((SELECT liquidada FROM e), '(SIN BENEFICIARIOS)', 'a contract without beneficiaries says so'))
         AS c(contrato, esperado, caso)
  CROSS JOIN LATERAL fpagaresofom(c.contrato) f;

-- Amounts in words, as the note writes them.
SELECT is(interno.fimporteletra(importe), letra, 'in words: ' || importe::text) FROM (VALUES
  (0.50, 'CERO PESOS 50/100 M.N.'), (1.00, 'UN PESO 00/100 M.N.'), (21.00, 'VEINTIÚN PESOS 00/100 M.N.'),
  (100.00, 'CIEN PESOS 00/100 M.N.'), (101.00, 'CIENTO UN PESOS 00/100 M.N.'), (1000.00, 'MIL PESOS 00/100 M.N.'),
  (1001.00, 'MIL UN PESOS 00/100 M.N.'), (21000.00, 'VEINTIÚN MIL PESOS 00/100 M.N.'),
  (1000000.00, 'UN MILLÓN DE PESOS 00/100 M.N.'),
  (2500000.75, 'DOS MILLONES QUINIENTOS MIL PESOS 75/100 M.N.')) AS t(importe, letra);

-- The beneficiaries' shares add up to 100 at most, checked when the transaction ends: a change
-- that moves a share from one beneficiary to another may pass above 100 on its way.
CREATE TEMP TABLE r AS SELECT ibeneficiario((SELECT ahorro FROM e), 'UNO', 'PRIMERO', '', 60, 'HIJO') AS r1,
                              ibeneficiario((SELECT ahorro FROM e), 'DOS', 'SEGUNDO', '', 40, 'HIJA') AS r2;
SELECT lives_ok($$SET CONSTRAINTS beneficiario_porcentaje IMMEDIATE$$, 'shares of 60 and 40 are accepted');
SET CONSTRAINTS beneficiario_porcentaje DEFERRED;
CREATE TEMP TABLE m1 AS SELECT ubeneficiario((SELECT r2 FROM r), (SELECT ahorro FROM e), 'DOS', 'SEGUNDO', '', 70, 'HIJA');
CREATE TEMP TABLE m2 AS SELECT ubeneficiario((SELECT r1 FROM r), (SELECT ahorro FROM e), 'UNO', 'PRIMERO', '', 30, 'HIJO');
SELECT lives_ok($$SET CONSTRAINTS beneficiario_porcentaje IMMEDIATE$$,
                'moving 30 points from the first to the second (130 on the way) is accepted at the end');
SET CONSTRAINTS beneficiario_porcentaje DEFERRED;
CREATE TEMP TABLE m3 AS SELECT ubeneficiario((SELECT r1 FROM r), (SELECT ahorro FROM e), 'UNO', 'PRIMERO', '', 30.01, 'HIJO');
SELECT throws_ok($$SET CONSTRAINTS beneficiario_porcentaje IMMEDIATE$$, 'P0001',
                 'Los porcentajes de los beneficiarios suman más de 100', 'one hundredth above 100 is refused');
SET CONSTRAINTS beneficiario_porcentaje DEFERRED;
CREATE TEMP TABLE m4 AS SELECT ubeneficiario((SELECT r1 FROM r), (SELECT ahorro FROM e), 'UNO', 'PRIMERO', '', 30, 'HIJO');
CREATE TEMP TABLE m5 AS SELECT ibeneficiario((SELECT pendiente FROM e), 'OTRO', 'MAS', '', 0.01, 'HIJO');
SELECT throws_ok($$SET CONSTRAINTS beneficiario_porcentaje IMMEDIATE$$, 'P0001',
                 'Los porcentajes de los beneficiarios suman más de 100', 'so is a new one added to a full contract');
SET CONSTRAINTS beneficiario_porcentaje DEFERRED;

------------------------------------------------------------------------------------------------
-- Matured investments: the listing and the settlement. The branch withholds 0.6 % a year on what
-- exceeds 5,000.00; every investment runs 90 days at 12 % (gross = 3 % of the amount) unless the
-- case says otherwise, and matures today unless it says otherwise.

UPDATE sucursal SET tasaisr = 0.6, exentoisr = 5000 WHERE id = 1;
DO $$ BEGIN
  PERFORM iproductopc('ZA1', '2101-01', '', '', '', '', '', 1, '', 'AHORRO DE RENDIMIENTOS', 1, 1, 1, 0, 0, 0, 2, 0, 0,
                      0, 0, 0, 0, '', '');
  PERFORM iproductopc('ZA2', '2101-01', '', '', '', '', '', 1, '', 'AHORRO SIN CONTRATOS', 1, 1, 1, 0, 0, 0, 2, 0, 0,
                      0, 0, 0, 0, '', '');
  PERFORM iproductopc('ZV1', '2102-01', '2302', '', '5102', '', '', 2, 'ZA1', 'INVERSION CON ISR', 0, 1, 0, 0, 1, 0, 9,
                      0, 0, 0, 0, 90, 0, '', '');
  PERFORM iproductopc('ZV2', '2102-01', '', '', '5102', '', '', 2, 'ZA1', 'INVERSION SIN ISR', 0, 1, 0, 0, 0, 0, 9,
                      0, 0, 0, 0, 90, 0, '', '');
  PERFORM iproductopc('ZV3', '2102-01', '2302', '', '', '', '', 2, 'ZA1', 'INVERSION SIN CUENTA', 0, 1, 0, 0, 1, 0, 9,
                      0, 0, 0, 0, 90, 0, '', '');
  PERFORM iproductopc('ZV4', '2102-01', '2302', '', '5102', '', '', 2, 'ZA2', 'INVERSION SIN AHORRO', 0, 1, 0, 0, 1, 0,
                      9, 0, 0, 0, 0, 90, 0, '', '');
END $$;

CREATE FUNCTION pg_temp.inversion(p_producto text, p_cliente integer, p_monto numeric, p_accion integer,
                                  p_tasa numeric DEFAULT 12, p_dias integer DEFAULT 90, p_vence integer DEFAULT 0)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_id integer;
BEGIN
  -- An investment of p_dias days maturing p_vence days from today, funded at the cash desk.
  v_id := icontrato(1, 'ADM', p_producto, 0, p_cliente, 'ADM', 0, 0, (current_date + p_vence - p_dias)::text,
                    (current_date + p_vence)::text, p_monto, p_tasa, p_accion, (current_date + p_vence - p_dias)::text,
                    0, p_dias, 0, 4);
  PERFORM fdeposito(utransaccionid(1), p_cliente, 0, v_id, 'ADM', (current_date + p_vence - p_dias)::text, p_producto,
                    p_monto, p_monto);
  RETURN v_id;
END;
$$;

-- Client 1 keeps its yield savings (ZA1) with 100.00; client 2 has none.
CREATE TEMP TABLE ahorro1 AS
  SELECT icontrato(1, 'ADM', 'ZA1', 0, 1, 'ADM', 0, 0, (current_date - 200)::text, (current_date - 200)::text, 0, 0, 0,
                   (current_date - 200)::text, 0, 0, 0, 1) AS id;
SELECT fdeposito(utransaccionid(1), 1, 0, (SELECT id FROM ahorro1), 'ADM', (current_date - 200)::text, 'ZA1', 100, 100,
                 'DEPOSITO');

CREATE TEMP TABLE caso (n integer, nombre text, producto text, monto numeric, accion integer, reinvierte integer,
                        tasa numeric, dias integer, bruto numeric, isr numeric, neto numeric, id integer,
                        beneficiarios integer DEFAULT 0);
INSERT INTO caso (n, nombre, producto, monto, accion, reinvierte, tasa, dias, bruto, isr, neto) VALUES
  (1, 'action 1, ISR above the exempt part',          'ZV1', 10000, 1, 0, 12, 90, 300.00, 7.40, 292.60),
  (2, 'action 2, below the exempt part',              'ZV1', 4000, 2, 0, 12, 90, 120.00, 0.00, 120.00),
  (3, 'action 3 ticked: reinvested',                  'ZV1', 20000, 3, 1, 12, 90, 600.00, 22.19, 577.81),
  (4, 'action 3 unticked: paid into savings',         'ZV1', 8000, 3, 0, 12, 90, 240.00, 4.44, 235.56),
  (5, 'a product without ISR',                        'ZV2', 10000, 1, 0, 12, 90, 300.00, 0.00, 300.00),
  (6, 'ISR above the gross interest: capped',         'ZV1', 100000, 1, 0, 0.5, 30, 41.67, 41.67, 0.00),
  (7, 'a reinvestment without ISR, cents',            'ZV2', 12345.67, 3, 1, 7.25, 45, 111.88, 0.00, 111.88);
UPDATE caso SET id = pg_temp.inversion(producto, 1, monto, accion, tasa, dias);
UPDATE caso SET beneficiarios = 2 WHERE n = 3;
SELECT ibeneficiario(c.id, b.nombre, 'PRUEBA', '', b.porcentaje, 'HIJO')
  FROM caso c, (VALUES ('UNO', 60), ('DOS', 40)) AS b(nombre, porcentaje) WHERE c.n = 3;

SELECT results_eq(format($$SELECT clave, tp, monto, diast, diasp, interesbruto, isr, interesneto, accionvencimiento,
                                  inicio, vencimiento
                             FROM sprocesarvencimientos(0) WHERE id = %s$$, c.id),
                  format($$VALUES ('CEN000001', %L, %s::numeric, %s, %s, %s::numeric, %s::numeric, %s::numeric, %s,
                                   current_date - %s, current_date)$$,
                         c.producto, c.monto, c.dias, c.dias, c.bruto, c.isr, c.neto, c.accion, c.dias),
                  'the listing shows the server''s figures: ' || c.nombre)
  FROM caso c ORDER BY c.n;
SELECT is_empty($$SELECT * FROM sprocesarvencimientos(0) WHERE tp LIKE 'ZV%' AND vencimiento > current_date$$,
                'an investment not yet due is not listed');

-- Refusals, each with nothing written: what the tables hold is the same after all of them.
SELECT pg_temp.inversion('ZV1', 1, 6000, 1, p_vence => 5) AS futura, pg_temp.inversion('ZV3', 1, 6000, 1) AS sincuenta,
       pg_temp.inversion('ZV4', 1, 6000, 1) AS sinahorro, pg_temp.inversion('ZV1', 2, 6000, 1) AS otro
  INTO TEMP rinv;
CREATE FUNCTION pg_temp.liquida(p_id integer, p_reinvierte integer DEFAULT NULL, p_clave text DEFAULT NULL,
                                p_fecha text DEFAULT NULL, p_monto numeric DEFAULT NULL, p_isr numeric DEFAULT NULL)
RETURNS bigint LANGUAGE sql AS $$
  -- Settles an investment with what its row of the listing (or of the contract) says, but what is given.
  SELECT fretiroinversion(coalesce(p_clave, btrim(k.clave)), c.contratoid, 'ADM',
                          coalesce(p_fecha, to_char(current_date, 'DD/MM/YYYY')), c.producto,
                          coalesce(p_monto, c.saldo), r.neto, coalesce(p_isr, r.isr), c.vencimiento - c.ultimopagointeres,
                          coalesce(p_reinvierte, CASE WHEN c.accionvencimiento = 3 THEN 1 ELSE 0 END))
    FROM contrato c JOIN cliente k ON k.id = c.clienteid JOIN productop p ON p.clave = c.producto
   CROSS JOIN LATERAL interno.frendimientoplazo(c.sucursalid, c.saldo, c.tasa, c.vencimiento - c.ultimopagointeres,
                                                p.aplicaisr, true) r
   WHERE c.contratoid = p_id;
$$;
CREATE FUNCTION pg_temp.cerrado(p_id integer) RETURNS bigint LANGUAGE plpgsql AS $$
BEGIN
  -- The settlement of an investment while the period of today is closed.
  UPDATE periodo SET estatus = 0 WHERE sucursal = 1 AND ejercicio = extract(year FROM current_date)
                                   AND periodo = extract(month FROM current_date);
  RETURN pg_temp.liquida(p_id);
END;
$$;
CREATE FUNCTION pg_temp.num(p_id integer) RETURNS text LANGUAGE sql AS $$
  SELECT lpad(nocontrato::text, 6, '0') FROM contrato WHERE contratoid = p_id;
$$;
CREATE TEMP TABLE huella AS
  SELECT (SELECT count(*) FROM liquidacioninversion) AS liq, (SELECT count(*) FROM movimiento) AS mov,
         (SELECT count(*) FROM poliza) AS pol, (SELECT count(*) FROM contrato) AS con,
         (SELECT sum(saldo) FROM contrato) AS saldo, (SELECT count(*) FROM periodo WHERE estatus = 0) AS cerrados;
CREATE TEMP TABLE rechazo2 (caso text, sentencia text, mensaje text);
INSERT INTO rechazo2 SELECT * FROM (VALUES
  ('not yet due', format('SELECT pg_temp.liquida(%s)', (SELECT futura FROM rinv)),
   format('La inversión ZV1 %s vence el %s: aún no puede liquidarse', pg_temp.num((SELECT futura FROM rinv)), to_char(current_date + 5, 'DD/MM/YYYY'))),
  ('no yield account', format('SELECT pg_temp.liquida(%s)', (SELECT sincuenta FROM rinv)),
   format('No está asignada la cuenta de intereses pagados del producto ZV3 : no puede liquidarse la inversión ZV3 %s',
          pg_temp.num((SELECT sincuenta FROM rinv)))),
  ('no savings of the yield product', format('SELECT pg_temp.liquida(%s)', (SELECT sinahorro FROM rinv)),
   format('El cliente CEN000001 no tiene un contrato activo de ZA2 para recibir la inversión ZV4 %s: ábralo en Apertura de cuentas',
          pg_temp.num((SELECT sinahorro FROM rinv)))),
  ('closed period', format('SELECT pg_temp.cerrado(%s)', (SELECT id FROM caso WHERE n = 1)),
   format('El periodo %s/%s está cerrado: no se pueden registrar ni modificar pólizas en él',
          extract(month FROM current_date), extract(year FROM current_date))),
  ('stale amount', format('SELECT pg_temp.liquida(%s, p_monto => 9999.99)', (SELECT id FROM caso WHERE n = 1)),
   format('Los importes de la inversión ZV1 %s no coinciden con los del servidor (monto 10,000.00, 90 días, ISR 7.40, interés neto 292.60): vuelva a abrir Procesar vencimientos',
          pg_temp.num((SELECT id FROM caso WHERE n = 1)))),
  ('stale ISR', format('SELECT pg_temp.liquida(%s, p_isr => 7.39)', (SELECT id FROM caso WHERE n = 1)),
   format('Los importes de la inversión ZV1 %s no coinciden con los del servidor (monto 10,000.00, 90 días, ISR 7.40, interés neto 292.60): vuelva a abrir Procesar vencimientos',
          pg_temp.num((SELECT id FROM caso WHERE n = 1)))),
  ('another client''s key', format('SELECT pg_temp.liquida(%s, p_clave => %L)', (SELECT otro FROM rinv), 'CEN000001'),
   format('La inversión ZV1 %s no es del cliente CEN000001', pg_temp.num((SELECT otro FROM rinv)))),
  ('reinvesting action 1', format('SELECT pg_temp.liquida(%s, 1)', (SELECT id FROM caso WHERE n = 1)),
   format('La inversión ZV1 %s no se reinvierte al vencimiento: no puede reinvertirse',
          pg_temp.num((SELECT id FROM caso WHERE n = 1)))),
  ('a date after the server''s', format('SELECT pg_temp.liquida(%s, p_fecha => %L)', (SELECT id FROM caso WHERE n = 1),
                                         to_char(current_date + 1, 'DD/MM/YYYY')),
   format('La fecha de liquidación (%s) no es la de hoy (%s): las inversiones se liquidan con la fecha del día del servidor',
          to_char(current_date + 1, 'DD/MM/YYYY'), to_char(current_date, 'DD/MM/YYYY'))),
  ('a date before maturity, year first', format('SELECT pg_temp.liquida(%s, p_fecha => %L)', (SELECT id FROM caso WHERE n = 1),
                                                to_char(current_date, 'YYYY-MM-DD')),
   format('La fecha de liquidación (%s) no es una fecha válida', to_char(current_date, 'YYYY-MM-DD'))),
  ('an unknown investment', 'SELECT fretiroinversion(''CEN000001'', 999999, ''ADM'', to_char(current_date, ''DD/MM/YYYY''), ''ZV1'', 1, 1, 0, 90, 0)',
   'La inversión 999999 no existe: vuelva a abrir Procesar vencimientos')) AS t;
SELECT throws_ok(sentencia, 'P0001', mensaje, 'a settlement is refused: ' || caso) FROM rechazo2 ORDER BY caso;
SELECT results_eq($$SELECT (SELECT count(*) FROM liquidacioninversion), (SELECT count(*) FROM movimiento),
                           (SELECT count(*) FROM poliza), (SELECT count(*) FROM contrato), (SELECT sum(saldo) FROM contrato),
                           (SELECT count(*) FROM periodo WHERE estatus = 0)$$,
                  $$SELECT * FROM huella$$, 'and the refusals wrote nothing');

-- Every case settled as the dialog would send it.
ALTER TABLE caso ADD COLUMN liq bigint;
UPDATE caso SET liq = pg_temp.liquida(id, reinvierte);
-- The reinvestments take their numbers as if the settlements had committed.
SET CONSTRAINTS contrato_toma_numero IMMEDIATE;
SELECT throws_ok(format('SELECT pg_temp.liquida(%s)', c.id), 'P0001',
                 format('La inversión %s %s ya fue liquidada', c.producto, pg_temp.num(c.id)),
                 'a second settlement is refused')
  FROM caso c WHERE c.n = 1;

SELECT results_eq($$SELECT c.n, l.dias, l.capital, l.bruto, l.isr, l.neto, l.resultado::integer
                      FROM caso c JOIN liquidacioninversion l ON l.liquidacionid = c.liq ORDER BY c.n$$,
                  $$SELECT n, dias, monto, bruto, isr, neto, CASE WHEN reinvierte = 1 THEN 1 ELSE 2 END FROM caso ORDER BY n$$,
                  'each settlement row keeps its days, capital, interest and outcome');
SELECT is_empty($$SELECT c.n FROM caso c JOIN contrato k ON k.contratoid = c.id
                   WHERE k.saldo <> 0 OR k.estatus <> 2 OR k.ultimopagointeres <> k.vencimiento$$,
                'every settled investment is left with balance 0, LIQUIDADO, interest paid to its maturity');
SELECT is_empty($$SELECT k.contratoid FROM contrato k
                   WHERE (k.producto LIKE 'ZV_' OR k.producto = 'ZA1') AND k.saldo <> coalesce((SELECT sum(m.deposito - m.retiro) FROM movimiento m
                                               WHERE m.contratoid = k.contratoid AND m.estatus = 1), 0)$$,
                'every balance is still the sum of its movements');
SELECT results_eq($$SELECT k.saldo FROM contrato k WHERE k.contratoid = (SELECT id FROM ahorro1)$$,
                  $$SELECT 100 + sum(monto + neto) FROM caso WHERE reinvierte = 0$$,
                  'the savings received capital + net interest of every case not reinvested');
SELECT results_eq($$SELECT c.n, k.clienteid, k.producto::text, k.contratoorigen, k.fecha, k.vencimiento, k.plazo, k.monto,
                           k.saldo, k.tasa, k.accionvencimiento, k.estatus,
                           (SELECT count(*)::integer FROM beneficiario b WHERE b.contratoid = k.contratoid)
                      FROM caso c JOIN liquidacioninversion l ON l.liquidacionid = c.liq
                      JOIN contrato k ON k.contratoid = l.destinoid
                     WHERE c.reinvierte = 1 ORDER BY c.n$$,
                  $$SELECT c.n, 1, c.producto, c.id, current_date, current_date + c.dias, c.dias, c.monto + c.neto,
                           c.monto + c.neto, 9.0000::numeric, 3, 1, c.beneficiarios
                      FROM caso c WHERE c.reinvierte = 1 ORDER BY c.n$$,
                  'a reinvestment: same client and product, capital + net, same days from the old maturity, the product''s rate, beneficiaries copied');
SELECT results_eq($$SELECT c.n, m.tipo::text, m.folio, m.deposito, m.retiro
                      FROM caso c JOIN movimiento m ON m.liquidacionid = c.liq ORDER BY c.n, m.movimientoid$$,
                  $$SELECT n, t.tipo, 0::bigint, t.dep, t.ret FROM caso,
                           LATERAL (VALUES (1, 'LI', 0::numeric, monto), (2, 'AL', monto + neto, 0)) AS t(o, tipo, dep, ret)
                     ORDER BY n, t.o$$,
                  'two movements per settlement, without cash folio: the capital out, capital + net in');
SELECT results_eq($$SELECT c.n, rtrim(m.cuenta), m.cargo, m.abono
                      FROM caso c JOIN liquidacioninversion l ON l.liquidacionid = c.liq
                      JOIN movipoliza m ON m.poliza = l.poliza ORDER BY c.n, m.id$$,
                  $$SELECT n, t.cuenta, t.cargo, t.abono FROM caso,
                           LATERAL (VALUES (1, '2102-01', monto, 0::numeric), (2, '5102', bruto, 0), (3, '2302', 0, isr),
                                           (4, CASE WHEN reinvierte = 1 THEN '2102-01' ELSE '2101-01' END, 0, monto + neto))
                                   AS t(o, cuenta, cargo, abono)
                     WHERE t.cargo + t.abono <> 0 ORDER BY n, t.o$$,
                  'one voucher per settlement: capital and gross debited, ISR and capital + net credited');
SELECT is_empty($$SELECT l.poliza FROM liquidacioninversion l JOIN movipoliza m ON m.poliza = l.poliza
                   GROUP BY l.poliza HAVING sum(m.cargo) <> sum(m.abono)$$, 'and every voucher balances to the cent');
SELECT is_empty($$SELECT * FROM sprocesarvencimientos(0) WHERE id IN (SELECT id FROM caso)$$,
                'settled investments leave the listing');

------------------------------------------------------------------------------------------------
-- The reports, on what the settlements above left and on a member's share capital of March 2025.

SELECT results_eq(format($$SELECT monto, diasp, interesbruto, isr, interesneto
                             FROM rsaldosinversiones(1, %L, 'CEN000001', 'CEN000001', 'ZV1', '<TODOS>')
                            WHERE contrato = (SELECT nocontrato FROM contrato WHERE contratoid = %s)$$,
                         current_date - 1, (SELECT id FROM caso WHERE n = 1)),
                  $$VALUES (10000.00::numeric, 89, 296.67::numeric, 7.32::numeric, 289.35::numeric)$$,
                  'an investment is alive the day before its settlement, with the interest accrued to that day');
SELECT is_empty(format($$SELECT * FROM rsaldosinversiones(1, %L, 'CEN000001', 'CEN000001', '', '')
                          WHERE contrato IN (SELECT nocontrato FROM contrato WHERE contratoid IN (SELECT id FROM caso))$$,
                       current_date),
                'and gone on the day it was settled');
SELECT results_eq(format($$SELECT monto, diast, diasp, interesbruto, isr, interesneto
                             FROM rsaldosinversiones(0, %L, '', '', 'zv3', '')
                            WHERE contrato = (SELECT nocontrato FROM contrato WHERE contratoid = %s)$$,
                         current_date, (SELECT sincuenta FROM rinv)),
                  format($$SELECT monto, diast, diasp, interesbruto, isr, interesneto FROM sprocesarvencimientos(0)
                            WHERE id = %s$$, (SELECT sincuenta FROM rinv)),
                  'at its maturity an investment''s balance and interest are the listing''s');
SELECT results_eq(format($$SELECT esreinversion, contratoant, montoant, vencimientoant, monto, incdec, inicio
                             FROM rsaldosinversiones(1, %L, 'CEN000001', 'CEN000001', '', '')
                            WHERE contrato = (SELECT k.nocontrato FROM contrato k WHERE k.contratoorigen = %s)$$,
                         current_date, (SELECT id FROM caso WHERE n = 3)),
                  format($$VALUES ('SI', %L, 20000.00::numeric, current_date, 20577.81::numeric, 577.81::numeric, current_date)$$,
                         (SELECT nocontrato::text FROM contrato WHERE contratoid = (SELECT id FROM caso WHERE n = 3))),
                  'a reinvestment shows the investment it renewed and the increase');

SELECT results_eq(format($$SELECT contrato, estatus FROM rinversiones(1, %L, %L, 'CEN000001', 'CEN000001', 'ZV1', 2, 'ADM')
                            ORDER BY contrato$$, current_date - 90, current_date - 90),
                  $$SELECT k.nocontrato, 'LIQUIDADO'::text FROM caso c JOIN contrato k ON k.contratoid = c.id
                     WHERE c.producto = 'ZV1' AND c.dias = 90 ORDER BY 1$$,
                  'rinversiones: the range, key, product, promoter and status by position (2: LIQUIDADO)');
SELECT is_empty(format($$SELECT * FROM rinversiones(1, %L, %L, 'CEN000001', 'CEN000001', '<TODOS>', 1, '<TODOS>')
                          WHERE contrato IN (SELECT nocontrato FROM contrato WHERE contratoid IN (SELECT id FROM caso))$$,
                       current_date - 90, current_date - 90),
                'and status 1 (ACTIVO) leaves them out');
SELECT is((SELECT count(*)::integer FROM rinversiones(0, (current_date - 90)::text, (current_date - 90)::text,
                                                     'CEN000001', '', '', 0, '') WHERE tp LIKE 'ZV_'),
          (SELECT count(*)::integer FROM contrato k JOIN cliente c ON c.id = k.clienteid
            WHERE k.producto LIKE 'ZV_' AND k.fecha = current_date - 90 AND c.clave >= 'CEN000001'),
          'an empty last key is an open end; status 0 is every status');
SELECT is_empty($$SELECT s FROM unnest(ARRAY[1, 0]) AS s
                  WHERE (SELECT array_agg(r.contrato) FROM rinversiones(s, '2000-01-01', '2100-12-31', '', '', '', 0, '') r)
                        IS DISTINCT FROM
                        (SELECT array_agg(r.contrato ORDER BY r.inicio, r.clave, r.contrato)
                           FROM rinversiones(s, '2000-01-01', '2100-12-31', '', '', '', 0, '') r)$$,
                'rinversiones of one branch or of every one: by date, key and contract');

DO $$
DECLARE
  v_c integer;
  v_m bigint;
BEGIN
  -- The months of 2025 the movements fall in, open in the books.
  INSERT INTO periodo (sucursal, ejercicio, periodo, estatus, fechainicio, fechafin)
  SELECT 1, 2025, m, 1, make_date(2025, m, 1), (make_date(2025, m, 1) + interval '1 month - 1 day')::date
    FROM generate_series(2, 4) m
   WHERE NOT EXISTS (SELECT 1 FROM periodo p WHERE p.sucursal = 1 AND p.ejercicio = 2025 AND p.periodo = m);
  PERFORM iproductopc('ZP1', '3101', '', '', '', '', '', 3, '', 'PARTE SOCIAL DE PRUEBA', 1, 1, 1, 0, 0, 0, 0, 0, 0,
                      0, 0, 0, 0, '', '');
  v_c := icontrato(1, 'ADM', 'ZP1', 0, 1, 'ADM', 0, 0, '2025-02-01', '2025-02-01', 0, 0, 0, '2025-02-01', 0, 0, 0, 1);
  PERFORM fdeposito(utransaccionid(1), 1, 0, v_c, 'ADM', d, 'ZP1', i, i, 'PARTE SOCIAL')
     FROM (VALUES ('2025-02-28', 300), ('2025-03-01', 100), ('2025-03-31', 200), ('2025-04-01', 400)) AS t(d, i);
  PERFORM fretiro(utransaccionid(1), 1, 0, v_c, 'ADM', '2025-03-20', 'ZP1', 50, 50, 'RETIRO');
  v_m := fdeposito(utransaccionid(1), 1, 0, v_c, 'ADM', '2025-03-15', 'ZP1', 1000, 1000, 'CANCELADO');
  UPDATE movimiento SET estatus = 0 WHERE movimientoid = v_m;
END $$;
CREATE TEMP TABLE parte (caso text, sentencia text, esperado text);
INSERT INTO parte VALUES
  ('March: the boundaries of the month, a cancelled deposit left out', 'rpartesocial(1, 2025, 3, 0, 0)',
   $$VALUES (300.00::numeric, 300.00::numeric, 50.00::numeric, 550.00::numeric)$$),
  ('complete (550 against 500)', 'rpartesocial(0, 2025, 3, 1, 2)',
   $$VALUES (300.00::numeric, 300.00::numeric, 50.00::numeric, 550.00::numeric)$$),
  ('not incomplete', 'rpartesocial(0, 2025, 3, 2, -1)', $$SELECT 0::numeric, 0::numeric, 0::numeric, 0::numeric WHERE false$$),
  ('February: incomplete, deposits only', 'rpartesocial(1, 2025, 2, 2, 1)',
   $$VALUES (0.00::numeric, 300.00::numeric, 0.00::numeric, 300.00::numeric)$$),
  ('February without withdrawals', 'rpartesocial(1, 2025, 2, 0, 2)', $$SELECT 0::numeric, 0::numeric, 0::numeric, 0::numeric WHERE false$$);
SELECT results_eq(format('SELECT saldoinicial, depositos, retiros, saldofinal FROM %s WHERE clave = %L', sentencia, 'CEN000001'),
                  esperado, 'rpartesocial: ' || caso)
  FROM parte;
SELECT throws_ok('SELECT * FROM rpartesocial(1, 2025, 13, 0, 0)', 'P0001',
                 'El periodo 13 no es válido: los periodos son los meses, de 1 a 12',
                 'rpartesocial: a period that is no month is refused');
CREATE TEMP TABLE saldos (caso text, sentencia text, filas integer);
INSERT INTO saldos VALUES
  ('every filter open', format('rsaldomovimientos(0, %L, %L, -1, 2025, 3, 0, 999999999.99, %L)', '', '', ''), 1),
  ('the client''s type by position', format('rsaldomovimientos(1, %L, %L, %s, 2025, 3, 0, 999999999.99, %L)', 'CEN000001',
     'CEN000001', (SELECT count(*) FROM tipocliente t WHERE t.id <= (SELECT tipocliente FROM cliente WHERE id = 1)), 'zp1'), 1),
  ('another type', format('rsaldomovimientos(1, %L, %L, %s, 2025, 3, 0, 999999999.99, %L)', '', '',
     (SELECT count(*) FROM tipocliente t WHERE t.id <= (SELECT tipocliente FROM cliente WHERE id = 1)) + 1, 'ZP1'), 0),
  ('a closing balance on the lower bound', format('rsaldomovimientos(1, %L, %L, 0, 2025, 3, 550, 550, %L)', '', '', 'ZP1'), 1),
  ('a closing balance below the bounds', format('rsaldomovimientos(1, %L, %L, 0, 2025, 3, 550.01, 9999, %L)', '', '', 'ZP1'), 0),
  ('keys after the client''s', format('rsaldomovimientos(1, %L, %L, 0, 2025, 3, 0, 9999, %L)', 'CEN000002', '', 'ZP1'), 0);
SELECT is((SELECT count(*)::integer FROM rsaldomovimientos(0, '', '', 0, 2025, 3, 0, 999999999.99, 'ZP1')
            WHERE clave = 'CEN000001' AND saldoinicial = 300 AND depositos = 300 AND retiros = 50 AND saldofinal = 550), 1,
          'rsaldomovimientos: the sums of the month per client and product');
SELECT is((SELECT count(*)::integer FROM rsaldomovimientos(0, '', '', 0, 2025, 3, 0, 999999999.99, 'ZP1')
            WHERE clave <> 'CEN000001'), 0, 'only the client with movements of the product');
SELECT results_eq(format('SELECT count(*)::integer FROM %s WHERE producto LIKE %L', sentencia, 'ZP1 %'),
                  format('VALUES (%s)', filas), 'rsaldomovimientos: ' || caso)
  FROM saldos;

-- The yield of a term: gross on a 360-day year, ISR on the amount above the branch's exempt amount
-- on a 365-day year, capped at the gross when asked, nothing withheld without the product's flag.
UPDATE sucursal SET tasaisr = 10, exentoisr = 1000 WHERE id = 1;
SELECT results_eq(
  $$SELECT r.bruto, r.isr, r.neto
      FROM (VALUES (1, 100000, 10, 30, true, false, 1), (1, 100000, 5, 30, true, true, 2),
                   (1, 100000, 5, 30, true, false, 3), (1, 100000, 5, 30, false, true, 4),
                   (1, 800, 5, 30, true, false, 5), (999999, 100000, 10, 30, true, false, 6),
                   (1, NULL, 10, 30, true, false, 7)) AS c(sucursal, monto, tasa, dias, aplica, tope, o)
     CROSS JOIN LATERAL interno.frendimientoplazo(c.sucursal, c.monto, c.tasa, c.dias, c.aplica, c.tope) r
     ORDER BY c.o$$,
  $$VALUES (833.33, 813.70, 19.63), (416.67, 416.67, 0.00), (416.67, 813.70, -397.03), (416.67, 0, 416.67),
           (3.33, 0.00, 3.33), (833.33, 0.00, 833.33), (0.00, 0.00, 0.00)$$,
  'the yield of a term: withheld above the exempt amount, capped when asked, none without the flag or the branch');

SELECT * FROM finish();
ROLLBACK;
