-- CAJERO's day for the cash count: ASUNCIÓN CASTAÑEDA PEÑA (client 122) deposits 1,500.00 in
-- notes, withdraws 300.00 against two notes of 200 with 100 of change, and deposits 250.00 by
-- transfer, a folio CAJERO cancels at once; ADMIN grants a rebate on a loan promoted by PR1.
DO $$
DECLARE
  v_hoy text := to_char(current_date, 'YYYY-MM-DD');
  v_folio bigint;
BEGIN
  v_folio := utransaccionid(1);
  PERFORM fdeposito(v_folio, 122, 0, 166, 'CJ1', v_hoy, 'AA', 1500, 1500, 'DEPOSITO EN EFECTIVO');
  PERFORM itabulacion(1, 2, 3, 500, 1500, '', '', '', v_folio);
  v_folio := utransaccionid(1);
  PERFORM fretiro(v_folio, 122, 0, 166, 'CJ1', v_hoy, 'AA', 300, 0, 'RETIRO CON CAMBIO');
  PERFORM itabulacion(1, 3, -2, 200, -400, '', '', '', v_folio);
  PERFORM itabulacion(1, 4, 1, 100, 100, '', '', '', v_folio);
  v_folio := utransaccionid(1);
  PERFORM fdeposito(v_folio, 122, 0, 166, 'CJ1', v_hoy, 'AA', 250, 0, 'DEPOSITO POR TRANSFERENCIA');
  PERFORM itabulacion(1, 15, 1, 250, 250, 'SPEI', '012180001234567890', 'BBVA', v_folio);
  -- The folios close here, as their commit would close them, so that the last one can be cancelled.
  SET CONSTRAINTS foliocaja_cierre IMMEDIATE;
  SET CONSTRAINTS foliocaja_cierre DEFERRED;
  PERFORM fcancelafolio(v_hoy, 'CJ1', v_folio, 'DEPOSITO DUPLICADO', 'CJ1');
  PERFORM iautorizacion((SELECT prestamoid FROM prestamo WHERE clave = 'IND000004'), 'ADM',
                        to_char(current_date, 'DD/MM/YYYY'), 30, 5, 0, 'PAGO PUNTUAL', 0);
END $$;
