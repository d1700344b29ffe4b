-- The demo branch's savings: products with their ledger accounts, a savings account for every
-- active client, share capital for one in three, term investments for some, the reciprocity
-- savings of the group's members, and the cash desk's folios of this year that put the money in
-- and took some out, all registered through the teller engine, so that every balance is the sum
-- of its movements and every folio has its voucher. Then the histories of the loans the branch
-- disbursed (0400 left them approved), made at the cash desk as the tellers made them, each on its
-- day: disbursements into the borrowers' accounts, payments (some late, with their default
-- interest, two with a rebate ADMIN authorised) and the group's weekly payments. Last, one approved
-- loan is disbursed and one loan payment taken at the cash desk today.

-- The demo loan products post to the accounts of the branch's chart.
UPDATE productoa p SET ctaactivovigente = c.vigente, ctaactivovencida = c.vencida, ctapasivoiva = '2301',
                       ctainteresnormal = '4101', ctainteresmoratorio = '4103'
  FROM (VALUES ('IND', '1301', '1401'), ('CAP', '1303', '1403'), ('VIV', '1304', '1404'),
               ('GRP', '1302', '1402')) AS c(clave, vigente, vencida)
 WHERE p.clave = c.clave;

DO $$
BEGIN
  -- Savings products: key, liability account, classification, description and their rules.
  PERFORM iproductopc('AA', '2101-01', '2302', '2303', '5101', '', '', 1, '', 'AHORRO A LA VISTA', 1, 1, 1, 1, 1, 0,
                      2.5, 0, 0, 0, 0, 0, 0, '2101-02', '')
    WHERE NOT EXISTS (SELECT 1 FROM productop WHERE clave = 'AA');
  PERFORM iproductopc('PS', '3101', '', '', '', '', '', 3, '', 'PARTE SOCIAL', 1, 1, 0, 0, 0, 0, 0, 0, 0, 500, 500, 0, 0,
                      '', '')
    WHERE NOT EXISTS (SELECT 1 FROM productop WHERE clave = 'PS');
  PERFORM iproductopc('RP', '2101-01', '', '', '', '', '', 4, '', 'AHORRO DE RECIPROCIDAD', 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0,
                      0, 0, '', '')
    WHERE NOT EXISTS (SELECT 1 FROM productop WHERE clave = 'RP');
  PERFORM iproductopc('PAG', '2102-01', '2302', '', '5102', '', '', 2, 'AA', 'PAGARE A PLAZO FIJO', 0, 1, 0, 0, 1, 0, 6.5,
                      28, 360, 1000, 1000000, 90, 0, '2102-02', '')
    WHERE NOT EXISTS (SELECT 1 FROM productop WHERE clave = 'PAG');
END $$;

-- The loans 0400 left approved that the branch disbursed long ago (numbers 11 to 31 and the first
-- group loan), with the status their history leaves them in: 3 in force, 4 overdue, 6 paid off.
CREATE TEMP TABLE demo_historia AS
SELECT p.prestamoid, p.cliente, p.grupo, p.nosolicitud, p.clave, p.fecha, p.fechaentrega,
       CASE WHEN p.grupo <> 1 OR p.nosolicitud <= 22 THEN 3 WHEN p.nosolicitud <= 25 THEN 4 ELSE 6 END AS estatus
  FROM prestamo p
 WHERE p.estatus = 2 AND ((p.grupo = 1 AND p.nosolicitud BETWEEN 11 AND 31) OR p.clave LIKE 'GRP000001-%');

-- What the demo registers, day by day: the operations of each folio.
CREATE TEMP TABLE demo_operacion (dia integer, folio integer, orden integer, tipo text, contrato integer,
                                  cliente integer, producto text, importe numeric);

DO $$
DECLARE
  -- The year's first working day, or today on 1 January: nothing is dated after today.
  v_inicio date := least(make_date(extract(year FROM current_date)::integer, 1, 2), current_date);
  v_dias integer := current_date - v_inicio;
  v_c record;
  v_dia integer;
  v_id integer;
  v_aa integer;
  v_n integer := 0;
