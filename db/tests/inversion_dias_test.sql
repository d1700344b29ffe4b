-- An investment earns interest only for the days its money was there: from the day its deposit
-- is registered when that is after the contract's date, whatever date the promoter gave the
-- contract; its maturity and rate stay. Its settlement, "Procesar vencimientos", the investment
-- balances and the reinvestment count the same days, checked here against plain arithmetic over
-- the movements. A settlement by a user is of the server's day. A cash movement dated an earlier
-- day on which the session was already open is told as an operation captured before midnight.
-- A folio refused for what it would leave on a contract says what would let it be cancelled.
-- An investment re-dated in the editor before its funding earns from the later of its new date and
-- its funding day, is listed with no negative days, interest or ISR, and settles at its maturity;
-- the upgrade (migration 1643) mends the ones the previous writers left with a stale start.
-- The users are the demo's, logged in as the program does: PROMOTOR1 opens, CAJERO funds and
-- cancels, ADMIN settles.
BEGIN;
SELECT plan(51);

\ir apoyo/folios.sql

-- Runs statements as a demo user logged in with his series, then closes the cash folio as its
-- commit would (when one was drawn); returns the value of the last statement's first column.
CREATE FUNCTION pg_temp.como(p_rol text, p_serie text, p_sentencias text[]) RETURNS text LANGUAGE plpgsql AS $f$
DECLARE
  v_sentencia text;
  v_valor text;
BEGIN
  EXECUTE format('SET SESSION AUTHORIZATION %I', p_rol);
  IF flogin(1, p_serie) <> 1 THEN
    RAISE EXCEPTION 'el sistema no aceptó la sesión de %', p_rol;
  END IF;
  FOREACH v_sentencia IN ARRAY p_sentencias LOOP
    EXECUTE v_sentencia INTO v_valor;
  END LOOP;
  RESET SESSION AUTHORIZATION;
  PERFORM tap.al_confirmar();
  RETURN v_valor;
END;
$f$;

-- CAJERO's folio of deposits into contracts: each (contract, amount) in cash, counted in 
-- transfers. Returns the folio.
CREATE FUNCTION pg_temp.deposita(p_contratos bigint[], p_importes numeric[]) RETURNS bigint LANGUAGE plpgsql AS $f$
DECLARE
  v_folio bigint;
  v_sentencias text[] := ARRAY['SELECT set_config(''prueba.folio'', utransaccionid(1)::text, true)'];
BEGIN
  FOR v_i IN 1 .. cardinality(p_contratos) LOOP
    -- The teller reads no table: the contract's client and product go in the statement.
    v_sentencias := v_sentencias || (SELECT format(
      $$SELECT fdeposito(current_setting('prueba.folio')::bigint, %s, 0, %s, 'CJ1', %L, %L, %s, %s, 'DEPOSITO')$$,
      c.clienteid, c.contratoid, to_char(current_date, 'YYYY-MM-DD'), c.producto, p_importes[v_i], p_importes[v_i])
      FROM contrato c WHERE c.contratoid = p_contratos[v_i]);
  END LOOP;
  v_sentencias := v_sentencias || format(
    $$SELECT itabulacion(1, 15, 1, %s, %s, '', '', '', current_setting('prueba.folio')::bigint)$$,
    (SELECT sum(x) FROM unnest(p_importes) x), (SELECT sum(x) FROM unnest(p_importes) x))
    || ARRAY['SELECT current_setting(''prueba.folio'')'];
  v_folio := pg_temp.como('CAJERO', 'CJ1', v_sentencias)::bigint;
  RETURN v_folio;
END;
$f$;

-- PROMOTOR1's PAG contract of client 127 for 100,000.00 at 6.5 %, from p_fecha to p_vencimiento.
CREATE FUNCTION pg_temp.contrato(p_fecha date, p_vencimiento date) RETURNS bigint LANGUAGE sql AS $f$
  SELECT pg_temp.como('PROMOTOR1', 'PR1', ARRAY[format(
    $$SELECT icontrato(1, 'PR1', 'PAG', 0, 127, 'PR1', 0, 0, %L, %L, 100000, 6.5, 1, %L, 0, 0, 0, 4)$$,
    p_fecha, p_vencimiento, p_fecha)])::bigint;
$f$;

