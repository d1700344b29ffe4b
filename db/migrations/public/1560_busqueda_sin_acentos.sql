-- A name searched as people type it: "ramirez" finds "RAMÍREZ", "pena" finds "PEÑA" and
-- "Ramírez" finds a "RAMIREZ" kept without its accent. Both sides of the comparison are folded to
-- capitals without accents (unaccent's rules, which also make Ñ an N and Ü a U).
CREATE EXTENSION IF NOT EXISTS unaccent WITH SCHEMA extensiones;

-- A text in capitals without accents. Immutable so that an index can hold it: the dictionary is
-- named, not looked up on the search_path, and its rules are those the server ships. It is
-- defined here and not with the other helpers because the branch indexes keep its results: a
-- change to it needs a migration that rebuilds those indexes.
CREATE OR REPLACE FUNCTION interno.fsinacentos(p_texto text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
  SELECT upper(extensiones.unaccent('extensiones.unaccent'::regdictionary, p_texto));
$$;
