-- The teller engine: deposits, withdrawals, investment deposits, disbursements and loan payments
-- registered folio by folio, each folio closed as its commit would close it, with the balances
-- of the contracts and the loan checked after every case; then what every folio leaves behind
-- (a balanced voucher, balances equal to the movements) and the rules of the folio itself.
BEGIN;
SELECT plan(55);

-- tap.sucursalprueba(ids…): throwaway branches whose books the session's schema keeps.
\ir apoyo/sucursal_prueba.sql
SELECT tap.sucursalprueba(9002);

\ir apoyo/folios.sql

-- Products: savings that keep 100.00 at least, savings without withdrawals, an investment; a
-- loan product posting to the demo chart.
DO $$ BEGIN
  PERFORM iproductopc('ZTA', '2101-01', '', '', '5101', '', '', 1, '', 'AHORRO DE PRUEBA', 1, 1, 1, 0, 0, 0, 2.0, 0, 0,
                     100, 0, 0, 0, '2101-02', '');
  PERFORM iproductopc('ZTN', '2101-01', '', '', '', '', '', 1, '', 'AHORRO SIN RETIROS', 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                     0, 0, '', '');
  PERFORM iproductopc('ZTI', '2102-01', '2302', '', '5102', '', '', 2, '', 'INVERSION DE PRUEBA', 0, 1, 0, 0, 1, 0, 6.5,
                     30, 360, 1000, 100000, 90, 0, '2102-02', '');
  PERFORM iproductoac('ZTP', '1301', '1401', '', '', '', '', '', '2301', '', '4101', '4103', '', '', '', '', '', '', '', '',
                     '', '', '', 0, 0, 3, 5, 1, '', 2, 'CREDITO DE PRUEBA CAJA', 36.0, 72.0, 2, 90, 1, 0, 0, 0.0, 0, 0, 0,
                     0, 0, 1, 1);
END $$;

-- Contracts of demo clients 1 and 2, and an approved loan of client 1 whose first instalment
-- falls due in eleven days (no default interest).
CREATE TEMP TABLE k (nombre text PRIMARY KEY, id integer);
INSERT INTO k VALUES
  ('A1', icontrato(1, 'ADM', 'ZTA', 0, 1, 'ADM', 0, 0, current_date::text, current_date::text, 0, 2, 0,
                   current_date::text, 0, 0, 0, 1)),
  ('N1', icontrato(1, 'ADM', 'ZTN', 0, 1, 'ADM', 0, 0, current_date::text, current_date::text, 0, 0, 0,
                   current_date::text, 0, 0, 0, 1)),
  ('I1', icontrato(1, 'ADM', 'ZTI', 0, 1, 'ADM', 0, 0, current_date::text, (current_date + 90)::text, 5000, 6.5, 1,
                   current_date::text, 0, 0, 0, 4)),
  ('A2', icontrato(1, 'ADM', 'ZTA', 0, 2, 'ADM', 0, 0, current_date::text, current_date::text, 0, 2, 0,
                   current_date::text, 0, 0, 0, 1)),
  ('L1', iprestamo('ZTP', 'GES', 'ADM', 1, 0, 1, 2, 1, 1, 1, 'ZTP-CAJA-1', 12, 36.0, 72.0, (current_date - 3)::text,
                   (current_date + 165)::text, (current_date + 11)::text, 0, 14, 0, 0, 0, 0.0, 650.0, 0, 0, '', 0, 0,
                   '', 0.0, 1, 0, 'ADM', 6000, (current_date - 5)::text, 990001, 4, '', '', ''));
CREATE FUNCTION pg_temp.k(p text) RETURNS integer LANGUAGE sql AS $$ SELECT id FROM k WHERE nombre = p $$;

-- One step of a case: what the cash desk sends, in its order.
--   DE/RE/IN  deposit, withdrawal, investment deposit: contract, amount (client 1 unless given)
--   TA        a line of the cash count: amount received (above 0) or paid out, as a transfer
--   DI        disbursement of L1 into a contract, of the given amount
--   AB/AG     payment of instalment n of L1 (individual / as member 1 of a group); an amount
--             given replaces the split's total
--   AM        uamortizacion paying instalment n whole
CREATE TEMP TABLE paso (caso integer, orden integer, accion text, contrato text, importe numeric, n integer,
                        cliente integer DEFAULT 1, producto text);
CREATE FUNCTION pg_temp.ejecuta(p_caso integer) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
  v_folio bigint;
  v_p record;
  v_a record;
  v_iva numeric;
