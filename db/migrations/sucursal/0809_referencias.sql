-- The branch tables' in-use guards over the columns of interno.referencia_enuso (see
-- db/functions/referencias.sql), and indexes for the two checks that would read a large table.
SELECT interno.fguardaenuso(t.tabla::regclass, t.llave, t.nombre, t.que, t.pronombre) FROM (VALUES
  ('empresa', 'empresaid', 'nombreempresa', 'la empresa', 'la'),
  ('colonia', 'coloniaid', 'nombrecolonia', 'la colonia', 'la'),
  ('municipio', 'municipioid', 'nombremunicipio', 'el municipio', 'lo'),
  ('localidad', 'localidadid', 'nombrelocalidad', 'la localidad', 'la'),
  ('catalogo', 'cuenta', 'nombre', 'la cuenta', 'la'),
  ('prestamo', 'prestamoid', 'clave', 'el préstamo', 'lo'),
  ('contrato', 'contratoid', 'nocontrato', 'el contrato', 'lo'),
  ('integrante', 'id', 'numero', 'el integrante', 'lo'),
  ('poliza', 'id', 'numero', 'la póliza', 'la')
) AS t(tabla, llave, nombre, que, pronombre);

CREATE INDEX cliente_empresa ON cliente (empresa) WHERE empresa <> 0;
CREATE INDEX movimiento_prestamo ON movimiento (prestamoid) WHERE prestamoid <> 0;
