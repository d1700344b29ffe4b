-- The client search: by the beginning of the key, by a group's name or number, by fragments of
-- the names in any case, with accents as typed; only clients with a key; at most 1000, in name
-- order; served by indexes.
BEGIN;
SELECT plan(17);
SET LOCAL search_path = public, centro, tap;

INSERT INTO cliente (sucursal, promotor, medioentero, motivoingreso, tipocliente, tipopersona, estatus, clave, nombre,
                     paterno, materno, razonsocial)
VALUES (1, 'PR1', 1, 1, 1, 1, 2, 'TQZ0001', 'ÁNGEL', 'ÑÚÑEZTAP', 'PÉREZ', ''),
       (1, 'PR1', 1, 1, 1, 1, 2, 'TQZ0002', 'BEATRIZ', 'ÑÚÑEZTAP', 'ARIZA', ''),
       (1, 'PR1', 1, 1, 1, 2, 2, 'TQZ0003', 'ABARROTES EL SOL', 'ZTAPMORAL', '', 'ABARROTES EL SOL SA'),
       (1, 'PR1', 1, 1, 1, 1, 1, ' ', 'SOLICITANTE', 'ÑÚÑEZTAP', 'PÉREZ', ''),
       (1, 'PR1', 1, 1, 1, 1, 2, 'TQZ_%01', 'CARLOS', 'RAROTAP', '', '');
INSERT INTO grupo (sucursal, nombre, integrantes, horapago) VALUES (1, 'GRUPO TAP BÚSQUEDA', 2, '10:00');
INSERT INTO integrante (cliente, grupo, numero, activo)
SELECT c.id, g.id, row_number() OVER (ORDER BY c.id), CASE WHEN c.clave = 'TQZ0002' THEN 0 ELSE 1 END
  FROM cliente c, grupo g WHERE c.clave IN ('TQZ0001', 'TQZ0002') AND g.nombre = 'GRUPO TAP BÚSQUEDA';

SELECT has_function('public', 'sbusquedacliente', ARRAY['text', 'text', 'text', 'text']);
SELECT is((SELECT count(*)::int FROM sbusquedacliente('', '', '', '')), 0, 'nothing to search for, nothing found');
SELECT is((SELECT count(*)::int FROM sbusquedacliente('  ', ' ', '', '   ')), 0, 'blanks are nothing too');
SELECT results_eq($$SELECT clave::text, nombre::text, paterno::text, materno::text, grupo::text
                      FROM sbusquedacliente('TQZ', '', 'ñúñeztap', '')$$,
                  $$VALUES ('TQZ0002', 'BEATRIZ', 'ÑÚÑEZTAP', 'ARIZA', ''),
                           ('TQZ0001', 'ÁNGEL', 'ÑÚÑEZTAP', 'PÉREZ', 'GRUPO TAP BÚSQUEDA')$$,
                  'key beginning and surname in any case; the application without a key is left out; ordered by surnames');
SELECT is((SELECT count(*)::int FROM sbusquedacliente('tqz000', '', '', '')), 3, 'a key beginning in lower case');
SELECT is((SELECT count(*)::int FROM sbusquedacliente('TQZ0001   ', '', '', '')), 1, 'trailing blanks do not count');
SELECT is((SELECT count(*)::int FROM sbusquedacliente('QZ', '', '', '')), 0, 'keys match from their beginning only');
SELECT results_eq($$SELECT clave::text FROM sbusquedacliente('TQZ_%', '', '', '')$$, $$VALUES ('TQZ_%01')$$,
                  '_ and % typed are themselves, not wildcards');
SELECT results_eq($$SELECT clave::text FROM sbusquedacliente('', 'ángel', 'ÑÚÑEZ', 'pér')$$, $$VALUES ('TQZ0001')$$,
                  'fragments of each name, with accents and in any case');
SELECT is((SELECT count(*)::int FROM sbusquedacliente('', 'ANGEL', 'NUNEZTAP', '')), 0,
          'accents are part of the name: a name typed without them is another one');
SELECT results_eq($$SELECT clave::text FROM sbusquedacliente('', 'el sol sa', '', '')$$, $$VALUES ('TQZ0003')$$,
                  'a company by its name');
SELECT results_eq($$SELECT clave::text, grupo::text FROM sbusquedacliente('grupo tap búsqueda', '', '', '')$$,
                  $$VALUES ('TQZ0001', 'GRUPO TAP BÚSQUEDA')$$, 'a group by its name: its active members');
SELECT results_eq(format($$SELECT clave::text FROM sbusquedacliente('%s', '', '', '')$$,
                         (SELECT id FROM grupo WHERE nombre = 'GRUPO TAP BÚSQUEDA')),
                  $$VALUES ('TQZ0001')$$, 'a group by its number');

INSERT INTO cliente (sucursal, promotor, medioentero, motivoingreso, tipocliente, tipopersona, estatus, clave, nombre, paterno)
SELECT 1, 'PR1', 1, 1, 1, 1, 2, 'TQY' || lpad(n::text, 5, '0'), 'N' || n, 'MUCHOSTAP' FROM generate_series(1, 1005) n;
SELECT is((SELECT count(*)::int FROM sbusquedacliente('', '', 'muchostap', '')), 1000, 'at most 1000 clients');

-- The indexes that serve the search (the plans of its two kinds of condition). The rows just
-- inserted wait in the trigram indexes' pending lists, as after any bulk load until the next
-- vacuum; the plans are those of an index in order.
SELECT gin_clean_pending_list(i::regclass) FROM unnest(ARRAY['centro.cliente_paterno_trgm_ix', 'centro.cliente_materno_trgm_ix',
  'centro.cliente_nombre_trgm_ix', 'centro.cliente_razonsocial_trgm_ix']) i;
ANALYZE cliente;
SELECT has_index('centro', 'cliente', 'cliente_clave_patron_ix', 'clave', 'keys by their beginning');
CREATE FUNCTION pg_temp.plan(p_sql text) RETURNS SETOF text LANGUAGE plpgsql AS $f$
DECLARE
  v_linea text;
BEGIN
  FOR v_linea IN EXECUTE 'EXPLAIN ' || p_sql LOOP
    RETURN NEXT v_linea;
  END LOOP;
END;
$f$;
SET LOCAL enable_seqscan = off;
SELECT ok(EXISTS (SELECT 1 FROM pg_temp.plan($$SELECT c.id FROM cliente c
                                 WHERE btrim(c.clave) <> '' AND c.clave LIKE 'TQZ0%'$$) l
                  WHERE l LIKE '%cliente_clave_patron_ix%'), 'a key beginning is found through its index');
SELECT ok(EXISTS (SELECT 1 FROM pg_temp.plan($$SELECT c.id FROM cliente c
                                 WHERE btrim(c.clave) <> '' AND c.paterno ILIKE '%ÑÚÑEZ%'$$) l
                  WHERE l LIKE '%cliente_paterno_trgm_ix%'), 'a surname fragment through its trigram index');

SELECT * FROM finish();
ROLLBACK;
