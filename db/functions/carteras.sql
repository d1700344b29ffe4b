-- Loan portfolio: the position of the loans at a date and the portfolio reports (balances, loans,
-- recoveries, the loan analytic file and the credit-bureau extract).
--
-- The position of a loan at a date D is what each of its payments in force dated up to D applied
-- to each instalment (abonoamortizacion: principal, interest with its rebate, IVA, default
-- interest with its rebate and its IVA; a payment of a cancelled folio never counts), with the
-- default interest each instalment had accrued by D: what the latest payment up to D left settled
-- (cancelled or not: a cancellation takes back what was paid, not what had accrued) plus the
-- interest on the principal still unpaid from then to D, as the cash desk charges it. For D =
-- today it is what the stored instalments show; for a past D, what they showed that day.

------------------------------------------------------------------------------------------------
-- Position at a date.

CREATE OR REPLACE FUNCTION interno.fconsultaposicion() RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$
  -- The common steps (a WITH list, for the caller to go on with its own steps and SELECT) of the
  -- position of the loans of a branch schema (%1$I) disbursed by a date ($1):
  --   p   the loans, with what their product says of default interest and the overdue transfer;
  --   g   per instalment, what the payments in force dated up to the date applied (xc principal,
  --       xi interest, xv IVA, xm default interest, rebates included, as the instalment keeps
  --       them) and the last of those dates (u); and the default interest settled by the latest
  --       payment up to the date whose settlement runs to the date or before (ms, to fs: a
  --       payment settles up to its date, or its instalment's due date when it comes early; what
  --       is settled and the date it runs to only grow, payment after payment, cancelled or not,
  --       so the latest settlement is the greatest);
  --   m   the loans' instalments with those figures and the default interest accrued by the
  --       date (mor).
  -- OFFSET 0 keeps each step a step of its own: the amounts of an instalment are worked out once
  -- per row instead of again in every expression that uses them.
  -- Its readers plan it without nested loops (enable_nestloop off): when the loans' statistics
  -- are missing or stale (a branch just loaded, restored or upgraded, before autovacuum has
  -- analysed it) the planner expected a loan or two and joined the steps by nested loops, each
  -- reading the other's rows again for every loan: minutes over a portfolio that takes seconds.
  -- By hash or merge every step is read once, whatever the estimates; every join here is on
  -- equal keys.
  SELECT $q$
    WITH p AS (
      SELECT p.prestamoid, p.monto, p.estatus, p.sucursalid, p.tasamoratoria, pr.diastraspaso, pr.aplicaiva,
             -- Days of the year of the product's default-interest formula: 360 or 365, else 360.
             coalesce(fm.valor1::integer, 360) AS basedias
        FROM %1$I.prestamo p JOIN public.productoa pr ON pr.clave = p.producto
        LEFT JOIN public.formula fm ON fm.formulaid = pr.formulamoratorio AND fm.valor1 IN (360, 365)
       WHERE p.estatus IN (3, 4, 6) AND coalesce(p.fechadispersion, p.fechaentrega) <= $1
    ), g AS (
      -- (The cancelled folios are few: joined by hash, not looked up once per application.)
      SELECT x.amortizacionid,
             sum(x.pagocapital) FILTER (WHERE v.vigente) AS xc, sum(x.pagointeres) FILTER (WHERE v.vigente) AS xi,
             sum(x.pagoiva) FILTER (WHERE v.vigente) AS xv, sum(x.pagomoratorio) FILTER (WHERE v.vigente) AS xm,
             max(b.fecha) FILTER (WHERE v.vigente) AS u,
             max(x.interesmoratorio) FILTER (WHERE x.fechamoratorio <= $1) AS ms,
             max(x.fechamoratorio) FILTER (WHERE x.fechamoratorio <= $1) AS fs
        FROM p
        JOIN %1$I.abono b ON b.prestamoid = p.prestamoid
        JOIN %1$I.abonoamortizacion x ON x.abonoid = b.abonoid
        LEFT JOIN (SELECT f.folio FROM %1$I.foliocaja f WHERE f.estatus = 0) c ON c.folio = b.folio
       CROSS JOIN LATERAL (SELECT b.estatus = 1 AND c.folio IS NULL AS vigente) v
       WHERE b.fecha <= $1
       GROUP BY x.amortizacionid
    ), a AS (
      SELECT a.prestamoid, a.noamortizacion, a.fecha, a.capital, a.interesnormal, a.iva,
             coalesce(lag(a.fecha) OVER w, a.fecha) AS fechaanterior,
             coalesce(g.xc, 0) AS xc, coalesce(g.xi, 0) AS xi, coalesce(g.xv, 0) AS xv, coalesce(g.xm, 0) AS xm, g.u,
             coalesce(g.ms, 0) AS ms, greatest(a.fecha, coalesce(g.fs, a.fecha)) AS fs,
             -- The loan's running instalment is the first one not yet due (the first whose count
             -- of those is 1), else the last.
             a.fecha >= $1 AND count(*) FILTER (WHERE a.fecha >= $1) OVER w = 1 AS primerapendiente,
             lead(a.noamortizacion) OVER w IS NULL AS ultima
        FROM p
        JOIN %1$I.amortizacion a ON a.prestamoid = p.prestamoid
        LEFT JOIN g ON g.amortizacionid = a.amortizacionid
      WINDOW w AS (PARTITION BY a.prestamoid ORDER BY a.noamortizacion)
      OFFSET 0
    ), m AS (
      SELECT a.*, a.ms + interno.fmoratorio(a.capital - a.xc, p.tasamoratoria, a.fs, $1, p.basedias) AS mor
        FROM a JOIN p ON p.prestamoid = a.prestamoid
      OFFSET 0
    )$q$::text;
$f$;

CREATE OR REPLACE FUNCTION interno.fposicionamortizaciones(p_esquema text, p_fecha date)
RETURNS TABLE (prestamoid integer, noamortizacion integer, fecha date, capital numeric, interesnormal numeric,
               iva numeric, pagocapital numeric, pagointeres numeric, pagoiva numeric, moratorio numeric,
               pagomoratorio numeric, fechaanterior date)
-- No nested loops (see interno.fconsultaposicion).
LANGUAGE plpgsql STABLE SET jit = off SET enable_nestloop = off AS $$
BEGIN
  -- The instalments of the loans of a branch schema disbursed by a date, with what had been paid
  -- of each at that date and the default interest each had accrued by then
  -- (interno.fconsultaposicion).
  RETURN QUERY EXECUTE format(interno.fconsultaposicion() || $q$
    SELECT m.prestamoid, m.noamortizacion, m.fecha, m.capital, m.interesnormal, m.iva, m.xc, m.xi, m.xv, m.mor,
           m.xm, m.fechaanterior
      FROM m$q$, p_esquema)
  USING p_fecha;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fposicionprestamos(p_esquema text, p_fecha date)
RETURNS TABLE (prestamoid integer, pagocapital numeric, saldo numeric, capitalvencido numeric, interesvencido numeric,
               ivavencido numeric, moratorio numeric, ivamoratorio numeric, interesdevengado numeric,
               amortizacionesvencidas integer, ultimaamortizacionpagada integer, diasatraso integer,
               fechaprimeravencida date, capitalamortizacion numeric, interesamortizacion numeric,
               ivaamortizacion numeric, fechaultimopago date, vencida boolean)