BEGIN
  -- Opens the contracts (every one on the day of its first folio, a borrower's by the day it
  -- applied for the loan the branch disbursed into it) and plans their folios.
  FOR v_c IN SELECT c.id, (row_number() OVER (ORDER BY c.id))::integer AS n,
                    (SELECT min(h.fecha) FROM demo_historia h WHERE h.cliente = c.id) AS solicitud
               FROM cliente c WHERE c.estatus = 2 ORDER BY c.id LOOP
    v_dia := least((v_c.n * 37) % (v_dias + 1), v_c.solicitud - v_inicio);
    v_aa := icontrato(1, 'ADM', 'AA', 0, v_c.id, 'ADM', 0, 0, (v_inicio + v_dia)::text, (v_inicio + v_dia)::text, 0,
                      2.5, 0, (v_inicio + v_dia)::text, 0, 0, 0, 1);
    v_n := v_n + 1;
    INSERT INTO demo_operacion VALUES (v_dia, v_n, 1, 'DE', v_aa, v_c.id, 'AA', 500 * (1 + (v_c.n * 7) % 12));
    IF v_c.n % 3 = 0 THEN
      v_id := icontrato(1, 'ADM', 'PS', 0, v_c.id, 'ADM', 0, 0, (v_inicio + v_dia)::text, (v_inicio + v_dia)::text, 500,
                        0, 0, (v_inicio + v_dia)::text, 0, 0, 0, 1);
      INSERT INTO demo_operacion VALUES (v_dia, v_n, 2, 'DE', v_id, v_c.id, 'PS', 500);
    END IF;
    IF v_c.n % 12 = 0 THEN
      v_id := icontrato(1, 'ADM', 'PAG', 0, v_c.id, 'ADM', 0, 0, (v_inicio + v_dia)::text, (v_inicio + v_dia + 90)::text,
                        5000 * (1 + v_c.n % 4), 6.5, 1 + v_c.n % 3, (v_inicio + v_dia)::text, 0, 0, 0, 4);
      IF v_c.n % 24 = 0 THEN   -- the others wait for their deposit
        INSERT INTO demo_operacion VALUES (v_dia, v_n, 3, 'IN', v_id, v_c.id, 'PAG', 5000 * (1 + v_c.n % 4));
      END IF;
    END IF;
    -- A withdrawal some weeks later for one in four, a further deposit for one in five.
    IF v_c.n % 4 = 0 AND v_dia + 40 <= v_dias THEN
      v_n := v_n + 1;
      INSERT INTO demo_operacion VALUES (v_dia + 40, v_n, 1, 'RE', v_aa, v_c.id, 'AA', 200 * (1 + (v_c.n * 7) % 12));
    END IF;
    IF v_c.n % 5 = 0 AND v_dia + 25 <= v_dias THEN
      v_n := v_n + 1;
      INSERT INTO demo_operacion VALUES (v_dia + 25, v_n, 1, 'DE', v_aa, v_c.id, 'AA', 1000);
    END IF;
  END LOOP;
  -- The reciprocity savings of the group's members, deposited as its loan was disbursed.
  FOR v_c IN SELECT DISTINCT h.cliente, h.fechaentrega FROM demo_historia h WHERE h.grupo <> 1 LOOP
    v_dia := least(v_c.fechaentrega - v_inicio, v_dias);
    v_id := icontrato(1, 'ADM', 'RP', 0, v_c.cliente, 'ADM', 0, 0, (v_inicio + v_dia)::text, (v_inicio + v_dia)::text, 0,
                      0, 0, (v_inicio + v_dia)::text, 0, 0, 0, 1);
    v_n := v_n + 1;
    INSERT INTO demo_operacion VALUES (v_dia, v_n, 1, 'DE', v_id, v_c.cliente, 'RP', 500);
  END LOOP;
END $$;

DO $$
DECLARE
  v_inicio date := least(make_date(extract(year FROM current_date)::integer, 1, 2), current_date);
  v_f record;
  v_o record;
  v_folio bigint;
  v_fecha date;
  v_billete numeric;
