-- Branch SUR's cash desk: a savings account for every client (contracts 1 to 20), share capital
-- for one in four, the reciprocity savings of the group loan's members, and the folios of the
-- teller CAJEROSUR that put the money in and took some out, registered through the teller engine
-- so that every balance is the sum of its movements and every folio has its voucher. The folio
-- numbers are the branch's own and start at 1, as CENTRO's. Then the histories of the loans the
-- branch disbursed (sur/0400 left them approved), made at its cash desk, each on its day.

-- The loans the branch disbursed: the working-capital loan and the group loan, both in force.
CREATE TEMP TABLE demo_historia AS
SELECT p.prestamoid, p.cliente, p.grupo, p.clave, p.fecha, p.fechaentrega, 3 AS estatus
  FROM prestamo p
 WHERE p.estatus = 2 AND (p.clave = 'CAP000001' OR p.clave LIKE 'GRP000001-%');

DO $$
DECLARE
  v_sucursal integer := (SELECT id FROM sucursal WHERE clave = 'SUR');
  -- The year's first working day, or today on 1 January: nothing is dated after today.
  v_inicio date := least(make_date(extract(year FROM current_date)::integer, 1, 2), current_date);
  v_dias integer := current_date - v_inicio;
  v_c record;
  v_fecha text;
  v_aa bigint;
  v_id bigint;
  v_folio bigint;
  v_importe numeric;
BEGIN
  -- Each client opens the account with a first deposit (one folio each), by order of client; a
  -- borrower by the day it applied for the loan the branch disbursed into it.
  FOR v_c IN SELECT c.id, (SELECT min(h.fecha) FROM demo_historia h WHERE h.cliente = c.id) AS solicitud
               FROM cliente c ORDER BY c.id LOOP
    v_fecha := least(v_inicio + (v_c.id * 11) % (v_dias + 1), v_c.solicitud)::text;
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
  FOR v_c IN SELECT h.cliente, h.fechaentrega FROM demo_historia h WHERE h.grupo <> 1 ORDER BY h.prestamoid LOOP
    v_fecha := v_c.fechaentrega::text;
    v_id := icontrato(v_sucursal, 'GSU', 'RP', 0, v_c.cliente, 'GSU', 0, 0, v_fecha, v_fecha, 0, 0, 0, v_fecha, 0, 0, 0, 1);
    v_folio := utransaccionid(v_sucursal);
    PERFORM fdeposito(v_folio, v_c.cliente, 0, v_id, 'CSU', v_fecha, 'RP', 500, 500, 'GARANTIA');
    PERFORM itabulacion(v_sucursal, 2, 1, 500, 500, '', '', '', v_folio);
  END LOOP;

  -- Withdrawals today from the accounts of the individual clients.
  FOR v_c IN SELECT c.clienteid, c.contratoid FROM contrato c
              WHERE c.producto = 'AA' AND c.clienteid > 16 ORDER BY c.contratoid LOOP
    v_folio := utransaccionid(v_sucursal);
    PERFORM fretiro(v_folio, v_c.clienteid, 0, v_c.contratoid, 'CSU', current_date::text, 'AA', 200, 0,
                    'RETIRO EN VENTANILLA');
    PERFORM itabulacion(v_sucursal, 3, -1, 200, -200, '', '', '', v_folio);
  END LOOP;
END $$;

-- The histories, in the order of their days: each loan disbursed on its delivery day, then what
-- fell due before today paid on its due date, except the working-capital loan's second instalment,
-- paid three days late with its default interest; the group pays every week.
CREATE TEMP TABLE demo_evento AS
SELECT h.fechaentrega AS fecha, 0 AS orden, 'DI' AS tipo, array_agg(h.prestamoid ORDER BY h.prestamoid) AS prestamos,
       0 AS hasta
  FROM demo_historia h GROUP BY h.fechaentrega, CASE WHEN h.grupo = 1 THEN h.prestamoid END
UNION ALL
SELECT a.fecha + CASE WHEN a.noamortizacion = 2 THEN 3 ELSE 0 END, 1, 'AB', ARRAY[h.prestamoid], a.noamortizacion
  FROM demo_historia h JOIN amortizacion a ON a.prestamoid = h.prestamoid
 WHERE h.grupo = 1 AND a.fecha < current_date
UNION ALL
SELECT a.fecha, 1, 'AG', (SELECT array_agg(g.prestamoid ORDER BY g.prestamoid) FROM demo_historia g WHERE g.grupo <> 1),
       a.noamortizacion
  FROM amortizacion a
 WHERE a.prestamoid = (SELECT min(g.prestamoid) FROM demo_historia g WHERE g.grupo <> 1) AND a.fecha < current_date;

DO $$
DECLARE
  v_e record;
  v_sucursal integer := (SELECT id FROM sucursal WHERE clave = 'SUR');
  v_p record;
BEGIN
  FOR v_e IN SELECT * FROM demo_evento e ORDER BY e.fecha, e.orden, e.prestamos[1], e.hasta LOOP
    CASE v_e.tipo
      WHEN 'DI' THEN PERFORM demo.dispersa(v_e.prestamos, v_e.fecha, 'CSU');
      WHEN 'AG' THEN PERFORM demo.abonogrupo(v_e.prestamos, v_e.fecha, v_e.hasta, 'CSU');
      ELSE PERFORM demo.abono(v_e.prestamos[1], v_e.fecha, v_e.hasta, NULL, 'CSU');
    END CASE;
  END LOOP;
  -- The months of past years the loans' folios needed, closed in order with their year once the
  -- year has been over for some months (as CENTRO's, demo/0640).
  FOR v_p IN SELECT p.ejercicio, p.periodo FROM periodo p
              WHERE p.sucursal = v_sucursal AND make_date(p.ejercicio, 12, 31) < current_date - 210 AND p.estatus = 1
              ORDER BY p.clave LOOP
    PERFORM pcierraperiodo(v_sucursal, v_p.ejercicio, v_p.periodo, 'GSU');
    IF v_p.periodo = 12 THEN
      PERFORM pcierraejercicio('3204', 'GSU', v_p.ejercicio);
    END IF;
  END LOOP;
END $$;
