-- Loans at the cash desk: disbursements (individual and of a group of four), payments with
-- rebates and a group payment with guarantees, registered folio by folio, then every folio
-- cancelled in the order the rules allow, until the loans, contracts and ledger are back where
-- they started. Then the readers of the window: what awaits disbursement, a group's payment and
-- the balance inquiries, checked against the rows they read.
BEGIN;
SELECT plan(62);

-- The closing checks fire here instead of at a COMMIT the test never reaches.
\ir apoyo/folios.sql

-- A savings product that keeps 100.00 at least and a loan product posting to the demo chart.
DO $$ BEGIN
  PERFORM iproductopc('ZQA', '2101-01', '', '', '5101', '', '', 1, '', 'AHORRO PRUEBA PRESTAMOS', 1, 1, 1, 0, 0, 0, 2.0,
                      0, 0, 100, 0, 0, 0, '2101-02', '');
  PERFORM iproductoac('ZQP', '1301', '1401', '', '', '', '', '', '2301', '', '4101', '4103', '', '', '', '', '', '', '',
                      '', '', '', '', 0, 0, 3, 5, 1, '', 2, 'CREDITO PRUEBA VENTANILLA', 36.0, 72.0, 2, 90, 1, 0, 0, 0.0,
                      0, 0, 0, 0, 0, 1, 1);
END $$;

-- Client 1's account and authorised loan; a group loan of demo clients 41 to 44 (each with its
-- "AA" account and an "RP" account holding 500.00), 1,000.00 each with a reciprocity of 600.00;
-- first instalments due in eleven days (no default interest). ADMIN granted a rebate of 100.00
-- of normal interest on the individual loan, which the teller spends with its first payment.
CREATE TEMP TABLE k (nombre text PRIMARY KEY, id integer);
INSERT INTO k VALUES
  ('A1', icontrato(1, 'ADM', 'ZQA', 0, 1, 'ADM', 0, 0, current_date::text, current_date::text, 0, 2, 0,
                   current_date::text, 0, 0, 0, 1)),
  ('L1', iprestamo('ZQP', 'GES', 'ADM', 1, 0, 1, 2, 1, 1, 1, 'ZQP-1', 12, 36.0, 72.0, (current_date - 3)::text,
                   (current_date + 165)::text, (current_date + 11)::text, 0, 14, 0, 0, 0, 0.0, 650.0, 0, 0, '', 0, 0,
                   '', 0.0, 1, 0, 'ADM', 6000, (current_date - 5)::text, 990201, 4, '', '', ''));
INSERT INTO k
SELECT 'G' || n, iprestamo('ZQP', 'GES', 'ADM', 2, n, 40 + n, 2, 1, 1, 1, 'ZQG-' || n, 12, 36.0, 72.0,
                           (current_date - 3)::text, (current_date + 165)::text, (current_date + 11)::text, 0, 14, 0, 0,
                           0, 600.0, 650.0, 0, 0, '', 0, 0, '', 0.0, 1, 0, 'ADM', 1000, (current_date - 5)::text, 990202,
                           4, '', '', '')
  FROM generate_series(1, 4) n;
INSERT INTO k
SELECT 'AA' || n, (SELECT min(c.contratoid) FROM contrato c WHERE c.clienteid = 40 + n AND c.producto = 'AA' AND c.estatus = 1)
  FROM generate_series(1, 4) n
UNION ALL
SELECT 'RP' || n, (SELECT min(c.contratoid) FROM contrato c WHERE c.clienteid = 40 + n AND c.producto = 'RP' AND c.estatus = 1)
  FROM generate_series(1, 4) n;
SELECT pgeneraamortizaciones(ARRAY(SELECT id FROM k WHERE nombre ~ '^(L|G)'));
INSERT INTO k VALUES ('AUT', iautorizacion((SELECT id FROM k WHERE nombre = 'L1'), 'ADM', to_char(current_date, 'DD/MM/YYYY'),
                                           100, 0, 0, 'BONIFICACION', 0));
CREATE FUNCTION pg_temp.k(p text) RETURNS integer LANGUAGE sql AS $$ SELECT id FROM k WHERE nombre = p $$;
-- The folio each case registered (a cancellation: the folio that reverses).
CREATE TEMP TABLE folios (caso integer PRIMARY KEY, folio bigint);

-- What the test touches, as one text: the contracts' balances and statuses, the loans'
-- statuses and disbursements, every instalment's paid and rebated amounts, and the net each
-- ledger account holds from the cash-desk folios the test wrote.
CREATE FUNCTION pg_temp.estado() RETURNS text LANGUAGE sql AS $$
  SELECT concat_ws(' / ',
    (SELECT string_agg(format('%s:%s:%s', c.contratoid, c.saldo, c.estatus), ',' ORDER BY c.contratoid)
       FROM contrato c WHERE c.contratoid IN (SELECT id FROM k WHERE nombre ~ '^(A1|AA|RP)')),
    (SELECT string_agg(format('%s:%s:%s:%s', p.prestamoid, p.estatus, p.foliodispersion, p.fechadispersion), ','
                       ORDER BY p.prestamoid)
       FROM prestamo p WHERE p.prestamoid IN (SELECT id FROM k WHERE nombre ~ '^(L|G)')),
    (SELECT string_agg(format('%s:%s:%s:%s:%s:%s:%s', a.amortizacionid, a.pagocapital, a.pagointeres, a.pagoiva,
                              a.pagomoratorio, a.bonificacionnormal, a.bonificacionmoratoria), ',' ORDER BY a.amortizacionid)
       FROM amortizacion a WHERE a.prestamoid IN (SELECT id FROM k WHERE nombre ~ '^(L|G)')),
    (SELECT string_agg(format('%s:%s', x.cuenta, x.neto), ',' ORDER BY x.cuenta)
       FROM (SELECT btrim(m.cuenta) AS cuenta, sum(m.cargo - m.abono) AS neto
               FROM movipoliza m JOIN foliocaja f ON f.poliza = m.poliza
              WHERE f.folio IN (SELECT folio FROM folios) GROUP BY 1 HAVING sum(m.cargo - m.abono) <> 0) x));
