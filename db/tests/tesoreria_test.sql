-- The treasury's rules: checkbooks give cheque numbers in order and never twice, a bank movement
-- stands on its voucher's bank line, cancelling a movement cancels its voucher, reconciliation
-- marks a movement once. Branch 9002 of the demo schema, year 2050.
BEGIN;
SELECT plan(31);

CREATE FUNCTION tap.partidas(VARIADIC p text[]) RETURNS tpartidapoliza[] LANGUAGE sql AS $$
  SELECT array_agg(ROW(p[i], p[i + 1]::numeric, p[i + 2]::numeric, '', '')::tpartidapoliza ORDER BY i)
    FROM generate_series(1, array_length(p, 1), 3) i;
$$;

-- A movement the way the bank-movement editor writes it: its voucher first, then the movement that
-- points at the voucher and at its bank line.
CREATE FUNCTION tap.movimiento(p_tipo text, p_importe numeric, p_documento text, p_fecha date DEFAULT '2050-03-10')
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_poliza integer;
  v_linea integer;
  v_deposito boolean := p_tipo = 'DE';
BEGIN
  v_poliza := fregistrapoliza(9002, p_fecha, CASE WHEN v_deposito THEN 'I' ELSE 'E' END, 'MOVIMIENTO ' || p_tipo, 'TST',
    CASE WHEN v_deposito THEN tap.partidas('1102-01', p_importe::text, '0', '4302', '0', p_importe::text)
         ELSE tap.partidas('1102-01', '0', p_importe::text, '5301', p_importe::text, '0') END);
  SELECT min(id) INTO v_linea FROM movipoliza WHERE poliza = v_poliza AND cuenta = '1102-01';
  RETURN imovibanco(0, 0, 0, 'TST', 0, p_fecha, 0, v_poliza, (SELECT id FROM chequera WHERE nocuenta = 'TAP-9002'),
                    CASE WHEN v_deposito THEN v_linea ELSE 0 END, CASE WHEN v_deposito THEN 0 ELSE v_linea END,
                    '', p_documento, 'BENEFICIARIO', p_tipo);
END;
$$;

SELECT lives_ok($$SELECT pabreperiodo(9002, 2050, 3, 'TST'); SELECT pabreperiodo(9002, 2050, 4, 'TST')$$, 'two periods');

-- Checkbooks
SELECT throws_ok($$SELECT ichequera(9002, '1102', 'TAP-9002', 'BANCO', '2050-03-01', 1000, 0, 0, 0)$$, 'P0001',
                 E'La cuenta 1102 no es afectable.\nDebe seleccionar una cuenta afectable.',
                 'a checkbook books on a posting account');
SELECT throws_ok($$SELECT ichequera(9002, '1102-01', 'TAP-9002', '', '2050-03-01', 1000, 0, 0, 0)$$, 'P0001',
                 'No ha especificado el nombre del banco', 'and has a bank name');
SELECT lives_ok($$SELECT ichequera(9002, '1102-01', 'TAP-9002', 'BANCO DE PRUEBAS', '2050-03-01', 1000.00, 55.00, 40, 7.00)$$,
                'a checkbook is registered the way the client sends it');
SELECT throws_ok($$SELECT ichequera(9002, '1102-02', 'TAP-9002', 'OTRO', '2050-03-01', 0, 0, 0, 0)$$, 'P0001',
                 'Ya existe una chequera con el número de cuenta TAP-9002', 'a bank account number is registered once');
SELECT results_eq($$SELECT saldoinicial, saldoactual, nocheque, saldoconciliado FROM schequera(NULL) WHERE nocuenta = 'TAP-9002'$$,
                  $$VALUES (1000.00, 1000.00, 40, 1000.00)$$, 'its balances start at the opening balance');

-- Cheques in order, never twice.
SELECT is(fchequesiguiente((SELECT id FROM chequera WHERE nocuenta = 'TAP-9002')), 41, 'the next cheque follows the last');
SELECT is(fchequesiguiente((SELECT id FROM chequera WHERE nocuenta = 'TAP-9002')), 41, 'asking again reserves nothing');
CREATE TEMP TABLE ch1 AS SELECT tap.movimiento('CH', 300, 'CH-000041') AS id;
SELECT results_eq($$SELECT tipo::text, nodocumento::text, cheque, estatus FROM smovibanco((SELECT id FROM ch1))$$,
                  $$VALUES ('CH', 'CH-000041', 41, 1)$$, 'a cheque movement takes its number');
SELECT is(fchequesiguiente((SELECT id FROM chequera WHERE nocuenta = 'TAP-9002')), 42, 'and the series moves on');
SELECT throws_ok($$SELECT tap.movimiento('CH', 10, 'CH-000041')$$, 'P0001',
                 'El cheque CH-000041 ya fue registrado en la cuenta TAP-9002', 'a cheque number is never given twice');
SELECT throws_ok($$SELECT tap.movimiento('CH', 10, 'SIN NUMERO')$$, 'P0001',
                 'El número de cheque "SIN NUMERO" no es válido: escríbalo como CH-000000', 'a cheque needs its number');
CREATE TEMP TABLE de1 AS SELECT tap.movimiento('DE', 1500.50, 'FICHA 9') AS id;
CREATE TEMP TABLE co1 AS SELECT tap.movimiento('CO', 25, 'EDO CTA', '2050-04-02') AS id;
SELECT results_eq($$SELECT saldoactual, saldoconciliado FROM schequera(NULL) WHERE nocuenta = 'TAP-9002'$$,
                  $$VALUES (2175.50, 1000.00)$$, 'the current balance follows the movements');

