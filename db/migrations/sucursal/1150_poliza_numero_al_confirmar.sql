-- A bank movement's voucher is written without its number and takes it when its transaction
-- commits (interno.fnumerapoliza), after its lines, so the month's counter is not held across
-- the writer's round trips. Every voucher has its number once committed: the trigger gives it
-- before the commit ends, and the other writers still number theirs at once.
ALTER TABLE poliza ALTER COLUMN numero DROP NOT NULL;
CREATE CONSTRAINT TRIGGER poliza_toma_numero AFTER INSERT ON poliza
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW WHEN (NEW.numero IS NULL) EXECUTE FUNCTION interno.fnumerapoliza();
