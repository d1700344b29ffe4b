-- A loan portfolio's history, made at random (from a fixed seed) through the writers the program
-- calls, and the position of its loans at every date checked against what the stored instalments
-- showed that day. Loans of the three amortisation methods are delivered 60 to 100 days ago and
-- walked day by day up to today: each day's payments are dated that day (whole, partial, late with
-- their default interest, ahead of the due date, a later instalment before an earlier one, several
-- instalments in one folio, with rebates ADMIN authorised, the shares of a group's members), some
-- folios are cancelled the same day and sometimes paid again. At the end of each day the stored
-- instalments are copied, with the default interest the cash desk shows at that date worked out
-- here by its own formula. Then: the position today is the stored instalments; the position at
-- every past day is that day's copy; the portfolio reports are the position.
BEGIN;
SELECT plan(14);

\ir apoyo/abonos.sql
SELECT setseed(0.2718);

-- Three products posting to the demo chart: G with IVA, default interest over 360 days; P without
-- IVA, over 365; C with IVA, over 360. base is the days of the year of each one's formula.
CREATE TEMP TABLE hprod (clave text PRIMARY KEY, tabla integer, formula integer, iva boolean, base integer);
INSERT INTO hprod VALUES ('ZHG', 1, 3, true, 360), ('ZHP', 2, 4, false, 365), ('ZHC', 3, 3, true, 360);
SELECT count(iproductoac(clave, '1301', '1401', '', '', '', '', '', '2301', '', '4101', '4103', '', '', '', '', '', '', '', '',
                   '', '', '', 0, 0, formula, 5, 1, '', tabla, 'HISTORIA ' || clave, 36.0, 72.0, 2, 90, iva::integer,
                   0, 0, 0.0, 0, 0, 0, 0, 0, 1, 1)) = 3 AS hechos
  FROM hprod \gset
CREATE TEMP TABLE hiva AS SELECT interno.ftasaivasucursal(1) AS tasa;

-- The loans: 72 individual ones, 24 of each product, and a group application of four members
-- of product G. Clients with an active AA account and no loan of their own. Terms at random; prob
-- is how likely the client comes to pay on a day something is due (a third of it otherwise).
CREATE TEMP TABLE hp (n integer PRIMARY KEY, producto text, cliente integer, contrato integer, integrante integer,
                      monto numeric, noam integer, periodo integer, gracia integer, tasa numeric, tasamora numeric,
                      entrega date, prob numeric, prestamoid integer, clave text);
INSERT INTO hp (n, producto, cliente, contrato, integrante, monto, noam, periodo, gracia, tasa, tasamora, entrega, prob)
SELECT c.n, CASE WHEN c.n > 72 THEN 'ZHG' ELSE (ARRAY['ZHG', 'ZHP', 'ZHC'])[1 + c.n % 3] END, c.id, c.contrato,
       CASE WHEN c.n > 72 THEN c.n - 72 ELSE 0 END,
       round((2000 + random() * 48000)::numeric, 2), 5 + floor(random() * 16)::integer,
       (ARRAY[7, 7, 14, 15, 30])[1 + floor(random() * 5)::integer],
       CASE WHEN random() < 0.1 THEN 1 ELSE 0 END,
       (ARRAY[24, 36, 48, 60.5])[1 + floor(random() * 4)::integer],
       (ARRAY[72, 96, 120, 49.9])[1 + floor(random() * 4)::integer],
       current_date - 60 - floor(random() * 41)::integer,
       -- four clients in ten pay seldom: their loans fall overdue
       round(CASE WHEN random() < 0.4 THEN 0.02 + random() * 0.1 ELSE 0.15 + random() * 0.5 END::numeric, 3)
  FROM (SELECT row_number() OVER (ORDER BY k.id)::integer AS n, k.id,
               (SELECT min(t.contratoid) FROM contrato t WHERE t.clienteid = k.id AND t.producto = 'AA' AND t.estatus = 1)
                 AS contrato
          FROM cliente k
         WHERE NOT EXISTS (SELECT 1 FROM prestamo p WHERE p.cliente = k.id)
           AND EXISTS (SELECT 1 FROM contrato t WHERE t.clienteid = k.id AND t.producto = 'AA' AND t.estatus = 1)
         ORDER BY k.id LIMIT 76) c
 ORDER BY c.n;
-- The group's members share the delivery and the terms.
UPDATE hp SET entrega = g.entrega, noam = g.noam, periodo = g.periodo, gracia = 0, tasa = g.tasa, tasamora = g.tasamora
  FROM hp g WHERE g.n = 73 AND hp.n > 73;
UPDATE hp SET clave = CASE WHEN n > 72 THEN 'ZHGR-' || integrante ELSE producto || '-' || lpad(n::text, 2, '0') END;
-- Written authorised (status 2, key set) as the loan window does, then their schedules.
UPDATE hp SET prestamoid = iprestamo(producto, 'GES', 'ADM', CASE WHEN n > 72 THEN 2 ELSE 1 END, integrante, cliente, 2,
                                     1, 1, 1, clave, noam, tasa, tasamora, entrega::text,
                                     (entrega + periodo * noam)::text, (entrega + periodo)::text, 0, periodo, 0, 0, 0,
                                     0.0, 650.0, gracia, 0, '', 0, 0, '', 0.0, 1, 0, 'ADM', monto,
                                     (entrega - 3)::text, CASE WHEN n > 72 THEN 995900 ELSE 995000 + n END, 4, '', '',
                                     '');