-- No nested loops (see interno.fconsultaposicion).
LANGUAGE plpgsql STABLE SET jit = off SET enable_nestloop = off AS $$
BEGIN
  -- One row per loan of a branch schema disbursed by a date: principal paid and balance, what was
  -- overdue (instalments due before the date with principal or interest unpaid) and since when,
  -- unpaid default interest with its IVA, the interest accrued and not collected (overdue plus the
  -- running instalment's share of its days), the running instalment's amounts (the first one not
  -- yet due, else the last) and whether the loan was in the overdue portfolio: status "VENCIDO" or
  -- more days past due than its product allows before the transfer.
  -- The instalments' rows (interno.fconsultaposicion) are summed per loan. The IVA of the unpaid
  -- default interest is rounded to the cent instalment by instalment, as the schedule shows it
  -- and the cash desk charges it. The branch's IVA rate is read once per branch.
  RETURN QUERY EXECUTE format(interno.fconsultaposicion() || $q$, t AS (
      SELECT d.sucursalid, interno.ftasaivasucursal(d.sucursalid) AS tasa
        FROM (SELECT DISTINCT p.sucursalid FROM p WHERE p.aplicaiva) d
    ), x AS (
      SELECT m.*, m.fecha < $1 AND (m.xc < m.capital OR m.xi < m.interesnormal) AS atrasada,
             greatest(m.mor - m.xm, 0) AS morpendiente,
             CASE WHEN p.aplicaiva THEN round(greatest(m.mor - m.xm, 0) * t.tasa / 100, 2) ELSE 0 END AS ivapendiente
        FROM m JOIN p ON p.prestamoid = m.prestamoid LEFT JOIN t ON t.sucursalid = p.sucursalid
    ), s AS (
      SELECT x.prestamoid, sum(x.xc) AS pc,
             sum(x.capital - x.xc) FILTER (WHERE x.atrasada) AS cv,
             sum(x.interesnormal - x.xi) FILTER (WHERE x.atrasada) AS iv,
             sum(x.iva - x.xv) FILTER (WHERE x.atrasada) AS vv,
             sum(x.morpendiente) AS pendiente, sum(x.ivapendiente) AS ivapendiente,
             sum(CASE WHEN x.fecha < $1 THEN x.interesnormal - x.xi
                      WHEN x.fechaanterior < $1 AND x.fecha > x.fechaanterior
                      THEN greatest(0, round(x.interesnormal * ($1 - x.fechaanterior) / (x.fecha - x.fechaanterior), 2)
                                       - x.xi)
                      ELSE 0 END) AS dev,
             count(*) FILTER (WHERE x.atrasada)::integer AS nv,
             max(x.noamortizacion) FILTER (WHERE x.xc >= x.capital AND x.xi >= x.interesnormal) AS ult,
             min(x.fecha) FILTER (WHERE x.atrasada) AS primera, max(x.u) AS u,
             coalesce(max(x.capital) FILTER (WHERE x.primerapendiente), max(x.capital) FILTER (WHERE x.ultima)) AS ca,
             coalesce(max(x.interesnormal) FILTER (WHERE x.primerapendiente),
                      max(x.interesnormal) FILTER (WHERE x.ultima)) AS ia,
             coalesce(max(x.iva) FILTER (WHERE x.primerapendiente), max(x.iva) FILTER (WHERE x.ultima)) AS va
        FROM x GROUP BY x.prestamoid
    ), y AS (
      SELECT s.*, p.monto, p.estatus, p.diastraspaso
        FROM s JOIN p ON p.prestamoid = s.prestamoid
    )
    SELECT y.prestamoid, y.pc, y.monto - y.pc, coalesce(y.cv, 0), coalesce(y.iv, 0), coalesce(y.vv, 0), y.pendiente,
           y.ivapendiente,
           y.dev, y.nv, coalesce(y.ult, 0), coalesce($1 - y.primera, 0), y.primera, y.ca, y.ia, y.va, y.u,
           y.estatus = 4 OR coalesce($1 - y.primera, 0) > y.diastraspaso
      FROM y$q$, p_esquema)
  USING p_fecha;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fposicionfiltro(p_tabla text, p_posicion integer) RETURNS integer
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_id integer;
BEGIN
  -- A catalogue entry chosen by its position in id order (1 the first); 0, -1 or null: no filter
  -- (null is returned). A position beyond the last gives 0, which no row has.
  IF coalesce(p_posicion, 0) <= 0 THEN
    RETURN NULL;
  END IF;
  IF p_tabla = 'clasificacioncredito' THEN
    SELECT c.clasificacioncreditoid INTO v_id FROM public.clasificacioncredito c
     ORDER BY 1 OFFSET p_posicion - 1 LIMIT 1;
  ELSE
    SELECT e.estatusprestamoid INTO v_id FROM public.estatusprestamo e ORDER BY 1 OFFSET p_posicion - 1 LIMIT 1;
  END IF;
  RETURN coalesce(v_id, 0);
END;
$$;

------------------------------------------------------------------------------------------------
-- Loan balances at a cut-off date.

CREATE OR REPLACE FUNCTION public.rsaldoprestamos(p_sucursal integer, p_clave1 text, p_clave2 text, p_fecha text,
                                                  p_clasificacion integer, p_producto text, p_promotor text,
                                                  p_agrupar integer)
RETURNS TABLE (clave text, nombre text, grupo text, promotor text, prestamo text, entrega date, vencimiento date,
               monto numeric, ultimaamortizacion integer, ciclo integer, tasa numeric, plazo integer,
               integrantes integer, capitalamortizacion numeric, interesamortizacion numeric, ivaamortizacion numeric,
               totalamortizacion numeric, saldo numeric, capitalvencido numeric, interesvencido numeric,
               ivavencido numeric, moratoriovencido numeric, totalvencido numeric, reciprocidad numeric,
               diasvencido integer, amortizacionesvencidas integer, cartera text, producto text, ultimopago date)
LANGUAGE plpgsql STABLE SET jit = off AS $$
DECLARE
  v_fecha date := interno.fleefecha(p_fecha, 'fecha de corte', 'AAAA-MM-DD');
  v_sql text;
BEGIN
  -- A row per loan open at the cut-off (balance above zero), by promoter, group and key, then a
  -- summary row of totals with empty keys. With p_agrupar 1 the members of a group application
  -- are summed into one row under the group's name.
  PERFORM interno.fsesion();
  v_sql := interno.freportesucursales(p_sucursal, $q$
    SELECT btrim(k.clave)::text AS clave,
           interno.fnombrecliente(k.tipopersona, k.razonsocial, k.nombre, k.paterno, k.materno) AS nombre,
           coalesce(g.nombre, '')::text AS grupo, p.promotor::text AS promotor, p.clave::text AS prestamo,
           p.fechaentrega, p.fechavencimiento, p.monto, x.ultimaamortizacionpagada, p.ciclo, p.tasanormal,
           p.noamortizaciones, x.capitalamortizacion, x.interesamortizacion, x.ivaamortizacion, x.saldo,
           x.capitalvencido, x.interesvencido, x.ivavencido, x.moratorio + x.ivamoratorio AS moratorio,
           p.reciprocidad, x.diasatraso, x.amortizacionesvencidas, x.vencida, p.producto::text AS producto,
           x.fechaultimopago, CASE WHEN p.grupo > 1 THEN %1$L || ':' || p.grupo || ':' || p.nosolicitud
                                   ELSE %1$L || ':' || p.prestamoid END AS llave
      FROM interno.fposicionprestamos(%1$L, $1) x
      JOIN %1$I.prestamo p ON p.prestamoid = x.prestamoid
      JOIN %1$I.cliente k ON k.id = p.cliente
      LEFT JOIN %1$I.grupo g ON g.id = p.grupo AND p.grupo > 1
     WHERE x.saldo > 0 AND ($2 = '' OR k.clave >= $2) AND ($3 = '' OR k.clave <= $3)
       AND ($4::integer IS NULL OR p.clasificacion = $4) AND ($5 = '' OR p.producto = $5)
       AND ($6 = '' OR p.promotor = $6)$q$);
  IF v_sql = '' THEN
    v_sql := 'SELECT NULL::text AS clave, NULL::text AS nombre, NULL::text AS grupo, NULL::text AS promotor,
                     NULL::text AS prestamo, NULL::date AS fechaentrega, NULL::date AS fechavencimiento,
                     NULL::numeric AS monto, NULL::integer AS ultimaamortizacionpagada, NULL::integer AS ciclo,
                     NULL::numeric AS tasanormal, NULL::integer AS noamortizaciones,
                     NULL::numeric AS capitalamortizacion, NULL::numeric AS interesamortizacion,
                     NULL::numeric AS ivaamortizacion, NULL::numeric AS saldo, NULL::numeric AS capitalvencido,
                     NULL::numeric AS interesvencido, NULL::numeric AS ivavencido, NULL::numeric AS moratorio,
                     NULL::numeric AS reciprocidad, NULL::integer AS diasatraso,
                     NULL::integer AS amortizacionesvencidas, NULL::boolean AS vencida, NULL::text AS producto,
                     NULL::date AS fechaultimopago, NULL::text AS llave WHERE false';
  END IF;
  RETURN QUERY EXECUTE $q$
    WITH r AS (SELECT * FROM ($q$ || v_sql || $q$) r0),
    f AS (
      SELECT CASE WHEN count(*) > 1 THEN '' ELSE min(r.clave) END AS clave,
             CASE WHEN count(*) > 1 THEN min(r.grupo) ELSE min(r.nombre) END AS nombre,
             min(r.grupo) AS grupo, min(r.promotor) AS promotor, min(r.prestamo) AS prestamo,
             min(r.fechaentrega) AS entrega, max(r.fechavencimiento) AS vencimiento, sum(r.monto) AS monto,
             min(r.ultimaamortizacionpagada) AS ult, min(r.ciclo) AS ciclo, max(r.tasanormal) AS tasa,
             max(r.noamortizaciones) AS plazo, count(*)::integer AS integrantes,
             sum(r.capitalamortizacion) AS ca, sum(r.interesamortizacion) AS ia, sum(r.ivaamortizacion) AS va,
             sum(r.saldo) AS saldo, sum(r.capitalvencido) AS cv, sum(r.interesvencido) AS iv,
             sum(r.ivavencido) AS vv, sum(r.moratorio) AS mv, sum(r.reciprocidad) AS rec,
             max(r.diasatraso) AS dias, max(r.amortizacionesvencidas) AS nv, bool_or(r.vencida) AS vencida,
             min(r.producto) AS producto, max(r.fechaultimopago) AS ultimopago
        FROM r
       GROUP BY CASE WHEN $7 = 1 THEN r.llave ELSE r.llave || ':' || r.prestamo || ':' || r.clave END
    ), t AS (
      SELECT f.clave, f.nombre, f.grupo, f.promotor, f.prestamo, f.entrega, f.vencimiento, f.monto, f.ult, f.ciclo,
             f.tasa, f.plazo, f.integrantes, f.ca, f.ia, f.va, f.ca + f.ia + f.va AS ta, f.saldo, f.cv, f.iv, f.vv, f.mv,
             f.cv + f.iv + f.vv + f.mv AS tv, f.rec, f.dias, f.nv,
             CASE WHEN f.vencida THEN 'VENCIDA' ELSE 'VIGENTE' END AS cartera, f.producto, f.ultimopago, 0 AS resumen
        FROM f
      UNION ALL
      SELECT '', '', '', '', '', NULL, NULL, coalesce(sum(f.monto), 0), NULL, NULL, NULL, NULL,
             coalesce(sum(f.integrantes), 0)::integer, coalesce(sum(f.ca), 0), coalesce(sum(f.ia), 0),
             coalesce(sum(f.va), 0), coalesce(sum(f.ca + f.ia + f.va), 0), coalesce(sum(f.saldo), 0),
             coalesce(sum(f.cv), 0), coalesce(sum(f.iv), 0), coalesce(sum(f.vv), 0), coalesce(sum(f.mv), 0),
             coalesce(sum(f.cv + f.iv + f.vv + f.mv), 0), coalesce(sum(f.rec), 0), NULL, NULL, '', '', NULL, 1
        FROM f
    )
    SELECT t.clave, t.nombre, t.grupo, t.promotor, t.prestamo, t.entrega, t.vencimiento, t.monto, t.ult, t.ciclo,
           t.tasa, t.plazo, t.integrantes, t.ca, t.ia, t.va, t.ta, t.saldo, t.cv, t.iv, t.vv, t.mv,
           t.tv, t.rec, t.dias, t.nv, t.cartera, t.producto, t.ultimopago
      FROM t ORDER BY t.resumen, t.promotor, t.grupo, t.clave, t.prestamo$q$
    USING v_fecha, interno.fclave(coalesce(p_clave1, '')), interno.fclave(coalesce(p_clave2, '')),
          interno.fposicionfiltro('clasificacioncredito', p_clasificacion), upper(interno.fseriefiltro(p_producto)),
          upper(interno.fseriefiltro(p_promotor)), coalesce(p_agrupar, 0);
END;
$$;

------------------------------------------------------------------------------------------------
-- Loans applied for in a period.

-- One branch's rows of rprestamos, read by a static query over the tables of the session's path
-- while it points at the branch (interno.frutarama): the session keeps its plan, where a query
-- built for each call was planned again every time. With p_agrupar 1 a group application is one
-- row; otherwise every loan is a row of its own, read without grouping. The plan kept is the
-- generic one, made on the first call: left to choose, the session planned its first five calls
-- each for its own dates, a fifth of what the report took.
CREATE OR REPLACE FUNCTION interno.rprestamosrama(p_esquema text, p_desde date, p_hasta date, p_clave1 text,
                                                  p_clave2 text, p_producto text, p_estatus integer, p_promotor text,
                                                  p_agrupar integer)
RETURNS TABLE (clave text, nombre text, prestamo text, entrega date, vencimiento date, monto numeric,
               promotor text, estatus text, fecha date, nosolicitud integer)
-- Planned for each call's dates: a plan kept for any dates guesses a handful of loans and looks
-- each client up by key, where a year's tens of thousands of loans are joined faster by hash.
LANGUAGE plpgsql SET jit = off SET plan_cache_mode = force_custom_plan AS $$
DECLARE
  v_ruta text := interno.frutarama(p_esquema);
BEGIN
  IF p_agrupar = 1 THEN
    RETURN QUERY
      SELECT CASE WHEN count(*) > 1 THEN '' ELSE min(btrim(k.clave)) END::text,
             CASE WHEN count(*) > 1 THEN min(coalesce(g.nombre, ''))
                  ELSE min(interno.fnombrecliente(k.tipopersona, k.razonsocial, k.nombre, k.paterno, k.materno)) END::text,
             min(p.clave::text), min(p.fechaentrega), max(p.fechavencimiento), sum(p.monto), min(p.promotor::text),
             min(e.descripcion::text), min(p.fecha), min(p.nosolicitud)
        FROM prestamo p
        JOIN cliente k ON k.id = p.cliente
        JOIN public.estatusprestamo e ON e.estatusprestamoid = p.estatus
        LEFT JOIN grupo g ON g.id = p.grupo AND p.grupo > 1
       WHERE p.fecha BETWEEN p_desde AND p_hasta AND (p_clave1 = '' OR k.clave >= p_clave1)
         AND (p_clave2 = '' OR k.clave <= p_clave2) AND (p_producto = '' OR p.producto = p_producto)
         AND (p_estatus IS NULL OR p.estatus = p_estatus) AND (p_promotor = '' OR p.promotor = p_promotor)
       GROUP BY CASE WHEN p.grupo > 1 THEN p.grupo END, CASE WHEN p.grupo > 1 THEN p.nosolicitud END,
                CASE WHEN p.grupo > 1 THEN NULL ELSE p.prestamoid END;
  ELSE
    RETURN QUERY
      SELECT btrim(k.clave)::text, interno.fnombrecliente(k.tipopersona, k.razonsocial, k.nombre, k.paterno, k.materno),
             p.clave::text, p.fechaentrega, p.fechavencimiento, p.monto, p.promotor::text, e.descripcion::text, p.fecha,
             p.nosolicitud
        FROM prestamo p
        JOIN cliente k ON k.id = p.cliente
        JOIN public.estatusprestamo e ON e.estatusprestamoid = p.estatus
       WHERE p.fecha BETWEEN p_desde AND p_hasta AND (p_clave1 = '' OR k.clave >= p_clave1)
         AND (p_clave2 = '' OR k.clave <= p_clave2) AND (p_producto = '' OR p.producto = p_producto)
         AND (p_estatus IS NULL OR p.estatus = p_estatus) AND (p_promotor = '' OR p.promotor = p_promotor);
  END IF;
  IF v_ruta IS NOT NULL THEN
    PERFORM set_config('search_path', v_ruta, true);
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION public.rprestamos(p_sucursal integer, p_desde text, p_hasta text, p_clave1 text,
                                             p_clave2 text, p_producto text, p_estatus integer, p_promotor text,
                                             p_agrupar integer)
RETURNS TABLE (clave text, nombre text, prestamo text, entrega date, vencimiento date, monto numeric,
               promotor text, estatus text, fecha date, nosolicitud integer)
LANGUAGE plpgsql STABLE SET jit = off AS $$
DECLARE
  v_desde date := interno.fleefecha(p_desde, 'fecha inicial', 'AAAA-MM-DD');
  v_hasta date := interno.fleefecha(p_hasta, 'fecha final', 'AAAA-MM-DD');
  v_esquemas text[];
BEGIN
  -- The loans whose application is dated in the period, by application date, promoter and key.
  -- The status is its position in id order (0 or -1: every status). With p_agrupar 1 the
  -- members of a group application are summed into one row under the group's name.
  -- The branches read first: as the argument of unnest in the query, the planner would run the
  -- lookup once more to guess how many they are.
  PERFORM interno.fsesion();
  PERFORM interno.frangofechas(v_desde, v_hasta);
  v_esquemas := interno.fesquemasreporte(p_sucursal);
  RETURN QUERY
    SELECT r.* FROM unnest(v_esquemas) AS e(esquema)
     CROSS JOIN LATERAL interno.rprestamosrama(e.esquema, v_desde, v_hasta, interno.fclave(coalesce(p_clave1, '')),
                                               interno.fclave(coalesce(p_clave2, '')), upper(interno.fseriefiltro(p_producto)),
                                               interno.fposicionfiltro('estatusprestamo', p_estatus),
                                               upper(interno.fseriefiltro(p_promotor)), coalesce(p_agrupar, 0)) r
     ORDER BY 9, 7, 1, 3;
END;
$$;

------------------------------------------------------------------------------------------------
-- Recoveries: the loan payments of a period.

-- One branch's rows of frecuperacionfecha, read by a static query over the tables of the
-- session's path while it points at the branch (interno.frutarama), so that the session keeps its
-- plan. The rows of one group application in one folio are one row with p_agrupar 1; otherwise
-- a row is one payment (of one client).
CREATE OR REPLACE FUNCTION interno.frecuperacionrama(p_esquema text, p_desde date, p_hasta date, p_clave1 text,
                                                     p_clave2 text, p_promotor text, p_agrupar integer)
RETURNS TABLE (referencia text, clave text, nombre text, grupo text, monto numeric, tipo text, capital numeric,
               interes numeric, moratorio numeric, iva numeric, atraso integer, fecha date, folio bigint)
LANGUAGE plpgsql SET jit = off AS $$
DECLARE
  v_ruta text := interno.frutarama(p_esquema);
BEGIN
  -- A payment's delay is the days from the earliest due date of the instalments whose principal
  -- or interest it paid (what it applied to each, as its cancellation would take it back).
  RETURN QUERY
    WITH pe AS (
      SELECT b.abonoid, b.folio, b.fecha, b.prestamoid, b.clienteid, b.total, b.capital, b.interesnormal,
             b.interesmoratorio, b.iva
        FROM abono b
       WHERE b.estatus = 1 AND b.fecha BETWEEN p_desde AND p_hasta
         AND NOT EXISTS (SELECT 1 FROM foliocaja f WHERE f.folio = b.folio AND f.estatus = 0)
    ), ta AS (
      SELECT x.abonoid, min(a.fecha) AS desde
        FROM abonoamortizacion x JOIN amortizacion a ON a.amortizacionid = x.amortizacionid
       WHERE x.abonoid IN (SELECT pe.abonoid FROM pe) AND (x.pagocapital > 0 OR x.pagointeres > 0)
       GROUP BY x.abonoid
    ), r AS (
      SELECT b.folio, b.abonoid, b.fecha, b.total, b.capital, b.interesnormal, b.interesmoratorio, b.iva,
             btrim(k.clave)::text AS clave,
             interno.fnombrecliente(k.tipopersona, k.razonsocial, k.nombre, k.paterno, k.materno) AS nombre,
             coalesce(g.nombre, '')::text AS grupo, p.grupo AS grupoid, p.nosolicitud,
             coalesce(greatest(0, b.fecha - ta.desde), 0) AS atraso
        FROM pe b
        LEFT JOIN ta ON ta.abonoid = b.abonoid
        JOIN prestamo p ON p.prestamoid = b.prestamoid
        JOIN cliente k ON k.id = b.clienteid
        LEFT JOIN grupo g ON g.id = p.grupo AND p.grupo > 1
       WHERE (p_clave1 = '' OR k.clave >= p_clave1) AND (p_clave2 = '' OR k.clave <= p_clave2)
         AND (p_promotor = '' OR p.promotor = p_promotor)
    )
    -- A payment of an individual loan is a row of its own; only the shares of group loans are
    -- grouped.
    SELECT r.folio::text, r.clave, r.nombre, r.grupo, r.total, 'I'::text, r.capital, r.interesnormal,
           r.interesmoratorio, r.iva, r.atraso, r.fecha, r.folio
      FROM r
     WHERE r.grupoid > 1 IS NOT TRUE
    UNION ALL
    SELECT min(r.folio)::text, CASE WHEN count(*) > 1 THEN '' ELSE min(r.clave) END,
           CASE WHEN count(*) > 1 THEN min(r.grupo) ELSE min(r.nombre) END, min(r.grupo), sum(r.total), 'G'::text,
           sum(r.capital), sum(r.interesnormal), sum(r.interesmoratorio), sum(r.iva), max(r.atraso), min(r.fecha),
           min(r.folio)
      FROM r
     WHERE r.grupoid > 1
     GROUP BY r.folio, r.grupoid, r.nosolicitud, CASE WHEN p_agrupar = 1 THEN NULL ELSE r.clave END;
  IF v_ruta IS NOT NULL THEN
    PERFORM set_config('search_path', v_ruta, true);
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION public.frecuperacionfecha(p_sucursal integer, p_desde text, p_hasta text, p_clave1 text,
                                                     p_clave2 text, p_promotor text, p_agrupar integer)
RETURNS TABLE (referencia text, clave text, nombre text, grupo text, monto numeric, tipo text, capital numeric,
               interes numeric, moratorio numeric, iva numeric, atraso integer)
LANGUAGE plpgsql STABLE SET jit = off AS $$
DECLARE
  v_desde date := interno.fleefecha(p_desde, 'fecha inicial', 'AAAA-MM-DD');
  v_hasta date := interno.fleefecha(p_hasta, 'fecha final', 'AAAA-MM-DD');
  v_esquemas text[];
BEGIN
  -- The loan payments in force dated in the period with their split: reference (the folio),
  -- client, group, total, type (I individual loan, G a member's share of a group loan), principal,
  -- interest, default interest, IVA, and the days late: payment date minus the due date of the
  -- oldest instalment it paid (0 when it paid none already due). By date, folio and key. With
  -- p_agrupar 1 the shares of one group application in one folio are summed into one row.
  PERFORM interno.fsesion();
  PERFORM interno.frangofechas(v_desde, v_hasta);
  v_esquemas := interno.fesquemasreporte(p_sucursal);
  RETURN QUERY
    SELECT r.referencia, r.clave, r.nombre, r.grupo, r.monto, r.tipo, r.capital, r.interes, r.moratorio, r.iva,
           r.atraso
      FROM unnest(v_esquemas) AS e(esquema)
     CROSS JOIN LATERAL interno.frecuperacionrama(e.esquema, v_desde, v_hasta, interno.fclave(coalesce(p_clave1, '')),
                                                  interno.fclave(coalesce(p_clave2, '')), upper(interno.fseriefiltro(p_promotor)),
                                                  coalesce(p_agrupar, 0)) r
     ORDER BY r.fecha, r.folio, r.clave;
END;
$$;

------------------------------------------------------------------------------------------------
-- Loan analytic file of an accounting period.

CREATE OR REPLACE FUNCTION interno.fmontotexto(p_importe numeric) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$
  -- An amount as the report files carry it: two decimals, decimal point, no thousands separator.
  -- Stable as to_char is, so that a report's query takes the expression in instead of calling it
  -- once per field and row; parallel safe, so that it keeps no such query from parallel workers.
  SELECT to_char(coalesce(p_importe, 0), 'FM999999999990.00');
$$;

-- One branch's rows of ranaliticocreditos, read by a static query over the tables of the
-- session's path while it points at the branch (interno.frutarama): the session keeps the plan of
-- this wide query, where a query built for each call was planned again every time. The last two
-- columns are the order of the rows (branch name, loan key).
CREATE OR REPLACE FUNCTION interno.ranaliticorama(p_esquema text, p_fecha date, p_ejercicio integer, p_periodo integer)
RETURNS TABLE (c01 text, c02 text, c03 text, c04 text, c05 text, c06 text, c07 text, c08 text, c09 text,
               c10 text, c11 text, c12 text, c13 text, c14 text, c15 text, c16 text, c17 text, c18 text,
               c19 text, c20 text, c21 text, c22 text, c23 text, c24 text, c25 text, c26 text, c27 text,
               c28 text, c29 text, c30 text, c31 text, c32 text, c33 text, c34 text, c35 text, c36 text,
               c37 text, c38 text, c39 text, c40 text, c41 text, c42 text, c43 text, c44 text, c45 text,
               c46 text, c47 text, c48 text, c49 text, c50 text, c51 text, c52 text, c53 text, c54 text,
               c55 text, c56 text, c57 text, c58 text, c59 text, c60 text, ordensucursal text,
               ordencredito text)
LANGUAGE plpgsql SET jit = off AS $$
DECLARE
  v_ruta text := interno.frutarama(p_esquema);
BEGIN
  RETURN QUERY
    WITH r AS (
      SELECT r.*, least(r.saldo, r.liquida) AS cubierta, b.porcentajereserva AS pb, c.porcentajecubierto AS pc,
             CASE WHEN r.vencida THEN 0 ELSE r.saldo END AS vigente,
             CASE WHEN r.vencida THEN r.saldo ELSE 0 END AS vencido
        FROM (
    SELECT p_esquema AS esquema, p.producto, p.clave AS credito, k.clave AS clavecliente, k.tipopersona, k.razonsocial,
           k.nombre, k.paterno, k.materno, k.rfc, s.nombre AS sucursal, coalesce(l.ambito, 1) AS ambito,
           pr.descripcion AS descproducto, c.descripcion AS clasificacion, f.descripcion AS finalidad,
           t.descripcion AS tabla, p.monto, p.fechaentrega, p.noamortizaciones, p.fechavencimiento,
           p.reestructura, p.periododias, p.tasanormal, p.tasamoratoria, p.reciprocidad, x.*,
           coalesce(gq.garantia, 0) AS liquida, coalesce(gl.hipotecaria, 0) AS hipotecaria,
           coalesce(gl.otras, 0) AS otras, gl.valuacion, coalesce(gl.prelacion, 0) AS prelacion,
           EXISTS (SELECT 1 FROM aval v WHERE v.prestamoid = p.prestamoid) AS conaval,
           -- The month's interest among the loan's own instalments, read by the loan alone: with the
           -- date in the lookup, a planner without statistics read the month's instalments of every
           -- loan by date, once per loan.
           (SELECT sum(a.interesnormal) FILTER (WHERE a.fecha BETWEEN date_trunc('month', p_fecha)::date AND p_fecha)
              FROM amortizacion a WHERE a.prestamoid = p.prestamoid) AS interesmes,
           up.fechacapital AS fechapagocapital, up.capital AS pagocapitalultimo,
           up.fechainteres AS fechapagointeres, up.interes AS pagointeresultimo,
           ua.fecha AS fechaamortizacion, ua.total AS importeamortizacion,
           rs.final AS reservaproducto
      FROM interno.fposicionprestamos(p_esquema, p_fecha) x
      JOIN prestamo p ON p.prestamoid = x.prestamoid
      JOIN cliente k ON k.id = p.cliente
      JOIN public.productoa pr ON pr.clave = p.producto
      JOIN public.tipotablaamortizacion t ON t.tipotablaamortizacionid = pr.tipotablaamortizacion
      LEFT JOIN public.clasificacioncredito c ON c.clasificacioncreditoid = p.clasificacion
      LEFT JOIN public.finalidad f ON f.finalidadid = p.finalidad
      LEFT JOIN public.sucursal s ON s.id = p.sucursalid
      LEFT JOIN localidad l ON l.localidadid = k.localidad
      LEFT JOIN (SELECT btrim(z.cuenta) AS cuenta, abs(sum(z.final)) AS final
                   FROM saldo z JOIN periodo o ON o.id = z.periodo
                  WHERE o.ejercicio = p_ejercicio AND o.periodo = p_periodo GROUP BY 1) rs ON rs.cuenta = pr.ctaactivoreserva
      -- The loan's collateral in force, read by its own key: joined as a whole, it was scanned
      -- again for every loan (the position's rows are not known when the plan is made).
      LEFT JOIN LATERAL (
        SELECT sum(g.valorcomercial) FILTER (WHERE g.tipo = 8) AS hipotecaria,
               sum(g.valorcomercial) FILTER (WHERE g.tipo = 7) AS otras,
               max(g.fechaavaluo) FILTER (WHERE g.tipo IN (7, 8)) AS valuacion,
               min(g.gradoprelacion) FILTER (WHERE g.tipo = 8) AS prelacion
          FROM garantia g WHERE g.prestamoid = p.prestamoid AND g.estatus = 0) gl ON true
      -- The cash collateral as every report values it: the pledged savings' balance at the date.
      LEFT JOIN interno.fgarantiasliquidas(p_esquema, p_fecha) gq ON gq.prestamoid = p.prestamoid
      -- The loan's last payment in force by then with principal, and the last with interest: its
      -- payments sorted once, newest first (ORDER BY with OFFSET 0: nothing reorders them before
      -- the aggregates), each aggregate keeping the first it is given.
      LEFT JOIN LATERAL (
        SELECT (array_agg(b.fecha) FILTER (WHERE b.capital > 0))[1] AS fechacapital,
               (array_agg(b.capital) FILTER (WHERE b.capital > 0))[1] AS capital,
               (array_agg(b.fecha) FILTER (WHERE b.interesnormal > 0))[1] AS fechainteres,
               (array_agg(b.interesnormal) FILTER (WHERE b.interesnormal > 0))[1] AS interes
          FROM (SELECT b.fecha, b.capital, b.interesnormal FROM abono b
                 WHERE b.prestamoid = p.prestamoid AND b.estatus = 1 AND b.fecha <= p_fecha
                   AND NOT EXISTS (SELECT 1 FROM foliocaja o WHERE o.folio = b.folio AND o.estatus = 0)
                 ORDER BY b.fecha DESC, b.abonoid DESC OFFSET 0) b) up ON true
      LEFT JOIN LATERAL (
        SELECT a.fecha, a.total FROM amortizacion a
         WHERE a.prestamoid = p.prestamoid AND a.noamortizacion = x.ultimaamortizacionpagada) ua ON true
     WHERE x.saldo > 0) r
       CROSS JOIN LATERAL (SELECT b.porcentajereserva FROM public.bandamora b WHERE b.diasdesde <= r.diasatraso
                            ORDER BY b.diasdesde DESC LIMIT 1) b
       CROSS JOIN public.parametrocartera c
    ), e AS (
      SELECT r.*, round(r.cubierta * r.pc / 100, 2) AS ec, round((r.saldo - r.cubierta) * r.pb / 100, 2) AS ee
        FROM r
    ), q AS (
      SELECT e.*, e.ec + e.ee AS et,
             CASE WHEN sum(e.ec + e.ee) OVER (PARTITION BY e.esquema, e.producto) > 0
                  THEN round(coalesce(e.reservaproducto, 0) * (e.ec + e.ee)
                             / sum(e.ec + e.ee) OVER (PARTITION BY e.esquema, e.producto), 2)
                  ELSE 0 END AS constituida
        FROM e
    )
    SELECT btrim(q.clavecliente)::text,
           interno.fnombrecliente(q.tipopersona, q.razonsocial, q.nombre, q.paterno, q.materno), q.rfc::text,
           coalesce(q.sucursal, '')::text, CASE WHEN q.tipopersona = 2 THEN 'MORAL' ELSE 'FISICA' END,
           CASE WHEN q.ambito = 2 THEN 'RURAL' ELSE 'URBANA' END, q.credito::text, q.descproducto::text,
           coalesce(q.clasificacion, '')::text, coalesce(q.finalidad, '')::text,
           CASE WHEN q.vencida THEN 'VENCIDA' ELSE 'VIGENTE' END, interno.fmontotexto(q.monto),
           to_char(q.fechaentrega, 'DD/MM/YYYY'), q.noamortizaciones::text, to_char(q.fechavencimiento, 'DD/MM/YYYY'),
           greatest(0, q.fechavencimiento - p_fecha)::text, q.tabla::text,
           CASE WHEN q.vencida THEN 'VENCIDO' ELSE 'VIGENTE' END, (q.reestructura::integer)::text,
           q.noamortizaciones::text, q.periododias::text, 'FIJO',
           interno.fmontotexto(q.capitalamortizacion + q.interesamortizacion + q.ivaamortizacion),
           interno.fmontotexto(q.capitalvencido + q.interesvencido + q.ivavencido + q.moratorio + q.ivamoratorio),
           coalesce(to_char(q.fechaprimeravencida, 'DD/MM/YYYY'), ''), interno.fmontotexto(q.vigente),
           interno.fmontotexto(q.vencido), interno.fmontotexto(q.interesdevengado),
           interno.fmontotexto(q.saldo + q.interesdevengado),
           interno.fmontotexto(CASE WHEN q.vencida THEN q.interesdevengado ELSE 0 END),
           interno.fmontotexto(CASE WHEN q.vencida THEN 0 ELSE q.interesdevengado END),
           interno.fmontotexto(CASE WHEN q.vencida THEN q.interesdevengado ELSE 0 END),
           interno.fmontotexto(q.interesmes), interno.fmontotexto(0), interno.fmontotexto(0),
           interno.fmontotexto(q.reciprocidad), interno.fmontotexto(q.liquida), interno.fmontotexto(q.hipotecaria),
           coalesce(to_char(q.valuacion, 'DD/MM/YYYY'), ''), q.prelacion::text, interno.fmontotexto(q.otras),
           CASE WHEN q.conaval THEN '100' ELSE '0' END, to_char(q.tasanormal, 'FM9990.00'),
           to_char(q.tasamoratoria, 'FM9990.00'), coalesce(to_char(q.fechapagocapital, 'DD/MM/YYYY'), ''),
           interno.fmontotexto(q.pagocapitalultimo), coalesce(to_char(q.fechapagointeres, 'DD/MM/YYYY'), ''),
           interno.fmontotexto(q.pagointeresultimo), coalesce(to_char(q.fechaamortizacion, 'DD/MM/YYYY'), ''),
           interno.fmontotexto(q.importeamortizacion), coalesce(to_char(q.fechaprimeravencida, 'DD/MM/YYYY'), ''),
           'NO', q.diasatraso::text, to_char(q.pb, 'FM990.00'), interno.fmontotexto(q.ec), interno.fmontotexto(q.ee),
           interno.fmontotexto(q.et), interno.fmontotexto(q.constituida), 'NO', '', q.sucursal::text, q.credito::text
      FROM q;
  IF v_ruta IS NOT NULL THEN
    PERFORM set_config('search_path', v_ruta, true);
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION public.ranaliticocreditos(p_sucursal integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE (clave text, nombre text, rfc text, sucursal text, tipoacreditado text, tipozona text, credito text,
               producto text, tipocredito text, clasificacioncontable text, tipocartera text, monto text,
               fechaotorgamiento text, plazo text, fechavencimiento text, diasporvencer text, formaamortizacion text,
               situacion text, reestructuras text, pagosprogramados text, frecuenciapago text, tipopago text,
               pagominimo text, saldoexigible text, fechaexigible text, capitalvigente text, capitalvencido text,
               interesesdevengados text, saldototal text, interesesorden text, interesesvigente text,
               interesesvencidos text, interesesmes text, interesesrefinanciados text, comisionesmes text,
               reciprocidad text, garantialiquida text, garantiahipotecaria text, fechavaluacion text,
               gradoprelacion text, otrasgarantias text, porcentajeaval text, tasanormal text, tasamoratoria text,
               fechapagocapital text, montopagocapital text, fechapagointeres text, montopagointeres text,
               fechaamortizacion text, importeamortizacion text, primeranocubierta text, concursomercantil text,
               diasmora text, porcentajereserva text, reservacubierta text, reservaexpuesta text, reservatotal text,
               reservaconstituida text, relacionado text, tiporelacionado text)
LANGUAGE plpgsql STABLE SET jit = off AS $$
DECLARE
  v_fecha date;
  v_abierto boolean := false;
  v_esquema text;
  v_esquemas text[] := interno.fesquemasreporte(p_sucursal);
BEGIN
  -- One row per loan open at the period's last day, by branch and loan key. Principal is current
  -- or overdue by the overdue-portfolio rule; the reserve required is the part a liquid collateral
  -- covers times the covered percentage plus the exposed rest times the percentage of the loan's
  -- days-past-due band; the reserve constituted is the loan's share (by the reserve it requires)
  -- of the kept closing balance of its product's reserve account in the period.
  PERFORM interno.fsesion();
  IF coalesce(p_periodo, 0) BETWEEN 1 AND 12 AND coalesce(p_ejercicio, 0) BETWEEN 1900 AND 9999 THEN
    FOREACH v_esquema IN ARRAY v_esquemas LOOP
      EXECUTE format('SELECT EXISTS (SELECT 1 FROM %I.periodo WHERE ejercicio = $1 AND periodo = $2)', v_esquema)
         INTO v_abierto USING p_ejercicio, p_periodo;
      EXIT WHEN v_abierto;
    END LOOP;
  END IF;
  IF NOT v_abierto THEN
    RAISE EXCEPTION 'El periodo %/% no es válido', coalesce(p_periodo, 0), coalesce(p_ejercicio, 0)
      USING HINT = 'Indique un periodo del 1 al 12 de un ejercicio que ya se haya abierto.';
  END IF;
  v_fecha := (make_date(p_ejercicio, p_periodo, 1) + interval '1 month' - interval '1 day')::date;
  RETURN QUERY
    SELECT r.c01, r.c02, r.c03, r.c04, r.c05, r.c06, r.c07, r.c08, r.c09, r.c10, r.c11, r.c12, r.c13, r.c14,
           r.c15, r.c16, r.c17, r.c18, r.c19, r.c20, r.c21, r.c22, r.c23, r.c24, r.c25, r.c26, r.c27, r.c28,
           r.c29, r.c30, r.c31, r.c32, r.c33, r.c34, r.c35, r.c36, r.c37, r.c38, r.c39, r.c40, r.c41, r.c42,
           r.c43, r.c44, r.c45, r.c46, r.c47, r.c48, r.c49, r.c50, r.c51, r.c52, r.c53, r.c54, r.c55, r.c56,
           r.c57, r.c58, r.c59, r.c60
      FROM unnest(v_esquemas) AS e(esquema)
     CROSS JOIN LATERAL interno.ranaliticorama(e.esquema, v_fecha, p_ejercicio, p_periodo) r
     ORDER BY r.ordensucursal, r.ordencredito;
END;
$$;

------------------------------------------------------------------------------------------------
-- Credit-bureau extract.

CREATE OR REPLACE FUNCTION interno.fcampoburo(p_valor text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  -- A field of the bureau file: "|" (the separator) and line breaks become a blank. Parallel safe,
  -- as are the helpers of the position, so that the reports' queries may use parallel workers.
  SELECT translate(coalesce(p_valor, ''), E'|\r\n', '   ');
$$;

CREATE OR REPLACE FUNCTION interno.fcuentaburolarga(p_cuenta text) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
  -- Refuses an account number that the bureau's account field cannot hold: cut, it could match
  -- another loan's account and the bureau would merge the two borrowers. The number is the same
  -- in every file, so no other file can report the loan either.
  RAISE EXCEPTION 'La cuenta % no cabe en los 25 caracteres del campo cuentaactual: es la clave de la sucursal, un guion y el No. de Prestamo en todos los archivos del buró, y cortada podría ser la de otro préstamo; ningún archivo puede reportarla: consulte al administrador del sistema',
    p_cuenta;
END;
$$;

CREATE OR REPLACE FUNCTION public.rburocredito(p_sucursal integer, p_fecha text)
RETURNS TABLE (claveotorgante text, nombreotorganteenc text, identificadordemedio text, fechaextraccion text, notaotorgante text, apellidopaterno text,
               apellidomaterno text, apellidoadicional text, nombres text, fechanacimiento text, rfc text, curp text,
               nacionalidad text, residencia text, numerolicenciaconducir text, estadocivil text, sexo text, claveelectorife text,
               numerodependientes text, fechadefuncion text, indicadordefuncion text, tipopersona text, direcciondo text, coloniapoblaciondo text,
               delegacionmunicipiodo text, ciudaddo text, estadodo text, cpdo text, fecharesidencia text, numerotelefonodo text,
               tipodomicilio text, tipoasentamiento text, nombreempresa text, direccionem text, coloniapoblacionem text, delegacionmunicipioem text,
               ciudadem text, estadoem text, cpem text, numerotelefonoem text, extension text, fax text,
               puesto text, fechacontratacion text, clavemoneda text, salariomensual text, fechaultimodiaempleo text, fechaverificacionempleo text,
               claveactualotorgante text, nombreotorgantedcta text, cuentaactual text, tiporesponsabilidad text, tipocuenta text, tipocontrato text,
               claveunidadmonetaria text, valoractivovaluacion text, numeropagos text, frecuenciapagos text, montopagar text, fechaaperturacuenta text,
               fechaultimopago text, fechaultimacompra text, fechacierrecuenta text, fechacorte text, garantia text, creditomaximo text,
               saldoactual text, limitecredito text, saldovencido text, numeropagosvencidos text, pagoactual text, historicopagos text,
               claveprevencion text, totalpagosreportados text, claveanteriorotorgante text, nombreanteriorotorgante text, numerocuentaanterior text, totalsaldosactuales text,
               totalsaldosvencidos text, totalelementosnombrereportados text, totalelementosdireccionreportados text, totalelementosempleoreportados text, totalelementoscuentareportados text, nombreotorgantecc text,
               domiciliodevolucion text)
-- No nested loops: the planner guesses a few hundred loans for the position and for their
-- history, and joined the two by a nested loop that compared every pair (hundreds of millions of
-- comparisons over a whole portfolio); joined by hash, each loan finds its history once.
LANGUAGE plpgsql STABLE SET jit = off SET enable_nestloop = off AS $$
DECLARE
  v_fecha date := interno.fleefecha(p_fecha, 'fecha de corte', 'AAAA-MM-DD');
  v_sql text;
BEGIN
  -- One row of 85 fields per loan disbursed by the cut-off that is open at it or was settled in
  -- its month: the borrower, the borrower's address and employer from the client file, the
  -- account with its balance, overdue balance and overdue payments, the payment code of its
  -- days-past-due band and its history (the codes at the last 12 month-ends, newest first), and on
  -- every row the control totals of the file. Dates DDMMYYYY, amounts in whole pesos. By account.
  -- The account is the branch key, "-" and the loan key, in the branch's file as in that of all
  -- branches (0): loan keys repeat between branches, and the bureau knows a loan by its account
  -- (one account in two files, or two borrowers under one account, it would merge or split).
  PERFORM interno.fsesion();
  v_sql := interno.freportesucursales(p_sucursal, $q$
    SELECT coalesce((SELECT btrim(s.clave) FROM public.sucursal s WHERE s.id = interno.fsucursaldeesquema(%1$L)),
                    upper(%1$L)) || '-' || p.clave::text AS cuenta, p.grupo, p.noamortizaciones, p.periododias, p.fechaentrega, p.fechadispersion,
           p.monto, k.paterno::text, k.materno::text, k.paternoadicional::text, k.nombre::text, k.razonsocial::text,
           k.tipopersona, k.fechanacimiento, k.rfc::text, k.curp::text, k.estadocivil, k.sexo, k.ife::text,
           k.dependientes, k.calle::text, k.noexterior::text, k.nointerior::text, k.cp, k.telefonocasa::text,
           k.celular::text, k.telefonotrabajo::text, k.puesto::text, k.ingresomensual,
           coalesce(c.nombrecolonia, '')::text AS colonia, coalesce(m.nombremunicipio, '')::text AS municipio,
           coalesce(l.nombrelocalidad, '')::text AS localidad, coalesce(e.clave, '')::text AS estado,
           coalesce(em.nombreempresa, '')::text AS nombreempresa, coalesce(em.calle, '')::text AS calleem,
           coalesce(em.noexterior, '')::text AS noexteriorem, coalesce(em.nointerior, '')::text AS nointeriorem,
           coalesce(ce.nombrecolonia, '')::text AS coloniaem, coalesce(me.nombremunicipio, '')::text AS municipioem,
           coalesce(ee.clave, '')::text AS estadoem, coalesce(em.codigopostal, 0) AS cpem,
           x.saldo, x.fechaultimopago, x.amortizacionesvencidas,
           round(x.capitalamortizacion + x.interesamortizacion + x.ivaamortizacion)::bigint AS montopagar,
           round(x.saldo + x.interesvencido + x.ivavencido + x.moratorio + x.ivamoratorio)::bigint AS saldoactual,
           round(x.capitalvencido + x.interesvencido + x.ivavencido + x.moratorio + x.ivamoratorio)::bigint AS saldovencido,
           (SELECT b.clavepago FROM public.bandamora b WHERE b.diasdesde <= x.diasatraso
             ORDER BY b.diasdesde DESC LIMIT 1)::text AS clavepago,
           (SELECT string_agg(t.descripcion, ', ' ORDER BY t.tipogarantiaid)
              FROM (SELECT DISTINCT g.tipo FROM %1$I.garantia g WHERE g.prestamoid = p.prestamoid AND g.estatus = 0) d
              JOIN public.tipogarantia t ON t.tipogarantiaid = d.tipo)::text AS garantia,
           h.historico
      FROM interno.fposicionprestamos(%1$L, $1) x
      JOIN %1$I.prestamo p ON p.prestamoid = x.prestamoid
      JOIN %1$I.cliente k ON k.id = p.cliente
      LEFT JOIN %1$I.colonia c ON c.coloniaid = k.colonia
      LEFT JOIN %1$I.municipio m ON m.municipioid = k.municipio
      LEFT JOIN %1$I.localidad l ON l.localidadid = k.localidad
      LEFT JOIN public.estado e ON e.estadoid = k.estado
      LEFT JOIN %1$I.empresa em ON em.empresaid = k.empresa
      LEFT JOIN %1$I.colonia ce ON ce.coloniaid = em.coloniaid
      LEFT JOIN %1$I.municipio me ON me.municipioid = em.municipioid
      LEFT JOIN public.estado ee ON ee.estadoid = em.estadoid
      LEFT JOIN (
        -- The history in one pass for the 12 month-ends, from what each payment in force applied
        -- to each instalment (as the position reads it): each loan's payments summed by month
        -- (those of months before the oldest month-end together with it), then added up
        -- month-end by month-end along each loan, give its principal paid by then and its last
        -- payment; likewise, per instalment, the month-end by which it had been paid whole. The
        -- days past due count from the earliest instalment due before the month-end still owing
        -- principal or interest then. The balance is the amount less the principal paid.
        WITH f AS (
          SELECT (date_trunc('month', $1 + 1) - make_interval(months => n) - interval '1 day')::date AS fin
            FROM generate_series(0, 11) n
        ), pp AS (
          SELECT p.prestamoid, p.monto, coalesce(p.fechadispersion, p.fechaentrega) AS disp
            FROM %1$I.prestamo p
           WHERE p.estatus IN (3, 4, 6) AND coalesce(p.fechadispersion, p.fechaentrega) <= $1
        ), bv AS (
          -- (Month arithmetic on timestamps without time zone: the same dates, without a time
          -- zone conversion per payment.)
          SELECT b.abonoid, b.prestamoid, b.capital, b.fecha,
                 greatest((date_trunc('month', b.fecha::timestamp) + interval '1 month - 1 day')::date,
                          (date_trunc('month', ($1 + 1)::timestamp) - interval '11 months 1 day')::date) AS mes
            FROM %1$I.abono b
           WHERE b.estatus = 1 AND b.fecha <= $1 AND b.fecha < date_trunc('month', ($1 + 1)::timestamp)::date
             AND b.prestamoid IN (SELECT pp.prestamoid FROM pp)
             AND NOT EXISTS (SELECT 1 FROM %1$I.foliocaja o WHERE o.folio = b.folio AND o.estatus = 0)
        ), pm AS (
          SELECT bv.prestamoid, bv.mes, sum(bv.capital) AS c, max(bv.fecha) AS u FROM bv GROUP BY 1, 2
        ), pg AS (
          SELECT f.fin, pp.prestamoid, pp.monto, pp.disp, sum(pm.c) OVER w AS c, max(pm.u) OVER w AS u
            FROM f CROSS JOIN pp LEFT JOIN pm ON pm.prestamoid = pp.prestamoid AND pm.mes = f.fin
          WINDOW w AS (PARTITION BY pp.prestamoid ORDER BY f.fin)
        ), xm AS (
          SELECT x.amortizacionid, bv.mes, sum(x.pagocapital) AS c, sum(x.pagointeres) AS i
            FROM bv JOIN %1$I.abonoamortizacion x ON x.abonoid = bv.abonoid
           GROUP BY 1, 2
        ), xp AS (
          -- The month-end by which each instalment had been paid whole (principal and interest).
          SELECT r.amortizacionid, min(r.mes) FILTER (WHERE r.cc >= a.capital AND r.ci >= a.interesnormal) AS pagada
            FROM (SELECT xm.amortizacionid, xm.mes, sum(xm.c) OVER w AS cc, sum(xm.i) OVER w AS ci
                    FROM xm WINDOW w AS (PARTITION BY xm.amortizacionid ORDER BY xm.mes)) r
            JOIN %1$I.amortizacion a ON a.amortizacionid = r.amortizacionid
           GROUP BY r.amortizacionid
        ), am AS (
          -- The instalments due before the newest month-end that some month-end found overdue:
          -- unpaid, or paid whole only after the month-end of their due date.
          SELECT a.prestamoid, a.fecha, xp.pagada
            FROM pp
            JOIN %1$I.amortizacion a ON a.prestamoid = pp.prestamoid
            LEFT JOIN xp ON xp.amortizacionid = a.amortizacionid
           WHERE a.fecha < (SELECT max(f.fin) FROM f) AND (a.capital > 0 OR a.interesnormal > 0)
             AND (xp.pagada IS NULL
                  OR xp.pagada > (date_trunc('month', a.fecha::timestamp) + interval '1 month - 1 day')::date)
        ), av AS (
          SELECT f.fin, am.prestamoid, min(am.fecha) AS desde
            FROM f JOIN am ON am.fecha < f.fin AND (am.pagada IS NULL OR am.pagada > f.fin)
           GROUP BY 1, 2
        ), y AS (
          SELECT pg.fin, pg.prestamoid, pg.monto - coalesce(pg.c, 0) AS saldo, pg.u,
                 coalesce(pg.fin - av.desde, 0) AS dias
            FROM pg LEFT JOIN av ON av.fin = pg.fin AND av.prestamoid = pg.prestamoid
           WHERE pg.disp <= pg.fin
        )
        SELECT y.prestamoid,
               string_agg((SELECT b.clavepago FROM public.bandamora b WHERE b.diasdesde <= y.dias
                            ORDER BY b.diasdesde DESC LIMIT 1)::text, '' ORDER BY y.fin DESC) AS historico
          FROM y
         WHERE y.saldo > 0 OR y.u > date_trunc('month', y.fin::timestamp)
         GROUP BY y.prestamoid) h ON h.prestamoid = x.prestamoid
     WHERE x.saldo > 0 OR x.fechaultimopago >= date_trunc('month', $1)::date$q$);
  IF v_sql = '' THEN
    RETURN;
  END IF;
  RETURN QUERY EXECUTE $q$
    SELECT interno.fcampoburo(o.claveotorgante),
           interno.fcampoburo(o.nombreotorgante),
           interno.fcampoburo(''),
           interno.fcampoburo(to_char($1, 'DDMMYYYY')),
           interno.fcampoburo(''),
           interno.fcampoburo(r.paterno),
           interno.fcampoburo(r.materno),
           interno.fcampoburo(r.paternoadicional),
           interno.fcampoburo(CASE WHEN r.tipopersona = 2 THEN r.razonsocial ELSE r.nombre END),
           interno.fcampoburo(to_char(r.fechanacimiento, 'DDMMYYYY')),
           interno.fcampoburo(r.rfc),
           interno.fcampoburo(r.curp),
           interno.fcampoburo('MX'),
           interno.fcampoburo(''),
           interno.fcampoburo(''),
           interno.fcampoburo(CASE r.estadocivil WHEN 1 THEN 'S' WHEN 2 THEN 'C' WHEN 3 THEN 'V' WHEN 4 THEN 'D' WHEN 5 THEN 'L' ELSE '' END),
           interno.fcampoburo(left(interno.fsexo(r.sexo, r.tipopersona), 1)),
           interno.fcampoburo(r.ife),
           interno.fcampoburo(r.dependientes::text),
           interno.fcampoburo(''),
           interno.fcampoburo(''),
           interno.fcampoburo(CASE WHEN r.tipopersona = 2 THEN 'PM' ELSE 'PF' END),
           interno.fcampoburo(concat_ws(' ', nullif(btrim(r.calle), ''), nullif(btrim(r.noexterior), ''), nullif(btrim(r.nointerior), ''))),
           interno.fcampoburo(r.colonia),
           interno.fcampoburo(r.municipio),
           interno.fcampoburo(coalesce(nullif(r.localidad, ''), r.municipio)),
           interno.fcampoburo(r.estado),
           interno.fcampoburo(CASE WHEN r.cp > 0 THEN lpad(r.cp::text, 5, '0') ELSE '' END),
           interno.fcampoburo(''),
           interno.fcampoburo(coalesce(nullif(btrim(r.telefonocasa), ''), r.celular)),
           interno.fcampoburo(''),
           interno.fcampoburo(''),
           interno.fcampoburo(r.nombreempresa),
           interno.fcampoburo(concat_ws(' ', nullif(btrim(r.calleem), ''), nullif(btrim(r.noexteriorem), ''), nullif(btrim(r.nointeriorem), ''))),
           interno.fcampoburo(r.coloniaem),
           interno.fcampoburo(r.municipioem),
           interno.fcampoburo(r.municipioem),
           interno.fcampoburo(r.estadoem),
           interno.fcampoburo(CASE WHEN r.cpem > 0 THEN lpad(r.cpem::text, 5, '0') ELSE '' END),
           interno.fcampoburo(r.telefonotrabajo),
           interno.fcampoburo(''),
           interno.fcampoburo(''),
           interno.fcampoburo(r.puesto),
           interno.fcampoburo(''),
           interno.fcampoburo('MX'),
           interno.fcampoburo(CASE WHEN r.ingresomensual > 0 THEN round(r.ingresomensual)::bigint::text ELSE '' END),
           interno.fcampoburo(''),
           interno.fcampoburo(''),
           interno.fcampoburo(o.claveotorgante),
           interno.fcampoburo(o.nombreotorgante),
           interno.fcampoburo(CASE WHEN length(r.cuenta) <= 25 THEN r.cuenta ELSE interno.fcuentaburolarga(r.cuenta) END),
           interno.fcampoburo(CASE WHEN r.grupo > 1 THEN 'J' ELSE 'I' END),
           interno.fcampoburo('I'),
           interno.fcampoburo('PL'),
           interno.fcampoburo('MX'),
           interno.fcampoburo(''),
           interno.fcampoburo(r.noamortizaciones::text),
           interno.fcampoburo(CASE WHEN r.periododias <= 7 THEN 'S' WHEN r.periododias <= 14 THEN 'C' WHEN r.periododias <= 16 THEN 'Q' WHEN r.periododias <= 31 THEN 'M' ELSE 'B' END),
           interno.fcampoburo(r.montopagar::text),
           interno.fcampoburo(to_char(r.fechaentrega, 'DDMMYYYY')),
           interno.fcampoburo(to_char(r.fechaultimopago, 'DDMMYYYY')),
           interno.fcampoburo(to_char(r.fechadispersion, 'DDMMYYYY')),
           interno.fcampoburo(CASE WHEN r.saldo <= 0 THEN to_char(r.fechaultimopago, 'DDMMYYYY') END),
           interno.fcampoburo(to_char($1, 'DDMMYYYY')),
           interno.fcampoburo(r.garantia),
           interno.fcampoburo(round(r.monto)::bigint::text),
           interno.fcampoburo(r.saldoactual::text),
           interno.fcampoburo(''),
           interno.fcampoburo(r.saldovencido::text),
           interno.fcampoburo(r.amortizacionesvencidas::text),
           interno.fcampoburo(r.clavepago),
           interno.fcampoburo(r.historico),
           interno.fcampoburo(''),
           interno.fcampoburo(''),
           interno.fcampoburo(''),
           interno.fcampoburo(''),
           interno.fcampoburo(''),
           interno.fcampoburo((sum(r.saldoactual) OVER ())::text),
           interno.fcampoburo((sum(r.saldovencido) OVER ())::text),
           interno.fcampoburo((count(*) OVER ())::text),
           interno.fcampoburo((count(*) OVER ())::text),
           interno.fcampoburo((count(*) FILTER (WHERE r.nombreempresa <> '') OVER ())::text),
           interno.fcampoburo((count(*) OVER ())::text),
           interno.fcampoburo(o.nombreotorgante),
           interno.fcampoburo(o.domiciliodevolucion)
      FROM ($q$ || v_sql || $q$) r CROSS JOIN public.parametrocartera o
     ORDER BY r.cuenta$q$
    USING v_fecha;
END;
$$;
