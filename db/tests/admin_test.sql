-- Administration: the password change judged by the server, who may create and alter login roles,
-- the password the user editor starts from, and the client-key lookups.
BEGIN;
SELECT plan(45);

SELECT is(ARRAY(SELECT f FROM unnest(ARRAY['ucambiopassword(integer,text,text,text,text)', 'susuariopassword(text)',
    'fbuscaclavecliente(integer)', 'fclientexclave(text)']) AS f WHERE to_regprocedure('public.' || f) IS NULL),
  '{}'::text[], 'every function the dialogs call exists');
SELECT ok(has_function_privilege(interno.frolmodulo(109), 'public.ucambiopassword(integer,text,text,text,text)', 'EXECUTE'),
          'the users holding the password change (109) may call it');
SELECT ok(NOT has_function_privilege('zafre_usuarios', 'interno.fsecretocoincide(text,text)', 'EXECUTE')
          AND NOT has_function_privilege('zafre_usuarios', 'interno.fsecretoprefijo(text)', 'EXECUTE'),
          'but not the readers of the secrets');
SELECT ok((SELECT bool_and(r.rolsuper) FROM pg_proc p JOIN pg_roles r ON r.oid = p.proowner
            WHERE p.oid IN ('interno.fsecretocoincide(text,text)'::regprocedure, 'interno.fsecretoprefijo(text)'::regprocedure)),
          'which belong to the superuser, the only one who may read them');

-- A user of the system whose password the server set from a text given in SQL.
DO $$ BEGIN
  PERFORM iusuarioenpostgres('TAP_PW', interno.fsecretoscram('clave-vieja'), 'zafre', 'centro');
  PERFORM iusuario('TQ1', 1, 0, 3, '1101', 'TAP_PW', 'USUARIO DE CONTRASEÑA', 0);
  PERFORM iusuarioenpostgres('TAP_PW2', interno.fsecretoscram('peñasco'), 'zafre', 'centro');
  PERFORM iusuario('TQ2', 1, 0, 3, '1101', 'TAP_PW2', 'OTRO USUARIO', 0);
  -- The password change is module 109, which every department holds.
  PERFORM ipermisomodulo('TQ1', 109, 1);
  PERFORM ipermisomodulo('TQ2', 109, 1);
END $$;

SELECT ok(interno.fpasswordcorrecto('TAP_PW', 'clave-vieja'), 'the secret derived again from the password is the server''s');
SELECT ok(NOT interno.fpasswordcorrecto('TAP_PW', 'clave-viejo'), 'another password is not');
SELECT ok(NOT interno.fpasswordcorrecto('TAP_PW', ''), 'nor an empty one');
SELECT ok(interno.fpasswordcorrecto('TAP_PW2', 'peñasco'), 'an ñ given in SQL is judged as the server derived it');
SELECT ok(NOT interno.fpasswordcorrecto('TAP_NADIE', 'x'), 'a role that does not exist has no password');
SELECT is(interno.fsecretoprefijo('TAP_PW'),
          (SELECT split_part(rolpassword, '$', 1) || '$' || split_part(rolpassword, '$', 2) FROM pg_authid WHERE rolname = 'TAP_PW'),
          'the public part of a secret is its mechanism, iterations and salt');
SELECT isnt(interno.fsecretoscram('x'), interno.fsecretoscram('x'), 'each new secret has its own salt');

-- A statement as another user, and its refusal's text ('aceptado' when it runs).
CREATE FUNCTION pg_temp.como(p_usuario text, p_sql text) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
  v_mensaje text := 'aceptado';
BEGIN
  EXECUTE format('SET SESSION AUTHORIZATION %I', p_usuario);
  BEGIN
    EXECUTE p_sql;
  EXCEPTION WHEN OTHERS THEN
    v_mensaje := SQLERRM;
  END;
  RESET SESSION AUTHORIZATION;
  RETURN v_mensaje;
END;
$$;