$$;

-- One step of a case, in the order the cash desk sends it:
--   DI  disbursement of a loan into its client's account (A1 for L1, AAn for Gn)
--   AB  payment of instalment n of a loan, split as the individual payment computes it, with a
--       rebate of normal interest (importe); extra adds to its total
--   AU  the authorisation spent, after the payment whose rebate it allows
--   AG  the group payment: every member's row of scalculopagogrupo, with its guarantee
--   DE/RE  deposit or withdrawal on A1
--   CA  cancellation of the folio case n registered (CX: without concept)
--   SC  the setting a cancellation used to mark its own changes, set by the caller (a payment
--       made after it must still be recorded for its cancellation)
-- The cash count is the folio's net, counted as one transfer.
CREATE TEMP TABLE paso (caso integer, orden integer, accion text, ref text, importe numeric DEFAULT 0, n integer,
                        extra numeric DEFAULT 0);
CREATE FUNCTION pg_temp.ejecuta(p_caso integer) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
  v_folio bigint;
  v_p record;
  v_a record;
  v_g record;
  v_interes numeric;
  v_iva numeric;
  v_neto numeric;
  v_cancela boolean := false;
BEGIN
  -- Runs a case as one folio closed by its commit; returns 'ok' or the refusal.
  v_folio := utransaccionid(1);
  FOR v_p IN SELECT * FROM paso WHERE caso = p_caso ORDER BY orden LOOP
    CASE v_p.accion
      WHEN 'DI' THEN
        PERFORM fdispersacredito(v_folio, (SELECT cliente FROM prestamo WHERE prestamoid = pg_temp.k(v_p.ref)), 0,
                                 pg_temp.k(CASE v_p.ref WHEN 'L1' THEN 'A1' ELSE 'AA' || right(v_p.ref, 1) END), 'CJ1',
                                 current_date::text, '00', 0, 0, pg_temp.k(v_p.ref),
                                 (SELECT monto FROM prestamo WHERE prestamoid = pg_temp.k(v_p.ref)));
      WHEN 'AB' THEN
        SELECT * INTO v_a FROM amortizacion WHERE prestamoid = pg_temp.k(v_p.ref) AND noamortizacion = v_p.n;
        v_interes := v_a.interesnormal - v_p.importe;
        v_iva := v_interes * 0.16;
        PERFORM fabonoprestamo(v_folio, (SELECT cliente FROM prestamo WHERE prestamoid = v_a.prestamoid), 0, 0,
                               v_a.prestamoid, 'CJ1', current_date::text, v_a.capital, v_interes, 0, v_iva,
                               v_a.capital + v_interes + round(v_iva, 2) + v_p.extra,
                               v_a.capital + v_interes + round(v_iva, 2) + v_p.extra, 0);
        PERFORM uamortizacion(v_a.amortizacionid, v_a.capital, v_a.interesnormal, 0, v_a.pagoiva, v_a.pagoivamoratorio,
                              v_p.importe, 0);
      WHEN 'AU' THEN
        PERFORM uautorizacionestatus(pg_temp.k(v_p.ref),
                                     (SELECT clave FROM autorizacion WHERE autorizacionid = pg_temp.k(v_p.ref)));
      WHEN 'AG' THEN
        FOR v_g IN SELECT * FROM scalculopagogrupo(41, 'ZQG-1') LOOP
          PERFORM fabonoprestamo(v_folio, v_g.clienteid, v_g.integrante, 0, v_g.prestamoid, 'CJ1', current_date::text,
                                 v_g.capital, v_g.interes, v_g.moratorio, v_g.iva, v_g.pago, v_g.pago, 0);
          IF v_g.garantia > 0 AND v_g.contratogarantia > 0 THEN
            PERFORM fdeposito(v_folio, v_g.clienteid, v_g.integrante, v_g.contratogarantia, 'CJ1', current_date::text,
                              'RP', v_g.garantia, 0, 'GARANTIA');
          END IF;
        END LOOP;
      WHEN 'SC' THEN
        PERFORM set_config('zafre.cancelacion', '1', true);
      WHEN 'DE' THEN
        PERFORM fdeposito(v_folio, 1, 0, pg_temp.k('A1'), 'CJ1', current_date::text, 'ZQA', v_p.importe, 0, '');
      WHEN 'RE' THEN
        PERFORM fretiro(v_folio, 1, 0, pg_temp.k('A1'), 'CJ1', current_date::text, 'ZQA', v_p.importe, 0, '');
      WHEN 'CA', 'CX' THEN
        v_cancela := true;
        v_folio := fcanceladispercion(current_date::text, 'CJ1', (SELECT folio FROM folios WHERE caso = v_p.ref::integer),
                                      CASE v_p.accion WHEN 'CA' THEN 'ERROR DE CAPTURA' ELSE ' ' END, 'CJ1');
    END CASE;
  END LOOP;
  IF NOT v_cancela THEN
    SELECT coalesce((SELECT sum(m.deposito - m.retiro) FROM movimiento m WHERE m.folio = v_folio AND m.tipo <> 'DI'), 0)
           + coalesce((SELECT sum(a.total) FROM abono a WHERE a.folio = v_folio), 0)
      INTO v_neto;
    IF v_neto <> 0 THEN
      PERFORM itabulacion(1, 15, sign(v_neto), abs(v_neto), v_neto, '', '', '', v_folio);
    END IF;
  END IF;
  PERFORM tap.al_confirmar_prestamos();
  INSERT INTO folios VALUES (p_caso, v_folio);
  RETURN 'ok';
