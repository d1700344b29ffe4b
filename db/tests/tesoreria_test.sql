-- The treasury's rules: checkbooks give cheque numbers in order and never twice, a bank movement
-- stands on its voucher's bank line, cancelling a movement cancels its voucher, reconciliation
-- marks a movement once. Branch 9002 of the demo schema, year 2050.
BEGIN;
SELECT plan(82);

-- tap.sucursalprueba(ids…): throwaway branches whose books the session's schema keeps.
\ir apoyo/sucursal_prueba.sql
SELECT tap.sucursalprueba(9002, 9003);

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
SELECT throws_ok($$SELECT tap.movimiento('CH', 2175.51, 'CH-000042')$$, 'P0001',
                 'El cheque por 2,175.51 excede el saldo de la cuenta TAP-9002 (2,175.50): registre antes un depósito o reduzca el importe',
                 'a cheque above the account''s balance is refused');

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
-- The bank line's side follows the type: a deposit is a debit to the bank, a cheque a credit.
CREATE FUNCTION tap.alreves(p_tipo text) RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_poliza integer;
  v_linea integer;
BEGIN
  v_poliza := fregistrapoliza(9002, '2050-03-13', 'D', 'AL REVES', 'TST',
    CASE WHEN p_tipo = 'DE' THEN tap.partidas('5301', '5', '0', '1102-01', '0', '5')
         ELSE tap.partidas('1102-01', '5', '0', '4302', '0', '5') END);
  SELECT min(id) INTO v_linea FROM movipoliza WHERE poliza = v_poliza AND cuenta = '1102-01';
  RETURN imovibanco(0, 0, 0, 'TST', 0, '2050-03-13', 0, v_poliza, (SELECT id FROM chequera WHERE nocuenta = 'TAP-9002'),
                    CASE WHEN p_tipo = 'DE' THEN v_linea ELSE 0 END, CASE WHEN p_tipo = 'DE' THEN 0 ELSE v_linea END,
                    '', 'CH-000090', 'X', p_tipo);
END;
$$;
SELECT throws_ok($$SELECT tap.alreves('DE')$$, 'P0001',
                 'Un depósito entra al banco: la partida de la cuenta de banco 1102-01 debe ir al cargo',
                 'a deposit whose bank line is a credit is refused');
SELECT throws_ok($$SELECT tap.alreves('CH')$$, 'P0001',
                 'Un cheque sale del banco: la partida de la cuenta de banco 1102-01 debe ir al abono',
                 'and a cheque whose bank line is a debit');
-- A movement's voucher changes only through its movement (Treasury writes the movement and then
-- its voucher's header in one transaction; here the movement was written in an earlier one).
UPDATE movibanco SET escritura = '3'::xid8 WHERE id = (SELECT id FROM ch1);
SELECT throws_like($$SELECT upoliza(z.id, z.sucursal, z.serie, z.periodo, '2050-03-20', z.tipo, z.numero, z.numerointerno,
                                     z.tipointerno, z.concepto, 'TST') FROM poliza z
                      WHERE z.id = (SELECT poliza FROM movibanco WHERE id = (SELECT id FROM ch1))$$,
                   'La póliza E-% es de un movimiento bancario: cancele o modifique el movimiento en Tesorería',
                   'a bank movement''s voucher is not re-dated behind its movement');
SELECT is((SELECT z.fecha FROM poliza z JOIN movibanco b ON b.poliza = z.id WHERE b.id = (SELECT id FROM ch1)),
          date '2050-03-10', 'and keeps its movement''s date');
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
-- Nor before its checkbook's start, as when it was registered.
CREATE TEMP TABLE tardia AS
SELECT ichequera(9002, '1102-02', 'TAP-9002-B', 'BANCO TARDIO', '2050-03-12', 0, 0, 0, 0) AS chequera,
       fregistrapoliza(9002, '2050-03-20', 'I', 'DEPOSITO TARDIO', 'TST', tap.partidas('1102-02', '80', '0', '4302', '0', '80')) AS poliza;
CREATE TEMP TABLE tardio AS
SELECT imovibanco(0, 0, 0, 'TST', 0, '2050-03-20', 0, t.poliza, t.chequera,
                  (SELECT id FROM movipoliza WHERE poliza = t.poliza AND cuenta = '1102-02'), 0, '', 'FICHA 2', 'X', 'DE') AS id
  FROM tardia t;
