-- The checks a loan payment's commit runs, and the record of what it applied to each instalment,
-- look up the payments of one loan that the committing transaction registered: read from an index
-- of their own instead of every payment the loan ever received.
CREATE INDEX abono_prestamo_transaccion ON abono (prestamoid, transaccion);