EXCEPTION WHEN raise_exception THEN
  RETURN SQLERRM;
END;
$$;

-- The cases, each with the refusal expected (or 'ok'), and after it: A1's balance, the status of
-- L1 and of G1, the instalments of L1 paid and its rebates of normal interest.
CREATE TEMP TABLE caso (caso integer, esperado text, a1 numeric, l1 integer, g1 integer, pagadas integer,
                        bonificado numeric);
INSERT INTO caso VALUES
  (1,  'ok',                                                                   6100, 3, 2, 1, 60),
  (2,  'El préstamo ZQP-1 ya fue dispersado (folio %)',                        6100, 3, 2, 1, 60),
  (3,  'El préstamo ZQG-1 ya fue dispersado (folio %)',                        6100, 3, 2, 1, 60),
  (4,  'ok',                                                                   6100, 3, 3, 1, 60),
  (5,  'La bonificación de interés normal del préstamo ZQP-1 (101.00) excede lo autorizado (100.00)',
                                                                               6100, 3, 3, 1, 60),
  (6,  'ok',                                                                   6100, 3, 3, 2, 100),
  (7,  'El abono al préstamo ZQP-1 no corresponde a las amortizaciones pagadas%', 6100, 3, 3, 2, 100),
  (8,  'El desglose del abono no suma su total%',                              6100, 3, 3, 2, 100),
  (9,  'La bonificación de interés normal del préstamo ZQG-1 (10.00) excede lo autorizado (0.00)',
                                                                               6100, 3, 3, 2, 100),
  (10, 'ok',                                                                   6100, 3, 3, 3, 100),
  (11, 'ok',                                                                   6100, 3, 3, 3, 100),
  (12, 'ok',                                                                   7100, 3, 3, 3, 100),
  (13, 'ok',                                                                    100, 3, 3, 3, 100),
  -- the cancellations: money already withdrawn, a payment before a later one, a disbursement
  -- whose loan has payments, no concept; then in an order the rules allow, each once
  (14, 'No puede cancelarse el folio %: el contrato ZQA % tiene 100.00 y cancelar el folio lo dejaría con -900.00; ya no cuenta con los 1,000.00 que el folio depositó. Cancele antes el folio %, posterior, de ese contrato',
                                                                                100, 3, 3, 3, 100),
  (15, 'No puede cancelarse el folio %: el préstamo ZQP-1 tiene un abono posterior vigente (folio %); cancele primero ese folio',
                                                                                100, 3, 3, 3, 100),
  (16, 'No puede cancelarse el folio %: el préstamo ZQP-1 ya tiene abonos vigentes; cancele primero sus abonos',
                                                                                100, 3, 3, 3, 100),
  (17, 'No ha especificado el concepto de la cancelación',                      100, 3, 3, 3, 100),
  (18, 'ok',                                                                    100, 3, 3, 3, 100),
  (19, 'El folio % ya fue cancelado (folio de cancelación %)',                  100, 3, 3, 3, 100),
  (20, 'El folio % es la cancelación del folio %: no puede cancelarse',         100, 3, 3, 3, 100),
  (21, 'ok',                                                                   7100, 3, 3, 3, 100),
  (22, 'ok',                                                                   6100, 3, 3, 3, 100),
  (23, 'ok',                                                                   6100, 3, 3, 2, 100),
  (24, 'ok',                                                                   6100, 3, 3, 1, 60),
  (25, 'ok',                                                                   6100, 3, 2, 1, 60),
  (26, 'ok',                                                                      0, 2, 2, 0, 0);

