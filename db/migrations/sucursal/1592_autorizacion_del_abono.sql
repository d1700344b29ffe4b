-- A rebate's authorisation is spent only with the loan payment whose rebate it allows, in that
-- payment's transaction (public.uautorizacionestatus): it is bound to that payment, one
-- authorisation a payment, and the commit checks that the payment is of its loan and rebates the
-- interest it grants (public.fverificausoautorizacion). The authorisations spent before keep no
-- payment; a withdrawal's is bound to its movement (movimientoid).
ALTER TABLE autorizacion ADD COLUMN abonoid bigint REFERENCES abono ON DELETE SET NULL;
CREATE UNIQUE INDEX autorizacion_abono ON autorizacion (abonoid) WHERE abonoid IS NOT NULL;
CREATE CONSTRAINT TRIGGER autorizacion_uso AFTER UPDATE OF estatus ON autorizacion
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW
  WHEN (OLD.estatus = 0 AND NEW.estatus = 1 AND (NEW.interesnormal > 0 OR NEW.interesmoratorio > 0))
  EXECUTE FUNCTION public.fverificausoautorizacion();
