-- What a user's own session may not reach: the locks the server's writers serialise on, and the
-- clock the server reads "today" from.
BEGIN;
SELECT plan(4);

DO $$ BEGIN
  PERFORM iusuarioenpostgres('TAP_RELOJ', interno.fsecretoscram('nada'), 'zafre', 'centro');
  PERFORM iusuario('TRJ', 1, 0, 3, '1101', 'TAP_RELOJ', 'USUARIO SIN MODULOS', 0);
END $$;

-- Every advisory lock function, called as a user with no module: each must be refused. A user
-- holding the loan table's key or a branch's period key stalled every writer that takes it.
CREATE TEMP TABLE candado (funcion text PRIMARY KEY, resultado text);
INSERT INTO candado (funcion)
SELECT p.oid::regprocedure::text FROM pg_proc p
 WHERE p.pronamespace = 'pg_catalog'::regnamespace AND p.proname LIKE 'pg\_%advisory\_%';
GRANT ALL ON candado TO "TAP_RELOJ";
SELECT set_config('prueba.clave', to_regclass('centro.prestamo')::oid::text, true);
-- A function of this session, which the user executes (he may run no block of his own).
CREATE FUNCTION pg_temp.candados() RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v record;
  v_llamada text;
BEGIN
  FOR v IN SELECT c.funcion FROM candado c LOOP
    v_llamada := regexp_replace(replace(replace(v.funcion, 'bigint', current_setting('prueba.clave')),
                                        'integer', '7'), '^', 'SELECT ');
    BEGIN
      EXECUTE v_llamada;
      UPDATE candado SET resultado = 'tomado' WHERE funcion = v.funcion;
    EXCEPTION WHEN insufficient_privilege THEN
      UPDATE candado SET resultado = '42501' WHERE funcion = v.funcion;
    END;
  END LOOP;
END $$;
SET SESSION AUTHORIZATION "TAP_RELOJ";
SELECT pg_temp.candados();
RESET SESSION AUTHORIZATION;
SELECT cmp_ok((SELECT count(*)::int FROM candado), '>=', 16, 'the server has its advisory lock functions');
SELECT is(ARRAY(SELECT funcion FROM candado WHERE resultado IS DISTINCT FROM '42501' ORDER BY 1), '{}',
          'a user may take none of the server''s advisory locks');

-- The clock. The same user sets a zone a day away either way: the server's date, as the login
-- compares it with the workstation's, stays the institution's.
CREATE TEMP TABLE fecha (zona text PRIMARY KEY, hoy date);
GRANT ALL ON fecha TO "TAP_RELOJ";
CREATE FUNCTION pg_temp.fechas() RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v_zona text;
BEGIN
  FOREACH v_zona IN ARRAY ARRAY['XXX-23', 'XXX+23', 'UTC'] LOOP
    PERFORM set_config('timezone', v_zona, true);
    INSERT INTO fecha
    SELECT v_zona, d FROM generate_series(current_date - 2, current_date + 2, interval '1 day') g(t)
     CROSS JOIN LATERAL (SELECT g.t::date) x(d)
     WHERE public.serverdate(to_char(d, 'YYYY-MM-DD')) = 1;
  END LOOP;
END $$;
SET SESSION AUTHORIZATION "TAP_RELOJ";
SELECT pg_temp.fechas();
RESET SESSION AUTHORIZATION;
RESET timezone;
SELECT is((SELECT count(DISTINCT hoy)::int FROM fecha), 1, 'the server''s today is one day whatever zone the session sets');

-- The checks that wait for the commit run outside the writer's function: they keep the clock too.
SELECT is(ARRAY(SELECT DISTINCT t.tgfoid::regprocedure::text FROM pg_trigger t
                 WHERE t.tgdeferrable AND NOT t.tgisinternal
                   AND NOT EXISTS (SELECT 1 FROM pg_proc p, unnest(p.proconfig) c
                                    WHERE p.oid = t.tgfoid AND c LIKE 'TimeZone=%')
                 ORDER BY 1), '{}',
          'every check deferred to the commit runs on the institution''s zone');

SELECT * FROM finish();
ROLLBACK;