-- What the server settles: "Procesar vencimientos"' row of an investment, settled as ADMIN with
-- its figures and today's date.
CREATE FUNCTION pg_temp.liquida(p_id bigint, p_fecha date DEFAULT current_date) RETURNS bigint LANGUAGE sql AS $f$
  SELECT pg_temp.como('ADMIN', 'ADM', ARRAY[format(
    $$SELECT fretiroinversion(v.clave, v.id, 'ADM', %L, v.tp, v.monto, v.interesneto, v.isr, v.diasp, 0)
        FROM sprocesarvencimientos(1) v WHERE v.id = %s$$, to_char(p_fecha, 'DD/MM/YYYY'), p_id)])::bigint;
$f$;

-- The gross interest of an amount for some days at 6.5 %, on a 360-day year.
CREATE FUNCTION pg_temp.interes(p_monto numeric, p_dias integer) RETURNS numeric LANGUAGE sql AS $f$
  SELECT round(p_monto * 6.5 / 100 * p_dias / 360, 2);
$f$;

-- 1. Dated 90 days back, maturing today, funded today: its money was there for no day.
CREATE TEMP TABLE k AS
  SELECT pg_temp.contrato(current_date - 90, current_date) AS atrasado, NULL::bigint AS tarde, NULL::bigint AS vence;
DO $$ BEGIN PERFORM pg_temp.deposita(ARRAY[atrasado], ARRAY[100000]) FROM k; END $$;
SELECT results_eq(
  $$SELECT v.diasp, v.interesbruto, v.isr, v.interesneto FROM sprocesarvencimientos(1) v, k WHERE v.id = k.atrasado$$,
  $$VALUES (0, 0.00, 0.00, 0.00)$$,
  'an investment dated 90 days back and funded today is due today with 0 days and no interest');
SELECT results_eq(
  $$SELECT r.diasp, r.interesbruto FROM rsaldosinversiones(1, to_char(current_date, 'YYYY-MM-DD'), 'CEN000127', 'CEN000127', 'PAG', '') r
     WHERE r.inicio = current_date - 90$$,
  $$VALUES (0, 0.00)$$,
  'the investment balances count it with 0 days and no interest');
CREATE TEMP TABLE aa AS SELECT c.contratoid, c.saldo FROM contrato c WHERE c.clienteid = 127 AND c.producto = 'AA' AND c.estatus = 1
                       ORDER BY c.contratoid LIMIT 1;
DO $$ BEGIN PERFORM pg_temp.liquida(atrasado) FROM k; END $$;
SELECT results_eq(
  $$SELECT m.fecha, m.deposito FROM movimiento m, k
     WHERE m.tipo = 'AL' AND m.liquidacionid = (SELECT l.liquidacionid FROM liquidacioninversion l WHERE l.contratoid = k.atrasado)$$,
  $$VALUES (current_date, 100000.00)$$,
  'settled today, the client''s savings receive the capital alone, today');
SELECT is((SELECT c.saldo - aa.saldo FROM contrato c JOIN aa USING (contratoid)), 100000.00::numeric,
          'the savings account grows by the capital alone');

-- 2. Dated 10 days back, maturing in 30, funded today: it earns 30 days, not 40, at its rate.
UPDATE k SET tarde = pg_temp.contrato(current_date - 10, current_date + 30);
DO $$ BEGIN PERFORM pg_temp.deposita(ARRAY[tarde], ARRAY[100000]) FROM k; END $$;
SELECT results_eq(
  $$SELECT c.fecha, c.vencimiento, c.ultimopagointeres, c.tasa FROM contrato c JOIN k ON c.contratoid = k.tarde$$,
  $$VALUES (current_date - 10, current_date + 30, current_date, 6.5000)$$,
  'funded 10 days after its date, it earns from the funding day; its date, maturity and rate stay');
SELECT results_eq(
  $$SELECT r.diasp, r.interesbruto FROM rsaldosinversiones(1, to_char(current_date + 30, 'YYYY-MM-DD'), 'CEN000127', 'CEN000127', 'PAG', '') r
     WHERE r.inicio = current_date - 10$$,
  $$VALUES (30, pg_temp.interes(100000, 30))$$,
  'at its maturity the balances count 30 days of interest, from the day its money came in');
-- Its days as plain SQL over its movements: from its funding movement to its maturity.
SELECT is((SELECT c.vencimiento - max(m.fecha) FROM contrato c JOIN k ON c.contratoid = k.tarde
             JOIN movimiento m ON m.contratoid = c.contratoid AND m.tipo = 'IN' AND m.estatus = 1
            GROUP BY c.vencimiento),
          (SELECT r.diasp FROM rsaldosinversiones(1, to_char(current_date + 30, 'YYYY-MM-DD'), 'CEN000127', 'CEN000127', 'PAG', '') r
            WHERE r.inicio = current_date - 10),
          'which are the days from its deposit to its maturity');

