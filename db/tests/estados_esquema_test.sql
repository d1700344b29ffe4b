-- How the statements find a branch's books: the session's branch schema is the first schema of
-- the path that keeps its own migration record (a table version_esquema, not a view or a
-- sequence of that name), whatever its name needs in quotes; a branch of the branch table is read
-- in its schema when that schema keeps the record, and refused when the schema is there without
-- it. The journal and the trial balance of one branch give the same rows whether or not its
-- schema leads the path.
BEGIN;
SELECT plan(9);

CREATE SCHEMA "Tap Rara ""X""";
CREATE TABLE "Tap Rara ""X""".version_esquema (version text PRIMARY KEY);
CREATE SCHEMA tap_vista;
CREATE VIEW tap_vista.version_esquema AS SELECT 'x'::text AS version;
CREATE SCHEMA tap_secuencia;
CREATE SEQUENCE tap_secuencia.version_esquema;
CREATE SCHEMA tap_vacia;
CREATE SCHEMA tap_otra;
CREATE TABLE tap_otra.version_esquema (version text PRIMARY KEY);
CREATE SCHEMA tap_caso;
CREATE TABLE tap_caso.version_esquema (version text PRIMARY KEY);
GRANT USAGE ON SCHEMA "Tap Rara ""X""", tap_vista, tap_secuencia, tap_vacia, tap_otra, tap_caso TO zafre_owner;
GRANT SELECT ON ALL TABLES IN SCHEMA tap_otra TO zafre_owner;

-- Each path with the branch schema it names (NULL: refused).
CREATE TEMP TABLE caso_ruta (k integer, ruta text, esquema text);
INSERT INTO caso_ruta VALUES
  (1, 'public, centro', 'centro'),
  (2, 'centro, public', 'centro'),
  (3, 'public, "Tap Rara ""X""", centro', 'Tap Rara "X"'),
  (4, 'tap_vista, tap_secuencia, tap_vacia, public, centro', 'centro'),
  (5, 'public, tap_otra, centro', 'tap_otra'),
  (6, 'no_existe, centro', 'centro'),
  (7, 'public, tap_vista, tap_secuencia, tap_vacia', NULL),
  (8, 'public', NULL);
CREATE FUNCTION pg_temp.esquema_de(p_ruta text) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
  v_ruta text := current_setting('search_path');
  v_esquema text;
BEGIN
  PERFORM set_config('search_path', p_ruta, true);
  BEGIN
    v_esquema := interno.fesquemaactual();
  EXCEPTION WHEN OTHERS THEN
    v_esquema := 'ERROR ' || SQLERRM;
  END;
  PERFORM set_config('search_path', v_ruta, true);
  RETURN v_esquema;
END;
$$;
SELECT results_eq(
  $$SELECT k, pg_temp.esquema_de(ruta) FROM caso_ruta ORDER BY k$$,
  $$SELECT k, coalesce(esquema, 'ERROR La sesión no tiene sucursal: la ruta de búsqueda debe incluir el esquema de la sucursal')
      FROM caso_ruta ORDER BY k$$,
  'the session''s branch is the first schema of the path with its own migration table');

-- Branches of the branch table: one in a schema with the record (named in capitals and with
-- blanks), one in a schema without it.
INSERT INTO public.sucursal (estado, municipio, colonia, nombre, esquema, homoclave)
SELECT estado, municipio, colonia, 'TAP CASO', ' TAP_CASO ', 'ZT1' FROM public.sucursal ORDER BY id LIMIT 1;
INSERT INTO public.sucursal (estado, municipio, colonia, nombre, esquema, homoclave)
SELECT estado, municipio, colonia, 'TAP VACIA', 'tap_vacia', 'ZT2' FROM public.sucursal ORDER BY id LIMIT 1;
SET LOCAL search_path = public, centro, tap;
SELECT is((SELECT esquema FROM interno.fsucursalesestado((SELECT id FROM public.sucursal WHERE nombre = 'TAP CASO'))),
          'tap_caso', 'a branch is read in its own schema, named as the branch table has it');
SELECT throws_ok(
  format('SELECT * FROM interno.fsucursalesestado(%s)', (SELECT id FROM public.sucursal WHERE nombre = 'TAP VACIA')),
  format('La sucursal %s no tiene su esquema "tap_vacia" en la base de datos', (SELECT id FROM public.sucursal WHERE nombre = 'TAP VACIA')),
  'a branch whose schema keeps no migration record is refused');
