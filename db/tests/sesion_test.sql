-- Session opening: the client versions each branch accepts, the workstation's date, and the login
-- that checks the user, counts the user's sessions and writes the access log once per session.
BEGIN;
SELECT plan(26);

SELECT has_function('public', 'fversionvalida', ARRAY['integer', 'text']);
SELECT has_function('public', 'serverdate', ARRAY['text']);
SELECT has_function('public', 'flogin', ARRAY['integer', 'text']);
SELECT ok(NOT has_table_privilege('zafre_usuarios', t, 'SELECT') AND NOT has_table_privilege('zafre_usuarios', t, 'INSERT'),
          'users cannot touch ' || t) FROM unnest(ARRAY['public.logacceso', 'public.parametrosesion']) t;

-- Versions: compared number by number with the oldest one the branch accepts.
SELECT is(fversionvalida(1, '1.2.2'), 1, 'the client''s version is accepted');
SELECT results_eq(
  $$SELECT v, fversionvalida(1, v) FROM unnest(ARRAY['1.2.10', '1.10', '2', '1.2.2.1', '1.2.1', '1.2', '0.9.9', '',
                                                    '1.2.2a', ' 1.2.2', NULL]) WITH ORDINALITY AS x(v, n) ORDER BY n$$,
  $$VALUES ('1.2.10', 1), ('1.10', 1), ('2', 1), ('1.2.2.1', 1), ('1.2.1', 0), ('1.2', 0), ('0.9.9', 0), ('', 0),
           ('1.2.2a', 0), (' 1.2.2', 0), (NULL, 0)$$,
  'newer versions pass, older or malformed ones do not');
INSERT INTO sucursal (estado, municipio, colonia, nombre, esquema, homoclave) VALUES (17, 17007, 65, 'TAP', 'tap_sesion', 'TAPS');
INSERT INTO parametrosesion (sucursal, versionminima, sesionesmaximas)
SELECT id, '2.0', 1 FROM sucursal WHERE esquema = 'tap_sesion';
SELECT is(fversionvalida((SELECT id FROM sucursal WHERE esquema = 'tap_sesion'), '1.2.2'), 0,
          'a branch with a row of its own asks for its own oldest version');
SELECT is(fversionvalida((SELECT id FROM sucursal WHERE esquema = 'tap_sesion'), '2.0.1'), 1, 'and accepts newer ones');
SELECT is(fversionvalida(1, '1.2.2'), 1, 'while the others keep the common row');
SELECT throws_ok($$SELECT fversionvalida(0, '1.2.2')$$, 'P0001',
                 'No existe la sucursal indicada en las Preferencias: verifique la clave de la sucursal',
                 'a branch setting that names no branch is reported');

-- The date.
SELECT is(serverdate(to_char(current_date, 'YYYY-MM-DD')), 1, 'the server''s date');
SELECT is(serverdate(to_char(current_date + 1, 'YYYY-MM-DD')), 0, 'another date');
SELECT is(serverdate(to_char(current_date, 'DD/MM/YYYY')), 0, 'a date in another form');
SELECT is(serverdate(''), 0, 'no date');

-- The login, as the demo administrator (the tests' own session belongs to another role).
DELETE FROM logacceso WHERE serie = 'ADM';
CREATE FUNCTION pg_temp.como_admin_1() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  -- A caller that claims the session is already registered is registered all the same.
  PERFORM set_config('zafre.sesion_registrada', '1', false);
  PERFORM set_config('prueba.primero', public.flogin(1, 'ADM')::text, true);
  PERFORM set_config('prueba.segundo', public.flogin(1, 'ADM')::text, true);
  BEGIN
    PERFORM public.flogin(1, 'ZZZ');
  EXCEPTION WHEN OTHERS THEN
    PERFORM set_config('prueba.sinusuario', SQLERRM, true);
  END;
  BEGIN
    PERFORM public.flogin(1, 'CJ1');
  EXCEPTION WHEN OTHERS THEN
    PERFORM set_config('prueba.ajena', SQLERRM, true);
  END;
END
$$;
SET LOCAL SESSION AUTHORIZATION "ADMIN";
SELECT pg_temp.como_admin_1() \g /dev/null
RESET SESSION AUTHORIZATION;
SELECT is(current_setting('prueba.primero'), '1', 'a user within the limit is let in');
SELECT is(current_setting('prueba.segundo'), '1', 'and asked again, too');
SELECT is((SELECT count(*)::int FROM logacceso WHERE serie = 'ADM'), 1, 'one access-log row per session, whatever the session''s settings claim');
SELECT results_eq($$SELECT usuarioid::text, sucursal, modulo, descripcion::text, acceso, equipo::text
                      FROM logacceso WHERE serie = 'ADM'$$,
                  $$VALUES ('ADMIN', 1, 0, 'INICIO DE SESIÓN', 1, 'local')$$,
                  'with the role, the branch, the start of session and the workstation');
SELECT ok((SELECT fecha FROM logacceso WHERE serie = 'ADM') = now(), 'at the moment of the login');
SELECT is(current_setting('prueba.sinusuario'),
          'El usuario ADMIN no está dado de alta en el sistema: verifique con el administrador',
          'a series without a user is refused');
SELECT is(current_setting('prueba.ajena'), 'La serie CJ1 no es la del usuario ADMIN',
          'the series of another user is refused');
SELECT throws_ok($$SELECT flogin(1, 'ADM')$$, 'P0001', 'La serie ADM no es la del usuario postgres',
                 'a role that is not the user''s');
SELECT throws_ok($$SELECT flogin(0, 'ADM')$$, 'P0001',
                 'No existe la sucursal indicada en las Preferencias: verifique la clave de la sucursal',
                 'a login into no branch');
DELETE FROM parametrosesion;
SELECT throws_like($$SELECT fversionvalida(1, '1.2.2')$$, 'Faltan los parámetros de sesión%',
                   'without session parameters nobody is let in unnoticed');
SELECT throws_like($$SELECT flogin(1, 'ADM')$$, 'Faltan los parámetros de sesión%', 'nor registered');

SELECT * FROM finish();
ROLLBACK;