-- 3. A settlement is of the server's day: ADMIN's, dated yesterday, is refused and writes nothing;
-- dated tomorrow likewise. The demo's investments that fall due today are settled today.
CREATE TEMP TABLE vencida AS
  SELECT v.id FROM sprocesarvencimientos(1) v WHERE v.vencimiento = current_date
   ORDER BY v.id LIMIT 1;
CREATE TEMP TABLE antes AS SELECT (SELECT count(*) FROM movimiento) AS movimientos, (SELECT count(*) FROM poliza) AS polizas;
SELECT throws_ok(format('SELECT pg_temp.liquida(%s, %L)', v.id, current_date + d),
                 'P0001',
                 format('La fecha de liquidación (%s) no es la de hoy (%s): las inversiones se liquidan con la fecha del día del servidor',
                        to_char(current_date + d, 'DD/MM/YYYY'), to_char(current_date, 'DD/MM/YYYY')),
                 format('a settlement dated %s by ADMIN is refused', CASE d WHEN -1 THEN 'yesterday' ELSE 'tomorrow' END))
  FROM vencida v, (VALUES (-1), (1)) AS x(d);
SELECT is((SELECT (count(*), (SELECT count(*) FROM poliza))::text FROM movimiento),
          (SELECT (movimientos, polizas)::text FROM antes), 'the refused settlements write nothing');
SELECT isnt(pg_temp.liquida(v.id), NULL, 'the same settlement dated today goes through') FROM vencida v;
SELECT is((SELECT l.fecha FROM liquidacioninversion l JOIN vencida v ON v.id = l.contratoid), current_date,
          'dated today');

-- 4. An investment funded after its maturity would earn negative days: refused.
UPDATE k SET vence = pg_temp.contrato(current_date - 40, current_date - 1);
SELECT throws_ok(format('SELECT pg_temp.deposita(ARRAY[%s::bigint], ARRAY[100000])', vence),
                 'P0001',
                 format('La inversión PAG %s venció el %s: ya no puede abrirse con su depósito; cambie su vencimiento en el contrato',
                        (SELECT lpad(c.nocontrato::text, 6, '0') FROM contrato c WHERE c.contratoid = k.vence),
                        to_char(current_date - 1, 'DD/MM/YYYY')),
                 'an investment funded the day after its maturity is refused')
  FROM k;

-- 5. A reinvestment settled after its investment's maturity (history loaded by the server's
-- administrator) starts on the settlement, for the same term: it earns from when its money is in it.
CREATE TEMP TABLE r AS SELECT icontrato(1, 'ADM', 'PAG', 0, 127, 'ADM', 0, 0, (current_date - 40)::text, (current_date - 5)::text,
                                        20000, 6.5, 3, (current_date - 40)::text, 0, 0, 0, 4)::bigint AS id;
DO $$
DECLARE
  v_folio bigint := utransaccionid(1);
BEGIN
  PERFORM fdeposito(v_folio, 127, 0, r.id, 'CJ1', (current_date - 40)::text, 'PAG', 20000, 20000) FROM r;
  PERFORM itabulacion(1, 15, 1, 20000, 20000, '', '', '', v_folio);
  PERFORM tap.al_confirmar();
END $$;
SELECT ok(pg_temp.como('ADMIN', 'ADM', ARRAY[format(
  $$SELECT fretiroinversion(v.clave, v.id, 'ADM', %L, v.tp, v.monto, v.interesneto, v.isr, v.diasp, 1)
      FROM sprocesarvencimientos(1) v WHERE v.id = %s$$, to_char(current_date, 'DD/MM/YYYY'), r.id)]) IS NOT NULL,
          'an investment due 5 days ago is settled today into its reinvestment')
  FROM r;
SELECT results_eq(
  $$SELECT c.fecha, c.ultimopagointeres, c.vencimiento, c.saldo FROM contrato c JOIN r ON c.contratoorigen = r.id$$,
  format($$VALUES (current_date, current_date, current_date + 35, %s)$$, 20000 + pg_temp.interes(20000, 35)),
  'the reinvestment of an investment settled 5 days after its maturity opens on the settlement day for its 35 days');

