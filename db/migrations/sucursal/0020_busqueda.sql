-- The client search finds keys by their beginning. The branch's collation does not order keys
-- byte by byte, so a prefix needs an index of its own.
CREATE INDEX cliente_clave_patron_ix ON cliente (clave varchar_pattern_ops) WHERE btrim(clave) <> '';
