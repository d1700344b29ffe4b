-- The yield of a term investment becomes a one-row set that the calling query takes in: its
-- return type changes, so the function goes before the functions are loaded again.
DROP FUNCTION IF EXISTS interno.frendimientoplazo(integer, numeric, numeric, integer, boolean, boolean);