BEGIN
  -- Registers the folios in the order of their days, each paid in notes of 500 (withdrawals in
  -- notes of 200), as the cash desk would.
  FOR v_f IN SELECT o.folio, min(o.dia) AS dia FROM demo_operacion o GROUP BY o.folio ORDER BY min(o.dia), o.folio LOOP
    v_folio := utransaccionid(1);
    v_fecha := least(v_inicio + v_f.dia, current_date);
    FOR v_o IN SELECT * FROM demo_operacion o WHERE o.folio = v_f.folio ORDER BY o.orden LOOP
      CASE v_o.tipo
        WHEN 'DE' THEN PERFORM fdeposito(v_folio, v_o.cliente, 0, v_o.contrato, 'CJ1', v_fecha::text, v_o.producto,
                                         v_o.importe, v_o.importe, CASE v_o.producto WHEN 'PS' THEN 'PARTE SOCIAL'
                                                                    WHEN 'RP' THEN 'GARANTIA' ELSE 'DEPOSITO' END);
        WHEN 'IN' THEN PERFORM fdeposito(v_folio, v_o.cliente, 0, v_o.contrato, 'CJ1', v_fecha::text, v_o.producto,
                                         v_o.importe, v_o.importe);
        WHEN 'RE' THEN PERFORM fretiro(v_folio, v_o.cliente, 0, v_o.contrato, 'CJ1', v_fecha::text, v_o.producto,
                                       v_o.importe, 0, 'RETIRO EN VENTANILLA');
      END CASE;
    END LOOP;
    FOR v_o IN SELECT sum(CASE WHEN o.tipo = 'RE' THEN -o.importe ELSE o.importe END) AS neto
                 FROM demo_operacion o WHERE o.folio = v_f.folio LOOP
      v_billete := CASE WHEN v_o.neto > 0 THEN 500 ELSE 200 END;
      PERFORM itabulacion(1, CASE WHEN v_o.neto > 0 THEN 2 ELSE 3 END, v_o.neto / v_billete, v_billete, v_o.neto, '', '',
                          '', v_folio);
    END LOOP;
  END LOOP;
END $$;

-- The histories, in the order of their days: each loan disbursed on its delivery day; the loans
-- in force pay what fell due up to a week or two ago (the last instalment of those whose term has
-- ended is still owed), the overdue ones only their first two months, the paid-off ones
-- everything, each instalment on its due date except: loans 13, 17, 21 and 24 pay four days late
-- (with the default interest of those days); loan 14's third payment carries a rebate of 20.00 of
-- interest ADMIN authorised that day, and loan 29 paid its tenth instalment a week late, together
-- with the eleventh, ADMIN rebating the default interest. The group pays every week what
-- fell due up to two weeks ago, its third payment two days late. The overdue loans are then
-- moved to the overdue portfolio (status 4; the move has no writer of its own).
CREATE TEMP TABLE demo_evento AS
SELECT h.fechaentrega AS fecha, 0 AS orden, 'DI' AS tipo, array_agg(h.prestamoid ORDER BY h.prestamoid) AS prestamos,
       0 AS hasta, 0::numeric AS bonnormal, false AS bonmoratorio
  FROM demo_historia h GROUP BY h.fechaentrega, CASE WHEN h.grupo = 1 THEN h.prestamoid END
UNION ALL
SELECT least(a.fecha + CASE WHEN h.nosolicitud IN (13, 17, 21, 24) THEN 4 ELSE 0 END, current_date), 1, 'AB',
       ARRAY[h.prestamoid], a.noamortizacion,
       CASE WHEN h.nosolicitud = 14 AND a.noamortizacion = 3 THEN 20 ELSE 0 END,
       h.nosolicitud = 29 AND a.noamortizacion = 11
  FROM demo_historia h JOIN amortizacion a ON a.prestamoid = h.prestamoid
 WHERE h.grupo = 1 AND NOT (h.nosolicitud = 29 AND a.noamortizacion = 10)
   AND ((h.estatus = 3 AND a.fecha <= current_date - 7 * (h.nosolicitud % 3)
         AND a.noamortizacion < (SELECT p.noamortizaciones FROM prestamo p WHERE p.prestamoid = h.prestamoid))
     OR (h.estatus = 4 AND a.fecha <= h.fechaentrega + 60) OR h.estatus = 6)
UNION ALL
SELECT a.fecha + CASE WHEN a.noamortizacion = 3 THEN 2 ELSE 0 END, 1, 'AG',
       (SELECT array_agg(g.prestamoid ORDER BY g.prestamoid) FROM demo_historia g WHERE g.grupo <> 1), a.noamortizacion,
       0, false
  FROM amortizacion a
 WHERE a.prestamoid = (SELECT min(g.prestamoid) FROM demo_historia g WHERE g.grupo <> 1)
   AND a.fecha <= current_date - 14;

DO $$
DECLARE
  v_e record;
  v_autorizacion integer;
  v_moratorio numeric;
  v_fuera text;
