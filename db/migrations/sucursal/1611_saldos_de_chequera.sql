-- Each checkbook keeps the sum of its movements in force (their voucher lines on its ledger
-- account) and of those reconciled: a cheque's balance check and the list of checkbooks read it by
-- key, where they summed every movement the checkbook ever had. Triggers keep both sums whoever
-- writes a movement, its voucher's lines or the checkbook's account.
ALTER TABLE chequera ADD COLUMN movimientos numeric NOT NULL DEFAULT 0,
                     ADD COLUMN conciliados numeric NOT NULL DEFAULT 0;
UPDATE chequera ch
   SET movimientos = s.neto, conciliados = s.conciliado
  FROM (SELECT b.chequera, sum(m.cargo - m.abono) AS neto,
               coalesce(sum(m.cargo - m.abono) FILTER (WHERE b.conciliado = 1), 0) AS conciliado
          FROM movibanco b JOIN chequera c ON c.id = b.chequera
          JOIN movipoliza m ON m.poliza = b.poliza AND m.cuenta = c.cuenta
         WHERE b.estatus = 1
         GROUP BY b.chequera) s
 WHERE ch.id = s.chequera;
COMMENT ON COLUMN chequera.movimientos IS 'Sum of the movements in force: the balance is saldoinicial + movimientos';
COMMENT ON COLUMN chequera.conciliados IS 'Sum of the reconciled movements in force';

CREATE TRIGGER movibanco_saldo AFTER INSERT OR DELETE OR UPDATE OF estatus, conciliado, chequera, poliza ON movibanco
  FOR EACH ROW EXECUTE FUNCTION interno.tgsaldochequeramovimiento();
CREATE TRIGGER movipoliza_saldo_alta AFTER INSERT ON movipoliza
  REFERENCING NEW TABLE AS partidasnuevas FOR EACH STATEMENT EXECUTE FUNCTION interno.tgsaldochequerapartidas();
CREATE TRIGGER movipoliza_saldo_cambio AFTER UPDATE ON movipoliza
  REFERENCING OLD TABLE AS partidasviejas NEW TABLE AS partidasnuevas
  FOR EACH STATEMENT EXECUTE FUNCTION interno.tgsaldochequerapartidas();
CREATE TRIGGER movipoliza_saldo_baja AFTER DELETE ON movipoliza
  REFERENCING OLD TABLE AS partidasviejas FOR EACH STATEMENT EXECUTE FUNCTION interno.tgsaldochequerapartidas();
CREATE TRIGGER chequera_saldo_cuenta BEFORE UPDATE OF cuenta ON chequera
  FOR EACH ROW WHEN (OLD.cuenta IS DISTINCT FROM NEW.cuenta) EXECUTE FUNCTION interno.tgsaldochequeracuenta();
