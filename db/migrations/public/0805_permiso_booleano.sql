-- The permission check answers true, so it can run first in a function's DECLARE.
DROP FUNCTION IF EXISTS interno.fpermiso(text, text);