SELECT throws_ok($$SELECT umovibanco((SELECT id FROM tardio), 0, 0, 0, 'TST', 0, cast('2050-03-11' as date), 0, 0, 0, 0, 0,
                   '', 'FICHA 2', 'X', 'DE')$$, 'P0001',
                 'La fecha del movimiento es anterior al inicio de la chequera (12/03/2050)',
                 'a movement is not dated before its checkbook''s start');

-- Cancelling a movement cancels its voucher and gives its amount back.
SELECT is(pcancelamovibanco((SELECT id FROM ch1)), 1, 'a movement is cancelled');
SELECT is((SELECT estatus FROM poliza WHERE id = (SELECT poliza FROM smovibanco((SELECT id FROM ch1)))), 0::smallint,
          'its voucher is cancelled with it');
SELECT is((SELECT saldoactual FROM schequera(NULL) WHERE nocuenta = 'TAP-9002'), 2475.50, 'the checkbook''s balance gives its amount back');
SELECT throws_ok($$SELECT uconciliado((SELECT id FROM ch1), 1)$$, 'P0001',
                 format('El movimiento %s está cancelado: no puede conciliarse', (SELECT id FROM ch1)), 'a cancelled movement is not reconciled');
SELECT throws_ok($$SELECT pcancelapoliza((SELECT poliza FROM smovibanco((SELECT id FROM co1))), 'TST')$$, 'P0001', NULL,
                 'a bank movement''s voucher is cancelled through its movement');

-- The cheque writes its amount in words.
SELECT is(interno.fimportechequeletra(v), w, format('%s in words on a cheque', v))
  FROM (VALUES (0.50, '(CERO PESOS 50/100 M.N.)'),
               (1, '(UN PESO 00/100 M.N.)'),
               (21, '(VEINTIÚN PESOS 00/100 M.N.)'),
               (100, '(CIEN PESOS 00/100 M.N.)'),
               (101, '(CIENTO UN PESOS 00/100 M.N.)'),
               (115, '(CIENTO QUINCE PESOS 00/100 M.N.)'),
               (1000, '(MIL PESOS 00/100 M.N.)'),
               (1500.50, '(MIL QUINIENTOS PESOS 50/100 M.N.)'),
               (21000, '(VEINTIÚN MIL PESOS 00/100 M.N.)'),
               (100000, '(CIEN MIL PESOS 00/100 M.N.)'),
               (1000000, '(UN MILLÓN DE PESOS 00/100 M.N.)'),
               (2345678.90, '(DOS MILLONES TRESCIENTOS CUARENTA Y CINCO MIL SEISCIENTOS SETENTA Y OCHO PESOS 90/100 M.N.)')
       ) AS c(v, w);

-- The cheque of a cheque movement in force: date, beneficiary, amount in figures and words, the
-- voucher and its lines; nothing for anything else.
CREATE TEMP TABLE ch2 AS SELECT tap.movimiento('CH', 1500.50, 'CH-000042', '2050-03-15') AS id;
CREATE TEMP TABLE cheque AS SELECT row_number() OVER () AS n, linea FROM rformatocheque((SELECT id FROM ch2));
SELECT ok(EXISTS (SELECT 1 FROM cheque WHERE linea ~ '15 DE MARZO DE 2050$'), 'the cheque carries its date in words');
SELECT ok(EXISTS (SELECT 1 FROM cheque WHERE linea ~ '^ +BENEFICIARIO +\$1,500\.50$'), 'its beneficiary and amount');
SELECT ok(EXISTS (SELECT 1 FROM cheque WHERE btrim(linea) = '(MIL QUINIENTOS PESOS 50/100 M.N.)'), 'the amount in words');
SELECT ok(EXISTS (SELECT 1 FROM cheque c JOIN smovibanco((SELECT id FROM ch2)) b ON true JOIN poliza z ON z.id = b.poliza
                   WHERE c.linea ~ ('POLIZA: EGRESO E-' || lpad(z.numero::text, 6, '0')))
          AND (SELECT count(*) FROM cheque WHERE linea ~ '^ +(1102-01|5301) ') = 2,
          'and its voucher with both lines on the stub');
