-- Folio cancellation and what each loan payment applied.
--
-- A cancelled folio keeps its rows; a folio of the cancelling teller, dated the day of the
-- cancellation, reverses them (its movements, its cash count and a voucher that mirrors the
-- original's). The cancelled folio names that folio and the reason; the cancelling folio names the
-- one it cancels. Its voucher is written by the cancellation itself, so the commit that closes an
-- ordinary folio leaves it alone.
ALTER TABLE foliocaja
  ADD COLUMN conceptocancela varchar(120) NOT NULL DEFAULT '',
  ADD COLUMN foliocancelacion bigint,                  -- the folio that reversed this one
  ADD COLUMN foliocancelado bigint;                    -- the folio this one reverses
CREATE UNIQUE INDEX foliocaja_cancelado ON foliocaja (foliocancelado) WHERE foliocancelado IS NOT NULL;

DROP TRIGGER foliocaja_cierre ON foliocaja;
CREATE CONSTRAINT TRIGGER foliocaja_cierre AFTER INSERT ON foliocaja
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW WHEN (NEW.foliocancelado IS NULL)
  EXECUTE FUNCTION public.fcierrafoliocaja();

-- What each payment applied to each instalment of its loan (paid and rebated amounts), written as
-- the instalments change in the payment's transaction (public.fregistraaplicacion); a
-- cancellation takes exactly this back.
CREATE TABLE abonoamortizacion (
  abonoid bigint NOT NULL REFERENCES abono ON DELETE CASCADE,
  amortizacionid bigint NOT NULL REFERENCES amortizacion ON DELETE CASCADE,
  pagocapital numeric(14,2) NOT NULL DEFAULT 0,
  pagointeres numeric(14,2) NOT NULL DEFAULT 0,
  pagoiva numeric(14,2) NOT NULL DEFAULT 0,
  pagomoratorio numeric(14,2) NOT NULL DEFAULT 0,
  pagoivamoratorio numeric(14,2) NOT NULL DEFAULT 0,
  bonificacionnormal numeric(14,2) NOT NULL DEFAULT 0,
  bonificacionmoratoria numeric(14,2) NOT NULL DEFAULT 0,
  PRIMARY KEY (abonoid, amortizacionid)
);
CREATE INDEX abonoamortizacion_amortizacion ON abonoamortizacion (amortizacionid);

CREATE TRIGGER amortizacion_aplicacion AFTER UPDATE ON amortizacion
  FOR EACH ROW WHEN ((OLD.pagocapital, OLD.pagointeres, OLD.pagoiva, OLD.pagomoratorio, OLD.pagoivamoratorio,
                      OLD.bonificacionnormal, OLD.bonificacionmoratoria)
                     IS DISTINCT FROM
                     (NEW.pagocapital, NEW.pagointeres, NEW.pagoiva, NEW.pagomoratorio, NEW.pagoivamoratorio,
                      NEW.bonificacionnormal, NEW.bonificacionmoratoria))
  EXECUTE FUNCTION public.fregistraaplicacion();

-- A payment's rebates are checked when its transaction commits: never beyond what the loan's spent
-- authorisations grant, nor beyond the interest the instalment settles.
CREATE CONSTRAINT TRIGGER abonoamortizacion_bonificacion AFTER INSERT ON abonoamortizacion
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION public.fverificabonificacion();

-- A payment's status as of the cancellation (1 in force, 0 cancelled) is read loan by loan.
CREATE INDEX abono_prestamo_vigente ON abono (prestamoid, abonoid) WHERE estatus = 1;
