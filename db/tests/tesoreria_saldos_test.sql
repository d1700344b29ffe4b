-- A checkbook's kept sums (its movements in force and those reconciled, on its ledger account)
-- against plain SQL over the movements and their voucher lines, after every way a movement or its
-- lines change: written, reconciled, its voucher's lines edited in its transaction, cancelled, and
-- deleted the way a cleanup deletes, from a session whose path names another schema first. The
-- cheque's balance check reads the kept sum, not the checkbook's history. Branch 9002 of the demo
-- schema, year 2050.
BEGIN;
SELECT plan(16);

\ir apoyo/sucursal_prueba.sql
SELECT tap.sucursalprueba(9002);

-- Every checkbook of both demo schemas: what it keeps, and the sums of its movements as plain SQL.
CREATE FUNCTION tap.guardadas() RETURNS TABLE (esquema text, id integer, movimientos numeric, conciliados numeric)
LANGUAGE sql AS $$
  SELECT 'centro', c.id, c.movimientos, c.conciliados FROM centro.chequera c
  UNION ALL SELECT 'sur', c.id, c.movimientos, c.conciliados FROM sur.chequera c;
$$;
CREATE FUNCTION tap.planas() RETURNS TABLE (esquema text, id integer, movimientos numeric, conciliados numeric)
LANGUAGE sql AS $$
  SELECT 'centro', c.id,
         coalesce((SELECT sum(m.cargo - m.abono) FROM centro.movibanco b
                     JOIN centro.movipoliza m ON m.poliza = b.poliza AND m.cuenta = c.cuenta
                    WHERE b.chequera = c.id AND b.estatus = 1), 0),
         coalesce((SELECT sum(m.cargo - m.abono) FROM centro.movibanco b
                     JOIN centro.movipoliza m ON m.poliza = b.poliza AND m.cuenta = c.cuenta
                    WHERE b.chequera = c.id AND b.estatus = 1 AND b.conciliado = 1), 0)
    FROM centro.chequera c
  UNION ALL
  SELECT 'sur', c.id,
         coalesce((SELECT sum(m.cargo - m.abono) FROM sur.movibanco b
                     JOIN sur.movipoliza m ON m.poliza = b.poliza AND m.cuenta = c.cuenta
                    WHERE b.chequera = c.id AND b.estatus = 1), 0),
         coalesce((SELECT sum(m.cargo - m.abono) FROM sur.movibanco b
                     JOIN sur.movipoliza m ON m.poliza = b.poliza AND m.cuenta = c.cuenta
                    WHERE b.chequera = c.id AND b.estatus = 1 AND b.conciliado = 1), 0)
    FROM sur.chequera c;
$$;
-- Runs one step and compares the kept sums with the plain ones.
CREATE FUNCTION tap.paso(p_sql text, p_que text) RETURNS text LANGUAGE plpgsql AS $$
BEGIN
  EXECUTE p_sql;
  RETURN results_eq('SELECT * FROM tap.guardadas() ORDER BY 1, 2', 'SELECT * FROM tap.planas() ORDER BY 1, 2', p_que);
END;
$$;

-- A movement the way the movement editor writes it: its voucher's header and lines, then the
-- movement on its bank line.
CREATE FUNCTION tap.movimiento(p_tipo text, p_importe numeric, p_documento text) RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_poliza integer;
  v_linea integer;
  v_deposito boolean := p_tipo = 'DE';
BEGIN
  v_poliza := ipolizamovimiento(9002, 'TST', (SELECT id FROM fperiodoid(9002, 2050, 3)), '2050-03-10',
                                CASE WHEN v_deposito THEN 'I' ELSE 'E' END, 0, 0, 'P', 'MOVIMIENTO ' || p_tipo);
  PERFORM imovipoliza(9002, 0, v_poliza, CASE WHEN v_deposito THEN '4302' ELSE '5301' END,
                      CASE WHEN v_deposito THEN 0 ELSE p_importe END, CASE WHEN v_deposito THEN p_importe ELSE 0 END, '', '', 0);
  v_linea := imovipoliza(9002, 0, v_poliza, '1102-01', CASE WHEN v_deposito THEN p_importe ELSE 0 END,
                         CASE WHEN v_deposito THEN 0 ELSE p_importe END, '', '', 0);
  RETURN imovibanco(0, 0, 0, 'TST', 0, '2050-03-10', 0, v_poliza, (SELECT id FROM chequera WHERE nocuenta = 'TAP-S1'),
                    CASE WHEN v_deposito THEN v_linea ELSE 0 END, CASE WHEN v_deposito THEN 0 ELSE v_linea END,
                    '', p_documento, 'BENEFICIARIO', p_tipo);
END;
$$;
-- The checkbook's movement of a document, and its voucher's line on an account.
CREATE FUNCTION tap.mov(p_documento text) RETURNS integer LANGUAGE sql AS $$
  SELECT b.id FROM movibanco b JOIN chequera c ON c.id = b.chequera
   WHERE c.nocuenta = 'TAP-S1' AND b.nodocumento = p_documento;
$$;
CREATE FUNCTION tap.linea(p_documento text, p_cuenta text) RETURNS integer LANGUAGE sql AS $$
  SELECT m.id FROM movipoliza m JOIN movibanco b ON b.poliza = m.poliza
   WHERE b.id = tap.mov(p_documento) AND m.cuenta = p_cuenta;
$$;

SELECT lives_ok($$SELECT pabreperiodo(9002, 2050, 3, 'TST');
                  SELECT ichequera(9002, '1102-01', 'TAP-S1', 'BANCO DE PRUEBAS', '2050-03-01', 1000.00, 0, 0, 0)$$,
                'a checkbook with an opening balance');