-- 6. The refusal of a cash movement dated an earlier day: before midnight in a session already
-- open then, the operation was captured before the day changed; otherwise the workstation's clock.
SELECT is(interno.frechazodiacaja('fecha del depósito', current_date - 1, current_date - 1),
          format('La fecha del depósito (%s) es de un día anterior: la operación se capturó el %s y el día cambió (hoy es %s). Los movimientos de caja se registran con la fecha del día del servidor: regístrela con la fecha de hoy',
                 to_char(current_date - 1, 'DD/MM/YYYY'), to_char(current_date - 1, 'DD/MM/YYYY'), to_char(current_date, 'DD/MM/YYYY')),
          'a deposit dated yesterday in a session open since yesterday is one captured before midnight');
SELECT is(interno.frechazodiacaja('fecha del depósito', current_date + 1, current_date - 1),
          format('La fecha del depósito (%s) no es la de hoy (%s): los movimientos de caja se registran con la fecha del día del servidor; revise la fecha del equipo y vuelva a registrar la operación',
                 to_char(current_date + 1, 'DD/MM/YYYY'), to_char(current_date, 'DD/MM/YYYY')),
          'one dated tomorrow is the workstation''s clock');

-- 7. A PS account (least balance 500.00) that took 100.00 in one folio and 450.00 in a later one:
-- neither may be cancelled, and neither refusal sends the teller to a folio that cannot help.
CREATE TEMP TABLE ps AS
  SELECT icontrato(1, 'ADM', 'PS', 0, 127, 'ADM', 0, 0, current_date::text, current_date::text, 0, 0, 0,
                   current_date::text, 0, 0, 0, 1)::bigint AS id;
ALTER TABLE ps ADD COLUMN a bigint, ADD COLUMN b bigint;
UPDATE ps SET a = pg_temp.deposita(ARRAY[id], ARRAY[100]);
UPDATE ps SET b = pg_temp.deposita(ARRAY[id], ARRAY[450]);
CREATE FUNCTION pg_temp.cancela(p_folio bigint) RETURNS text LANGUAGE sql AS $f$
  SELECT pg_temp.como('CAJERO', 'CJ1', ARRAY[format($$SELECT fcancelafolio(%L, 'CJ1', %s, 'PRUEBA', 'CJ1')$$,
                                                    to_char(current_date, 'YYYY-MM-DD'), p_folio)]);
$f$;
CREATE FUNCTION pg_temp.nocontrato(p_id bigint) RETURNS text LANGUAGE sql AS $f$
  SELECT lpad(nocontrato::text, 6, '0') FROM contrato WHERE contratoid = p_id;
$f$;
SELECT throws_ok(format('SELECT pg_temp.cancela(%s)', c.folio), 'P0001',
                 format('No puede cancelarse el folio %s: el contrato PS %s tiene 550.00 y cancelar el folio lo dejaría con %s, menos del saldo mínimo de 500.00 que maneja el producto, sin quedar en cero. Un depósito de al menos %s al contrato lo llevaría a su saldo mínimo y permitiría cancelarlo',
                        c.folio, pg_temp.nocontrato(ps.id), c.queda, c.falta),
                 format('the %s folio is refused, advising the deposit that would allow it', c.cual))
  FROM ps, LATERAL (VALUES ('earlier', ps.a, '450.00', '50.00'), ('later', ps.b, '100.00', '400.00')) AS c(cual, folio, queda, falta);
-- With the 50.00 the advice names, the earlier folio is cancelled.
DO $$ BEGIN PERFORM pg_temp.deposita(ARRAY[id], ARRAY[50]) FROM ps; END $$;
SELECT isnt(pg_temp.cancela(a), NULL, 'after a deposit of 50.00 the earlier folio is cancelled') FROM ps;

-- A later withdrawal took what the folio deposited: that later folio is the one named, and
-- cancelling it lets the first be cancelled.
-- An "AA" account of a client with no loan in force and a small balance: its withdrawal needs no
-- authorisation.
CREATE TEMP TABLE w AS
  SELECT c.contratoid AS id, c.clienteid AS cliente FROM contrato c
   WHERE c.producto = 'AA' AND c.estatus = 1 AND c.saldo < 1000
     AND NOT EXISTS (SELECT 1 FROM prestamo l WHERE l.cliente = c.clienteid AND l.estatus IN (3, 4))
   ORDER BY c.contratoid LIMIT 1;
