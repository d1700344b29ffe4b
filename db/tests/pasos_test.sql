-- Engine steps the client calls inside a larger operation, used alone by a system user: an
-- instalment marked paid with no payment, lines added to or changed in a voucher the server
-- wrote, a cancellation recorded under another user's series. Each call runs as a demo user
-- (CAJERO, series CJ1; ADMIN, series ADM); what it answered is kept in a setting and checked once
-- the session is back to the administrator. The commit's checks of the cash desk are fired with SET CONSTRAINTS.
BEGIN;
SELECT plan(13);
SET LOCAL search_path = public, centro, tap;

-- A loan in force of the demo branch and its first two instalments still owed.
CREATE TEMP TABLE l AS
SELECT p.prestamoid, p.cliente, a.noamortizacion, a.amortizacionid, a.capital, a.interesnormal,
       a.interesmoratorio, a.pagoiva, a.pagoivamoratorio,
       round((a.interesnormal + a.interesmoratorio) * 0.16, 2) AS iva, a.iva AS ivacuota
  FROM (SELECT p.prestamoid, p.cliente FROM prestamo p
         WHERE p.estatus = 3 AND p.grupo = 1 AND (SELECT count(*) FROM amortizacion a
                                                   WHERE a.prestamoid = p.prestamoid AND a.pagocapital = 0) >= 2
         ORDER BY p.prestamoid LIMIT 1) p
 CROSS JOIN LATERAL (SELECT * FROM samortizaciones(p.prestamoid) s WHERE s.pagada = 0
                      ORDER BY s.noamortizacion LIMIT 2) a;
GRANT SELECT ON l TO "CAJERO";
-- SET CONSTRAINTS finds the commit's triggers by name on the path (undone with the test).
GRANT USAGE ON SCHEMA centro TO "CAJERO";
SELECT is((SELECT count(*)::int FROM l), 2, 'the fixture: a loan in force with two instalments owed');

CREATE FUNCTION pg_temp.pagado(p_n integer) RETURNS numeric LANGUAGE sql AS $$
  SELECT a.pagocapital FROM amortizacion a JOIN l ON l.amortizacionid = a.amortizacionid
   WHERE l.noamortizacion = (SELECT min(noamortizacion) FROM l) + p_n - 1;
$$;

-- Each step below is a function of this session, which the teller executes (he may run no block
-- of his own).
-- 1. The instalment marked paid with no money.
CREATE FUNCTION pg_temp.sin_abono() RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v l;
BEGIN
  SELECT * INTO v FROM l ORDER BY noamortizacion LIMIT 1;
  PERFORM public.uamortizacion(v.amortizacionid, v.capital, v.interesnormal, v.interesmoratorio, v.pagoiva,
                               v.pagoivamoratorio, 0, 0);
  PERFORM set_config('prueba.sola', 'sin error', true);
EXCEPTION WHEN OTHERS THEN
  PERFORM set_config('prueba.sola', SQLERRM, true);
END $$;

-- 1b. A payment of the first instalment through the cash desk, its folio closed (which checks
--     the instalments it paid), then the second instalment marked paid whole with no payment for
--     it: the commit still checks it. Undone, whatever it answered.
CREATE FUNCTION pg_temp.cambiada_tras_cierre() RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v record;
  w record;
  v_folio bigint;
  v_total numeric;