INSERT INTO paso (caso, orden, accion, ref, importe, n, extra) VALUES
  -- a disbursement, a payment with a rebate and a deposit under one folio (three receipts)
  (1, 1, 'DI', 'L1', 0, NULL, 0), (1, 2, 'AB', 'L1', 60, 1, 0), (1, 3, 'AU', 'AUT', 0, NULL, 0),
  (1, 4, 'DE', NULL, 100, NULL, 0),
  -- a loan disbursed twice: in another folio, and twice in one cart
  (2, 1, 'DI', 'L1', 0, NULL, 0),
  (3, 1, 'DI', 'G1', 0, NULL, 0), (3, 2, 'DI', 'G1', 0, NULL, 0),
  (4, 1, 'DI', 'G1', 0, NULL, 0), (4, 2, 'DI', 'G2', 0, NULL, 0), (4, 3, 'DI', 'G3', 0, NULL, 0),
  (4, 4, 'DI', 'G4', 0, NULL, 0),
  -- rebates beyond the authorisation, within it; an instalment paid twice; a split that does not
  -- add up; a rebate on a loan without authorisation
  (5, 1, 'AB', 'L1', 41, 2, 0),
  (6, 1, 'AB', 'L1', 40, 2, 0),
  (7, 1, 'AB', 'L1', 0, 2, 0),
  (8, 1, 'AB', 'L1', 0, 3, 1),
  (9, 1, 'AB', 'G1', 10, 1, 0),
  (10, 0, 'SC', NULL, 0, NULL, 0), (10, 1, 'AB', 'L1', 0, 3, 0),
  -- the group pays with guarantees
  (11, 1, 'AG', NULL, 0, NULL, 0),
  (12, 1, 'DE', NULL, 1000, NULL, 0),
  (13, 1, 'RE', NULL, 7000, NULL, 0),
  (14, 1, 'CA', '12', 0, NULL, 0),
  (15, 1, 'CA', '6', 0, NULL, 0),
  (16, 1, 'CA', '1', 0, NULL, 0),
  (17, 1, 'CX', '11', 0, NULL, 0),
  (18, 1, 'CA', '11', 0, NULL, 0),
  (19, 1, 'CA', '11', 0, NULL, 0),
  (20, 1, 'CA', '18', 0, NULL, 0),
  (21, 1, 'CA', '13', 0, NULL, 0),
  (22, 1, 'CA', '12', 0, NULL, 0),
  (23, 1, 'CA', '10', 0, NULL, 0),
  (24, 1, 'CA', '6', 0, NULL, 0),
  (25, 1, 'CA', '4', 0, NULL, 0),
  (26, 1, 'CA', '1', 0, NULL, 0);

CREATE TEMP TABLE antes AS SELECT pg_temp.estado() AS estado;
CREATE TEMP TABLE grupo_antes AS SELECT * FROM scalculopagogrupo(41, 'ZQG-1');

-- Each case with its outcome and the state it leaves; captured as it runs, since a case sees
-- what the earlier ones left.
CREATE TEMP TABLE resultado AS SELECT caso, NULL::text AS obtenido, NULL::text AS estado, NULL::text AS tras
  FROM caso WHERE false;
DO $$
DECLARE
  v_c record;
  v_r text;
BEGIN
  FOR v_c IN SELECT * FROM caso ORDER BY caso LOOP
    v_r := pg_temp.ejecuta(v_c.caso);
    INSERT INTO resultado VALUES (v_c.caso, v_r,
      format('%s %s %s %s %s', (SELECT saldo FROM contrato WHERE contratoid = pg_temp.k('A1')),
             (SELECT estatus FROM prestamo WHERE prestamoid = pg_temp.k('L1')),
             (SELECT estatus FROM prestamo WHERE prestamoid = pg_temp.k('G1')),
             (SELECT count(*) FROM amortizacion WHERE prestamoid = pg_temp.k('L1') AND pagocapital = capital),
             (SELECT sum(bonificacionnormal) FROM amortizacion WHERE prestamoid = pg_temp.k('L1'))::numeric(14,2)),
      pg_temp.estado());
    IF v_c.caso = 1 THEN
      CREATE TEMP TABLE recibos AS
        SELECT (SELECT count(*) FROM rfichadisperciont(f.folio, 'CJ1')) AS dispersion,
               (SELECT count(*) FROM rfichaprestamot(f.folio, 'CJ1')) AS pago,
               (SELECT count(*) FROM rfoliot(f.folio, 'CJ1')) AS caja,
               (SELECT r FROM rfichaprestamot(f.folio, 'CJ1') r) AS texto
          FROM folios f WHERE f.caso = 1;
    ELSIF v_c.caso = 4 THEN
      CREATE TEMP TABLE tras_dispersion AS SELECT * FROM scalculopagogrupo(41, 'ZQG-1');
    ELSIF v_c.caso = 11 THEN
      CREATE TEMP TABLE tras_grupo AS
        SELECT (SELECT string_agg(format('%s:%s', c.contratoid, c.saldo), ',' ORDER BY c.contratoid) FROM contrato c
                 WHERE c.contratoid IN (SELECT id FROM k WHERE nombre ~ '^RP')) AS rp,
               (SELECT count(*) FROM amortizacion a WHERE a.prestamoid IN (SELECT id FROM k WHERE nombre ~ '^G')
                   AND a.noamortizacion = 1 AND a.pagocapital = a.capital AND a.pagointeres = a.interesnormal) AS pagadas,
               (SELECT count(*) FROM rfoliogarantiagrupot((SELECT folio FROM folios WHERE caso = 11), 'CJ1')) AS recibo;
    END IF;
  END LOOP;
END $$;

SELECT CASE WHEN c.esperado = 'ok' THEN is(r.obtenido, 'ok', format('case %s is registered', c.caso))
            ELSE matches(r.obtenido, '^' || replace(replace(replace(c.esperado, '(', '\('), ')', '\)'), '%', '.*') || '$',
                         format('case %s is refused: %s', c.caso, c.esperado)) END
  FROM caso c JOIN resultado r USING (caso) ORDER BY c.caso;

