-- The client search: by the beginning of the key, by a group's name or number, by fragments of
-- the names in any case and with or without accents; only clients with a key; at most 1000, in
-- name order; served by indexes. The account search folds its names the same way.
BEGIN;
SELECT plan(39);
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

-- Names as people type them: lower case, accents typed or left out, Ñ typed as N. A name kept
-- without its accents is found by one typed with them, and one kept in small letters too.
INSERT INTO cliente (sucursal, promotor, medioentero, motivoingreso, tipocliente, tipopersona, estatus, clave, nombre,
                     paterno, materno, razonsocial)
VALUES (1, 'PR1', 1, 1, 1, 1, 2, 'TQX0001', 'MARÍA JOSÉ', 'RAMÍREZTAP', 'PEÑA', ''),
       (1, 'PR1', 1, 1, 1, 1, 2, 'TQX0002', 'MARIA', 'RAMIREZTAP', 'PENA', ''),
       (1, 'PR1', 1, 1, 1, 1, 2, 'TQX0003', 'Raúl', 'Ramíreztap', 'Güemes', ''),
       (1, 'PR1', 1, 1, 1, 2, 2, 'TQX0004', 'CONSTRUCCIONES ÁLAMO', 'ZTAPÁLAMO', '', 'CONSTRUCCIONES ÁLAMO SA');
SELECT results_eq(format($$SELECT clave::text FROM sbusquedacliente(%L, %L, %L, %L) ORDER BY clave$$,
                         t.clave, t.nombre, t.paterno, t.materno),
                  format('VALUES %s', t.claves), t.caso)
  FROM (VALUES ('', '', 'ramireztap', '', $$('TQX0001'), ('TQX0002'), ('TQX0003')$$,
                'a surname in small letters without its accent finds it with and without the accent'),
               ('', '', 'RAMÍREZTAP', '', $$('TQX0001'), ('TQX0002'), ('TQX0003')$$,
                'a surname typed with its accent finds it kept without one, and in small letters'),
               ('', 'maria jose', 'ramíreztap', '', $$('TQX0001')$$, 'given name and surname, accents left out or typed'),
               ('', '', 'ramireztap', 'peña', $$('TQX0001'), ('TQX0002')$$, 'Ñ typed in small letters'),
               ('', '', 'ramireztap', 'PENA', $$('TQX0001'), ('TQX0002')$$, 'Ñ typed as N'),
               ('', 'raul', 'ramireztap', 'guemes', $$('TQX0003')$$, 'a name kept in small letters, Ü typed as U'),
               ('', 'ANGEL', 'NUNEZTAP', '', $$('TQZ0001')$$, 'capitals without accents'),
               ('', 'construcciones alamo', '', '', $$('TQX0004')$$, 'a company name without its accent'),
               ('tqx', 'mária', '', '', $$('TQX0001'), ('TQX0002')$$, 'a key beginning and an accent where there is none'),
               ('grupo tap busqueda', '', '', '', $$('TQZ0001')$$, 'a group by its name without its accent'))
       AS t(clave, nombre, paterno, materno, claves, caso);
SELECT is((SELECT count(*)::int FROM sbusquedacliente('', '', 'ramirez_tap', '')), 0,
          'a _ typed is still itself once the name is folded');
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
                                 WHERE btrim(c.clave) <> '' AND interno.fsinacentos(c.paterno) LIKE '%NUNEZ%'$$) l
                  WHERE l LIKE '%cliente_paterno_trgm_ix%'), 'a folded surname fragment through its trigram index');
SELECT ok(EXISTS (SELECT 1 FROM pg_temp.plan($$SELECT c.id FROM cliente c
                                 WHERE btrim(c.clave) <> '' AND interno.fsinacentos(c.paterno) LIKE '%NUNEZ%'
                                   AND interno.fsinacentos(c.nombre) LIKE '%ANG%'$$) l
                  WHERE l ~ 'cliente_[a-z_]+_trgm_ix'), 'a surname and a given name through a trigram index');
SELECT ok(EXISTS (SELECT 1 FROM pg_temp.plan($$SELECT c.id FROM cliente c
                                 WHERE interno.fsinacentos(c.materno) LIKE '%PENA%'$$) l
                  WHERE l LIKE '%cliente_materno_trgm_ix%'), 'a folded maternal surname through its trigram index');
RESET enable_seqscan;

-- A search reads the index, not a list of every name registered since the last vacuum: the
-- trigram indexes keep their pending lists to a few pages. 4,000 clients registered in a row, then
-- a search of fragments none of them holds; counted in pages read, whatever the time they take
-- (each list of those 4,000 names fills some 200 pages).
INSERT INTO cliente (sucursal, promotor, medioentero, motivoingreso, tipocliente, tipopersona, estatus, clave, nombre,
                     paterno, materno, razonsocial)
SELECT 1, 'PR1', 1, 1, 1, 1, 2, 'TQP' || lpad(n::text, 5, '0'), left(md5(n::text), 20), left(md5((-n)::text), 20),
       left(md5((n * 7)::text), 20), ''
  FROM generate_series(1, 4000) n;
ANALYZE cliente;
\ir apoyo/paginas.sql
SELECT cmp_ok(pg_temp.paginas($$SELECT * FROM sbusquedacliente('', 'QZQZ', 'XJXJ', '')$$), '<', 100,
              'a search of a surname and a given name reads a few pages after many registrations');
SELECT cmp_ok(pg_temp.paginas($$SELECT * FROM sbusquedacliente('', '', '', 'WKWK')$$), '<', 60,
              'a search of a maternal surname reads a few pages after many registrations');

-- The account search: a fragment of an account's name in any case, with or without accents.
INSERT INTO catalogo (cuenta, cuentapadre, nombre, rubro, naturaleza, afectable)
VALUES ('9901TAP', NULL, 'CAÑA DE AZÚCAR TAP', 4, 1, 0),
       ('9901TAP01', '9901TAP', 'Azúcar estándar tap', 4, 1, 1),
       ('9902TAP', NULL, 'AZUCAR MORENA TAP', 4, 1, 1);
SELECT results_eq(format($$SELECT btrim(cuenta) FROM scatalogolike(%L) WHERE cuenta LIKE '99%%' ORDER BY cuenta$$, t.texto),
                  format('VALUES %s', t.cuentas), t.caso)
  FROM (VALUES ('azucar', $$('9901TAP'), ('9901TAP01'), ('9902TAP')$$, 'small letters without the accent find every form'),
               ('AZÚCAR', $$('9901TAP'), ('9901TAP01'), ('9902TAP')$$, 'capitals with the accent find it kept without one'),
               ('cana de', $$('9901TAP')$$, 'Ñ typed as N'),
               ('caña', $$('9901TAP')$$, 'Ñ typed in small letters'),
               ('estandar', $$('9901TAP01')$$, 'a name kept in small letters'),
               ('9901', $$('9901TAP'), ('9901TAP01')$$, 'a number by its beginning as before'))
       AS t(texto, cuentas, caso);
SELECT is((SELECT count(*)::int FROM scatalogolike('zu') WHERE cuenta LIKE '99%'), 3,
          'a text of two letters, read without the index, folds the same way');
SET LOCAL enable_seqscan = off;
SELECT ok(EXISTS (SELECT 1 FROM pg_temp.plan($$SELECT c.cuenta FROM catalogo c
                                 WHERE interno.fsinacentos(c.nombre) LIKE '%AZUCAR%'$$) l
                  WHERE l LIKE '%catalogo_nombre_trgm_ix%'), 'a folded account name through its trigram index');

SELECT * FROM finish();
ROLLBACK;
