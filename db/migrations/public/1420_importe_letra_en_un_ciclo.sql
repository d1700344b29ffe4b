-- The amount in words goes back to one PL/pgSQL function with a loop: the helpers that wrote it as
-- one expression for the caller to take in are no longer called.
DROP FUNCTION IF EXISTS interno.fpesosletra(bigint);
DROP FUNCTION IF EXISTS interno.fenteroletra(integer, integer, integer);
DROP FUNCTION IF EXISTS interno.fmilesletra(integer);
DROP FUNCTION IF EXISTS interno.ferrorimporteletra(numeric);
