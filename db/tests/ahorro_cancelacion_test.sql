-- The savings reports after cancelled folios, registered through the real cash desk: a share
-- capital deposit cancelled, a withdrawal cancelled, an investment whose opening deposit was
-- cancelled and made again. Every report's balance is the contracts' balance, and neither the
-- cancelled movement nor its reversal shows as a deposit or a withdrawal.
BEGIN;
SELECT plan(13);

-- The demo branch as loaded (it holds a cancelled share capital deposit and an investment
-- deposited again after its deposit was cancelled): each report of this month, or of today,
-- against the balances of the contracts.
CREATE TEMP TABLE hoy AS
  SELECT extract(year FROM current_date)::integer AS ejercicio, extract(month FROM current_date)::integer AS periodo;
SELECT results_eq(format($$SELECT clave, saldofinal FROM rpartesocial(1, %s, %s, 0, 0) WHERE saldofinal <> 0
                            ORDER BY 1$$, (SELECT ejercicio FROM hoy), (SELECT periodo FROM hoy)),
                  $$SELECT btrim(k.clave)::text, sum(c.saldo) FROM contrato c JOIN cliente k ON k.id = c.clienteid
                      JOIN productop p ON p.clave = c.producto AND p.clasificacion = 3
                     GROUP BY k.clave HAVING sum(c.saldo) <> 0 ORDER BY 1$$,
                  'demo: the share capital report closes at each member''s balance');
SELECT results_eq(format($$SELECT clave, split_part(producto, ' ', 1), saldofinal
                             FROM rsaldomovimientos(1, '', '', 0, %s, %s, -999999999.99, 999999999.99, '')
                            WHERE saldofinal <> 0 ORDER BY 1, 2$$, (SELECT ejercicio FROM hoy), (SELECT periodo FROM hoy)),
                  $$SELECT btrim(k.clave)::text, c.producto::text, sum(c.saldo) FROM contrato c
                      JOIN cliente k ON k.id = c.clienteid
                     GROUP BY k.clave, c.producto HAVING sum(c.saldo) <> 0 ORDER BY 1, 2$$,
                  'demo: the balances report closes at each client''s balance per product');
SELECT results_eq(format($$SELECT contrato, monto FROM rsaldosinversiones(1, %L, '', '', '', '') ORDER BY 1$$,
                         current_date),
                  $$SELECT c.nocontrato, c.saldo FROM contrato c JOIN productop p ON p.clave = c.producto
                     WHERE p.clasificacion = 2 AND c.saldo > 0 AND c.fecha <= current_date ORDER BY 1$$,
                  'demo: the investment balances are the investments'' balances');
SELECT is_empty($$SELECT c.contratoid FROM contrato c
                   WHERE c.saldo <> (SELECT d.saldo FROM sconsultasaldod(c.clienteid, to_char(current_date, 'DD/MM/YYYY')) d
                                      WHERE d.contratoid = c.contratoid)$$,
                'demo: the balance inquiry at today shows each contract''s balance');

CREATE FUNCTION tap.al_cerrar_folio() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  SET CONSTRAINTS foliocaja_cierre IMMEDIATE;
  SET CONSTRAINTS foliocaja_cierre DEFERRED;
END;
$$;

DO $$ BEGIN
  PERFORM iproductopc('ZQ3', '3101', '', '', '', '', '', 3, '', 'PARTE SOCIAL CANCELACION', 1, 1, 1, 0, 0, 0, 0, 0, 0,
                      0, 0, 0, 0, '', '');
  PERFORM iproductopc('ZQA', '2101-01', '', '', '5101', '', '', 1, '', 'AHORRO CANCELACION', 1, 1, 1, 0, 0, 0, 2.0, 0,
                      0, 0, 0, 0, 0, '2101-02', '');
  PERFORM iproductopc('ZQ2', '2102-01', '2302', '', '5102', '', '', 2, '', 'INVERSION CANCELACION', 0, 1, 0, 0, 1, 0,
                      6.5, 30, 360, 1000, 100000, 90, 0, '2102-02', '');
END $$;

-- Client 1's contracts of the three products.
CREATE TEMP TABLE k (nombre text PRIMARY KEY, id bigint);
INSERT INTO k VALUES
  ('P', icontrato(1, 'ADM', 'ZQ3', 0, 1, 'ADM', 0, 0, current_date::text, current_date::text, 0, 0, 0,
                  current_date::text, 0, 0, 0, 1)),
  ('A', icontrato(1, 'ADM', 'ZQA', 0, 1, 'ADM', 0, 0, current_date::text, current_date::text, 0, 2, 0,
                  current_date::text, 0, 0, 0, 1)),
  ('I', icontrato(1, 'ADM', 'ZQ2', 0, 1, 'ADM', 0, 0, current_date::text, (current_date + 90)::text, 10000, 6.5, 1,
                  current_date::text, 0, 0, 0, 4));

-- One folio of CJ1 today with one movement (DE or RE) of a contract, received or paid by
-- transfer, closed as its commit closes it. Returns the folio.
CREATE FUNCTION pg_temp.folio(p_tipo text, p_contrato text, p_importe numeric) RETURNS bigint LANGUAGE plpgsql AS $$
DECLARE
  v_folio bigint := utransaccionid(1);
  v_id bigint := (SELECT id FROM k WHERE nombre = p_contrato);
  v_producto text := (SELECT producto FROM contrato WHERE contratoid = v_id);
