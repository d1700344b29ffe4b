-- Codes typed by hand are one row however they are padded: a client key, a user's series and a
-- branch's homoclave are kept without the blanks around them, are unique as such, and take no
-- blanks inside. Each through the writer the program calls.
BEGIN;
SELECT plan(19);

-- A client file of the demo branch with the key that varies, and the same file's change of key.
CREATE FUNCTION pg_temp.alta(p_clave text) RETURNS integer LANGUAGE sql AS $$
  SELECT icliente(1, 'PRU', 'USU', 1, 2, 17003, 17, 1, 1, 1, 1, 1, 2, 5, 65, 17007, 17, 9, 2, 0, 0,
                  0, 0, 0, '2030-05-10', p_clave, 'ÁNGELA', 'CLAVES', 'NÚÑEZ', '', '', '', '',
                  '1985-02-28', 45, '', '', '', '', 'CALLE', '12', '', '', '', 6000, 1,
                  '', 0, 0, 0, 0, '', '', '', '', 0, 0, 0, '', '', '', '', '', '', '', '', '', 0, 0, 0, 0);
$$;
CREATE FUNCTION pg_temp.cambio(p_id integer, p_clave text) RETURNS integer LANGUAGE sql AS $$
  SELECT ucliente(p_id, 1, 'PRU', 'USU', 1, 2, 17003, 17, 1, 1, 1, 1, 1, 2, 5, 65, 17007, 17, 9, 2, 0, 0, 0, 0, 0,
                  '2030-05-10', p_clave, 'ÁNGELA', 'CLAVES', 'NÚÑEZ', '', '', '', '', '1985-02-28', 45, '', '',
                  '', '', 'CALLE', '12', '', '', '', 6000, 1, '', 0, 0, 0, 0, '', '', '', '', 0, 0, 0, '', '', '',
                  '', '', '', 0, '', '', '', 0, 0, 0, 0);
$$;
-- What a call gets: the key kept for the client it registered or changed, or its refusal.
CREATE FUNCTION pg_temp.resultado(p_sql text) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
  v_id integer;
BEGIN
  EXECUTE p_sql INTO v_id;
  RETURN (SELECT format('[%s]', c.clave) FROM cliente c WHERE c.id = v_id);
EXCEPTION WHEN OTHERS THEN
  RETURN SQLERRM;
END;
$$;

-- Keys typed with blanks, in the order they are tried: the first is kept trimmed, and the same
-- key with other blanks is the same client's.
SELECT is(pg_temp.resultado(c.llamada), c.esperado, c.caso)
  FROM (VALUES
    (1, 'a key with a blank before it', $$SELECT pg_temp.alta(' TAPK00999')$$, '[TAPK00999]'),
    (2, 'the same key without blanks', $$SELECT pg_temp.alta('TAPK00999')$$,
     'La clave TAPK00999 ya pertenece a otro cliente'),
    (3, 'the same key with blanks on both sides', $$SELECT pg_temp.alta('  TAPK00999  ')$$,
     'La clave TAPK00999 ya pertenece a otro cliente'),
    (4, 'a key with a blank inside', $$SELECT pg_temp.alta('TAPK 00998')$$,
     'La clave "TAPK 00998" no puede llevar espacios: escríbala sin ellos'),
    (5, 'a key of 20 letters with blanks around it, as long as its column', $$SELECT pg_temp.alta(' TAPK0000000000000998 ')$$,
     '[TAPK0000000000000998]'),
    (6, 'a key changed to one with blanks around it', $$SELECT pg_temp.cambio(pg_temp.alta(''), '  TAPK00997 ')$$,
     '[TAPK00997]'),
    (7, 'a key changed to another client''s with a blank after it',
     $$SELECT pg_temp.cambio((SELECT id FROM cliente WHERE clave = 'TAPK00997'), 'TAPK00999 ')$$,
     'La clave TAPK00999 ya pertenece a otro cliente'),
    (8, 'a key changed to one with a blank inside',
     $$SELECT pg_temp.cambio((SELECT id FROM cliente WHERE clave = 'TAPK00997'), 'TAPK 00997')$$,
     'La clave "TAPK 00997" no puede llevar espacios: escríbala sin ellos')
  ) AS c(n, caso, llamada, esperado)
 ORDER BY c.n;