BEGIN
  -- Runs a case as one folio closed by its commit; returns 'ok' or the refusal.
  v_folio := utransaccionid(1);
  FOR v_p IN SELECT * FROM paso WHERE caso = p_caso ORDER BY orden LOOP
    IF v_p.accion IN ('AB', 'AG', 'AM') THEN
      SELECT * INTO v_a FROM amortizacion WHERE prestamoid = pg_temp.k('L1') AND noamortizacion = v_p.n;
      v_iva := round(v_a.interesnormal * 0.16, 4);
    END IF;
    CASE v_p.accion
      WHEN 'DE' THEN PERFORM fdeposito(v_folio, v_p.cliente, 0, pg_temp.k(v_p.contrato), 'CJ1', current_date::text,
                                       coalesce(v_p.producto, (SELECT producto FROM contrato
                                                                WHERE contratoid = pg_temp.k(v_p.contrato))),
                                       v_p.importe, 0, 'CASO ' || p_caso);
      WHEN 'IN' THEN PERFORM fdeposito(v_folio, v_p.cliente, 0, pg_temp.k(v_p.contrato), 'CJ1', current_date::text,
                                       'ZTI', v_p.importe, 0);
      WHEN 'RE' THEN PERFORM fretiro(v_folio, v_p.cliente, 0, pg_temp.k(v_p.contrato), 'CJ1', current_date::text,
                                     (SELECT producto FROM contrato WHERE contratoid = pg_temp.k(v_p.contrato)),
                                     v_p.importe, 0, '');
      WHEN 'TA' THEN PERFORM itabulacion(1, 15, sign(v_p.importe), abs(v_p.importe), v_p.importe, '', '', '', v_folio);
      WHEN 'DI' THEN PERFORM fdispersacredito(v_folio, v_p.cliente, 0, pg_temp.k(v_p.contrato), 'CJ1',
                                              current_date::text, '00', 0, 0, pg_temp.k('L1'), v_p.importe);
      WHEN 'AB', 'AG' THEN
        PERFORM fabonoprestamo(v_folio, v_p.cliente, CASE v_p.accion WHEN 'AG' THEN 1 ELSE 0 END, 0, pg_temp.k('L1'),
                               'CJ1', current_date::text, v_a.capital, v_a.interesnormal, 0, v_iva,
                               coalesce(v_p.importe, v_a.capital + v_a.interesnormal + round(v_iva, 2)),
                               coalesce(v_p.importe, v_a.capital + v_a.interesnormal + round(v_iva, 2)), 77);
      WHEN 'AM' THEN PERFORM uamortizacion(v_a.amortizacionid, v_a.capital, v_a.interesnormal, 0, v_a.pagoiva,
                                           v_a.pagoivamoratorio, 0, 0);
    END CASE;
  END LOOP;
  PERFORM tap.al_confirmar();
  RETURN 'ok';
EXCEPTION WHEN raise_exception THEN
  RETURN SQLERRM;
END;
$$;

-- What a payment of instalment n receives, as the cash count must show it.
CREATE FUNCTION pg_temp.cuota(p_n integer) RETURNS numeric LANGUAGE sql AS $$
  SELECT capital + interesnormal + round(interesnormal * 0.16, 2) FROM amortizacion
   WHERE prestamoid = pg_temp.k('L1') AND noamortizacion = p_n;
$$;

-- The cases, each with the refusal expected (or 'ok') and the balances it must leave.
CREATE TEMP TABLE caso (caso integer, esperado text, a1 numeric, a2 numeric, i1 numeric, estatus_l1 integer,
                        pagadas_l1 integer);
INSERT INTO caso VALUES
  (1,  'ok',                                                   1000,    0,    0, 2, 0),
  (2,  'ok',                                                    700,    0,    0, 2, 0),
  (3,  'El retiro dejaría el contrato ZTA % con 50.00, menos del saldo mínimo de 100.00%', 700, 0, 0, 2, 0),
  (4,  'Saldo insuficiente: el contrato ZTA % tiene 700.00, no alcanza para retirar 800.00', 700, 0, 0, 2, 0),
  (5,  'ok',                                                    100,    0,    0, 2, 0),
  (6,  'No ha especificado el importe del depósito',             100,    0,    0, 2, 0),
  (7,  'El contrato ZTA % es del producto ZTA, no del producto ZTI', 100, 0, 0, 2, 0),
  (8,  'El contrato ZTA % no es del cliente 2',                  100,    0,    0, 2, 0),
  (9,  'El depósito de la inversión ZTI % debe ser por su monto (5,000.00)', 100, 0, 0, 2, 0),
  (10, 'ok',                                                    100,    0, 5000, 2, 0),
  (11, 'La inversión ZTI % está activo: sólo se deposita una vez, al abrirla', 100, 0, 5000, 2, 0),
  (12, 'El producto ZTI no acepta retiros',                      100,    0, 5000, 2, 0),
  (13, 'ok',                                                    550,  200, 5000, 2, 0),
  (14, 'Debe capturar correctamente su tabulación: en el folio % se contaron 400.00 y el neto de sus movimientos es 450.00',
                                                                550,  200, 5000, 2, 0),
  (15, 'El producto ZTN no acepta retiros',                      550,  200, 5000, 2, 0),
  (16, 'El monto a dispersar (5,000.00) no es el del préstamo ZTP-CAJA-1 (6,000.00)', 550, 200, 5000, 2, 0),
  (17, 'ok',                                                   6550,  200, 5000, 3, 0),
  (18, 'El préstamo ZTP-CAJA-1 ya fue dispersado (folio %)',     6550,  200, 5000, 3, 0),
  (19, 'ok',                                                   6550,  200, 5000, 3, 1),
  (20, 'El desglose del abono no suma su total%',                6550,  200, 5000, 3, 1),
  (21, 'El abono al préstamo ZTP-CAJA-1 no corresponde a las amortizaciones pagadas%', 6550, 200, 5000, 3, 1),
  (22, 'ok',                                                   6550,  200, 5000, 3, 2),
  (23, 'ok',                                                   6050,  200, 5000, 3, 3),
  (24, 'El folio % no tiene movimientos: no puede registrarse sólo su tabulación', 6050, 200, 5000, 3, 3),
  (25, 'ok',                                                   6050, 200.01, 5000, 3, 3),
  (26, 'ok',                                                   6150, 100.01, 5000, 3, 3);

