-- The client's full name as the watch lists are compared (a company by its name), and the dates
-- the prevention rules read the cash operations by.
ALTER TABLE cliente ADD COLUMN nombrenormal text GENERATED ALWAYS AS
  (interno.fnombrenormal(CASE WHEN tipopersona = 2 THEN razonsocial::text
                              ELSE nombre::text || ' ' || paterno::text || ' ' || materno::text END)) STORED;
CREATE INDEX cliente_nombrenormal_ix ON cliente (nombrenormal);
CREATE INDEX cliente_rfc_ix ON cliente (upper(btrim(rfc))) WHERE btrim(rfc) <> '';
CREATE INDEX movimiento_fecha ON movimiento (fecha);
CREATE INDEX abono_fecha ON abono (fecha);
