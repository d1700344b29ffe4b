-- The statements by dates (trial balance, auxiliary movements) read the vouchers of a range of
-- days: by date, not by scanning every line of the books.
CREATE INDEX poliza_fecha ON poliza (fecha);
