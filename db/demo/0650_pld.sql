-- Money-laundering prevention's demo: the dollar's rate of every day of the last two years, the
-- watch lists (OFAC and PEP, with accents where the files bring them), the clients' risk levels,
-- and last month's cash meeting every rule (U = the parameters' 7,500.00 dollars):
--   relevant: client 2 deposits 200,000.00 (some 11,400 dollars);
--   unusual:  client 3 deposits 80,000.00 twice (each below U, together above it), and client 4,
--             "MARÍA JOSÉ CHÁVEZ YÁÑEZ", is on the OFAC list as "MARIA JOSE CHAVEZ YANEZ";
--   worrying: the teller CJ1 is client 5 and registers a deposit to her own account.
-- In January last month belongs to the year the demo's books have closed (0640): the cash then
-- falls in the current month, none of it after today.
INSERT INTO public.tipocambio (fecha, pesospordolar)
SELECT d::date, round(17.50 + 0.25 * sin(extract(doy FROM d) / 20.0)::numeric, 4)
  FROM generate_series(current_date - 730, current_date, interval '1 day') d
ON CONFLICT (fecha) DO NOTHING;

SELECT ilistapld(1, 'MARIA JOSE', 'CHAVEZ', 'YANEZ', '', 'MAJO', '');
SELECT ilistapld(1, 'Ñoño', 'Ramírez', 'Güemes', 'RAGN700101AA1', '', '');
SELECT ilistapld(2, 'José Ángel', 'Núñez', 'Peña', 'NUPJ650315BB2', 'EL INGE', '');
SELECT ilistapld(2, 'CONSTRUCTORA DEL ÁRBOL SA DE CV', '', '', 'CAR010101CC3', '', '');

-- The split deposits' client and the listed one at the highest level: monitored.
UPDATE clientepld SET nivelriesgo = 3 WHERE cliente IN (3, 4);

UPDATE public.usuario SET cliente = 5 WHERE serie = 'CJ1';

DO $$
DECLARE
  v_mes date := CASE WHEN extract(month FROM current_date) = 1 THEN date_trunc('month', current_date)::date
                     ELSE date_trunc('month', current_date)::date - interval '1 month' END;
  v_folio bigint;
  v_cliente integer;
  v_monto numeric;
  v_dia integer;
  v_serie text;
BEGIN
  FOR v_cliente, v_monto, v_dia, v_serie IN
      VALUES (2, 200000.00, 5, 'CJ1'), (3, 80000.00, 8, 'CJ1'), (3, 80000.00, 19, 'CJ1'), (4, 3500.00, 12, 'CJ1'),
             (5, 2500.00, 14, 'CJ1') LOOP
    v_folio := utransaccionid(1);
    PERFORM fdeposito(v_folio, v_cliente, 0,
                      (SELECT min(c.contratoid) FROM contrato c WHERE c.clienteid = v_cliente AND c.producto = 'AA'),
                      v_serie, to_char(least(v_mes + v_dia - 1, current_date), 'YYYY-MM-DD'), 'AA', v_monto, v_monto, 'DEPOSITO');
    PERFORM itabulacion(1, 2, v_monto / 500, 500, v_monto, '', '', '', v_folio);
  END LOOP;
END $$;