-- A movement stands on its voucher's line on the checkbook's account.
SELECT throws_ok($$SELECT imovibanco(0, 0, 0, 'TST', 0, cast('2050-03-11' as date), 0,
                   fregistrapoliza(9002, '2050-03-11', 'E', 'SIN BANCO', 'TST', tap.partidas('5301', '5', '0', '1101-01', '0', '5')),
                   (SELECT id FROM chequera WHERE nocuenta = 'TAP-9002'), 0, 0, '', 'X', 'X', 'TR')$$, 'P0001',
                 'La póliza del movimiento no tiene partida en la cuenta de banco 1102-01 de la chequera',
                 'a movement whose voucher does not touch the bank is refused');
SELECT throws_ok($$SELECT imovibanco(0, 0, 0, 'TST', 0, cast('2050-03-12' as date), 0,
                   (SELECT poliza FROM smovibanco((SELECT id FROM ch1))), (SELECT id FROM chequera WHERE nocuenta = 'TAP-9002'),
                   0, 0, '', 'X', 'X', 'TR')$$, 'P0001', NULL, 'a voucher books one movement only');
SELECT throws_ok($$SELECT tap.movimiento('XX', 5, 'X')$$, 'P0001', NULL, 'an unknown movement type is refused');
SELECT results_eq($$SELECT z.id, z.tipo::text FROM spolizamovimiento((SELECT id FROM ch1)) z$$,
                  $$SELECT poliza, 'E' FROM smovibanco((SELECT id FROM ch1))$$, 'the voucher of a movement is found from it');

-- The list and the reconciliation read the month's movements with their bank debit and credit.
SELECT results_eq($$SELECT tipo::text, debe, haber, conciliado, saldoinicial FROM smovibanco(9002, 2050, 3, 'TST', 'TAP-9002')$$,
                  $$VALUES ('CH', 0.00, 300.00, 0, 1000.00), ('DE', 1500.50, 0.00, 0, 1000.00)$$, 'a month''s movements');

-- Reconciliation marks once.
SELECT is(uconciliado((SELECT id FROM de1), 1), 1, 'a movement is marked reconciled');
SELECT is(uconciliado((SELECT id FROM de1), 1), 0, 'marking it again changes nothing');
SELECT is((SELECT saldoconciliado FROM schequera(NULL) WHERE nocuenta = 'TAP-9002'), 2500.50, 'it counts once in the reconciled balance');
SELECT is((SELECT saldoinicial FROM smovibanco(9002, 2050, 4, '', 'TAP-9002')), 2500.50,
          'the next month starts from the reconciled balance');
SELECT throws_ok($$SELECT pcancelamovibanco((SELECT id FROM de1))$$, 'P0001',
                 format('El movimiento %s está conciliado: desmárquelo en la conciliación antes de cancelarlo', (SELECT id FROM de1)),
                 'a reconciled movement is not cancelled');
SELECT throws_ok($$SELECT umovibanco((SELECT id FROM de1), 0, 0, 0, 'TST', 0, cast('2050-03-10' as date), 0, 0, 0, 0, 0,
                   '', 'FICHA 9', 'OTRO', 'DE')$$, 'P0001', NULL, 'nor changed');

-- Editing keeps the checkbook and the month.
SELECT throws_ok($$SELECT umovibanco((SELECT id FROM ch1), 0, 0, 0, 'TST', 0, cast('2050-04-10' as date), 0, 0, 0, 0, 0,
                   '', 'CH-000041', 'X', 'CH')$$, 'P0001',
                 'No puede cambiar el mes de un movimiento registrado: cancélelo y registre uno nuevo', 'a movement keeps its month');
SELECT lives_ok($$SELECT umovibanco((SELECT id FROM ch1), 0, 0, 0, 'TST', 0, cast('2050-03-15' as date), 0, 0,
                  (SELECT id FROM chequera WHERE nocuenta = 'TAP-9002'), 0, 0, '', 'CH-000041', 'ARRENDADORA', 'CH')$$,
                'its date and beneficiary change');

-- Cancelling a movement cancels its voucher and gives its amount back.
SELECT is(pcancelamovibanco((SELECT id FROM ch1)), 1, 'a movement is cancelled');
SELECT is((SELECT estatus FROM poliza WHERE id = (SELECT poliza FROM smovibanco((SELECT id FROM ch1)))), 0::smallint,
          'its voucher is cancelled with it');
SELECT is((SELECT saldoactual FROM schequera(NULL) WHERE nocuenta = 'TAP-9002'), 2475.50, 'the checkbook''s balance gives its amount back');
SELECT throws_ok($$SELECT uconciliado((SELECT id FROM ch1), 1)$$, 'P0001',
                 format('El movimiento %s está cancelado: no puede conciliarse', (SELECT id FROM ch1)), 'a cancelled movement is not reconciled');
SELECT throws_ok($$SELECT pcancelapoliza((SELECT poliza FROM smovibanco((SELECT id FROM co1))), 'TST')$$, 'P0001', NULL,
                 'a bank movement''s voucher is cancelled through its movement');

SELECT * FROM finish();
ROLLBACK;