INSERT INTO paso (caso, orden, accion, contrato, importe, n, cliente, producto) VALUES
  -- deposits and withdrawals, and what the product keeps
  (1, 1, 'DE', 'A1', 1000, NULL, 1, NULL), (1, 2, 'TA', NULL, 1000, NULL, 1, NULL),
  (2, 1, 'RE', 'A1', 300, NULL, 1, NULL), (2, 2, 'TA', NULL, -300, NULL, 1, NULL),
  (3, 1, 'RE', 'A1', 650, NULL, 1, NULL), (3, 2, 'TA', NULL, -650, NULL, 1, NULL),
  (4, 1, 'RE', 'A1', 800, NULL, 1, NULL), (4, 2, 'TA', NULL, -800, NULL, 1, NULL),
  (5, 1, 'RE', 'A1', 600, NULL, 1, NULL), (5, 2, 'TA', NULL, -600, NULL, 1, NULL),
  (6, 1, 'DE', 'A1', 0, NULL, 1, NULL),
  (7, 1, 'DE', 'A1', 10, NULL, 1, 'ZTI'), (7, 2, 'TA', NULL, 10, NULL, 1, NULL),
  (8, 1, 'DE', 'A1', 10, NULL, 2, NULL), (8, 2, 'TA', NULL, 10, NULL, 1, NULL),
  -- the investment is funded once, by its amount
  (9, 1, 'IN', 'I1', 4000, NULL, 1, NULL), (9, 2, 'TA', NULL, 4000, NULL, 1, NULL),
  (10, 1, 'IN', 'I1', 5000, NULL, 1, NULL), (10, 2, 'TA', NULL, 5000, NULL, 1, NULL),
  (11, 1, 'IN', 'I1', 5000, NULL, 1, NULL), (11, 2, 'TA', NULL, 5000, NULL, 1, NULL),
  (12, 1, 'RE', 'I1', 100, NULL, 1, NULL), (12, 2, 'TA', NULL, -100, NULL, 1, NULL),
  -- one folio, two clients; a cash count that does not match; a refusal in the middle
  (13, 1, 'DE', 'A1', 500, NULL, 1, NULL), (13, 2, 'DE', 'A2', 200, NULL, 2, NULL),
  (13, 3, 'RE', 'A1', 50, NULL, 1, NULL), (13, 4, 'TA', NULL, 650, NULL, 1, NULL),
  (14, 1, 'DE', 'A1', 500, NULL, 1, NULL), (14, 2, 'RE', 'A1', 50, NULL, 1, NULL), (14, 3, 'TA', NULL, 400, NULL, 1, NULL),
  (15, 1, 'DE', 'A1', 500, NULL, 1, NULL), (15, 2, 'RE', 'N1', 10, NULL, 1, NULL), (15, 3, 'TA', NULL, 490, NULL, 1, NULL),
  -- the disbursement: the loan's amount, once
  (16, 1, 'DI', 'A1', 5000, NULL, 1, NULL),
  (17, 1, 'DI', 'A1', 6000, NULL, 1, NULL),
  (18, 1, 'DI', 'A1', 6000, NULL, 1, NULL),
  -- payments: the instalments written by the caller must match the split; a group member's
  -- payment is applied by the server
  (19, 1, 'AB', NULL, NULL, 1, 1, NULL), (19, 2, 'AM', NULL, NULL, 1, 1, NULL), (19, 3, 'TA', NULL, NULL, 1, 1, NULL),
  (20, 1, 'AB', NULL, 100, 2, 1, NULL), (20, 2, 'AM', NULL, NULL, 2, 1, NULL), (20, 3, 'TA', NULL, 100, NULL, 1, NULL),
  (21, 1, 'AB', NULL, NULL, 2, 1, NULL), (21, 2, 'TA', NULL, NULL, 2, 1, NULL),
  (22, 1, 'AG', NULL, NULL, 2, 1, NULL), (22, 2, 'TA', NULL, NULL, 2, 1, NULL),
  -- a payment from the savings just disbursed: withdrawal and payment in one folio
  (23, 1, 'RE', 'A1', 500, NULL, 1, NULL), (23, 2, 'AB', NULL, NULL, 3, 1, NULL), (23, 3, 'AM', NULL, NULL, 3, 1, NULL),
  (23, 4, 'TA', NULL, NULL, 3, 1, NULL),
  -- a cash count alone is no folio; the smallest deposit
  (24, 1, 'TA', NULL, 100, NULL, 1, NULL),
  (25, 1, 'DE', 'A2', 0.01, NULL, 2, NULL), (25, 2, 'TA', NULL, 0.01, NULL, 1, NULL),
  -- money moved between two savings of one product, no cash: nothing to book
  (26, 1, 'DE', 'A1', 100, NULL, 1, NULL), (26, 2, 'RE', 'A2', 100, NULL, 2, NULL);

