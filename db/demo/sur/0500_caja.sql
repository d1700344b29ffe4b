-- Branch SUR's cash desk: a savings account for every client (contracts 1 to 20), share capital
-- for one in four, the reciprocity savings of the group loan's members, and the folios of the
-- teller CAJEROSUR that put the money in and took some out, registered through the teller engine
-- so that every balance is the sum of its movements and every folio has its voucher. The folio
-- numbers are the branch's own and start at 1, as CENTRO's. Then the histories of the loans the
-- branch disbursed (sur/0400 left them approved), made at its cash desk, each on its day.

-- The loans the branch disbursed: the working-capital loan and the group loan, both in force.
CREATE TEMP TABLE demo_historia AS
SELECT p.prestamoid, p.cliente, p.grupo, p.clave, p.fecha, p.fechaentrega, 3 AS estatus
  FROM prestamo p
 WHERE p.estatus = 2 AND (p.clave = 'CAP000001' OR p.clave LIKE 'GRP000001-%');

DO $$
DECLARE
  v_sucursal integer := (SELECT id FROM sucursal WHERE clave = 'SUR');
  v_inicio date := make_date(extract(year FROM current_date)::integer, 1, 2);
  v_dias integer := greatest(current_date - make_date(extract(year FROM current_date)::integer, 1, 2), 0);
  v_c record;
  v_fecha text;
  v_aa bigint;
  v_id bigint;
  v_folio bigint;
  v_importe numeric;
BEGIN
  -- Each client opens the account with a first deposit (one folio each), by order of client; a
  -- borrower by the day it applied for the loan the branch disbursed into it.
  FOR v_c IN SELECT c.id, (SELECT min(h.fecha) FROM demo_historia h WHERE h.cliente = c.id) AS solicitud
               FROM cliente c ORDER BY c.id LOOP
    v_fecha := least(v_inicio + (v_c.id * 11) % (v_dias + 1), v_c.solicitud)::text;
    v_importe := 500 * (1 + v_c.id % 6);
    v_aa := icontrato(v_sucursal, 'GSU', 'AA', 0, v_c.id, 'GSU', 0, 0, v_fecha, v_fecha, 0, 2.5, 0, v_fecha, 0, 0, 0, 1);
    v_folio := utransaccionid(v_sucursal);
    PERFORM fdeposito(v_folio, v_c.id, 0, v_aa, 'CSU', v_fecha, 'AA', v_importe, v_importe, 'DEPOSITO');
    IF v_c.id % 4 = 0 THEN
      v_id := icontrato(v_sucursal, 'GSU', 'PS', 0, v_c.id, 'GSU', 0, 0, v_fecha, v_fecha, 500, 0, 0, v_fecha, 0, 0, 0, 1);
      PERFORM fdeposito(v_folio, v_c.id, 0, v_id, 'CSU', v_fecha, 'PS', 500, 500, 'PARTE SOCIAL');
      v_importe := v_importe + 500;
    END IF;
    PERFORM itabulacion(v_sucursal, 2, v_importe / 500, 500, v_importe, '', '', '', v_folio);
  END LOOP;

  -- The reciprocity savings of the group loan's members, deposited as it was disbursed.
  FOR v_c IN SELECT h.cliente, h.fechaentrega FROM demo_historia h WHERE h.grupo <> 1 ORDER BY h.prestamoid LOOP
    v_fecha := v_c.fechaentrega::text;
    v_id := icontrato(v_sucursal, 'GSU', 'RP', 0, v_c.cliente, 'GSU', 0, 0, v_fecha, v_fecha, 0, 0, 0, v_fecha, 0, 0, 0, 1);
    v_folio := utransaccionid(v_sucursal);
    PERFORM fdeposito(v_folio, v_c.cliente, 0, v_id, 'CSU', v_fecha, 'RP', 500, 500, 'GARANTIA');
    PERFORM itabulacion(v_sucursal, 2, 1, 500, 500, '', '', '', v_folio);
  END LOOP;

  -- Withdrawals today from the accounts of the individual clients.
  FOR v_c IN SELECT c.clienteid, c.contratoid FROM contrato c
              WHERE c.producto = 'AA' AND c.clienteid > 16 ORDER BY c.contratoid LOOP
    v_folio := utransaccionid(v_sucursal);
    PERFORM fretiro(v_folio, v_c.clienteid, 0, v_c.contratoid, 'CSU', current_date::text, 'AA', 200, 200,
                    'RETIRO EN VENTANILLA');
    PERFORM itabulacion(v_sucursal, 3, -1, 200, -200, '', '', '', v_folio);
  END LOOP;
