-- The demo branches' loan histories are the cash desk's: every instalment paid is what payments
-- applied to it, so the position rebuilt from the payments at today is the stored schedule, every
-- payment's split is what it applied, every loan that was disbursed was disbursed at the cash desk,
-- a paid-off loan is the one its payments settled, and the portfolio reports agree with the balance
-- inquiry, loan by loan, in both branches (CENTRO and SUR, whose ids repeat CENTRO's).
BEGIN;
SELECT plan(15);

-- The balance inquiry's schedule of every disbursed loan of a branch (samortizaciones read in the
-- branch's schema), with the default interest due today.
CREATE FUNCTION pg_temp.consulta(p_esquema text)
RETURNS TABLE (prestamoid integer, prestamo text, cliente text, estatus integer, monto numeric, aplicaiva boolean,
               noamortizacion integer, fecha date, capital numeric, interesnormal numeric, iva numeric,
               pagocapital numeric, pagointeres numeric, pagoiva numeric, pagomoratorio numeric,
               interesmoratorio numeric)
LANGUAGE plpgsql AS $$
DECLARE
  v_ruta text := current_setting('search_path');
BEGIN
  PERFORM set_config('search_path', format('public, %I, tap', p_esquema), true);
  RETURN QUERY EXECUTE format(
    $q$SELECT p.prestamoid, p.clave::text, btrim(k.clave)::text, p.estatus, p.monto, pr.aplicaiva, s.noamortizacion,
              s.fecha, s.capital, s.interesnormal, s.iva, s.pagocapital, s.pagointeres, s.pagoiva, s.pagomoratorio,
              s.interesmoratorio
         FROM %1$I.prestamo p JOIN %1$I.cliente k ON k.id = p.cliente JOIN public.productoa pr ON pr.clave = p.producto
        CROSS JOIN LATERAL samortizaciones(p.prestamoid) s
        WHERE p.estatus IN (3, 4, 6)$q$, p_esquema);
  PERFORM set_config('search_path', v_ruta, true);
END;
$$;

CREATE TEMP TABLE consulta AS
SELECT e.esquema, c.* FROM (VALUES ('centro'), ('sur')) e(esquema) CROSS JOIN LATERAL pg_temp.consulta(e.esquema) c;

-- Every payment, disbursement and instalment of both branches, as plain rows.
CREATE TEMP TABLE abono_ AS
SELECT 'centro' AS esquema, b.* FROM centro.abono b UNION ALL SELECT 'sur', b.* FROM sur.abono b;
CREATE TEMP TABLE aplicacion AS
SELECT 'centro' AS esquema, x.* FROM centro.abonoamortizacion x UNION ALL SELECT 'sur', x.* FROM sur.abonoamortizacion x;
CREATE TEMP TABLE amortizacion_ AS
SELECT 'centro' AS esquema, a.* FROM centro.amortizacion a UNION ALL SELECT 'sur', a.* FROM sur.amortizacion a;
CREATE TEMP TABLE prestamo_ AS
SELECT 'centro' AS esquema, p.* FROM centro.prestamo p UNION ALL SELECT 'sur', p.* FROM sur.prestamo p;
CREATE TEMP TABLE movimiento_ AS
SELECT 'centro' AS esquema, m.* FROM centro.movimiento m UNION ALL SELECT 'sur', m.* FROM sur.movimiento m;
CREATE TEMP TABLE folio_ AS
SELECT 'centro' AS esquema, f.* FROM centro.foliocaja f UNION ALL SELECT 'sur', f.* FROM sur.foliocaja f;

SELECT ok((SELECT count(*) FROM consulta WHERE estatus = e) > 0, format('the demo has loans in status %s', e))
  FROM (VALUES (3), (4), (6)) v(e);
SELECT ok((SELECT count(*) FROM abono_ b WHERE b.esquema = 'sur') > 0 AND (SELECT count(*) FROM abono_ b WHERE b.interesmoratorio > 0) > 0
          AND (SELECT count(*) FROM abono_ b WHERE b.auxiliar > 0) > 0,
          'both branches have payments, some of them late (default interest) and some of a group');

-- At today, the position the portfolio reads from the payments is the stored schedule, field by
-- field (default interest: the inquiry's, for the loans in force or overdue).
SELECT is_empty($$
  SELECT c.esquema, c.prestamo, c.noamortizacion, c.pagocapital, x.pagocapital, c.pagointeres, x.pagointeres,
         c.pagoiva, x.pagoiva, c.pagomoratorio, x.pagomoratorio, c.interesmoratorio, x.moratorio
    FROM consulta c
    FULL JOIN (SELECT 'centro' AS esquema, y.* FROM interno.fposicionamortizaciones('centro', current_date) y
               UNION ALL
               SELECT 'sur', y.* FROM interno.fposicionamortizaciones('sur', current_date) y) x
      ON x.esquema = c.esquema AND x.prestamoid = c.prestamoid AND x.noamortizacion = c.noamortizacion
   WHERE c.prestamoid IS NULL OR x.prestamoid IS NULL
      OR (c.pagocapital, c.pagointeres, c.pagoiva, c.pagomoratorio)
         IS DISTINCT FROM (x.pagocapital, x.pagointeres, x.pagoiva, x.pagomoratorio)
      OR (c.estatus IN (3, 4) AND c.interesmoratorio IS DISTINCT FROM x.moratorio)$$,
  'at today the position rebuilt from the payments is the stored schedule of every loan of both branches');

SELECT is_empty($$
  SELECT b.esquema, b.abonoid, b.prestamoid FROM abono_ b
   WHERE NOT EXISTS (SELECT 1 FROM aplicacion x WHERE x.esquema = b.esquema AND x.abonoid = b.abonoid)$$,
  'every payment has the rows of what it applied to its instalments');

-- A payment brought what it applied: principal, interest and default interest net of their
-- rebates, and IVA (of interest and of default interest).
SELECT is_empty($$
  SELECT b.esquema, b.abonoid, b.capital, x.c, b.interesnormal, x.i, b.interesmoratorio, x.m, b.iva, x.v
    FROM abono_ b
    JOIN (SELECT x.esquema, x.abonoid, sum(x.pagocapital) AS c, sum(x.pagointeres - x.bonificacionnormal) AS i,
                 sum(x.pagomoratorio - x.bonificacionmoratoria) AS m, sum(x.pagoiva + x.pagoivamoratorio) AS v
            FROM aplicacion x GROUP BY x.esquema, x.abonoid) x ON x.esquema = b.esquema AND x.abonoid = b.abonoid
   WHERE (b.capital, b.interesnormal, b.interesmoratorio, b.iva) IS DISTINCT FROM (x.c, x.i, x.m, x.v)$$,
  'every payment''s split is what it applied to the instalments');

-- Nothing of an instalment is paid without a payment in force behind it.
SELECT is_empty($$
  SELECT a.esquema, a.prestamoid, a.noamortizacion FROM amortizacion_ a
    LEFT JOIN (SELECT x.esquema, x.amortizacionid, sum(x.pagocapital) AS c, sum(x.pagointeres) AS i,
                      sum(x.pagoiva) AS v, sum(x.pagomoratorio) AS m, sum(x.pagoivamoratorio) AS vm,
                      sum(x.bonificacionnormal) AS bn, sum(x.bonificacionmoratoria) AS bm
                 FROM aplicacion x JOIN abono_ b ON b.esquema = x.esquema AND b.abonoid = x.abonoid
                 JOIN folio_ f ON f.esquema = b.esquema AND f.folio = b.folio
                WHERE b.estatus = 1 AND f.estatus <> 0
                GROUP BY x.esquema, x.amortizacionid) x ON x.esquema = a.esquema AND x.amortizacionid = a.amortizacionid
   WHERE (a.pagocapital, a.pagointeres, a.pagoiva, a.pagomoratorio, a.pagoivamoratorio, a.bonificacionnormal,
          a.bonificacionmoratoria)
         IS DISTINCT FROM (coalesce(x.c, 0), coalesce(x.i, 0), coalesce(x.v, 0), coalesce(x.m, 0), coalesce(x.vm, 0),
                           coalesce(x.bn, 0), coalesce(x.bm, 0))$$,
  'every amount paid or rebated of an instalment is the sum of what the payments in force applied to it');

-- Every loan in force, overdue or paid off was disbursed at the cash desk, on the date it shows,
-- before its first payment; every payment is dated in its folio's day.
SELECT is_empty($$
  SELECT p.esquema, p.clave FROM prestamo_ p
   WHERE p.estatus IN (3, 4, 6)
     AND NOT EXISTS (SELECT 1 FROM movimiento_ m
                      WHERE m.esquema = p.esquema AND m.prestamoid = p.prestamoid AND m.tipo = 'DI' AND m.estatus = 1
                        AND m.folio = p.foliodispersion AND m.fecha = p.fechadispersion
                        AND m.fecha <= coalesce((SELECT min(b.fecha) FROM abono_ b
                                                  WHERE b.esquema = p.esquema AND b.prestamoid = p.prestamoid),
                                                m.fecha))$$,
  'every disbursed loan has its disbursement, on its date and before its payments');
SELECT is_empty($$
  SELECT b.esquema, b.abonoid FROM abono_ b JOIN folio_ f ON f.esquema = b.esquema AND f.folio = b.folio
   WHERE f.fecha <> b.fecha OR f.poliza IS NULL$$,
  'every payment is of its folio''s day and its folio was closed');

-- A loan is paid off because its payments settled it: on the day of its last one.
SELECT is_empty($$
  SELECT p.esquema, p.clave, p.estatus, p.fechaliquidacion FROM prestamo_ p
   WHERE p.estatus = 6 IS DISTINCT FROM
         NOT EXISTS (SELECT 1 FROM amortizacion_ a
                      WHERE a.esquema = p.esquema AND a.prestamoid = p.prestamoid
                        AND (a.pagocapital < a.capital OR a.pagointeres < a.interesnormal
                             OR a.pagomoratorio < a.interesmoratorio))
      OR (p.estatus = 6 AND p.fechaliquidacion IS DISTINCT FROM
            (SELECT max(b.fecha) FROM abono_ b WHERE b.esquema = p.esquema AND b.prestamoid = p.prestamoid
                                                 AND b.estatus = 1))$$,
  'a loan is paid off exactly when its instalments are, on the day of its last payment');

-- The reports against the inquiry, loan by loan: the balances and the overdue portfolio at today.
-- Overdue: instalments due before today with principal or interest unpaid; default interest with
-- its IVA rounded instalment by instalment.
CREATE TEMP TABLE esperado AS
SELECT c.esquema, c.prestamo, c.cliente, c.monto - sum(c.pagocapital) AS saldo,
       coalesce(sum(c.capital - c.pagocapital) FILTER (WHERE v.vencida), 0) AS capitalvencido,
       coalesce(sum(c.interesnormal - c.pagointeres) FILTER (WHERE v.vencida), 0) AS interesvencido,
       coalesce(sum(c.iva - c.pagoiva) FILTER (WHERE v.vencida), 0) AS ivavencido,
       sum(greatest(c.interesmoratorio - c.pagomoratorio, 0)
           + CASE WHEN c.aplicaiva THEN round(greatest(c.interesmoratorio - c.pagomoratorio, 0) * 16 / 100, 2) ELSE 0 END)
         AS moratorio,
       (count(*) FILTER (WHERE v.vencida))::integer AS vencidas
  FROM consulta c
 CROSS JOIN LATERAL (SELECT c.fecha < current_date AND (c.pagocapital < c.capital OR c.pagointeres < c.interesnormal)
                       AS vencida) v
 WHERE c.estatus IN (3, 4)
 GROUP BY c.esquema, c.prestamo, c.cliente, c.monto;

SELECT set_eq($$
  SELECT r.prestamo, r.clave, r.saldo, r.capitalvencido, r.interesvencido, r.ivavencido, r.moratoriovencido,
         r.amortizacionesvencidas
    FROM rsaldoprestamos(1, '', '', current_date::text, 0, '', '', 0) r WHERE r.prestamo <> ''
  UNION ALL
  SELECT r.prestamo, r.clave, r.saldo, r.capitalvencido, r.interesvencido, r.ivavencido, r.moratoriovencido,
         r.amortizacionesvencidas
    FROM rsaldoprestamos(2, '', '', current_date::text, 0, '', '', 0) r WHERE r.prestamo <> ''$$,
  $$SELECT e.prestamo, e.cliente, e.saldo, e.capitalvencido, e.interesvencido, e.ivavencido, e.moratorio, e.vencidas
      FROM esperado e WHERE e.saldo > 0$$,
  'the balances report shows, loan by loan, the balance and what is overdue as the inquiry shows them');

SELECT set_eq($$
  SELECT r.prestamo, r.clave, r.capitalvencido, r.interesvencido, r.ivavencido, r.totalpago, r.amortizacionesvencidas
    FROM rcarteravencida(1, current_date::text, '', '', 0, '', '') r
  UNION ALL
  SELECT r.prestamo, r.clave, r.capitalvencido, r.interesvencido, r.ivavencido, r.totalpago, r.amortizacionesvencidas
    FROM rcarteravencida(2, current_date::text, '', '', 0, '', '') r$$,
  $$SELECT e.prestamo, e.cliente, e.capitalvencido, e.interesvencido, e.ivavencido,
           e.capitalvencido + e.interesvencido + e.ivavencido + e.moratorio, e.vencidas
      FROM esperado e WHERE e.saldo > 0 AND e.vencidas > 0$$,
  'the overdue portfolio shows the loans the inquiry shows overdue, with what they owe');

-- SUR000018 (CAP000001 of SUR) has paid every instalment due before today: the inquiry says so,
-- and the overdue portfolio leaves it out.
SELECT is((SELECT count(*)::integer FROM consulta c
            WHERE c.esquema = 'sur' AND c.cliente = 'SUR000018' AND c.fecha < current_date
              AND (c.pagocapital < c.capital OR c.pagointeres < c.interesnormal)),
          0, 'SUR000018 owes no instalment due before today');
SELECT is((SELECT count(*)::integer FROM rcarteravencida(2, current_date::text, 'SUR000018', 'SUR000018', 0, '', '')),
          0, 'the overdue portfolio does not count SUR000018 late');

SELECT * FROM finish();
ROLLBACK;
