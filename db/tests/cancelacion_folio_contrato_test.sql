-- A folio's cancellation judges each contract by what the whole folio did to it: a folio of
-- several deposits into an empty share capital account ("PS", least balance 500.00) is taken back
-- whole, to empty, in whatever order and amounts it was made; a folio whose reversal would leave
-- a contract below its least balance without emptying it, or below zero, is refused naming the
-- balance and what the reversal would leave. Every folio and cancellation by the demo's teller
-- (CAJERO, series CJ1) logged in as the program does; the balances checked against the movements.
BEGIN;
SELECT plan(16);

-- The contracts of the test, opened empty through the contracts' writer: share capital of
-- clients 1, 2, 4, 5 and 6, and an "AA" account of clients 1 and 2.
CREATE TEMP TABLE k (nombre text PRIMARY KEY, id integer);
INSERT INTO k
SELECT v.nombre, icontrato(1, 'ADM', v.producto, 0, v.cliente, 'ADM', 0, 0, current_date::text, current_date::text, 0,
                           0, 0, current_date::text, 0, 0, 0, 1)
  FROM (VALUES ('PS1', 'PS', 1), ('PS2', 'PS', 2), ('PS3', 'PS', 4), ('PS4', 'PS', 5), ('PS5', 'PS', 6),
               ('AA1', 'AA', 1), ('AA2', 'AA', 2)) v(nombre, producto, cliente)
 ORDER BY v.nombre;

-- The teller's folio of today on a contract: each amount a deposit (a withdrawal when negative),
-- in order, the net counted as one transfer; the folio then closes as its commit would close it.
CREATE FUNCTION pg_temp.folio(p_contrato text, p_importes numeric[]) RETURNS bigint LANGUAGE plpgsql AS $$
DECLARE
  v_c record;
  v_folio bigint;
  v_importe numeric;
  v_neto numeric := (SELECT sum(i) FROM unnest(p_importes) i);
BEGIN
  SELECT c.contratoid, c.clienteid, c.producto INTO v_c
    FROM contrato c WHERE c.contratoid = (SELECT id FROM k WHERE nombre = p_contrato);
  SET SESSION AUTHORIZATION "CAJERO";
  IF flogin(1, 'CJ1') <> 1 THEN
    RAISE EXCEPTION 'el sistema no aceptó la sesión del cajero';
  END IF;
  v_folio := utransaccionid(1);
  FOREACH v_importe IN ARRAY p_importes LOOP
    IF v_importe > 0 THEN
      PERFORM fdeposito(v_folio, v_c.clienteid, 0, v_c.contratoid, 'CJ1', current_date::text, v_c.producto, v_importe,
                        v_importe, 'DEPOSITO');
    ELSE
      PERFORM fretiro(v_folio, v_c.clienteid, 0, v_c.contratoid, 'CJ1', current_date::text, v_c.producto, -v_importe,
                      -v_importe, 'RETIRO');
    END IF;
  END LOOP;
  IF v_neto <> 0 THEN
    PERFORM itabulacion(1, 15, sign(v_neto), abs(v_neto), v_neto, '', '', '', v_folio);
  END IF;
  RESET SESSION AUTHORIZATION;
  SET CONSTRAINTS foliocaja_cierre IMMEDIATE;
  SET CONSTRAINTS foliocaja_cierre DEFERRED;
  RETURN v_folio;
END;
$$;
-- The teller's cancellation of one of today's folios; returns the folio that reverses it.
CREATE FUNCTION pg_temp.cancela(p_folio bigint) RETURNS bigint LANGUAGE plpgsql AS $$
DECLARE
  v_folio bigint;
