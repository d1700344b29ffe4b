-- A key is one whatever the case it is typed in: every writer keeps it trimmed and in capitals
-- and refuses the same key in small letters, and every reader finds it so. Each call as the
-- program makes it: a user of the demo who logs in first.
BEGIN;
SELECT plan(42);

-- A statement as a user of the demo branch, after the login the program does: its first value as
-- text, or the message it was refused with.
CREATE FUNCTION pg_temp.como(p_usuario text, p_serie text, p_sql text) RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
  v_resultado text;
  v_ruta text := current_setting('search_path');
BEGIN
  EXECUTE format('SET SESSION AUTHORIZATION %I', p_usuario);
  BEGIN
    PERFORM set_config('search_path', 'public, centro', true);
    IF public.flogin(1, p_serie) <> 1 THEN
      RAISE EXCEPTION 'el login de % no entró', p_usuario;
    END IF;
    EXECUTE p_sql INTO v_resultado;
  EXCEPTION WHEN OTHERS THEN
    v_resultado := SQLERRM;
  END;
  RESET SESSION AUTHORIZATION;
  PERFORM set_config('search_path', v_ruta, true);
  RETURN v_resultado;
END;
$$;
-- A client file opened by the promoter PR1 with a key of the test.
CREATE FUNCTION pg_temp.alta(p_clave text) RETURNS text LANGUAGE sql AS $$
  SELECT pg_temp.como('PROMOTOR1', 'PR1', format($f$
    SELECT icliente(1, 'PR1', 'PR1', 1, 2, 17003, 17, 1, 1, 1, 1, 1, 2, 5, 65, 17007, 17, 9, 2, 0, 0,
                    0, 0, 0, '2030-05-10', %L, 'ÁNGELA', 'MAYÚSCULAS', 'NÚÑEZ', '', '', '', '',
                    '1985-02-28', 45, '', '', '', '', 'CALLE', '12', '', '', '', 6000, 1,
                    '', 0, 0, 0, 0, '', '', '', '', 0, 0, 0, '', '', '', '', '', '', '', '', '', 0, 0, 0, 0)$f$, p_clave));
$$;
-- The same file's key changed by the promoter.
CREATE FUNCTION pg_temp.cambio(p_id text, p_clave text) RETURNS text LANGUAGE sql AS $$
  SELECT pg_temp.como('PROMOTOR1', 'PR1', format($f$
    SELECT ucliente(%s, 1, 'PR1', 'PR1', 1, 2, 17003, 17, 1, 1, 1, 1, 1, 2, 5, 65, 17007, 17, 9, 2, 0, 0, 0, 0, 0,
                    '2030-05-10', %L, 'ÁNGELA', 'MAYÚSCULAS', 'NÚÑEZ', '', '', '', '', '1985-02-28', 45, '', '',
                    '', '', 'CALLE', '12', '', '', '', 6000, 1, '', 0, 0, 0, 0, '', '', '', '', 0, 0, 0, '', '', '',
                    '', '', '', 0, '', '', '', 0, 0, 0, 0)$f$, p_id, p_clave));
$$;
-- A loan product registered by the administrator with a key of the test.
CREATE FUNCTION pg_temp.producto(p_clave text) RETURNS text LANGUAGE sql AS $$
  SELECT pg_temp.como('ADMIN', 'ADM', format($f$
    SELECT iproductoac(%L, '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '',
                       1, 2, 3, 5, 1, 'AA', 2, 'PRODUCTO DE PRUEBA', 36.0, 72.0, 2, 90, 1, 0, 1, 2.5, 2, 1000.0,
                       50000.0, 24, 1, 1, 1)$f$, p_clave));
$$;

-- Client keys, in the order they are tried: the first is kept in capitals, and the same key in
-- other letters is that client's, never a second client.
CREATE TEMP TABLE alta (n integer PRIMARY KEY, caso text, resultado text);
INSERT INTO alta VALUES
  (1, 'a key in capitals', pg_temp.alta('TAPM00999')),
  (2, 'the same key in small letters', pg_temp.alta('tapm00999')),
  (3, 'the same key mixed and with blanks around it', pg_temp.alta('  Tapm00999 ')),
  (4, 'a new key in small letters', pg_temp.alta('tapm00998')),
  (5, 'that key in capitals', pg_temp.alta('TAPM00998'));
SELECT is(a.resultado ~ '^[0-9]+$', true, a.caso || ' registers a client') FROM alta a WHERE a.n IN (1, 4) ORDER BY a.n;
SELECT is(a.resultado, 'La clave TAPM0099' || CASE a.n WHEN 5 THEN '8' ELSE '9' END || ' ya pertenece a otro cliente',
          a.caso || ' is refused as another client''s')
  FROM alta a WHERE a.n IN (2, 3, 5) ORDER BY a.n;
SELECT is(ARRAY(SELECT c.clave::text FROM cliente c WHERE upper(c.clave) LIKE 'TAPM0099%' ORDER BY c.clave),
          ARRAY['TAPM00998', 'TAPM00999'], 'one client for each key, kept in capitals');
