-- A loan product's reciprocity product and a user's ledger account are kept as every key: trimmed
-- and in capitals, however they are typed. A reciprocity typed 'aa' is the savings product AA, and
-- the reciprocity a loan application asks counts the client's AA savings. Each call as the program
-- makes it, by a demo user logged in with his series; rows kept in small letters by an earlier
-- version are put in capitals by the upgrade.
BEGIN;
SELECT plan(13);

-- A statement of a demo user logged in with his series: its first value as text, or the message
-- it was refused with (and then nothing of it stays).
CREATE FUNCTION pg_temp.como(p_rol text, p_serie text, p_sql text) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
  v text;
BEGIN
  EXECUTE format('SET SESSION AUTHORIZATION %I', p_rol);
  IF flogin(1, p_serie) <> 1 THEN
    RAISE EXCEPTION 'el sistema no aceptó la sesión de %', p_rol;
  END IF;
  EXECUTE format('SELECT (%s)::text', p_sql) INTO v;
  RESET SESSION AUTHORIZATION;
  RETURN v;
EXCEPTION WHEN OTHERS THEN
  RETURN SQLERRM;
END;
$$;
-- A loan product of two "tantos" registered (or changed) by the administrator, with the
-- reciprocity product as typed.
CREATE FUNCTION pg_temp.producto(p_funcion text, p_clave text, p_reciprocidad text) RETURNS text LANGUAGE sql AS $$
  SELECT pg_temp.como('ADMIN', 'ADM', format($f$
    %s(%L, '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '',
       1, 2, 3, 5, 1, %L, 2, 'PRODUCTO DE PRUEBA', 36.0, 72.0, 2, 90, 1, 0, 1, 2.5, 2, 1000.0,
       50000.0, 24, 1, 1, 1)$f$, p_funcion, p_clave, p_reciprocidad));
$$;
-- The reciprocity a promoter's application of 1,000,000.00 asks of client CEN000002.
CREATE FUNCTION pg_temp.reciprocidad(p_producto text) RETURNS text LANGUAGE sql AS $$
  SELECT pg_temp.como('PROMOTOR1', 'PR1', format($f$freciprocidadsolicitud(%L, 'CEN000002', 1000000)$f$, p_producto));
$$;
-- What it must be: half the amount (two "tantos") less the client's savings in AA, as the
-- contracts hold them.
CREATE TEMP TABLE esperada AS
  SELECT greatest(500000.00 - coalesce(sum(k.saldo), 0), 0)::text AS importe
    FROM contrato k JOIN cliente c ON c.id = k.clienteid
   WHERE c.clave = 'CEN000002' AND k.producto = 'AA';

SELECT is(ARRAY[pg_temp.producto('iproductoac', 'tcz', 'aa'), pg_temp.producto('iproductoac', 'TCY', 'AA')],
          ARRAY['TCZ', 'TCY'], 'the administrator registers a product with its reciprocity in small letters and one in capitals');
SELECT is(ARRAY(SELECT p.cuentareciprocidad::text FROM productoa p WHERE p.clave IN ('TCY', 'TCZ') ORDER BY p.clave),
          ARRAY['AA', 'AA'], 'both keep the reciprocity product AA');
SELECT is(pg_temp.reciprocidad('TCZ'), (SELECT importe FROM esperada),
          'the reciprocity typed in small letters counts the client''s AA savings');
SELECT is(pg_temp.reciprocidad('tcz'), pg_temp.reciprocidad('TCY'), 'and asks what the one typed in capitals asks');
SELECT is(pg_temp.producto('uproductoac', 'TCY', ' rp '), 'TCY', 'the administrator changes the reciprocity product');
SELECT is((SELECT p.cuentareciprocidad::text FROM productoa p WHERE p.clave = 'TCY'), 'RP', 'which is kept in capitals too');

-- A user's account, from the users' editor of the administrator: a new user and a change.
CREATE ROLE "TAP_CUENTAMAY" LOGIN IN ROLE zafre_usuarios;
SELECT is(pg_temp.como('ADMIN', 'ADM', $$iusuario('TCM', 1, 0, 3, ' 1101-cj ', 'TAP_CUENTAMAY', 'CUENTA EN MAYÚSCULAS', 0)$$),
          'TCM', 'the administrator registers a user with his account in small letters');
SELECT is((SELECT u.cuenta::text FROM usuario u WHERE u.serie = 'TCM'), '1101-CJ', 'which is kept in capitals');
SELECT is(pg_temp.como('ADMIN', 'ADM', $$uusuario('tcm', 1, 0, 3, '1102-ñá', 'TAP_CUENTAMAY', 'CUENTA EN MAYÚSCULAS', 0)$$),
          'TCM', 'and changes it to another in small letters');
SELECT is((SELECT u.cuenta::text FROM usuario u WHERE u.serie = 'TCM'), '1102-ÑÁ', 'which is kept in capitals, accents included');

-- Rows an earlier version kept as typed, and the upgrade that puts them in capitals: only those
-- two columns change, every other row and column stays as it was.
UPDATE productoa SET cuentareciprocidad = ' aa' WHERE clave = 'TCZ';
UPDATE usuario SET cuenta = 'cj-1101' WHERE serie = 'TCM';
CREATE TEMP TABLE antes AS
  SELECT 'productoa' AS tabla, to_jsonb(p) - 'cuentareciprocidad' AS fila FROM productoa p
  UNION ALL SELECT 'usuario', to_jsonb(u) - 'cuenta' FROM usuario u;
SET client_min_messages = warning;
\ir ../migrations/public/1629_reciprocidad_y_cuenta_de_usuario_en_mayusculas.sql
RESET client_min_messages;
SELECT is(ARRAY[(SELECT p.cuentareciprocidad::text FROM productoa p WHERE p.clave = 'TCZ'),
                (SELECT u.cuenta::text FROM usuario u WHERE u.serie = 'TCM')],
          ARRAY['AA', 'CJ-1101'], 'the upgrade puts a reciprocity and a user''s account kept in small letters in capitals');
SELECT set_eq($$SELECT 'productoa' AS tabla, to_jsonb(p) - 'cuentareciprocidad' AS fila FROM productoa p
                UNION ALL SELECT 'usuario', to_jsonb(u) - 'cuenta' FROM usuario u$$,
              'SELECT tabla, fila FROM antes', 'and changes nothing else');
SELECT is(pg_temp.reciprocidad('TCZ'), (SELECT importe FROM esperada),
          'the upgraded product counts the client''s AA savings');

SELECT * FROM finish();
ROLLBACK;
