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

CREATE TEMP TABLE caso_auxiliar (k integer, ejercicio integer, periodo integer, cuenta text);
INSERT INTO caso_auxiliar VALUES (1, 2025, 11, '1101'), (2, 2026, 11, '1101'), (3, 2026, 11, '1101-01'),
                                 (4, 2026, 12, '2101'), (5, 2026, 1, '4'), (6, 2025, 13, '3');
CREATE TEMP TABLE caso_movimientos (k integer, inicial text, final text, desde text, hasta text, filtro integer);
INSERT INTO caso_movimientos VALUES (1, '', '', '2025-11-01', '2026-02-15', 0), (2, '1101', '2', '2026-11-03', '2026-11-30', 1),
                                    (3, '', '', '01/10/2025', '31/12/2026', 2), (4, '4', '', '2026-01-01', '2026-01-31', -1);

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