BEGIN
  SET SESSION AUTHORIZATION "CAJERO";
  IF flogin(1, 'CJ1') <> 1 THEN
    RAISE EXCEPTION 'el sistema no aceptó la sesión del cajero';
  END IF;
  v_folio := fcancelafolio(current_date::text, 'CJ1', p_folio, 'ERROR DE CAPTURA', 'CJ1');
  RESET SESSION AUTHORIZATION;
  SET CONSTRAINTS foliocaja_cierre IMMEDIATE;
  SET CONSTRAINTS foliocaja_cierre DEFERRED;
  RETURN v_folio;
END;
$$;
-- A contract's number as the messages show it.
CREATE FUNCTION pg_temp.numero(p_contrato text) RETURNS text LANGUAGE sql AS $$
  SELECT lpad(c.nocontrato::text, 6, '0') FROM contrato c WHERE c.contratoid = (SELECT id FROM k WHERE nombre = p_contrato);
$$;

-- The folios, in the order the teller registers them.
CREATE TEMP TABLE f (nombre text PRIMARY KEY, folio bigint);
INSERT INTO f VALUES ('82+113', pg_temp.folio('PS1', '{82, 113}'));
INSERT INTO f VALUES ('113+82', pg_temp.folio('PS2', '{113, 82}'));
INSERT INTO f VALUES ('50+600', pg_temp.folio('PS3', '{50, 600}'));
INSERT INTO f VALUES ('600+50', pg_temp.folio('PS4', '{600, 50}'));
-- PS5: 600.00, then 100.00 more.
INSERT INTO f VALUES ('PS5 600', pg_temp.folio('PS5', '{600}'));
INSERT INTO f VALUES ('PS5 100', pg_temp.folio('PS5', '{100}'));
-- AA1: 1,000.00 in, then 950.00 out.
INSERT INTO f VALUES ('AA1 1000', pg_temp.folio('AA1', '{1000}'));
INSERT INTO f VALUES ('AA1 -950', pg_temp.folio('AA1', '{-950}'));
-- AA2: 100.00 in; a folio that takes them out and puts in 150.00; then 50.00 out.
INSERT INTO f VALUES ('AA2 100', pg_temp.folio('AA2', '{100}'));
INSERT INTO f VALUES ('AA2 -100+150', pg_temp.folio('AA2', '{-100, 150}'));
INSERT INTO f VALUES ('AA2 -50', pg_temp.folio('AA2', '{-50}'));

SELECT is(ARRAY(SELECT c.saldo FROM k JOIN contrato c ON c.contratoid = k.id ORDER BY k.nombre),
          ARRAY[50, 100, 195, 195, 650, 650, 700]::numeric[], 'the teller''s folios left the contracts'' balances');

-- Several deposits into an empty share capital account, taken back whole: the account is empty
-- again, as it was.
SELECT cmp_ok(pg_temp.cancela((SELECT folio FROM f WHERE nombre = c.caso)), '>', 0::bigint,
              format('a folio of %s into an empty share capital account is cancelled', c.caso))
  FROM (VALUES (1, '82+113'), (2, '113+82'), (3, '50+600'), (4, '600+50')) c(n, caso) ORDER BY c.n;
SELECT is(ARRAY(SELECT c.saldo FROM k JOIN contrato c ON c.contratoid = k.id WHERE k.nombre IN ('PS1', 'PS2', 'PS3', 'PS4')
                 ORDER BY k.nombre),
          ARRAY[0, 0, 0, 0]::numeric[], 'and each account is empty again');

-- A reversal that would leave a share capital account with 100.00, below its least balance of
-- 500.00 and not empty, is refused naming the later folio whose cancellation allows it; that
-- folio is cancelled first, then this one.
SELECT throws_ok(format('SELECT pg_temp.cancela(%s)', (SELECT folio FROM f WHERE nombre = 'PS5 600')), 'P0001',
                 format('No puede cancelarse el folio %s: el contrato PS %s tiene 700.00 y cancelar el folio lo dejaría con 100.00, menos del saldo mínimo de 500.00 que maneja el producto, sin quedar en cero. Cancele antes el folio %s, posterior, de ese contrato',
                        (SELECT folio FROM f WHERE nombre = 'PS5 600'), pg_temp.numero('PS5'),
                        (SELECT folio FROM f WHERE nombre = 'PS5 100')),
                 'a reversal leaving a share capital account below its least balance, not empty, is refused');
