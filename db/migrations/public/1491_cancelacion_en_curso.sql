-- The folio a cancellation is taking back, while it takes back what its loan payments applied to
-- each instalment: the record of payments (amortizacion_aplicacion) leaves those changes out.
-- Only the server's own functions write here, so no caller can make a payment go unrecorded.
CREATE TABLE IF NOT EXISTS interno.cancelacionencurso (
  transaccion xid8 NOT NULL,
  folio bigint NOT NULL,
  PRIMARY KEY (transaccion, folio)
);
