-- The common part of the client forms is read by interno.fforma itself, in one query.
DROP FUNCTION IF EXISTS interno.fformacliente(integer, integer);
