-- The common part of the client forms becomes a query the forms read in their own FROM: the
-- function that returned its text is replaced by one returning its row.
DROP FUNCTION IF EXISTS interno.fforma(integer, integer, text[], text[]);
