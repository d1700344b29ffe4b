-- The client search by surname and given name: a surname fragment is usually rare and a
-- given-name fragment common (three letters of a frequent name match one client in ten). One
-- trigram index over both columns answers the pair in one scan, led by the rare fragment,
-- instead of intersecting the whole list of the common one; the company name has its pair too,
-- for the search matches a fragment of either.
CREATE INDEX cliente_paterno_nombre_trgm_ix ON cliente
  USING gin (paterno extensiones.gin_trgm_ops, nombre extensiones.gin_trgm_ops);
CREATE INDEX cliente_paterno_razonsocial_trgm_ix ON cliente
  USING gin (paterno extensiones.gin_trgm_ops, razonsocial extensiones.gin_trgm_ops);
