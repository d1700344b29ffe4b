-- The shares of a contract's beneficiaries add up to 100 at most, checked when the transaction
-- that writes them commits (interno.tgbeneficiariosporcentaje in db/functions/ahorro.sql).
CREATE CONSTRAINT TRIGGER beneficiario_porcentaje
  AFTER INSERT OR UPDATE OF porcentaje, contratoid ON beneficiario
  DEFERRABLE INITIALLY DEFERRED
  FOR EACH ROW EXECUTE FUNCTION interno.tgbeneficiariosporcentaje();
