-- The yield of a term investment takes a flag that caps the ISR at the gross interest (the
-- settlement's rule); the old signature goes so that the new one is the only one.
DROP FUNCTION IF EXISTS interno.frendimientoplazo(integer, numeric, numeric, integer, boolean);
