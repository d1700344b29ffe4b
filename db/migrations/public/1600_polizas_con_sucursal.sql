-- The voucher list names each row's branch by its id as well: its result gains a last column, so
-- the old function goes first.
DROP FUNCTION IF EXISTS public.spolizas(integer, integer, integer, text, text);
