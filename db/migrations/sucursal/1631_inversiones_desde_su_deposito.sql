-- An investment earns from the day its money arrived: one funded after its contract's date had
-- the days before its deposit counted as well, from the date of last interest payment the contract
-- was opened with. The investments in force take the day of their deposit (at most their maturity,
-- which stays as contracted).
UPDATE contrato c
   SET ultimopagointeres = least(m.fecha, c.vencimiento)
  FROM (SELECT x.contratoid, max(x.fecha) AS fecha FROM movimiento x
         WHERE x.tipo = 'IN' AND x.estatus = 1 GROUP BY x.contratoid) m,
       public.productop p
 WHERE m.contratoid = c.contratoid AND p.clave = c.producto AND p.clasificacion = 2 AND c.estatus = 1
   AND m.fecha > c.ultimopagointeres;
