-- A settlement's reinvestment is written without its number and takes it when its transaction
-- commits (interno.fnumeracontrato), so the branch's contract counter is not held across the rest
-- of the settlement and its round trips. Every contract has its number once committed: the
-- trigger gives it before the commit ends, and every other writer still numbers at once.
ALTER TABLE contrato ALTER COLUMN nocontrato DROP NOT NULL;
CREATE CONSTRAINT TRIGGER contrato_toma_numero AFTER INSERT ON contrato
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW WHEN (NEW.nocontrato IS NULL) EXECUTE FUNCTION interno.fnumeracontrato();
