-- Branch SUR's cash desk: a savings account for every client (contracts 1 to 20), share capital
-- for one in four, the reciprocity savings of the group loan's members, and the folios of the
-- teller CAJEROSUR that put the money in and took some out, registered through the teller engine
-- so that every balance is the sum of its movements and every folio has its voucher. The folio
-- numbers are the branch's own and start at 1, as CENTRO's.
DO $$
DECLARE
  v_sucursal integer := (SELECT id FROM sucursal WHERE clave = 'SUR');
  v_inicio date := make_date(extract(year FROM current_date)::integer, 1, 2);
  v_dias integer := greatest(current_date - make_date(extract(year FROM current_date)::integer, 1, 2), 0);
  v_c record;
  v_fecha text;
  v_aa bigint;
  v_id bigint;
  v_folio bigint;
  v_importe numeric;
BEGIN
  -- Each client opens the account with a first deposit (one folio each), by order of client.
  FOR v_c IN SELECT c.id FROM cliente c ORDER BY c.id LOOP
    v_fecha := (v_inicio + (v_c.id * 11) % (v_dias + 1))::text;
    v_importe := 500 * (1 + v_c.id % 6);
    v_aa := icontrato(v_sucursal, 'GSU', 'AA', 0, v_c.id, 'GSU', 0, 0, v_fecha, v_fecha, 0, 2.5, 0, v_fecha, 0, 0, 0, 1);
    v_folio := utransaccionid(v_sucursal);
    PERFORM fdeposito(v_folio, v_c.id, 0, v_aa, 'CSU', v_fecha, 'AA', v_importe, v_importe, 'DEPOSITO');
    IF v_c.id % 4 = 0 THEN
      v_id := icontrato(v_sucursal, 'GSU', 'PS', 0, v_c.id, 'GSU', 0, 0, v_fecha, v_fecha, 500, 0, 0, v_fecha, 0, 0, 0, 1);
      PERFORM fdeposito(v_folio, v_c.id, 0, v_id, 'CSU', v_fecha, 'PS', 500, 500, 'PARTE SOCIAL');
      v_importe := v_importe + 500;
    END IF;
    PERFORM itabulacion(v_sucursal, 2, v_importe / 500, 500, v_importe, '', '', '', v_folio);
  END LOOP;

  -- The reciprocity savings of the group loan's members, deposited as it was disbursed.
  FOR v_c IN SELECT p.cliente, p.fechadispersion FROM prestamo p WHERE p.grupo <> 1 AND p.estatus = 3 ORDER BY p.prestamoid LOOP
    v_fecha := v_c.fechadispersion::text;
    v_id := icontrato(v_sucursal, 'GSU', 'RP', 0, v_c.cliente, 'GSU', 0, 0, v_fecha, v_fecha, 0, 0, 0, v_fecha, 0, 0, 0, 1);
    v_folio := utransaccionid(v_sucursal);
    PERFORM fdeposito(v_folio, v_c.cliente, 0, v_id, 'CSU', v_fecha, 'RP', 500, 500, 'GARANTIA');
    PERFORM itabulacion(v_sucursal, 2, 1, 500, 500, '', '', '', v_folio);
  END LOOP;

  -- Withdrawals today from the accounts of the individual clients.
  FOR v_c IN SELECT c.clienteid, c.contratoid FROM contrato c
              WHERE c.producto = 'AA' AND c.clienteid > 16 ORDER BY c.contratoid LOOP
    v_folio := utransaccionid(v_sucursal);
    PERFORM fretiro(v_folio, v_c.clienteid, 0, v_c.contratoid, 'CSU', current_date::text, 'AA', 200, 200,
                    'RETIRO EN VENTANILLA');
    PERFORM itabulacion(v_sucursal, 3, -1, 200, -200, '', '', '', v_folio);
  END LOOP;
END $$;