ALTER TABLE w ADD COLUMN dep bigint, ADD COLUMN ret bigint, ADD COLUMN saldo numeric;
UPDATE w SET saldo = (SELECT saldo FROM contrato WHERE contratoid = w.id);
UPDATE w SET dep = pg_temp.deposita(ARRAY[id], ARRAY[300]);
UPDATE w SET ret = pg_temp.como('CAJERO', 'CJ1', ARRAY[
  'SELECT set_config(''prueba.folio'', utransaccionid(1)::text, true)',
  format($$SELECT fretiro(current_setting('prueba.folio')::bigint, %s, 0, %s, 'CJ1', %L, 'AA', %s, 0, 'RETIRO', '')$$,
         cliente, id, to_char(current_date, 'YYYY-MM-DD'), saldo + 300),
  format($$SELECT itabulacion(1, 15, -1, %s, %s, '', '', '', current_setting('prueba.folio')::bigint)$$, saldo + 300, -(saldo + 300)),
  'SELECT current_setting(''prueba.folio'')'])::bigint;
SELECT throws_ok(format('SELECT pg_temp.cancela(%s)', dep), 'P0001',
                 format('No puede cancelarse el folio %s: el contrato AA %s tiene 0.00 y cancelar el folio lo dejaría con -300.00; ya no cuenta con los 300.00 que el folio depositó. Cancele antes el folio %s, posterior, de ese contrato',
                        dep, pg_temp.nocontrato(id), ret),
                 'a deposit withdrawn by a later folio names that folio')
  FROM w;
SELECT isnt(pg_temp.cancela(ret), NULL, 'the withdrawal''s folio is cancelled') FROM w;
SELECT isnt(pg_temp.cancela(dep), NULL, 'and then the deposit''s') FROM w;

-- 8. An investment re-dated before its funding earns from the later of its date and its funding
-- day. PROMOTOR1 opens it dated today + 20 (maturing + 48), then, while it waits for its money,
-- moves it in the editor to today - 25 (maturing + 3), the editor sending back the date of last
-- interest payment it read; CAJERO funds it today. It earns 3 days, not -17.
-- PROMOTOR1 changes a contract's dates in the editor: the record as scontrato gives it, with the
-- new dates and everything else as read.
CREATE FUNCTION pg_temp.redata(p_id bigint, p_fecha date, p_vencimiento date) RETURNS bigint LANGUAGE sql AS $f$
  SELECT pg_temp.como('PROMOTOR1', 'PR1', ARRAY[format(
    $$SELECT ucontrato(c.contratoid, c.sucursalid, c.promotor, c.productopid, 0, c.clienteid, 'PR1', 0, c.nocontrato,
                       %L, %L, c.monto, round(c.tasa, 2), c.accionvencimiento, c.ultimopagointeres::text, 0, c.plazo,
                       c.cuentaeje, c.estatuscontratoid)
        FROM scontrato(%s) c$$, p_fecha, p_vencimiento, p_id)])::bigint;
$f$;
-- The days an investment in force earns, as plain arithmetic over its contract and its funding
-- movement: from the later of its date and its deposit's day to its maturity.
CREATE FUNCTION pg_temp.dias(p_id bigint) RETURNS integer LANGUAGE sql AS $f$
  SELECT c.vencimiento - greatest(c.fecha, max(m.fecha))
    FROM contrato c JOIN movimiento m ON m.contratoid = c.contratoid AND m.tipo = 'IN' AND m.estatus = 1
   WHERE c.contratoid = p_id GROUP BY c.contratoid;
$f$;
-- Its row of the investment balances at a date.
CREATE FUNCTION pg_temp.saldo(p_id bigint, p_fecha date) RETURNS TABLE (diasp integer, bruto numeric, isr numeric, neto numeric)
LANGUAGE sql AS $f$
  SELECT r.diasp, r.interesbruto, r.isr, r.interesneto
    FROM contrato c, rsaldosinversiones(1, to_char(p_fecha, 'YYYY-MM-DD'), 'CEN000127', 'CEN000127', 'PAG', '') r
   WHERE c.contratoid = p_id AND r.contrato = c.nocontrato;
$f$;
CREATE TEMP TABLE f AS SELECT pg_temp.contrato(current_date + 20, current_date + 48) AS contratoid;
SELECT is((SELECT pg_temp.redata(contratoid, current_date - 25, current_date + 3) FROM f), (SELECT contratoid FROM f),
          'PROMOTOR1 moves an investment waiting for its deposit from today + 20 to today - 25');
