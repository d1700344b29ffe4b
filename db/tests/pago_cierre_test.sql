-- A loan payment's instalments are checked when its folio closes; the check the transaction's
-- commit makes of the loan's instalments is then not made again. An instalment changed after the
-- folio closed, in the same transaction, is still checked at the commit. As the demo's teller
-- (CAJERO, series CJ1); the commit's checks fired with SET CONSTRAINTS.
BEGIN;
SELECT plan(3);
SET LOCAL search_path = public, centro, tap;

-- A loan in force of the demo branch and its first two instalments still owed.
CREATE TEMP TABLE l AS
SELECT p.prestamoid, p.cliente, a.noamortizacion, a.amortizacionid, a.capital, a.interesnormal,
       a.interesmoratorio, a.pagoiva, a.pagoivamoratorio,
       round((a.interesnormal + a.interesmoratorio) * 0.16, 2) AS iva
  FROM (SELECT p.prestamoid, p.cliente FROM prestamo p
         WHERE p.estatus = 3 AND p.grupo = 1 AND (SELECT count(*) FROM amortizacion a
                                                   WHERE a.prestamoid = p.prestamoid AND a.pagocapital = 0) >= 2
         ORDER BY p.prestamoid LIMIT 1) p
 CROSS JOIN LATERAL (SELECT * FROM samortizaciones(p.prestamoid) s WHERE s.pagada = 0
                      ORDER BY s.noamortizacion LIMIT 2) a;
GRANT SELECT ON l TO "CAJERO";
GRANT USAGE ON SCHEMA centro TO "CAJERO";
SELECT is((SELECT count(*)::int FROM l), 2, 'the fixture: a loan in force with two instalments owed');

-- The first instalment paid whole through the cash desk and its folio closed; with "despues",
-- the second instalment then marked paid with no payment for it. The commit's checks fired and
-- what they answered kept; the case undone.
CREATE FUNCTION pg_temp.pagar(p_despues boolean) RETURNS text LANGUAGE plpgsql AS $$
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
  IF p_despues THEN
    PERFORM public.uamortizacion(w.amortizacionid, w.capital, 0, 0, w.pagoiva, w.pagoivamoratorio, 0, 0);
  END IF;
  SET CONSTRAINTS pagoamortizacion_cierre IMMEDIATE;
  SET CONSTRAINTS pagoamortizacion_cierre DEFERRED;
  RAISE EXCEPTION 'sin error';
EXCEPTION WHEN OTHERS THEN
  RETURN SQLERRM;
END;
$$;
GRANT EXECUTE ON FUNCTION pg_temp.pagar(boolean) TO "CAJERO";
SET LOCAL SESSION AUTHORIZATION "CAJERO";
SELECT set_config('prueba.caja', pg_temp.pagar(false), true) \g /dev/null
SELECT set_config('prueba.despues', pg_temp.pagar(true), true) \g /dev/null
RESET SESSION AUTHORIZATION;

SELECT is(current_setting('prueba.caja'), 'sin error', 'a payment that paid its instalment passes the commit''s checks');
SELECT is(current_setting('prueba.despues'),
          format('El abono al préstamo %s no corresponde a las amortizaciones pagadas: capital %s y amortizado %s, interés %s y amortizado %s, moratorio %s y amortizado %s',
                 (SELECT coalesce(nullif(p.clave, ''), p.prestamoid::text) FROM prestamo p
                   WHERE p.prestamoid = (SELECT prestamoid FROM l LIMIT 1)),
                 (SELECT capital FROM l ORDER BY noamortizacion LIMIT 1),
                 (SELECT sum(capital) FROM l), (SELECT interesnormal FROM l ORDER BY noamortizacion LIMIT 1),
                 (SELECT interesnormal FROM l ORDER BY noamortizacion LIMIT 1),
                 (SELECT interesmoratorio FROM l ORDER BY noamortizacion LIMIT 1),
                 (SELECT interesmoratorio FROM l ORDER BY noamortizacion LIMIT 1)),
          'an instalment changed after the folio closed is still refused at the commit');

SELECT * FROM finish();
ROLLBACK;
