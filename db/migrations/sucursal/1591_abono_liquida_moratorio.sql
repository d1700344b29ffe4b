-- What a payment applied to an instalment now keeps the default interest it settled: the
-- instalment's accrued default interest and the date it runs to, as the payment left them. With
-- the amounts each payment applied, this is the instalment's whole history, so the position of a
-- loan at any date is rebuilt from it instead of from the payments' sums.
ALTER TABLE abonoamortizacion
  ADD COLUMN interesmoratorio numeric(14,2),
  ADD COLUMN fechamoratorio date;

-- The rows kept before: each payment settled the default interest up to its date (never before
-- the due date) on the principal its instalment still owed, as the cash desk did it; the latest
-- row of an instalment takes what the instalment holds now.
WITH r AS (
  SELECT x.abonoid, x.amortizacionid, a.capital, a.fecha AS vence, p.tasamoratoria,
         coalesce((SELECT f.valor1::integer FROM public.productoa pr JOIN public.formula f ON f.formulaid = pr.formulamoratorio
                    WHERE pr.clave = p.producto AND f.valor1 IN (360, 365)), 360) AS basedias,
         greatest(b.fecha, a.fecha) AS hasta,
         coalesce(sum(x.pagocapital) FILTER (WHERE b.estatus = 1) OVER w, 0) - CASE WHEN b.estatus = 1 THEN x.pagocapital ELSE 0 END
           AS pagadoantes,
         row_number() OVER (PARTITION BY x.amortizacionid ORDER BY x.abonoid DESC) = 1 AS ultima
    FROM abonoamortizacion x
    JOIN abono b ON b.abonoid = x.abonoid
    JOIN amortizacion a ON a.amortizacionid = x.amortizacionid
    JOIN prestamo p ON p.prestamoid = a.prestamoid
  WINDOW w AS (PARTITION BY x.amortizacionid ORDER BY x.abonoid ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW)
), s AS (
  SELECT r.*, coalesce(lag(r.hasta) OVER (PARTITION BY r.amortizacionid ORDER BY r.abonoid), r.vence) AS desde
    FROM r
), t AS (
  SELECT s.abonoid, s.amortizacionid, s.ultima, s.hasta,
         sum(CASE WHEN s.hasta > s.desde AND s.capital - s.pagadoantes > 0 AND s.tasamoratoria > 0
                  THEN round((s.capital - s.pagadoantes) * s.tasamoratoria * (s.hasta - s.desde) / (100 * s.basedias), 2)
                  ELSE 0 END) OVER (PARTITION BY s.amortizacionid ORDER BY s.abonoid) AS liquidado
    FROM s
)
UPDATE abonoamortizacion x
   SET interesmoratorio = CASE WHEN t.ultima THEN a.interesmoratorio ELSE t.liquidado END,
       fechamoratorio = CASE WHEN t.ultima THEN coalesce(a.fechamoratorio, t.hasta) ELSE t.hasta END
  FROM t JOIN amortizacion a ON a.amortizacionid = t.amortizacionid
 WHERE x.abonoid = t.abonoid AND x.amortizacionid = t.amortizacionid;

ALTER TABLE abonoamortizacion
  ALTER COLUMN interesmoratorio SET DEFAULT 0, ALTER COLUMN interesmoratorio SET NOT NULL,
  ALTER COLUMN fechamoratorio SET NOT NULL;
