-- The portfolio's position in the cases where rebuilding it from the sums of a loan's payments,
-- spread oldest instalment first, went wrong, and the half cents lost by a rate divided before
-- the product. Everything through the functions the program calls: the loans written authorised
-- by the loan window, disbursed and paid at the cash desk today (one folio each, closed as its
-- commit would), the rebate authorised by ADMIN; read back by the loan balances report.
--   1  IND 10,000.00 in two weekly instalments, the first due 14 days ago, paid late with its
--      default interest and IVA: the second's IVA is still overdue (the IVA of the default
--      interest paid is not the second instalment's);
--   2  the same terms, the first instalment paid with its interest and default interest rebated:
--      one instalment overdue for 7 days, with only its own default interest (what the rebate
--      covered is not owed by the next one);
--   3  IND 10,000.00 in three weekly instalments, the first due 7 days ago, the third paid ahead:
--      the first's principal is overdue (a payment ahead is not a payment of the oldest);
--   4  the half cents: the schedule's interest and the default interest are the exact product
--      rounded once, half up.
BEGIN;
SELECT plan(6);

-- Clients of CENTRO with an AA account and no loan, one per loan.
CREATE TEMP TABLE c (caso integer PRIMARY KEY, producto text, monto numeric, cuotas integer, vence integer,
                     tasamora numeric, cliente integer, contrato integer, prestamoid integer);
INSERT INTO c (caso, producto, monto, cuotas, vence, tasamora)
VALUES (1, 'IND', 10000, 2, 14, 72), (2, 'IND', 10000, 2, 14, 72), (3, 'IND', 10000, 3, 7, 72),
       (4, 'CAP', 57078, 4, -7, 60), (5, 'GRP', 4984.30, 1, 105, 120);
UPDATE c SET cliente = k.id, contrato = k.contrato
  FROM (SELECT row_number() OVER (ORDER BY l.id) AS caso, l.id,
               (SELECT min(t.contratoid) FROM contrato t WHERE t.clienteid = l.id AND t.producto = 'AA' AND t.estatus = 1)
                 AS contrato
          FROM cliente l
         WHERE NOT EXISTS (SELECT 1 FROM prestamo p WHERE p.cliente = l.id)
           AND EXISTS (SELECT 1 FROM contrato t WHERE t.clienteid = l.id AND t.producto = 'AA' AND t.estatus = 1)
         ORDER BY l.id LIMIT 5) k
 WHERE k.caso = c.caso;
-- Weekly instalments, the first due "vence" days ago, at the product's rate (CAP at 30 %); the
-- group product's loan is a single one.
UPDATE c SET prestamoid = iprestamo(producto, 'GES', 'ADM', 1, 0, cliente, 2, 1, 1, 1, 'ZCASO-' || caso, cuotas,
                                    CASE producto WHEN 'CAP' THEN 30 ELSE (SELECT tasanormal FROM productoa
                                                                           WHERE clave = producto) END,
                                    tasamora, (current_date - vence - 7)::text, (current_date - vence + 7 * cuotas)::text,
                                    (current_date - vence)::text, 0, 7, 0, 0, 0, 0.0, 650.0, 0, 0, '', 0, 0, '', 0.0,
                                    1, 0, 'ADM', monto, (current_date - vence - 10)::text, 996000 + caso, 4, '', '', '');
SELECT pgeneraamortizaciones(ARRAY(SELECT prestamoid FROM c ORDER BY caso)) AS cuotas \gset

-- One folio of the cash desk today: the disbursement of a loan, or the payment of one of its
-- instalments as the payment window sends it (whole, with its default interest and the IVA of
-- both; with a rebate of the interest and default interest ADMIN authorised, only the principal).
CREATE FUNCTION pg_temp.folio(p_caso integer, p_no integer, p_bonifica boolean) RETURNS bigint
LANGUAGE plpgsql AS $$
DECLARE
  v_c c;
  v_a record;
  v_folio bigint := utransaccionid(1);
  v_aut integer;
  v_i numeric;
  v_m numeric;
  v_iva numeric;