SELECT tap.paso($$SELECT tap.movimiento('DE', 500, 'FICHA 1')$$, 'a deposit enters its sum');
SELECT tap.paso($$SELECT tap.movimiento('CH', 300, 'CH-000001'); SELECT tap.movimiento('CO', 12.50, 'EDO CTA')$$,
                'a cheque and a commission leave it');
SELECT tap.paso($$SELECT uconciliado(id, 1) FROM movibanco WHERE id IN (tap.mov('FICHA 1'), tap.mov('CH-000001'))$$,
                'reconciled movements enter the reconciled sum');
SELECT tap.paso($$SELECT umovibanco(b.id, 0, 0, 0, 'TST', 0, b.fecha, 0, 0, 0, 0, 0, '', 'EDO CTA', 'BANCO', 'CO'),
                         umovipoliza(tap.linea('EDO CTA', '1102-01'), 9002, 0, b.poliza, '1102-01', 0, 20, '', '', 0),
                         umovipoliza(tap.linea('EDO CTA', '5301'), 9002, 0, b.poliza, '5301', 20, 0, '', '', 0)
                    FROM movibanco b WHERE b.id = tap.mov('EDO CTA')$$,
                'the amounts of a movement''s voucher lines edited with the movement');
SELECT tap.paso($$SELECT umovipoliza(tap.linea('EDO CTA', '1102-01'), 9002, 0, b.poliza, '1102-02', 0, 20, '', '', 0)
                    FROM movibanco b WHERE b.id = tap.mov('EDO CTA')$$,
                'its bank line moved off the checkbook''s account');
SELECT tap.paso($$SELECT umovipoliza(m.id, 9002, 0, m.poliza, '1102-01', 0, 20, '', '', 0)
                    FROM movipoliza m JOIN movibanco b ON b.poliza = m.poliza
                   WHERE b.id = tap.mov('EDO CTA') AND m.cuenta = '1102-02'$$,
                'and back onto it');
SELECT tap.paso($$SELECT dmovipoliza(tap.linea('EDO CTA', '5301'));
                  SELECT imovipoliza(9002, 0, b.poliza, '5301', 15, 0, '', '', 0),
                         imovipoliza(9002, 0, b.poliza, '1102-01', 0, 10, '', '', 0),
                         imovipoliza(9002, 0, b.poliza, '5301', 5, 0, '', '', 0)
                    FROM movibanco b WHERE b.id = tap.mov('EDO CTA')$$,
                'lines removed and added');
SELECT tap.paso($$SELECT uconciliado(id, 0) FROM movibanco WHERE id = tap.mov('CH-000001')$$,
                'unreconciling takes a movement out of the reconciled sum');
SELECT tap.paso($$SELECT pcancelamovibanco(id) FROM movibanco WHERE id = tap.mov('EDO CTA')$$,
                'a cancelled movement leaves the sum');

-- The balance check refuses a cheque past the kept balance (1000 + 500 - 300), and reads no movement.
SELECT throws_ok($$SELECT tap.movimiento('CH', 1200.01, 'CH-000002')$$, 'P0001',
                 'El cheque por 1,200.01 excede el saldo de la cuenta TAP-S1 (1,200.00): registre antes un depósito o reduzca el importe',
                 'a cheque past the balance is refused');
CREATE FUNCTION tap.leidas() RETURNS bigint LANGUAGE sql AS $$
  SELECT coalesce(seq_tup_read, 0) + coalesce(idx_tup_fetch, 0) FROM pg_stat_xact_user_tables
   WHERE schemaname = 'centro' AND relname = 'movibanco';
$$;
CREATE TEMP TABLE cheque AS SELECT (SELECT id FROM chequera WHERE nocuenta = 'TAP-S1') AS chequera,
                                   tap.linea('CH-000001', '1102-01') AS linea;
CREATE TEMP TABLE antes AS SELECT tap.leidas() AS n;
SELECT lives_ok($$SELECT interno.fchequeconfondos(chequera, 'CH', linea) FROM cheque$$, 'the check of a cheque within the balance');
SELECT is(tap.leidas(), (SELECT n FROM antes), 'reads none of the checkbook''s movements');

-- A cleanup deletes rows by hand, movements first or lines first, with the path naming SUR first
-- or no branch at all: CENTRO's checkbooks follow, SUR's stay.
CREATE TEMP TABLE borrar AS SELECT tap.mov('FICHA 1') AS ficha, tap.mov('CH-000001') AS cheque,
                                   tap.mov('EDO CTA') AS comision;
SET LOCAL search_path = public, sur, tap;
SELECT tap.paso($$DELETE FROM centro.movibanco WHERE id = (SELECT ficha FROM borrar)$$,
                'a movement deleted from another schema''s session');
SELECT tap.paso($$DELETE FROM centro.movipoliza m USING centro.movibanco b
                   WHERE b.poliza = m.poliza AND b.id = (SELECT cheque FROM borrar)$$,
                'a movement''s voucher lines deleted before it');
SET LOCAL search_path = public, tap;
SELECT tap.paso($$UPDATE centro.movibanco SET estatus = 1 WHERE id = (SELECT comision FROM borrar);
                  DELETE FROM centro.movipoliza m USING centro.movibanco b
                   WHERE b.poliza = m.poliza AND b.id = (SELECT comision FROM borrar)$$,
                'and from a session whose path names no branch');

SELECT * FROM finish();
ROLLBACK;
