-- Several branches in one database: the functions that take a branch, run for each of the demo's
-- two branches (CENTRO and SUR, whose ids repeat CENTRO's) and for both (0). For a branch, its rows are that branch's (their client, loan and instalment keys are found
-- in its own tables) and they do not depend on the branch of the session; for 0, the count and
-- the money of the rows equal those of the branches' calls added up, and rows whose ids repeat
-- between branches are told apart.
-- The consolidated loan list and collection items name each row's branch ("consolidado
-- distingue"), and each item's card is read in its row's branch ("cedulas del consolidado").
-- Called with another branch than the session's, the voucher list and the client forms, which
-- open and print the session's rows, refuse a branch whose books are another schema's (they once
-- listed nothing, or printed the session's client of that number under the other branch's name),
-- and so do the writers of groups, notices and checkbooks (which wrote into the session's books).
BEGIN;

-- The two branches of the demo, alone for this test: any other (such as the benchmark's) is taken
-- out of the branch table and its schema out of the branch schemas until the rollback. Its rows
-- are not touched, so the in-use guard is set aside for the one statement.
DO $$
DECLARE
  v_esquema text;
BEGIN
  FOR v_esquema IN SELECT lower(btrim(s.esquema)) FROM sucursal s WHERE s.clave NOT IN ('CENTRO', 'SUR')
                      AND lower(btrim(s.esquema)) IN (SELECT interno.fesquemassucursal()) LOOP
    EXECUTE format('ALTER TABLE %I.version_esquema RENAME TO version_esquema_fuera', v_esquema);
  END LOOP;
END $$;
SET LOCAL session_replication_role = replica;
DELETE FROM sucursal WHERE clave NOT IN ('CENTRO', 'SUR');
SET LOCAL session_replication_role = origin;
-- The branches, and the session's (CENTRO: the path pg_prove is given).
CREATE TEMP TABLE suc AS
  SELECT s.id, lower(btrim(s.esquema)) AS esquema FROM sucursal s
   WHERE lower(btrim(s.esquema)) IN (SELECT interno.fesquemassucursal());
CREATE TEMP TABLE ruta AS SELECT current_setting('search_path') AS ruta;

-- The calls: %1$s is the branch. The check of a branch's rows:
--   cliente      its "clave" is a client key of that branch;
--   prestamo     its "prestamo" is a loan key of that branch, of the client of its "clave";
--   prestamoid   its "prestamoid" is a loan of that branch, of the client of its "clave";
--   amortizacion its "id" is an instalment of that branch, of a loan of the client of its "clave";
--   ''           none beyond the session's.
-- A line without a client key (a report's totals) is not checked for its branch.
-- And of the consolidated call (only for the functions that take 0 for every branch): 'filas' the rows of the branches put together (count and every
-- number add up), 'cifras' figures gathered by a key (only the numbers add up), '' none.
CREATE TEMP TABLE caso (n serial, llamada text, pertenencia text, consolidado text);
INSERT INTO caso (llamada, pertenencia, consolidado) VALUES
  ($$sprestamogrid(%1$s, extract(year FROM current_date)::integer, extract(month FROM current_date)::integer)$$,
   'prestamoid', 'filas'),
  ($$rgestion(%1$s, (current_date - 60)::text, (current_date + 60)::text, '', '', '', '', '')$$, 'amortizacion', 'filas'),
  ($$rprestamos(%1$s, (current_date - 400)::text, current_date::text, '', '', '', 0, '', 0)$$, 'prestamo', 'filas'),
  ($$rsaldoprestamos(%1$s, '', '', current_date::text, 0, '', '', 0)$$, 'prestamo', 'cifras'),
  ($$rcarteravencida(%1$s, current_date::text, '', '', 0, '', '')$$, 'prestamoid', 'filas'),
  ($$rcobranzaesperada(%1$s, '', '', (current_date - 60)::text, (current_date + 60)::text, 0, '', '', 0)$$,
   'cliente', 'filas'),
  ($$frecuperacionfecha(%1$s, (current_date - 400)::text, current_date::text, '', '', '', 0)$$, 'cliente', 'filas'),
  ($$rabrclientes(%1$s, (current_date - 400)::text, current_date::text, 0, 0, '')$$, 'cliente', 'filas'),
  ($$rinversiones(%1$s, (current_date - 400)::text, (current_date + 400)::text, '', '', '', 0, '')$$, 'cliente', 'filas'),
  ($$rsaldosinversiones(%1$s, current_date::text, '', '', '', '')$$, 'cliente', 'filas'),
  ($$rsaldomovimientos(%1$s, '', '', 0, extract(year FROM current_date)::integer,
                       extract(month FROM current_date)::integer, 0, 0, '')$$, 'cliente', 'filas'),
  ($$rpartesocial(%1$s, extract(year FROM current_date)::integer, extract(month FROM current_date)::integer, 0, 0)$$,
   'cliente', 'filas'),
  ($$rautorizaciones(%1$s, (current_date - 30)::text, current_date::text, '')$$, 'cliente', 'filas'),
  ($$rcortecajadetalle(%1$s, current_date::text, '')$$, '', 'filas'),
  ($$rcortecajaresumen(%1$s, current_date::text, '')$$, '', 'cifras'),
  ($$rcortecajatabulacion(%1$s, current_date::text, '')$$, '', 'cifras'),
  ($$ranaliticomovsdetalle(%1$s, (current_date - 400)::text, current_date::text, '')$$, '', 'filas'),
  ($$ranaliticomovsresumen(%1$s, (current_date - 400)::text, current_date::text, '')$$, '', 'cifras'),
  ($$ranaliticomovstabulacion(%1$s, (current_date - 400)::text, current_date::text, '')$$, '', 'cifras'),
  ($$rtabulacion(%1$s, current_date::text, '')$$, '', 'filas'),
  ($$rfolios(%1$s, (current_date - 400)::text, current_date::text, '', 0)$$, '', 'filas'),
  ($$restadistico_ctas(%1$s, current_date::text)$$, '', 'cifras'),
  ($$rburocredito(%1$s, current_date::text)$$, '', 'filas'),
  ($$ractusuario(%1$s, (current_date - 30)::text, current_date::text, '')$$, '', 'filas'),
  ($$rriesgocomun(%1$s, (current_date - 400)::text, current_date::text)$$, '', 'filas'),
  ($$sanalisisalertas(%1$s, (current_date - 400)::text, current_date::text)$$, '', 'filas'),
  ($$smonitoreooperaciones(%1$s, (current_date - 400)::text, current_date::text)$$, '', 'filas'),
  ($$ropr(%1$s, (current_date - 400)::text, current_date::text, 0)$$, '', 'filas'),
  ($$spolizas(%1$s, extract(year FROM current_date)::integer, extract(month FROM current_date)::integer, '', '')$$,
   '', 'filas'),
  ($$rdiario(%1$s, (current_date - 400)::text, current_date::text, '<TODOS>', '')$$, '', 'filas'),
  ($$smovibanco(%1$s, extract(year FROM current_date)::integer, 1, '', '')$$, '', 'filas'),
  ($$sbalanza(extract(year FROM current_date)::integer, extract(month FROM current_date)::integer, '', '', 0, %1$s)$$,
   '', 'cifras'),
  ($$ssaldoctas(extract(year FROM current_date)::integer, extract(month FROM current_date)::integer, '', '', 0, %1$s)$$,
   '', 'cifras'),
  ($$fsaldosperiodo(%1$s, extract(year FROM current_date)::integer, extract(month FROM current_date)::integer)$$,
   '', ''),
  ($$restadoentidad(%1$s, extract(year FROM current_date)::integer, extract(month FROM current_date)::integer)$$,
   '', 'cifras'),
  ($$rlibrodemayor(%1$s, '', '', extract(year FROM current_date)::integer, 1, extract(month FROM current_date)::integer)$$,
   '', 'cifras'),
  ($$rvalidacioncifras(%1$s, extract(year FROM current_date)::integer, extract(month FROM current_date)::integer)$$,
   '', ''),
  ($$fautorizacionburo(1, %1$s)$$, '', ''),
  ($$fchecklistindividual(1, %1$s)$$, '', ''),
  ($$fchecklistgrupal(1, %1$s)$$, '', ''),
  ($$fsolicitudprestamoindividual(1, %1$s)$$, '', ''),
  ($$fverificaciondomicilio(1, %1$s)$$, '', ''),
  ($$fvisitaocular(1, %1$s)$$, '', ''),
  ($$rgarantialiquida(1, %1$s, 1)$$, '', ''),
  ($$fcedulacobranza((SELECT min(id)::integer FROM rgestion(%1$s, current_date::text, current_date::text,
                                                             '', '', '', '', '')), %1$s)$$, '', '');

-- The rows of a call as JSON, read with the session in a branch's schema (null: as it is).
CREATE FUNCTION pg_temp.filas(p_llamada text, p_esquema text) RETURNS jsonb[]
LANGUAGE plpgsql AS $$
DECLARE
  v_filas jsonb[];
BEGIN
  IF p_esquema IS NOT NULL THEN
    PERFORM set_config('search_path', format('public, %I, tap', p_esquema), true);
  END IF;
  EXECUTE format('SELECT coalesce(array_agg(to_jsonb(r) ORDER BY to_jsonb(r)::text), ''{}'') FROM %s r', p_llamada)
    INTO v_filas;
  PERFORM set_config('search_path', (SELECT ruta FROM ruta), true);
  RETURN v_filas;
EXCEPTION WHEN others THEN
  PERFORM set_config('search_path', (SELECT ruta FROM ruta), true);
  -- A list or a form of the session's books refuses another schema's branch, saying so: it never
  -- shows that branch's rows as the session's.
  IF SQLERRM LIKE '%están en sus propios libros: ábralos en una sesión de esa sucursal' THEN
    RETURN ARRAY[jsonb_build_object('sesion', SQLERRM)];
  END IF;
  RETURN ARRAY[jsonb_build_object('error', SQLERRM)];
END;
$$;

-- The rows of a branch's call that are not of that branch, by the check named.
CREATE FUNCTION pg_temp.ajenas(p_filas jsonb[], p_esquema text, p_pertenencia text) RETURNS jsonb[]
LANGUAGE plpgsql AS $$
DECLARE
  v_ajenas jsonb[];
BEGIN
  EXECUTE format(CASE p_pertenencia
    WHEN 'cliente' THEN $q$SELECT array_agg(f) FROM unnest($1) f
      WHERE NOT EXISTS (SELECT 1 FROM %1$I.cliente c WHERE btrim(c.clave) = btrim(f->>'clave'))$q$
    WHEN 'prestamo' THEN $q$SELECT array_agg(f) FROM unnest($1) f
      WHERE NOT EXISTS (SELECT 1 FROM %1$I.prestamo p JOIN %1$I.cliente c ON c.id = p.cliente
                         WHERE btrim(p.clave) = btrim(f->>'prestamo') AND btrim(c.clave) = btrim(f->>'clave'))$q$
    WHEN 'prestamoid' THEN $q$SELECT array_agg(f) FROM unnest($1) f
      WHERE NOT EXISTS (SELECT 1 FROM %1$I.prestamo p JOIN %1$I.cliente c ON c.id = p.cliente
                         WHERE p.prestamoid = (f->>'prestamoid')::integer AND btrim(c.clave) = btrim(f->>'clave'))$q$
    WHEN 'amortizacion' THEN $q$SELECT array_agg(f) FROM unnest($1) f
      WHERE NOT EXISTS (SELECT 1 FROM %1$I.amortizacion a JOIN %1$I.prestamo p ON p.prestamoid = a.prestamoid
                          JOIN %1$I.cliente c ON c.id = p.cliente
                         WHERE a.amortizacionid = (f->>'id')::bigint AND btrim(c.clave) = btrim(f->>'clave'))$q$
    ELSE 'SELECT NULL::jsonb[] WHERE $1 IS NOT NULL' END, p_esquema)
    INTO v_ajenas USING ARRAY(SELECT f FROM unnest(p_filas) f WHERE btrim(coalesce(f->>'clave', '')) <> '');
  RETURN coalesce(v_ajenas, '{}');
END;
$$;

-- The figures of some rows: their count (for 'filas') and the sum of each numeric column. A
-- branch refused from another session's books adds nothing there (0 reads the session's books).
CREATE FUNCTION pg_temp.cifras(p_filas jsonb[], p_consolidado text) RETURNS jsonb
LANGUAGE sql AS $$
  SELECT coalesce(jsonb_object_agg(k, v ORDER BY k), '{}')
    FROM (SELECT e.key AS k, to_jsonb(sum((e.value #>> '{}')::numeric)) AS v
            FROM unnest(p_filas) f, jsonb_each(f) e
           WHERE jsonb_typeof(e.value) = 'number' AND NOT f ? 'sesion'
           GROUP BY e.key
          UNION ALL
          SELECT '(filas)', to_jsonb((SELECT count(*) FROM unnest(p_filas) f WHERE NOT f ? 'sesion'))
           WHERE p_consolidado = 'filas') x
$$;

-- Every call, for every branch, from the session's branch and from its own; and for 0.
CREATE TEMP TABLE resultado AS
SELECT c.n, c.llamada, c.pertenencia, c.consolidado, s.id AS sucursal, s.esquema,
       pg_temp.filas(format(c.llamada, s.id), NULL) AS filas,
       pg_temp.filas(format(c.llamada, s.id), s.esquema) AS propias
  FROM caso c CROSS JOIN suc s;
CREATE TEMP TABLE todas AS
SELECT c.n, pg_temp.filas(format(c.llamada, 0), NULL) AS filas FROM caso c;

SELECT plan((SELECT 2 * count(*)::integer + count(*) FILTER (WHERE consolidado <> '')::integer + 3 FROM caso) + 5);

-- Each call answers for every branch (an error is a failure: it is shown).
SELECT is_empty(format($q$SELECT r.esquema, r.filas[1]->>'error' FROM resultado r
                           WHERE r.n = %s AND (r.filas[1] ? 'error' OR r.propias[1] ? 'error')
                          UNION ALL SELECT '0', t.filas[1]->>'error' FROM todas t
                           WHERE t.n = %s AND t.filas[1] ? 'error' AND %L <> ''$q$, c.n, c.n, c.consolidado),
                format('%s: answers for every branch%s', split_part(c.llamada, '(', 1),
                       CASE WHEN c.consolidado <> '' THEN ' and for 0' ELSE '' END))
  FROM caso c ORDER BY c.n;

-- A branch's rows are that branch's, whatever the session's branch.
SELECT is_empty(format($q$SELECT r.esquema, 'de la sesión' AS falla, cardinality(r.filas)::text, cardinality(r.propias)::text
                           FROM resultado r WHERE r.n = %1$s AND r.filas IS DISTINCT FROM r.propias
                            AND NOT r.filas[1] ? 'sesion'
                          UNION ALL
                          SELECT r.esquema, 'ajena', a::text, NULL
                            FROM resultado r, unnest(pg_temp.ajenas(r.propias, r.esquema, r.pertenencia)) a
                           WHERE r.n = %1$s AND NOT r.propias[1] ? 'error'$q$, c.n),
                format('%s: each branch''s rows are its own, from any session', split_part(c.llamada, '(', 1)))
  FROM caso c ORDER BY c.n;

-- All branches: the figures add up to the branches'.
SELECT is(pg_temp.cifras(t.filas, c.consolidado),
          (SELECT coalesce(jsonb_object_agg(x.key, CASE WHEN x.key = '(filas)' OR jsonb_typeof(x.v) = 'number' THEN x.v END
                                            ORDER BY x.key), '{}')
             FROM (SELECT e.key, to_jsonb(sum((e.value #>> '{}')::numeric)) AS v
                     FROM resultado r, jsonb_each(pg_temp.cifras(r.filas, c.consolidado)) e
                    WHERE r.n = c.n GROUP BY e.key) x),
          format('%s: 0 gives the sum of the branches', split_part(c.llamada, '(', 1)))
  FROM caso c JOIN todas t ON t.n = c.n
 WHERE c.consolidado <> '' ORDER BY c.n;

-- The demo's second branch repeats ids of the first in these lists (the fixture does what it is for).
SELECT ok((SELECT count(*) FROM unnest((SELECT filas FROM todas WHERE n = 1)) f
            WHERE (f->>'prestamoid')::integer = 1) >= 2
          AND (SELECT count(*) FROM unnest((SELECT filas FROM todas WHERE n = 2)) f
                GROUP BY f->>'id' ORDER BY count(*) DESC LIMIT 1) >= 2,
          'the consolidated loan list and collection items hold one id from two branches');

-- Consolidated rows whose ids repeat between branches are told apart by a column naming their
-- branch.
SELECT is_empty($q$SELECT c.n, f->>'prestamoid', f->>'id', count(*)
                     FROM caso c JOIN todas t ON t.n = c.n, unnest(t.filas) f
                    WHERE c.n IN (1, 2)
                    GROUP BY c.n, f->>'prestamoid', f->>'id',
                             coalesce(f->>'sucursal', f->>'sucursalid', f->>'idsucursal', f->>'esquema')
                   HAVING count(*) > 1$q$,
                'consolidado distingue: the loan list and the collection items tell the branches'' rows apart');

-- The collection card of each consolidated item is that item's branch's: the cards of
-- rgestion(0)'s rows are the branches' own.
CREATE FUNCTION pg_temp.cedulas(p_sucursal integer) RETURNS text[]
LANGUAGE plpgsql AS $$
DECLARE
  v_cedulas text[];
BEGIN
  SELECT array_agg(x.fdf ORDER BY x.fdf) INTO v_cedulas
    FROM rgestion(p_sucursal, current_date::text, current_date::text, '', '', '', '', '') g
   CROSS JOIN LATERAL fcedulacobranza(g.id::integer,
                                      coalesce((to_jsonb(g)->>'sucursal')::integer, p_sucursal)) x;
  RETURN coalesce(v_cedulas, '{}');
END;
$$;
SELECT is(pg_temp.cedulas(0),
          (SELECT coalesce(array_agg(x ORDER BY x), '{}') FROM suc s, unnest(pg_temp.cedulas(s.id)) x),
          'cedulas del consolidado: the cards of the consolidated collection items are their branches''');

-- Writers given a branch write into that branch's books, whatever the session's branch: each
-- call, given SUR from a CENTRO session, adds one row to SUR's table and none to CENTRO's, or is
-- refused (nothing written).
CREATE TEMP TABLE escritura (n serial, llamada text, tabla text);
INSERT INTO escritura (llamada, tabla) VALUES
  ($$igrupo(%1$s, 'GRUPO DE PRUEBA ENTRE SUCURSALES', 8, '10:00')$$, 'grupo'),
  ($$itablon(%1$s, 'GSU', 1, current_date::text, 'AVISO DE PRUEBA', 1, (current_date + 30)::text)$$, 'tablon'),
  ($$ichequera(%1$s, '1102-01', '5550001112223', 'BANCO DE PRUEBA', current_date, 0, 0, 0, 0)$$, 'chequera'),
  ($$icontrato(%1$s, 'GSU', 'AA', 0, 1, 'GSU', 0, 0, current_date::text, current_date::text, 0, 2.5, 0,
               current_date::text, 0, 0, 0, 1)$$, 'contrato'),
  ($$fregistrapoliza(%1$s, current_date, 'D', 'POLIZA DE PRUEBA ENTRE SUCURSALES', 'GSU',
                     ARRAY[ROW('5402', 10, 0, '', 'PRUEBA'), ROW('1101-01', 0, 10, '', 'PRUEBA')]::tpartidapoliza[])$$,
   'poliza');
CREATE FUNCTION pg_temp.escribe(p_llamada text, p_tabla text) RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
  v_antes integer[];
  v_despues integer[];
  v_sql text := format('SELECT ARRAY[(SELECT count(*)::integer FROM sur.%1$I), (SELECT count(*)::integer FROM centro.%1$I)]',
                       p_tabla);
BEGIN
  EXECUTE v_sql INTO v_antes;
  EXECUTE format('SELECT %s', format(p_llamada, (SELECT id FROM sucursal WHERE clave = 'SUR')));
  EXECUTE v_sql INTO v_despues;
  RETURN format('SUR +%s, CENTRO +%s', v_despues[1] - v_antes[1], v_despues[2] - v_antes[2]);
EXCEPTION WHEN others THEN
  RETURN 'rechazada: ' || SQLERRM;
END;
$$;
SELECT ok(r.r IN ('SUR +1, CENTRO +0') OR r.r LIKE 'rechazada: %',
          format('%s: given SUR from a CENTRO session, writes in SUR''s books or is refused (%s)',
                 split_part(e.llamada, '(', 1), r.r))
  FROM escritura e CROSS JOIN LATERAL (SELECT pg_temp.escribe(e.llamada, e.tabla) AS r) r ORDER BY e.n;

SELECT * FROM finish();
ROLLBACK;
