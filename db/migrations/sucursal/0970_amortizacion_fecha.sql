-- The collection items and the expected collection read the instalments due in a period.
CREATE INDEX IF NOT EXISTS amortizacion_fecha ON amortizacion (fecha);