SELECT is((SELECT count(*)::integer FROM rformatocheque(x)), 0, 'no cheque for ' || d)
  FROM (VALUES (-1::bigint, 'an unknown movement'), ((SELECT id FROM de1), 'a deposit'),
               ((SELECT id FROM ch1), 'a cancelled cheque')) AS c(x, d);

-- The treasury report: the running balance chains row to row and month to month, and the last
-- month closes at the checkbook's current balance.
CREATE TEMP TABLE de2 AS SELECT tap.movimiento('DE', 200, 'FICHA 10', '2050-03-20') AS id;
CREATE TEMP TABLE ch3 AS SELECT tap.movimiento('CH', 100, 'CH-000043', '2050-04-05') AS id;
SELECT results_eq($$SELECT fecha, movimiento, tipomovimiento, saldoinicial, depositos, retiros, saldofinal
                      FROM rmovstesoreria(2050, 3, '1102-01', 9002)$$,
                  $$VALUES ('2050-03-10'::date, 'FICHA 9 BENEFICIARIO', 'DEPOSITO', 1000.00, 1500.50, 0.00, 2500.50),
                           ('2050-03-15', 'CH-000042 BENEFICIARIO', 'CHEQUE', 2500.50, 0.00, 1500.50, 1000.00),
                           ('2050-03-20', 'FICHA 10 BENEFICIARIO', 'DEPOSITO', 1000.00, 200.00, 0.00, 1200.00)$$,
                  'a month''s movements in force with their running balance');
CREATE TEMP TABLE rep AS
  SELECT p, row_number() OVER (ORDER BY p, r.fecha) AS n, r.* FROM generate_series(3, 4) p, rmovstesoreria(2050, p, '1102-01', 9002) r;
SELECT is((SELECT count(*)::integer FROM (SELECT saldoinicial, lag(saldofinal) OVER (ORDER BY n) AS antes FROM rep) x
            WHERE antes IS NOT NULL AND saldoinicial <> antes), 0, 'each row starts where the one before ended, across months');
SELECT is((SELECT saldofinal FROM rep ORDER BY n DESC LIMIT 1),
          (SELECT saldoactual FROM schequera(NULL) WHERE nocuenta = 'TAP-9002'), 'the last month closes at the current balance');
SELECT is((SELECT count(*)::integer FROM rmovstesoreria(2050, 3, '1102-99', 0)), 0, 'an account without checkbooks gives no rows');
SELECT is((SELECT count(*)::integer FROM rmovstesoreria(2050, 3, '1102-01', 9003)), 0, 'nor does another branch');

-- What holds over every checkbook: its current balance is the opening balance plus its movements'
-- bank lines in force, which is also the change of its ledger account through their vouchers; the
-- reconciled balance likewise over the reconciled ones.
CREATE FUNCTION tap.cuadra() RETURNS boolean LANGUAGE sql AS $$
  SELECT bool_and(s.saldoactual = s.saldoinicial + coalesce(l.neto, 0)
                  AND s.saldoconciliado = s.saldoinicial + coalesce(l.conciliado, 0))
    FROM schequera(NULL) s
    LEFT JOIN LATERAL (
      SELECT sum(m.cargo - m.abono) AS neto, sum(m.cargo - m.abono) FILTER (WHERE b.conciliado = 1) AS conciliado
        FROM movibanco b JOIN poliza z ON z.id = b.poliza AND z.estatus = 1
        JOIN movipoliza m ON m.poliza = z.id AND m.cuenta = s.cuenta
       WHERE b.chequera = s.id AND b.estatus = 1) l ON true;
$$;
CREATE FUNCTION tap.libro() RETURNS numeric LANGUAGE sql AS $$
  SELECT coalesce(sum(m.cargo - m.abono), 0) FROM movipoliza m JOIN poliza z ON z.id = m.poliza AND z.estatus = 1
   WHERE m.cuenta = '1102-01' AND z.sucursal = 9002;
$$;
SELECT ok(tap.cuadra(), 'every checkbook''s balances agree with its vouchers');

-- Cancelling a movement takes it out of the report, the checkbook and the ledger at once.
CREATE TEMP TABLE antes AS SELECT (SELECT saldoactual FROM schequera(NULL) WHERE nocuenta = 'TAP-9002') AS saldo, tap.libro() AS libro;
SELECT lives_ok($$SELECT pcancelamovibanco((SELECT id FROM ch3))$$, 'a cheque is cancelled');
SELECT is((SELECT count(*)::integer FROM rmovstesoreria(2050, 4, '1102-01', 9002) WHERE movimiento ~ '^CH-000043'), 0,
          'it leaves the report');
