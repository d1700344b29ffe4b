-- The client and account searches compare names folded to capitals without accents: their
-- trigram indexes hold the folded names instead of the names as written (the pair of surname and
-- given name, or surname and company name, keeps its one index over both columns).
DROP INDEX IF EXISTS cliente_paterno_trgm_ix;
DROP INDEX IF EXISTS cliente_materno_trgm_ix;
DROP INDEX IF EXISTS cliente_nombre_trgm_ix;
DROP INDEX IF EXISTS cliente_razonsocial_trgm_ix;
DROP INDEX IF EXISTS cliente_paterno_nombre_trgm_ix;
DROP INDEX IF EXISTS cliente_paterno_razonsocial_trgm_ix;
CREATE INDEX cliente_paterno_trgm_ix ON cliente
  USING gin (interno.fsinacentos(paterno) extensiones.gin_trgm_ops);
CREATE INDEX cliente_materno_trgm_ix ON cliente
  USING gin (interno.fsinacentos(materno) extensiones.gin_trgm_ops);
CREATE INDEX cliente_nombre_trgm_ix ON cliente
  USING gin (interno.fsinacentos(nombre) extensiones.gin_trgm_ops);
CREATE INDEX cliente_razonsocial_trgm_ix ON cliente
  USING gin (interno.fsinacentos(razonsocial) extensiones.gin_trgm_ops);
CREATE INDEX cliente_paterno_nombre_trgm_ix ON cliente
  USING gin (interno.fsinacentos(paterno) extensiones.gin_trgm_ops, interno.fsinacentos(nombre) extensiones.gin_trgm_ops);
CREATE INDEX cliente_paterno_razonsocial_trgm_ix ON cliente
  USING gin (interno.fsinacentos(paterno) extensiones.gin_trgm_ops,
             interno.fsinacentos(razonsocial) extensiones.gin_trgm_ops);

DROP INDEX IF EXISTS catalogo_nombre_trgm_ix;
CREATE INDEX catalogo_nombre_trgm_ix ON catalogo USING gin (interno.fsinacentos(nombre) extensiones.gin_trgm_ops);
