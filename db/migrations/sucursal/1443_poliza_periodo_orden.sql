-- A month's vouchers in the order the voucher list shows them (date, type, number): the list of
-- one month reads them from this index already sorted instead of sorting the month's thousands
-- of vouchers on every call. It takes the place of the index on the period alone, which it
-- answers as well.
DROP INDEX poliza_periodo;
CREATE INDEX poliza_periodo ON poliza (periodo, fecha, tipo, numero);
