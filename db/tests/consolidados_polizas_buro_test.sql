-- The voucher list and the credit-bureau extract across the demo's two branches, whose books
-- differ (CENTRO has hundreds of vouchers and loans, SUR a few, and their voucher ids and loan
-- keys repeat): a branch is read in its own books from any session, branch 0 is every branch's
-- rows, each checked against plain SQL over centro's and sur's tables.
BEGIN;
SELECT plan(21);

\ir apoyo/solo_demo.sql
\ir apoyo/periodos_demo.sql
CREATE TEMP TABLE mes AS SELECT ejercicio, periodo FROM tap.periodo_demo(0);

-- Every voucher of both branches as the list shows it (the name of its branch, cancelled ones
-- marked), with the year and month of its period.
CREATE TEMP TABLE todas AS
SELECT z.id, s.nombre::text AS nombre, z.fecha, z.serie, z.tipo, z.numero,
       CASE WHEN z.estatus = 0 THEN '*** CANCELADA *** ' ELSE '' END || z.concepto AS concepto, z.sucursal,
       q.ejercicio, q.periodo
  FROM centro.poliza z JOIN centro.periodo q ON q.id = z.periodo JOIN public.sucursal s ON s.id = z.sucursal
UNION ALL
SELECT z.id, s.nombre::text, z.fecha, z.serie, z.tipo, z.numero,
       CASE WHEN z.estatus = 0 THEN '*** CANCELADA *** ' ELSE '' END || z.concepto, z.sucursal, q.ejercicio, q.periodo
  FROM sur.poliza z JOIN sur.periodo q ON q.id = z.periodo JOIN public.sucursal s ON s.id = z.sucursal;

SELECT ok((SELECT count(DISTINCT sucursal) FROM todas t, mes m WHERE t.ejercicio = m.ejercicio AND t.periodo = m.periodo) = 2
          AND EXISTS (SELECT id FROM centro.poliza INTERSECT SELECT id FROM sur.poliza),
          'both branches have vouchers this month, and voucher ids repeat between them');

-- Branch 0 from each session: every branch's vouchers of the year and of the month.
CREATE TEMP TABLE caso0 (sesion text, periodo integer);
INSERT INTO caso0 VALUES ('centro', 0), ('centro', -1), ('sur', 0), ('sur', -1);   -- -1: this month
CREATE TEMP TABLE lista0 (sesion text, periodo integer, n bigint, id integer, nombre text, fecha date, serie varchar,
                          tipo char(1), numero integer, concepto text, sucursalid integer);
CREATE FUNCTION pg_temp.lee0(p_sesion text) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  PERFORM set_config('search_path', format('public, %I, tap', p_sesion), true);
  INSERT INTO lista0
  SELECT c.sesion, c.periodo, r.n, r.id, r.sucursal, r.fecha, r.serie, r.tipo, r.numero, r.concepto, r.sucursalid
    FROM caso0 c, mes m,
         LATERAL spolizas(0, m.ejercicio, CASE WHEN c.periodo = 0 THEN 0 ELSE m.periodo END, '', '<')
                 WITH ORDINALITY AS r(id, sucursal, fecha, serie, tipo, numero, concepto, sucursalid, n)
   WHERE c.sesion = p_sesion;
  PERFORM set_config('search_path', 'public, centro, tap', true);
END;
$$;
SELECT pg_temp.lee0('centro'), pg_temp.lee0('sur');

SELECT results_eq(
  format($$SELECT id, nombre, fecha, serie, tipo, numero, concepto, sucursalid FROM lista0
            WHERE sesion = %L AND periodo = %s ORDER BY sucursalid, id$$, c.sesion, c.periodo),
  format($$SELECT t.id, t.nombre, t.fecha, t.serie, t.tipo, t.numero, t.concepto, t.sucursal FROM todas t, mes m
            WHERE t.ejercicio = m.ejercicio AND (%s = 0 OR t.periodo = m.periodo) ORDER BY t.sucursal, t.id$$, c.periodo),
  format('from a %s session, branch 0 lists every branch''s vouchers of %s, each with its branch', upper(c.sesion),
         CASE WHEN c.periodo = 0 THEN 'the year' ELSE 'the month' END))
  FROM caso0 c ORDER BY c.sesion, c.periodo DESC;
