-- A rebate's authorisation is spent only with the key the teller typed: the spending function
-- takes it beside the id, so the one that took the id alone goes.
DROP FUNCTION IF EXISTS public.uautorizacionestatus(bigint);
