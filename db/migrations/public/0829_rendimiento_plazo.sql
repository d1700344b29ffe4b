-- The yield of a term investment takes a flag that caps the ISR at the gross interest (the
-- settlement's rule): the old signature goes so that the new one is the only one (and a first
-- draft of the new one, should an installation have it).
DROP FUNCTION IF EXISTS interno.frendimientoplazo(integer, numeric, numeric, integer, boolean);
DROP FUNCTION IF EXISTS interno.frendimientoplazo(integer, numeric, numeric, integer, boolean, boolean);