-- A count line of a payment case without an amount carries what the payment and the movements
-- before it net to.
UPDATE paso p SET importe = pg_temp.cuota(p.n) WHERE p.accion = 'TA' AND p.importe IS NULL AND p.caso <> 23;
UPDATE paso p SET importe = pg_temp.cuota(3) - 500 WHERE p.caso = 23 AND p.accion = 'TA';

CREATE TEMP TABLE resultado (caso integer, mensaje text, a1 numeric, a2 numeric, i1 numeric, estatus_l1 integer,
                             pagadas_l1 integer);
DO $$
DECLARE
  v_c integer;
  v_mensaje text;
BEGIN
  FOR v_c IN SELECT caso FROM caso ORDER BY caso LOOP
    v_mensaje := pg_temp.ejecuta(v_c);
    INSERT INTO resultado
    SELECT v_c, v_mensaje,
           (SELECT saldo FROM contrato WHERE contratoid = pg_temp.k('A1')),
           (SELECT saldo FROM contrato WHERE contratoid = pg_temp.k('A2')),
           (SELECT saldo FROM contrato WHERE contratoid = pg_temp.k('I1')),
           (SELECT estatus FROM prestamo WHERE prestamoid = pg_temp.k('L1')),
           (SELECT count(*)::integer FROM samortizaciones(pg_temp.k('L1')) WHERE pagada = 1);
  END LOOP;
END $$;

SELECT results_eq(
  $$SELECT r.caso, CASE WHEN r.mensaje LIKE c.esperado THEN c.esperado ELSE r.mensaje END, r.a1, r.a2, r.i1,
           r.estatus_l1, r.pagadas_l1
      FROM resultado r JOIN caso c USING (caso) ORDER BY r.caso$$,
  $$SELECT caso, esperado, a1, a2, i1, estatus_l1, pagadas_l1 FROM caso ORDER BY caso$$,
  'every case registers or is refused whole, and leaves the balances it should');

-- What the folios left behind.
CREATE TEMP TABLE mis_folios AS
  SELECT f.* FROM foliocaja f WHERE f.folio IN (SELECT m.folio FROM movimiento m WHERE m.contratoid IN (SELECT id FROM k WHERE nombre <> 'L1')
                                                UNION SELECT a.folio FROM abono a WHERE a.prestamoid = pg_temp.k('L1'));
SELECT is((SELECT count(*)::integer FROM mis_folios), 11, 'the eleven folios that registered are there, and only they');
SELECT is((SELECT count(*)::integer FROM mis_folios WHERE poliza = 0), 1,
          'a folio whose movements cancel out on every account closes without a voucher');
SELECT is((SELECT count(*)::integer FROM contrato c
            WHERE c.contratoid IN (SELECT id FROM k WHERE nombre <> 'L1')
              AND c.saldo <> (SELECT coalesce(sum(m.deposito - m.retiro), 0) FROM movimiento m
                               WHERE m.contratoid = c.contratoid)), 0,
          'every balance equals the sum of its contract''s movements');
SELECT is((SELECT count(*)::integer FROM contrato c JOIN LATERAL (
             SELECT m.saldo FROM movimiento m WHERE m.contratoid = c.contratoid ORDER BY m.movimientoid DESC LIMIT 1) u ON true
            WHERE c.contratoid IN (SELECT id FROM k WHERE nombre <> 'L1') AND u.saldo <> c.saldo), 0,
          'the last movement of each contract carries the balance the contract shows');