BEGIN
  FOR v_e IN SELECT * FROM demo_evento e ORDER BY e.fecha, e.orden, e.prestamos[1], e.hasta LOOP
    CASE v_e.tipo
      WHEN 'DI' THEN
        PERFORM demo.dispersa(v_e.prestamos, v_e.fecha, 'CJ1');
      WHEN 'AG' THEN
        PERFORM demo.abonogrupo(v_e.prestamos, v_e.fecha, v_e.hasta, 'CJ1');
      ELSE
        v_autorizacion := NULL;
        IF v_e.bonnormal > 0 OR v_e.bonmoratorio THEN
          SELECT coalesce(sum(d.moratorio), 0) INTO v_moratorio
            FROM demo.adeudo(v_e.prestamos[1], v_e.fecha, v_e.hasta, 0, 0) d;
          v_autorizacion := iautorizacion(v_e.prestamos[1], 'ADM', to_char(v_e.fecha, 'DD/MM/YYYY'), v_e.bonnormal,
                                          CASE WHEN v_e.bonmoratorio THEN v_moratorio ELSE 0 END, 0,
                                          CASE WHEN v_e.bonmoratorio THEN 'RETRASO JUSTIFICADO' ELSE 'CLIENTE PUNTUAL' END, 0);
        END IF;
        PERFORM demo.abono(v_e.prestamos[1], v_e.fecha, v_e.hasta, v_autorizacion, 'CJ1');
    END CASE;
  END LOOP;
  UPDATE prestamo p SET estatus = 4 FROM demo_historia h WHERE h.prestamoid = p.prestamoid AND h.estatus = 4;
  SELECT string_agg(format('%s (%s, no %s)', p.clave, p.estatus, h.estatus), ', ' ORDER BY p.prestamoid) INTO v_fuera
    FROM demo_historia h JOIN prestamo p ON p.prestamoid = h.prestamoid WHERE p.estatus <> h.estatus;
  IF v_fuera IS NOT NULL THEN
    RAISE EXCEPTION 'Demo: la historia deja a los préstamos % en otro estatus', v_fuera;
  END IF;
END $$;

DO $$
DECLARE
  v_folio bigint;
  v_p record;
  v_a record;
  v_iva numeric;
  v_total numeric;
BEGIN
  -- Today at the cash desk: the first approved loan disbursed into its client's savings, and
  -- the next instalment of a loan in force paid in cash, its instalment written as the payment
  -- dialog writes it.
  SELECT p.prestamoid, p.cliente, p.monto, c.contratoid INTO v_p
    FROM prestamo p JOIN contrato c ON c.clienteid = p.cliente AND c.producto = 'AA'
   WHERE p.estatus = 2 AND p.grupo = 1 ORDER BY p.prestamoid LIMIT 1;
  IF FOUND THEN
    v_folio := utransaccionid(1);
    PERFORM fdispersacredito(v_folio, v_p.cliente, 0, v_p.contratoid, 'CJ1', current_date::text, '00', 0, 0,
                             v_p.prestamoid, v_p.monto);
  END IF;

  SELECT p.prestamoid, p.cliente INTO v_p FROM prestamo p
   WHERE p.estatus = 3 AND p.grupo = 1
     AND EXISTS (SELECT 1 FROM contrato c WHERE c.clienteid = p.cliente)
   ORDER BY p.prestamoid LIMIT 1;
  IF FOUND THEN
    SELECT * INTO v_a FROM samortizaciones(v_p.prestamoid) a WHERE a.pagada = 0 ORDER BY a.noamortizacion LIMIT 1;
    v_iva := (v_a.interesnormal + v_a.interesmoratorio) * 0.16;
    v_total := v_a.capital + v_a.interesnormal + v_a.interesmoratorio + round(v_iva, 2);
    v_folio := utransaccionid(1);
    PERFORM fabonoprestamo(v_folio, v_p.cliente, 0, 0, v_p.prestamoid, 'CJ1', current_date::text, v_a.capital,
                           v_a.interesnormal, v_a.interesmoratorio, v_iva, v_total, v_total,
                           (SELECT f FROM ffacturasiguiente('CJ1') f));
    PERFORM uamortizacion(v_a.amortizacionid, v_a.capital, v_a.interesnormal, v_a.interesmoratorio, v_a.pagoiva,
                          v_a.pagoivamoratorio, 0, 0);
    PERFORM itabulacion(1, 15, 1, v_total, v_total, '', '', '', v_folio);
  END IF;
END $$;
