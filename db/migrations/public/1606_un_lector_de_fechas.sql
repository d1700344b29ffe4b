-- The age and the RFC/CURP root read birth dates through the shared reader (interno.fleefecha,
-- and interno.fleefechaonulo where nothing may be refused): the second, lenient reader goes.
DROP FUNCTION IF EXISTS interno.ffechaomision(text);
