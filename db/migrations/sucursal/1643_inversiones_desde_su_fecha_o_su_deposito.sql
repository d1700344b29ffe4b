-- An investment earns from the later of its date and the day its money came in. One whose date the
-- promoter moved back while it waited for its deposit kept the interest start of its first date,
-- and its deposit kept that when it was later than the funding day: listed with fewer days than it
-- earned, or with negative days and interest once that start lay past its maturity, when it could
-- not be settled. The investments in force funded at the cash desk that never had interest paid
-- (reinvestments are funded by their settlement, not by a deposit; a settled one is no longer in
-- force) take the later of their date and their deposit's day (at most their maturity, which
-- stays as contracted). Those waiting for their deposit take their date, as their editor now
-- gives them.
UPDATE contrato c
   SET ultimopagointeres = least(greatest(c.fecha, m.fecha), c.vencimiento)
  FROM (SELECT x.contratoid, max(x.fecha) AS fecha FROM movimiento x
         WHERE x.tipo = 'IN' AND x.estatus = 1 GROUP BY x.contratoid) m,
       public.productop p
 WHERE m.contratoid = c.contratoid AND p.clave = c.producto AND p.clasificacion = 2 AND c.estatus = 1
   AND c.pagosinteres = 0 AND c.ultimopagointeres <> least(greatest(c.fecha, m.fecha), c.vencimiento);
UPDATE contrato c
   SET ultimopagointeres = c.fecha
  FROM public.productop p
 WHERE p.clave = c.producto AND p.clasificacion = 2 AND c.estatus = 4 AND c.ultimopagointeres <> c.fecha;