SELECT is_empty($$
  SELECT c.caso, r.estado, format('%s %s %s %s %s', c.a1, c.l1, c.g1, c.pagadas, c.bonificado::numeric(14,2))
    FROM caso c JOIN resultado r USING (caso)
   WHERE r.estado <> format('%s %s %s %s %s', c.a1::numeric(14,2), c.l1, c.g1, c.pagadas, c.bonificado::numeric(14,2))
$$, 'after every case: the account, the loans, the instalments paid and the rebates are as expected');

-- A refused case leaves nothing: the state after it is the state after the case before.
SELECT is_empty($$
  SELECT r.caso FROM resultado r JOIN resultado p ON p.caso = r.caso - 1
   WHERE r.obtenido <> 'ok' AND r.tras <> p.tras
$$, 'a refused registration or cancellation changes nothing');

-- One folio: the disbursement, the payment and the deposit each print their receipt.
SELECT is((SELECT (dispersion, pago, caja)::text FROM recibos), '(1,1,1)', 'a disbursement, a payment and a deposit under one folio give three receipts');
SELECT matches((SELECT texto FROM recibos), 'AMORTIZACIONES PAGADAS +1 DE 12', 'the payment receipt counts the instalment it paid');
SELECT is((SELECT a.abonoid FROM autorizacion a WHERE a.autorizacionid = pg_temp.k('AUT')),
          (SELECT b.abonoid FROM abono b WHERE b.folio = (SELECT folio FROM folios WHERE caso = 1)),
          'the rebate''s authorisation is bound to the payment it was spent with');

-- The group pays: four members, each its first instalment, with a guarantee of (600 - 500) / 12.
SELECT is((SELECT count(*)::integer FROM grupo_antes), 0, 'a group loan not yet disbursed has no payment to compute');
SELECT is((SELECT array_agg(garantia ORDER BY integrante)::text FROM tras_dispersion), '{8.33,8.33,8.33,8.33}',
          'the guarantee is the reciprocity the RP account lacks, spread over the instalments owed');
SELECT is_empty($$SELECT * FROM tras_dispersion
                   WHERE subtotal <> capital + interes + moratorio + iva OR pago <> subtotal OR total <> pago + garantia
                      OR noamortizacion <> 1 OR contratogarantia = 0$$,
                'each member row adds up: subtotal, payment and total');
SELECT is((SELECT (pagadas, recibo)::text FROM tras_grupo), '(4,1)', 'the group payment paid the four first instalments and printed the guarantee receipt');
SELECT is((SELECT rp FROM tras_grupo),
          (SELECT string_agg(format('%s:%s', c.contratoid, c.saldo + 8.33), ',' ORDER BY c.contratoid) FROM contrato c
            WHERE c.contratoid IN (SELECT id FROM k WHERE nombre ~ '^RP')),
          'each RP account received its guarantee (and gave it back when the folio was cancelled)');

-- Everything cancelled: loans, contracts, instalments and ledger as they were.
SELECT is(pg_temp.estado(), (SELECT estado FROM antes), 'after every folio is cancelled the loans, accounts, instalments and ledger are back as before');
SELECT is_empty($$
  SELECT f.folio FROM folios f JOIN foliocaja o ON o.folio = f.folio
    JOIN LATERAL (SELECT sum(m.cargo) AS c, sum(m.abono) AS a FROM movipoliza m WHERE m.poliza = o.poliza) s ON true
   WHERE o.poliza > 0 AND s.c <> s.a
$$, 'every voucher, original or reversing, balances');
SELECT is_empty($$
  SELECT o.folio FROM foliocaja o
   WHERE o.folio IN (SELECT folio FROM folios) AND o.foliocancelado IS NULL
     AND (o.estatus <> 0 OR o.usuariocancela <> 'CJ1' OR o.fechacancela IS NULL OR o.conceptocancela <> 'ERROR DE CAPTURA'
          OR NOT EXISTS (SELECT 1 FROM foliocaja c WHERE c.folio = o.foliocancelacion AND c.foliocancelado = o.folio
                            AND c.serie = 'CJ1' AND c.fecha = current_date))
$$, 'each cancelled folio names who cancelled it, when, why and the folio that reversed it');
SELECT is_empty($$
  SELECT o.folio FROM foliocaja o WHERE o.folio IN (SELECT folio FROM folios) AND o.foliocancelado IS NULL
     AND coalesce((SELECT sum(t.importe) FROM tabulacion t WHERE t.transaccion = o.folio), 0)
         + coalesce((SELECT sum(t.importe) FROM tabulacion t WHERE t.transaccion = o.foliocancelacion), 0) <> 0
$$, 'the cancelling folio counts back the cash the cancelled one counted, and the original count stays');
SELECT is((SELECT count(*)::integer FROM abono WHERE folio IN (SELECT folio FROM folios) AND estatus = 1), 0,
          'no payment of the test is left in force');
