-- The demo branch's savings: products with their ledger accounts, a savings account for every
-- active client, share capital for one in three, term investments for some, the reciprocity
-- savings of the group's members, and the cash desk's folios of this year that put the money in
-- and took some out, all registered through the teller engine, so that every balance is the sum
-- of its movements and every folio has its voucher. One approved loan is disbursed and one loan
-- payment taken at the cash desk today.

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

-- What the demo registers, day by day: the operations of each folio.
CREATE TEMP TABLE demo_operacion (dia integer, folio integer, orden integer, tipo text, contrato integer,
                                  cliente integer, producto text, importe numeric);

DO $$
DECLARE
  v_inicio date := make_date(extract(year FROM current_date)::integer, 1, 2);
  v_dias integer := greatest(current_date - make_date(extract(year FROM current_date)::integer, 1, 2), 0);
  v_c record;
  v_dia integer;
  v_id integer;
  v_aa integer;
  v_n integer := 0;
BEGIN
  -- Opens the contracts (every one on the day of its first folio) and plans their folios.
  FOR v_c IN SELECT c.id, (row_number() OVER (ORDER BY c.id))::integer AS n FROM cliente c WHERE c.estatus = 2 ORDER BY c.id LOOP
    v_dia := (v_c.n * 37) % (v_dias + 1);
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
  FOR v_c IN SELECT DISTINCT p.cliente, p.fechadispersion FROM prestamo p WHERE p.grupo <> 1 AND p.estatus = 3 LOOP
    v_dia := greatest(least(v_c.fechadispersion - v_inicio, v_dias), 0);
    v_id := icontrato(1, 'ADM', 'RP', 0, v_c.cliente, 'ADM', 0, 0, (v_inicio + v_dia)::text, (v_inicio + v_dia)::text, 0,
                      0, 0, (v_inicio + v_dia)::text, 0, 0, 0, 1);
    v_n := v_n + 1;
    INSERT INTO demo_operacion VALUES (v_dia, v_n, 1, 'DE', v_id, v_c.cliente, 'RP', 500);
  END LOOP;
END $$;

DO $$
DECLARE
  v_inicio date := make_date(extract(year FROM current_date)::integer, 1, 2);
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
                                       v_o.importe, v_o.importe, 'RETIRO EN VENTANILLA');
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
