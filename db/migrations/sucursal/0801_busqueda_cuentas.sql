-- The account search finds a fragment anywhere in an account's name and a number by its
-- beginning: a trigram index for the one, an index in byte order for the other (the branch's
-- collation does not order numbers byte by byte).
CREATE INDEX catalogo_nombre_trgm_ix ON catalogo USING gin (nombre extensiones.gin_trgm_ops);
CREATE INDEX catalogo_cuenta_patron_ix ON catalogo (cuenta bpchar_pattern_ops);
