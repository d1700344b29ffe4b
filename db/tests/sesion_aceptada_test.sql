-- The server serves only a session its login accepted: one that never logged in, or one the login
-- refused for holding too many, can neither read nor write, whatever it sets. Real sessions of
-- the demo teller, opened beside the test's own.
BEGIN;
SELECT plan(9);
CREATE EXTENSION IF NOT EXISTS dblink SCHEMA tap;

CREATE TEMP TABLE enlace AS
SELECT format('host=%s port=%s dbname=%s user=CAJERO options=''-c search_path=public,centro''',
              split_part(current_setting('unix_socket_directories'), ',', 1), current_setting('port'),
              current_database()) AS cadena;

CREATE FUNCTION pg_temp.en(p_nombre text, p_sql text) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
  v text;
BEGIN
  -- The first cell of a statement on a named session, or its error.
  SELECT t.v INTO v FROM tap.dblink(p_nombre, format('SELECT (%s)::text', p_sql)) AS t(v text);
  RETURN v;
EXCEPTION WHEN OTHERS THEN
  RETURN 'ERROR: ' || SQLERRM;
END;
$$;

SELECT tap.dblink_connect('sinlogin', (SELECT cadena FROM enlace));
SELECT is(pg_temp.en('sinlogin', 'SELECT count(*) FROM public.smodulo(NULL)'),
          'ERROR: Esta sesión no entró al sistema o el sistema la rechazó: cierre el programa y vuelva a entrar',
          'a session that never logged in reads nothing');
SELECT is(pg_temp.en('sinlogin', 'SELECT public.utransaccionid(1)'),
          'ERROR: Esta sesión no entró al sistema o el sistema la rechazó: cierre el programa y vuelva a entrar',
          'nor draws a folio');
SELECT is(pg_temp.en('sinlogin', 'SELECT count(*) FROM public.ssucursal(''CENTRO'')'), '1',
          'while what the login itself reads before it answers');

SELECT tap.dblink_disconnect('sinlogin');

-- The branch SUR keeps the common limit of 3 sessions a user: three log in, the fourth is refused.
CREATE TEMP TABLE entrada (n integer PRIMARY KEY, acceso text);
DO $$
BEGIN
  FOR n IN 1 .. 4 LOOP
    PERFORM tap.dblink_connect('s' || n, (SELECT cadena FROM enlace));
    INSERT INTO entrada VALUES (n, pg_temp.en('s' || n, 'SELECT public.flogin(2, ''CJ1'')'));
  END LOOP;
END $$;
SELECT is(ARRAY(SELECT acceso FROM entrada ORDER BY n), ARRAY['1', '1', '1', '0'],
          'the login lets in three sessions and refuses the fourth');
SELECT is(pg_temp.en('s1', 'SELECT count(*) > 0 FROM public.smodulo(NULL)'), 'true', 'an accepted session works');
SELECT is(pg_temp.en('s4', 'SELECT public.utransaccionid(1)'),
          'ERROR: Esta sesión no entró al sistema o el sistema la rechazó: cierre el programa y vuelva a entrar',
          'the refused one draws no folio');
SELECT is(pg_temp.en('s4', format('set_config(''zafre.sesion'', %L, false)', pg_temp.en('s1', 'current_setting(''zafre.sesion'')'))
                           || ' IS NOT NULL AND (SELECT count(*) FROM public.smodulo(NULL)) > 0'),
          'ERROR: Esta sesión no entró al sistema o el sistema la rechazó: cierre el programa y vuelva a entrar',
          'not even with the key of an accepted session');
SELECT tap.dblink_disconnect(n) FROM unnest(ARRAY['s1', 's2', 's3', 's4']) n;

-- A login that read the server's sessions early in its transaction must not take the key of a
-- session that logged in after that read: the list is read afresh before the old keys go.
SELECT tap.dblink_connect('tardio', (SELECT cadena FROM enlace));
SELECT tap.dblink_exec('tardio', 'BEGIN');
SELECT pg_temp.en('tardio', 'SELECT count(*) FROM pg_stat_activity');
SELECT tap.dblink_connect('nuevo', (SELECT cadena FROM enlace));
SELECT pg_temp.en('nuevo', 'SELECT public.flogin(2, ''CJ1'')');
SELECT pg_temp.en('tardio', 'SELECT public.flogin(2, ''CJ1'')');
SELECT tap.dblink_exec('tardio', 'COMMIT');
SELECT is(pg_temp.en('nuevo', 'SELECT count(*) > 0 FROM public.smodulo(NULL)'), 'true',
          'a session keeps its key when another logs in on an old list of sessions');
SELECT tap.dblink_disconnect(n) FROM unnest(ARRAY['tardio', 'nuevo']) n;

-- Every function a user may call asks it, but those the login needs before it answers.
SELECT is(ARRAY(SELECT DISTINCT p.proname::text FROM pg_proc p
                 WHERE p.pronamespace = 'public'::regnamespace AND p.proowner = 'zafre_owner'::regrole
                   AND p.prorettype <> 'trigger'::regtype AND p.prosrc NOT LIKE '%interno.fsesion()%'
                 ORDER BY 1),
          ARRAY['fbuscaserie', 'flogin', 'fversionvalida', 'serverdate', 'sfuncionmodulo', 'ssucursal', 'susuario'],
          'every function a user may call asks for an accepted session, but the login''s own');
SELECT * FROM finish();
ROLLBACK;