SELECT is(pg_temp.cambio((SELECT a.resultado FROM alta a WHERE a.n = 4), 'tapm00999'),
          'La clave TAPM00999 ya pertenece a otro cliente', 'a key changed to another client''s in small letters is refused');
SELECT is(pg_temp.cambio((SELECT a.resultado FROM alta a WHERE a.n = 4), ' tapm00997'), (SELECT a.resultado FROM alta a WHERE a.n = 4),
          'a key is changed to one in small letters');
SELECT is((SELECT c.clave::text FROM cliente c JOIN alta a ON a.n = 4 AND c.id = a.resultado::integer), 'TAPM00997',
          'which is kept in capitals');

-- The teller's login of today in the access log, which the log's report by series reads: the
-- logins of this test's one backend are logged once, under the first user who logs in.
INSERT INTO logacceso (fecha, serie, usuarioid, sucursal, modulo, descripcion, acceso)
VALUES (now(), 'CJ1', 'CAJERO', 1, 0, 'INICIO DE SESIÓN', 1);

-- Every reader of a key finds what its writer kept, however the key is typed. Each case: the
-- user who calls it, the call and what it gives.
SELECT is(pg_temp.como(c.usuario, c.serie, c.llamada), c.esperado, c.caso)
  FROM (VALUES
    (1, 'scliente by a key in small letters', 'PROMOTOR1', 'PR1', $$SELECT clave FROM scliente('tapm00999'::text)$$, 'TAPM00999'),
    (2, 'fbuscaclienteid by a mixed key', 'PROMOTOR1', 'PR1',
     $$SELECT id FROM fbuscaclienteid('Tapm00999')$$, (SELECT a.resultado FROM alta a WHERE a.n = 1)),
    (3, 'fclientexclave by a key with blanks', 'PROMOTOR1', 'PR1', $$SELECT estatus FROM fclientexclave(' tapm00999 ')$$, 'ACTIVO'),
    (4, 'sbusquedacliente by the beginning of a key', 'PROMOTOR1', 'PR1',
     $$SELECT string_agg(clave, ',' ORDER BY clave) FROM sbusquedacliente('tapm0099', '', '', '')$$, 'TAPM00997,TAPM00999'),
    (5, 'fsolicitud by a key in small letters', 'PROMOTOR1', 'PR1', $$SELECT count(*) > 0 FROM fsolicitud('tapm00999', 1)$$, 'true'),
    (6, 'sclientepldgrid by a key in small letters', 'ADMIN', 'ADM', $$SELECT clave FROM sclientepldgrid('cen000001')$$, 'CEN000001'),
    (7, 'fconsultaprestamos by a client key in small letters', 'ADMIN', 'ADM',
     $$SELECT referencia FROM fconsultaprestamos('cen000006') WHERE referencia = 'IND000001'$$, 'IND000001'),
    (8, 'sprestamo by a loan key in small letters', 'ADMIN', 'ADM', $$SELECT clave FROM sprestamo('ind000001')$$, 'IND000001'),
    (9, 'sproductoa by a loan product key in small letters', 'PROMOTOR1', 'PR1', $$SELECT descripcion FROM sproductoa('ind')$$,
     (SELECT descripcion::text FROM productoa WHERE clave = 'IND')),
    (10, 'dproductoac of a product in use, in small letters', 'ADMIN', 'ADM', $$SELECT dproductoac('ind')$$,
     'El producto IND tiene préstamos registrados y no puede eliminarse; puede marcarlo como no activo'),
    (11, 'sproductop by a savings product key in small letters', 'CAJERO', 'CJ1', $$SELECT descripcion FROM sproductop('aa')$$,
     'AHORRO A LA VISTA'),
    (12, 'ssucursal by the branch key in small letters', 'CAJERO', 'CJ1', $$SELECT id FROM ssucursal('centro')$$, '1'),
    (13, 'rprestamos between client keys in small letters', 'ADMIN', 'ADM',
     $$SELECT string_agg(DISTINCT clave, ',') FROM rprestamos(1, '2000-01-01', '2099-12-31', 'cen000006', 'cen000006', '', 0, '', 0)$$,
     'CEN000006'),
    (14, 'rlogacceso of a series in small letters', 'ADMIN', 'ADM',
     $$SELECT count(*) > 0 FROM rlogacceso('cj1', to_char(current_date, 'YYYY-MM-DD'), to_char(current_date, 'YYYY-MM-DD'))$$, 'true')
  ) AS c(n, caso, usuario, serie, llamada, esperado)
 ORDER BY c.n;