SELECT results_eq($$SELECT c.fecha, c.vencimiento, c.ultimopagointeres, c.plazo FROM contrato c JOIN f USING (contratoid)$$,
                  $$VALUES (current_date - 25, current_date + 3, current_date - 25, 28)$$,
                  'waiting for its money, it earns from its new date');
DO $$ BEGIN PERFORM pg_temp.deposita(ARRAY[contratoid], ARRAY[100000]) FROM f; END $$;
SELECT results_eq($$SELECT c.estatus, c.ultimopagointeres FROM contrato c JOIN f USING (contratoid)$$,
                  $$VALUES (1, current_date)$$,
                  'funded today by CAJERO, it earns from today, the later of its date and its funding day');
SELECT results_eq($$SELECT s.* FROM f, pg_temp.saldo(f.contratoid, current_date + 3) s$$,
                  $$SELECT pg_temp.dias(contratoid), pg_temp.interes(100000, pg_temp.dias(contratoid)), 0.00,
                           pg_temp.interes(100000, pg_temp.dias(contratoid)) FROM f$$,
                  'at its maturity the balances count its days from its funding: 3 days, 54.17');
SELECT is((SELECT pg_temp.dias(contratoid) FROM f), 3, 'which are 3');
SELECT results_eq($$SELECT s.* FROM f, pg_temp.saldo(f.contratoid, current_date) s$$,
                  $$VALUES (0, 0.00, 0.00, 0.00)$$, 'on its funding day it has earned nothing');
-- Funded, its dates are no longer the editor's.
SELECT throws_ok(format('SELECT pg_temp.redata(%s, %L, %L)', contratoid, current_date - 25, current_date + 30), 'P0001',
                 format('El contrato %s está activo: ya no pueden cambiarse su producto, fechas, monto, tasa ni acción al vencimiento',
                        (SELECT nocontrato FROM contrato c WHERE c.contratoid = f.contratoid)),
                 'a funded investment''s maturity cannot be changed in the editor')
  FROM f;

-- 9. The same at maturity, settled: re-dated from today + 17 (maturing + 45) to today - 28
-- (maturing today) and funded today by CAJERO, it is listed due today with 0 days and no
-- interest (not -17 days, -306.94 of interest and of ISR) and ADMIN settles its capital.
CREATE TEMP TABLE g AS SELECT pg_temp.contrato(current_date + 17, current_date + 45) AS contratoid;
DO $$ BEGIN PERFORM pg_temp.redata(contratoid, current_date - 28, current_date) FROM g; END $$;
DO $$ BEGIN PERFORM pg_temp.deposita(ARRAY[contratoid], ARRAY[100000]) FROM g; END $$;
SELECT results_eq($$SELECT v.diasp, v.interesbruto, v.isr, v.interesneto FROM sprocesarvencimientos(1) v JOIN g ON v.id = g.contratoid$$,
                  $$SELECT pg_temp.dias(contratoid), pg_temp.interes(100000, pg_temp.dias(contratoid)), 0.00,
                           pg_temp.interes(100000, pg_temp.dias(contratoid)) FROM g$$,
                  '"Procesar vencimientos" lists it with its days from its funding today: 0, no interest');
DELETE FROM aa;
INSERT INTO aa SELECT c.contratoid, c.saldo FROM contrato c WHERE c.clienteid = 127 AND c.producto = 'AA' AND c.estatus = 1
                ORDER BY c.contratoid LIMIT 1;
SELECT lives_ok(format('SELECT pg_temp.liquida(%s)', contratoid), 'ADMIN settles it') FROM g;
SELECT results_eq($$SELECT l.dias, l.capital, l.bruto, l.isr, l.neto FROM liquidacioninversion l JOIN g USING (contratoid)$$,
                  $$VALUES (0, 100000.00, 0.00, 0.00, 0.00)$$, 'with 0 days: its capital alone');
SELECT is((SELECT c.saldo - aa.saldo FROM contrato c JOIN aa USING (contratoid)), 100000.00::numeric,
          'which the client''s savings receive');

-- 10. History the server's administrator loads: re-dated by PROMOTOR1 to today - 28 (maturing
-- today) and funded 3 days ago, it is due today with the 3 days of the issue's case, 54.17, and is
-- settled with them.
CREATE TEMP TABLE h AS SELECT pg_temp.contrato(current_date + 17, current_date + 45) AS contratoid;
DO $$ BEGIN PERFORM pg_temp.redata(contratoid, current_date - 28, current_date) FROM h; END $$;
DO $$
DECLARE
  v_folio bigint := utransaccionid(1);
