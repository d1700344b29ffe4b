-- Loan servicing and collections: the balance inquiry of a client or a group with its payment
-- and savings controls, the collection alert and the reassignment of a promoter's portfolio.
--
-- A group application (its member loans share group and application number) goes by the lowest
-- member loan id and sums its members. What a loan owes at a date comes from the shared position
-- (interno.fposicionamortizaciones): what its payments in force dated up to the date applied to
-- each instalment, with the default interest the cash desk charges.
--
-- The readers of the inquiry keep one plan for the session whatever their arguments
-- (plan_cache_mode): they read the few loans of one client or group, and planning their
-- statements again on every call cost more than reading the rows.

------------------------------------------------------------------------------------------------
-- Plumbing.

CREATE OR REPLACE FUNCTION interno.fmiembrossolicitud(p_prestamoid integer) RETURNS integer[]
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_ids integer[];
BEGIN
  -- The loans of the application a loan belongs to, in id order: every member loan of its group
  -- and application number, or the loan alone when it is individual; empty when there is none.
  SELECT coalesce(array_agg(m.prestamoid ORDER BY m.prestamoid), '{}') INTO v_ids
    FROM prestamo p
    JOIN prestamo m ON m.prestamoid = p.prestamoid
                    OR (p.grupo > 1 AND m.grupo = p.grupo AND m.nosolicitud = p.nosolicitud)
   WHERE p.prestamoid = p_prestamoid;
  RETURN v_ids;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fadeudoprestamos(p_prestamos integer[], p_fecha date)
RETURNS TABLE (capital numeric, interes numeric, moratorio numeric, iva numeric, total numeric)
LANGUAGE plpgsql STABLE SET plan_cache_mode = force_generic_plan AS $$
DECLARE
  v_tasaiva numeric := interno.ftasaivasucursal(interno.fsucursalcaja());
