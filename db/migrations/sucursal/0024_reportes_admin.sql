-- What the user-activity report reads by date: the vouchers by the moment they were written and
-- cancelled, the bank movements by their date and cancellation.
CREATE INDEX poliza_fechaalta ON poliza (fechaalta);
CREATE INDEX poliza_fechacancela ON poliza (fechacancela) WHERE estatus = 0;
CREATE INDEX movibanco_fecha ON movibanco (fecha);
CREATE INDEX movibanco_fechacancela ON movibanco (fechacancela) WHERE estatus = 0;
