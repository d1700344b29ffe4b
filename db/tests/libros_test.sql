-- The books cannot be broken: after a month of mixed operations on the demo branch (cash folios
-- and a cancellation, manual vouchers with a copy and a cancellation, bank movements with a
-- cheque, a cancelled movement and a reconciliation, a balance transfer, the year's months closed,
-- December reopened, written in again and closed again) the ledger still holds its identities:
-- debits equal credits in every period; every cash folio's voucher balances and is taken back once
-- at most; the balances every closed period keeps are those its lines add up to; the cash account
-- moves by what the cash desk counted.
BEGIN;
SELECT plan(14 + 17);

CREATE FUNCTION tap.al_confirmar() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  SET CONSTRAINTS ALL IMMEDIATE;
  SET CONSTRAINTS ALL DEFERRED;
END;
$$;

-- A savings product and client 1's account in it; December's period.
DO $$ BEGIN
  PERFORM iproductopc('ZLB', '2101-01', '', '', '5101', '', '', 1, '', 'AHORRO LIBROS', 1, 1, 1, 0, 0, 0, 2.0, 0, 0,
                      0, 0, 0, 0, '2101-02', '');
END $$;
CREATE TEMP TABLE k (nombre text PRIMARY KEY, id bigint);
INSERT INTO k VALUES
  ('A', icontrato(1, 'ADM', 'ZLB', 0, 1, 'ADM', 0, 0, current_date::text, current_date::text, 0, 2, 0,
                  current_date::text, 0, 0, 0, 1)),
  ('P', (SELECT p.id FROM periodo p WHERE p.sucursal = 1 AND current_date BETWEEN p.fechainicio AND p.fechafin)),
  ('PA', (SELECT p.id FROM periodo p WHERE p.sucursal = 1 AND date_trunc('month', current_date)::date - 1 BETWEEN p.fechainicio AND p.fechafin)),
  ('CH', ichequera(1, '1102-01', 'TAP-LIBROS', 'BANCO DE LIBROS', current_date - 1, 5000, 0, 0, 0));
CREATE FUNCTION pg_temp.k(p text) RETURNS bigint LANGUAGE sql AS $$ SELECT id FROM k WHERE nombre = p $$;

-- A cash folio of CJ1 on client 1's account: a deposit (DE) or withdrawal (RE), counted as one
-- transfer of its net, registered and closed.
CREATE FUNCTION pg_temp.folio(p_tipo text, p_importe numeric) RETURNS bigint LANGUAGE plpgsql AS $$
DECLARE
  v_folio bigint := utransaccionid(1);
  v_neto numeric := CASE p_tipo WHEN 'DE' THEN p_importe ELSE -p_importe END;
BEGIN
  IF p_tipo = 'DE' THEN
    PERFORM fdeposito(v_folio, 1, 0, pg_temp.k('A'), 'CJ1', current_date::text, 'ZLB', p_importe, 0, 'LIBROS');
  ELSE
    PERFORM fretiro(v_folio, 1, 0, pg_temp.k('A'), 'CJ1', current_date::text, 'ZLB', p_importe, 0, '');
  END IF;
  PERFORM itabulacion(1, 15, sign(v_neto), abs(v_neto), v_neto, '', '', '', v_folio);
  PERFORM tap.al_confirmar();
  RETURN v_folio;
END;
$$;

-- A manual voucher of ADM with two lines, this month (or on the last day of the month before).
CREATE FUNCTION pg_temp.poliza(p_debe text, p_haber text, p_importe numeric, p_concepto text, p_antes boolean DEFAULT false)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_periodo integer := pg_temp.k(CASE WHEN p_antes THEN 'PA' ELSE 'P' END);
  v_id integer := ipoliza(1, 'ADM', v_periodo, CASE WHEN p_antes THEN date_trunc('month', current_date)::date - 1
                                                     ELSE current_date END, 'D', 0, 0, 'P', p_concepto);
BEGIN
  PERFORM imovipoliza(1, v_periodo, v_id, p_debe, p_importe, 0, '', '', 0);
  PERFORM imovipoliza(1, v_periodo, v_id, p_haber, 0, p_importe, '', '', 0);
  PERFORM tap.al_confirmar();
  RETURN v_id;
