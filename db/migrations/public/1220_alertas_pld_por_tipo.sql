-- The prevention alerts take the kind of rule a report asks for: the reader without it goes, so
-- that no call finds two of them.
DROP FUNCTION IF EXISTS interno.falertaspld(integer, date, date, numeric);