SELECT is_empty($$SELECT a.periodo, a.n FROM lista0 a
                   FULL JOIN lista0 b ON b.periodo = a.periodo AND b.n = a.n AND b.sesion = 'sur'
                  WHERE a.sesion = 'centro'
                    AND (a.id, a.nombre, a.fecha, a.serie, a.tipo, a.numero, a.concepto, a.sucursalid)
                        IS DISTINCT FROM (b.id, b.nombre, b.fecha, b.serie, b.tipo, b.numero, b.concepto, b.sucursalid)$$,
                'branch 0 gives the same rows in the same order from both sessions');
SELECT is_empty($$SELECT a.sesion, a.periodo, a.n FROM lista0 a JOIN lista0 b
                    ON b.sesion = a.sesion AND b.periodo = a.periodo AND b.n = a.n + 1
                  WHERE (a.fecha, a.tipo, a.numero) > (b.fecha, b.tipo, b.numero)$$,
                'the branches'' vouchers come together by date, type and number');

-- One branch from the other's session: that branch's vouchers, read in its own books.
CREATE TEMP TABLE caso (sesion text, sucursal integer, periodo integer, serie text, tipo text, que text);
INSERT INTO caso
SELECT s.sesion, s.sucursal, p.periodo, p.serie, p.tipo, p.que
  FROM (VALUES ('centro', 2), ('sur', 1)) s(sesion, sucursal),
       (VALUES (-1, '', '<', 'the month'), (0, '', '', 'the year'),
               (0, NULL, 'I', 'the year''s income vouchers of one series')) p(periodo, serie, tipo, que);
UPDATE caso SET serie = (SELECT min(t.serie) FROM todas t WHERE t.sucursal = caso.sucursal AND t.tipo = 'I') WHERE serie IS NULL;

SET LOCAL search_path = public, centro, tap;
SELECT results_eq(
  format($$SELECT id, sucursal, fecha, serie, tipo, numero, concepto, sucursalid
             FROM spolizas(%s, %s, %s, %L, %L) ORDER BY id$$,
         c.sucursal, m.ejercicio, CASE WHEN c.periodo = 0 THEN 0 ELSE m.periodo END, c.serie, c.tipo),
  format($$SELECT t.id, t.nombre, t.fecha, t.serie, t.tipo, t.numero, t.concepto, t.sucursal FROM todas t
            WHERE t.sucursal = %s AND t.ejercicio = %s AND (%s = 0 OR t.periodo = %s) AND (%L = '' OR t.serie = %L)
              AND (%L IN ('', '<') OR t.tipo = %L) ORDER BY t.id$$,
         c.sucursal, m.ejercicio, c.periodo, m.periodo, c.serie, c.serie, c.tipo, c.tipo),
  format('from a CENTRO session, SUR''s list of %s is SUR''s vouchers', c.que))
  FROM caso c, mes m WHERE c.sesion = 'centro' ORDER BY c.que;
SET LOCAL search_path = public, sur, tap;
SELECT results_eq(
  format($$SELECT id, sucursal, fecha, serie, tipo, numero, concepto, sucursalid
             FROM spolizas(%s, %s, %s, %L, %L) ORDER BY id$$,
         c.sucursal, m.ejercicio, CASE WHEN c.periodo = 0 THEN 0 ELSE m.periodo END, c.serie, c.tipo),
  format($$SELECT t.id, t.nombre, t.fecha, t.serie, t.tipo, t.numero, t.concepto, t.sucursal FROM todas t
            WHERE t.sucursal = %s AND t.ejercicio = %s AND (%s = 0 OR t.periodo = %s) AND (%L = '' OR t.serie = %L)
              AND (%L IN ('', '<') OR t.tipo = %L) ORDER BY t.id$$,
         c.sucursal, m.ejercicio, c.periodo, m.periodo, c.serie, c.serie, c.tipo, c.tipo),
  format('from a SUR session, CENTRO''s list of %s is CENTRO''s vouchers', c.que))
  FROM caso c, mes m WHERE c.sesion = 'sur' ORDER BY c.que;