SELECT pgeneraamortizaciones(ARRAY(SELECT prestamoid FROM hp ORDER BY n)) AS cuotas \gset

-- The operations. clase: what was asked (dispersion, completo, parcial, desorden, bonificacion,
-- adelanto, grupo); resultado 'ok' or the refusal; liquida when it left its loan settled;
-- cancelado when its folio was cancelled.
CREATE TEMP TABLE hop (id serial PRIMARY KEY, dia date, clase text, n integer, folio bigint, aut integer,
                       marca boolean DEFAULT false, resultado text, liquida boolean, cancelado boolean DEFAULT false,
                       cancela text);
-- What each payment applies: an instalment of a single loan (amortizacionid) with the principal,
-- interest and default interest it settles and the rebates of each; or a member's share (n, no
-- instalment), the server splitting it. iva: the IVA the payment carries for it.
CREATE TEMP TABLE hren (op integer, n integer, amortizacionid bigint, noamortizacion integer, fecha date, c numeric,
                        i numeric, m numeric, bn numeric DEFAULT 0, bm numeric DEFAULT 0, iva numeric DEFAULT 0);
-- The stored instalments of the disbursed loans at the end of each day with operations.
CREATE TEMP TABLE hfoto (dia date, prestamoid integer, noamortizacion integer, fecha date, capital numeric,
                         interesnormal numeric, iva numeric, pagocapital numeric, pagointeres numeric, pagoiva numeric,
                         pagomoratorio numeric, pagoivamoratorio numeric, interesmoratorio numeric,
                         fechamoratorio date, estatus integer, tasamoratoria numeric, base integer);

-- Registers operation p_op in a folio of its own, as the cash desk sends it, and closes the folio
-- as its commit would. Returns 'ok' or the refusal (then nothing of it is left).
CREATE FUNCTION pg_temp.hregistra(p_op integer) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
  v_o hop;
  v_p hp;
  v_r record;
  v_a amortizacion;
  v_folio bigint;
  v_total numeric;
BEGIN
  SELECT * INTO v_o FROM hop WHERE id = p_op;
  v_folio := utransaccionid(1);
  IF v_o.clase = 'dispersion' THEN
    SELECT * INTO v_p FROM hp WHERE n = v_o.n;
    PERFORM fdispersacredito(v_folio, v_p.cliente, 0, v_p.contrato, 'CJ1', v_o.dia::text, '00', 0, 0, v_p.prestamoid,
                             v_p.monto);
    v_total := 0;
  ELSIF v_o.clase = 'grupo' THEN
    v_total := 0;
    FOR v_r IN SELECT h.*, p.cliente, p.integrante, p.prestamoid FROM hren h JOIN hp p ON p.n = h.n
                WHERE h.op = p_op ORDER BY h.n LOOP
      PERFORM fabonoprestamo(v_folio, v_r.cliente, v_r.integrante, 0, v_r.prestamoid, 'CJ1', v_o.dia::text, v_r.c,
                             v_r.i, v_r.m, v_r.iva, v_r.c + v_r.i + v_r.m + v_r.iva, v_r.c + v_r.i + v_r.m + v_r.iva, 0);
      v_total := v_total + v_r.c + v_r.i + v_r.m + v_r.iva;
    END LOOP;
  ELSE
    SELECT * INTO v_p FROM hp WHERE n = v_o.n;
    SELECT sum(c) AS c, sum(i - bn) AS i, sum(m - bm) AS m, sum(iva) AS iva, sum(c + i - bn + m - bm + iva) AS t
      INTO v_r FROM hren WHERE op = p_op;
    v_total := v_r.t;
    PERFORM fabonoprestamo(v_folio, v_p.cliente, 0, 0, v_p.prestamoid, 'CJ1', v_o.dia::text, v_r.c, v_r.i, v_r.m,
                           v_r.iva, v_total, v_total, 0);
    FOR v_r IN SELECT * FROM hren WHERE op = p_op ORDER BY noamortizacion LOOP
      SELECT * INTO v_a FROM amortizacion WHERE amortizacionid = v_r.amortizacionid;
      -- The dialog leaves the IVA for the server to record; "marca" marks the instalment's IVA
      -- paid with its interest, as another caller does.
      PERFORM uamortizacion(v_a.amortizacionid, v_a.pagocapital + v_r.c, v_a.pagointeres + v_r.i,
                            v_a.pagomoratorio + v_r.m, CASE WHEN v_o.marca THEN v_a.iva ELSE v_a.pagoiva END,
                            v_a.pagoivamoratorio, v_a.bonificacionnormal + v_r.bn, v_a.bonificacionmoratoria + v_r.bm);
    END LOOP;
    IF v_o.aut IS NOT NULL THEN
      PERFORM uautorizacionestatus(v_o.aut, (SELECT clave FROM autorizacion WHERE autorizacionid = v_o.aut));
    END IF;
  END IF;
  IF v_total <> 0 THEN
    PERFORM itabulacion(1, 15, 1, v_total, v_total, '', '', '', v_folio);
  END IF;
  SET CONSTRAINTS foliocaja_cierre, abonoamortizacion_bonificacion IMMEDIATE;
  SET CONSTRAINTS foliocaja_cierre, abonoamortizacion_bonificacion DEFERRED;
  UPDATE hop SET folio = v_folio, resultado = 'ok',
                 liquida = EXISTS (SELECT 1 FROM prestamo p JOIN hp h ON h.prestamoid = p.prestamoid
                                    WHERE p.estatus = 6 AND (h.n = v_o.n OR h.n IN (SELECT r.n FROM hren r
                                                                                     WHERE r.op = p_op)))
   WHERE id = p_op;
  RETURN 'ok';
