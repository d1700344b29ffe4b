-- The client's name as the watch lists compare it, made again with the normalisation that drops
-- punctuation (a stored generated column is not recomputed when its function changes).
DROP INDEX IF EXISTS cliente_nombrenormal_ix;
ALTER TABLE cliente DROP COLUMN nombrenormal;
ALTER TABLE cliente ADD COLUMN nombrenormal text GENERATED ALWAYS AS
  (interno.fnombrenormal(CASE WHEN tipopersona = 2 THEN razonsocial::text
                              ELSE nombre::text || ' ' || paterno::text || ' ' || materno::text END)) STORED;
CREATE INDEX cliente_nombrenormal_ix ON cliente (nombrenormal);
