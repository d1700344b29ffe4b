-- The common part of the client forms is read by interno.fforma itself, in one query, and the
-- checks of a client file by interno.fvalidacliente in one query: their old helpers go.
DROP FUNCTION IF EXISTS interno.fformacliente(integer, integer);
DROP FUNCTION IF EXISTS interno.fverificaid(boolean, integer, text, boolean);