EXCEPTION WHEN OTHERS THEN
  UPDATE hop SET resultado = SQLERRM WHERE id = p_op;
  RETURN SQLERRM;
END;
$$;

-- What loan n owes on day p_dia, instalment by instalment, as the payment window shows it.
CREATE FUNCTION pg_temp.hdebe(p_n integer, p_dia date)
RETURNS TABLE (k integer, amortizacionid bigint, noamortizacion integer, fecha date, rc numeric, ri numeric, rm numeric,
               pagointeres numeric, pagoiva numeric, bonificacionnormal numeric)
LANGUAGE sql AS $$
  SELECT row_number() OVER (ORDER BY s.noamortizacion)::integer, s.amortizacionid, s.noamortizacion, s.fecha,
         s.capital - s.pagocapital, s.interesnormal - s.pagointeres, greatest(s.interesmoratorio - s.pagomoratorio, 0),
         s.pagointeres, s.pagoiva, s.bonificacionnormal
    FROM hp p CROSS JOIN LATERAL interno.famortizacionesal(p.prestamoid, p_dia) s
   WHERE p.n = p_n AND (s.capital > s.pagocapital OR s.interesnormal > s.pagointeres OR s.interesmoratorio > s.pagomoratorio)
   ORDER BY s.noamortizacion;
$$;

-- A payment of single loan n on day p_dia, of a kind drawn at random; returns the operation, null
-- when the loan owes nothing.
CREATE FUNCTION pg_temp.hpago(p_n integer, p_dia date) RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_op integer;
  v_np integer;
  v_r numeric := random();
  v_clase text;
  v_d record;
  v_c numeric;
  v_i numeric;
  v_m numeric;
  v_bn numeric := 0;
  v_bm numeric := 0;
  v_k integer;
  v_iva boolean := (SELECT x.iva FROM hp p JOIN hprod x ON x.clave = p.producto WHERE p.n = p_n);
  v_tasa numeric := (SELECT tasa FROM hiva);
BEGIN
  SELECT count(*) INTO v_np FROM pg_temp.hdebe(p_n, p_dia);
  IF v_np = 0 THEN
    RETURN NULL;
  END IF;
  v_clase := CASE WHEN v_r < 0.33 THEN 'completo' WHEN v_r < 0.53 THEN 'parcial'
                  WHEN v_r < 0.65 AND v_np >= 2 THEN 'desorden' WHEN v_r < 0.80 THEN 'bonificacion'
                  ELSE 'adelanto' END;
  INSERT INTO hop (dia, clase, n) VALUES (p_dia, v_clase, p_n) RETURNING id INTO v_op;
  IF v_clase = 'completo' THEN
    -- the first one to three instalments owed, whole
    v_k := CASE WHEN random() < 0.7 THEN 1 WHEN random() < 0.6 THEN 2 ELSE 3 END;
    INSERT INTO hren (op, n, amortizacionid, noamortizacion, fecha, c, i, m)
    SELECT v_op, p_n, d.amortizacionid, d.noamortizacion, d.fecha, d.rc, d.ri, d.rm
      FROM pg_temp.hdebe(p_n, p_dia) d WHERE d.k <= v_k;
    -- sometimes the caller marks the IVA paid with the interest of instalments paid whole
    IF v_iva AND random() < 0.3 AND NOT EXISTS (SELECT 1 FROM pg_temp.hdebe(p_n, p_dia) d
                                                 WHERE d.k <= v_k AND (d.pagointeres > 0 OR d.pagoiva > 0)) THEN
      UPDATE hop SET marca = true WHERE id = v_op;
    END IF;
  ELSIF v_clase = 'parcial' THEN
    -- part of the first instalment owed: its default interest whole or in part, its interest
    -- whole or in part, part of its principal
    SELECT * INTO v_d FROM pg_temp.hdebe(p_n, p_dia) d WHERE d.k = 1;
    v_m := CASE WHEN v_d.rm = 0 THEN 0 WHEN random() < 0.6 THEN v_d.rm ELSE round(v_d.rm * random()::numeric, 2) END;
    v_i := CASE WHEN v_d.ri = 0 THEN 0 WHEN random() < 0.5 THEN v_d.ri ELSE round(v_d.ri * random()::numeric, 2) END;
    v_c := CASE WHEN v_d.rc <= 0.01 THEN v_d.rc ELSE round(v_d.rc * (0.1 + 0.8 * random())::numeric, 2) END;
    IF v_c + v_i + v_m = 0 THEN
      v_c := v_d.rc;
      v_i := v_d.ri;
      v_m := v_d.rm;
    END IF;
    INSERT INTO hren (op, n, amortizacionid, noamortizacion, fecha, c, i, m)
    VALUES (v_op, p_n, v_d.amortizacionid, v_d.noamortizacion, v_d.fecha, v_c, v_i, v_m);
  ELSIF v_clase = 'desorden' THEN
    -- a later instalment whole while the first is still owed
    v_k := 2 + floor(random() * least(v_np - 1, 3))::integer;
    INSERT INTO hren (op, n, amortizacionid, noamortizacion, fecha, c, i, m)
    SELECT v_op, p_n, d.amortizacionid, d.noamortizacion, d.fecha, d.rc, d.ri, d.rm
      FROM pg_temp.hdebe(p_n, p_dia) d WHERE d.k = v_k;
  ELSIF v_clase = 'bonificacion' THEN
    -- ADMIN authorises a rebate of part of the first instalment's interest and default interest;
    -- the instalment is paid whole with it
    SELECT * INTO v_d FROM pg_temp.hdebe(p_n, p_dia) d WHERE d.k = 1;
    v_bn := CASE WHEN v_d.ri > 0 AND random() < 0.8 THEN round(v_d.ri * (0.1 + 0.9 * random())::numeric, 2) ELSE 0 END;
    v_bm := CASE WHEN v_d.rm > 0 AND random() < 0.8 THEN round(v_d.rm * (0.1 + 0.9 * random())::numeric, 2) ELSE 0 END;
    IF v_bn + v_bm = 0 AND v_d.ri > 0 THEN
      v_bn := v_d.ri;
    END IF;
    -- something must be left to pay
    IF v_d.rc = 0 AND v_bn = v_d.ri AND v_bm = v_d.rm THEN
      IF v_bn > 0 THEN v_bn := v_bn - 0.01; ELSE v_bm := v_bm - 0.01; END IF;
    END IF;
    INSERT INTO hren (op, n, amortizacionid, noamortizacion, fecha, c, i, m, bn, bm)
    VALUES (v_op, p_n, v_d.amortizacionid, v_d.noamortizacion, v_d.fecha, v_d.rc, v_d.ri, v_d.rm, v_bn, v_bm);
    IF v_bn + v_bm > 0 THEN
      UPDATE hop SET aut = iautorizacion((SELECT prestamoid FROM hp WHERE n = p_n), 'ADM', to_char(p_dia, 'DD/MM/YYYY'),
                                         v_bn, v_bm, 0, 'BONIFICACION', 0)
       WHERE id = v_op;
    END IF;
  ELSE
    -- the first instalment not yet due, whole (the first owed when every one is due)
    INSERT INTO hren (op, n, amortizacionid, noamortizacion, fecha, c, i, m)
    SELECT v_op, p_n, d.amortizacionid, d.noamortizacion, d.fecha, d.rc, d.ri, d.rm
      FROM pg_temp.hdebe(p_n, p_dia) d
     ORDER BY d.fecha <= p_dia, d.k LIMIT 1;
  END IF;
  -- The IVA of each instalment: on the interest and default interest it settles net of rebates,
  -- to the cent, as the window shows it.
  UPDATE hren SET iva = CASE WHEN v_iva THEN round((i - bn + m - bm) * v_tasa / 100, 2) ELSE 0 END WHERE op = v_op;
  PERFORM pg_temp.hregistra(v_op);
  RETURN v_op;