BEGIN
  SELECT * INTO v_c FROM c WHERE caso = p_caso;
  IF p_no IS NULL THEN
    PERFORM fdispersacredito(v_folio, v_c.cliente, 0, v_c.contrato, 'CJ1', current_date::text, '00', 0, 0, v_c.prestamoid,
                             v_c.monto);
  ELSE
    SELECT * INTO v_a FROM samortizaciones(v_c.prestamoid) s WHERE s.noamortizacion = p_no;
    IF p_bonifica THEN
      v_aut := iautorizacion(v_c.prestamoid, 'ADM', to_char(current_date, 'DD/MM/YYYY'), v_a.interesnormal,
                             v_a.interesmoratorio, 0, 'BONIFICACION', 0);
    END IF;
    v_i := CASE WHEN p_bonifica THEN 0 ELSE v_a.interesnormal END;
    v_m := CASE WHEN p_bonifica THEN 0 ELSE v_a.interesmoratorio END;
    v_iva := round((v_i + v_m) * 0.16, 2);
    PERFORM fabonoprestamo(v_folio, v_c.cliente, 0, 0, v_c.prestamoid, 'CJ1', current_date::text, v_a.capital, v_i, v_m,
                           v_iva, v_a.capital + v_i + v_m + v_iva, v_a.capital + v_i + v_m + v_iva, 0);
    PERFORM uamortizacion(v_a.amortizacionid, v_a.capital, v_a.interesnormal, v_a.interesmoratorio, v_a.pagoiva,
                          v_a.pagoivamoratorio, CASE WHEN p_bonifica THEN v_a.interesnormal ELSE 0 END,
                          CASE WHEN p_bonifica THEN v_a.interesmoratorio ELSE 0 END);
    IF p_bonifica THEN
      PERFORM uautorizacionestatus(v_aut, (SELECT clave FROM autorizacion WHERE autorizacionid = v_aut));
    END IF;
    PERFORM itabulacion(1, 15, 1, v_a.capital + v_i + v_m + v_iva, v_a.capital + v_i + v_m + v_iva, '', '', '', v_folio);
  END IF;
  SET CONSTRAINTS foliocaja_cierre, abonoamortizacion_bonificacion IMMEDIATE;
  SET CONSTRAINTS foliocaja_cierre, abonoamortizacion_bonificacion DEFERRED;
  RETURN v_folio;
END;
$$;
SELECT count(pg_temp.folio(caso, NULL, NULL)) AS dispersados FROM c WHERE caso <> 4 \gset
SELECT pg_temp.folio(1, 1, false) AS f1, pg_temp.folio(2, 1, true) AS f2, pg_temp.folio(3, 3, false) AS f3 \gset

CREATE TEMP TABLE s AS
SELECT c.caso, r.* FROM c JOIN rsaldoprestamos(1, '', '', current_date::text, 0, '', '', 0) r ON r.prestamo = 'ZCASO-' || c.caso;

SELECT results_eq($$SELECT s.ivavencido, s.amortizacionesvencidas, s.diasvencido, a.iva
                     FROM s JOIN c USING (caso) JOIN amortizacion a ON a.prestamoid = c.prestamoid AND a.noamortizacion = 2
                    WHERE s.caso = 1$$,
                  $$VALUES (5.62, 1, 7, 5.62)$$,
                  'a late payment with its default interest and IVA leaves the next instalment''s IVA overdue');
SELECT results_eq($$SELECT s.amortizacionesvencidas, s.diasvencido, s.capitalvencido = a.capital, s.moratoriovencido,
                           round(a.capital * 72 * 7 / 36000, 2), round(round(a.capital * 72 * 7 / 36000, 2) * 1.16, 2)
                      FROM s JOIN c USING (caso) JOIN amortizacion a ON a.prestamoid = c.prestamoid AND a.noamortizacion = 2
                     WHERE s.caso = 2$$,
                  $$VALUES (1, 7, true, 81.48, 70.24, 81.48)$$,
                  'an instalment paid with its interest and default interest rebated leaves one instalment 7 days overdue with its own default interest');
SELECT results_eq($$SELECT s.capitalvencido, a.capital, s.amortizacionesvencidas, s.diasvencido
                      FROM s JOIN c USING (caso) JOIN amortizacion a ON a.prestamoid = c.prestamoid AND a.noamortizacion = 1
                     WHERE s.caso = 3$$,
                  $$VALUES (3310.11, 3310.11, 1, 7)$$,
                  'a later instalment paid ahead leaves the first one''s principal overdue');

-- 57,078.00 * 30 % * 7 / 360 = 332.955; 4,984.30 * 120 % * 105 / 360 = 1,744.505.
SELECT results_eq($$SELECT interes FROM fsimuladorprestamo(1, 'CAP', 57078, 4, 7, current_date::text, 30)
                     WHERE noamortizacion = 1$$,
                  $$VALUES (332.96)$$, 'the simulator rounds the half cent of an interest up');
SELECT results_eq($$SELECT a.interesnormal FROM amortizacion a JOIN c USING (prestamoid)
                     WHERE c.caso = 4 AND a.noamortizacion = 1$$,
                  $$VALUES (332.96)$$, 'and so does a loan''s schedule');
SELECT results_eq($$SELECT current_date - s.fecha, s.interesmoratorio FROM c CROSS JOIN LATERAL samortizaciones(c.prestamoid) s
                     WHERE c.caso = 5$$,
                  $$VALUES (105, 1744.51)$$, 'the default interest of an instalment rounds its half cent up');

SELECT * FROM finish();
ROLLBACK;