BEGIN
  SELECT * INTO v FROM l ORDER BY noamortizacion LIMIT 1;
  SELECT * INTO w FROM l ORDER BY noamortizacion DESC LIMIT 1;
  v_total := v.capital + v.interesnormal + v.interesmoratorio + v.iva;
  v_folio := public.utransaccionid(1);
  PERFORM public.fabonoprestamo(v_folio, v.cliente, 0, 0, v.prestamoid, 'CJ1', current_date::text, v.capital,
                                v.interesnormal, v.interesmoratorio, v.iva, v_total, v_total, 0);
  PERFORM public.uamortizacion(v.amortizacionid, v.capital, v.interesnormal, v.interesmoratorio, v.pagoiva,
                               v.pagoivamoratorio, 0, 0);
  PERFORM public.itabulacion(1, 15, 1, v_total, v_total, '', '', '', v_folio);
  SET CONSTRAINTS foliocaja_cierre IMMEDIATE;
  SET CONSTRAINTS foliocaja_cierre DEFERRED;
  PERFORM public.uamortizacion(w.amortizacionid, w.capital, 0, 0, w.pagoiva, w.pagoivamoratorio, 0, 0);
  SET CONSTRAINTS pagoamortizacion_cierre IMMEDIATE;
  RAISE EXCEPTION 'sin error';
EXCEPTION WHEN OTHERS THEN
  PERFORM set_config('prueba.despues', SQLERRM, true);
END $$;

-- 1c. The first instalment paid as a member's share of a group payment (the server applies it),
--     and the second's IVA marked paid in the same transaction: the commit refuses it. Undone,
--     whatever it answered.
CREATE FUNCTION pg_temp.iva_de_grupo() RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v record;
  w record;
  v_folio bigint;
  v_total numeric;
BEGIN
  SELECT * INTO v FROM l ORDER BY noamortizacion LIMIT 1;
  SELECT * INTO w FROM l ORDER BY noamortizacion DESC LIMIT 1;
  v_total := v.capital + v.interesnormal + v.interesmoratorio + v.iva;
  v_folio := public.utransaccionid(1);
  PERFORM public.fabonoprestamo(v_folio, v.cliente, 1, 0, v.prestamoid, 'CJ1', current_date::text, v.capital,
                                v.interesnormal, v.interesmoratorio, v.iva, v_total, v_total, 0);
  PERFORM public.uamortizacion(w.amortizacionid, 0, 0, 0, w.ivacuota, w.pagoivamoratorio, 0, 0);
  PERFORM public.itabulacion(1, 15, 1, v_total, v_total, '', '', '', v_folio);
  SET CONSTRAINTS foliocaja_cierre, pagoamortizacion_cierre IMMEDIATE;
  RAISE EXCEPTION 'sin error';
EXCEPTION WHEN OTHERS THEN
  PERFORM set_config('prueba.ivagrupo', SQLERRM, true);
END $$;

-- 2. Payments through the cash desk, as the teller's registration sends them, and the
--    transaction's commit checks run: the first instalment paid whole ("caja"), and the second
--    marked paid whole by a payment of ten pesos of principal ("demas").
CREATE FUNCTION pg_temp.abonos() RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v record;
  v_folio bigint;
BEGIN
  FOR v IN SELECT l.*, c.caso, coalesce(c.capital, l.capital) AS pc, CASE WHEN c.capital IS NULL THEN l.interesnormal ELSE 0 END AS pi,
                  CASE WHEN c.capital IS NULL THEN l.interesmoratorio ELSE 0 END AS pm,
                  CASE WHEN c.capital IS NULL THEN l.iva ELSE 0 END AS pv
             FROM l JOIN (VALUES (1, 'caja', NULL::numeric), (2, 'demas', 10.00)) AS c(n, caso, capital)
               ON c.n = (SELECT count(*) FROM l m WHERE m.noamortizacion <= l.noamortizacion)
            ORDER BY l.noamortizacion LOOP
    BEGIN
      v_folio := public.utransaccionid(1);
      PERFORM public.fabonoprestamo(v_folio, v.cliente, 0, 0, v.prestamoid, 'CJ1', current_date::text, v.pc, v.pi,
                                    v.pm, v.pv, v.pc + v.pi + v.pm + v.pv, v.pc + v.pi + v.pm + v.pv, 0);
      PERFORM public.uamortizacion(v.amortizacionid, v.capital, v.interesnormal, v.interesmoratorio, v.pagoiva,
                                   v.pagoivamoratorio, 0, 0);
      PERFORM public.itabulacion(1, 15, 1, v.pc + v.pi + v.pm + v.pv, v.pc + v.pi + v.pm + v.pv, '', '', '', v_folio);
      SET CONSTRAINTS foliocaja_cierre, pagoamortizacion_cierre IMMEDIATE;
      SET CONSTRAINTS foliocaja_cierre, pagoamortizacion_cierre DEFERRED;
      PERFORM set_config('prueba.folio', v_folio::text, true);
      PERFORM set_config('prueba.' || v.caso, 'sin error', true);
    EXCEPTION WHEN OTHERS THEN
      PERFORM set_config('prueba.' || v.caso, SQLERRM, true);
    END;
  END LOOP;
