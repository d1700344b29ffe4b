-- The cash-desk detail reads its branch rows straight, without the kind and description of each
-- movement that only the summary needs: the rows' function changes its columns and its old
-- wrapper goes.
DROP FUNCTION IF EXISTS interno.rmovscaja(integer, text, text, text);
DROP FUNCTION IF EXISTS interno.rmovscajarama(text, date, date, text);
