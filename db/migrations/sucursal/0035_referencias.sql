-- The branch tables' in-use guards over the columns of interno.referencia_enuso (see
-- db/functions/referencias.sql), and indexes for the two checks that would read a large table.
CREATE TRIGGER empresa_referencia_en_uso BEFORE DELETE ON empresa
  FOR EACH ROW EXECUTE FUNCTION interno.tgreferenciaenuso('empresaid', 'nombreempresa', 'la empresa', 'la');
CREATE TRIGGER colonia_referencia_en_uso BEFORE DELETE ON colonia
  FOR EACH ROW EXECUTE FUNCTION interno.tgreferenciaenuso('coloniaid', 'nombrecolonia', 'la colonia', 'la');
CREATE TRIGGER municipio_referencia_en_uso BEFORE DELETE ON municipio
  FOR EACH ROW EXECUTE FUNCTION interno.tgreferenciaenuso('municipioid', 'nombremunicipio', 'el municipio', 'lo');
CREATE TRIGGER localidad_referencia_en_uso BEFORE DELETE ON localidad
  FOR EACH ROW EXECUTE FUNCTION interno.tgreferenciaenuso('localidadid', 'nombrelocalidad', 'la localidad', 'la');
CREATE TRIGGER catalogo_referencia_en_uso BEFORE DELETE ON catalogo
  FOR EACH ROW EXECUTE FUNCTION interno.tgreferenciaenuso('cuenta', 'nombre', 'la cuenta', 'la');
CREATE TRIGGER prestamo_referencia_en_uso BEFORE DELETE ON prestamo
  FOR EACH ROW EXECUTE FUNCTION interno.tgreferenciaenuso('prestamoid', 'clave', 'el préstamo', 'lo');
CREATE TRIGGER contrato_referencia_en_uso BEFORE DELETE ON contrato
  FOR EACH ROW EXECUTE FUNCTION interno.tgreferenciaenuso('contratoid', 'nocontrato', 'el contrato', 'lo');
CREATE TRIGGER integrante_referencia_en_uso BEFORE DELETE ON integrante
  FOR EACH ROW EXECUTE FUNCTION interno.tgreferenciaenuso('id', 'numero', 'el integrante', 'lo');
CREATE TRIGGER poliza_referencia_en_uso BEFORE DELETE ON poliza
  FOR EACH ROW EXECUTE FUNCTION interno.tgreferenciaenuso('id', 'numero', 'la póliza', 'la');

CREATE INDEX cliente_empresa ON cliente (empresa) WHERE empresa <> 0;
CREATE INDEX movimiento_prestamo ON movimiento (prestamoid) WHERE prestamoid <> 0;
