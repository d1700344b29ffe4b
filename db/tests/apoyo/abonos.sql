-- Included by the tests (\ir) that give their loans a payment history: each payment registered as
-- the individual payment window registers it, on the day it is dated (that day's period open), in
-- a folio of its own that its commit closes (the closing checks fire here instead of at a COMMIT
-- the test never reaches).

-- Pays an instalment of a loan: the principal, interest and default interest given, with the IVA
-- of each, in folio of the teller CJ1 dated p_fecha. Returns the folio.
CREATE FUNCTION tap.abona(p_prestamo integer, p_no integer, p_fecha date, p_capital numeric, p_interes numeric,
                          p_moratorio numeric DEFAULT 0, p_iva numeric DEFAULT 0, p_ivamoratorio numeric DEFAULT 0)
RETURNS bigint LANGUAGE plpgsql AS $$
DECLARE
  v_folio bigint := utransaccionid(1);
  v_a amortizacion;
  v_total numeric := p_capital + p_interes + p_moratorio + p_iva + p_ivamoratorio;
BEGIN
  SELECT * INTO STRICT v_a FROM amortizacion WHERE prestamoid = p_prestamo AND noamortizacion = p_no;
  PERFORM fabonoprestamo(v_folio, (SELECT cliente FROM prestamo WHERE prestamoid = p_prestamo), 0, 0, p_prestamo, 'CJ1',
                         p_fecha::text, p_capital, p_interes, p_moratorio, p_iva + p_ivamoratorio, v_total, v_total, 0);
  PERFORM uamortizacion(v_a.amortizacionid, v_a.pagocapital + p_capital, v_a.pagointeres + p_interes,
                        v_a.pagomoratorio + p_moratorio, v_a.pagoiva + p_iva, v_a.pagoivamoratorio + p_ivamoratorio,
                        v_a.bonificacionnormal, v_a.bonificacionmoratoria);
  PERFORM itabulacion(1, 15, 1, v_total, v_total, '', '', '', v_folio);
  SET CONSTRAINTS foliocaja_cierre, abonoamortizacion_bonificacion IMMEDIATE;
  SET CONSTRAINTS foliocaja_cierre, abonoamortizacion_bonificacion DEFERRED;
  RETURN v_folio;
END;
$$;

-- Cancels a folio as the teller CJ1 does, today; returns the cancelling folio.
CREATE FUNCTION tap.cancela(p_folio bigint) RETURNS bigint LANGUAGE plpgsql AS $$
DECLARE
  v_folio bigint;
BEGIN
  v_folio := fcancelafolio((SELECT fecha FROM foliocaja WHERE folio = p_folio)::text, 'CJ1', p_folio, 'ERROR DE CAPTURA',
                           'CJ1');
  SET CONSTRAINTS foliocaja_cierre IMMEDIATE;
  SET CONSTRAINTS foliocaja_cierre DEFERRED;
  RETURN v_folio;
END;
$$;