SELECT is((SELECT count(*)::integer FROM mis_folios f JOIN poliza z ON z.id = f.poliza
            WHERE z.estatus = 1 AND z.serie = 'CJ1' AND z.fecha = current_date
              AND (SELECT sum(m.cargo) = sum(m.abono) FROM movipoliza m WHERE m.poliza = z.id)), 10,
          'each other folio has its own voucher, balanced, of its teller and date');
SELECT is((SELECT count(*)::integer FROM mis_folios f
            WHERE (SELECT coalesce(sum(t.importe), 0) FROM tabulacion t WHERE t.transaccion = f.folio)
               <> (SELECT coalesce(sum(m.cargo - m.abono), 0) FROM movipoliza m
                    WHERE m.poliza = f.poliza AND m.cuenta = '1101-01')), 0,
          'the cash account of each voucher moves by what the teller counted');
SELECT is((SELECT count(*)::integer FROM movipoliza m JOIN mis_folios f ON f.poliza = m.poliza WHERE m.origen <> f.folio), 0,
          'every voucher line names its folio as its origin');

SELECT results_eq(
  $$SELECT (SELECT count(*) FROM movimiento m WHERE m.folio = f.folio), (SELECT count(*) FROM tabulacion t WHERE t.transaccion = f.folio)
      FROM mis_folios f WHERE f.folio = (SELECT m.folio FROM movimiento m WHERE m.contratoid = pg_temp.k('A2') ORDER BY m.movimientoid LIMIT 1)$$,
  $$VALUES (3::bigint, 1::bigint)$$,
  'a folio''s movements and count lines are found again by its number (case 13: three movements, one line)');

-- Case 1, a deposit of 1,000.00: cash against the product's liability.
SELECT results_eq(
  $$SELECT btrim(m.cuenta), m.cargo, m.abono, m.referencia::text FROM movipoliza m
     WHERE m.poliza = (SELECT f.poliza FROM mis_folios f ORDER BY f.folio LIMIT 1) ORDER BY m.id$$,
  $$VALUES ('1101-01', 1000.00, 0.00, 'FOLIO ' || (SELECT min(folio) FROM mis_folios)),
           ('2101-01', 0.00, 1000.00, 'ZTA')$$,
  'a deposit debits the cash and credits the product''s liability account');
SELECT is((SELECT tipo FROM poliza WHERE id = (SELECT poliza FROM mis_folios ORDER BY folio LIMIT 1)), 'I',
          'a folio that brings cash in is an income voucher');
SELECT is((SELECT z.tipo FROM mis_folios f JOIN poliza z ON z.id = f.poliza
            WHERE f.folio = (SELECT m.folio FROM movimiento m WHERE m.tipo = 'DI' AND m.prestamoid = pg_temp.k('L1'))),
          'D', 'a disbursement, which moves no cash, is a journal voucher');
SELECT results_eq(
  $$SELECT btrim(m.cuenta), m.cargo, m.abono FROM movipoliza m JOIN mis_folios f ON f.poliza = m.poliza
     WHERE f.folio = (SELECT m.folio FROM movimiento m WHERE m.tipo = 'DI' AND m.prestamoid = pg_temp.k('L1'))
     ORDER BY m.id$$,
  $$VALUES ('2101-01', 0.00, 6000.00), ('1301', 6000.00, 0.00)$$,
  'a disbursement debits the loan portfolio and credits the savings that receive it');
SELECT results_eq(
  $$SELECT btrim(m.cuenta), m.cargo, m.abono FROM movipoliza m JOIN mis_folios f ON f.poliza = m.poliza
     WHERE f.folio = (SELECT a.folio FROM abono a WHERE a.prestamoid = pg_temp.k('L1') ORDER BY a.abonoid LIMIT 1)
     ORDER BY m.id$$,
  $$SELECT * FROM (VALUES ('1101-01', pg_temp.cuota(1), 0.00)) v
    UNION ALL SELECT '1301', 0.00, capital FROM amortizacion WHERE prestamoid = pg_temp.k('L1') AND noamortizacion = 1
    UNION ALL SELECT '4101', 0.00, interesnormal FROM amortizacion WHERE prestamoid = pg_temp.k('L1') AND noamortizacion = 1
    UNION ALL SELECT '2301', 0.00, round(interesnormal * 0.16, 2) FROM amortizacion
               WHERE prestamoid = pg_temp.k('L1') AND noamortizacion = 1$$,
  'a loan payment credits principal, interest and IVA to the loan product''s accounts');

-- The loan after its disbursement and payments.
SELECT results_eq(
  $$SELECT fechadispersion, contratodispersion, foliodispersion FROM prestamo WHERE prestamoid = pg_temp.k('L1')$$,
  $$SELECT current_date, pg_temp.k('A1'), (SELECT m.folio FROM movimiento m WHERE m.tipo = 'DI'
                                                                           AND m.prestamoid = pg_temp.k('L1'))$$,
  'the disbursement records its date, contract and folio on the loan');
