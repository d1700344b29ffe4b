-- A withdrawal that needs an authorisation carries it: the authorisation a teller spent is bound
-- to the one withdrawal it allowed (public.fretiro), so one authorisation allows one withdrawal.
ALTER TABLE autorizacion ADD COLUMN movimientoid bigint REFERENCES movimiento;
CREATE UNIQUE INDEX autorizacion_movimiento ON autorizacion (movimientoid) WHERE movimientoid IS NOT NULL;
-- The spent authorisations still free for a withdrawal, found by the teller who spent them.
CREATE INDEX autorizacion_libre ON autorizacion (usuariouso, fechauso) WHERE estatus = 1 AND movimientoid IS NULL;
