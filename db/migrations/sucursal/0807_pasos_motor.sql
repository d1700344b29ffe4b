-- Steps of the engine that the client calls inside a larger operation cannot be used alone.
--
-- A loan payment (abono) carries the transaction that registered it: uamortizacion changes what an
-- instalment has paid only in a transaction that registered a payment of its loan, and notes the
-- loan in pagoamortizacion; when the transaction commits, what the instalments received must be
-- what the transaction's payments split (public.fverificapagoamortizacion). The note is removed at
-- the same commit.
ALTER TABLE abono ADD COLUMN transaccion xid8;
ALTER TABLE abono ALTER COLUMN transaccion SET DEFAULT pg_current_xact_id();

CREATE TABLE pagoamortizacion (
  transaccion xid8 NOT NULL,
  prestamoid integer NOT NULL,
  PRIMARY KEY (transaccion, prestamoid)
);
CREATE CONSTRAINT TRIGGER pagoamortizacion_cierre AFTER INSERT ON pagoamortizacion
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION public.fverificapagoamortizacion();

-- A voucher the server wrote (a cash-desk folio's, or any other written by fregistrapoliza) is
-- changed only by the operation that wrote it: the manual voucher writers refuse its lines.
ALTER TABLE poliza ADD COLUMN automatica boolean NOT NULL DEFAULT false;
UPDATE poliza z SET automatica = true WHERE z.id IN (SELECT f.poliza FROM foliocaja f WHERE f.poliza > 0);
-- A voucher of a bank movement is changed with the movement: the transaction that last wrote the
-- movement may write its voucher's lines through the manual writers, no other. The manual
-- writers look the movement up by its voucher.
ALTER TABLE movibanco ADD COLUMN escritura xid8;
ALTER TABLE movibanco ALTER COLUMN escritura SET DEFAULT pg_current_xact_id();

-- The folios this branch registered before the folio register existed, with their teller and time.
UPDATE public.foliotransaccion r SET utilizado = true, serie = f.serie, sorteo = f.registro
  FROM foliocaja f
 WHERE r.sucursal = f.sucursal AND r.folio = f.folio AND f.poliza IS NOT NULL;

-- The commit's checks of a voucher (it balances, it has lines) are for what the manual writers
-- wrote; the vouchers the server writes while a transaction commits (a cash folio's) are balanced
-- and complete by construction (fregistrapoliza), and no manual writer may touch their lines.
DROP TRIGGER movipoliza_cuadre ON movipoliza;
CREATE CONSTRAINT TRIGGER movipoliza_cuadre AFTER INSERT OR UPDATE OR DELETE ON movipoliza
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW WHEN (pg_trigger_depth() = 0) EXECUTE FUNCTION public.fverificacuadre();
DROP TRIGGER poliza_partidas ON poliza;
CREATE CONSTRAINT TRIGGER poliza_partidas AFTER INSERT ON poliza
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW WHEN (NOT NEW.automatica) EXECUTE FUNCTION public.fverificapartidas();

-- fregistrapoliza writes a voucher's lines before the voucher (which takes its number last, see
-- there): the lines' reference to it may wait for the commit.
ALTER TABLE movipoliza ALTER CONSTRAINT movipoliza_poliza_fkey DEFERRABLE INITIALLY IMMEDIATE;