END;
$$;

-- The group's shares on day p_dia: each member that comes pays its first one or two instalments
-- owed, or part of the first; the server applies each share. Null when nobody comes.
CREATE FUNCTION pg_temp.hgrupo(p_dia date) RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_op integer;
  v_n integer;
  v_k integer;
  v_f numeric;
  v_tasa numeric := (SELECT tasa FROM hiva);
BEGIN
  INSERT INTO hop (dia, clase) VALUES (p_dia, 'grupo') RETURNING id INTO v_op;
  FOR v_n IN SELECT n FROM hp WHERE n > 72 ORDER BY n LOOP
    CONTINUE WHEN random() > 0.75;
    v_k := CASE WHEN random() < 0.7 THEN 1 ELSE 2 END;
    v_f := CASE WHEN random() < 0.3 THEN round((0.2 + 0.6 * random())::numeric, 2) ELSE 1 END;
    INSERT INTO hren (op, n, c, i, m)
    SELECT v_op, v_n, round(sum(d.rc) * v_f, 2), round(sum(d.ri) * v_f, 2), round(sum(d.rm) * v_f, 2)
      FROM pg_temp.hdebe(v_n, p_dia) d WHERE d.k <= v_k
    HAVING round(sum(d.rc + d.ri + d.rm) * v_f, 2) > 0;
  END LOOP;
  IF NOT EXISTS (SELECT 1 FROM hren WHERE op = v_op) THEN
    DELETE FROM hop WHERE id = v_op;
    RETURN NULL;
  END IF;
  UPDATE hren SET iva = round((i + m) * v_tasa / 100, 2) WHERE op = v_op;
  PERFORM pg_temp.hregistra(v_op);
  RETURN v_op;
END;
$$;

-- Cancels the folio of operation p_op as the teller does (today).
CREATE FUNCTION pg_temp.hcancela(p_op integer) RETURNS text LANGUAGE plpgsql AS $$
BEGIN
  PERFORM tap.cancela((SELECT folio FROM hop WHERE id = p_op));
  UPDATE hop SET cancelado = true, cancela = 'ok' WHERE id = p_op;
  RETURN 'ok';
EXCEPTION WHEN OTHERS THEN
  UPDATE hop SET cancela = SQLERRM WHERE id = p_op;
  RETURN SQLERRM;
END;
$$;

-- The history, day by day.
DO $$
DECLARE
  v_dia date;
  v_p hp;
  v_op integer;
  v_debe boolean;
  v_hubo boolean;