BEGIN
  IF p_tipo = 'DE' THEN
    PERFORM fdeposito(v_folio, 1, 0, v_id, 'CJ1', current_date::text, v_producto, p_importe, 0, 'DEPOSITO');
  ELSE
    PERFORM fretiro(v_folio, 1, 0, v_id, 'CJ1', current_date::text, v_producto, p_importe, 0, '');
  END IF;
  PERFORM itabulacion(1, 15, CASE p_tipo WHEN 'DE' THEN 1 ELSE -1 END, p_importe,
                      CASE p_tipo WHEN 'DE' THEN p_importe ELSE -p_importe END, '', '', '', v_folio);
  PERFORM tap.al_cerrar_folio();
  RETURN v_folio;
END;
$$;
CREATE FUNCTION pg_temp.cancela(p_folio bigint) RETURNS bigint LANGUAGE sql AS $$
  SELECT fcancelafolio(current_date::text, 'CJ1', p_folio, 'ERROR DE CAPTURA', 'CJ1');
$$;

-- Share capital: 500 in, 100 in and cancelled. Savings: 1,000 in, 200 out and cancelled, 50 in.
-- Investment: its 10,000 in, cancelled, in again.
DO $$ BEGIN
  PERFORM pg_temp.folio('DE', 'P', 500);
  PERFORM pg_temp.cancela(pg_temp.folio('DE', 'P', 100));
  PERFORM pg_temp.folio('DE', 'A', 1000);
  PERFORM pg_temp.cancela(pg_temp.folio('RE', 'A', 200));
  PERFORM pg_temp.folio('DE', 'A', 50);
  PERFORM pg_temp.cancela(pg_temp.folio('DE', 'I', 10000));
  PERFORM pg_temp.folio('DE', 'I', 10000);
END $$;

SELECT results_eq($$SELECT producto::text, saldo FROM contrato WHERE contratoid IN (SELECT id FROM k) ORDER BY 1$$,
                  $$VALUES ('ZQ2', 10000.00), ('ZQ3', 500.00), ('ZQA', 1050.00)$$,
                  'the contracts hold what was not cancelled');

-- This month's figures of client 1 in each report, for the three products.
CREATE TEMP TABLE mes AS
  SELECT extract(year FROM current_date)::integer AS ejercicio, extract(month FROM current_date)::integer AS periodo;
CREATE TEMP TABLE reporte (caso text, sentencia text, esperado text);
INSERT INTO reporte VALUES
  ('rpartesocial: the cancelled deposit is neither a deposit nor a withdrawal',
   format($$SELECT saldoinicial, depositos, retiros, saldofinal FROM rpartesocial(1, %s, %s, 0, 0)
             WHERE clave = 'CEN000001'$$, (SELECT ejercicio FROM mes), (SELECT periodo FROM mes)),
   $$SELECT 0::numeric, 500::numeric, 0::numeric, sum(c.saldo) FROM contrato c JOIN productop p ON p.clave = c.producto
      WHERE c.clienteid = 1 AND p.clasificacion = 3$$),
  ('rpartesocial: the member is not among those who withdrew',
   format($$SELECT clave FROM rpartesocial(1, %s, %s, 0, 2) WHERE clave = 'CEN000001'$$,
          (SELECT ejercicio FROM mes), (SELECT periodo FROM mes)),
   $$SELECT 'x'::text WHERE false$$),
  ('rsaldomovimientos: share capital',
   format($$SELECT saldoinicial, depositos, retiros, saldofinal FROM rsaldomovimientos(1, 'CEN000001', 'CEN000001', 0,
                                                                                       %s, %s, 0, 999999999.99, 'ZQ3')$$,
          (SELECT ejercicio FROM mes), (SELECT periodo FROM mes)),
   $$VALUES (0::numeric, 500::numeric, 0::numeric, 500::numeric)$$),
  ('rsaldomovimientos: a cancelled withdrawal and a later deposit',
   format($$SELECT saldoinicial, depositos, retiros, saldofinal FROM rsaldomovimientos(1, 'CEN000001', 'CEN000001', 0,
                                                                                       %s, %s, 0, 999999999.99, 'ZQA')$$,
          (SELECT ejercicio FROM mes), (SELECT periodo FROM mes)),
   $$VALUES (0::numeric, 1050::numeric, 0::numeric, 1050::numeric)$$),
  ('rsaldomovimientos: the investment deposited again',
   format($$SELECT saldoinicial, depositos, retiros, saldofinal FROM rsaldomovimientos(1, 'CEN000001', 'CEN000001', 0,
                                                                                       %s, %s, 0, 999999999.99, 'ZQ2')$$,
          (SELECT ejercicio FROM mes), (SELECT periodo FROM mes)),
   $$VALUES (0::numeric, 10000::numeric, 0::numeric, 10000::numeric)$$),
  ('rsaldosinversiones: the investment deposited again holds its amount',
   format($$SELECT contrato, monto FROM rsaldosinversiones(1, %L, 'CEN000001', 'CEN000001', 'ZQ2', '')$$, current_date),
   $$SELECT nocontrato, saldo FROM contrato WHERE contratoid = (SELECT id FROM k WHERE nombre = 'I')$$),
  ('rsaldosinversiones: every branch',
   format($$SELECT contrato, monto FROM rsaldosinversiones(0, %L, 'CEN000001', 'CEN000001', 'ZQ2', '')$$, current_date),
   $$SELECT nocontrato, saldo FROM contrato WHERE contratoid = (SELECT id FROM k WHERE nombre = 'I')$$);
SELECT results_eq(sentencia, esperado, caso) FROM reporte ORDER BY caso;

-- A later month, with no movements, opens and closes with the contract's balance.
SELECT is((SELECT saldofinal FROM rsaldomovimientos(1, 'CEN000001', 'CEN000001', 0,
                                                    extract(year FROM current_date + 40)::integer,
                                                    extract(month FROM current_date + 40)::integer, 0, 999999999.99,
                                                    'ZQ3')),
          500.00, 'a later month opens and closes with the contract''s balance');

SELECT * FROM finish();
ROLLBACK;