SELECT results_eq(
  $$SELECT noamortizacion, pagocapital = capital, pagointeres = interesnormal, pagoiva + pagoivamoratorio
      FROM amortizacion WHERE prestamoid = pg_temp.k('L1') AND noamortizacion <= 4 ORDER BY noamortizacion$$,
  $$SELECT noamortizacion, noamortizacion <= 3, noamortizacion <= 3,
           CASE WHEN noamortizacion <= 3 THEN round(interesnormal * 0.16, 2) ELSE 0 END
      FROM amortizacion WHERE prestamoid = pg_temp.k('L1') AND noamortizacion <= 4 ORDER BY noamortizacion$$,
  'instalments 1 to 3 are paid with their IVA, whoever applied them, and the fourth is untouched');
SELECT results_eq(
  $$SELECT a.auxiliar, a.factura, a.total = a.capital + a.interesnormal + a.interesmoratorio + a.iva
      FROM abono a WHERE a.prestamoid = pg_temp.k('L1') ORDER BY a.abonoid$$,
  $$VALUES (0::bigint, 77, true), (1::bigint, 77, true), (0::bigint, 77, true)$$,
  'each payment keeps its split, its member number and its invoice');
SELECT is((SELECT count(*)::integer FROM foliocaja WHERE factura = 77 AND folio IN (SELECT folio FROM mis_folios)), 3,
          'the folio of a payment keeps the invoice number');

-- The rules of a folio.
CREATE TEMP TABLE f AS SELECT min(folio) AS cerrado, (SELECT ultimatransaccion FROM sucursal WHERE id = 1) AS ultimo
  FROM mis_folios;
SELECT throws_ok($$SELECT fdeposito((SELECT cerrado FROM f), 1, 0, pg_temp.k('A1'), 'CJ1', current_date::text, 'ZTA',
                                    10, 0, '')$$, 'P0001',
                 format('El folio %s ya fue registrado: tome un folio nuevo', (SELECT cerrado FROM f)),
                 'a folio that was registered cannot take more movements');
SELECT throws_ok($$SELECT fdeposito((SELECT ultimo + 5 FROM f), 1, 0, pg_temp.k('A1'), 'CJ1', current_date::text, 'ZTA',
                                    10, 0, '')$$, 'P0001',
                 format('El folio %s no ha sido asignado por la sucursal: tome un folio nuevo', (SELECT ultimo + 5 FROM f)),
                 'a folio the branch did not hand out is refused');
SELECT throws_ok($$SELECT fdeposito(0, 1, 0, pg_temp.k('A1'), 'CJ1', current_date::text, 'ZTA', 10, 0, '')$$, 'P0001',
                 'No ha especificado el folio de la transacción', 'a movement needs its folio');

CREATE TEMP TABLE g AS SELECT utransaccionid(1) AS folio;
SELECT lives_ok($$SELECT fdeposito((SELECT folio FROM g), 1, 0, pg_temp.k('A1'), 'CJ1', current_date::text, 'ZTA', 10, 0,
                                   '')$$, 'a folio opens with its first movement');
SELECT throws_ok($$SELECT fdeposito((SELECT folio FROM g), 1, 0, pg_temp.k('A1'), 'ADM', current_date::text, 'ZTA', 10,
                                    0, '')$$, 'P0001',
                 format('El folio %s es de la serie CJ1: no puede registrar en él movimientos de la serie ADM',
                        (SELECT folio FROM g)),
                 'a folio is one teller''s');
SELECT throws_ok($$SELECT fretiro((SELECT folio FROM g), 1, 0, pg_temp.k('A1'), 'CJ1', (current_date - 1)::text, 'ZTA',
                                  10, 0, '')$$, 'P0001',
                 format('Los movimientos de un folio son de una sola fecha: el folio %s es del %s, no del %s',
                        (SELECT folio FROM g), to_char(current_date, 'DD/MM/YYYY'),
                        to_char(current_date - 1, 'DD/MM/YYYY')),
                 'a folio is of one date');
SELECT throws_ok($$SELECT fdeposito((SELECT folio FROM g), 1, 0, pg_temp.k('A1'), 'CJ1', '2031-02-29', 'ZTA', 10, 0, '')$$,
                 'P0001', 'La fecha del depósito (2031-02-29) no es una fecha válida', 'a date that does not exist is refused');
SELECT throws_ok($$SELECT fdeposito((SELECT folio FROM g), 1, 0, pg_temp.k('A1'), 'CJ1', (current_date + 1)::text, 'ZTA',
                                    10, 0, '')$$, 'P0001',
                 format('La fecha del movimiento (%s) es posterior a hoy', to_char(current_date + 1, 'DD/MM/YYYY')),
                 'no movement is dated after today');
