-- The account ledger and the auxiliary movements of one branch read its books straight when the
-- branch's schema leads the session's path, and through the per-branch readers otherwise: both
-- ways give the same rows in the same order. The demo branch (1, schema centro) with closed and
-- open periods, read first with its own schema leading the path and then behind another branch
-- schema that keeps nothing but its migration record.
BEGIN;
SELECT plan(4);

CREATE SCHEMA tap_otra;
CREATE TABLE tap_otra.version_esquema (version text PRIMARY KEY);
GRANT USAGE ON SCHEMA tap_otra TO zafre_owner;
GRANT SELECT ON ALL TABLES IN SCHEMA tap_otra TO zafre_owner;

-- The cases take the demo's own periods, there whatever the day the tests run on.
\ir apoyo/periodos_demo.sql
CREATE TEMP TABLE caso_auxiliar (k integer, ejercicio integer, periodo integer, cuenta text);
INSERT INTO caso_auxiliar
SELECT 1, p.ejercicio, p.periodo, '1101' FROM tap.periodo_demo(2) p UNION ALL
SELECT 2, p.ejercicio, p.periodo, '1101' FROM tap.periodo_demo(0) p UNION ALL
SELECT 3, p.ejercicio, p.periodo, '1101-01' FROM tap.periodo_demo(0) p UNION ALL
SELECT 4, p.ejercicio, p.periodo, '2101' FROM tap.periodo_demo(0) p UNION ALL
SELECT 5, p.ejercicio, p.periodo, '4' FROM tap.periodo_demo(-1) p UNION ALL
SELECT 6, p.ejercicio, p.periodo, '3' FROM tap.periodo_demo(13) p;
CREATE TEMP TABLE caso_movimientos (k integer, inicial text, final text, desde text, hasta text, filtro integer);
INSERT INTO caso_movimientos
SELECT 1, '', '', p.fechainicio::text, (p.fechainicio + 105)::text, 0 FROM tap.periodo_demo(2) p UNION ALL
SELECT 2, '1101', '2', (p.fechainicio + 2)::text, p.fechafin::text, 1 FROM tap.periodo_demo(-2) p UNION ALL
SELECT 3, '', '', to_char(p.fechainicio, 'DD/MM/YYYY'), to_char(current_date, 'DD/MM/YYYY'), 2 FROM tap.periodo_demo(1) p
UNION ALL
SELECT 4, '4', '', p.fechainicio::text, p.fechafin::text, -1 FROM tap.periodo_demo(-1) p;

SET LOCAL search_path = public, centro, tap;
CREATE TEMP TABLE propio_auxiliar AS
  SELECT c.k, x.* FROM caso_auxiliar c CROSS JOIN LATERAL sauxiliar(c.ejercicio, c.periodo, c.cuenta, 1) WITH ORDINALITY x;
CREATE TEMP TABLE propio_movimientos AS
  SELECT c.k, x.* FROM caso_movimientos c
   CROSS JOIN LATERAL rauxiliarmovant(1, c.inicial, c.final, c.desde, c.hasta, c.filtro) WITH ORDINALITY x;

SELECT ok((SELECT count(DISTINCT k) FROM propio_auxiliar) >= 4 AND (SELECT count(DISTINCT k) FROM propio_movimientos) = 4,
          'the demo branch has lines in most of the cases read');

SET LOCAL search_path = public, tap_otra, centro, tap;
SELECT results_eq(
  $$SELECT c.k, x.* FROM caso_auxiliar c CROSS JOIN LATERAL sauxiliar(c.ejercicio, c.periodo, c.cuenta, 1) WITH ORDINALITY x
     ORDER BY 1, x.ordinality$$,
  $$SELECT * FROM propio_auxiliar ORDER BY k, ordinality$$,
  'ledger: the same rows whether or not the branch''s schema leads the path');
SELECT results_eq(
  $$SELECT c.k, x.* FROM caso_movimientos c
     CROSS JOIN LATERAL rauxiliarmovant(1, c.inicial, c.final, c.desde, c.hasta, c.filtro) WITH ORDINALITY x
     ORDER BY 1, x.ordinality$$,
  $$SELECT * FROM propio_movimientos ORDER BY k, ordinality$$,
  'auxiliary movements: the same rows whether or not the branch''s schema leads the path');
SELECT is(current_setting('search_path'), 'public, tap_otra, centro, tap', 'the session''s path is put back');

SELECT * FROM finish();
ROLLBACK;