BEGIN
  FOR v_dia IN SELECT generate_series(min(entrega), current_date, '1 day')::date FROM hp LOOP
    v_hubo := false;
    FOR v_p IN SELECT * FROM hp WHERE entrega = v_dia ORDER BY n LOOP
      INSERT INTO hop (dia, clase, n) VALUES (v_dia, 'dispersion', v_p.n) RETURNING id INTO v_op;
      PERFORM pg_temp.hregistra(v_op);
      v_hubo := true;
    END LOOP;
    FOR v_p IN SELECT h.* FROM hp h JOIN prestamo p ON p.prestamoid = h.prestamoid
                WHERE h.n <= 72 AND p.estatus IN (3, 4) AND h.entrega < v_dia ORDER BY h.n LOOP
      v_debe := EXISTS (SELECT 1 FROM amortizacion a WHERE a.prestamoid = v_p.prestamoid AND a.fecha <= v_dia
                           AND (a.pagocapital < a.capital OR a.pagointeres < a.interesnormal));
      CONTINUE WHEN random() > CASE WHEN v_debe THEN v_p.prob ELSE v_p.prob / 3 END;
      v_op := pg_temp.hpago(v_p.n, v_dia);
      CONTINUE WHEN v_op IS NULL;
      v_hubo := true;
      -- some folios are cancelled the same day, and the payment sometimes made again
      IF random() < 0.12 AND (SELECT resultado FROM hop WHERE id = v_op) = 'ok' THEN
        PERFORM pg_temp.hcancela(v_op);
        IF random() < 0.4 THEN
          PERFORM pg_temp.hpago(v_p.n, v_dia);
        END IF;
      END IF;
    END LOOP;
    IF v_dia > (SELECT entrega FROM hp WHERE n = 73) AND random() < 0.3 THEN
      v_op := pg_temp.hgrupo(v_dia);
      IF v_op IS NOT NULL THEN
        v_hubo := true;
        IF random() < 0.12 AND (SELECT resultado FROM hop WHERE id = v_op) = 'ok' THEN
          PERFORM pg_temp.hcancela(v_op);
        END IF;
      END IF;
    END IF;
    IF v_hubo THEN
      INSERT INTO hfoto
      SELECT v_dia, a.prestamoid, a.noamortizacion, a.fecha, a.capital, a.interesnormal, a.iva, a.pagocapital,
             a.pagointeres, a.pagoiva, a.pagomoratorio, a.pagoivamoratorio, a.interesmoratorio, a.fechamoratorio,
             p.estatus, p.tasamoratoria, x.base
        FROM hp h JOIN prestamo p ON p.prestamoid = h.prestamoid JOIN hprod x ON x.clave = h.producto
        JOIN amortizacion a ON a.prestamoid = p.prestamoid
       WHERE p.estatus IN (3, 4, 6) AND p.fechadispersion <= v_dia;
    END IF;
  END LOOP;
END $$;

-- The model: each copied instalment with the default interest the cash desk shows at its day,
-- what it had settled plus the interest on the principal still unpaid since its due date or its
-- last settlement, whichever is later, for a loan in force.
CREATE TEMP VIEW hmodelo AS
SELECT f.*, f.interesmoratorio
            + CASE WHEN f.estatus IN (3, 4) AND f.capital > f.pagocapital
                        AND f.dia > greatest(f.fecha, coalesce(f.fechamoratorio, f.fecha))
                   THEN round((f.capital - f.pagocapital) * f.tasamoratoria
                              * (f.dia - greatest(f.fecha, coalesce(f.fechamoratorio, f.fecha))) / (100 * f.base), 2)
                   ELSE 0 END AS moratorio
  FROM hfoto f;

-- What each operation was: a payment late (an instalment due before its day), with default
-- interest, partial (an instalment left owing), ahead (an instalment not yet due), out of order (a
-- later instalment paid while an earlier one is owed), of several instalments, with rebates, its
-- folio cancelled, paid again after a cancellation, a member's share, the IVA marked by the caller.
CREATE TEMP VIEW hclase AS
SELECT o.id, k.clase
  FROM hop o
 CROSS JOIN LATERAL (
   SELECT 'late' AS clase WHERE EXISTS (SELECT 1 FROM hren r WHERE r.op = o.id AND r.fecha < o.dia)
   UNION ALL SELECT 'with default interest' WHERE EXISTS (SELECT 1 FROM hren r WHERE r.op = o.id AND r.m > 0)
   UNION ALL SELECT 'partial' WHERE o.clase = 'parcial'
   UNION ALL SELECT 'whole' WHERE o.clase IN ('completo', 'adelanto', 'desorden')
   UNION ALL SELECT 'ahead' WHERE EXISTS (SELECT 1 FROM hren r WHERE r.op = o.id AND r.fecha > o.dia)
   UNION ALL SELECT 'out of order' WHERE o.clase = 'desorden'
   UNION ALL SELECT 'several instalments' WHERE o.clase <> 'grupo' AND (SELECT count(*) FROM hren r WHERE r.op = o.id) > 1
   UNION ALL SELECT 'rebate of interest' WHERE EXISTS (SELECT 1 FROM hren r WHERE r.op = o.id AND r.bn > 0)
   UNION ALL SELECT 'rebate of default interest' WHERE EXISTS (SELECT 1 FROM hren r WHERE r.op = o.id AND r.bm > 0)
   UNION ALL SELECT 'cancelled' WHERE o.cancelado
   UNION ALL SELECT 'settles its loan' WHERE o.liquida
   UNION ALL SELECT 'settles its loan, cancelled' WHERE o.liquida AND o.cancelado
   UNION ALL SELECT 'paid again after a cancellation'
              WHERE EXISTS (SELECT 1 FROM hop x WHERE x.n = o.n AND x.dia = o.dia AND x.id < o.id AND x.cancelado)
   UNION ALL SELECT 'group folio' WHERE o.clase = 'grupo'
   UNION ALL SELECT 'IVA marked by the caller' WHERE o.marca
   UNION ALL SELECT 'disbursement' WHERE o.clase = 'dispersion') k;