SELECT throws_ok($$SELECT fdeposito(utransaccionid(1), 1, 0, pg_temp.k('A1'), 'ZZZ', current_date::text, 'ZTA', 10, 0,
                                    '')$$, 'P0001', 'La serie ZZZ no es de ningún usuario del sistema',
                 'a series no user has registers nothing');
SELECT throws_ok($$SELECT fdeposito((SELECT folio FROM g), 1, 0, pg_temp.k('A1'), 'CJ1', current_date::text, 'ZTA', 10,
                                    11, '')$$, 'P0001',
                 'El importe en efectivo (11.00) debe estar entre 0 y el del depósito (10.00)',
                 'the cash part of a deposit is at most the deposit');

-- The cash count.
SELECT throws_ok($$SELECT itabulacion(1, 4, 0.004, 100, 0.4, '', '', '', (SELECT folio FROM g))$$, 'P0001',
                 'No ha especificado la cantidad', 'a count rounds to two decimals and must not be 0');
SELECT throws_ok($$SELECT itabulacion(1, 99, 1, 100, 100, '', '', '', (SELECT folio FROM g))$$, 'P0001',
                 'El instrumento 99 no existe', 'the instrument must exist');
SELECT throws_ok($$SELECT itabulacion(1, 4, 1, 50, 50, '', '', '', (SELECT folio FROM g))$$, 'P0001',
                 'El valor 50.00 no es el de una pieza del instrumento 4 (100.00)', 'a note counts at its face value');
SELECT throws_ok($$SELECT itabulacion(1, 4, 2, 100, 100, '', '', '', (SELECT folio FROM g))$$, 'P0001',
                 'El importe 100.00 no es la cantidad 2.00 por el valor 100.00', 'the amount is count times value');
SELECT throws_ok($$SELECT itabulacion(9002, 4, 1, 100, 100, '', '', '', (SELECT folio FROM g))$$, 'P0001',
                 format('La tabulación es de la sucursal 9002 y el folio %s de la sucursal 1', (SELECT folio FROM g)),
                 'the count is of the folio''s branch');
SELECT lives_ok($$SELECT itabulacion(1, 9, 3, 5, 15, '', '', '', (SELECT folio FROM g));
                  SELECT itabulacion(1, 11, -5, 1, -5, '', '', '', (SELECT folio FROM g))$$,
                'pieces received and paid out make the count');
SELECT lives_ok($$SELECT tap.al_confirmar()$$, 'and the folio closes when they net to its movements');

-- The receipt.
SELECT matches((SELECT r FROM rfoliot((SELECT folio FROM g), 'CJ1') r),
               '^CAJA POPULAR ZAFRE.*RECIBO DE CAJA\r\nFOLIO: \d+ +SERIE: CJ1\r\n.*ZTA \d{6} AHORRO DE PRUEBA\r\n  DEPOSITO +10\.00\r\n  SALDO +6,160\.00\r\n.*TOTAL DEPOSITOS +10\.00\r\n',
               'the receipt lists the deposit with the balance it left');
SELECT is((SELECT count(*)::integer FROM rfoliot((SELECT folio FROM g), 'ADM')), 0,
          'another series gets no receipt of the folio');
SELECT is((SELECT max(length(l)) FROM rfoliot((SELECT folio FROM g), 'CJ1') r, regexp_split_to_table(r, E'\r\n') l), 40,
          'receipt lines are at most 40 characters');