-- Folio 1 put two deposits into A1, so its cancellation writes two reversals of one account.
SELECT is_empty($$
  SELECT x.movimientoid FROM (
    SELECT m.movimientoid, m.folio, m.saldo, m.deposito - m.retiro AS neto,
           lag(m.saldo) OVER w AS anterior, lag(m.folio) OVER w AS folioanterior
      FROM movimiento m WHERE m.contratoid IN (SELECT id FROM k)
    WINDOW w AS (PARTITION BY m.contratoid ORDER BY m.movimientoid)) x
   WHERE x.folio IN (SELECT folio FROM folios) AND x.folioanterior IN (SELECT folio FROM folios)
     AND x.saldo <> x.anterior + x.neto
$$, 'each movement, reversals included, leaves the balance of the one before it moved by its own amount');
SELECT is_empty($$
  SELECT o.folio FROM foliocaja o
   WHERE o.folio IN (SELECT folio FROM folios) AND o.foliocancelado IS NOT NULL
     AND NOT EXISTS (SELECT 1 FROM public.foliotransaccion r
                      WHERE r.sucursal = o.sucursal AND r.folio = o.folio AND r.utilizado AND r.serie = 'CJ1')
$$, 'each cancelling folio is in the folio register as used, drawn by the teller who cancelled');

-- The readers.
SELECT is((SELECT array_agg(clave ORDER BY clave)::text FROM sprestamosxdispersar(1) WHERE clave LIKE 'ZQ%'), '{ZQP-1}',
          'the client''s loan awaiting disbursement is listed again after its cancellation');
SELECT is((SELECT array_agg(format('%s:%s:%s:%s', integrante, clave, monto, contratoid = pg_temp.k('AA' || integrante))
                            ORDER BY integrante)::text FROM sprestamosxdispersarg('ZQG-3')),
          '{1:ZQG-1:1000.00:t,2:ZQG-2:1000.00:t,3:ZQG-3:1000.00:t,4:ZQG-4:1000.00:t}',
          'from one member''s key, every member loan of the group with its AA account');
SELECT is((SELECT count(*)::integer FROM sprestamosxdispersarg('')), 0, 'an empty key gives no member loan');
SELECT is((SELECT count(*)::integer FROM sprestamosxdispersarg('ZQP-1')), 1, 'an individual loan is its own group');

-- The balance inquiries equal the sums of the movements; the detail keeps the running balance.
SELECT is_empty($$
  SELECT s.contratoid FROM sconsultasaldo(41, to_char(current_date, 'DD/MM/YYYY')) s
   WHERE s.saldo <> (SELECT coalesce(sum(m.deposito - m.retiro), 0) FROM movimiento m WHERE m.contratoid = s.contratoid)
      OR s.saldo <> (SELECT c.saldo FROM contrato c WHERE c.contratoid = s.contratoid)
$$, 'each holding''s balance today is the sum of its movements and the balance its contract keeps');
SELECT is((SELECT saldo FROM sconsultasaldo(1, to_char(current_date - 1, 'DD/MM/YYYY')) WHERE contratoid = pg_temp.k('A1')),
          0.00, 'a balance at yesterday leaves out today''s movements');
SELECT throws_ok($$SELECT * FROM sconsultasaldo(1, to_char(current_date, 'YYYY-MM-DD'))$$, 'P0001', NULL,
                 'the inquiry date is read day first and refused in another form');
SELECT is((SELECT array_agg(saldo ORDER BY n)::text
             FROM (SELECT d.saldo, row_number() OVER () AS n
                     FROM sconsultasaldod(1, 'zqa', pg_temp.k('A1')) d) x),
          (SELECT array_agg(m.saldo ORDER BY m.movimientoid)::text FROM movimiento m WHERE m.contratoid = pg_temp.k('A1')),
          'the detail of an account shows its movements in order with the balance each left');
SELECT is((SELECT count(*)::integer FROM sconsultasaldod(2, 'ZQA', pg_temp.k('A1'))), 0,
          'another client''s account shows no movement');
SELECT is((SELECT count(*)::integer FROM sconsultasaldod(1, 'ZQB', pg_temp.k('A1'))), 0,
          'the account asked under another product shows no movement');

-- A disbursement and two payments in force: the principal left after each.
INSERT INTO paso (caso, orden, accion, ref, importe, n) VALUES
  (101, 1, 'DI', 'L1', 0, NULL), (101, 2, 'AB', 'L1', 0, 1), (101, 3, 'AB', 'L1', 0, 2);
SELECT is(pg_temp.ejecuta(101), 'ok', 'L1 disbursed again and paid twice in one folio');
SELECT is((SELECT array_agg(d.saldo ORDER BY d.saldo DESC)::text FROM sconsultasaldoprestamosd(pg_temp.k('L1')) d),
          (SELECT ARRAY[6000, 6000 - a1.capital, 6000 - a1.capital - a2.capital]::numeric(14,2)[]::text
             FROM amortizacion a1, amortizacion a2
            WHERE a1.prestamoid = pg_temp.k('L1') AND a1.noamortizacion = 1 AND a2.prestamoid = pg_temp.k('L1')
              AND a2.noamortizacion = 2),
          'the loan''s detail: its disbursement and each payment with the principal left (cancelled ones left out)');
SELECT is((SELECT (capital, total)::text FROM sconsultasaldoprestamos(1, to_char(current_date, 'DD/MM/YYYY'))
            WHERE prestamoid = pg_temp.k('L1')),
          (SELECT (sum(a.capital - a.pagocapital), sum(a.capital - a.pagocapital))::text
             FROM amortizacion a WHERE a.prestamoid = pg_temp.k('L1')),
          'what the loan owes today: its unpaid principal, no instalment due yet');