-- Loan products: the key in small letters is the product in capitals for its writer, its reader
-- and its removal.
SELECT is(pg_temp.producto('zq'), 'ZQ', 'a loan product registered in small letters is kept in capitals');
SELECT is(pg_temp.producto('ZQ'), 'El producto ZQ ya existe', 'and is registered once');
SELECT is(pg_temp.como('PROMOTOR1', 'PR1', $$SELECT clave FROM sproductoa(' zq')$$), 'ZQ', 'is read by its key in small letters');
SELECT is(pg_temp.como('ADMIN', 'ADM', $$SELECT dproductoac('Zq')$$), 'ZQ', 'and removed by it');
SELECT is((SELECT count(*)::integer FROM productoa WHERE upper(clave) = 'ZQ'), 0, 'which leaves no row of it');
SELECT is(pg_temp.como('ADMIN', 'ADM', $$SELECT dproductoac('zq')$$), 'El producto ZQ no existe',
          'a product that is not there is named as the key is kept');

-- Savings products, as before: kept in capitals.
SELECT is(pg_temp.como('ADMIN', 'ADM', $$SELECT iproductopc('aa', '2101-01', '', '', '', '', '', 1, '', 'OTRO', 1, 1, 1, 0, 0, 0,
                                                          0, 0, 0, 0, 0, 0, 0, '', '')$$),
          'El producto AA ya existe', 'a savings product in small letters is the one in capitals');

-- Users' series: a series in small letters is kept in capitals and is one user's.
DO $$ BEGIN
  PERFORM iusuarioenpostgres('TAP_MAYUS1', interno.fsecretoscram('claves'), 'zafre', 'centro'),
          iusuarioenpostgres('TAP_MAYUS2', interno.fsecretoscram('claves'), 'zafre', 'centro');
END $$;
SELECT is(pg_temp.como('ADMIN', 'ADM', $$SELECT iusuario('zw', 1, 0, 3, '', 'TAP_MAYUS1', 'USUARIO EN MINÚSCULAS', 0)$$), 'ZW',
          'a series registered in small letters');
SELECT is((SELECT serie::text FROM public.usuario WHERE usuarioid = 'TAP_MAYUS1'), 'ZW', 'is kept in capitals');
SELECT is(pg_temp.como('ADMIN', 'ADM', $$SELECT iusuario('Zw', 1, 0, 3, '', 'TAP_MAYUS2', 'OTRO USUARIO', 0)$$),
          'La serie ZW ya está asignada al usuario TAP_MAYUS1', 'and is one user''s in any case');
SELECT is(pg_temp.como('ADMIN', 'ADM', $$SELECT uusuario('zw', 1, 0, 4, '', 'TAP_MAYUS1', 'USUARIO CAMBIADO', 0)$$), 'ZW',
          'a user is changed by its series in small letters');

-- Checkbooks: a bank account number in small letters is kept in capitals and is one checkbook's.
SELECT is(pg_temp.como('ADMIN', 'ADM', $$SELECT ichequera(1, '1102-02', ' bx-77 ', 'BANCO', '2030-01-02', 0, 0, 1, 0)$$) ~ '^[0-9]+$',
          true, 'a checkbook registered with its account number in small letters');
SELECT is(pg_temp.como('ADMIN', 'ADM', $$SELECT ichequera(1, '1102-02', 'Bx-77', 'OTRO BANCO', '2030-01-02', 0, 0, 1, 0)$$),
          'Ya existe una chequera con el número de cuenta BX-77', 'is one checkbook''s in any case');
SELECT is(ARRAY(SELECT nocuenta::text FROM chequera WHERE upper(nocuenta) LIKE '%BX-77%'), ARRAY['BX-77'],
          'and is kept in capitals');

-- The tables keep the keys as their writers do, whoever writes them.
SELECT throws_ok($$UPDATE cliente SET clave = 'tapm00999' WHERE clave = 'TAPM00999'$$, '23514',
                 'new row for relation "cliente" violates check constraint "cliente_clave_normal"',
                 'a client key in small letters is refused by the table');
SELECT throws_ok($$UPDATE prestamo SET clave = 'ind000001' WHERE clave = 'IND000001'$$, '23514',
                 'new row for relation "prestamo" violates check constraint "prestamo_clave_normal"',
                 'a loan key in small letters is refused by the table');
SELECT throws_ok($$INSERT INTO productoa (clave, finalidad, tipotablaamortizacion, descripcion, clasificacion)
                   VALUES ('ind', 1, 2, 'OTRO', 1)$$, '23514',
                 'new row for relation "productoa" violates check constraint "productoa_clave_normal"',
                 'a loan product key in small letters is refused by the table');
SELECT throws_ok($$INSERT INTO public.usuario (serie, sucursal, departamento, usuarioid, nombre)
                   VALUES ('zw', 1, 3, 'TAP_MAYUS3', 'OTRO')$$, '23505',
                 'duplicate key value violates unique constraint "usuario_serie_normal"',
                 'the table keeps one user for a series in any case');
SELECT throws_ok($$UPDATE chequera SET nocuenta = 'bx-77' WHERE nocuenta = 'BX-77'$$, '23514',
                 'new row for relation "chequera" violates check constraint "chequera_nocuenta_normal"',
                 'a checkbook''s account number in small letters is refused by the table');

SELECT * FROM finish();
ROLLBACK;