-- The change, as the user of the session.
CREATE FUNCTION pg_temp.cambia(p_usuario text, p_serie text, p_actual text, p_nueva text, p_confirmacion text)
RETURNS text LANGUAGE sql AS $$
  SELECT pg_temp.como(p_usuario, format('SELECT ucambiopassword(1, %L, %L, %L, %L)', p_serie, p_actual, p_nueva, p_confirmacion));
$$;

-- The program proves the current password on a second connection and sends only the verifier
-- of the new one, twice; the server never reads a password.
SELECT is(pg_temp.cambia('TAP_PW', 'TQ1', '', 'nueva-1', 'nueva-1'),
          'La contraseña no llegó cifrada: el programa debe enviar su verificador SCRAM-SHA-256, nunca la contraseña; actualice el programa',
          'a new password in clear, as an old program sent it, is refused');
SELECT is(pg_temp.cambia('TAP_PW', 'TQ1', '', interno.fsecretoscram('nueva-1'), interno.fsecretoscram('nueva-1')),
          'La Contraseña nueva y su confirmación no coinciden: escríbalas de nuevo',
          'two verifiers of one password are two entries that differ: the program sends the same one twice');
SELECT is(pg_temp.cambia('TAP_PW', 'TQ1', 'clave-vieja', 'nueva-1', 'nueva-2'),
          'La Contraseña nueva y su confirmación no coinciden: escríbalas de nuevo', 'two different new entries are refused');
SELECT is(pg_temp.cambia('TAP_PW', 'TQ1', 'clave-vieja', '', ''),
          'No ha especificado la Contraseña nueva', 'an empty new password is refused');
SELECT is(pg_temp.cambia('TAP_PW', 'TQ2', '', v, v), 'Solo puede cambiar su propia contraseña: la serie TQ2 es del usuario TAP_PW2',
          'nobody changes another user''s') FROM interno.fsecretoscram('robada') v;
SELECT is(pg_temp.cambia('TAP_PW', 'ZZ9', '', v, v), 'No existe el usuario con la serie ZZ9',
          'a series without user') FROM interno.fsecretoscram('x') v;
SELECT ok(interno.fpasswordcorrecto('TAP_PW', 'clave-vieja') AND interno.fpasswordcorrecto('TAP_PW2', 'peñasco'),
          'after the refusals both passwords are as they were');

SELECT is(pg_temp.cambia('TAP_PW', 'TQ1 ', '', v, v), 'aceptado',
          'the verifier of the new password, as new password and confirmation, changes it') FROM interno.fsecretoscram('clave''nueva') v;
SELECT ok(interno.fpasswordcorrecto('TAP_PW', 'clave''nueva') AND NOT interno.fpasswordcorrecto('TAP_PW', 'clave-vieja'),
          'the role now has the new password and not the old one');
CREATE TEMP TABLE verificador AS SELECT interno.fsecretoscram(convert_from('\x7365f1616c'::bytea, 'LATIN1')) AS v;
SELECT is(pg_temp.cambia('TAP_PW2', 'TQ2', '', v, v), 'aceptado', 'a new password with ñ') FROM verificador;
SELECT is((SELECT rolpassword FROM pg_authid WHERE rolname = 'TAP_PW2'), (SELECT v FROM verificador),
          'the server keeps the verifier exactly as the program sent it');

-- The password the user editor starts from.
SELECT results_eq($$SELECT password FROM susuariopassword('TQ1')$$, $$VALUES ('')$$,
                  'a user of the system gets an empty password: the server has none to give');
SELECT is((SELECT count(*)::int FROM susuariopassword('ZZ9')), 0, 'a series without user gets no row');

-- Client keys of the session's branch.
SELECT results_eq($$SELECT clave::text FROM fbuscaclavecliente((SELECT min(id) FROM cliente WHERE btrim(clave) <> ''))$$,
                  $$SELECT clave::text FROM cliente WHERE id = (SELECT min(id) FROM cliente WHERE btrim(clave) <> '')$$,
                  'the key of a client by its id');