END $$;

SET LOCAL SESSION AUTHORIZATION "CAJERO";
SELECT pg_temp.sin_abono();
SELECT pg_temp.cambiada_tras_cierre();
SELECT pg_temp.iva_de_grupo();
SELECT pg_temp.abonos();
RESET SESSION AUTHORIZATION;
SET CONSTRAINTS foliocaja_cierre, pagoamortizacion_cierre DEFERRED;

SELECT is(current_setting('prueba.sola'),
          format('Las amortizaciones del préstamo %s sólo se pagan con un abono registrado en caja en la misma operación',
                 (SELECT coalesce(nullif(p.clave, ''), p.prestamoid::text) FROM prestamo p
                   WHERE p.prestamoid = (SELECT prestamoid FROM l LIMIT 1))),
          'an instalment is not marked paid without a payment of its loan in the same transaction');
SELECT matches(current_setting('prueba.despues'), 'no corresponde a las amortizaciones pagadas',
               'an instalment changed after its payment''s folio closed is still checked at commit');
SELECT matches(current_setting('prueba.ivagrupo'), '^El IVA marcado como pagado en las amortizaciones del préstamo .* no corresponde al IVA de su abono',
               'IVA marked paid beyond what the transaction''s payments carried is refused at commit');
SELECT is(current_setting('prueba.caja'), 'sin error', 'a payment through the cash desk is registered');
SELECT is(pg_temp.pagado(1), (SELECT capital FROM l ORDER BY noamortizacion LIMIT 1),
          'and marks its instalment paid');
SELECT ok((SELECT count(*) = 0 FROM pagoamortizacion), 'the commit check leaves nothing behind');
SELECT matches(current_setting('prueba.demas'), 'no corresponde a las amortizaciones pagadas',
               'an instalment marked with more than the payment split is refused at commit');
SELECT is(pg_temp.pagado(2), 0.00::numeric, 'and nothing of it is kept');

-- The voucher of the cash folio: its lines are the cash desk's, not the manual writers'. A user
-- who may write vouchers (ADMIN) is refused too.
CREATE TEMP TABLE z AS
SELECT f.poliza, (SELECT min(m.id) FROM movipoliza m WHERE m.poliza = f.poliza) AS linea
  FROM foliocaja f WHERE f.folio = current_setting('prueba.folio')::bigint;
GRANT SELECT ON z TO "ADMIN";
-- Two manual vouchers of today: one to cancel, and one a bank movement registered in an earlier
-- transaction stands on.
CREATE TEMP TABLE manual AS
SELECT v.nombre, v.cuenta, ipoliza(1, 'ADM', (SELECT id FROM fperiodoid(1, extract(year FROM current_date)::int,
                                                                     extract(month FROM current_date)::int)),
                                   current_date, v.tipo, 0, 0, 'P', v.concepto) AS id
  FROM (VALUES ('cancelar', 'D', 'POLIZA MANUAL DE PRUEBA', '1101-01'),
               ('banco', 'I', 'DEPOSITO BANCARIO DE PRUEBA', '1102-01')) AS v(nombre, tipo, concepto, cuenta);