-- A receipt's texts broken into lines at their blanks, a word longer than a line cut; asked a
-- second time (the session keeps each text's lines), the same lines for each text and width.
SELECT is(interno.fparrafo(t, w), e, format('%s at width %s, call %s', coalesce(nullif(t, ''), '(nothing)'), w, vez))
  FROM (VALUES (1, 'CAJA POPULAR DE AHORRO Y PRESTAMO DEL CENTRO, SOCIEDAD COOPERATIVA DE RESPONSABILIDAD LIMITADA', 40,
                '{"CAJA POPULAR DE AHORRO Y PRESTAMO DEL","CENTRO, SOCIEDAD COOPERATIVA DE","RESPONSABILIDAD LIMITADA"}'::text[]),
               (2, 'CAJA POPULAR DE AHORRO Y PRESTAMO DEL CENTRO, SOCIEDAD COOPERATIVA DE RESPONSABILIDAD LIMITADA', 20,
                '{"CAJA POPULAR DE","AHORRO Y PRESTAMO","DEL CENTRO, SOCIEDAD","COOPERATIVA DE",RESPONSABILIDAD,LIMITADA}'),
               (3, 'ABCDEFGHIJKLMNOPQRSTUVWXY  Z', 10, '{ABCDEFGHIJ,KLMNOPQRST,UVWXY  Z}'),
               (4, '', 40, '{}'),
               (5, NULL, 40, '{}')) AS c(n, t, w, e),
       generate_series(1, 2) AS vez
 ORDER BY vez, n;

-- The kind of a registered folio (what the reprint prints) and the receipts of each kind: a
-- receipt function gives no row for a folio without its movements.
CREATE TEMP TABLE tipos AS SELECT
  (SELECT min(folio) FROM mis_folios) AS deposito,
  (SELECT m.folio FROM movimiento m WHERE m.tipo = 'DI' AND m.prestamoid = pg_temp.k('L1')) AS dispersion,
  (SELECT a.folio FROM abono a WHERE a.prestamoid = pg_temp.k('L1') ORDER BY a.abonoid LIMIT 1) AS abono,
  (SELECT a.folio FROM abono a WHERE a.prestamoid = pg_temp.k('L1') ORDER BY a.abonoid DESC LIMIT 1) AS retiroyabono;
SELECT results_eq(
  $$SELECT t.tipo, t.folio = f.n FROM tipos,
           LATERAL (VALUES (1, deposito), (2, dispersion), (3, abono), (4, retiroyabono)) f(o, n),
           LATERAL ftipodefolio(f.n::integer, 'CJ1', current_date::text) t ORDER BY f.o$$,
  $$VALUES (2, true), (1, true), (3, true), (3, true)$$,
  'a folio is of kind 1 with a disbursement, else 3 with a loan payment, else 2');
SELECT is((SELECT count(*)::integer FROM tipos, ftipodefolio(deposito::integer, 'ADM', current_date::text))
          + (SELECT count(*)::integer FROM tipos, ftipodefolio(deposito::integer, 'CJ1', (current_date - 1)::text))
          + (SELECT count(*)::integer FROM ftipodefolio((SELECT folio FROM g)::integer + 1000, 'CJ1', current_date::text)),
          0, 'another series, another date or an unknown number finds no folio');
SELECT results_eq(
  $$SELECT (SELECT count(*) FROM rfichadisperciont(n, 'CJ1')), (SELECT count(*) FROM rfoliot(n, 'CJ1')),
           (SELECT count(*) FROM rfichaprestamot(n, 'CJ1')), (SELECT count(*) FROM rfoliogarantiagrupot(n, 'CJ1'))
      FROM tipos, LATERAL (VALUES (1, deposito), (2, dispersion), (3, abono)) f(o, n) ORDER BY f.o$$,
  $$VALUES (0::bigint, 1::bigint, 0::bigint, 0::bigint), (1, 1, 0, 0), (0, 1, 1, 0)$$,
  'the disbursement, payment and guarantee receipts answer only for a folio holding their movements');
SELECT matches((SELECT r FROM tipos, rfichadisperciont(dispersion, 'CJ1') r),
               '^CAJA POPULAR ZAFRE.*DISPERSION DE CREDITO\r\n.*PRESTAMO: ZTP-CAJA-1\r\n  MONTO +6,000\.00\r\n  CONTRATO ZTA \d{6}\r\n  SALDO +6,550\.00\r\n.*TOTAL DISPERSADO +6,000\.00\r\n.*FIRMA DEL CLIENTE\r\n',
               'the disbursement receipt shows the loan, its amount and the contract''s new balance');
SELECT matches((SELECT r FROM tipos, rfichaprestamot(abono, 'CJ1') r),
               format('^CAJA POPULAR ZAFRE.*RECIBO DE PAGO DE CREDITO\r\n.*FACTURA: 77\r\nPRESTAMO: ZTP-CAJA-1\r\n  CAPITAL +%s\r\n.*  AMORTIZACIONES PAGADAS +1 DE 12\r\n  SALDO DE CAPITAL +%s\r\n',
                      replace(to_char((SELECT capital FROM amortizacion WHERE prestamoid = pg_temp.k('L1') AND noamortizacion = 1), 'FM999,999,990.00'), '.', '\.'),
                      replace(to_char(6000 - (SELECT capital FROM amortizacion WHERE prestamoid = pg_temp.k('L1') AND noamortizacion = 1), 'FM999,999,990.00'), '.', '\.')),
               'the payment receipt shows the invoice, the split and the principal the payment left owing');

SELECT results_eq($$SELECT prestamoid, clave::text, saldo FROM sprestamosvigentes(1) WHERE prestamoid = pg_temp.k('L1')$$,
                  $$SELECT pg_temp.k('L1'), 'ZTP-CAJA-1', 6000 - sum(capital) FROM amortizacion
                     WHERE prestamoid = pg_temp.k('L1') AND noamortizacion <= 3$$,
                  'a loan in force is listed with the principal it still owes');
SELECT results_eq($$SELECT id, importe FROM sinstrumento(null) WHERE id IN (1, 12, 14, 16)$$,
                  $$VALUES (1, 1000.00), (12, 0.50), (14, 0.10), (16, 0.00)$$,
                  'the instruments: notes and coins by face value, then transfer and cheque');

SELECT * FROM finish();
ROLLBACK;
