-- Who may create and alter login roles: the data's owner has no CREATEROLE; zafre_roles has it and
-- owns only the two functions that use it, which check module 102 and take names and verifiers
-- only as quoted values.
BEGIN;
SELECT plan(14);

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
          ARRAY['interno.fcambiapasswordpropio(text)', 'interno.fcreaalteralogin(text,text,boolean)'],
          'zafre_roles owns only the functions that create and alter login roles');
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

SELECT throws_ok(format('SELECT uusuarioenpostgres(%L, %L, %L, %L)', 'TAP_ROL',
                        'SCRAM-SHA-256$4096:c2Fs$a2V5'' LOGIN SUPERUSER; --:a2V5', 'zafre', 'centro'),
                 'P0001',
                 'La contraseña no llegó cifrada: el programa debe enviar su verificador SCRAM-SHA-256, nunca la contraseña; actualice el programa',
                 'a verifier is only a verifier: nothing else rides in it');
SELECT ok(NOT rolsuper, 'and the role is as it was') FROM pg_roles WHERE rolname = 'TAP_ROL';

SELECT * FROM finish();
ROLLBACK;