BEGIN
  PERFORM fdeposito(v_folio, 127, 0, h.contratoid, 'CJ1', (current_date - 3)::text, 'PAG', 100000, 100000) FROM h;
  PERFORM itabulacion(1, 15, 1, 100000, 100000, '', '', '', v_folio);
  PERFORM tap.al_confirmar();
END $$;
SELECT results_eq($$SELECT v.diasp, v.interesbruto, v.isr, v.interesneto FROM sprocesarvencimientos(1) v JOIN h ON v.id = h.contratoid$$,
                  $$SELECT pg_temp.dias(contratoid), pg_temp.interes(100000, pg_temp.dias(contratoid)), 0.00,
                           pg_temp.interes(100000, pg_temp.dias(contratoid)) FROM h$$,
                  'funded 3 days before its maturity, it is listed with 3 days and 54.17');
DELETE FROM aa;
INSERT INTO aa SELECT c.contratoid, c.saldo FROM contrato c WHERE c.clienteid = 127 AND c.producto = 'AA' AND c.estatus = 1
                ORDER BY c.contratoid LIMIT 1;
SELECT lives_ok(format('SELECT pg_temp.liquida(%s)', contratoid), 'ADMIN settles it') FROM h;
SELECT results_eq($$SELECT l.dias, l.bruto, l.neto FROM liquidacioninversion l JOIN h USING (contratoid)$$,
                  $$VALUES (3, 54.17, 54.17)$$, 'with its 3 days');
SELECT is((SELECT c.saldo - aa.saldo FROM contrato c JOIN aa USING (contratoid)), 100054.17::numeric,
          'the client''s savings receive its capital and 54.17');

-- 11. A cancelled funding leaves the investment waiting for its deposit again, earning from its
-- date; funded again later, from that day.
CREATE TEMP TABLE x AS SELECT pg_temp.contrato(current_date - 10, current_date + 30) AS contratoid, NULL::bigint AS folio;
UPDATE x SET folio = pg_temp.deposita(ARRAY[contratoid], ARRAY[100000]);
SELECT isnt((SELECT pg_temp.cancela(folio) FROM x), NULL, 'CAJERO cancels the folio that funded an investment');
SELECT results_eq($$SELECT c.estatus, c.saldo, c.ultimopagointeres FROM contrato c JOIN x USING (contratoid)$$,
                  $$VALUES (4, 0.00, current_date - 10)$$,
                  'it waits for its deposit again and, until funded, earns from its date');
-- Moved by PROMOTOR1 to a date after the last it had, without touching the date of last interest
-- payment the editor sends back (earlier than the new date): the server gives it the new date.
SELECT lives_ok(format('SELECT pg_temp.redata(%s, %L, %L)', contratoid, current_date + 5, current_date + 40),
                'PROMOTOR1 moves it to today + 5') FROM x;
SELECT results_eq($$SELECT c.fecha, c.ultimopagointeres, c.plazo FROM contrato c JOIN x USING (contratoid)$$,
                  $$VALUES (current_date + 5, current_date + 5, 35)$$,
                  'moved later, it earns from its new date');
DO $$ BEGIN PERFORM pg_temp.deposita(ARRAY[contratoid], ARRAY[100000]) FROM x; END $$;
SELECT results_eq($$SELECT c.ultimopagointeres, pg_temp.dias(c.contratoid) FROM contrato c JOIN x USING (contratoid)$$,
                  $$VALUES (current_date + 5, 35)$$,
                  'funded today, before its date, it earns from its date: its 35 days');

-- 12. No listing shows negative days or amounts, and no investment in force funded at the cash
-- desk earns other days than from the later of its date and its funding day.
SELECT is((SELECT count(*)::integer FROM sprocesarvencimientos(1) v
            WHERE v.diasp < 0 OR v.interesbruto < 0 OR v.isr < 0 OR v.interesneto < 0), 0,
          '"Procesar vencimientos" lists no negative days, interest or ISR');
SELECT is((SELECT count(*)::integer FROM generate_series(-30, 60, 15) d,
                  rsaldosinversiones(0, to_char(current_date + d, 'YYYY-MM-DD'), '', '', '', '') r
            WHERE r.diasp < 0 OR r.interesbruto < 0 OR r.isr < 0 OR r.interesneto < 0), 0,
          'nor do the investment balances of any branch, from a month back to two months ahead');