SELECT diag(format('%s operations, %s payments (%s member shares in %s group folios): %s',
                   (SELECT count(*) FROM hop), (SELECT count(*) FROM hop WHERE clase <> 'dispersion'),
                   (SELECT count(*) FROM hren r JOIN hop o ON o.id = r.op WHERE o.clase = 'grupo'),
                   (SELECT count(*) FROM hop WHERE clase = 'grupo'),
                   (SELECT string_agg(format('%s %s', clase, c), ', ' ORDER BY clase)
                      FROM (SELECT clase, count(*) c FROM hclase GROUP BY 1) x)));

SELECT ok((SELECT count(*) FROM hop WHERE clase <> 'dispersion') >= 500, 'the history makes 500 payments or more');
SELECT is_empty($$SELECT id, dia, clase, n, resultado FROM hop WHERE resultado IS DISTINCT FROM 'ok' ORDER BY id$$,
                'every operation of the history was registered');
SELECT is_empty($$SELECT id, dia, clase, n, cancela FROM hop WHERE cancela IS DISTINCT FROM 'ok' AND cancela IS NOT NULL$$,
                'every cancellation asked for was made');
SELECT is_empty($$SELECT k.clase FROM (VALUES ('late'), ('with default interest'), ('partial'), ('whole'), ('ahead'),
                                              ('out of order'), ('several instalments'), ('rebate of interest'),
                                              ('rebate of default interest'), ('cancelled'), ('settles its loan'),
                                              ('settles its loan, cancelled'),
                                              ('paid again after a cancellation'), ('group folio'),
                                              ('IVA marked by the caller')) k(clase)
                   WHERE k.clase NOT IN (SELECT clase FROM hclase)$$,
                'the history has payments of every kind');

-- The position of the test loans at each day copied (today among them).
CREATE TEMP TABLE hdias AS SELECT DISTINCT dia FROM hfoto UNION SELECT current_date;
CREATE TEMP TABLE hposam AS
SELECT d.dia, x.* FROM hdias d CROSS JOIN LATERAL interno.fposicionamortizaciones('centro', d.dia) x
 WHERE x.prestamoid IN (SELECT prestamoid FROM hp);
CREATE TEMP TABLE hpospr AS
SELECT d.dia, x.* FROM hdias d CROSS JOIN LATERAL interno.fposicionprestamos('centro', d.dia) x
 WHERE x.prestamoid IN (SELECT prestamoid FROM hp);