SELECT is((SELECT array_agg(g.folio)::text FROM sconsultasaldoprestamosdgrupales(pg_temp.k('L1')) g),
          (SELECT ARRAY[folio]::text FROM folios WHERE caso = 101),
          'a loan''s payments by folio: one row for the folio with both payments');

-- The kind of a folio for the cancellation dialog.
SELECT is((SELECT tipo FROM ftipodefolio((SELECT folio FROM folios WHERE caso = 101)::integer, 'CJ1',
                                         current_date::text)), 1, 'a folio that disbursed is of kind 1');
SELECT is((SELECT count(*)::integer FROM ftipodefolio(0, 'CJ1', current_date::text)), 0,
          'no folio, no kind: the dialog says it does not exist');

-- What a payment applies is checked against what its loan owes, the IVA included: the IVA
-- carried is recorded once, whether or not the caller already marked it paid on the instalment.
-- Each case pays instalment n of a loan in a folio of its own: its principal and interest when
-- asked, with their IVA, plus what the columns "mas" add to the split (and the total). The caller
-- writes the instalment (a single loan) with what it pays; "marca" also marks its IVA paid.
-- The group members' loans are disbursed first (case 210).
CREATE TEMP TABLE pago_iva (caso integer, ref text, n integer, capital boolean, interes boolean, marca boolean,
                            mascapital numeric, masinteres numeric, masmoratorio numeric, masiva numeric,
                            esperado text);
INSERT INTO pago_iva VALUES
  -- the interest of instalment 3 with its IVA already marked paid, then its principal
  (201, 'L1', 3, false, true,  true,  0, 0, 0, 0, 'ok'),
  (202, 'L1', 3, true,  false, false, 0, 0, 0, 0, 'ok'),
  -- IVA beyond what the interest carries; IVA with no interest; IVA marked with none paid
  (203, 'L1', 4, true,  true,  false, 0, 0, 0, 50, 'El IVA del abono al préstamo ZQP-1 (%) excede el que causan el interés normal y moratorio que paga (%): corrija el desglose'),
  (204, 'L1', 4, true,  false, false, 0, 0, 0, 10, 'El IVA del abono al préstamo ZQP-1 (10.00) excede el que causan el interés normal y moratorio que paga (0.00): corrija el desglose'),
  (205, 'L1', 4, true,  false, true,  0, 0, 0, 0, 'El IVA marcado como pagado en las amortizaciones del préstamo ZQP-1 (%) no corresponde al IVA de su abono (0.00): marque sólo el capital y los intereses pagados'),
  -- more than the loan owes of each part, and a negative amount of each
  (206, 'L1', 4, true,  true,  false, 100000, 0, 0, 0, 'El abono de capital (%) excede el saldo del préstamo ZQP-1 (%)'),
  (207, 'L1', 4, true,  true,  false, 0, 100000, 0, 16000, 'El abono de interés normal (%) excede el que adeuda el préstamo ZQP-1 (%)'),
  (208, 'L1', 4, true,  true,  false, 0, 0, 5, 0.80, 'El abono de interés moratorio (5.00) excede el que adeuda el préstamo ZQP-1 (0.00)'),
  (209, 'L1', 4, false, true,  false, -1, 0, 0, 0, 'El capital del abono no puede ser negativo (-1.00)'),
  (211, 'L1', 4, true,  false, false, 0, -1, 0, 0, 'El interés del abono no puede ser negativo (-1.00)'),
  (212, 'L1', 4, true,  false, false, 0, 0, -1, 0, 'El moratorio del abono no puede ser negativo (-1.00)'),
  (213, 'L1', 4, false, false, false, 5, 0, 0, -1, 'El IVA del abono no puede ser negativo (-1.00)'),
  -- the whole instalment, as the cash desk sends it
  (214, 'L1', 4, true,  true,  false, 0, 0, 0, 0, 'ok'),
  -- a group member's share: IVA beyond its interest's, then as the group payment computes it
  (215, 'G1', 1, true,  true,  false, 0, 0, 0, 20, 'El IVA del abono al préstamo ZQG-1 (%) excede el que causan el interés normal y moratorio que paga (%): corrija el desglose'),
  (216, 'G1', 1, true,  true,  false, 0, 0, 0, 0, 'ok');
INSERT INTO paso (caso, orden, accion, ref, importe, n) VALUES
  (210, 1, 'DI', 'G1', 0, NULL), (210, 2, 'DI', 'G2', 0, NULL), (210, 3, 'DI', 'G3', 0, NULL), (210, 4, 'DI', 'G4', 0, NULL);

CREATE FUNCTION pg_temp.paga_iva(p_caso integer) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
  v_c pago_iva;
  v_a amortizacion;
  v_capital numeric;
  v_interes numeric;
  v_iva numeric;
  v_total numeric;
  v_folio bigint;