SELECT is((SELECT saldoactual FROM schequera(NULL) WHERE nocuenta = 'TAP-9002'), (SELECT saldo + 100 FROM antes),
          'the checkbook gets its amount back');
SELECT is(tap.libro(), (SELECT libro + 100 FROM antes), 'and so does the bank''s ledger account');
SELECT ok(tap.cuadra(), 'the balances still agree with the vouchers');

-- Reconciling and unreconciling come back to where they started.
CREATE TEMP TABLE conc AS SELECT saldoconciliado FROM schequera(NULL) WHERE nocuenta = 'TAP-9002';
SELECT is(uconciliado((SELECT id FROM de2), 1), 1, 'a deposit is reconciled');
SELECT is((SELECT saldoconciliado FROM schequera(NULL) WHERE nocuenta = 'TAP-9002'), (SELECT saldoconciliado + 200 FROM conc),
          'the reconciled balance takes it');
SELECT is(uconciliado((SELECT id FROM de2), 0), 1, 'and unreconciled');
SELECT results_eq($$SELECT b.conciliado, m.fechaconciliado IS NULL, (SELECT saldoconciliado FROM schequera(NULL) WHERE nocuenta = 'TAP-9002')
                      FROM smovibanco((SELECT id FROM de2)) b JOIN movibanco m ON m.id = b.id$$,
                  $$SELECT 0, true, saldoconciliado FROM conc$$, 'which leaves the movement and the balance as they were');
SELECT ok(tap.cuadra(), 'the balances agree with the vouchers after the round trip');

-- The movement editor's own sequence: the voucher's header (numbered when the transaction
-- commits), its two lines, the movement. Other writers number theirs meanwhile; the editor's
-- vouchers take the next numbers of the month in the order they were written, without gaps.
CREATE FUNCTION tap.editor(p_importe numeric, p_interno bigint DEFAULT 0) RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_poliza integer;
  v_linea integer;
BEGIN
  v_poliza := ipolizamovimiento(9002, 'TST', (SELECT id FROM fperiodoid(9002, 2050, 4)), '2050-04-20', 'E', 0, p_interno,
                                'P', 'TRANSFERENCIA ' || p_importe);
  PERFORM imovipoliza(9002, 0, v_poliza, '5301', p_importe, 0, '', '', 0);
  v_linea := imovipoliza(9002, 0, v_poliza, '1102-01', 0, p_importe, '', '', 0);
  PERFORM imovibanco(0, 0, 0, 'TST', 0, '2050-04-20', 0, v_poliza, (SELECT id FROM chequera WHERE nocuenta = 'TAP-9002'),
                     0, v_linea, '', 'TR-' || p_importe, 'BENEFICIARIO', 'TR');
  RETURN v_poliza;
END;
$$;
CREATE FUNCTION tap.confirmar() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  SET CONSTRAINTS ALL IMMEDIATE;
  SET CONSTRAINTS ALL DEFERRED;
END;
$$;
CREATE TEMP TABLE serie AS SELECT fnopolizasiguiente(9002, 'E', 2050, 4) AS siguiente;
CREATE TEMP TABLE editadas (orden integer, poliza integer, interno integer);
INSERT INTO editadas SELECT 1, tap.editor(11), 0;
INSERT INTO editadas
  SELECT 0, fregistrapoliza(9002, '2050-04-21', 'E', 'OTRO ESCRITOR', 'TST', tap.partidas('5301', '3', '0', '1101-01', '0', '3')), 0;
INSERT INTO editadas SELECT 2, tap.editor(12), 0;
SAVEPOINT deshecha;
DO $$ BEGIN PERFORM tap.editor(13); END $$;
ROLLBACK TO SAVEPOINT deshecha;
INSERT INTO editadas SELECT 3, tap.editor(14), 0;
INSERT INTO editadas SELECT 4, tap.editor(15, 777), 777;
SELECT is(fnopolizasiguiente(9002, 'E', 2050, 4), (SELECT siguiente + 1 FROM serie),
          'the editor''s vouchers leave the month''s counter alone until they commit');
