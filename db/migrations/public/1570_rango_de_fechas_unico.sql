-- The collection reports check their period with the shared range check of every report
-- (interno.frangofechas); their own copy goes.
DROP FUNCTION IF EXISTS interno.fperiodocobranza(date, date);
