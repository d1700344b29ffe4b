-- The closing period of a fiscal year: period 13 ("CIERRE"), dated 31 December, created and
-- closed by the year-end close; it orders after December and before the next January.
ALTER TABLE periodo DROP CONSTRAINT IF EXISTS periodo_periodo_check;
ALTER TABLE periodo ADD CONSTRAINT periodo_periodo_check CHECK (periodo BETWEEN 1 AND 13);
ALTER TABLE periodo ADD CONSTRAINT periodo_cierre_check
  CHECK (periodo <> 13 OR (fechainicio = make_date(ejercicio, 12, 31) AND fechafin = fechainicio));