END;
$$;

-- A bank movement as Treasury writes it: its voucher's header and lines, then the movement on
-- the bank line (a cheque takes the checkbook's next number).
CREATE FUNCTION pg_temp.banco(p_tipo text, p_importe numeric, p_contra text) RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_deposito boolean := p_tipo = 'DE';
  v_poliza integer := ipolizamovimiento(1, 'ADM', pg_temp.k('P')::integer, current_date,
                                        CASE WHEN v_deposito THEN 'I' ELSE 'E' END, 0, 0, 'P', 'BANCO ' || p_tipo);
  v_linea integer;
  v_id integer;
BEGIN
  v_linea := imovipoliza(1, pg_temp.k('P')::integer, v_poliza, '1102-01', CASE WHEN v_deposito THEN p_importe ELSE 0 END,
                         CASE WHEN v_deposito THEN 0 ELSE p_importe END, '', '', 0);
  PERFORM imovipoliza(1, pg_temp.k('P')::integer, v_poliza, p_contra, CASE WHEN v_deposito THEN 0 ELSE p_importe END,
                      CASE WHEN v_deposito THEN p_importe ELSE 0 END, '', '', 0);
  v_id := imovibanco(0, 0, 0, 'ADM', 0, current_date, 0, v_poliza, pg_temp.k('CH'),
                     CASE WHEN v_deposito THEN v_linea ELSE 0 END, CASE WHEN v_deposito THEN 0 ELSE v_linea END, '',
                     CASE WHEN v_deposito THEN 'FICHA 1' ELSE 'CH-' || lpad(fchequesiguiente(pg_temp.k('CH')::integer)::text, 6, '0') END,
                     'PROVEEDOR', p_tipo);
  PERFORM tap.al_confirmar();
  RETURN v_id;
END;
$$;

-- The month.
INSERT INTO k VALUES ('F1', pg_temp.folio('DE', 1000)), ('F2', pg_temp.folio('RE', 300)), ('F3', pg_temp.folio('DE', 200));
INSERT INTO k VALUES ('C3', fcancelafolio(current_date::text, 'CJ1', pg_temp.k('F3'), 'ERROR DE CAPTURA', 'CJ1'));
SELECT tap.al_confirmar();
INSERT INTO k VALUES ('M0', pg_temp.poliza('5402', '3101', 10, 'GASTO DEL MES ANTERIOR', true)),
                     ('M1', pg_temp.poliza('5402', '3101', 75.25, 'GASTO DE LIBROS')),
                     ('M2', pg_temp.poliza('5301', '3101', 40, 'OTRO GASTO'));
INSERT INTO k VALUES ('M3', pcopiapoliza(pg_temp.k('M1'), 'ADM', current_date));
SELECT tap.al_confirmar();
SELECT is(pcancelapoliza(pg_temp.k('M2'), 'ADM'), 1, 'a manual voucher is cancelled');
SELECT throws_like(format('SELECT pcancelapoliza(%s, %L)', (SELECT poliza FROM foliocaja WHERE folio = pg_temp.k('F1')), 'ADM'),
                   '%es del folio%', 'a cash folio''s voucher is not');
INSERT INTO k VALUES ('B1', pg_temp.banco('CH', 400, '5301')), ('B2', pg_temp.banco('DE', 900, '4302')),
                     ('B3', pg_temp.banco('CH', 55, '5402'));
SELECT is(pcancelamovibanco(pg_temp.k('B3')), 1, 'a cheque is cancelled with its voucher');
SELECT is(uconciliado(pg_temp.k('B1'), 1), 1, 'and one is reconciled');
SELECT ok(ptraspasasaldos(1, '5402', '5403') > 0 AND (SELECT saldofinal FROM fsaldosperiodo(1, extract(year FROM current_date)::integer, extract(month FROM current_date)::integer) WHERE cuenta = '5402') = 0,
          'a balance transfer empties one account into another');
SELECT tap.al_confirmar();

-- Every open month up to this one closed in order (last year's too, early in the year, while the
-- branch has not closed it), this month reopened, written in and closed again.
CREATE TEMP TABLE abiertos AS
SELECT p.ejercicio, p.periodo FROM periodo p
 WHERE p.sucursal = 1 AND p.estatus = 1 AND p.periodo <= 12 AND make_date(p.ejercicio, p.periodo, 1) <= current_date
 ORDER BY p.ejercicio, p.periodo;
SELECT is((SELECT count(*)::integer FROM (SELECT pcierraperiodo(1, a.ejercicio, a.periodo, 'ADM')
                                            FROM (SELECT * FROM abiertos ORDER BY ejercicio, periodo) a) x),
          (SELECT count(*)::integer FROM abiertos), 'the open months are closed in order');
SELECT lives_ok(format('SELECT pabreperiodo(1, %s, %s, %L)', extract(year FROM current_date), extract(month FROM current_date), 'ADM'),
                'the month is opened again');
INSERT INTO k VALUES ('M4', pg_temp.poliza('5402', '3101', 12.5, 'AJUSTE TRAS REABRIR')),
                     ('F4', pg_temp.folio('DE', 50));
SELECT lives_ok(format('SELECT pcierraperiodo(1, %s, %s, %L)', extract(year FROM current_date), extract(month FROM current_date), 'ADM'),
                'and closed again');

-- The identities.
SELECT is_empty($$
  SELECT z.periodo, sum(m.cargo) AS cargos, sum(m.abono) AS abonos
    FROM poliza z JOIN movipoliza m ON m.poliza = z.id
   WHERE z.estatus = 1 GROUP BY z.periodo HAVING sum(m.cargo) <> sum(m.abono)$$,
  'debits equal credits in every period');
SELECT is_empty($$
  SELECT f.folio, sum(m.cargo), sum(m.abono)
    FROM foliocaja f JOIN movipoliza m ON m.poliza = f.poliza
   GROUP BY f.folio HAVING sum(m.cargo) <> sum(m.abono)$$,
  'every cash folio''s voucher balances');
SELECT is_empty($$
  SELECT f.folio FROM foliocaja f JOIN poliza z ON z.id = f.poliza WHERE z.estatus <> 1
  UNION ALL
  SELECT f.foliocancelado FROM foliocaja f WHERE f.foliocancelado IS NOT NULL GROUP BY 1 HAVING count(*) > 1$$,
  'every cash folio is taken back once at most: by its cancelling folio, never by cancelling its voucher too');
-- What a closed period keeps for each posting account: its movement in the period and its final
-- balance, which is every line in force up to it (year closes included, as vouchers).
SELECT is_empty($$
  WITH cerrado AS (SELECT p.id, p.clave FROM periodo p WHERE p.sucursal = 1 AND p.estatus = 0),
  lineas AS (
    SELECT q.clave, m.cuenta, m.cargo, m.abono
      FROM poliza z JOIN periodo q ON q.id = z.periodo AND q.sucursal = 1 JOIN movipoliza m ON m.poliza = z.id
     WHERE z.estatus = 1),
  calculado AS (
    SELECT c.id AS periodo, l.cuenta,
           sum(l.cargo) FILTER (WHERE l.clave = c.clave) AS cargos, sum(l.abono) FILTER (WHERE l.clave = c.clave) AS abonos,
           sum(l.cargo - l.abono) AS final
      FROM cerrado c JOIN lineas l ON l.clave <= c.clave GROUP BY c.id, l.cuenta)
  (SELECT periodo, cuenta, coalesce(cargos, 0), coalesce(abonos, 0), final FROM calculado
    WHERE final <> 0 OR coalesce(cargos, 0) <> 0 OR coalesce(abonos, 0) <> 0
   EXCEPT
   SELECT s.periodo, s.cuenta, s.cargos, s.abonos, s.final FROM saldo s JOIN cerrado c ON c.id = s.periodo)
  UNION ALL
  (SELECT s.periodo, s.cuenta, s.cargos, s.abonos, s.final FROM saldo s JOIN cerrado c ON c.id = s.periodo
   EXCEPT
   SELECT periodo, cuenta, coalesce(cargos, 0), coalesce(abonos, 0), final FROM calculado)$$,
  'every closed period keeps the balances its lines add up to');
SELECT is((SELECT coalesce(sum(m.cargo - m.abono), 0) FROM foliocaja f JOIN poliza z ON z.id = f.poliza AND z.estatus = 1
             JOIN movipoliza m ON m.poliza = z.id AND m.cuenta = (SELECT cuentacaja FROM parametrocaja)
            WHERE f.fecha BETWEEN date_trunc('month', current_date) AND current_date),
          (SELECT coalesce(sum(t.importe), 0) FROM foliocaja f JOIN tabulacion t ON t.transaccion = f.folio
            WHERE f.fecha BETWEEN date_trunc('month', current_date) AND current_date),
          'the cash account moves by what the cash desk counted in the month');


-- What the ledger's and treasury's writers refuse, called directly by a user of the system holding
-- their modules (not the users' one): each call must be refused with its message, whole (the
-- commit's checks included) and writing nothing. December is open again; November stays closed.
DO $$ BEGIN
  PERFORM iusuarioenpostgres('TAP_LIBROS', interno.fsecretoscram('libros'), 'zafre', 'centro');
  PERFORM iusuario('TL1', 1, 0, 3, '1101', 'TAP_LIBROS', 'USUARIO DE LIBROS', 0);
  INSERT INTO permisomodulo (serie, modulo, permitido)
  SELECT DISTINCT 'TL1', m, 1 FROM interno.funcionmodulo f CROSS JOIN unnest(f.modulos) m WHERE m <> 102;
END $$;
SELECT pabreperiodo(1, extract(year FROM current_date)::integer, extract(month FROM current_date)::integer, 'ADM');
-- A voucher left unbalanced: its header and one debit, as a user's transaction would leave it.
CREATE FUNCTION pg_temp.descuadrada() RETURNS void LANGUAGE plpgsql AS $d$
DECLARE
  v integer := ipoliza(1, 'TL1', pg_temp.k('P')::integer, current_date, 'D', 0, 0, 'P', 'DESCUADRADA');
BEGIN
  PERFORM imovipoliza(1, pg_temp.k('P')::integer, v, '5402', 100, 0, '', '', 0);
END $d$;
CREATE TEMP TABLE mal (n serial, llamada text, esperado text, que text);
GRANT SELECT ON k, mal TO zafre_usuarios;
INSERT INTO mal (llamada, esperado, que) VALUES
  ($o$SELECT pg_temp.descuadrada()$o$,
   'No puede registrarse una poliza descuadrada: la póliza D-% tiene cargos 100.00 y abonos 0.00', 'an unbalanced voucher'),
  ($$SELECT imovipoliza(1, pg_temp.k('P')::integer, pg_temp.k('M4')::integer, '9999-99', 1, 0, '', '', 0)$$,
   'La cuenta 9999-99 no existe en el catálogo de cuentas', 'a line on an account not in the chart'),
  ($$SELECT imovipoliza(1, pg_temp.k('P')::integer, pg_temp.k('M4')::integer, '5400', 1, 0, '', '', 0)$$,
   E'La cuenta 5400 no es afectable.\nDebe seleccionar una cuenta afectable.', 'a line on a summary account'),
  ($$SELECT ipoliza(1, 'TL1', pg_temp.k('PA')::integer, date_trunc('month', current_date)::date - 1, 'D', 0, 0, 'P', 'ANTES')$$,
   'El periodo %/% está cerrado: no se pueden registrar ni modificar pólizas en él', 'a voucher in a closed period'),
  ($$SELECT pcopiapoliza(pg_temp.k('M4')::integer, 'TL1', date_trunc('month', current_date)::date - 1)$$,
   'El periodo %/% está cerrado: no se pueden registrar ni modificar pólizas en él', 'a copy into a closed period'),
  ($$SELECT pcancelapoliza(pg_temp.k('M0')::integer, 'TL1')$$,
   'El periodo %/% está cerrado: no se pueden registrar ni modificar pólizas en él', 'a cancellation in a closed period'),
  ($$SELECT imovipoliza(1, pg_temp.k('P')::integer, pg_temp.k('M4')::integer, '5402', -5, 0, '', '', 0)$$,
   'El cargo no puede ser negativo (-5.00)', 'a negative debit'),
  ($$SELECT imovipoliza(1, pg_temp.k('P')::integer, pg_temp.k('M4')::integer, '5402', 1e15, 0, '', '', 0)$$,
   'El cargo (1,000,000,000,000,000.00) excede el máximo admitido de 999,999,999,999.99', 'an absurd debit'),
  ($$SELECT ipoliza(1, 'TL1', pg_temp.k('P')::integer, current_date, 'D', 0, 0, 'P', repeat('C', 256))$$,
   'Escriba el concepto de la póliza en no más de 255 caracteres: el texto escrito tiene 256', 'an over-long concept'),
  ($$SELECT ptraspasasaldos(1, '5402', '5402')$$,
   'La cuenta inicial y la final son la misma (5402): elija dos cuentas distintas', 'a transfer into the same account'),
  ($$SELECT ptraspasasaldos(1, '9999-99', '5402')$$,
   'La cuenta 9999-99 no existe en el catálogo de cuentas', 'a transfer from an account not in the chart'),
  ($$SELECT ichequera(1, '9999-99', 'TAP-MAL', 'BANCO', current_date, 0, 0, 0, 0)$$,
   'La cuenta 9999-99 no existe en el catálogo de cuentas', 'a checkbook on an account not in the chart'),
  ($$SELECT uconciliado(pg_temp.k('B2')::integer, 2)$$, 'La marca de conciliación debe ser 0 o 1', 'a reconciliation mark other than 0 or 1'),
  ($$SELECT uconciliado(pg_temp.k('B3')::integer, 1)$$, 'El movimiento % está cancelado: no puede conciliarse',
   'a cancelled movement reconciled'),
  ($$SELECT pcancelamovibanco(pg_temp.k('B1')::integer)$$,
   'El movimiento % está conciliado: desmárquelo en la conciliación antes de cancelarlo', 'a reconciled movement cancelled'),
  ($$SELECT pcierraperiodo(1, extract(year FROM current_date)::integer, 13, 'TL1')$$,
   'El periodo 13 es el del cierre del ejercicio: se abre y se cierra al cerrar el ejercicio', 'the closing period closed by hand'),
  ($$SELECT pcierraejercicio('3204', 'TL1', extract(year FROM current_date)::integer)$$,
   'La sucursal % tiene abierto el periodo %: ciérrelo antes de cerrar el ejercicio', 'a year closed with its December open');

-- The refusal each call gets as TAP_LIBROS, with the commit's checks.
CREATE FUNCTION pg_temp.como(p_sql text) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
  v_mensaje text := 'aceptado';
BEGIN
  SET SESSION AUTHORIZATION "TAP_LIBROS";
  BEGIN
    EXECUTE p_sql;
    SET CONSTRAINTS ALL IMMEDIATE;
    SET CONSTRAINTS ALL DEFERRED;
    RAISE EXCEPTION USING MESSAGE = 'aceptado', ERRCODE = 'ZZ999';
  EXCEPTION WHEN OTHERS THEN
    v_mensaje := SQLERRM;
  END;
  RESET SESSION AUTHORIZATION;
  RETURN v_mensaje;
END;
$$;
CREATE TEMP VIEW escrito AS
  SELECT (SELECT count(*) FROM poliza) AS polizas, (SELECT count(*) FROM movipoliza) AS partidas,
         (SELECT count(*) FROM chequera) AS chequeras, (SELECT string_agg(estatus || ':' || conciliado, ',' ORDER BY id) FROM movibanco) AS bancos,
         (SELECT string_agg(estatus::text, ',' ORDER BY id) FROM periodo WHERE sucursal = 1) AS periodos,
         (SELECT sum(final) FROM saldo) AS saldos;
CREATE TEMP TABLE antes AS SELECT * FROM escrito;
SELECT ok(pg_temp.como(m.llamada) LIKE m.esperado, format('%s is refused: %s', m.que, replace(pg_temp.como(m.llamada), E'\n', ' ')))
  FROM mal m ORDER BY m.n;
SELECT is((SELECT row_to_json(e)::text FROM escrito e), (SELECT row_to_json(a)::text FROM antes a),
          'and the refused calls wrote nothing');

SELECT * FROM finish();
ROLLBACK;