BEGIN
  -- Runs a case of pago_iva as one folio closed by its commit; returns 'ok' or the refusal.
  SELECT * INTO v_c FROM pago_iva WHERE caso = p_caso;
  SELECT * INTO v_a FROM amortizacion WHERE prestamoid = pg_temp.k(v_c.ref) AND noamortizacion = v_c.n;
  v_capital := CASE WHEN v_c.capital THEN v_a.capital - v_a.pagocapital ELSE 0 END;
  v_interes := CASE WHEN v_c.interes THEN v_a.interesnormal - v_a.pagointeres ELSE 0 END;
  v_iva := round(v_interes * 0.16, 2) + v_c.masiva;
  v_total := v_capital + v_interes + v_iva + v_c.mascapital + v_c.masinteres + v_c.masmoratorio;
  v_folio := utransaccionid(1);
  PERFORM fabonoprestamo(v_folio, (SELECT cliente FROM prestamo WHERE prestamoid = v_a.prestamoid),
                         CASE WHEN v_c.ref LIKE 'G%' THEN right(v_c.ref, 1)::integer ELSE 0 END, 0, v_a.prestamoid,
                         'CJ1', current_date::text, v_capital + v_c.mascapital, v_interes + v_c.masinteres,
                         v_c.masmoratorio, v_iva, v_total, v_total, 0);
  IF v_c.ref LIKE 'L%' THEN
    PERFORM uamortizacion(v_a.amortizacionid, v_a.pagocapital + v_capital, v_a.pagointeres + v_interes,
                          v_a.pagomoratorio, CASE WHEN v_c.marca THEN v_a.iva ELSE v_a.pagoiva END, v_a.pagoivamoratorio,
                          v_a.bonificacionnormal, v_a.bonificacionmoratoria);
  END IF;
  PERFORM itabulacion(1, 15, 1, v_total, v_total, '', '', '', v_folio);
  PERFORM tap.al_confirmar_prestamos();
  INSERT INTO folios VALUES (p_caso, v_folio);
  RETURN 'ok';
EXCEPTION WHEN raise_exception THEN
  RETURN SQLERRM;
END;
$$;

-- The state each case leaves: every instalment of L1 and G1 with what it has paid of principal,
-- interest and each IVA, and the IVA its payments in force carried.
CREATE TEMP TABLE resultado_iva (caso integer, obtenido text, tras text);
DO $$
DECLARE
  v_caso integer;
  v_r text;
BEGIN
  FOR v_caso IN SELECT caso FROM pago_iva UNION SELECT 210 ORDER BY 1 LOOP
    v_r := CASE WHEN v_caso = 210 THEN pg_temp.ejecuta(210) ELSE pg_temp.paga_iva(v_caso) END;
    INSERT INTO resultado_iva VALUES (v_caso, v_r,
      (SELECT string_agg(format('%s:%s:%s:%s:%s', a.amortizacionid, a.pagocapital, a.pagointeres, a.pagoiva,
                                a.pagoivamoratorio), ',' ORDER BY a.amortizacionid)
         FROM amortizacion a WHERE a.prestamoid IN (pg_temp.k('L1'), pg_temp.k('G1')))
      || ' / ' || (SELECT sum(b.iva) FROM abono b WHERE b.prestamoid IN (pg_temp.k('L1'), pg_temp.k('G1')) AND b.estatus = 1));
  END LOOP;
END $$;

SELECT is_empty($$
  SELECT c.caso, c.esperado, r.obtenido FROM pago_iva c JOIN resultado_iva r USING (caso)
   WHERE r.obtenido !~ ('^' || replace(replace(replace(c.esperado, '(', '\('), ')', '\)'), '%', '.*') || '$')
  UNION ALL
  SELECT r.caso, 'ok', r.obtenido FROM resultado_iva r WHERE r.caso = 210 AND r.obtenido <> 'ok'
  UNION ALL
  SELECT r.caso, 'sin cambios', r.tras FROM resultado_iva r JOIN resultado_iva p ON p.caso = (SELECT max(x.caso) FROM resultado_iva x WHERE x.caso < r.caso)
   WHERE r.obtenido <> 'ok' AND r.tras <> p.tras
$$, 'each payment is registered or refused as expected, and a refused one changes nothing');

-- The IVA marked paid by the caller was recorded once: instalment 3 has its IVA and nothing of
-- default interest's, and its principal could still be paid; every instalment paid whole has its
-- IVA, and the IVA on the instalments is the IVA the payments in force carried.
SELECT is((SELECT format('%s %s %s', a.pagoiva = a.iva, a.pagoivamoratorio, a.pagocapital = a.capital)
             FROM amortizacion a WHERE a.prestamoid = pg_temp.k('L1') AND a.noamortizacion = 3),
          't 0.00 t', 'the IVA the caller marked paid is recorded once, and the instalment takes its next payment');
SELECT is((SELECT format('%s %s %s %s', count(*), count(*) FILTER (WHERE a.pagoiva <> a.iva), sum(a.pagoivamoratorio),
                         sum(a.pagoiva) = (SELECT sum(b.iva) FROM abono b
                                            WHERE b.prestamoid IN (pg_temp.k('L1'), pg_temp.k('G1')) AND b.estatus = 1))
             FROM amortizacion a WHERE a.prestamoid IN (pg_temp.k('L1'), pg_temp.k('G1')) AND a.pagocapital = a.capital
                                   AND a.pagointeres = a.interesnormal AND a.bonificacionnormal = 0),
          '5 0 0.00 t', 'each instalment paid whole holds its own IVA, and no more than its payments carried');

SELECT * FROM finish();
ROLLBACK;
