-- The program talks to the server in LATIN1: a row holding a character outside it could never be
-- read back at the desk. Every writer refuses such a text at each of its text arguments, naming
-- the argument, before it writes anything; generated from the catalogue, so a new writer is
-- covered as it is loaded.
BEGIN;
SELECT plan(2);

-- Each text argument of each writer (a function of public that is neither read-only nor a
-- trigger), with the call that puts a smiling face in it and a plain value in every other one.
CREATE TEMP TABLE caso AS
WITH arg AS (
  SELECT p.oid, p.proname::text AS funcion, a.n, a.nombre, a.tipo
    FROM pg_proc p
   CROSS JOIN LATERAL unnest(p.proargnames[1:p.pronargs], p.proargtypes::oid[]) WITH ORDINALITY AS a(nombre, tipo, n)
   WHERE p.pronamespace = 'public'::regnamespace AND p.proowner = 'zafre_owner'::regrole
     AND p.provolatile = 'v' AND p.prorettype <> 'trigger'::regtype
     AND coalesce(p.proargmodes::text[], '{}') <@ ARRAY['i']
)
SELECT c.funcion, c.nombre AS argumento,
       format('SELECT public.%I(%s)', c.funcion,
              (SELECT string_agg(CASE WHEN o.n = c.n THEN
                                   CASE WHEN o.tipo = 'text[]'::regtype THEN 'ARRAY[''A🙂'']' ELSE format('''A🙂''::%s', o.tipo::regtype) END
                                 ELSE format('%s::%s', CASE WHEN o.tipo IN ('text'::regtype, 'bpchar'::regtype, 'varchar'::regtype) THEN '''X'''
                                                             WHEN o.tipo = 'date'::regtype THEN 'current_date'
                                                             WHEN o.tipo = 'boolean'::regtype THEN 'false'
                                                             WHEN o.tipo IN ('integer'::regtype, 'bigint'::regtype, 'smallint'::regtype, 'numeric'::regtype) THEN '1'
                                                             ELSE 'NULL' END, o.tipo::regtype) END, ', ' ORDER BY o.n)
                 FROM arg o WHERE o.oid = c.oid)) AS llamada,
       NULL::text AS respuesta
  FROM arg c
 WHERE c.tipo IN ('text'::regtype, 'bpchar'::regtype, 'varchar'::regtype, 'text[]'::regtype);

DO $$
DECLARE
  v record;
BEGIN
  FOR v IN SELECT * FROM caso LOOP
    BEGIN
      EXECUTE v.llamada;
      UPDATE caso SET respuesta = 'escrito' WHERE funcion = v.funcion AND argumento = v.argumento;
    EXCEPTION WHEN OTHERS THEN
      UPDATE caso SET respuesta = SQLERRM WHERE funcion = v.funcion AND argumento = v.argumento;
    END;
  END LOOP;
END $$;

SELECT cmp_ok((SELECT count(*)::int FROM caso), '>', 100, 'the writers have their text arguments');
SELECT is(ARRAY(SELECT format('%s(%s): %s', funcion, argumento, left(respuesta, 120)) FROM caso
                 WHERE respuesta NOT LIKE format('El dato "%s" lleva un carácter que el programa no puede guardar%%',
                                                 regexp_replace(argumento, '^p_', ''))
                 ORDER BY 1), '{}',
          'every writer refuses a character outside LATIN1 at each text argument, naming it');

SELECT * FROM finish();
ROLLBACK;
