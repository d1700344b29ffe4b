-- A withdrawal that needs an authorisation takes the key the teller typed: fretiro gains the
-- key as its last argument, and the check that finds the authorisation takes it too.
DROP FUNCTION IF EXISTS public.fretiro(bigint, bigint, bigint, bigint, text, text, text, numeric, numeric, text);
DROP FUNCTION IF EXISTS interno.fautorizacionretiro(bigint, text, numeric);