BEGIN
  -- What some loans owe at a date, summed: of the instalments due by then, their unpaid principal
  -- and interest; the default interest of the overdue ones; IVA on the unpaid IVA of those
  -- instalments plus the branch's rate on the default interest when the product charges IVA,
  -- rounded to the cent instalment by instalment as the schedule shows it and the payment
  -- applies it (rounded once over the sum, the total drifted a cent from the schedule's).
  -- Today it is the cash desk's schedule of each loan; another date rebuilds the branch's position
  -- at that date; the branch of the query that does not apply is never run. Only the loans in
  -- force are read, and today's schedule is asked for only of them.
  RETURN QUERY
    WITH y AS (
      SELECT x.capital, x.pagocapital, x.interesnormal, x.pagointeres, x.iva, x.pagoiva, x.moratorio, x.pagomoratorio,
             pr.aplicaiva
        FROM interno.fposicionamortizaciones(interno.fesquemaactual(), p_fecha) x
        JOIN prestamo p ON p.prestamoid = x.prestamoid
        JOIN productoa pr ON pr.clave = p.producto
       WHERE p_fecha <> current_date AND x.prestamoid = ANY (p_prestamos) AND x.fecha <= p_fecha
         AND p.estatus IN (3, 4)
      UNION ALL
      SELECT s.capital, s.pagocapital, s.interesnormal, s.pagointeres, s.iva, s.pagoiva, s.interesmoratorio,
             s.pagomoratorio, pr.aplicaiva
        FROM prestamo p
        JOIN productoa pr ON pr.clave = p.producto
       CROSS JOIN LATERAL interno.famortizaciones(p.prestamoid) s
       WHERE p_fecha = current_date AND p.prestamoid = ANY (p_prestamos) AND p.estatus IN (3, 4)
         AND s.fecha <= p_fecha
    ), s AS (
      SELECT coalesce(sum(y.capital - y.pagocapital), 0) AS c, coalesce(sum(y.interesnormal - y.pagointeres), 0) AS i,
             coalesce(sum(greatest(y.moratorio - y.pagomoratorio, 0)), 0) AS m,
             coalesce(sum(y.iva - y.pagoiva
                          + CASE WHEN y.aplicaiva
                                 THEN round(greatest(y.moratorio - y.pagomoratorio, 0) * v_tasaiva / 100, 2)
                                 ELSE 0 END), 0) AS v
        FROM y
    )
    SELECT s.c::numeric(14,2), s.i::numeric(14,2), s.m::numeric(14,2), s.v::numeric(14,2),
           (s.c + s.i + s.m + s.v)::numeric(14,2)
      FROM s;
END;
$$;

------------------------------------------------------------------------------------------------
-- The balance inquiry.

CREATE OR REPLACE FUNCTION public.fgrupoxclave(p_grupo bigint)
RETURNS TABLE (id integer, nombre varchar, horapago varchar)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The group of a key number of the session's branch.
  PERFORM interno.fsesion();
  RETURN QUERY SELECT g.id, g.nombre, g.horapago FROM grupo g WHERE g.id = p_grupo;
END;
$$;

-- The helper the client's and the group's inquiries once shared, gone from databases loaded before.
DROP FUNCTION IF EXISTS interno.fprestamosconsulta(integer, bigint);

CREATE OR REPLACE FUNCTION public.fconsultaprestamos(p_clave text)
RETURNS TABLE (prestamoid integer, nosolicitud integer, promotor text, referencia varchar, fecha date,
               producto varchar, estatus varchar, saldo numeric)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The disbursed loans of the client of a key (compared in capitals, without surrounding blanks),
  -- one row each, newest first, with the principal still owed. One statement from the key to the
  -- rows: the teller's inquiry opens with it. The promoter's name is looked up by key for each
  -- loan instead of hashing every user.
  PERFORM interno.fsesion();
  RETURN QUERY
    SELECT p.prestamoid, p.nosolicitud,
           concat_ws(' ', p.promotor, (SELECT u.nombre FROM usuario u WHERE u.serie = p.promotor)),
           p.clave, coalesce(p.fechadispersion, p.fechaentrega), p.producto::varchar, e.descripcion,
           coalesce((SELECT sum(a.capital - a.pagocapital) FROM amortizacion a WHERE a.prestamoid = p.prestamoid),
                    0)::numeric(14,2)
      FROM cliente c
      JOIN prestamo p ON p.cliente = c.id
      JOIN estatusprestamo e ON e.estatusprestamoid = p.estatus
     WHERE c.clave = interno.fclave(coalesce(p_clave, '')) AND btrim(c.clave) <> '' AND p.estatus IN (3, 4, 6)
     ORDER BY 5 DESC, 1 DESC;
END;
$$;

CREATE OR REPLACE FUNCTION public.fconsultaprestamosgrupales(p_grupo bigint)
RETURNS TABLE (prestamoid integer, nosolicitud integer, promotor text, referencia varchar, fecha date,
               producto varchar, estatus varchar, saldo numeric)
LANGUAGE plpgsql STABLE SET plan_cache_mode = force_generic_plan AS $$
DECLARE
  v_ids integer[];
BEGIN
  -- The disbursed applications of a group, one row each under its lowest member loan id with its
  -- members summed; newest first, with the principal still owed. The group's loans are looked up
  -- first, so that the inquiry never reads the branch.
  PERFORM interno.fsesion();
  SELECT coalesce(array_agg(p.prestamoid), '{}') INTO v_ids
    FROM prestamo p WHERE p.grupo = p_grupo AND p.grupo > 1;
  RETURN QUERY
    SELECT min(p.prestamoid), min(p.nosolicitud),
           min(concat_ws(' ', p.promotor, (SELECT u.nombre FROM usuario u WHERE u.serie = p.promotor))),
           (array_agg(p.clave ORDER BY p.prestamoid))[1], min(coalesce(p.fechadispersion, p.fechaentrega)),
           min(p.producto)::varchar, (array_agg(e.descripcion ORDER BY p.estatus))[1],
           coalesce(sum((SELECT sum(a.capital - a.pagocapital) FROM amortizacion a WHERE a.prestamoid = p.prestamoid)),
                    0)::numeric(14,2)
      FROM prestamo p
      JOIN estatusprestamo e ON e.estatusprestamoid = p.estatus
     WHERE p.estatus IN (3, 4, 6) AND p.prestamoid = ANY (v_ids)
     GROUP BY p.nosolicitud
     ORDER BY 5 DESC, 1 DESC;
END;
$$;

CREATE OR REPLACE FUNCTION public.sconsultasaldod(p_clienteid bigint, p_fecha text)
RETURNS TABLE (contratoid integer, producto varchar, descripcion varchar, saldo numeric)
LANGUAGE plpgsql STABLE SET plan_cache_mode = force_generic_plan AS $$
DECLARE
  v_fecha date := interno.fleefecha(p_fecha, 'fecha de la consulta');
BEGIN
  -- The client's savings holdings with their balance at a date: deposits less withdrawals in force
  -- dated up to it; a cancelled movement and its reversal left out alike (interno.fmovimientovigente).
  PERFORM interno.fsesion();
  RETURN QUERY
    SELECT k.contratoid, k.producto, p.descripcion,
           coalesce((SELECT sum(m.deposito - m.retiro) FROM movimiento m
                      WHERE m.contratoid = k.contratoid AND m.estatus = 1 AND m.fecha <= v_fecha
                        AND NOT EXISTS (SELECT 1 FROM foliocaja x_c
                                         WHERE x_c.folio = m.folio AND x_c.foliocancelado IS NOT NULL)), 0)::numeric(14,2)
      FROM contrato k JOIN productop p ON p.clave = k.producto
     WHERE k.clienteid = p_clienteid
     ORDER BY k.producto, k.nocontrato;
END;
$$;

CREATE OR REPLACE FUNCTION public.fgrupoprestamo(p_prestamoid bigint)
RETURNS TABLE (nombre varchar, grupo integer)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The group a loan was granted in; no row for an individual loan.
  PERFORM interno.fsesion();
  RETURN QUERY
    SELECT g.nombre, g.id FROM prestamo p JOIN grupo g ON g.id = p.grupo
     WHERE p.prestamoid = p_prestamoid AND p.grupo > 1;
END;
$$;

CREATE OR REPLACE FUNCTION interno.ftablaprestamos(p_prestamos integer[])
RETURNS TABLE (noamortizacion integer, fecha date, capital numeric, interes numeric, moratorio numeric, iva numeric,
               pagocapital numeric, pagointeres numeric, pagomoratorio numeric, pagoiva numeric, estatus text,
               fechapago date, saldo numeric, dias integer)
LANGUAGE plpgsql STABLE SET plan_cache_mode = force_generic_plan AS $$
DECLARE
  v_hoy date := current_date;
  v_tasaiva numeric := interno.ftasaivasucursal(interno.fsucursalcaja());
BEGIN
  -- The schedule of some loans summed by instalment number, as the cash desk reads it today: what
  -- is due and what was paid of each part (default interest accrued to today, IVA with that of the
  -- default interest), "PAGADA" when nothing is owed, "VENCIDA" when due before today and owing,
  -- otherwise "PENDIENTE"; the last payment and the days late (to that payment once paid, else to
  -- today).
  -- A single loan (the individual inquiry) has nothing to sum: its instalments are read as they
  -- stand (public.fconsultaamortizacion), without the grouping that cost more than reading them.
  IF cardinality(p_prestamos) = 1 THEN
    RETURN QUERY SELECT * FROM public.fconsultaamortizacion(p_prestamos[1]);
    RETURN;
  END IF;
  -- The members are looked up by their keys before their schedules are read.
  RETURN QUERY
    WITH t AS (
      SELECT s.noamortizacion, min(s.fecha) AS fecha, sum(s.capital) AS c, sum(s.interesnormal) AS i,
             sum(s.interesmoratorio) AS m,
             sum(s.iva + CASE WHEN pr.aplicaiva THEN round(s.interesmoratorio * v_tasaiva / 100, 2) ELSE 0 END) AS v,
             sum(s.pagocapital) AS pc, sum(s.pagointeres) AS pi, sum(s.pagomoratorio) AS pm,
             sum(s.pagoiva + s.pagoivamoratorio) AS pv, max(nullif(s.fechapago, date '1900-01-01')) AS fp,
             sum(s.saldo) AS sal, bool_and(s.pagada = 1) AS pagada
        FROM prestamo p
        JOIN productoa pr ON pr.clave = p.producto
       CROSS JOIN LATERAL interno.famortizaciones(p.prestamoid) s
       WHERE p.prestamoid = ANY (p_prestamos)
       GROUP BY s.noamortizacion
    )
    SELECT t.noamortizacion, t.fecha, t.c, t.i, t.m::numeric(14,2), t.v, t.pc, t.pi, t.pm, t.pv,
           CASE WHEN t.pagada THEN 'PAGADA' WHEN t.fecha < v_hoy THEN 'VENCIDA' ELSE 'PENDIENTE' END,
           t.fp, t.sal,
           greatest(0, CASE WHEN t.pagada THEN coalesce(t.fp, t.fecha) ELSE v_hoy END - t.fecha)
      FROM t ORDER BY t.noamortizacion;
END;
$$;

CREATE OR REPLACE FUNCTION public.fconsultaamortizacion(p_prestamoid bigint)
RETURNS TABLE (noamortizacion integer, fecha date, capital numeric, interes numeric, moratorio numeric, iva numeric,
               pagocapital numeric, pagointeres numeric, pagomoratorio numeric, pagoiva numeric, estatus text,
               fechapago date, saldo numeric, dias integer)
LANGUAGE plpgsql STABLE SET plan_cache_mode = force_generic_plan AS $$
DECLARE
  v_hoy date := current_date;
  v_tasaiva numeric := interno.ftasaivasucursal(interno.fsucursalcaja());
BEGIN
  -- A loan's instalments with what was paid of each, as interno.ftablaprestamos reads them. The
  -- inquiry's own statement: read here, its rows are handed over once instead of through the
  -- result store of one more function level.
  PERFORM interno.fsesion();
  RETURN QUERY
    SELECT s.noamortizacion, s.fecha, s.capital, s.interesnormal, s.interesmoratorio::numeric(14,2),
           s.iva + CASE WHEN pr.aplicaiva THEN round(s.interesmoratorio * v_tasaiva / 100, 2) ELSE 0 END,
           s.pagocapital, s.pagointeres, s.pagomoratorio, s.pagoiva + s.pagoivamoratorio,
           CASE WHEN s.pagada = 1 THEN 'PAGADA' WHEN s.fecha < v_hoy THEN 'VENCIDA' ELSE 'PENDIENTE' END,
           nullif(s.fechapago, date '1900-01-01'), s.saldo,
           greatest(0, CASE WHEN s.pagada = 1 THEN coalesce(nullif(s.fechapago, date '1900-01-01'), s.fecha)
                            ELSE v_hoy END - s.fecha)
      FROM prestamo p
      JOIN productoa pr ON pr.clave = p.producto
     CROSS JOIN LATERAL interno.famortizaciones(p.prestamoid) s
     WHERE p.prestamoid = p_prestamoid::integer
     ORDER BY s.noamortizacion;
END;
$$;

CREATE OR REPLACE FUNCTION public.fconsultaamortizaciongrupal(p_prestamoid bigint)
RETURNS TABLE (noamortizacion integer, fecha date, capital numeric, interes numeric, moratorio numeric, iva numeric,
               pagocapital numeric, pagointeres numeric, pagomoratorio numeric, pagoiva numeric, estatus text,
               fechapago date, saldo numeric, dias integer)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The instalments of the application a member loan belongs to, its members summed.
  PERFORM interno.fsesion();
  RETURN QUERY SELECT * FROM interno.ftablaprestamos(interno.fmiembrossolicitud(p_prestamoid::integer));
END;
$$;

CREATE OR REPLACE FUNCTION public.scalculoabonod(p_prestamoid bigint, p_fecha text)
RETURNS TABLE (prestamoid integer, fecha date, capital numeric, interes numeric, moratorio numeric, iva numeric,
               total numeric)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_fecha date := interno.fleefecha(p_fecha, 'fecha de cálculo');
BEGIN
  -- What a loan owes at a date (interno.fadeudoprestamos); at today, what the cash desk charges.
  PERFORM interno.fsesion();
  RETURN QUERY SELECT p_prestamoid::integer, v_fecha, a.* FROM interno.fadeudoprestamos(ARRAY[p_prestamoid::integer], v_fecha) a;
END;
$$;

CREATE OR REPLACE FUNCTION public.scalculoabonodgrupal(p_prestamoid bigint, p_fecha text)
RETURNS TABLE (prestamoid integer, fecha date, capital numeric, interes numeric, moratorio numeric, iva numeric,
               total numeric)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_fecha date := interno.fleefecha(p_fecha, 'fecha de cálculo');
BEGIN
  -- What the application a member loan belongs to owes at a date, its members summed.
  PERFORM interno.fsesion();
  RETURN QUERY SELECT p_prestamoid::integer, v_fecha, a.*
                 FROM interno.fadeudoprestamos(interno.fmiembrossolicitud(p_prestamoid::integer), v_fecha) a;
END;
$$;

------------------------------------------------------------------------------------------------
-- Payment and savings controls.

CREATE OR REPLACE FUNCTION public.sgeneralesprestamoindividual(p_prestamoid bigint)
RETURNS TABLE (nombre text, semanas text, prestamo text, tasa text, fechainicio text, termino text, tasamora text,
               monto text, baseahorro text, capital text, interes text, iva text, total text, grupo text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The heading of a loan's payment control and account statement: borrower, instalments, key,
  -- rates, dates, amount, reciprocity, the schedule's totals and the group it was granted in.
  PERFORM interno.fsesion();
  RETURN QUERY
    SELECT interno.fnombrecliente(c.tipopersona, c.razonsocial, c.nombre, c.paterno, c.materno),
           p.noamortizaciones::text, p.clave::text, p.tasanormal::text,
           to_char(coalesce(p.fechadispersion, p.fechaentrega), 'DD/MM/YYYY'), to_char(p.fechavencimiento, 'DD/MM/YYYY'),
           p.tasamoratoria::text, p.monto::text, p.reciprocidad::text, s.c::text, s.i::text, s.v::text,
           (s.c + s.i + s.v)::text, coalesce(g.nombre, '')::text
      FROM prestamo p
      JOIN cliente c ON c.id = p.cliente
      LEFT JOIN grupo g ON g.id = p.grupo AND p.grupo > 1
     CROSS JOIN LATERAL (SELECT coalesce(sum(a.capital), 0) AS c, coalesce(sum(a.interesnormal), 0) AS i,
                                coalesce(sum(a.iva), 0) AS v
                           FROM amortizacion a WHERE a.prestamoid = p.prestamoid) s
     WHERE p.prestamoid = p_prestamoid;
END;
$$;

CREATE OR REPLACE FUNCTION public.sgeneralesprestamogrupalcontrol(p_prestamoid bigint)
RETURNS TABLE (grupo text, semanas text, integrantes text, tasa text, fechainicio text, termino text, tasamora text,
               monto text, baseahorro text, capital text, interes text, iva text, total text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The heading of a group application's controls: the group, instalments, members, rates, dates
  -- and the members' amounts, reciprocity and schedule totals summed.
  PERFORM interno.fsesion();
  RETURN QUERY
    SELECT coalesce(min(g.nombre), '')::text, max(p.noamortizaciones)::text, count(*)::text, max(p.tasanormal)::text,
           to_char(min(coalesce(p.fechadispersion, p.fechaentrega)), 'DD/MM/YYYY'),
           to_char(max(p.fechavencimiento), 'DD/MM/YYYY'), max(p.tasamoratoria)::text, sum(p.monto)::text,
           sum(p.reciprocidad)::text, sum(s.c)::text, sum(s.i)::text, sum(s.v)::text, sum(s.c + s.i + s.v)::text
      FROM prestamo p
      LEFT JOIN grupo g ON g.id = p.grupo AND p.grupo > 1
     CROSS JOIN LATERAL (SELECT coalesce(sum(a.capital), 0) AS c, coalesce(sum(a.interesnormal), 0) AS i,
                                coalesce(sum(a.iva), 0) AS v
                           FROM amortizacion a WHERE a.prestamoid = p.prestamoid) s
     WHERE p.prestamoid = ANY (interno.fmiembrossolicitud(p_prestamoid::integer))
    HAVING count(*) > 0;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fsemanas(p_valores text[]) RETURNS text[]
LANGUAGE sql IMMUTABLE AS $$
  -- Sixteen weekly texts: the values given, then empty ones.
  SELECT array_agg(coalesce(p_valores[k], '') ORDER BY k) FROM generate_series(1, 16) k;
$$;

CREATE OR REPLACE FUNCTION public.scontrolpagosgrupal(p_prestamoid bigint)
RETURNS TABLE (no text, cliente text, nombre text, monto text, pago text, garantia text,
               sem1 text, sem2 text, sem3 text, sem4 text, sem5 text, sem6 text, sem7 text, sem8 text,
               sem9 text, sem10 text, sem11 text, sem12 text, sem13 text, sem14 text, sem15 text, sem16 text)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_ids integer[] := interno.fmiembrossolicitud(p_prestamoid::integer);
BEGIN
  -- The payment control of a group application: a row of the due dates of instalments 1 to 16, a
  -- row of the group's total due on each, then each member (number, key, name, amount, payment of
  -- an instalment, reciprocity) with what it paid of each instalment.
  PERFORM interno.fsesion();
  RETURN QUERY
    WITH a AS (
      SELECT a.prestamoid, a.noamortizacion, a.fecha, a.capital + a.interesnormal + a.iva AS debe,
             a.pagocapital + a.pagointeres + a.pagoiva + a.pagomoratorio + a.pagoivamoratorio AS pagado
        FROM amortizacion a WHERE a.prestamoid = ANY (v_ids) AND a.noamortizacion <= 16
    ), r AS (
      SELECT 0 AS orden, 0 AS integrante, ''::text AS no, ''::text AS cliente, 'VENCIMIENTO'::text AS nombre,
             ''::text AS monto, ''::text AS pago, ''::text AS garantia,
             interno.fsemanas((SELECT array_agg(to_char(d.fecha, 'DD/MM/YYYY') ORDER BY d.noamortizacion)
                                 FROM (SELECT a.noamortizacion, min(a.fecha) AS fecha FROM a
                                        GROUP BY a.noamortizacion) d)) AS s
       WHERE cardinality(v_ids) > 0
      UNION ALL
      SELECT 1, 0, '', '', 'TOTAL GRUPO', '', '', '',
             interno.fsemanas((SELECT array_agg(d.t::text ORDER BY d.noamortizacion)
                                 FROM (SELECT a.noamortizacion, sum(a.debe) AS t FROM a GROUP BY a.noamortizacion) d))
       WHERE cardinality(v_ids) > 0
      UNION ALL
      SELECT 2, p.integrante, p.integrante::text, c.clave::text,
             interno.fnombrecliente(c.tipopersona, c.razonsocial, c.nombre, c.paterno, c.materno), p.monto::text,
             coalesce((SELECT a.debe FROM a WHERE a.prestamoid = p.prestamoid AND a.noamortizacion = 1), 0)::text,
             p.reciprocidad::text,
             interno.fsemanas((SELECT array_agg(a.pagado::text ORDER BY a.noamortizacion) FROM a
                                WHERE a.prestamoid = p.prestamoid))
        FROM prestamo p JOIN cliente c ON c.id = p.cliente
       WHERE p.prestamoid = ANY (v_ids)
    )
    SELECT r.no, r.cliente, r.nombre, r.monto, r.pago, r.garantia, r.s[1], r.s[2], r.s[3], r.s[4], r.s[5], r.s[6],
           r.s[7], r.s[8], r.s[9], r.s[10], r.s[11], r.s[12], r.s[13], r.s[14], r.s[15], r.s[16]
      FROM r ORDER BY r.orden, r.integrante, r.cliente;
END;
$$;

CREATE OR REPLACE FUNCTION public.scontrolahorro(p_prestamoid bigint)
RETURNS TABLE (no text, cliente text, nombre text, monto text, pago text, garantia text,
               sem1 text, sem2 text, sem3 text, sem4 text, sem5 text, sem6 text, sem7 text, sem8 text,
               sem9 text, sem10 text, sem11 text, sem12 text, sem13 text, sem14 text, sem15 text, sem16 text,
               total text)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_ids integer[] := interno.fmiembrossolicitud(p_prestamoid::integer);
BEGIN
  -- The consignment control of an application: each member (number, key, name, amount, payment of
  -- an instalment, reciprocity) with its deposits in force to its reciprocity ("RP") account from
  -- the disbursement to the first due date, then between each due date and the next (instalments
  -- 1 to 16), and their total.
  PERFORM interno.fsesion();
  RETURN QUERY
    WITH p AS (
      SELECT p.prestamoid, p.integrante, p.monto, p.reciprocidad, c.clave, c.id AS clienteid,
             interno.fnombrecliente(c.tipopersona, c.razonsocial, c.nombre, c.paterno, c.materno) AS nombre,
             coalesce(p.fechadispersion, p.fechaentrega) AS desde
        FROM prestamo p JOIN cliente c ON c.id = p.cliente
       WHERE p.prestamoid = ANY (v_ids)
    ), w AS (
      SELECT p.prestamoid, a.noamortizacion, coalesce(lag(a.fecha) OVER o, p.desde - 1) AS desde, a.fecha AS hasta,
             a.capital + a.interesnormal + a.iva AS debe
        FROM p JOIN amortizacion a ON a.prestamoid = p.prestamoid AND a.noamortizacion <= 16
      WINDOW o AS (PARTITION BY p.prestamoid ORDER BY a.noamortizacion)
    ), d AS (
      SELECT w.prestamoid, w.noamortizacion, w.debe,
             coalesce((SELECT sum(m.deposito) FROM contrato k JOIN movimiento m ON m.contratoid = k.contratoid
                        WHERE k.clienteid = p.clienteid AND k.producto = 'RP' AND m.estatus = 1
                          AND m.fecha > w.desde AND m.fecha <= w.hasta
                          -- the reversal of a cancelled withdrawal is no deposit (interno.fmovimientovigente)
                          AND NOT EXISTS (SELECT 1 FROM foliocaja x_c
                                           WHERE x_c.folio = m.folio AND x_c.foliocancelado IS NOT NULL)), 0) AS deposito
        FROM w JOIN p ON p.prestamoid = w.prestamoid
    )
    SELECT p.integrante::text, p.clave::text, p.nombre, p.monto::text,
           coalesce((SELECT d.debe FROM d WHERE d.prestamoid = p.prestamoid AND d.noamortizacion = 1), 0)::text,
           p.reciprocidad::text, s.s[1], s.s[2], s.s[3], s.s[4], s.s[5], s.s[6], s.s[7], s.s[8], s.s[9], s.s[10],
           s.s[11], s.s[12], s.s[13], s.s[14], s.s[15], s.s[16],
           coalesce((SELECT sum(d.deposito) FROM d WHERE d.prestamoid = p.prestamoid), 0)::numeric(14,2)::text
      FROM p
     CROSS JOIN LATERAL (SELECT interno.fsemanas(array_agg(d.deposito::numeric(14,2)::text ORDER BY d.noamortizacion))
                                  AS s
                           FROM d WHERE d.prestamoid = p.prestamoid) s
     ORDER BY p.integrante, p.clave;
END;
$$;

------------------------------------------------------------------------------------------------
-- The collection alert.

CREATE OR REPLACE FUNCTION public.ralerta(p_serie text, p_fecha text)
RETURNS TABLE (grupo text, hora text, gestor text, capital numeric, interes numeric, iva numeric, total numeric,
               prestamoid integer)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_fecha date := interno.fleefecha(p_fecha, 'fecha de la alerta', 'DD/MM/AAAA');
  v_serie text := interno.fclave(coalesce(p_serie, ''));
BEGIN
  -- The instalments due on a day and still unpaid of the disbursed loans whose collector or
  -- promoter is a series: a row per group application (the group, its payment hour) or individual
  -- loan (the borrower), with its collector and what remains of the instalment.
  PERFORM interno.fsesion();
  RETURN QUERY
    SELECT min(coalesce(g.nombre, interno.fnombrecliente(c.tipopersona, c.razonsocial, c.nombre, c.paterno,
                                                        c.materno)))::text,
           coalesce(min(g.horapago), '')::text, min(concat_ws(' ', p.gestor, u.nombre)),
           sum(a.capital - a.pagocapital)::numeric(14,2), sum(a.interesnormal - a.pagointeres)::numeric(14,2),
           sum(a.iva - a.pagoiva)::numeric(14,2),
           sum(a.capital - a.pagocapital + a.interesnormal - a.pagointeres + a.iva - a.pagoiva)::numeric(14,2),
           min(p.prestamoid)
      FROM amortizacion a
      JOIN prestamo p ON p.prestamoid = a.prestamoid
      JOIN cliente c ON c.id = p.cliente
      LEFT JOIN grupo g ON g.id = p.grupo AND p.grupo > 1
      LEFT JOIN usuario u ON u.serie = p.gestor
     WHERE a.fecha = v_fecha AND p.estatus IN (3, 4) AND (p.gestor = v_serie OR p.promotor = v_serie)
       AND (a.pagocapital < a.capital OR a.pagointeres < a.interesnormal)
     GROUP BY CASE WHEN p.grupo > 1 THEN p.grupo ELSE 0 END, CASE WHEN p.grupo > 1 THEN p.nosolicitud ELSE p.prestamoid END
     ORDER BY 2, 1, 8;
END;
$$;

------------------------------------------------------------------------------------------------
-- Portfolio reassignment.

CREATE OR REPLACE FUNCTION public.pcambiapromotorcartera(p_origen text, p_destino text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_origen text := interno.fclave(coalesce(p_origen, ''));
  v_destino text := interno.fclave(coalesce(p_destino, ''));
  v_n integer;
BEGIN
  -- Hands the loans in force (current and overdue) of one promoter to another, in one statement;
  -- returns how many moved.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['origen', 'destino'], ARRAY[p_origen, p_destino]);
  IF v_origen = '' THEN
    RAISE EXCEPTION 'Seleccione el promotor de origen';
  END IF;
  IF v_destino = '' THEN
    RAISE EXCEPTION 'Seleccione el promotor de destino';
  END IF;
  IF v_origen = v_destino THEN
    RAISE EXCEPTION 'El promotor de origen y el de destino son el mismo (%): seleccione otro destino', v_origen;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM usuario u WHERE u.serie = v_origen) THEN
    RAISE EXCEPTION 'El promotor de origen % no existe', v_origen;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM usuario u WHERE u.serie = v_destino) THEN
    RAISE EXCEPTION 'El promotor de destino % no existe', v_destino;
  END IF;
  UPDATE prestamo p SET promotor = v_destino WHERE p.promotor = v_origen AND p.estatus IN (3, 4);
  GET DIAGNOSTICS v_n = ROW_COUNT;
  RETURN v_n;
END;
$$;
