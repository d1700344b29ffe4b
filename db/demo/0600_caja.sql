-- The cash desk's demo: client 6, whose loan is in force, comes to the window with a notice, an
-- "AA" account above the branch's withdrawal limit, an "RP" guarantee account of 1,000.00 and an
-- investment waiting for its deposit; ADMIN granted two withdrawal authorisations today (one of
-- them allows an "RP" withdrawal) that CAJERO, who may not grant them, spends at the window.
DO $$
DECLARE
  v_rp integer;
  v_folio bigint;
  v_hoy text := to_char(current_date, 'YYYY-MM-DD');
BEGIN
  PERFORM itablon(1, 'ADM', 6, v_hoy, 'CAJA: PEDIR IDENTIFICACIÓN OFICIAL ANTES DE PAGAR RETIROS', 1,
                  to_char(current_date + 365, 'YYYY-MM-DD'));
  v_rp := icontrato(1, 'ADM', 'RP', 0, 6, 'ADM', 0, 0, v_hoy, v_hoy, 0, 0, 0, v_hoy, 0, 0, 0, 1);
  PERFORM icontrato(1, 'ADM', 'PAG', 0, 6, 'ADM', 0, 0, v_hoy, to_char(current_date + 90, 'YYYY-MM-DD'), 10000, 6.5, 1,
                    v_hoy, 0, 0, 0, 4);
  v_folio := utransaccionid(1);
  PERFORM fdeposito(v_folio, 6, 0, v_rp, 'CJ1', v_hoy, 'RP', 1000, 1000, 'GARANTIA');
  PERFORM fdeposito(v_folio, 6, 0, (SELECT min(contratoid) FROM contrato WHERE clienteid = 6 AND producto = 'AA'), 'CJ1',
                    v_hoy, 'AA', 10000, 10000, 'DEPOSITO');
  PERFORM itabulacion(1, 2, 22, 500, 11000, '', '', '', v_folio);
  PERFORM iautorizacion(0, 'ADM', to_char(current_date, 'DD/MM/YYYY'), 0, 0, 0, 'RETIRO MAYOR AL MAXIMO', 0);
  PERFORM iautorizacion(0, 'ADM', to_char(current_date, 'DD/MM/YYYY'), 0, 0, 1, 'RETIRO DE RECIPROCIDAD', 0);
END $$;
