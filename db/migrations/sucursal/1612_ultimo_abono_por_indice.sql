-- A loan payment refuses a date before the loan's latest payment: that latest date is read from
-- an index on the loan and the date, one key read, where it went through every payment of the
-- loan. The index on the loan alone goes: the loan's other two indexes lead with it too.
CREATE INDEX abono_prestamo_fecha ON abono (prestamoid, fecha);
DROP INDEX abono_prestamo;
