-- The four date readers of the areas give way to one shared reader (interno.fleefecha).
DROP FUNCTION IF EXISTS interno.ffecha(text, text);
DROP FUNCTION IF EXISTS interno.ffechatexto(text, text);
DROP FUNCTION IF EXISTS interno.ffechadia(text, text);
DROP FUNCTION IF EXISTS interno.ffechacaja(text, text);
