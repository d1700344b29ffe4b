-- The cash desk's steps the demo branches' loan histories are made of (db/demo/0500_ahorro.sql for
-- CENTRO, db/demo/sur/0500_caja.sql for SUR), in a schema of the demo's own: each step one folio
-- closed at once as its commit would close it (a demo file is one transaction), through the
-- server's writers; a payment's cash count is one transfer. They read the tables of the branch on
-- the caller's path.
CREATE SCHEMA IF NOT EXISTS demo;
CREATE OR REPLACE FUNCTION demo.cierra() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  SET CONSTRAINTS foliocaja_cierre IMMEDIATE;
  SET CONSTRAINTS foliocaja_cierre DEFERRED;
END;
$$;

-- Disburses the loans (one folio: a group's members together) into their clients' savings.
CREATE OR REPLACE FUNCTION demo.dispersa(p_prestamos integer[], p_fecha date, p_serie text) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_folio bigint;
  v_p record;
BEGIN
  FOR v_p IN SELECT p.prestamoid, p.cliente, p.monto, p.sucursalid FROM prestamo p
              WHERE p.prestamoid = ANY (p_prestamos) ORDER BY p.integrante, p.prestamoid LOOP
    v_folio := coalesce(v_folio, utransaccionid(v_p.sucursalid));
    PERFORM fdispersacredito(v_folio, v_p.cliente, 0,
                             (SELECT min(c.contratoid) FROM contrato c
                               WHERE c.clienteid = v_p.cliente AND c.producto = 'AA' AND c.estatus = 1),
                             p_serie, p_fecha::text, '00', 0, 0, v_p.prestamoid, v_p.monto);
  END LOOP;
  PERFORM demo.cierra();
END;
$$;

-- What a loan owes on a date of its instalments up to p_hasta not yet paid, each whole with the
-- default interest it owes that day, less a rebate (of normal and default interest, taken from the
-- first instalments on), with the IVA of each instalment as the payment dialog works it out.
CREATE OR REPLACE FUNCTION demo.adeudo(p_prestamo integer, p_fecha date, p_hasta integer, p_bonnormal numeric,
                                    p_bonmoratorio numeric)
RETURNS TABLE (amortizacionid bigint, pagocapital numeric, pagointeres numeric, pagomoratorio numeric, pagoiva numeric,
               pagoivamoratorio numeric, bonificacionnormal numeric, bonificacionmoratoria numeric, capital numeric,
               interes numeric, moratorio numeric, iva numeric)
LANGUAGE plpgsql AS $$
DECLARE
  v_a record;
  v_tasa numeric;
  v_bn numeric := coalesce(p_bonnormal, 0);
  v_bm numeric := coalesce(p_bonmoratorio, 0);
  v_ri numeric;
  v_rm numeric;
  v_n numeric;
  v_m numeric;
BEGIN
  SELECT CASE WHEN pa.aplicaiva THEN interno.ftasaivasucursal(p.sucursalid) ELSE 0 END INTO v_tasa
    FROM prestamo p JOIN productoa pa ON pa.clave = p.producto WHERE p.prestamoid = p_prestamo;
  FOR v_a IN SELECT * FROM interno.famortizacionesal(p_prestamo, p_fecha) s
              WHERE s.noamortizacion <= p_hasta AND s.pagada = 0 ORDER BY s.noamortizacion LOOP
    v_ri := v_a.interesnormal - v_a.pagointeres;
    v_rm := round(greatest(v_a.interesmoratorio - v_a.pagomoratorio, 0), 2);
    v_n := least(v_bn, v_ri);
    v_m := least(v_bm, v_rm);
    v_bn := v_bn - v_n;
    v_bm := v_bm - v_m;
    amortizacionid := v_a.amortizacionid;
    pagocapital := v_a.capital;
    pagointeres := v_a.interesnormal;
    pagomoratorio := v_a.pagomoratorio + v_rm;
    pagoiva := v_a.pagoiva;
    pagoivamoratorio := v_a.pagoivamoratorio;
    bonificacionnormal := v_a.bonificacionnormal + v_n;
    bonificacionmoratoria := v_a.bonificacionmoratoria + v_m;
    capital := v_a.capital - v_a.pagocapital;
    interes := v_ri - v_n;
    moratorio := v_rm - v_m;
    iva := round((v_ri - v_n + v_rm - v_m) * v_tasa / 100, 2);
    RETURN NEXT;
  END LOOP;
END;
$$;

-- A single loan's payment of its instalments up to p_hasta, as the individual payment dialog
-- registers it; with an authorisation, its rebate taken and the authorisation spent.
CREATE OR REPLACE FUNCTION demo.abono(p_prestamo integer, p_fecha date, p_hasta integer, p_autorizacion integer,
                                   p_serie text) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_p record;
  v_t record;
  v_a record;
  v_folio bigint;
BEGIN
  SELECT p.cliente, p.sucursalid, coalesce(z.interesnormal, 0) AS bn, coalesce(z.interesmoratorio, 0) AS bm,
         z.clave INTO v_p
    FROM prestamo p LEFT JOIN autorizacion z ON z.autorizacionid = p_autorizacion
   WHERE p.prestamoid = p_prestamo;
  SELECT sum(d.capital) AS capital, sum(d.interes) AS interes, sum(d.moratorio) AS moratorio, sum(d.iva) AS iva,
         sum(d.capital + d.interes + d.moratorio + d.iva) AS total
    INTO v_t FROM demo.adeudo(p_prestamo, p_fecha, p_hasta, v_p.bn, v_p.bm) d;
  IF v_t.total IS NULL THEN
    RAISE EXCEPTION 'Demo: el préstamo % no debe nada hasta la amortización % el %', p_prestamo, p_hasta, p_fecha;
  END IF;
  v_folio := utransaccionid(v_p.sucursalid);
  PERFORM fabonoprestamo(v_folio, v_p.cliente, 0, 0, p_prestamo, p_serie, p_fecha::text, v_t.capital, v_t.interes,
                         v_t.moratorio, v_t.iva, v_t.total, v_t.total, 0);
  FOR v_a IN SELECT * FROM demo.adeudo(p_prestamo, p_fecha, p_hasta, v_p.bn, v_p.bm) LOOP
    PERFORM uamortizacion(v_a.amortizacionid, v_a.pagocapital, v_a.pagointeres, v_a.pagomoratorio, v_a.pagoiva,
                          v_a.pagoivamoratorio, v_a.bonificacionnormal, v_a.bonificacionmoratoria);
  END LOOP;
  IF p_autorizacion IS NOT NULL THEN
    PERFORM uautorizacionestatus(p_autorizacion, v_p.clave);
  END IF;
  PERFORM itabulacion(v_p.sucursalid, 15, 1, v_t.total, v_t.total, '', '', '', v_folio);
  PERFORM demo.cierra();
END;
$$;

-- A group's payment of its instalments up to p_hasta: each member's share under one folio, which
-- the server applies to the member's instalments.
CREATE OR REPLACE FUNCTION demo.abonogrupo(p_prestamos integer[], p_fecha date, p_hasta integer, p_serie text)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v_p record;
  v_t record;
  v_folio bigint;
  v_total numeric := 0;
  v_sucursal integer;
BEGIN
  FOR v_p IN SELECT p.prestamoid, p.cliente, p.integrante, p.sucursalid FROM prestamo p
              WHERE p.prestamoid = ANY (p_prestamos) ORDER BY p.integrante, p.prestamoid LOOP
    SELECT sum(d.capital) AS capital, sum(d.interes) AS interes, sum(d.moratorio) AS moratorio, sum(d.iva) AS iva,
           sum(d.capital + d.interes + d.moratorio + d.iva) AS total
      INTO v_t FROM demo.adeudo(v_p.prestamoid, p_fecha, p_hasta, 0, 0) d;
    CONTINUE WHEN v_t.total IS NULL;
    v_sucursal := v_p.sucursalid;
    v_folio := coalesce(v_folio, utransaccionid(v_p.sucursalid));
    PERFORM fabonoprestamo(v_folio, v_p.cliente, v_p.integrante, 0, v_p.prestamoid, p_serie, p_fecha::text,
                           v_t.capital, v_t.interes, v_t.moratorio, v_t.iva, v_t.total, v_t.total, 0);
    v_total := v_total + v_t.total;
  END LOOP;
  PERFORM itabulacion(v_sucursal, 15, 1, v_total, v_total, '', '', '', v_folio);
  PERFORM demo.cierra();
END;
$$;