SELECT results_eq($$SELECT f.id, f.nombre, f.estatus::text
                      FROM fclientexclave(lower(' ' || (SELECT clave FROM cliente WHERE btrim(clave) <> '' ORDER BY id LIMIT 1) || ' ')) f$$,
                  $$SELECT c.id, concat_ws(' ', c.paterno, nullif(c.materno, ''), c.nombre), e.descripcion::text
                      FROM cliente c JOIN estatuscliente e ON e.id = c.estatus
                     WHERE btrim(c.clave) <> '' ORDER BY c.id LIMIT 1$$,
                  'a key in any case finds its client: id, full name and status');
SELECT is((SELECT count(*)::int FROM fclientexclave('') ) + (SELECT count(*)::int FROM fclientexclave('NO-EXISTE')), 0,
          'an empty or unknown key finds nobody');

-- Who may create and alter login roles: the data's owner has no CREATEROLE; zafre_roles has it and
-- owns only the functions that use it: the two that create and alter login roles, which check
-- module 102 and take names and verifiers only as quoted values, and the two that keep the roles
-- of the modules and the users' memberships in them.
SELECT ok(NOT rolcreaterole AND NOT rolsuper, 'the owner of the data creates no role') FROM pg_roles WHERE rolname = 'zafre_owner';
SELECT ok(rolcreaterole AND NOT rolcanlogin AND NOT rolsuper AND NOT rolreplication AND NOT rolbypassrls,
          'zafre_roles creates roles and can do nothing else') FROM pg_roles WHERE rolname = 'zafre_roles';
SELECT is((SELECT count(*)::int FROM pg_auth_members WHERE roleid = 'zafre_roles'::regrole), 0,
          'nobody is a member of zafre_roles, so nobody acts as it');
SELECT is((SELECT count(*)::int FROM pg_auth_members m
            WHERE m.member IN ('zafre_owner'::regrole, 'zafre_roles'::regrole)
              AND m.roleid IN ('pg_execute_server_program'::regrole, 'pg_read_server_files'::regrole, 'pg_write_server_files'::regrole)),
          0, 'neither reaches the server''s files or programs');
SELECT is(ARRAY(SELECT p.oid::regprocedure::text FROM pg_proc p WHERE p.proowner = 'zafre_roles'::regrole ORDER BY 1),
          ARRAY['interno.fcambiapasswordpropio(text)', 'interno.fcreaalteralogin(text,text,boolean)',
                'interno.fcrearolmodulo(integer)', 'interno.fguardahuella(text)', 'interno.fsincronizamodulos(text)'],
          'zafre_roles owns only the functions that create and alter login roles, their modules and their secrets'' fingerprints');
SELECT is(ARRAY(SELECT c.relname::text FROM pg_class c WHERE c.relowner = 'zafre_roles'::regrole), '{}'::text[],
          'and no table');
SELECT ok(bool_and(p.prosecdef AND p.proconfig @> ARRAY['search_path=pg_catalog, pg_temp']),
          'both run as zafre_roles with a fixed search path')
  FROM pg_proc p WHERE p.proowner = 'zafre_roles'::regrole;
SELECT ok(NOT has_function_privilege('zafre_usuarios', 'interno.fcreaalteralogin(text,text,boolean)', 'EXECUTE')
          AND NOT has_function_privilege('zafre_usuarios', 'interno.fcambiapasswordpropio(text)', 'EXECUTE')
          AND has_function_privilege('zafre_owner', 'interno.fcreaalteralogin(text,text,boolean)', 'EXECUTE'),
          'only the owner''s functions call them');

-- A user of the system without module 102, and a function of the owner that forgets to check it.
DO $$ BEGIN
  PERFORM iusuarioenpostgres('TAP_ROL', interno.fsecretoscram('rol-1'), 'zafre', 'centro');
  PERFORM iusuario('TR1', 1, 0, 3, '1101', 'TAP_ROL', 'USUARIO SIN MODULOS', 0);