SELECT is((SELECT esquema FROM interno.fsucursalesestado(1)), 'centro', 'the demo branch is read in its schema');

-- The journal of the demo branch, read first with its schema leading the path. The cases take the
-- demo's own periods (it opens them from some fifteen months back to this one, and closes a past
-- year some months after it ended): whatever the day the tests run on, each is there.
\ir apoyo/periodos_demo.sql
CREATE TEMP TABLE caso_diario (k integer, desde text, hasta text, tipo text, serie text);
INSERT INTO caso_diario
SELECT 1, (current_date - 400)::text, current_date::text, '<', '' UNION ALL
SELECT 2, p.fechainicio::text, p.fechafin::text, '<', '' FROM tap.periodo_demo(1) p UNION ALL
SELECT 3, to_char(date_trunc('year', current_date), 'DD/MM/YYYY'), to_char(current_date, 'DD/MM/YYYY'), 'D', '' UNION ALL
SELECT 4, date_trunc('year', current_date)::date::text, current_date::text, '<', 'adm ' UNION ALL
SELECT 5, (date_trunc('month', current_date)::date - 1)::text, (date_trunc('month', current_date)::date - 1)::text, '<', ''
UNION ALL
SELECT 6, (current_date - 900)::text, current_date::text, 'E', 'CJ1';
CREATE TEMP TABLE caso_balanza (k integer, ejercicio integer, periodo integer, inicial text, final text, nivel integer);
INSERT INTO caso_balanza
SELECT 1, p.ejercicio, p.periodo, '0', '99999', 0 FROM tap.periodo_demo(2) p UNION ALL
SELECT 2, p.ejercicio, p.periodo, '', '', 0 FROM tap.periodo_demo(13) p UNION ALL
SELECT 3, p.ejercicio, p.periodo, '1', '2', 0 FROM tap.periodo_demo(1) p UNION ALL
SELECT 4, p.ejercicio, p.periodo, '', '4', 1 FROM tap.periodo_demo(12) p UNION ALL
SELECT 5, p.ejercicio, p.periodo, '', '', 0 FROM tap.periodo_demo(0) p UNION ALL
SELECT 6, p.ejercicio, p.periodo, '1101', '1101', 3 FROM tap.periodo_demo(-1) p;
CREATE TEMP TABLE propio_balanza AS
  SELECT c.k, x.* FROM caso_balanza c
   CROSS JOIN LATERAL sbalanza(c.ejercicio, c.periodo, c.inicial, c.final, c.nivel, 1) WITH ORDINALITY x;
SELECT ok((SELECT count(DISTINCT k) FROM propio_balanza) = 6, 'the demo branch has a trial balance in every case');
CREATE TEMP TABLE propio_diario AS
  SELECT c.k, x.* FROM caso_diario c CROSS JOIN LATERAL rdiario(1, c.desde, c.hasta, c.tipo, c.serie) WITH ORDINALITY x;
SELECT ok((SELECT count(DISTINCT k) FROM propio_diario) >= 4, 'the demo branch has lines in most of the journal''s cases');

SET LOCAL search_path = public, tap_otra, centro, tap;
SELECT results_eq(
  $$SELECT c.k, x.* FROM caso_diario c CROSS JOIN LATERAL rdiario(1, c.desde, c.hasta, c.tipo, c.serie) WITH ORDINALITY x
     ORDER BY 1, x.ordinality$$,
  $$SELECT * FROM propio_diario ORDER BY k, ordinality$$,
  'journal: the same rows whether or not the branch''s schema leads the path');
SELECT results_eq(
  $$SELECT c.k, x.* FROM caso_balanza c
     CROSS JOIN LATERAL sbalanza(c.ejercicio, c.periodo, c.inicial, c.final, c.nivel, 1) WITH ORDINALITY x
     ORDER BY 1, x.ordinality$$,
  $$SELECT * FROM propio_balanza ORDER BY k, ordinality$$,
  'trial balance: the same rows whether or not the branch''s schema leads the path');
SELECT is(current_setting('search_path'), 'public, tap_otra, centro, tap', 'the session''s path is put back');

SELECT * FROM finish();
ROLLBACK;
