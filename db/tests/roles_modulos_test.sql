-- Each user of the branches (the demo's cashiers, promoters, collectors and managers of CENTRO and
-- SUR) against every writer outside its modules, generated over the catalogue: a function added
-- later is tried without touching this file. Every call is refused before its body runs, and
-- nothing is written.
BEGIN;
SELECT plan(6);

-- The writers: the functions of public a user may be given that are not open to every user and
-- are VOLATILE (the only kind that may write), with a call of each with null arguments (the
-- module check is the EXECUTE privilege, checked before the body runs). A function that is a
-- step of the server's own writers (no modules) or has no row is refused to everyone.
CREATE TEMP VIEW escritoras AS
  SELECT p.oid, p.proname::text AS funcion, f.modulos,
         format('SELECT public.%I(%s)', p.proname,
                (SELECT string_agg('NULL::' || format_type(a.t, NULL), ', ' ORDER BY a.o)
                   FROM unnest(p.proargtypes::oid[]) WITH ORDINALITY a(t, o))) AS llamada
    FROM pg_proc p
    LEFT JOIN interno.funcionmodulo f ON f.funcion = p.proname::text
   WHERE p.pronamespace = (SELECT n.oid FROM pg_namespace n WHERE n.nspname = 'public')
     AND p.proowner = (SELECT r.oid FROM pg_roles r WHERE r.rolname = 'zafre_owner')
     AND p.prorettype <> 'trigger'::regtype
     AND p.provolatile = 'v'
     AND f.modulos IS DISTINCT FROM '{}';

-- The users: every login role of the system with the modules its series holds.
CREATE TEMP VIEW usuarios AS
  SELECT u.serie, u.usuarioid, s.clave AS sucursal, array_agg(pm.modulo ORDER BY pm.modulo) AS modulos
    FROM usuario u
    JOIN sucursal s ON s.id = u.sucursal
    JOIN permisomodulo pm ON pm.serie = u.serie AND pm.permitido = 1
   WHERE EXISTS (SELECT 1 FROM pg_roles r WHERE r.rolname = u.usuarioid)
   GROUP BY u.serie, u.usuarioid, s.clave;

-- Runs p_sql as the login role p_rol: the SQLSTATE it ended with ('00000' when it ran).
CREATE FUNCTION pg_temp.como(p_rol text, p_sql text) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
  v_estado text := '00000';
BEGIN
  EXECUTE format('SET ROLE %I', p_rol);
  BEGIN
    EXECUTE p_sql;
  EXCEPTION WHEN OTHERS THEN
    v_estado := SQLSTATE;
  END;
  RESET ROLE;
  RETURN v_estado;
END;
$$;

-- Rows the transaction has tried to write outside its temporary tables, those of a rolled-back
-- call included: the server counts every attempt.
CREATE FUNCTION pg_temp.escritas() RETURNS bigint LANGUAGE sql AS $$
  SELECT coalesce(sum(t.n_tup_ins + t.n_tup_upd + t.n_tup_del), 0)::bigint
    FROM pg_stat_xact_all_tables t
   WHERE t.schemaname !~ '^pg_(toast_)?temp_';
$$;

-- Every (user, writer outside the user's modules) call, and its SQLSTATE; the rows written
-- meanwhile go to tap.escritas.
CREATE FUNCTION pg_temp.matriz() RETURNS TABLE (serie text, funcion text, estado text) LANGUAGE plpgsql AS $$
DECLARE
  v_antes bigint := pg_temp.escritas();
  v_u record;
  v_f record;
BEGIN
  FOR v_u IN SELECT * FROM usuarios ORDER BY 1 LOOP
    FOR v_f IN SELECT * FROM escritoras e WHERE NOT coalesce(e.modulos && v_u.modulos, false) ORDER BY e.funcion, e.oid LOOP
      serie := v_u.serie;
      funcion := v_f.funcion;
      estado := pg_temp.como(v_u.usuarioid, v_f.llamada);
      RETURN NEXT;
    END LOOP;
  END LOOP;
  PERFORM set_config('tap.escritas', (pg_temp.escritas() - v_antes)::text, false);
END;
$$;

CREATE TEMP TABLE intentos AS SELECT * FROM pg_temp.matriz();

SELECT is(ARRAY(SELECT u.serie::text FROM usuarios u WHERE u.serie NOT IN (SELECT i.serie FROM intentos i) ORDER BY 1),
          '{}'::text[], 'every user holding modules is tried against the writers outside them');
SELECT ok(ARRAY['CJ1', 'PR1', 'CO1', 'CSU', 'ADM', 'GSU'] <@ ARRAY(SELECT DISTINCT i.serie FROM intentos i),
          'the demo users of both branches among them');
SELECT is(ARRAY(SELECT format('%s %s: %s', i.serie, i.funcion, i.estado) FROM intentos i WHERE i.estado <> '42501'
                 ORDER BY 1),
          '{}'::text[], 'each call of a writer outside the user''s modules is refused (42501)');
SELECT is(current_setting('tap.escritas'), '0', 'and none of them writes a row');

-- The teller of the issue: as CAJERO (the cash desk, 301 to 315), a pending investment of another
-- client rewritten to 900,000 at 30 % with another promoter. No cash-desk code calls ucontrato.
SELECT set_config('tap.contrato', coalesce((SELECT c::text FROM contrato c WHERE c.contratoid = 51), ''), false) \g /dev/null
SELECT is(pg_temp.como('CAJERO', $$select ucontrato(51,1,'PR2','PAG',0,37,'CJ1',0,51,'2026-10-17','2027-01-15',900000,30.0,1,'2026-10-17',0,0,0,4);$$),
          '42501', 'the cashier may not rewrite a contract');
SELECT is((SELECT c::text FROM contrato c WHERE c.contratoid = 51), current_setting('tap.contrato'),
          'and the contract stays as it was');

SELECT * FROM finish();
ROLLBACK;