SET LOCAL search_path = public, centro, tap;

-- The credit-bureau extract of branch 0: one row per account, each account unique (the branch's
-- key, "-" and the loan key) and naming its branch's loan and borrower.
CREATE TEMP TABLE prestamos AS
SELECT (SELECT s.clave FROM public.sucursal s WHERE s.esquema = 'centro') AS rama, p.clave, k.rfc::text AS rfc,
       k.paterno::text AS paterno
  FROM centro.prestamo p JOIN centro.cliente k ON k.id = p.cliente WHERE p.clave <> ''
UNION ALL
SELECT (SELECT s.clave FROM public.sucursal s WHERE s.esquema = 'sur'), p.clave, k.rfc::text, k.paterno::text
  FROM sur.prestamo p JOIN sur.cliente k ON k.id = p.cliente WHERE p.clave <> '';
SELECT ok(EXISTS (SELECT clave FROM prestamos WHERE rama = 'CENTRO' INTERSECT SELECT clave FROM prestamos WHERE rama = 'SUR'),
          'loan keys repeat between the branches');

CREATE TEMP TABLE buro0 AS SELECT b.*, b.ordinality AS n FROM rburocredito(0, current_date::text) WITH ORDINALITY AS b;
SET LOCAL search_path = public, sur, tap;
CREATE TEMP TABLE buro0sur AS SELECT b.*, b.ordinality AS n FROM rburocredito(0, current_date::text) WITH ORDINALITY AS b;
CREATE TEMP TABLE buro1 AS SELECT * FROM rburocredito(1, current_date::text);
SET LOCAL search_path = public, centro, tap;
CREATE TEMP TABLE buro2 AS SELECT * FROM rburocredito(2, current_date::text);

SELECT is_empty($$SELECT cuentaactual FROM buro0 GROUP BY cuentaactual HAVING count(*) > 1$$,
                'no two rows of the consolidated extract share an account');
SELECT is_empty($$SELECT b.cuentaactual FROM buro0 b
                    LEFT JOIN prestamos p ON p.rama || '-' || p.clave = b.cuentaactual
                   WHERE (p.rfc, p.paterno) IS DISTINCT FROM (b.rfc, b.apellidopaterno)$$,
                'each account is its branch''s key and loan key, reported with that loan''s borrower');
SELECT results_eq($$SELECT split_part(cuentaactual, '-', 1), count(*) FROM buro0 GROUP BY 1 ORDER BY 1$$,
                  $$SELECT 'CENTRO', (SELECT count(*) FROM buro1) UNION ALL SELECT 'SUR', (SELECT count(*) FROM buro2)$$,
                  'both branches'' loans are in it, as many as each branch''s own extract reports');
SELECT is_empty($$SELECT cuentaactual FROM buro1 WHERE cuentaactual NOT IN (SELECT 'CENTRO-' || clave FROM centro.prestamo)
                  UNION ALL
                  SELECT cuentaactual FROM buro2 WHERE cuentaactual NOT IN (SELECT 'SUR-' || clave FROM sur.prestamo)$$,
                'a single branch''s extract numbers its accounts as the consolidated one, whichever the session');
SELECT is_empty($$SELECT a.n FROM buro0 a FULL JOIN buro0sur b ON b.n = a.n
                   WHERE to_jsonb(a) IS DISTINCT FROM to_jsonb(b)$$,
                'the consolidated extract is the same from both sessions');
SELECT is_empty($$SELECT a.n FROM buro0 a JOIN buro0 b ON b.n = a.n + 1 WHERE a.cuentaactual > b.cuentaactual$$,
                'the consolidated extract goes by account');
SELECT is_empty($$SELECT 1 FROM buro0 HAVING max(totalelementoscuentareportados)::bigint <> count(*)
                     OR max(totalsaldosactuales)::bigint <> sum(saldoactual::bigint)
                     OR count(DISTINCT totalsaldosactuales) <> 1$$,
                'its control totals count and sum every branch''s accounts');

SELECT * FROM finish();
ROLLBACK;
