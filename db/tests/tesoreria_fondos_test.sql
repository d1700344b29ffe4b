-- A cheque stays within its checkbook's balance whatever changes it: the movement editor's change
-- (the movement, its voucher's header and lines, one transaction), its lines removed, a deposit
-- turned into a cheque, a line added after the cheque was written; and a movement's bank line
-- keeps the side of its type. Each transaction is a real session of the demo's administrator,
-- logged in as the program logs in, and ends in COMMIT, where the check runs. What those sessions
-- commit (a checkbook of its own and its movements) is removed at the end, and the voucher
-- counters they moved are put back.
BEGIN;
SELECT plan(21);
CREATE EXTENSION IF NOT EXISTS dblink SCHEMA tap;

CREATE TEMP TABLE enlace AS
SELECT format('host=%s port=%s dbname=%s options=''-c search_path=public,centro''',
              split_part(current_setting('unix_socket_directories'), ',', 1), current_setting('port'),
              current_database()) AS cadena;
CREATE TEMP TABLE contador AS SELECT c.tipo, c.ejercicio, c.mes, c.ultimo FROM centro.consecutivopoliza c WHERE c.sucursal = 1;
SELECT tap.dblink_connect('tesorero', (SELECT cadena || ' user=ADMIN' FROM enlace));
SELECT tap.dblink_connect('dueno', (SELECT cadena || ' user=postgres' FROM enlace));

-- The first cell of a statement on the treasurer's session.
CREATE FUNCTION pg_temp.valor(p_sql text) RETURNS text LANGUAGE sql AS $$
  SELECT t.v FROM tap.dblink('tesorero', format('SELECT (%s)::text', p_sql)) AS t(v text);
$$;
-- One transaction of the treasurer's: its statements, then COMMIT. 'aceptado', or the first error
-- (the transaction then rolled back).
CREATE FUNCTION pg_temp.transaccion(VARIADIC p_sql text[]) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
  v_sql text;
BEGIN
  PERFORM tap.dblink_exec('tesorero', 'BEGIN');
  BEGIN
    FOREACH v_sql IN ARRAY p_sql LOOP
      PERFORM * FROM tap.dblink('tesorero', v_sql) AS t(v text);
    END LOOP;
  EXCEPTION WHEN OTHERS THEN
    PERFORM tap.dblink_exec('tesorero', 'ROLLBACK');
    RETURN SQLERRM;
  END;
  PERFORM tap.dblink_exec('tesorero', 'COMMIT');
  RETURN 'aceptado';
EXCEPTION WHEN OTHERS THEN
  RETURN SQLERRM;
END;
$$;

SELECT is(pg_temp.valor('public.flogin(1, ''ADM'')'), '1', 'the treasurer logs in');
SELECT is(pg_temp.transaccion(
            $$SELECT ichequera(1, '1102-02', 'TAP-FONDOS', 'BANCO DE PRUEBAS', date_trunc('month', current_date)::date,
                               69400.50, 0, 0, 0)$$),
          'aceptado', 'a checkbook holding 69,400.50');

-- What the editor sends, read from the server as the editor loads it. The movement of a
-- document on the test's checkbook; its voucher; its line on an account (the n-th).
CREATE FUNCTION pg_temp.mov(p_documento text) RETURNS centro.movibanco LANGUAGE sql AS $$
  SELECT b.* FROM centro.movibanco b JOIN centro.chequera c ON c.id = b.chequera
   WHERE c.nocuenta = 'TAP-FONDOS' AND b.nodocumento = p_documento;
$$;
CREATE FUNCTION pg_temp.linea(p_documento text, p_cuenta text, p_n integer DEFAULT 1) RETURNS centro.movipoliza
LANGUAGE sql AS $$
  SELECT m.* FROM centro.movipoliza m
   WHERE m.poliza = (pg_temp.mov(p_documento)).poliza AND m.cuenta = p_cuenta ORDER BY m.id OFFSET p_n - 1 LIMIT 1;
$$;
-- A new movement as the editor registers it: the voucher's header, its lines (the counterpart,
-- then the bank's), the balance check, then the movement on its bank line.
CREATE FUNCTION pg_temp.alta(p_tipo text, p_importe numeric, p_documento text, VARIADIC p_despues text[] DEFAULT '{}')
RETURNS text LANGUAGE plpgsql AS $$
DECLARE
  v_deposito boolean := p_tipo = 'DE';
  v_poliza text;
  v_banco text;
  v_periodo text := (SELECT p.id::text FROM centro.periodo p
                      WHERE p.sucursal = 1 AND current_date BETWEEN p.fechainicio AND p.fechafin);
  v_sql text;
BEGIN
  PERFORM tap.dblink_exec('tesorero', 'BEGIN');
  BEGIN
    v_poliza := pg_temp.valor(format('ipolizamovimiento(1, %L, %s, current_date, %L, 0, 0, %L, %L)', 'ADM', v_periodo,
                                     CASE WHEN v_deposito THEN 'I' ELSE 'E' END, 'P', 'TAP FONDOS ' || p_documento));
    PERFORM pg_temp.valor(format('imovipoliza(1, %s, %s, %L, %s, %s, %L, %L, 0)', v_periodo, v_poliza,
                                 CASE WHEN v_deposito THEN '1101-01' ELSE '5402' END,
                                 CASE WHEN v_deposito THEN 0 ELSE p_importe END, CASE WHEN v_deposito THEN p_importe ELSE 0 END,
                                 p_documento, 'TAP FONDOS'));
    v_banco := pg_temp.valor(format('imovipoliza(1, %s, %s, %L, %s, %s, %L, %L, 0)', v_periodo, v_poliza, '1102-02',
                                    CASE WHEN v_deposito THEN p_importe ELSE 0 END, CASE WHEN v_deposito THEN 0 ELSE p_importe END,
                                    p_documento, 'TAP FONDOS'));
    PERFORM pg_temp.valor(format('fcuadrada(%s)', v_poliza));
    PERFORM pg_temp.valor(format('imovibanco(0, 0, 0, %L, 0, current_date, %s, %s, %s, %s, %s, %L, %L, %L, %L)', 'ADM',
                                 v_periodo, v_poliza, (SELECT c.id FROM centro.chequera c WHERE c.nocuenta = 'TAP-FONDOS'),
                                 CASE WHEN v_deposito THEN v_banco ELSE '0' END, CASE WHEN v_deposito THEN '0' ELSE v_banco END,
                                 '', p_documento, 'PROVEEDOR', p_tipo));
    FOREACH v_sql IN ARRAY p_despues LOOP
      PERFORM * FROM tap.dblink('tesorero', replace(v_sql, '$poliza', v_poliza)) AS t(v text);
    END LOOP;
  EXCEPTION WHEN OTHERS THEN
    PERFORM tap.dblink_exec('tesorero', 'ROLLBACK');
    RETURN SQLERRM;
  END;
  PERFORM tap.dblink_exec('tesorero', 'COMMIT');
  RETURN 'aceptado';
EXCEPTION WHEN OTHERS THEN
  RETURN SQLERRM;
END;
$$;
-- The editor's change of a movement: the movement as loaded with the type chosen, its voucher's
-- header, then each line changed (what p_lineas says), the balance check.
CREATE FUNCTION pg_temp.umovibanco(p_documento text, p_tipo text DEFAULT NULL, p_nuevo text DEFAULT NULL) RETURNS text
LANGUAGE sql AS $$
  SELECT format('select * from umovibanco(%s,%s,%s,%s,%L,%s,cast(%L as date),%s,%s,%s,%s,%s,%L,%L,%L,%L);', b.id, b.sucursal,
                b.cliente, b.contrato, 'ADM', b.transaccion, b.fecha, b.periodo, b.poliza, b.chequera, b.movcargo,
                b.movabono, b.referencia, coalesce(p_nuevo, b.nodocumento), b.beneficiario, coalesce(p_tipo, b.tipo))
    FROM pg_temp.mov(p_documento) b;
$$;
CREATE FUNCTION pg_temp.upoliza(p_documento text) RETURNS text LANGUAGE sql AS $$
  SELECT format('select upoliza(%s, %s, %L, %s, %L, %L, %s, %s, %L, %L, %L);', z.id, z.sucursal, z.serie, z.periodo, z.fecha,
                z.tipo, z.numero, z.numerointerno, z.tipointerno, z.concepto, 'ADM')
    FROM centro.poliza z WHERE z.id = (pg_temp.mov(p_documento)).poliza;
$$;
CREATE FUNCTION pg_temp.umovipoliza(p_linea centro.movipoliza, p_cargo numeric, p_abono numeric) RETURNS text
LANGUAGE sql AS $$
  SELECT format('select umovipoliza(%s, %s, %s,  %s, %L, %s, %s, %L, %L, %s );', p_linea.id, p_linea.sucursal,
                p_linea.periodo, p_linea.poliza, rtrim(p_linea.cuenta), p_cargo, p_abono, p_linea.referencia,
                p_linea.concepto, p_linea.origen);
$$;
CREATE FUNCTION pg_temp.cambio(p_documento text, VARIADIC p_lineas text[]) RETURNS text LANGUAGE sql AS $$
  SELECT pg_temp.transaccion(VARIADIC ARRAY[pg_temp.umovibanco(p_documento), pg_temp.upoliza(p_documento)] || p_lineas
                                      || format('SELECT * FROM fcuadrada(%s);', (pg_temp.mov(p_documento)).poliza));
$$;
-- The checkbook's balance as the editor shows it, and the cheque's amount as it prints.
CREATE FUNCTION pg_temp.saldo() RETURNS numeric LANGUAGE sql AS $$
  SELECT c.saldoinicial + c.movimientos FROM centro.chequera c WHERE c.nocuenta = 'TAP-FONDOS';
$$;
CREATE FUNCTION pg_temp.importe(p_documento text) RETURNS numeric LANGUAGE sql AS $$
  SELECT sum(m.abono - m.cargo) FROM centro.movipoliza m WHERE m.poliza = (pg_temp.mov(p_documento)).poliza AND m.cuenta = '1102-02';
$$;

SELECT is(pg_temp.alta('CH', 100, 'CH-000001'), 'aceptado', 'a cheque of 100.00 is registered');
SELECT is(pg_temp.saldo(), 69300.50, 'and leaves 69,300.50');

-- The editor raises or lowers the cheque: its bank line and its counterpart. Without the cheque
-- the checkbook holds 69,400.50, which the cheque may take whole and not a cent more.
CREATE TEMP TABLE caso (n integer PRIMARY KEY, importe numeric, mensaje text, saldo numeric);
INSERT INTO caso VALUES
  (1, 1000100.00, 'El cheque por 1,000,100.00 excede el saldo de la cuenta TAP-FONDOS (69,400.50): registre antes un depósito o reduzca el importe', 69300.50),
  (2, 69400.51, 'El cheque por 69,400.51 excede el saldo de la cuenta TAP-FONDOS (69,400.50): registre antes un depósito o reduzca el importe', 69300.50),
  (3, 69400.50, 'aceptado', 0.00),
  (4, 60.00, 'aceptado', 69340.50);
CREATE TEMP TABLE resultado (n integer PRIMARY KEY, mensaje text, importe numeric, saldo numeric);
DO $$
DECLARE
  v caso;
  v_mensaje text;
BEGIN
  FOR v IN SELECT * FROM caso ORDER BY n LOOP
    v_mensaje := pg_temp.cambio('CH-000001', pg_temp.umovipoliza(pg_temp.linea('CH-000001', '5402'), v.importe, 0),
                                pg_temp.umovipoliza(pg_temp.linea('CH-000001', '1102-02'), 0, v.importe));
    INSERT INTO resultado VALUES (v.n, v_mensaje, pg_temp.importe('CH-000001'), pg_temp.saldo());
  END LOOP;
END $$;
SELECT is(r.mensaje, c.mensaje, format('a cheque changed to %s: %s', c.importe, CASE WHEN c.mensaje = 'aceptado' THEN 'accepted' ELSE 'refused at the commit' END))
  FROM caso c JOIN resultado r USING (n) ORDER BY n;
SELECT results_eq('SELECT n, importe, saldo FROM resultado ORDER BY n',
                  $$VALUES (1, 100.00, 69300.50), (2, 100.00, 69300.50), (3, 69400.50, 0.00), (4, 60.00, 69340.50)$$,
                  'a refused change leaves the cheque and the kept balance as they were');

-- Lines removed: a second bank line that gave money back keeps the cheque at 60.00 while its first
-- line is raised; removing it would leave 1,000,060.00 to pay.
SELECT is(pg_temp.cambio('CH-000001', pg_temp.umovipoliza(pg_temp.linea('CH-000001', '1102-02'), 0, 1000060),
                         format('select imovipoliza(1, %s,  %s, %L, 1000000, 0, %L, %L, 0 );', b.periodo, b.poliza, '1102-02',
                                'DEVOLUCION', 'TAP FONDOS')),
          'aceptado', 'a cheque''s bank line raised with a line that returns the difference')
  FROM pg_temp.mov('CH-000001') b;
SELECT is(pg_temp.saldo(), 69340.50, 'keeps the balance');
SELECT is(pg_temp.cambio('CH-000001', pg_temp.umovipoliza(pg_temp.linea('CH-000001', '5402'), 1000060, 0),
                         format('SELECT * from dmovipoliza(%s);', (pg_temp.linea('CH-000001', '1102-02', 2)).id)),
          'El cheque por 1,000,060.00 excede el saldo de la cuenta TAP-FONDOS (69,400.50): registre antes un depósito o reduzca el importe',
          'removing that line is refused at the commit');
SELECT is(pg_temp.saldo(), 69340.50, 'and the balance stays');

-- Past the editor: a deposit turned into a cheque whose bank line becomes a credit, and a cheque
-- registered within the balance that gets a second bank line before the commit.
SELECT is(pg_temp.alta('DE', 5000, 'FICHA 1'), 'aceptado', 'a deposit of 5,000.00');
SELECT is(pg_temp.transaccion(pg_temp.umovibanco('FICHA 1', 'CH', 'CH-000003'),
                              pg_temp.umovipoliza(pg_temp.linea('FICHA 1', '1101-01'), 80000, 0),
                              pg_temp.umovipoliza(pg_temp.linea('FICHA 1', '1102-02'), 0, 80000)),
          'El cheque por 80,000.00 excede el saldo de la cuenta TAP-FONDOS (69,340.50): registre antes un depósito o reduzca el importe',
          'a deposit turned into a cheque past the balance is refused');
SELECT is(pg_temp.alta('CH', 50000, 'CH-000002',
                       $$select imovipoliza(1, 0, $poliza, '1102-02', 0, 30000, 'CH-000002', 'TAP FONDOS', 0 )$$,
                       $$select imovipoliza(1, 0, $poliza, '5402', 30000, 0, 'CH-000002', 'TAP FONDOS', 0 )$$),
          'El cheque por 80,000.00 excede el saldo de la cuenta TAP-FONDOS (74,340.50): registre antes un depósito o reduzca el importe',
          'a cheque given a second bank line before its commit is checked whole');

-- A movement's bank line keeps the side of its type, as when it was registered.
SELECT is(pg_temp.cambio('CH-000001', pg_temp.umovipoliza(pg_temp.linea('CH-000001', '5402'), 0, 60),
                         pg_temp.umovipoliza(pg_temp.linea('CH-000001', '1102-02', 2), 1000120, 0)),
          'Un cheque sale del banco: la partida de la cuenta de banco 1102-02 debe ir al abono',
          'a cheque whose bank lines bring money in is refused');
SELECT is(pg_temp.transaccion(pg_temp.umovibanco('FICHA 1', 'CO'), pg_temp.upoliza('FICHA 1')),
          'Un cargo por comisión sale del banco: la partida de la cuenta de banco 1102-02 debe ir al abono',
          'and a deposit turned into a commission with its line left as a charge');
SELECT is(pg_temp.saldo(), 74340.50, 'nothing refused moved the balance');

-- What the sessions committed goes, and the voucher counters are put back.
SELECT tap.dblink_disconnect('tesorero');
SELECT tap.dblink_exec('dueno', format(
  $$BEGIN;
    SET LOCAL search_path = public, centro;
    CREATE TEMP TABLE borrar ON COMMIT DROP AS
      SELECT b.poliza FROM movibanco b JOIN chequera c ON c.id = b.chequera WHERE c.nocuenta = 'TAP-FONDOS'
      UNION SELECT z.id FROM poliza z WHERE z.concepto LIKE 'TAP FONDOS %%';
    DELETE FROM movibanco b USING chequera c WHERE c.id = b.chequera AND c.nocuenta = 'TAP-FONDOS';
    DELETE FROM movipoliza WHERE poliza IN (SELECT poliza FROM borrar);
    DELETE FROM poliza WHERE id IN (SELECT poliza FROM borrar);
    DELETE FROM chequera WHERE nocuenta = 'TAP-FONDOS';
    DELETE FROM consecutivopoliza c WHERE c.sucursal = 1
       AND (c.tipo, c.ejercicio, c.mes) NOT IN (SELECT v.tipo, v.ejercicio, v.mes FROM (VALUES %1$s) v(tipo, ejercicio, mes, ultimo));
    UPDATE consecutivopoliza c SET ultimo = v.ultimo FROM (VALUES %1$s) v(tipo, ejercicio, mes, ultimo)
     WHERE c.sucursal = 1 AND (c.tipo, c.ejercicio, c.mes) = (v.tipo, v.ejercicio, v.mes);
    COMMIT$$,
  (SELECT string_agg(format('(%L::char(1), %s, %s, %s)', tipo, ejercicio, mes, ultimo), ', ') FROM contador)));
SELECT tap.dblink_disconnect('dueno');

-- A voucher of the cash desk touches no movement: its lines note nothing and move no checkbook.
SELECT lives_ok($$SELECT fregistrapoliza(1, current_date, 'D', 'TAP FONDOS CAJA', 'ADM',
                                         ARRAY[('1101-01', 10, 0, '', ''), ('2101-01', 0, 10, '', '')]::tpartidapoliza[])$$,
                'a cash-desk voucher');
SELECT is((SELECT coalesce(sum(n_tup_ins + n_tup_upd), 0)::bigint FROM pg_stat_xact_user_tables
            WHERE schemaname = 'centro' AND relname IN ('movimientorevision', 'chequera')), 0::bigint,
          'notes no movement to check and moves no checkbook');
SELECT * FROM finish();
ROLLBACK;