SELECT lives_ok($$SELECT tap.confirmar()$$, 'they commit');
SELECT results_eq($$SELECT z.numero, z.numerointerno FROM editadas e JOIN poliza z ON z.id = e.poliza ORDER BY e.orden$$,
                  $$SELECT s.siguiente + e.orden, CASE WHEN e.interno = 0 THEN s.siguiente + e.orden ELSE e.interno END
                      FROM editadas e CROSS JOIN serie s ORDER BY e.orden$$,
                  'numbered after the voucher written at once, in the order written, the rolled-back one leaving no gap; '
                  'the internal number follows unless one was given');
SELECT is(fnopolizasiguiente(9002, 'E', 2050, 4), (SELECT siguiente + 5 FROM serie), 'and the counter moved once for each');
SELECT ok(tap.cuadra(), 'the balances agree with the vouchers');

-- Another branch's checkbook on the same ledger account, with a deposit before April: a branch's
-- report opens at its own checkbooks' balance, the report of every branch (0) at theirs together.
CREATE FUNCTION tap.abreabril(p_sucursal integer) RETURNS numeric LANGUAGE sql AS $$
  SELECT saldoinicial FROM rmovstesoreria(2050, 4, '1102-01', p_sucursal) ORDER BY fecha LIMIT 1;
$$;
CREATE TEMP TABLE abril AS SELECT s, tap.abreabril(s) AS saldo FROM (VALUES (9002), (0)) r(s);
SELECT lives_ok($$SELECT pabreperiodo(9003, 2050, 3, 'TST'); SELECT pabreperiodo(9003, 2050, 4, 'TST');
                  SELECT ichequera(9003, '1102-01', 'TAP-9003', 'BANCO DE PRUEBAS', '2050-03-01', 500.00, 0, 0, 0)$$,
                'a checkbook of another branch on the same account');
SELECT lives_ok($o$DO $d$
                  DECLARE
                    x record;
                    v_poliza integer;
                  BEGIN
                    FOR x IN SELECT * FROM (VALUES (1, '2050-03-05'::date, 70), (2, '2050-04-06', 9)) v(i, d, importe) LOOP
                      v_poliza := fregistrapoliza(9003, x.d, 'I', 'DEPOSITO 9003', 'TST',
                                                  tap.partidas('1102-01', x.importe::text, '0', '4302', '0', x.importe::text));
                      PERFORM imovibanco(0, 0, 0, 'TST', 0, x.d, 0, v_poliza, (SELECT id FROM chequera WHERE nocuenta = 'TAP-9003'),
                                         (SELECT min(m.id) FROM movipoliza m WHERE m.poliza = v_poliza AND m.cuenta = '1102-01'),
                                         0, '', 'FICHA ' || x.i, 'BENEFICIARIO', 'DE');
                    END LOOP;
                  END $d$$o$,
                'with a deposit in March and another in April');
SELECT results_eq($$SELECT s, tap.abreabril(s) FROM (VALUES (9003), (9002), (0)) r(s)$$,
                  $$VALUES (9003, 570.00), (9002, (SELECT saldo FROM abril WHERE s = 9002)),
                           (0, (SELECT saldo + 570 FROM abril WHERE s = 0))$$,
                  'April opens at the branch''s own balance; for every branch with the other''s 500 and 70 too');

-- The reconciled balance a month's list opens at counts the checkbook's own reconciled movements
-- dated before the month's first day, never another checkbook's, whatever their ids.
CREATE TEMP TABLE abril9002 AS SELECT saldoinicial FROM smovibanco(0, 2050, 4, '', 'TAP-9002') LIMIT 1;
SELECT lives_ok($$SELECT uconciliado(b.id, 1) FROM movibanco b JOIN chequera c ON c.id = b.chequera
                   WHERE c.nocuenta = 'TAP-9003'$$, 'the other branch''s March and April deposits are reconciled');
SELECT results_eq($$SELECT c, (SELECT saldoinicial FROM smovibanco(0, 2050, 4, '', c) LIMIT 1)
                      FROM (VALUES ('TAP-9003'), ('TAP-9002')) x(c)$$,
                  $$VALUES ('TAP-9003', 570.00), ('TAP-9002', (SELECT saldoinicial FROM abril9002))$$,
                  'April opens at each checkbook''s own reconciled balance before April');

SELECT * FROM finish();
ROLLBACK;
