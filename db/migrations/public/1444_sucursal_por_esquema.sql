-- The session's branch is found by its schema on every cash-desk and inquiry call
-- (interno.fsucursalcaja). The branch table takes an update with every folio (its transaction
-- counter), so between vacuums a scan of it reads the dead versions too: the lookup goes by index.
CREATE INDEX IF NOT EXISTS sucursal_esquema ON public.sucursal (lower(btrim(esquema)), id);
