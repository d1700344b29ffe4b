-- The ledger of an account names the branch of each line: the auxiliary and the voucher lines it
-- reads gain a last column, so the old functions go first.
DROP FUNCTION IF EXISTS public.sauxiliar(integer, integer, text, integer);
DROP FUNCTION IF EXISTS interno.flineasestado(integer, character[], integer, integer, date, date);