SELECT imovipoliza(0, 0, id, cuenta, 5, 0, '', '', 0), imovipoliza(0, 0, id, '5402', 0, 5, '', '', 0) FROM manual;
GRANT SELECT ON manual TO "ADMIN";
CREATE TEMP VIEW banco AS SELECT id FROM manual WHERE nombre = 'banco';
GRANT SELECT ON banco TO "ADMIN";
INSERT INTO movibanco (sucursal, serie, fecha, periodo, poliza, chequera, tipo, escritura)
SELECT 1, 'ADM', current_date, z.periodo, z.id, (SELECT min(id) FROM chequera), 'DE', '1'::xid8
  FROM poliza z WHERE z.id = (SELECT id FROM banco);

CREATE TEMP TABLE escritor (nombre text, llamada text, respuesta text);
INSERT INTO escritor VALUES
  ('imovipoliza', 'imovipoliza(0, 0, (SELECT poliza FROM z), ''1101-01'', 1000000, 0, '''', '''', 0)',
   'La póliza %la registró el sistema: sus partidas no pueden capturarse ni modificarse a mano'),
  ('umovipoliza', 'umovipoliza((SELECT linea FROM z), 0, 0, (SELECT poliza FROM z), ''1101-01'', 1, 0, '''', '''', 0)',
   'La póliza %la registró el sistema: sus partidas no pueden capturarse ni modificarse a mano'),
  ('dmovipoliza', 'dmovipoliza((SELECT linea FROM z))',
   'La póliza %la registró el sistema: sus partidas no pueden capturarse ni modificarse a mano'),
  ('imovipoliza_banco', 'imovipoliza(0, 0, (SELECT id FROM banco), ''1102-01'', 1000000, 0, '''', '''', 0)',
   'La póliza I-% es de un movimiento bancario: modifique el movimiento en Tesorería');
GRANT SELECT ON escritor TO "ADMIN";
CREATE FUNCTION pg_temp.escritores() RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v record;
BEGIN
  FOR v IN SELECT * FROM escritor LOOP
    BEGIN
      EXECUTE 'SELECT public.' || v.llamada;
      PERFORM set_config('prueba.' || v.nombre, 'sin error', true);
    EXCEPTION WHEN OTHERS THEN
      PERFORM set_config('prueba.' || v.nombre, SQLERRM, true);
    END;
  END LOOP;
  BEGIN
    PERFORM public.pcancelapoliza((SELECT id FROM manual WHERE nombre = 'cancelar'), 'CJ1');
  EXCEPTION WHEN OTHERS THEN
    PERFORM set_config('prueba.otraserie', SQLERRM, true);
  END;
  PERFORM public.pcancelapoliza((SELECT id FROM manual WHERE nombre = 'cancelar'), 'ADM');
END $$;
SET LOCAL SESSION AUTHORIZATION "ADMIN";
SELECT pg_temp.escritores();
RESET SESSION AUTHORIZATION;

SELECT is_empty($$SELECT nombre, current_setting('prueba.' || nombre) FROM escritor
                   WHERE current_setting('prueba.' || nombre) NOT LIKE respuesta$$,
                'the manual writers refuse the lines of the cash folio''s voucher and of a bank movement''s');
SELECT is((SELECT sum(m.cargo) FROM movipoliza m WHERE m.poliza = (SELECT poliza FROM z)),
          (SELECT sum(m.abono) FROM movipoliza m WHERE m.poliza = (SELECT poliza FROM z)),
          'which keeps its lines as the cash desk wrote them');
SELECT results_eq($$SELECT estatus::int, usuariocancela FROM poliza WHERE id = (SELECT id FROM manual WHERE nombre = 'cancelar')$$,
                  $$VALUES (0, 'ADM'::text)$$, 'a cancellation is recorded under the connected user''s series');
SELECT is(current_setting('prueba.otraserie', true),
          'La serie CJ1 no es la suya: no puede cancelar pólizas con la serie de otro usuario',
          'and another user''s series is refused');

SELECT * FROM finish();
ROLLBACK;