END $$;
CREATE FUNCTION tap.creasinrevisar(p_login text, p_verificador text) RETURNS integer
LANGUAGE sql SECURITY DEFINER AS $$ SELECT interno.fcreaalteralogin(p_login, p_verificador, true) $$;
ALTER FUNCTION tap.creasinrevisar(text, text) OWNER TO zafre_owner;
GRANT USAGE ON SCHEMA tap TO "TAP_ROL";
GRANT EXECUTE ON FUNCTION tap.creasinrevisar(text, text) TO "TAP_ROL";

SELECT is(pg_temp.como('TAP_ROL', format('SELECT tap.creasinrevisar(%L, %L)', 'TAP_INTRUSO', interno.fsecretoscram('x'))),
          'No tiene permiso para dar de alta usuarios: pida al administrador el acceso a la opción 102',
          'the function that creates the role checks module 102 itself');
SELECT ok(NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'TAP_INTRUSO'), 'and no role was made');

SELECT is(ARRAY(SELECT pg_temp.como('TAP_ROL', s) FROM unnest(ARRAY[
            'ALTER ROLE "TAP_ROL" CREATEROLE', 'ALTER ROLE "TAP_ROL" VALID UNTIL ''infinity''',
            'GRANT zafre_owner TO "TAP_ROL"', 'GRANT pg_execute_server_program TO "TAP_ROL"']) s),
          ARRAY['permission denied', 'permission denied', 'must have admin option on role "zafre_owner"',
                'must have admin option on role "pg_execute_server_program"'],
          'a user of the system cannot give himself more than he has');
-- PostgreSQL 15 lets every role set its own password (ALTER ROLE <itself> PASSWORD): no grant,
-- revoke or event trigger prevents it. It can set nobody else's.
SELECT is(pg_temp.como('TAP_ROL', 'ALTER ROLE "ADMIN" PASSWORD ''x'''), 'permission denied', 'nor another''s password');
-- His own he can set, but the system then refuses the session it opens; a password set through
-- the system (the password change, the user editor) opens it again.
SELECT is(pg_temp.como('TAP_ROL', 'SELECT flogin(1, ''TR1'')'), 'aceptado', 'a user whose password the system set logs in');
SELECT is(ARRAY[pg_temp.como('TAP_ROL', 'ALTER ROLE "TAP_ROL" PASSWORD ''sin-reglas'''),
                pg_temp.como('TAP_ROL', 'SELECT flogin(1, ''TR1'')')],
          ARRAY['aceptado', 'La contraseña del usuario TAP_ROL se cambió fuera del sistema: pida al administrador que se la restablezca'],
          'a password he set with ALTER ROLE does not log him in');
SELECT is(pg_temp.como('TAP_ROL', format('SELECT uusuarioenpostgres(%L, %L, %L, %L)', 'TAP_ROL', interno.fsecretoscram('x'), 'zafre', 'centro')),
          'permission denied for function uusuarioenpostgres',
          'nor can he make the system take it without the users'' module');
SELECT is(ARRAY[pg_temp.como('ADMIN', format('SELECT uusuarioenpostgres(%L, %L, %L, %L)', 'TAP_ROL', interno.fsecretoscram('rol-2'), 'zafre', 'centro')),
                pg_temp.como('TAP_ROL', 'SELECT flogin(1, ''TR1'')')],
          ARRAY['aceptado', 'aceptado'], 'the administrator''s new password logs him in again');

SELECT throws_ok(format('SELECT uusuarioenpostgres(%L, %L, %L, %L)', 'TAP_ROL',
                        'SCRAM-SHA-256$4096:c2Fs$a2V5'' LOGIN SUPERUSER; --:a2V5', 'zafre', 'centro'),
                 'P0001',
                 'La contraseña no llegó cifrada: el programa debe enviar su verificador SCRAM-SHA-256, nunca la contraseña; actualice el programa',
                 'a verifier is only a verifier: nothing else rides in it');
SELECT ok(NOT rolsuper, 'and the role is as it was') FROM pg_roles WHERE rolname = 'TAP_ROL';

SELECT * FROM finish();
ROLLBACK;