SELECT cmp_ok(pg_temp.cancela((SELECT folio FROM f WHERE nombre = 'PS5 100')), '>', 0::bigint,
              'the later deposit''s folio is cancelled, leaving 600.00');
SELECT cmp_ok(pg_temp.cancela((SELECT folio FROM f WHERE nombre = 'PS5 600')), '>', 0::bigint,
              'and then the first one, leaving the account empty');

-- A deposit whose money was withdrawn: its reversal would leave the account below zero; the
-- withdrawal's folio is the one named.
SELECT throws_ok(format('SELECT pg_temp.cancela(%s)', (SELECT folio FROM f WHERE nombre = 'AA1 1000')), 'P0001',
                 format('No puede cancelarse el folio %s: el contrato AA %s tiene 50.00 y cancelar el folio lo dejaría con -950.00; ya no cuenta con los 1,000.00 que el folio depositó. Cancele antes el folio %s, posterior, de ese contrato',
                        (SELECT folio FROM f WHERE nombre = 'AA1 1000'), pg_temp.numero('AA1'),
                        (SELECT folio FROM f WHERE nombre = 'AA1 -950')),
                 'a reversal leaving an account below zero is refused');
SELECT is((SELECT c.saldo FROM contrato c WHERE c.contratoid = (SELECT id FROM k WHERE nombre = 'AA1')), 50.00,
          'and the refusal changed nothing');

-- A folio that withdrew and then deposited more, whose account was drawn on afterwards: the
-- whole folio leaves 50.00; the withdrawal's money goes back before the deposit is taken, so no
-- balance the reversal writes is below that.
SELECT cmp_ok(pg_temp.cancela((SELECT folio FROM f WHERE nombre = 'AA2 -100+150')), '>', 0::bigint,
              'a folio that withdrew and deposited more is cancelled while its account still holds its net');
SELECT results_eq(format($$SELECT m.tipo::text, m.deposito, m.retiro, m.saldo FROM movimiento m
                            WHERE m.folio = (SELECT foliocancelacion FROM foliocaja WHERE folio = %s) ORDER BY m.movimientoid$$,
                         (SELECT folio FROM f WHERE nombre = 'AA2 -100+150')),
                  $$VALUES ('DE', 100.00, 0.00, 200.00), ('RE', 0.00, 150.00, 50.00)$$,
                  'its reversal gives back the withdrawal first, then takes the deposit');

-- Every balance as the movements make it: each contract's balance is the sum of its movements,
-- and each movement's balance the sum of the contract's movements up to it.
SELECT is_empty($$SELECT k.nombre FROM k JOIN contrato c ON c.contratoid = k.id
                   WHERE c.saldo <> (SELECT coalesce(sum(m.deposito - m.retiro), 0) FROM movimiento m
                                      WHERE m.contratoid = c.contratoid)$$,
                'each contract''s balance is the sum of its movements, cancelled and reversing ones included');
SELECT is_empty($$SELECT m.movimientoid FROM movimiento m
                   WHERE m.contratoid IN (SELECT id FROM k)
                     AND m.saldo <> (SELECT sum(x.deposito - x.retiro) FROM movimiento x
                                      WHERE x.contratoid = m.contratoid AND x.movimientoid <= m.movimientoid)$$,
                'each movement''s balance is the sum of its contract''s movements up to it');
SELECT is(ARRAY(SELECT c.saldo FROM k JOIN contrato c ON c.contratoid = k.id ORDER BY k.nombre),
          ARRAY[50, 50, 0, 0, 0, 0, 0]::numeric[], 'the contracts hold what no cancellation took back');

SELECT * FROM finish();
ROLLBACK;