-- a. Today the position is the stored instalments, and its default interest the one the cash desk
-- shows (and the model's).
SELECT is_empty($$
  SELECT a.prestamoid, a.noamortizacion, a.pagocapital, x.pagocapital, a.pagointeres, x.pagointeres, a.pagoiva,
         x.pagoiva, a.pagomoratorio, x.pagomoratorio, s.interesmoratorio, x.moratorio
    FROM hp h JOIN prestamo p ON p.prestamoid = h.prestamoid
    JOIN amortizacion a ON a.prestamoid = p.prestamoid
    JOIN samortizaciones(p.prestamoid) s ON s.amortizacionid = a.amortizacionid
    FULL JOIN (SELECT * FROM hposam WHERE dia = current_date) x
      ON x.prestamoid = a.prestamoid AND x.noamortizacion = a.noamortizacion
   WHERE (a.pagocapital, a.pagointeres, a.pagoiva, a.pagomoratorio,
          CASE WHEN p.estatus IN (3, 4) THEN s.interesmoratorio END)
         IS DISTINCT FROM (x.pagocapital, x.pagointeres, x.pagoiva, x.pagomoratorio,
                           CASE WHEN p.estatus IN (3, 4) THEN x.moratorio END)
   ORDER BY 1, 2$$,
  'today every test loan''s position is its stored instalments, default interest included');
SELECT is_empty($$
  SELECT m.prestamoid, m.noamortizacion, m.moratorio, s.interesmoratorio
    FROM hmodelo m JOIN samortizaciones(m.prestamoid) s ON s.noamortizacion = m.noamortizacion
   WHERE m.dia = current_date AND m.estatus IN (3, 4) AND m.moratorio <> s.interesmoratorio
   ORDER BY 1, 2$$,
  'today the default interest the cash desk shows is the model''s');

-- b. At every day copied, the position is that day's copy.
SELECT is_empty($$
  SELECT coalesce(m.dia, x.dia) AS dia, coalesce(m.prestamoid, x.prestamoid) AS prestamo,
         coalesce(m.noamortizacion, x.noamortizacion) AS no,
         (m.pagocapital, m.pagointeres, m.pagoiva, m.pagomoratorio, m.moratorio) AS copia,
         (x.pagocapital, x.pagointeres, x.pagoiva, x.pagomoratorio, x.moratorio) AS posicion
    FROM hmodelo m
    FULL JOIN (SELECT x.* FROM hposam x WHERE x.dia IN (SELECT dia FROM hfoto)) x
      ON x.dia = m.dia AND x.prestamoid = m.prestamoid AND x.noamortizacion = m.noamortizacion
   WHERE (m.pagocapital, m.pagointeres, m.pagoiva, m.pagomoratorio, m.moratorio)
         IS DISTINCT FROM (x.pagocapital, x.pagointeres, x.pagoiva, x.pagomoratorio, x.moratorio)
   ORDER BY 1, 2, 3$$,
  'at every past day the position of each instalment is what the stored one showed that day, its default interest the model''s');
SELECT ok((SELECT count(*) FROM hmodelo WHERE moratorio > interesmoratorio AND dia < current_date) > 100
          AND (SELECT count(*) FROM hmodelo WHERE interesmoratorio > 0) > 100
          AND (SELECT count(DISTINCT dia) FROM hfoto) > 60,
          'the copies hold default interest accrued and settled on many days');

-- c. The loans' sums of the position against the copy's, at every day copied: the balance is the
-- amount less the principal paid; overdue are the instalments due before the day with principal
-- or interest owing, their days counted from the oldest; the default interest owed is what each
-- instalment accrued less what it paid, with the IVA of each to the cent when the product charges
-- it; the last payment, the latest of the history's payments in force by then.
CREATE TEMP VIEW hsumas AS
SELECT m.dia, m.prestamoid, h.monto - sum(m.pagocapital) AS saldo, sum(m.pagocapital) AS pagocapital,
       coalesce(sum(m.capital - m.pagocapital) FILTER (WHERE v.vencida), 0) AS capitalvencido,
       coalesce(sum(m.interesnormal - m.pagointeres) FILTER (WHERE v.vencida), 0) AS interesvencido,
       coalesce(sum(m.iva - m.pagoiva) FILTER (WHERE v.vencida), 0) AS ivavencido,
       sum(m.moratorio - m.pagomoratorio) AS moratorio,
       sum(CASE WHEN x.iva THEN round((m.moratorio - m.pagomoratorio) * (SELECT tasa FROM hiva) / 100, 2) ELSE 0 END)
         AS ivamoratorio,
       count(*) FILTER (WHERE v.vencida)::integer AS amortizacionesvencidas,
       coalesce(m.dia - min(m.fecha) FILTER (WHERE v.vencida), 0) AS diasatraso,
       coalesce(max(m.noamortizacion) FILTER (WHERE m.pagocapital >= m.capital AND m.pagointeres >= m.interesnormal), 0)
         AS ultimaamortizacionpagada,
       (SELECT max(o.dia) FROM hop o WHERE o.resultado = 'ok' AND NOT o.cancelado AND o.dia <= m.dia
           AND o.clase <> 'dispersion'
           AND (o.n = h.n OR EXISTS (SELECT 1 FROM hren r WHERE r.op = o.id AND r.n = h.n AND o.clase = 'grupo')))
         AS fechaultimopago
  FROM hmodelo m JOIN hp h ON h.prestamoid = m.prestamoid JOIN hprod x ON x.clave = h.producto
 CROSS JOIN LATERAL (SELECT m.fecha < m.dia AND (m.pagocapital < m.capital OR m.pagointeres < m.interesnormal) AS vencida) v
 GROUP BY m.dia, m.prestamoid, h.monto, h.n;
SELECT is_empty($$
  SELECT coalesce(s.dia, x.dia) AS dia, coalesce(s.prestamoid, x.prestamoid) AS prestamo,
         (s.saldo, s.pagocapital, s.capitalvencido, s.interesvencido, s.ivavencido, s.moratorio, s.ivamoratorio,
          s.amortizacionesvencidas, s.diasatraso, s.ultimaamortizacionpagada, s.fechaultimopago) AS copia,
         (x.saldo, x.pagocapital, x.capitalvencido, x.interesvencido, x.ivavencido, x.moratorio, x.ivamoratorio,
          x.amortizacionesvencidas, x.diasatraso, x.ultimaamortizacionpagada, x.fechaultimopago) AS posicion
    FROM hsumas s
    FULL JOIN (SELECT x.* FROM hpospr x WHERE x.dia IN (SELECT dia FROM hfoto)) x
      ON x.dia = s.dia AND x.prestamoid = s.prestamoid
   WHERE (s.saldo, s.pagocapital, s.capitalvencido, s.interesvencido, s.ivavencido, s.moratorio, s.ivamoratorio,
          s.amortizacionesvencidas, s.diasatraso, s.ultimaamortizacionpagada, s.fechaultimopago)
         IS DISTINCT FROM
         (x.saldo, x.pagocapital, x.capitalvencido, x.interesvencido, x.ivavencido, x.moratorio, x.ivamoratorio,
          x.amortizacionesvencidas, x.diasatraso, x.ultimaamortizacionpagada, x.fechaultimopago)
   ORDER BY 1, 2$$,
  'at every day copied each loan''s position adds up its instalments as the copy does');

-- The reports at today and two past days: their rows are the position's.
CREATE TEMP TABLE hcorte AS
SELECT current_date AS dia
UNION SELECT max(dia) FROM hfoto WHERE dia <= current_date - 45
UNION SELECT max(dia) FROM hfoto WHERE dia <= current_date - 20;
SELECT is((SELECT count(*)::integer FROM hcorte), 3, 'three cut-offs');
SELECT ok((SELECT count(*) FROM hpospr x JOIN hcorte c USING (dia) WHERE x.amortizacionesvencidas > 0 AND x.saldo > 0)
          > 20, 'many loans are overdue at the cut-offs');
SELECT is_empty($$
  SELECT coalesce(r.dia, x.dia) AS dia, coalesce(r.prestamo, x.clave) AS prestamo, r.fila AS reporte, x.fila AS posicion
    FROM (SELECT c.dia, s.prestamo,
                 (s.saldo, s.capitalvencido, s.interesvencido, s.ivavencido, s.moratoriovencido, s.totalvencido,
                  s.diasvencido, s.amortizacionesvencidas, s.ultimaamortizacion, s.capitalamortizacion,
                  s.interesamortizacion, s.ivaamortizacion, s.cartera, s.ultimopago)::text AS fila
            FROM hcorte c CROSS JOIN LATERAL rsaldoprestamos(1, '', '', c.dia::text, 0, '', '', 0) s
           WHERE s.prestamo IN (SELECT clave FROM hp)) r
    FULL JOIN (SELECT x.dia, h.clave,
                      (x.saldo, x.capitalvencido, x.interesvencido, x.ivavencido, x.moratorio + x.ivamoratorio,
                       x.capitalvencido + x.interesvencido + x.ivavencido + x.moratorio + x.ivamoratorio,
                       x.diasatraso, x.amortizacionesvencidas, x.ultimaamortizacionpagada, x.capitalamortizacion,
                       x.interesamortizacion, x.ivaamortizacion, CASE WHEN x.vencida THEN 'VENCIDA' ELSE 'VIGENTE' END,
                       x.fechaultimopago)::text AS fila
                 FROM hpospr x JOIN hcorte c USING (dia) JOIN hp h ON h.prestamoid = x.prestamoid
                WHERE x.saldo > 0) x
      ON x.dia = r.dia AND x.clave = r.prestamo
   WHERE r.fila IS DISTINCT FROM x.fila
   ORDER BY 1, 2$$,
  'the loan balances report shows each open loan as the position has it, at today and at past cut-offs');
SELECT is_empty($$
  SELECT coalesce(r.dia, x.dia) AS dia, coalesce(r.prestamoid, x.prestamoid) AS prestamo, r.fila AS reporte,
         x.fila AS posicion
    FROM (SELECT c.dia, v.prestamoid,
                 (v.saldo, v.importeamortizacion, v.atraso, v.amortizacionesvencidas, v.capitalvencido,
                  v.interesvencido, v.ivavencido, v.totalpago)::text AS fila
            FROM hcorte c CROSS JOIN LATERAL rcarteravencida(1, c.dia::text, '', '', 0, '', '') v
           WHERE v.prestamoid IN (SELECT prestamoid FROM hp)) r
    FULL JOIN (SELECT x.dia, x.prestamoid,
                      (x.saldo, x.capitalamortizacion + x.interesamortizacion + x.ivaamortizacion, x.diasatraso,
                       x.amortizacionesvencidas, x.capitalvencido, x.interesvencido, x.ivavencido,
                       x.capitalvencido + x.interesvencido + x.ivavencido + x.moratorio + x.ivamoratorio)::text AS fila
                 FROM hpospr x JOIN hcorte c USING (dia)
                WHERE x.saldo > 0 AND x.amortizacionesvencidas > 0) x
      ON x.dia = r.dia AND x.prestamoid = r.prestamoid
   WHERE r.fila IS DISTINCT FROM x.fila
   ORDER BY 1, 2$$,
  'the overdue portfolio report shows each overdue loan as the position has it, at today and at past cut-offs');
SELECT is_empty($$
  SELECT coalesce(r.dia, x.dia) AS dia, coalesce(r.cuentaactual, x.clave) AS prestamo, r.fila AS reporte,
         x.fila AS posicion
    FROM (SELECT c.dia, b.cuentaactual,
                 (b.saldoactual, b.saldovencido, b.numeropagosvencidos, b.pagoactual, b.montopagar,
                  b.fechaultimopago)::text AS fila
            FROM hcorte c CROSS JOIN LATERAL rburocredito(1, c.dia::text) b
           WHERE b.cuentaactual IN (SELECT 'CENTRO-' || clave FROM hp)) r
    FULL JOIN (SELECT x.dia, 'CENTRO-' || h.clave AS clave,
                      (round(x.saldo + x.interesvencido + x.ivavencido + x.moratorio + x.ivamoratorio)::bigint::text,
                       round(x.capitalvencido + x.interesvencido + x.ivavencido + x.moratorio
                             + x.ivamoratorio)::bigint::text,
                       x.amortizacionesvencidas::text,
                       (SELECT b.clavepago FROM bandamora b WHERE b.diasdesde <= x.diasatraso
                         ORDER BY b.diasdesde DESC LIMIT 1)::text,
                       round(x.capitalamortizacion + x.interesamortizacion + x.ivaamortizacion)::bigint::text,
                       coalesce(to_char(x.fechaultimopago, 'DDMMYYYY'), ''))::text AS fila
                 FROM hpospr x JOIN hcorte c USING (dia) JOIN hp h ON h.prestamoid = x.prestamoid
                WHERE x.saldo > 0 OR x.fechaultimopago >= date_trunc('month', c.dia)::date) x
      ON x.dia = r.dia AND x.clave = r.cuentaactual
   WHERE r.fila IS DISTINCT FROM x.fila
   ORDER BY 1, 2$$,
  'the credit-bureau extract reports each loan as the position has it, at today and at past cut-offs');

SELECT * FROM finish();
ROLLBACK;
