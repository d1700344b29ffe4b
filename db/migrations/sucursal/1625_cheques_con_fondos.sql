-- A bank movement is checked again when the transaction that touched it commits, whatever wrote
-- it: the movement editor changes a movement and its voucher's lines in one transaction, after
-- which the cheque may be larger, a deposit's bank line may be a credit, or a line may be off the
-- checkbook's account. The triggers that keep the checkbook's sums (migration 1611) note each
-- movement so touched, once per transaction; the note's deferred trigger checks it at the commit
-- against the kept balance and removes the note (public.fverificamovimientobanco in
-- db/functions/tesoreria.sql). A voucher line of the cash desk touches no movement and notes nothing.
CREATE TABLE movimientorevision (
  transaccion xid8 NOT NULL DEFAULT pg_current_xact_id(),
  movibanco integer NOT NULL REFERENCES movibanco (id) ON DELETE CASCADE,
  fondos boolean NOT NULL,   -- a cheque that took money out of its checkbook: its funds are checked
  PRIMARY KEY (transaccion, movibanco)
);
CREATE CONSTRAINT TRIGGER movimientorevision_cierre AFTER INSERT ON movimientorevision
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION public.fverificamovimientobanco();

-- The movement's type joins what the movement's trigger follows: a deposit turned into a cheque.
DROP TRIGGER movibanco_saldo ON movibanco;
CREATE TRIGGER movibanco_saldo AFTER INSERT OR DELETE OR UPDATE OF estatus, conciliado, chequera, poliza, tipo ON movibanco
  FOR EACH ROW EXECUTE FUNCTION interno.tgsaldochequeramovimiento();