SELECT is((SELECT count(*)::integer FROM cliente WHERE btrim(clave) IN ('TAPK00999', 'TAPK00997')), 2,
          'one client for each key, whatever blanks it was typed with');

SELECT results_eq(
  $$SELECT s.f, k.k, s.id FROM unnest(ARRAY['TAPK00999', ' TAPK00999', 'TAPK00999  ']) k(k)
     CROSS JOIN LATERAL (SELECT 'scliente' AS f, v.id FROM scliente(k.k) v
                         UNION ALL SELECT 'fbuscaclienteid', b.id FROM fbuscaclienteid(k.k) b) s ORDER BY 1, 2$$,
  $$SELECT f.f, k.k, c.id FROM unnest(ARRAY['TAPK00999', ' TAPK00999', 'TAPK00999  ']) k(k),
            unnest(ARRAY['fbuscaclienteid', 'scliente']) f(f), cliente c
     WHERE btrim(c.clave) = 'TAPK00999' ORDER BY 1, 2$$,
  'every look-up by the key finds that one client, typed with blanks or without');
-- The table keeps the keys trimmed whoever writes them.
SELECT throws_ok($$UPDATE cliente SET clave = ' TAPK00997' WHERE clave = 'TAPK00997'$$, '23514',
                 'new row for relation "cliente" violates check constraint "cliente_clave_normal"',
                 'a key with blanks around it is refused by the table');

-- Series of users: a login of the server for each user registered here.
DO $$ BEGIN
  PERFORM iusuarioenpostgres('TAP_CLAVES1', interno.fsecretoscram('claves'), 'zafre', 'centro'),
          iusuarioenpostgres('TAP_CLAVES2', interno.fsecretoscram('claves'), 'zafre', 'centro');
END $$;
SELECT is(iusuario(' ZQ', 1, 0, 3, '', 'TAP_CLAVES1', 'USUARIO CON BLANCOS', 0), 'ZQ', 'a series with a blank before it');
SELECT is((SELECT serie::text FROM public.usuario WHERE usuarioid = 'TAP_CLAVES1'), 'ZQ', 'is kept trimmed');
SELECT throws_ok($$SELECT iusuario('ZQ', 1, 0, 3, '', 'TAP_CLAVES2', 'OTRO USUARIO', 0)$$, 'P0001',
                 'La serie ZQ ya está asignada al usuario TAP_CLAVES1', 'and is the series of one user');
SELECT throws_ok($$SELECT iusuario('Z Q', 1, 0, 3, '', 'TAP_CLAVES2', 'OTRO USUARIO', 0)$$, 'P0001',
                 'La serie "Z Q" no puede llevar espacios: escríbala sin ellos', 'a series with a blank inside');
SELECT is(uusuario(' ZQ ', 1, 0, 4, '', 'TAP_CLAVES1', 'USUARIO CAMBIADO', 0), 'ZQ', 'a user changed by its series with blanks');
SELECT is((SELECT departamento || ' ' || nombre FROM public.usuario WHERE serie = 'ZQ'), '4 USUARIO CAMBIADO',
          'changes that user');
SELECT throws_ok($$INSERT INTO public.usuario (serie, sucursal, departamento, usuarioid, nombre)
                   VALUES (' ZQ', 1, 3, 'TAP_CLAVES3', 'OTRO')$$, '23505',
                 'duplicate key value violates unique constraint "usuario_serie_recortada"',
                 'the table keeps one user for a series, whatever blanks it is written with');

-- A branch's homoclave begins its client keys: no blanks inside it either.
SELECT throws_ok($$SELECT isucursalc(17, 17007, 65, 2, 'SUCURSAL TAP', 'localhost', 'zafre', 'tap_claves', 'AV. JUÁREZ',
                                     '10', 'B', 6000, 'CAJA TAP, S.C.', 'CTA010101AAA', 'GERENTE TAP', 'CONTADOR TAP',
                                     'T Q', 1, 2, 0.15, 16.0, 3.0, 12500.456, 15000.0, 500.0, 'LEYENDA TAP', 20000.0)$$,
                 'P0001', 'La homoclave "T Q" no puede llevar espacios: escríbala sin ellos',
                 'a homoclave with a blank inside');

SELECT * FROM finish();
ROLLBACK;
