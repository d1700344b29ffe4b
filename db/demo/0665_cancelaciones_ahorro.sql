-- CAJERO's corrections of the day in savings: a share capital deposit of 100.00 taken in by
-- mistake and cancelled, and an investment awaiting its deposit (one not yet due: a matured one
-- can no longer be funded) whose opening deposit was cancelled (taken in twice the same morning,
-- say) and then made again. The savings reports show neither cancelled deposit nor its reversal,
-- and agree with the contracts' balances.
DO $$
DECLARE
  v_hoy text := to_char(current_date, 'YYYY-MM-DD');
  v_c record;
  v_folio bigint;
  v_vez integer;
BEGIN
  SELECT c.contratoid, c.clienteid INTO v_c FROM contrato c
   WHERE c.producto = 'PS' AND c.estatus = 1 AND c.saldo = 500 ORDER BY c.contratoid LIMIT 1;
  IF FOUND THEN
    v_folio := utransaccionid(1);
    PERFORM fdeposito(v_folio, v_c.clienteid, 0, v_c.contratoid, 'CJ1', v_hoy, 'PS', 100, 100, 'PARTE SOCIAL');
    PERFORM itabulacion(1, 4, 1, 100, 100, '', '', '', v_folio);
    -- Closed here, as its commit would close it, so that it can be cancelled.
    SET CONSTRAINTS foliocaja_cierre IMMEDIATE;
    SET CONSTRAINTS foliocaja_cierre DEFERRED;
    PERFORM fcancelafolio(v_hoy, 'CJ1', v_folio, 'PARTE SOCIAL YA CUBIERTA', 'CJ1');
  END IF;

  SELECT c.contratoid, c.clienteid, c.monto INTO v_c FROM contrato c
   WHERE c.producto = 'PAG' AND c.estatus = 4 AND c.vencimiento > current_date ORDER BY c.contratoid LIMIT 1;
  IF FOUND THEN
    FOR v_vez IN 1 .. 2 LOOP
      v_folio := utransaccionid(1);
      PERFORM fdeposito(v_folio, v_c.clienteid, 0, v_c.contratoid, 'CJ1', v_hoy, 'PAG', v_c.monto, v_c.monto);
      PERFORM itabulacion(1, 2, v_c.monto / 500, 500, v_c.monto, '', '', '', v_folio);
      SET CONSTRAINTS foliocaja_cierre IMMEDIATE;
      SET CONSTRAINTS foliocaja_cierre DEFERRED;
      IF v_vez = 1 THEN
        PERFORM fcancelafolio(v_hoy, 'CJ1', v_folio, 'DEPOSITO REGISTRADO DOS VECES', 'CJ1');
      END IF;
    END LOOP;
  END IF;
END $$;