CREATE FUNCTION pg_temp.desfasadas() RETURNS SETOF bigint LANGUAGE sql AS $f$
  SELECT c.contratoid::bigint FROM contrato c JOIN productop p ON p.clave = c.producto AND p.clasificacion = 2
    JOIN (SELECT m.contratoid, max(m.fecha) AS fecha FROM movimiento m WHERE m.tipo = 'IN' AND m.estatus = 1
           GROUP BY m.contratoid) m ON m.contratoid = c.contratoid
   WHERE c.estatus = 1 AND c.pagosinteres = 0 AND c.ultimopagointeres <> greatest(c.fecha, m.fecha)
  UNION ALL
  SELECT c.contratoid FROM contrato c JOIN productop p ON p.clave = c.producto AND p.clasificacion = 2
   WHERE c.estatus = 4 AND c.ultimopagointeres <> c.fecha
  ORDER BY 1;
$f$;
SELECT is_empty('SELECT * FROM pg_temp.desfasadas()',
                'every investment funded at the cash desk earns from the later of its date and its funding day, and one waiting for it from its date');

-- 13. The upgrade mends the investments the previous writers left stale: the issue's case as they
-- left it (funded today, interest start today + 20, maturing today + 3) and one waiting for its
-- deposit with the start of its first date. It leaves alone an investment whose interest was paid
-- (loaded history), a reinvestment, a settled investment and every contract already right.
CREATE TEMP TABLE mig AS
  SELECT pg_temp.contrato(current_date - 25, current_date + 3) AS vieja, pg_temp.contrato(current_date - 5, current_date + 30) AS pendiente,
         pg_temp.contrato(current_date - 20, current_date + 40) AS pagada;
DO $$ BEGIN PERFORM pg_temp.deposita(ARRAY[vieja, pagada], ARRAY[100000, 100000]) FROM mig; END $$;
UPDATE contrato c SET ultimopagointeres = current_date + 20 FROM mig WHERE c.contratoid = mig.vieja;
UPDATE contrato c SET ultimopagointeres = current_date + 15 FROM mig WHERE c.contratoid = mig.pendiente;
UPDATE contrato c SET ultimopagointeres = current_date + 10, pagosinteres = 1 FROM mig WHERE c.contratoid = mig.pagada;
SELECT results_eq('SELECT * FROM pg_temp.desfasadas()', 'SELECT unnest(ARRAY[vieja, pendiente])::bigint FROM mig ORDER BY 1',
                  'the previous writers'' state: the re-dated investment and the one waiting for its deposit are stale');
SELECT results_eq($$SELECT s.* FROM mig, pg_temp.saldo(mig.vieja, current_date + 3) s$$,
                  $$VALUES (0, 0.00, 0.00, 0.00)$$,
                  'the stale one is listed with no negative days, but without the 3 it earned');
CREATE TEMP TABLE antes_mig AS SELECT contratoid, ultimopagointeres FROM contrato;
-- As the load applies it to a branch: as the data's owner.
SET ROLE zafre_owner;
\ir ../migrations/sucursal/1643_inversiones_desde_su_fecha_o_su_deposito.sql
RESET ROLE;
SELECT results_eq($$SELECT c.contratoid::bigint, c.ultimopagointeres FROM contrato c JOIN antes_mig a USING (contratoid)
                     WHERE c.ultimopagointeres IS DISTINCT FROM a.ultimopagointeres ORDER BY 1$$,
                  $$SELECT v.* FROM mig, LATERAL (VALUES (mig.vieja::bigint, current_date), (mig.pendiente::bigint, current_date - 5)) v
                     ORDER BY 1$$,
                  'the upgrade mends exactly those two: the funded one from its funding day, the other from its date');
SELECT results_eq($$SELECT s.* FROM mig, pg_temp.saldo(mig.vieja, current_date + 3) s$$,
                  $$SELECT pg_temp.dias(vieja), pg_temp.interes(100000, pg_temp.dias(vieja)), 0.00,
                           pg_temp.interes(100000, pg_temp.dias(vieja)) FROM mig$$,
                  'and the mended investment counts its 3 days, 54.17, at its maturity');
SELECT is_empty('SELECT * FROM pg_temp.desfasadas()', 'after the upgrade, no investment is stale');

SELECT * FROM finish();
ROLLBACK;
