-- Investments that fall due today, one pair for each maturity action (1 capital and interest to
-- the savings, 2 interest and capital at maturity, 3 reinvestment), funded at the cash desk at the
-- start of the year (90 days ago at most), so that "Procesar vencimientos" has every case to
-- settle on any day. In the year's first four weeks, too few for the product's shortest term (28
-- days), they were funded 60 days ago, late last year.

DO $$
DECLARE
  v_inicio date := greatest(make_date(extract(year FROM current_date)::integer, 1, 2), current_date - 90);
  v_c record;
  v_id integer;
  v_folio bigint;
  v_monto numeric;
BEGIN
  IF current_date - v_inicio < 28 THEN
    v_inicio := current_date - 60;
  END IF;
  FOR v_c IN SELECT k.id, (row_number() OVER (ORDER BY k.id))::integer AS n
               FROM cliente k
              WHERE k.estatus = 2 AND EXISTS (SELECT 1 FROM contrato a WHERE a.clienteid = k.id AND a.producto = 'AA'
                                                                         AND a.estatus = 1)
                AND NOT EXISTS (SELECT 1 FROM contrato p WHERE p.clienteid = k.id AND p.producto = 'PAG')
              ORDER BY k.id LIMIT 6 LOOP
    v_monto := 2500 * v_c.n;
    v_id := icontrato(1, 'ADM', 'PAG', 0, v_c.id, 'ADM', 0, 0, v_inicio::text, current_date::text, v_monto, 6.5,
                      1 + (v_c.n - 1) % 3, v_inicio::text, 0, current_date - v_inicio, 0, 4);
    v_folio := utransaccionid(1);
    PERFORM fdeposito(v_folio, v_c.id, 0, v_id, 'CJ1', v_inicio::text, 'PAG', v_monto, v_monto);
    PERFORM itabulacion(1, 2, v_monto / 500, 500, v_monto, '', '', '', v_folio);
  END LOOP;
END $$;