END $$;

-- The cash desk's steps the histories are made of, each one folio closed at once as its commit
-- would close it (the demo file is one transaction); a payment's cash count is one transfer, as
-- those of CENTRO's loan payments.
CREATE FUNCTION pg_temp.demo_cierra() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  SET CONSTRAINTS foliocaja_cierre IMMEDIATE;
  SET CONSTRAINTS foliocaja_cierre DEFERRED;
END;
$$;

-- Disburses the loans (one folio: a group's members together) into their clients' savings.
CREATE FUNCTION pg_temp.demo_dispersa(p_prestamos integer[], p_fecha date, p_serie text) RETURNS void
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
  PERFORM pg_temp.demo_cierra();
END;
$$;

-- What a loan owes on a date of its instalments up to p_hasta not yet paid, each whole with the
-- default interest it owes that day, less a rebate (of normal and default interest, taken from the
-- first instalments on), with the IVA of each instalment as the payment dialog works it out.
CREATE FUNCTION pg_temp.demo_adeudo(p_prestamo integer, p_fecha date, p_hasta integer, p_bonnormal numeric,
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
CREATE FUNCTION pg_temp.demo_abono(p_prestamo integer, p_fecha date, p_hasta integer, p_autorizacion integer,
                                   p_serie text) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_p record;
  v_t record;
  v_a record;
  v_folio bigint;
BEGIN
  SELECT p.cliente, p.sucursalid, coalesce(z.interesnormal, 0) AS bn, coalesce(z.interesmoratorio, 0) AS bm INTO v_p
    FROM prestamo p LEFT JOIN autorizacion z ON z.autorizacionid = p_autorizacion
   WHERE p.prestamoid = p_prestamo;
  SELECT sum(d.capital) AS capital, sum(d.interes) AS interes, sum(d.moratorio) AS moratorio, sum(d.iva) AS iva,
         sum(d.capital + d.interes + d.moratorio + d.iva) AS total
    INTO v_t FROM pg_temp.demo_adeudo(p_prestamo, p_fecha, p_hasta, v_p.bn, v_p.bm) d;
  IF v_t.total IS NULL THEN
    RAISE EXCEPTION 'Demo: el préstamo % no debe nada hasta la amortización % el %', p_prestamo, p_hasta, p_fecha;
  END IF;
  v_folio := utransaccionid(v_p.sucursalid);
  PERFORM fabonoprestamo(v_folio, v_p.cliente, 0, 0, p_prestamo, p_serie, p_fecha::text, v_t.capital, v_t.interes,
                         v_t.moratorio, v_t.iva, v_t.total, v_t.total, 0);
  FOR v_a IN SELECT * FROM pg_temp.demo_adeudo(p_prestamo, p_fecha, p_hasta, v_p.bn, v_p.bm) LOOP
    PERFORM uamortizacion(v_a.amortizacionid, v_a.pagocapital, v_a.pagointeres, v_a.pagomoratorio, v_a.pagoiva,
                          v_a.pagoivamoratorio, v_a.bonificacionnormal, v_a.bonificacionmoratoria);
  END LOOP;
  IF p_autorizacion IS NOT NULL THEN
    PERFORM uautorizacionestatus(p_autorizacion);
  END IF;
  PERFORM itabulacion(v_p.sucursalid, 15, 1, v_t.total, v_t.total, '', '', '', v_folio);
  PERFORM pg_temp.demo_cierra();
END;
$$;

-- A group's payment of its instalments up to p_hasta: each member's share under one folio, which
-- the server applies to the member's instalments.
CREATE FUNCTION pg_temp.demo_abonogrupo(p_prestamos integer[], p_fecha date, p_hasta integer, p_serie text)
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
      INTO v_t FROM pg_temp.demo_adeudo(v_p.prestamoid, p_fecha, p_hasta, 0, 0) d;
    CONTINUE WHEN v_t.total IS NULL;
    v_sucursal := v_p.sucursalid;
    v_folio := coalesce(v_folio, utransaccionid(v_p.sucursalid));
    PERFORM fabonoprestamo(v_folio, v_p.cliente, v_p.integrante, 0, v_p.prestamoid, p_serie, p_fecha::text,
                           v_t.capital, v_t.interes, v_t.moratorio, v_t.iva, v_t.total, v_t.total, 0);
    v_total := v_total + v_t.total;
  END LOOP;
  PERFORM itabulacion(v_sucursal, 15, 1, v_total, v_total, '', '', '', v_folio);
  PERFORM pg_temp.demo_cierra();
END;
$$;

-- The histories, in the order of their days: each loan disbursed on its delivery day, then what
-- fell due before today paid on its due date, except the working-capital loan's second instalment,
-- paid three days late with its default interest; the group pays every week.
CREATE TEMP TABLE demo_evento AS
SELECT h.fechaentrega AS fecha, 0 AS orden, 'DI' AS tipo, array_agg(h.prestamoid ORDER BY h.prestamoid) AS prestamos,
       0 AS hasta
  FROM demo_historia h GROUP BY h.fechaentrega, CASE WHEN h.grupo = 1 THEN h.prestamoid END
UNION ALL
SELECT a.fecha + CASE WHEN a.noamortizacion = 2 THEN 3 ELSE 0 END, 1, 'AB', ARRAY[h.prestamoid], a.noamortizacion
  FROM demo_historia h JOIN amortizacion a ON a.prestamoid = h.prestamoid
 WHERE h.grupo = 1 AND a.fecha < current_date
UNION ALL
SELECT a.fecha, 1, 'AG', (SELECT array_agg(g.prestamoid ORDER BY g.prestamoid) FROM demo_historia g WHERE g.grupo <> 1),
       a.noamortizacion
  FROM amortizacion a
 WHERE a.prestamoid = (SELECT min(g.prestamoid) FROM demo_historia g WHERE g.grupo <> 1) AND a.fecha < current_date;

DO $$
DECLARE
  v_e record;
  v_sucursal integer := (SELECT id FROM sucursal WHERE clave = 'SUR');
  v_p record;
BEGIN
  FOR v_e IN SELECT * FROM demo_evento e ORDER BY e.fecha, e.orden, e.prestamos[1], e.hasta LOOP
    CASE v_e.tipo
      WHEN 'DI' THEN PERFORM pg_temp.demo_dispersa(v_e.prestamos, v_e.fecha, 'CSU');
      WHEN 'AG' THEN PERFORM pg_temp.demo_abonogrupo(v_e.prestamos, v_e.fecha, v_e.hasta, 'CSU');
      ELSE PERFORM pg_temp.demo_abono(v_e.prestamos[1], v_e.fecha, v_e.hasta, NULL, 'CSU');
    END CASE;
  END LOOP;
  -- The months of last year the loans' folios needed (a demo loaded early in the year), closed
  -- in order with the year.
  FOR v_p IN SELECT p.ejercicio, p.periodo FROM periodo p
              WHERE p.sucursal = v_sucursal AND p.ejercicio < extract(year FROM current_date) AND p.estatus = 1
              ORDER BY p.clave LOOP
    PERFORM pcierraperiodo(v_sucursal, v_p.ejercicio, v_p.periodo, 'GSU');
    IF v_p.periodo = 12 THEN
      PERFORM pcierraejercicio('3204', 'GSU', v_p.ejercicio);
    END IF;
  END LOOP;
END $$;
