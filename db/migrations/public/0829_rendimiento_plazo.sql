-- The yield of a term investment takes a flag that caps the ISR at the gross interest (the
-- settlement's rule) and returns its row as a table (a query the planner inlines): the old
-- signatures go so that the new one is the only one.
DROP FUNCTION IF EXISTS interno.frendimientoplazo(integer, numeric, numeric, integer, boolean);
DROP FUNCTION IF EXISTS interno.frendimientoplazo(integer, numeric, numeric, integer, boolean, boolean);
