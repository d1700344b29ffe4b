-- Collections: each demo collector has instalments due today, so that the collection alert shows
-- when a collector logs in. For CO1 and CO2, the loan in force whose next unpaid instalment falls
-- soonest after today has that instalment brought forward to today (the instalment before it is
-- already due, so the schedule keeps its order); nothing is paid or disbursed here.
WITH siguiente AS (
  SELECT DISTINCT ON (p.gestor, p.grupo, p.nosolicitud) p.gestor, p.grupo, p.nosolicitud, a.noamortizacion, a.fecha
    FROM prestamo p
    JOIN amortizacion a ON a.prestamoid = p.prestamoid
   WHERE p.gestor IN ('CO1', 'CO2') AND p.estatus = 3 AND a.fecha > current_date AND a.pagocapital = 0
     AND NOT EXISTS (SELECT 1 FROM amortizacion b WHERE b.prestamoid = p.prestamoid AND b.fecha = current_date)
     AND coalesce((SELECT max(b.fecha) FROM amortizacion b
                    WHERE b.prestamoid = p.prestamoid AND b.noamortizacion < a.noamortizacion), p.fechaentrega) < current_date
   ORDER BY p.gestor, p.grupo, p.nosolicitud, a.noamortizacion
), elegido AS (
  SELECT DISTINCT ON (s.gestor) s.* FROM siguiente s ORDER BY s.gestor, s.fecha, s.grupo DESC, s.nosolicitud
)
UPDATE amortizacion a SET fecha = current_date
  FROM elegido e JOIN prestamo p ON p.gestor = e.gestor AND p.grupo = e.grupo AND p.nosolicitud = e.nosolicitud
 WHERE a.prestamoid = p.prestamoid AND a.noamortizacion = e.noamortizacion AND p.estatus = 3;
