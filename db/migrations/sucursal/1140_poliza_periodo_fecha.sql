-- The statements by dates read the vouchers of each period after the last closed one up to a
-- date: by period and date, not every voucher of those periods nor every one dated before.
CREATE INDEX poliza_periodo_fecha ON poliza (periodo, fecha) WHERE estatus = 1;
