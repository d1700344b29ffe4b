-- The note of a payment's loan kept until its transaction commits refers to a loan that exists.
ALTER TABLE pagoamortizacion ADD CONSTRAINT pagoamortizacion_prestamo_fk
  FOREIGN KEY (prestamoid) REFERENCES prestamo (prestamoid) ON DELETE CASCADE;
