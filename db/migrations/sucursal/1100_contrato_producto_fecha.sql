-- The investment reports read the contracts of the investment products opened up to a date or
-- within a range of dates.
CREATE INDEX IF NOT EXISTS contrato_producto_fecha ON contrato (producto, fecha);
