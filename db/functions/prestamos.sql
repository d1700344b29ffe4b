-- Loans: the catalogues loans use, the schedule engine, the loan with its guarantors and
-- collateral, its numbering, its schedule and the payments recorded on it, and the simulator.
--
-- Loan statuses the rules below rely on (public.estatusprestamo):
--   1 SOLICITUD   application being captured            -> 2 or 7
--   2 AUTORIZADO  approved, keyed, awaiting disbursement -> 5, or 3 when the cash desk disburses it
--   3 VIGENTE     disbursed, being paid                  -> 6 when every instalment is paid
--   4 VENCIDO     disbursed and in the overdue portfolio -> 6 when every instalment is paid
--   5 CANCELADO, 6 LIQUIDADO, 7 RECHAZADO                   (final)
-- Terms (product, client, amount, rates, instalments, period, dates) may change only in 1 and 2;
-- the schedule is computed again whenever they change there.

------------------------------------------------------------------------------------------------
-- Values other areas keep. Their tables may not exist yet in an installation: each reader
-- falls back to what a single-branch installation would hold.

CREATE OR REPLACE FUNCTION interno.fsucursalesquema() RETURNS integer
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_esquema text;
  v_tabla regclass := to_regclass('public.sucursal');
  v_id text;
  v_col text;
  v_suc integer;
BEGIN
  -- Id of the branch whose schema is on the search path (the branch table names it by key or
  -- schema); 1 when there is no branch table or it does not name it.
  SELECT u.s INTO v_esquema FROM unnest(current_schemas(false)) WITH ORDINALITY AS u(s, o)
   WHERE u.s IN (SELECT interno.fesquemassucursal())
   ORDER BY u.o LIMIT 1;
  IF v_esquema IS NULL OR v_tabla IS NULL THEN
    RETURN 1;
  END IF;
  v_id := interno.fcolumna(v_tabla, ARRAY['sucursalid', 'id']);
  IF v_id IS NULL THEN
    RETURN 1;
  END IF;
  FOREACH v_col IN ARRAY ARRAY['esquema', 'clave'] LOOP
    CONTINUE WHEN interno.fcolumna(v_tabla, ARRAY[v_col]) IS NULL;
    EXECUTE format('SELECT %I FROM public.sucursal WHERE lower(trim(%I::text)) = $1 ORDER BY 1 LIMIT 1', v_id, v_col)
      INTO v_suc USING v_esquema;
    IF v_suc IS NOT NULL THEN
      RETURN v_suc;
    END IF;
  END LOOP;
  RETURN 1;
END;
$$;

CREATE OR REPLACE FUNCTION interno.ftasaivasucursal(p_sucursal integer) RETURNS numeric
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
  v_tasa numeric;
BEGIN
  -- The branch's IVA rate in percent; 16 when the branch table does not give one. Read with a
  -- plan kept for the session: the payments and the schedule readers ask for it on every call.
  SELECT s.tasaiva::numeric INTO v_tasa FROM public.sucursal s WHERE s.id = p_sucursal;
  RETURN coalesce(v_tasa, 16);
END;
$$;

CREATE OR REPLACE FUNCTION interno.fclientesucursal(p_cliente integer, OUT existe boolean, OUT sucursal integer)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_tabla regclass := to_regclass('cliente');
  v_id text;
  v_suc text;
BEGIN
  -- Whether the branch's client file holds the client, and the client's branch; both null when
  -- there is no client file to ask.
  IF v_tabla IS NULL THEN
    RETURN;
  END IF;
  v_id := interno.fcolumna(v_tabla, ARRAY['clienteid', 'id']);
  v_suc := interno.fcolumna(v_tabla, ARRAY['sucursalid', 'sucursal']);
  IF v_id IS NULL THEN
    RETURN;
  END IF;
  IF v_suc IS NULL THEN
    EXECUTE format('SELECT EXISTS (SELECT 1 FROM %s WHERE %I = $1)', v_tabla, v_id) INTO existe USING p_cliente;
  ELSE
    EXECUTE format('SELECT true, %I::integer FROM %s WHERE %I = $1', v_suc, v_tabla, v_id)
      INTO existe, sucursal USING p_cliente;
    existe := coalesce(existe, false);
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fbasedias(p_formula integer) RETURNS integer
LANGUAGE sql STABLE AS $$
  -- Days of the year a formula divides yearly rates by: its first value when it is 360 or 365.
  SELECT coalesce((SELECT f.valor1::integer FROM public.formula f
                    WHERE f.formulaid = p_formula AND f.valor1 IN (360, 365)), 360);
$$;

CREATE OR REPLACE FUNCTION interno.fmoratorio(p_pendiente numeric, p_tasa numeric, p_desde date, p_hasta date,
                                              p_basedias integer) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  -- Default interest on an unpaid principal for the days from one date to another: the exact
  -- product divided once and rounded once, half up (a rate divided first loses the half cent).
  SELECT CASE WHEN p_hasta > p_desde AND p_pendiente > 0 AND p_tasa > 0
              THEN round(p_pendiente * p_tasa * (p_hasta - p_desde) / (100 * p_basedias), 2)
              ELSE 0 END;
$$;

------------------------------------------------------------------------------------------------
-- Catalogues: one row by id, or every row (null) in id order.

CREATE OR REPLACE FUNCTION public.sestatusprestamo(p_id integer)
RETURNS TABLE (estatusprestamoid integer, descripcion varchar) LANGUAGE sql STABLE AS $$
  -- Loan statuses.
  SELECT interno.fsesion();
  SELECT e.estatusprestamoid, e.descripcion FROM estatusprestamo e
   WHERE p_id IS NULL OR e.estatusprestamoid = p_id ORDER BY 1;
$$;

CREATE OR REPLACE FUNCTION public.sfinalidad(p_id integer)
RETURNS TABLE (finalidadid integer, descripcion varchar) LANGUAGE sql STABLE AS $$
  -- Purposes of a loan.
  SELECT interno.fsesion();
  SELECT f.finalidadid, f.descripcion FROM finalidad f WHERE p_id IS NULL OR f.finalidadid = p_id ORDER BY 1;
$$;

CREATE OR REPLACE FUNCTION public.scondicionpago(p_id integer)
RETURNS TABLE (condicionpagoid integer, descripcion varchar) LANGUAGE sql STABLE AS $$
  -- Payment conditions.
  SELECT interno.fsesion();
  SELECT c.condicionpagoid, c.descripcion FROM condicionpago c
   WHERE p_id IS NULL OR c.condicionpagoid = p_id ORDER BY 1;
$$;

CREATE OR REPLACE FUNCTION public.sclasificacioncredito(p_id integer)
RETURNS TABLE (clasificacioncreditoid integer, descripcion varchar) LANGUAGE sql STABLE AS $$
  -- Credit classifications of the loan products.
  SELECT interno.fsesion();
  SELECT c.clasificacioncreditoid, c.descripcion FROM clasificacioncredito c
   WHERE p_id IS NULL OR c.clasificacioncreditoid = p_id ORDER BY 1;
$$;

CREATE OR REPLACE FUNCTION public.stipogarantia(p_id integer)
RETURNS TABLE (tipogarantiaid integer, descripcion varchar) LANGUAGE sql STABLE AS $$
  -- Kinds of collateral.
  SELECT interno.fsesion();
  SELECT t.tipogarantiaid, t.descripcion FROM tipogarantia t
   WHERE p_id IS NULL OR t.tipogarantiaid = p_id ORDER BY 1;
$$;

CREATE OR REPLACE FUNCTION public.stipotablaamortizacion(p_id integer)
RETURNS TABLE (tipotablaamortizacionid integer, descripcion varchar) LANGUAGE sql STABLE AS $$
  -- Kinds of amortisation table.
  SELECT interno.fsesion();
  SELECT t.tipotablaamortizacionid, t.descripcion FROM tipotablaamortizacion t
   WHERE p_id IS NULL OR t.tipotablaamortizacionid = p_id ORDER BY 1;
$$;

------------------------------------------------------------------------------------------------
-- The schedule engine. Every schedule (a loan's, the simulator's) comes from here.
--
-- Periodic rate i = yearly rate / 100 * days of the period / days of the year; an interest is the
-- exact product balance * rate * days over 100 * days of the year, rounded once, half up (the
-- rate i, cut to its digits, would lose the half cent); the fixed payment uses i. Instalment k
-- (1..n) falls due on the first-payment date plus (k - 1) periods, moved forward past the
-- branch's non-working days, and always after instalment k - 1. The first g instalments (grace)
-- pay interest only; then:
--   G  interest = principal * i every period, principal in equal parts
--   P  interest = balance * i, principal = the fixed payment (annuity over n - g periods,
--      rounded to cents) less that interest
--   C  interest = balance * i, principal in equal parts
-- Each amount is rounded to cents as it is computed and the last instalment takes what is left
-- of the principal, so the principal of the instalments adds up to the amount to the cent.
-- IVA is the given rate on each instalment's interest, rounded to cents.

CREATE OR REPLACE FUNCTION public.fcalculaamortizacion(p_condiciones condicioncredito[])
RETURNS TABLE (id integer, noamortizacion integer, fecha date, saldo numeric, capital numeric,
               interesnormal numeric, iva numeric, total numeric)
LANGUAGE sql STABLE AS $$
  -- The schedules of a batch of credits (ids unique in the batch); conditions that cannot give
  -- a schedule (no amount, instalments or period) give no rows.
  SELECT interno.fsesion();
  WITH RECURSIVE c AS (
    SELECT x.id, x.monto::numeric AS monto, x.noamortizaciones AS n, x.periododias AS p, x.metodo,
           x.fechaprimerpago AS f, x.sucursal, coalesce(x.tasaiva, 0)::numeric AS tasaiva,
           coalesce(x.pagosgracia, 0) AS g,
           x.tasa::numeric / 100 * x.periododias / coalesce(nullif(x.basedias, 0), 360) AS i,
           x.tasa::numeric * x.periododias AS ti, 100 * coalesce(nullif(x.basedias, 0), 360) AS td
      FROM unnest(p_condiciones) AS x
     WHERE x.monto > 0 AND x.noamortizaciones > 0 AND x.periododias > 0 AND x.tasa >= 0
       AND coalesce(x.pagosgracia, 0) BETWEEN 0 AND x.noamortizaciones - 1
       AND x.metodo IN ('G', 'P', 'C') AND x.fechaprimerpago IS NOT NULL
  ), feriado AS (
    -- each non-working day of the branches involved, with the first working day after its run
    SELECT d.sucursal, d.fecha, max(d.fecha) OVER (PARTITION BY d.sucursal, d.grupo) + 1 AS siguiente
      FROM (SELECT h.sucursal, h.fecha,
                   h.fecha - (row_number() OVER (PARTITION BY h.sucursal ORDER BY h.fecha))::integer AS grupo
              FROM public.inhabil h
             WHERE h.sucursal IN (SELECT c.sucursal FROM c)) d
  ), t (id, k, saldo, capital, interes, monto, n, g, i, ti, td, metodo, cuota, fecha, f, p, sucursal, tasaiva) AS (
    -- Each credit's conditions travel with its rows: looked up in the batch on every step, they
    -- cost each instalment a pass over every credit of the batch.
    SELECT c.id, 0, c.monto, 0::numeric, 0::numeric, c.monto, c.n, c.g, c.i, c.ti, c.td, c.metodo,
           CASE WHEN c.metodo = 'P' AND c.i > 0
                THEN round(c.monto * c.i / (1 - power(1 + c.i, -(c.n - c.g))), 2)
                ELSE round(c.monto / (c.n - c.g), 2) END,
           c.f - 1, c.f, c.p, c.sucursal, c.tasaiva
      FROM c
    UNION ALL
    -- An instalment falls due on its nominal date moved past the non-working days, and never on
    -- or before the previous one: a run of non-working days longer than a period would otherwise
    -- push two instalments onto one date.
    SELECT t.id, t.k + 1, t.saldo - b.capital, b.capital, a.interes, t.monto, t.n, t.g, t.i, t.ti, t.td, t.metodo, t.cuota,
           coalesce(h.siguiente, v.fecha), t.f, t.p, t.sucursal, t.tasaiva
      FROM t
     CROSS JOIN LATERAL (SELECT round(CASE WHEN t.metodo = 'G' THEN t.monto ELSE t.saldo END * t.ti / t.td, 2) AS interes) a
     CROSS JOIN LATERAL (SELECT CASE WHEN t.k + 1 <= t.g THEN 0::numeric
                                     WHEN t.k + 1 = t.n THEN t.saldo
                                     WHEN t.metodo = 'P' THEN least(t.saldo, greatest(t.cuota - a.interes, 0))
                                     ELSE least(t.saldo, t.cuota) END AS capital) b
     CROSS JOIN LATERAL (SELECT greatest(t.f + t.k * t.p, t.fecha + 1) AS fecha) v
      LEFT JOIN feriado h ON h.sucursal = t.sucursal AND h.fecha = v.fecha
     WHERE t.k < t.n
  )
  SELECT t.id, t.k, t.fecha, t.saldo, t.capital, t.interes, v.iva, t.capital + t.interes + v.iva
    FROM t
   CROSS JOIN LATERAL (SELECT round(t.interes * t.tasaiva / 100, 2) AS iva) v
   WHERE t.k > 0;
$$;

CREATE OR REPLACE FUNCTION public.pgeneraamortizaciones(p_prestamos integer[])
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_pagado text;
  v_n integer;
BEGIN
  -- Computes and stores again the schedules of the given loans from their conditions, and
  -- makes each loan's maturity its last due date. Returns the number of instalments written.
  -- Only loans still in process (1 or 2): a disbursed loan keeps the schedule it was given.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['prestamos'], ARRAY[p_prestamos::text]);
  SELECT coalesce(nullif(p.clave, ''), p.prestamoid::text) INTO v_pagado
    FROM prestamo p WHERE p.prestamoid = ANY (p_prestamos) AND p.estatus NOT IN (1, 2) LIMIT 1;
  IF FOUND THEN
    RAISE EXCEPTION 'El préstamo % ya no está en trámite: su tabla de amortización no puede recalcularse', v_pagado;
  END IF;
  SELECT p.clave INTO v_pagado
    FROM amortizacion a JOIN prestamo p ON p.prestamoid = a.prestamoid
   WHERE a.prestamoid = ANY (p_prestamos)
     AND (a.pagocapital > 0 OR a.pagointeres > 0 OR a.pagoiva > 0 OR a.pagomoratorio > 0
          OR a.pagoivamoratorio > 0 OR a.bonificacionnormal > 0 OR a.bonificacionmoratoria > 0)
   LIMIT 1;
  IF FOUND THEN
    RAISE EXCEPTION 'El préstamo % ya tiene pagos registrados: su tabla de amortización no puede recalcularse', v_pagado;
  END IF;
  DELETE FROM amortizacion WHERE prestamoid = ANY (p_prestamos);
  WITH iva AS (
    SELECT s.sucursalid, interno.ftasaivasucursal(s.sucursalid) AS tasa
      FROM (SELECT DISTINCT p.sucursalid FROM prestamo p WHERE p.prestamoid = ANY (p_prestamos)) s
  ), cond AS (
    SELECT ROW(p.prestamoid, p.monto, p.tasanormal, p.noamortizaciones, p.periododias, t.metodo,
               p.fechaprimerpago, p.sucursalid, CASE WHEN pr.aplicaiva THEN iva.tasa ELSE 0 END,
               interno.fbasedias(pr.formulainteres), p.pagosgracia)::condicioncredito AS c
      FROM prestamo p
      JOIN productoa pr ON pr.clave = p.producto
      JOIN tipotablaamortizacion t ON t.tipotablaamortizacionid = pr.tipotablaamortizacion
      JOIN iva ON iva.sucursalid = p.sucursalid
     WHERE p.prestamoid = ANY (p_prestamos)
  )
  INSERT INTO amortizacion (prestamoid, noamortizacion, fecha, saldo, capital, interesnormal, iva, total)
  SELECT r.id, r.noamortizacion, r.fecha, r.saldo, r.capital, r.interesnormal, r.iva, r.total
    FROM fcalculaamortizacion(ARRAY(SELECT cond.c FROM cond)) r;
  GET DIAGNOSTICS v_n = ROW_COUNT;
  UPDATE prestamo p SET fechavencimiento = m.ultima
    FROM (SELECT a.prestamoid, max(a.fecha) AS ultima FROM amortizacion a
           WHERE a.prestamoid = ANY (p_prestamos) GROUP BY a.prestamoid) m
   WHERE p.prestamoid = m.prestamoid AND p.fechavencimiento IS DISTINCT FROM m.ultima;
  RETURN v_n;
END;
$$;

------------------------------------------------------------------------------------------------
-- Numbering. Both numbers are the next one above the highest the branch has used, so showing
-- one while the user works consumes nothing; the loan's writers refuse a number that another
-- application took in the meantime, and saving again draws a fresh one.

CREATE OR REPLACE FUNCTION public.fnosolicitudprestamosiguiente(p_sucursal integer)
RETURNS integer LANGUAGE sql STABLE AS $$
  -- The next application number of the branch (its schema holds its loans): the session's, or one
  -- whose books its schema keeps.
  SELECT interno.fsesion();
  SELECT interno.fsucursaldesesion(p_sucursal);
  SELECT coalesce(max(p.nosolicitud), 0) + 1 FROM prestamo p;
$$;

CREATE OR REPLACE FUNCTION public.fprestamosiguiente(p_sucursal integer, p_producto text)
RETURNS text LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_prod text := interno.fclave(coalesce(p_producto, ''));
  v_ancho integer;
  v_n bigint;
BEGIN
  -- The next loan key of a product: the product key and a number, nine characters in all
  -- (a group loan's members add "-" and their member number to it), after every key in use or
  -- given up by a cancelled loan. The keys read are the session's schema's, so another schema's
  -- branch is refused.
  PERFORM interno.fsesion();
  PERFORM CASE WHEN p_sucursal <> 0 THEN interno.fsucursaldesesion(p_sucursal) END;
  IF v_prod = '' THEN
    RAISE EXCEPTION 'No ha especificado el Producto';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM productoa WHERE clave = v_prod) THEN
    RAISE EXCEPTION 'El producto % no existe', interno.fcita(v_prod);
  END IF;
  v_ancho := 9 - length(v_prod);
  SELECT max(substr(k.clave, length(v_prod) + 1, v_ancho)::bigint) INTO v_n
    FROM (SELECT p.clave FROM prestamo p
           WHERE p.clave <> '' AND p.clave COLLATE "C" >= v_prod || '0' AND p.clave COLLATE "C" < v_prod || ':'
          UNION ALL
          SELECT p.clavecancelada FROM prestamo p
           WHERE p.clavecancelada <> '' AND p.clavecancelada COLLATE "C" >= v_prod || '0'
             AND p.clavecancelada COLLATE "C" < v_prod || ':') k
   WHERE substr(k.clave, length(v_prod) + 1, v_ancho) ~ format('^[0-9]{%s}$', v_ancho)
     AND (length(k.clave) = 9 OR substr(k.clave, 10, 1) = '-');
  v_n := coalesce(v_n, 0) + 1;
  IF length(v_n::text) > v_ancho THEN
    RAISE EXCEPTION 'Se agotaron los números de préstamo del producto %', v_prod;
  END IF;
  RETURN v_prod || lpad(v_n::text, v_ancho, '0');
END;
$$;

------------------------------------------------------------------------------------------------
-- The loan.

CREATE OR REPLACE FUNCTION interno.fdescestatus(p_estatus integer) RETURNS text
LANGUAGE sql STABLE AS $$
  -- A status as the user knows it.
  SELECT coalesce((SELECT e.descripcion::text FROM public.estatusprestamo e WHERE e.estatusprestamoid = p_estatus),
                  p_estatus::text);
$$;

CREATE OR REPLACE FUNCTION interno.fvalidaprestamo(
  p_grupo integer, p_producto text, p_estatus integer, p_promotor text, p_gestor text, p_finalidad integer,
  p_condicionpago integer, p_cliente bigint, p_monto numeric, p_noamortizaciones integer, p_periododias integer,
  p_pagosgracia integer, p_tasanormal numeric, p_tasamoratoria numeric, p_nosolicitud bigint, p_clave text)
RETURNS void LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- What every loan needs, in the order the loan dialogs ask for it.
  IF coalesce(p_grupo, 0) <= 0 THEN
    RAISE EXCEPTION 'No ha especificado el Grupo';
  END IF;
  IF p_producto = '' THEN
    RAISE EXCEPTION 'No ha especificado el Producto';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM productoa WHERE clave = p_producto) THEN
    RAISE EXCEPTION 'El producto % no existe', interno.fcita(p_producto);
  END IF;
  IF coalesce(p_estatus, 0) <= 0 THEN
    RAISE EXCEPTION 'No ha especificado el Estatus';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM estatusprestamo WHERE estatusprestamoid = p_estatus) THEN
    RAISE EXCEPTION 'El estatus % no existe', p_estatus;
  END IF;
  IF trim(coalesce(p_promotor, '')) = '' THEN
    RAISE EXCEPTION 'No ha especificado el Promotor';
  END IF;
  IF trim(coalesce(p_gestor, '')) = '' THEN
    RAISE EXCEPTION 'No ha especificado el Gestor';
  END IF;
  IF coalesce(p_finalidad, 0) <= 0 THEN
    RAISE EXCEPTION 'No ha especificado la Finalidad';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM finalidad WHERE finalidadid = p_finalidad) THEN
    RAISE EXCEPTION 'La finalidad % no existe', p_finalidad;
  END IF;
  IF coalesce(p_condicionpago, 0) <= 0 THEN
    RAISE EXCEPTION 'No ha especificado la Condicion de Pago';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM condicionpago WHERE condicionpagoid = p_condicionpago) THEN
    RAISE EXCEPTION 'La condición de pago % no existe', p_condicionpago;
  END IF;
  IF coalesce(p_cliente, 0) <= 0 THEN
    RAISE EXCEPTION 'No ha especificado el cliente';
  END IF;
  IF coalesce(p_monto, 0) <= 0 THEN
    RAISE EXCEPTION 'No ha especificado el Monto';
  END IF;
  IF coalesce(p_noamortizaciones, 0) <= 0 THEN
    RAISE EXCEPTION 'No ha especificado el No. de Amortizaciones';
  END IF;
  IF coalesce(p_periododias, 0) <= 0 THEN
    RAISE EXCEPTION 'No ha especificado el Periodo de Pago';
  END IF;
  IF p_pagosgracia < 0 OR p_pagosgracia >= p_noamortizaciones THEN
    RAISE EXCEPTION 'Los pagos de gracia (%) deben ser menos que las amortizaciones (%)', p_pagosgracia, p_noamortizaciones;
  END IF;
  IF p_tasanormal < 0 OR p_tasamoratoria < 0 THEN
    RAISE EXCEPTION 'Las tasas del préstamo no pueden ser negativas';
  END IF;
  IF coalesce(p_nosolicitud, 0) <= 0 THEN
    RAISE EXCEPTION 'No ha especificado el No. de Solicitud';
  END IF;
  IF p_estatus = 2 AND p_clave = '' THEN
    RAISE EXCEPTION 'No ha especificado el No. de Prestamo';
  END IF;
  IF length(p_clave) > 20 THEN
    RAISE EXCEPTION 'El No. de Prestamo % excede 20 caracteres', p_clave;
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fvalidamonto(p_producto text, p_monto numeric) RETURNS void
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_p record;
BEGIN
  -- The amount within the product's limits (a limit of 0 does not apply).
  SELECT montoinicial, montofinal, descripcion INTO v_p FROM productoa WHERE clave = p_producto;
  IF (v_p.montoinicial > 0 AND p_monto < v_p.montoinicial) OR (v_p.montofinal > 0 AND p_monto > v_p.montofinal) THEN
    RAISE EXCEPTION 'El monto % está fuera de los límites del producto % (de % a %)',
      to_char(p_monto, 'FM999,999,999,990.00'), v_p.descripcion,
      to_char(v_p.montoinicial, 'FM999,999,999,990.00'),
      CASE WHEN v_p.montofinal > 0 THEN to_char(v_p.montofinal, 'FM999,999,999,990.00') ELSE 'sin límite' END;
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fsolicitudgrupalpropia(p_prestamoid integer, p_grupo integer,
                                                          p_nosolicitud bigint) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_esquema text := interno.fesquemaactual();
  v_actual bigint;
BEGIN
  -- The members of a group application share its number, but two applications of one group
  -- must not: two promoters who drew the same number for the group would list their members
  -- twice under it. A member may join a number the group already holds only when this
  -- transaction is the one writing that application (it wrote, changed or removed one of its
  -- members first); the loan writers call this under their lock, so the other promoter's
  -- members are committed and seen here. Marks of ended transactions are cleared as it goes.
  DELETE FROM interno.solicitudgrupalencurso s
   WHERE s.transaccion <> pg_current_xact_id() AND pg_xact_status(s.transaccion) IS DISTINCT FROM 'in progress';
  IF p_prestamoid IS NOT NULL THEN
    SELECT p.nosolicitud INTO v_actual FROM prestamo p WHERE p.prestamoid = p_prestamoid AND p.grupo = p_grupo;
  END IF;
  IF v_actual IS DISTINCT FROM p_nosolicitud
     AND EXISTS (SELECT 1 FROM prestamo p
                  WHERE p.grupo = p_grupo AND p.nosolicitud = p_nosolicitud
                    AND p.prestamoid <> coalesce(p_prestamoid, 0))
     AND NOT EXISTS (SELECT 1 FROM interno.solicitudgrupalencurso s
                      WHERE s.transaccion = pg_current_xact_id() AND s.esquema = v_esquema
                        AND s.grupo = p_grupo AND s.nosolicitud = p_nosolicitud) THEN
    RAISE EXCEPTION 'El No. de Solicitud % ya pertenece a otra solicitud del grupo; guarde nuevamente para tomar otro número',
      p_nosolicitud;
  END IF;
  INSERT INTO interno.solicitudgrupalencurso (transaccion, esquema, grupo, nosolicitud)
  VALUES (pg_current_xact_id(), v_esquema, p_grupo, p_nosolicitud)
  ON CONFLICT DO NOTHING;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fverificanumeros(p_prestamoid integer, p_grupo integer, p_nosolicitud bigint,
                                                    p_clave text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  -- An application number belongs to one application (the members of a group share it) and a
  -- loan key to one loan (or to the members of one group application). Writers of the branch's
  -- loans take this check one at a time.
  PERFORM interno.fcandado(hashtext('solicitudes ' || interno.fesquemaactual()), 0,
                           'la numeración de las solicitudes de préstamo de la sucursal');
  IF EXISTS (SELECT 1 FROM prestamo p
              WHERE p.nosolicitud = p_nosolicitud AND p.prestamoid <> coalesce(p_prestamoid, 0)
                AND (p.grupo <> p_grupo OR p_grupo = 1)) THEN
    RAISE EXCEPTION 'El No. de Solicitud % ya pertenece a otra solicitud; guarde nuevamente para tomar otro número',
      p_nosolicitud;
  END IF;
  IF p_grupo <> 1 THEN
    PERFORM interno.fsolicitudgrupalpropia(p_prestamoid, p_grupo, p_nosolicitud);
  END IF;
  IF p_clave <> '' AND (EXISTS (SELECT 1 FROM prestamo p
                                 WHERE p.clave COLLATE "C" = p_clave AND p.prestamoid <> coalesce(p_prestamoid, 0)
                                   AND NOT (p_grupo <> 1 AND p.grupo = p_grupo AND p.nosolicitud = p_nosolicitud))
                         -- drawn before another loan's cancellation gave it up
                         OR EXISTS (SELECT 1 FROM prestamo p
                                     WHERE p.clavecancelada COLLATE "C" = p_clave
                                       AND p.prestamoid <> coalesce(p_prestamoid, 0))) THEN
    RAISE EXCEPTION 'El No. de Prestamo % ya pertenece a otro préstamo; guarde nuevamente para tomar otro número',
      p_clave;
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION interno.ftienemodulo(p_modulo integer) RETURNS boolean
LANGUAGE sql STABLE AS $$
  -- Whether the session's user holds a module (the server's administrator holds every one).
  SELECT EXISTS (SELECT 1 FROM pg_roles r WHERE r.rolname = session_user AND r.rolsuper)
      OR EXISTS (SELECT 1 FROM pg_roles r
                  WHERE r.rolname = interno.frolmodulo(p_modulo) AND pg_has_role(session_user, r.oid, 'MEMBER'));
$$;

CREATE OR REPLACE FUNCTION interno.fverificaautorizaciongrupal(p_grupo integer, p_estatus integer,
                                                              p_anterior integer) RETURNS void
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- Authorising a group loan (status 2) takes module 505, whoever calls the writer.
  IF p_grupo <> 1 AND p_estatus = 2 AND coalesce(p_anterior, 0) <> 2 AND NOT interno.ftienemodulo(505) THEN
    RAISE EXCEPTION 'No tiene acceso a la opción !!! (autorizar un préstamo grupal requiere el módulo 505)';
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION interno.flargosprestamo(p_gestor text, p_usuario text, p_promotor text, p_claveorigen text,
                                                   p_observaciones text, p_articulo text, p_noserie text, p_factura text)
RETURNS void LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  -- The loan writers' texts each within its column, as it is kept (the series trimmed).
  PERFORM interno.flargos(
    ARRAY['el gestor', 'el usuario', 'el promotor', 'la clave del préstamo de origen', 'las observaciones',
          'el artículo', 'el número de serie', 'la factura'],
    ARRAY[3, 3, 3, 20, 80, 250, 250, 250],
    ARRAY[trim(p_gestor), trim(p_usuario), trim(p_promotor), p_claveorigen, p_observaciones, p_articulo, p_noserie,
          p_factura]);
END;
$$;

CREATE OR REPLACE FUNCTION public.iprestamo(
  p_producto text, p_gestor text, p_usuario text, p_grupo integer, p_integrante bigint, p_cliente bigint,
  p_estatus integer, p_finalidad integer, p_condicionpago integer, p_moneda integer, p_clave text,
  p_noamortizaciones integer, p_tasanormal numeric, p_tasamoratoria numeric,
  p_fechaentrega text, p_fechavencimiento text, p_fechaprimerpago text,
  p_expedientecompleto integer, p_periododias integer, p_meses integer, p_diapago integer, p_quincenal integer,
  p_reciprocidad numeric, p_calificacionscoring numeric, p_pagosgracia integer,
  p_reestructura integer, p_claveorigen text, p_prestamoorigen integer, p_aplicaseguro integer,
  p_observaciones text, p_montoseguro numeric, p_ciclo integer, p_calificacionburo integer, p_promotor text,
  p_monto numeric, p_fecha text, p_nosolicitud bigint, p_tipointegrante integer,
  p_articulo text, p_noserie text, p_factura text)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_producto text := interno.fclave(coalesce(p_producto, ''));
  v_clave text := interno.fclave(coalesce(p_clave, ''));
  v_monto numeric := round(p_monto, 2);
  v_entrega date;
  v_primer date;
  v_fecha date;
  v_cli record;
  v_prod record;
  v_id integer;
BEGIN
  -- Registers a loan application (status 1 or 2) and computes its schedule; returns its id.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(
    ARRAY['producto', 'gestor', 'usuario', 'clave', 'fechaentrega', 'fechavencimiento', 'fechaprimerpago',
          'claveorigen', 'observaciones', 'promotor', 'fecha', 'articulo', 'noserie', 'factura'],
    ARRAY[p_producto, p_gestor, p_usuario, p_clave, p_fechaentrega, p_fechavencimiento, p_fechaprimerpago,
          p_claveorigen, p_observaciones, p_promotor, p_fecha, p_articulo, p_noserie, p_factura]);
  PERFORM interno.fnonulos(ARRAY['la tasa normal', 'la tasa moratoria', 'los pagos de gracia'],
                           ARRAY[p_tasanormal IS NULL, p_tasamoratoria IS NULL, p_pagosgracia IS NULL]);
  PERFORM interno.flargosprestamo(p_gestor, p_usuario, p_promotor, p_claveorigen, p_observaciones, p_articulo,
                                  p_noserie, p_factura);
  PERFORM interno.fseriepropia(p_usuario, '{}', 'registrar préstamos', false), interno.fmonto(p_monto, 'el monto del préstamo'),
          interno.fmonto(p_montoseguro, 'el monto del seguro', true), interno.fmonto(p_reciprocidad, 'la reciprocidad', true);
  PERFORM interno.ftasa(p_tasanormal, 'la tasa normal', true), interno.ftasa(p_tasamoratoria, 'la tasa moratoria', true);
  PERFORM interno.fvalidaprestamo(p_grupo, v_producto, p_estatus, p_promotor, p_gestor, p_finalidad,
                                  p_condicionpago, p_cliente, v_monto, p_noamortizaciones, p_periododias,
                                  p_pagosgracia, p_tasanormal, p_tasamoratoria, p_nosolicitud, v_clave);
  IF p_estatus NOT IN (1, 2) THEN
    RAISE EXCEPTION 'Un préstamo nuevo sólo puede registrarse como % o %', interno.fdescestatus(1), interno.fdescestatus(2);
  END IF;
  PERFORM interno.fverificaautorizaciongrupal(p_grupo, p_estatus, 0);
  v_fecha := interno.fleefecha(p_fecha, 'fecha de la solicitud', 'AAAA-MM-DD');
  v_entrega := interno.fleefecha(p_fechaentrega, 'fecha de entrega', 'AAAA-MM-DD');
  v_primer := interno.fleefecha(p_fechaprimerpago, 'fecha del primer pago', 'AAAA-MM-DD');
  IF v_primer <= v_entrega THEN
    v_primer := v_entrega + p_periododias;
  END IF;
  SELECT clasificacion, activo, descripcion INTO v_prod FROM productoa WHERE clave = v_producto;
  IF NOT v_prod.activo THEN
    RAISE EXCEPTION 'El producto % (%) no está activo', v_producto, v_prod.descripcion;
  END IF;
  PERFORM interno.fvalidamonto(v_producto, v_monto);
  v_cli := interno.fclientesucursal(p_cliente::integer);
  IF v_cli.existe IS FALSE THEN
    RAISE EXCEPTION 'El cliente % no existe', p_cliente;
  END IF;
  PERFORM interno.fverificanumeros(NULL, p_grupo, p_nosolicitud, v_clave);

  INSERT INTO prestamo (
    sucursalid, producto, gestor, usuario, grupo, integrante, cliente, estatus, finalidad, clasificacion,
    condicionpago, moneda, clave, noamortizaciones, tasanormal, tasamoratoria, fechaentrega, fechavencimiento,
    fechaprimerpago, fechaautorizacion, expedientecompleto, periododias, meses, diapago, quincenal, reciprocidad,
    calificacionscoring, pagosgracia, reestructura, claveorigen, prestamoorigen, aplicaseguro, observaciones,
    montoseguro, ciclo, calificacionburo, promotor, monto, fecha, nosolicitud, tipointegrante, articulo, noserie,
    factura)
  VALUES (
    coalesce(v_cli.sucursal, interno.fsucursalesquema()), v_producto, trim(p_gestor), trim(coalesce(p_usuario, '')),
    p_grupo, coalesce(p_integrante, 0), p_cliente, p_estatus, p_finalidad, v_prod.clasificacion,
    p_condicionpago, coalesce(p_moneda, 1), v_clave, p_noamortizaciones, p_tasanormal, p_tasamoratoria, v_entrega,
    v_entrega + p_periododias * p_noamortizaciones, v_primer, CASE WHEN p_estatus = 2 THEN current_date END,
    coalesce(p_expedientecompleto, 0) <> 0, p_periododias, coalesce(p_meses, 0), coalesce(p_diapago, 0),
    coalesce(p_quincenal, 0) <> 0, coalesce(round(p_reciprocidad, 2), 0), coalesce(round(p_calificacionscoring, 2), 0),
    p_pagosgracia, coalesce(p_reestructura, 0) <> 0, interno.fclave(coalesce(p_claveorigen, '')), coalesce(p_prestamoorigen, 0),
    coalesce(p_aplicaseguro, 0) <> 0, coalesce(p_observaciones, ''), coalesce(round(p_montoseguro, 2), 0),
    coalesce(p_ciclo, 0), coalesce(p_calificacionburo, 0), trim(p_promotor), v_monto, v_fecha, p_nosolicitud,
    coalesce(p_tipointegrante, 0), coalesce(p_articulo, ''), coalesce(p_noserie, ''), coalesce(p_factura, ''))
  RETURNING prestamoid INTO v_id;
  PERFORM pgeneraamortizaciones(ARRAY[v_id]);
  RETURN v_id;
END;
$$;

CREATE OR REPLACE FUNCTION public.uprestamo(
  p_id bigint,
  p_producto text, p_gestor text, p_usuario text, p_grupo integer, p_integrante bigint, p_cliente bigint,
  p_estatus integer, p_finalidad integer, p_condicionpago integer, p_moneda integer, p_clave text,
  p_noamortizaciones integer, p_tasanormal numeric, p_tasamoratoria numeric,
  p_fechaentrega text, p_fechavencimiento text, p_fechaprimerpago text,
  p_expedientecompleto integer, p_periododias integer, p_meses integer, p_diapago integer, p_quincenal integer,
  p_reciprocidad numeric, p_calificacionscoring numeric, p_pagosgracia integer,
  p_reestructura integer, p_claveorigen text, p_prestamoorigen integer, p_aplicaseguro integer,
  p_observaciones text, p_montoseguro numeric, p_ciclo integer, p_calificacionburo integer, p_promotor text,
  p_monto numeric, p_fecha text, p_nosolicitud bigint, p_tipointegrante integer,
  p_articulo text, p_noserie text, p_factura text)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_producto text := interno.fclave(coalesce(p_producto, ''));
  v_clave text := interno.fclave(coalesce(p_clave, ''));
  v_monto numeric := round(p_monto, 2);
  v_entrega date;
  v_primer date;
  v_fecha date;
  v_ant record;
  v_cli record;
  v_sucursal integer;
  v_cambian boolean;
  v_clavecancelada text;
BEGIN
  -- Changes a loan: its status only along 1 -> 2 or 7 and 2 -> 5, its terms only while it is
  -- in 1 or 2 (then its schedule is computed again).
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(
    ARRAY['producto', 'gestor', 'usuario', 'clave', 'fechaentrega', 'fechavencimiento', 'fechaprimerpago',
          'claveorigen', 'observaciones', 'promotor', 'fecha', 'articulo', 'noserie', 'factura'],
    ARRAY[p_producto, p_gestor, p_usuario, p_clave, p_fechaentrega, p_fechavencimiento, p_fechaprimerpago,
          p_claveorigen, p_observaciones, p_promotor, p_fecha, p_articulo, p_noserie, p_factura]);
  PERFORM interno.fnonulos(ARRAY['el préstamo', 'la tasa normal', 'la tasa moratoria', 'los pagos de gracia'],
                           ARRAY[p_id IS NULL, p_tasanormal IS NULL, p_tasamoratoria IS NULL, p_pagosgracia IS NULL]);
  PERFORM interno.flargosprestamo(p_gestor, p_usuario, p_promotor, p_claveorigen, p_observaciones, p_articulo,
                                  p_noserie, p_factura);
  PERFORM interno.fseriepropia(p_usuario, '{}', 'modificar préstamos', false), interno.fmonto(p_monto, 'el monto del préstamo'),
          interno.fmonto(p_montoseguro, 'el monto del seguro', true), interno.fmonto(p_reciprocidad, 'la reciprocidad', true);
  PERFORM interno.ftasa(p_tasanormal, 'la tasa normal', true), interno.ftasa(p_tasamoratoria, 'la tasa moratoria', true);
  PERFORM interno.fbloqueafilas('prestamo', 'prestamoid', ARRAY[p_id::bigint]);
  SELECT * INTO v_ant FROM prestamo WHERE prestamoid = p_id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'El préstamo % no existe', p_id;
  END IF;
  PERFORM interno.fvalidaprestamo(p_grupo, v_producto, p_estatus, p_promotor, p_gestor, p_finalidad,
                                  p_condicionpago, p_cliente, v_monto, p_noamortizaciones, p_periododias,
                                  p_pagosgracia, p_tasanormal, p_tasamoratoria, p_nosolicitud, v_clave);
  IF p_estatus <> v_ant.estatus AND (v_ant.estatus, p_estatus) NOT IN ((1, 2), (1, 7), (2, 5)) THEN
    RAISE EXCEPTION 'El estatus del préstamo no puede pasar de % a %',
      interno.fdescestatus(v_ant.estatus), interno.fdescestatus(p_estatus);
  END IF;
  PERFORM interno.fverificaautorizaciongrupal(p_grupo, p_estatus, v_ant.estatus);
  -- A loan key once given is not replaced by another one.
  IF v_ant.clave <> '' AND v_clave <> '' AND v_clave <> v_ant.clave THEN
    RAISE EXCEPTION 'El préstamo ya tiene el No. de Prestamo %: no puede cambiarse por %', v_ant.clave, v_clave;
  END IF;
  -- Nor is it emptied, except by the cancellation of an authorised loan that nothing rests on yet:
  -- no disbursement (even one cancelled since), payment or authorisation names it. The key it
  -- gives up is kept aside so that it is never drawn again.
  v_clavecancelada := v_ant.clavecancelada;
  IF v_clave = '' AND v_ant.clave <> '' AND v_ant.estatus = 2 AND p_estatus = 5
     AND NOT EXISTS (SELECT 1 FROM movimiento m WHERE m.prestamoid = p_id)
     AND NOT EXISTS (SELECT 1 FROM abono a WHERE a.prestamoid = p_id)
     AND NOT EXISTS (SELECT 1 FROM autorizacion a WHERE a.prestamoid = p_id) THEN
    v_clavecancelada := v_ant.clave;
  ELSIF v_clave = '' THEN
    v_clave := v_ant.clave;
  END IF;
  v_fecha := interno.fleefecha(p_fecha, 'fecha de la solicitud', 'AAAA-MM-DD');
  v_entrega := interno.fleefecha(p_fechaentrega, 'fecha de entrega', 'AAAA-MM-DD');
  v_primer := interno.fleefecha(p_fechaprimerpago, 'fecha del primer pago', 'AAAA-MM-DD');
  IF v_primer <= v_entrega THEN
    v_primer := v_entrega + p_periododias;
  END IF;
  v_cambian := v_producto <> v_ant.producto OR p_cliente <> v_ant.cliente OR v_monto <> v_ant.monto
            OR round(p_tasanormal, 2) <> round(v_ant.tasanormal, 2)
            OR round(p_tasamoratoria, 2) <> round(v_ant.tasamoratoria, 2)
            OR p_noamortizaciones <> v_ant.noamortizaciones OR p_periododias <> v_ant.periododias
            OR p_pagosgracia <> v_ant.pagosgracia OR v_entrega <> v_ant.fechaentrega
            OR v_primer <> v_ant.fechaprimerpago;
  IF v_cambian AND v_ant.estatus NOT IN (1, 2) THEN
    RAISE EXCEPTION 'El préstamo % está %: ya no pueden cambiarse su producto, cliente, monto, tasas, plazo ni fechas',
      coalesce(nullif(v_ant.clave, ''), p_id::text), lower(interno.fdescestatus(v_ant.estatus));
  END IF;
  v_sucursal := v_ant.sucursalid;
  IF v_producto <> v_ant.producto AND NOT (SELECT activo FROM productoa WHERE clave = v_producto) THEN
    RAISE EXCEPTION 'El producto % no está activo', v_producto;
  END IF;
  IF v_producto <> v_ant.producto OR v_monto <> v_ant.monto THEN
    PERFORM interno.fvalidamonto(v_producto, v_monto);
  END IF;
  IF p_cliente <> v_ant.cliente THEN
    v_cli := interno.fclientesucursal(p_cliente::integer);
    IF v_cli.existe IS FALSE THEN
      RAISE EXCEPTION 'El cliente % no existe', p_cliente;
    END IF;
    v_sucursal := coalesce(v_cli.sucursal, v_sucursal);
  END IF;
  PERFORM interno.fverificanumeros(p_id::integer, p_grupo, p_nosolicitud, v_clave);

  UPDATE prestamo SET
    sucursalid = v_sucursal, producto = v_producto, gestor = trim(p_gestor), usuario = trim(coalesce(p_usuario, '')),
    grupo = p_grupo, integrante = coalesce(p_integrante, 0), cliente = p_cliente, estatus = p_estatus,
    finalidad = p_finalidad,
    clasificacion = CASE WHEN v_producto <> v_ant.producto
                         THEN (SELECT clasificacion FROM productoa WHERE clave = v_producto) ELSE clasificacion END,
    condicionpago = p_condicionpago, moneda = coalesce(p_moneda, 1), clave = v_clave,
    clavecancelada = v_clavecancelada,
    noamortizaciones = p_noamortizaciones, tasanormal = p_tasanormal, tasamoratoria = p_tasamoratoria,
    fechaentrega = v_entrega, fechaprimerpago = v_primer,
    fechaautorizacion = CASE WHEN p_estatus = 2 AND v_ant.estatus <> 2 THEN current_date ELSE fechaautorizacion END,
    expedientecompleto = coalesce(p_expedientecompleto, 0) <> 0, periododias = p_periododias,
    meses = coalesce(p_meses, 0), diapago = coalesce(p_diapago, 0), quincenal = coalesce(p_quincenal, 0) <> 0,
    reciprocidad = coalesce(round(p_reciprocidad, 2), 0), calificacionscoring = coalesce(round(p_calificacionscoring, 2), 0),
    pagosgracia = p_pagosgracia, reestructura = coalesce(p_reestructura, 0) <> 0,
    claveorigen = interno.fclave(coalesce(p_claveorigen, '')), prestamoorigen = coalesce(p_prestamoorigen, 0),
    aplicaseguro = coalesce(p_aplicaseguro, 0) <> 0, observaciones = coalesce(p_observaciones, ''),
    montoseguro = coalesce(round(p_montoseguro, 2), 0), ciclo = coalesce(p_ciclo, 0),
    calificacionburo = coalesce(p_calificacionburo, 0), promotor = trim(p_promotor), monto = v_monto,
    fecha = v_fecha, nosolicitud = p_nosolicitud, tipointegrante = coalesce(p_tipointegrante, 0),
    articulo = coalesce(p_articulo, ''), noserie = coalesce(p_noserie, ''), factura = coalesce(p_factura, '')
  WHERE prestamoid = p_id;
  IF p_estatus IN (1, 2) AND (v_cambian OR NOT EXISTS (SELECT 1 FROM amortizacion WHERE prestamoid = p_id)) THEN
    PERFORM pgeneraamortizaciones(ARRAY[p_id::integer]);
  END IF;
  RETURN p_id;
END;
$$;

CREATE OR REPLACE FUNCTION public.dprestamo(p_id bigint)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_estatus integer;
BEGIN
  -- Removes a loan that has not been disbursed, with its guarantors, collateral and schedule.
  PERFORM interno.fsesion();
  PERFORM interno.fbloqueafilas('prestamo', 'prestamoid', ARRAY[p_id::bigint]);
  SELECT estatus INTO v_estatus FROM prestamo WHERE prestamoid = p_id FOR UPDATE;
  IF NOT FOUND THEN
    RETURN 0;
  END IF;
  IF v_estatus NOT IN (1, 2) THEN
    RAISE EXCEPTION 'Sólo pueden eliminarse préstamos en estatus % o %; éste está %',
      interno.fdescestatus(1), interno.fdescestatus(2), interno.fdescestatus(v_estatus);
  END IF;
  -- A member removed while its group application is edited: the application is this
  -- transaction's, and the members it adds next keep its number.
  PERFORM interno.fsolicitudgrupalpropia(p.prestamoid, p.grupo, p.nosolicitud)
     FROM prestamo p WHERE p.prestamoid = p_id AND p.grupo <> 1;
  DELETE FROM prestamo WHERE prestamoid = p_id;
  RETURN p_id;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fprestamos(p_ids integer[])
RETURNS SETOF filaprestamo
LANGUAGE sql STABLE AS $$
  -- The rows of the loan selects, in id order. Besides the stored columns: instalments paid,
  -- days the oldest unpaid instalment is overdue (disbursed loans), principal outstanding and
  -- the scheduled amount still to pay. Yes/no columns as 1 or 0; dates not reached as 1900-01-01.
  SELECT p.prestamoid, p.sucursalid, p.producto, p.gestor, p.usuario, p.grupo, p.integrante, p.cliente,
         p.estatus, p.finalidad, p.clasificacion, p.condicionpago, p.moneda, p.contratodispersion,
         p.foliodispersion, p.clave, coalesce(s.pagadas, 0),
         CASE WHEN p.estatus IN (3, 4) THEN greatest(current_date - s.vencida, 0) ELSE 0 END,
         p.noamortizaciones, p.tasanormal, p.tasamoratoria, p.fechaentrega, p.fechavencimiento,
         p.fechaprimerpago, coalesce(p.fechaautorizacion, '1900-01-01'), coalesce(p.fechadispersion, '1900-01-01'),
         coalesce(p.fechaliquidacion, '1900-01-01'), p.expedientecompleto::integer, p.periododias, p.meses,
         p.diapago, p.quincenal::integer, p.reciprocidad, coalesce(s.capital, 0), coalesce(s.pendiente, 0),
         p.calificacionscoring, p.pagosgracia, p.reestructura::integer, p.claveorigen, p.prestamoorigen,
         p.aplicaseguro::integer, p.observaciones, p.montoseguro, p.ciclo, p.calificacionburo, p.promotor,
         p.monto, p.fecha, p.nosolicitud, p.tipointegrante, p.articulo, p.noserie, p.factura
    FROM prestamo p
    LEFT JOIN (
      SELECT a.prestamoid,
             count(*) FILTER (WHERE a.pagocapital >= a.capital AND a.pagointeres >= a.interesnormal
                                AND a.pagomoratorio >= a.interesmoratorio)::integer AS pagadas,
             min(a.fecha) FILTER (WHERE a.pagocapital < a.capital OR a.pagointeres < a.interesnormal) AS vencida,
             sum(a.capital - a.pagocapital) AS capital,
             sum(a.total - a.pagocapital - a.pagointeres - a.pagoiva) AS pendiente
        FROM amortizacion a WHERE a.prestamoid = ANY (p_ids) GROUP BY a.prestamoid) s
      ON s.prestamoid = p.prestamoid
   WHERE p.prestamoid = ANY (p_ids)
   ORDER BY p.prestamoid;
$$;

CREATE OR REPLACE FUNCTION public.sprestamo(p_id bigint)
RETURNS SETOF filaprestamo LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- One loan by id, for the modules that show loans (the applications, the loan inquiries, the
  -- authorisations).
  -- In PL/pgSQL so that the statement keeps its plan for the session: planned on every call it
  -- cost more than reading the rows.
  PERFORM interno.fsesion();
  IF NOT interno.fvedatosde('{iprestamo,fconsultaprestamos,sconsultasaldoprestamos,iautorizacion}') THEN
    RETURN;
  END IF;
  RETURN QUERY
    SELECT * FROM interno.fprestamos(ARRAY[p_id::integer]);
END;
$$;

CREATE OR REPLACE FUNCTION public.sprestamo(p_clave text)
RETURNS SETOF filaprestamo LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- One loan by its key (the first one, for the members of a group sharing it), for the modules
  -- that show loans.
  -- In PL/pgSQL so that the statement keeps its plan for the session: planned on every call it
  -- cost more than reading the rows.
  PERFORM interno.fsesion();
  IF NOT interno.fvedatosde('{iprestamo,fconsultaprestamos,sconsultasaldoprestamos,iautorizacion}') THEN
    RETURN;
  END IF;
  RETURN QUERY
    SELECT * FROM interno.fprestamos(ARRAY(
      SELECT p.prestamoid FROM prestamo p WHERE p.clave COLLATE "C" = interno.fclave(p_clave) AND p.clave <> ''
       ORDER BY p.prestamoid LIMIT 1));
END;
$$;

CREATE OR REPLACE FUNCTION public.sprestamo(p_anio integer, p_mes integer)
RETURNS SETOF filaprestamo LANGUAGE sql STABLE AS $$
  -- The loans applied for in a year and month, for the modules that show loans.
  SELECT interno.fsesion();
  SELECT * FROM interno.fprestamos(ARRAY(
    SELECT p.prestamoid FROM prestamo p
     CROSS JOIN (SELECT CASE WHEN p_mes BETWEEN 1 AND 12 AND p_anio BETWEEN 1 AND 9999
                             THEN make_date(p_anio, p_mes, 1) END AS desde) m
     WHERE p.fecha >= m.desde AND p.fecha < m.desde + interval '1 month'
       AND interno.fvedatosde('{iprestamo,fconsultaprestamos,sconsultasaldoprestamos,iautorizacion}')));
$$;

------------------------------------------------------------------------------------------------
-- Guarantors.

CREATE OR REPLACE FUNCTION interno.fvalidaaval(p_empresaid integer, p_prestamoid bigint, p_clienteid bigint,
                                               p_tipoviviendaid integer, p_nombre text) RETURNS void
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_cli record;
BEGIN
  -- What a guarantor needs.
  IF coalesce(p_empresaid, 0) <= 0 THEN
    RAISE EXCEPTION 'No ha especificado la empresa';
  END IF;
  IF coalesce(p_prestamoid, 0) <= 0 THEN
    RAISE EXCEPTION 'No ha especificado el prestamo';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM prestamo WHERE prestamoid = p_prestamoid) THEN
    RAISE EXCEPTION 'El préstamo % no existe', p_prestamoid;
  END IF;
  IF coalesce(p_tipoviviendaid, 0) <= 0 THEN
    RAISE EXCEPTION 'No ha especificado el tipo de vivienda';
  END IF;
  IF trim(coalesce(p_nombre, '')) = '' THEN
    RAISE EXCEPTION 'No ha especificado el nombre del aval';
  END IF;
  IF p_clienteid < 0 THEN
    RAISE EXCEPTION 'El cliente % del aval no existe', p_clienteid;
  END IF;
  IF p_clienteid > 0 THEN
    v_cli := interno.fclientesucursal(p_clienteid::integer);
    IF v_cli.existe IS FALSE THEN
      RAISE EXCEPTION 'El cliente % del aval no existe', p_clienteid;
    END IF;
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION public.iaval(
  p_empresaid integer, p_prestamoid bigint, p_clienteid bigint, p_tipoviviendaid integer,
  p_nombre text, p_paterno text, p_materno text, p_calle text, p_noexterior text, p_nointerior text,
  p_entrecalles text, p_referencia text, p_coloniaid bigint, p_telefonocasa text, p_telefonotrabajo text,
  p_celular text, p_telefonorecados text, p_tienetrabajo integer, p_negociopropio integer,
  p_horariotrabajo text, p_horariodomicilio text, p_ingreso numeric, p_ingresoextra numeric, p_gasto numeric,
  p_observaciones text, p_parentesco text, p_nombreadicional text, p_paternoadicional text,
  p_maternoadicional text)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_id integer;
BEGIN
  -- Registers a guarantor of a loan; returns its id.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(
    ARRAY['nombre', 'paterno', 'materno', 'calle', 'noexterior', 'nointerior', 'entrecalles', 'referencia',
          'telefonocasa', 'telefonotrabajo', 'celular', 'telefonorecados', 'horariotrabajo', 'horariodomicilio',
          'observaciones', 'parentesco', 'nombreadicional', 'paternoadicional', 'maternoadicional'],
    ARRAY[p_nombre, p_paterno, p_materno, p_calle, p_noexterior, p_nointerior, p_entrecalles, p_referencia,
          p_telefonocasa, p_telefonotrabajo, p_celular, p_telefonorecados, p_horariotrabajo, p_horariodomicilio,
          p_observaciones, p_parentesco, p_nombreadicional, p_paternoadicional, p_maternoadicional]);
  PERFORM interno.flargos(
    ARRAY['el nombre', 'el apellido paterno', 'el apellido materno', 'la calle', 'el número exterior',
          'el número interior', 'las entre calles', 'la referencia del domicilio', 'el teléfono de casa',
          'el teléfono del trabajo', 'el celular', 'el teléfono de recados', 'el horario de trabajo',
          'el horario en el domicilio', 'las observaciones', 'el parentesco', 'el nombre adicional',
          'el apellido paterno adicional', 'el apellido materno adicional'],
    ARRAY[80, 20, 20, 80, 10, 10, 80, 80, 20, 20, 20, 20, 20, 20, 254, 20, 80, 20, 20],
    ARRAY[p_nombre, p_paterno, p_materno, p_calle, p_noexterior, p_nointerior, p_entrecalles, p_referencia,
          p_telefonocasa, p_telefonotrabajo, p_celular, p_telefonorecados, p_horariotrabajo, p_horariodomicilio,
          p_observaciones, p_parentesco, p_nombreadicional, p_paternoadicional, p_maternoadicional]);
  IF coalesce(p_coloniaid, 0) <> 0 THEN
    PERFORM interno.fexisteid('colonia', 'coloniaid', p_coloniaid, 'la colonia');
  END IF;
  PERFORM interno.fmonto(p_ingreso, 'el ingreso del aval', true), interno.fmonto(p_ingresoextra, 'el ingreso extra del aval', true),
          interno.fmonto(p_gasto, 'el gasto del aval', true);
  PERFORM interno.fvalidaaval(p_empresaid, p_prestamoid, p_clienteid, p_tipoviviendaid, p_nombre);
  INSERT INTO aval (empresaid, prestamoid, clienteid, tipoviviendaid, nombre, paterno, materno, calle, noexterior,
                    nointerior, entrecalles, referencia, coloniaid, telefonocasa, telefonotrabajo, celular,
                    telefonorecados, tienetrabajo, negociopropio, horariotrabajo, horariodomicilio, ingreso,
                    ingresoextra, gasto, observaciones, parentesco, nombreadicional, paternoadicional,
                    maternoadicional)
  VALUES (p_empresaid, p_prestamoid, coalesce(p_clienteid, 0), p_tipoviviendaid, p_nombre, coalesce(p_paterno, ''),
          coalesce(p_materno, ''), coalesce(p_calle, ''), coalesce(p_noexterior, ''), coalesce(p_nointerior, ''),
          coalesce(p_entrecalles, ''), coalesce(p_referencia, ''), coalesce(p_coloniaid, 0),
          coalesce(p_telefonocasa, ''), coalesce(p_telefonotrabajo, ''), coalesce(p_celular, ''),
          coalesce(p_telefonorecados, ''), (coalesce(p_tienetrabajo, 0) <> 0)::integer,
          (coalesce(p_negociopropio, 0) <> 0)::integer, coalesce(p_horariotrabajo, ''),
          coalesce(p_horariodomicilio, ''), coalesce(round(p_ingreso, 2), 0), coalesce(round(p_ingresoextra, 2), 0),
          coalesce(round(p_gasto, 2), 0), coalesce(p_observaciones, ''), coalesce(p_parentesco, ''),
          coalesce(p_nombreadicional, ''), coalesce(p_paternoadicional, ''), coalesce(p_maternoadicional, ''))
  RETURNING avalid INTO v_id;
  RETURN v_id;
END;
$$;

CREATE OR REPLACE FUNCTION public.uaval(
  p_id bigint, p_empresaid integer, p_prestamoid bigint, p_clienteid bigint, p_tipoviviendaid integer,
  p_nombre text, p_paterno text, p_materno text, p_calle text, p_noexterior text, p_nointerior text,
  p_entrecalles text, p_referencia text, p_coloniaid bigint, p_telefonocasa text, p_telefonotrabajo text,
  p_celular text, p_telefonorecados text, p_tienetrabajo integer, p_negociopropio integer,
  p_horariotrabajo text, p_horariodomicilio text, p_ingreso numeric, p_ingresoextra numeric, p_gasto numeric,
  p_observaciones text, p_parentesco text, p_nombreadicional text, p_paternoadicional text,
  p_maternoadicional text)
RETURNS integer LANGUAGE plpgsql AS $$
BEGIN
  -- Changes a guarantor; it stays with the loan it was registered for.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(
    ARRAY['nombre', 'paterno', 'materno', 'calle', 'noexterior', 'nointerior', 'entrecalles', 'referencia',
          'telefonocasa', 'telefonotrabajo', 'celular', 'telefonorecados', 'horariotrabajo', 'horariodomicilio',
          'observaciones', 'parentesco', 'nombreadicional', 'paternoadicional', 'maternoadicional'],
    ARRAY[p_nombre, p_paterno, p_materno, p_calle, p_noexterior, p_nointerior, p_entrecalles, p_referencia,
          p_telefonocasa, p_telefonotrabajo, p_celular, p_telefonorecados, p_horariotrabajo, p_horariodomicilio,
          p_observaciones, p_parentesco, p_nombreadicional, p_paternoadicional, p_maternoadicional]);
  PERFORM interno.fnonulos(ARRAY['el aval'], ARRAY[p_id IS NULL]);
  PERFORM interno.flargos(
    ARRAY['el nombre', 'el apellido paterno', 'el apellido materno', 'la calle', 'el número exterior',
          'el número interior', 'las entre calles', 'la referencia del domicilio', 'el teléfono de casa',
          'el teléfono del trabajo', 'el celular', 'el teléfono de recados', 'el horario de trabajo',
          'el horario en el domicilio', 'las observaciones', 'el parentesco', 'el nombre adicional',
          'el apellido paterno adicional', 'el apellido materno adicional'],
    ARRAY[80, 20, 20, 80, 10, 10, 80, 80, 20, 20, 20, 20, 20, 20, 254, 20, 80, 20, 20],
    ARRAY[p_nombre, p_paterno, p_materno, p_calle, p_noexterior, p_nointerior, p_entrecalles, p_referencia,
          p_telefonocasa, p_telefonotrabajo, p_celular, p_telefonorecados, p_horariotrabajo, p_horariodomicilio,
          p_observaciones, p_parentesco, p_nombreadicional, p_paternoadicional, p_maternoadicional]);
  IF coalesce(p_coloniaid, 0) <> 0 THEN
    PERFORM interno.fexisteid('colonia', 'coloniaid', p_coloniaid, 'la colonia');
  END IF;
  PERFORM interno.fmonto(p_ingreso, 'el ingreso del aval', true), interno.fmonto(p_ingresoextra, 'el ingreso extra del aval', true),
          interno.fmonto(p_gasto, 'el gasto del aval', true);
  PERFORM interno.fvalidaaval(p_empresaid, p_prestamoid, p_clienteid, p_tipoviviendaid, p_nombre);
  IF EXISTS (SELECT 1 FROM aval WHERE avalid = p_id AND prestamoid <> p_prestamoid) THEN
    RAISE EXCEPTION 'El aval % pertenece a otro préstamo; regístrelo como aval nuevo', p_id;
  END IF;
  UPDATE aval SET
    empresaid = p_empresaid, prestamoid = p_prestamoid, clienteid = coalesce(p_clienteid, 0),
    tipoviviendaid = p_tipoviviendaid, nombre = p_nombre, paterno = coalesce(p_paterno, ''),
    materno = coalesce(p_materno, ''), calle = coalesce(p_calle, ''), noexterior = coalesce(p_noexterior, ''),
    nointerior = coalesce(p_nointerior, ''), entrecalles = coalesce(p_entrecalles, ''),
    referencia = coalesce(p_referencia, ''), coloniaid = coalesce(p_coloniaid, 0),
    telefonocasa = coalesce(p_telefonocasa, ''), telefonotrabajo = coalesce(p_telefonotrabajo, ''),
    celular = coalesce(p_celular, ''), telefonorecados = coalesce(p_telefonorecados, ''),
    tienetrabajo = (coalesce(p_tienetrabajo, 0) <> 0)::integer,
    negociopropio = (coalesce(p_negociopropio, 0) <> 0)::integer,
    horariotrabajo = coalesce(p_horariotrabajo, ''), horariodomicilio = coalesce(p_horariodomicilio, ''),
    ingreso = coalesce(round(p_ingreso, 2), 0), ingresoextra = coalesce(round(p_ingresoextra, 2), 0),
    gasto = coalesce(round(p_gasto, 2), 0), observaciones = coalesce(p_observaciones, ''),
    parentesco = coalesce(p_parentesco, ''), nombreadicional = coalesce(p_nombreadicional, ''),
    paternoadicional = coalesce(p_paternoadicional, ''), maternoadicional = coalesce(p_maternoadicional, '')
  WHERE avalid = p_id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'El aval % no existe', p_id;
  END IF;
  RETURN p_id;
END;
$$;

CREATE OR REPLACE FUNCTION public.daval(p_id bigint)
RETURNS integer LANGUAGE plpgsql AS $$
BEGIN
  -- Removes a guarantor from its loan.
  PERFORM interno.fsesion();
  DELETE FROM aval WHERE avalid = p_id;
  RETURN p_id;
END;
$$;

CREATE OR REPLACE FUNCTION public.savales(p_prestamoid bigint)
RETURNS TABLE (avalid integer, empresaid integer, prestamoid integer, clienteid integer, tipoviviendaid integer,
               nombre varchar, paterno varchar, materno varchar, calle varchar, noexterior varchar,
               nointerior varchar, entrecalles varchar, referencia varchar, coloniaid integer,
               telefonocasa varchar, telefonotrabajo varchar, celular varchar, telefonorecados varchar,
               tienetrabajo integer, negociopropio integer, horariotrabajo varchar, horariodomicilio varchar,
               ingreso numeric, ingresoextra numeric, gasto numeric, observaciones varchar, parentesco varchar,
               nombreadicional varchar, paternoadicional varchar, maternoadicional varchar)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The guarantors of a loan, in the order they were registered.
  -- In PL/pgSQL so that its statement keeps its plan for the session.
  PERFORM interno.fsesion();
  RETURN QUERY
    SELECT a.avalid, a.empresaid, a.prestamoid, a.clienteid, a.tipoviviendaid, a.nombre, a.paterno, a.materno,
           a.calle, a.noexterior, a.nointerior, a.entrecalles, a.referencia, a.coloniaid, a.telefonocasa,
           a.telefonotrabajo, a.celular, a.telefonorecados, a.tienetrabajo, a.negociopropio, a.horariotrabajo,
           a.horariodomicilio, a.ingreso, a.ingresoextra, a.gasto, a.observaciones, a.parentesco,
           a.nombreadicional, a.paternoadicional, a.maternoadicional
      FROM aval a WHERE a.prestamoid = p_prestamoid ORDER BY a.avalid;
END;
$$;

------------------------------------------------------------------------------------------------
-- Collateral. The two unlabelled integers travel as the client sends them: the fourth argument
-- is returned in column 10 (rank of the lien) and the tenth in column 4 (released), so a
-- collateral read and written back is unchanged.

CREATE OR REPLACE FUNCTION interno.fvalidagarantia(p_prestamoid bigint, p_tipo integer) RETURNS void
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- What a collateral entry needs.
  IF coalesce(p_prestamoid, 0) <= 0 THEN
    RAISE EXCEPTION 'No ha especificado el prestamo';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM prestamo WHERE prestamoid = p_prestamoid) THEN
    RAISE EXCEPTION 'El préstamo % no existe', p_prestamoid;
  END IF;
  IF coalesce(p_tipo, 0) <= 0 THEN
    RAISE EXCEPTION 'No ha especificado el tipo de garantia';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM tipogarantia WHERE tipogarantiaid = p_tipo) THEN
    RAISE EXCEPTION 'El tipo de garantía % no existe', p_tipo;
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION public.igarantia(
  p_prestamoid bigint, p_tipo integer, p_contrato bigint, p_gradoprelacion integer, p_nombrepropietario text,
  p_ubicacion text, p_notomo text, p_noregistro text, p_valorcomercial numeric, p_estatus integer,
  p_marcaauto text, p_tipoauto integer, p_modeloauto integer, p_valorebc numeric, p_noserie text,
  p_nomotor text, p_nopoliza text, p_fechaavaluo text, p_ultimoavaluo text)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_id integer;
BEGIN
  -- Registers a collateral entry of a loan; returns its id.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(
    ARRAY['nombrepropietario', 'ubicacion', 'notomo', 'noregistro', 'marcaauto', 'noserie', 'nomotor', 'nopoliza',
          'fechaavaluo', 'ultimoavaluo'],
    ARRAY[p_nombrepropietario, p_ubicacion, p_notomo, p_noregistro, p_marcaauto, p_noserie, p_nomotor, p_nopoliza,
          p_fechaavaluo, p_ultimoavaluo]);
  PERFORM interno.flargos(
    ARRAY['el nombre del propietario', 'la ubicación', 'el número de tomo', 'el número de registro',
          'la marca del auto', 'el número de serie', 'el número de motor', 'el número de póliza'],
    ARRAY[80, 120, 20, 20, 23, 25, 25, 25],
    ARRAY[p_nombrepropietario, p_ubicacion, p_notomo, p_noregistro, p_marcaauto, p_noserie, p_nomotor, p_nopoliza]);
  IF coalesce(p_contrato, 0) <> 0 THEN
    PERFORM interno.fexisteid('contrato', 'contratoid', p_contrato, 'el contrato');
  END IF;
  PERFORM interno.fmonto(p_valorcomercial, 'el valor comercial', true), interno.fmonto(p_valorebc, 'el valor EBC', true);
  PERFORM interno.fvalidagarantia(p_prestamoid, p_tipo);
  INSERT INTO garantia (prestamoid, tipo, contrato, estatus, nombrepropietario, ubicacion, notomo, noregistro,
                        valorcomercial, gradoprelacion, marcaauto, tipoauto, modeloauto, valorebc, noserie,
                        nopoliza, fechaavaluo, ultimoavaluo, nomotor)
  VALUES (p_prestamoid, p_tipo, coalesce(p_contrato, 0), coalesce(p_estatus, 0), coalesce(p_nombrepropietario, ''),
          coalesce(p_ubicacion, ''), coalesce(p_notomo, ''), coalesce(p_noregistro, ''),
          coalesce(round(p_valorcomercial, 2), 0), coalesce(p_gradoprelacion, 0), coalesce(p_marcaauto, ''),
          coalesce(p_tipoauto, 0), coalesce(p_modeloauto, 0), coalesce(round(p_valorebc, 2), 0),
          coalesce(p_noserie, ''), coalesce(p_nopoliza, ''),
          interno.fleefecha(p_fechaavaluo, 'fecha de avalúo', 'AAAA-MM-DD'), interno.fleefecha(p_ultimoavaluo, 'fecha del último avalúo', 'AAAA-MM-DD'),
          coalesce(p_nomotor, ''))
  RETURNING garantiaid INTO v_id;
  RETURN v_id;
END;
$$;

CREATE OR REPLACE FUNCTION public.ugarantia(
  p_id bigint, p_prestamoid bigint, p_tipo integer, p_contrato bigint, p_gradoprelacion integer,
  p_nombrepropietario text, p_ubicacion text, p_notomo text, p_noregistro text, p_valorcomercial numeric,
  p_estatus integer, p_marcaauto text, p_tipoauto integer, p_modeloauto integer, p_valorebc numeric,
  p_noserie text, p_nomotor text, p_nopoliza text, p_fechaavaluo text, p_ultimoavaluo text)
RETURNS integer LANGUAGE plpgsql AS $$
BEGIN
  -- Changes a collateral entry; it stays with the loan it was registered for.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(
    ARRAY['nombrepropietario', 'ubicacion', 'notomo', 'noregistro', 'marcaauto', 'noserie', 'nomotor', 'nopoliza',
          'fechaavaluo', 'ultimoavaluo'],
    ARRAY[p_nombrepropietario, p_ubicacion, p_notomo, p_noregistro, p_marcaauto, p_noserie, p_nomotor, p_nopoliza,
          p_fechaavaluo, p_ultimoavaluo]);
  PERFORM interno.fnonulos(ARRAY['la garantía'], ARRAY[p_id IS NULL]);
  PERFORM interno.flargos(
    ARRAY['el nombre del propietario', 'la ubicación', 'el número de tomo', 'el número de registro',
          'la marca del auto', 'el número de serie', 'el número de motor', 'el número de póliza'],
    ARRAY[80, 120, 20, 20, 23, 25, 25, 25],
    ARRAY[p_nombrepropietario, p_ubicacion, p_notomo, p_noregistro, p_marcaauto, p_noserie, p_nomotor, p_nopoliza]);
  IF coalesce(p_contrato, 0) <> 0 THEN
    PERFORM interno.fexisteid('contrato', 'contratoid', p_contrato, 'el contrato');
  END IF;
  PERFORM interno.fmonto(p_valorcomercial, 'el valor comercial', true), interno.fmonto(p_valorebc, 'el valor EBC', true);
  PERFORM interno.fvalidagarantia(p_prestamoid, p_tipo);
  IF EXISTS (SELECT 1 FROM garantia WHERE garantiaid = p_id AND prestamoid <> p_prestamoid) THEN
    RAISE EXCEPTION 'La garantía % pertenece a otro préstamo; regístrela como garantía nueva', p_id;
  END IF;
  UPDATE garantia SET
    prestamoid = p_prestamoid, tipo = p_tipo, contrato = coalesce(p_contrato, 0), estatus = coalesce(p_estatus, 0),
    nombrepropietario = coalesce(p_nombrepropietario, ''), ubicacion = coalesce(p_ubicacion, ''),
    notomo = coalesce(p_notomo, ''), noregistro = coalesce(p_noregistro, ''),
    valorcomercial = coalesce(round(p_valorcomercial, 2), 0), gradoprelacion = coalesce(p_gradoprelacion, 0),
    marcaauto = coalesce(p_marcaauto, ''), tipoauto = coalesce(p_tipoauto, 0), modeloauto = coalesce(p_modeloauto, 0),
    valorebc = coalesce(round(p_valorebc, 2), 0), noserie = coalesce(p_noserie, ''), nopoliza = coalesce(p_nopoliza, ''),
    fechaavaluo = interno.fleefecha(p_fechaavaluo, 'fecha de avalúo', 'AAAA-MM-DD'),
    ultimoavaluo = interno.fleefecha(p_ultimoavaluo, 'fecha del último avalúo', 'AAAA-MM-DD'), nomotor = coalesce(p_nomotor, '')
  WHERE garantiaid = p_id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'La garantía % no existe', p_id;
  END IF;
  RETURN p_id;
END;
$$;

CREATE OR REPLACE FUNCTION public.dgarantia(p_id bigint)
RETURNS integer LANGUAGE plpgsql AS $$
BEGIN
  -- Removes a collateral entry from its loan.
  PERFORM interno.fsesion();
  DELETE FROM garantia WHERE garantiaid = p_id;
  RETURN p_id;
END;
$$;

CREATE OR REPLACE FUNCTION public.sgarantias(p_prestamoid bigint)
RETURNS TABLE (garantiaid integer, prestamoid integer, tipo integer, contrato integer, estatus integer,
               nombrepropietario varchar, ubicacion varchar, notomo varchar, noregistro varchar,
               valorcomercial numeric, gradoprelacion integer, marcaauto varchar, tipoauto integer,
               modeloauto integer, valorebc numeric, noserie varchar, nopoliza varchar, fechaavaluo date,
               ultimoavaluo date, nomotor varchar)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The collateral of a loan, in the order it was registered; the engine number last.
  -- In PL/pgSQL so that its statement keeps its plan for the session.
  PERFORM interno.fsesion();
  RETURN QUERY
    SELECT g.garantiaid, g.prestamoid, g.tipo, g.contrato, g.estatus, g.nombrepropietario, g.ubicacion, g.notomo,
           g.noregistro, g.valorcomercial, g.gradoprelacion, g.marcaauto, g.tipoauto, g.modeloauto, g.valorebc,
           g.noserie, g.nopoliza, g.fechaavaluo, g.ultimoavaluo, g.nomotor
      FROM garantia g WHERE g.prestamoid = p_prestamoid ORDER BY g.garantiaid;
END;
$$;

------------------------------------------------------------------------------------------------
-- The schedule as the cash desk reads and pays it. Default interest accrues on the unpaid
-- principal of an instalment of a disbursed loan from its due date, at the loan's default rate;
-- what has accrued up to a payment is kept with the instalment.

-- The same rows unsorted, for the readers of this schema: a plain SQL function that the planner
-- takes into the caller's query (neither SECURITY DEFINER nor with settings of its own), so that a
-- reader of one loan's schedule runs one statement instead of calling samortizaciones, which
-- starts a statement of its own and hands its rows over through a result store. The default
-- interest is the one accrued up to a given date (a payment's date, or today).
CREATE OR REPLACE FUNCTION interno.famortizacionesal(p_prestamoid bigint, p_fecha date)
RETURNS TABLE (amortizacionid bigint, prestamoid integer, fecha date, saldo numeric, capital numeric,
               interesnormal numeric, iva numeric, total numeric, pagocapital numeric, pagointeres numeric,
               pagoiva numeric, pagomoratorio numeric, pagoivamoratorio numeric, pagada integer,
               noamortizacion integer, fechapago date, bonificacionnormal numeric, bonificacionmoratoria numeric,
               interesmoratorio numeric)
LANGUAGE sql STABLE AS $$
    SELECT a.amortizacionid, a.prestamoid, a.fecha, a.saldo, a.capital, a.interesnormal, a.iva, a.total,
           a.pagocapital, a.pagointeres, a.pagoiva, a.pagomoratorio, a.pagoivamoratorio,
           (a.pagocapital >= a.capital AND a.pagointeres >= a.interesnormal AND a.pagomoratorio >= m.moratorio)::integer,
           a.noamortizacion, coalesce(a.fechapago, '1900-01-01'), a.bonificacionnormal, a.bonificacionmoratoria,
           m.moratorio
      FROM amortizacion a
      JOIN prestamo p ON p.prestamoid = a.prestamoid
      JOIN productoa pr ON pr.clave = p.producto
      -- The days of the year of the default-interest formula, as interno.fbasedias reads them
      -- (joined once instead of a lookup per instalment).
      LEFT JOIN public.formula fm ON fm.formulaid = pr.formulamoratorio AND fm.valor1 IN (360, 365)
     CROSS JOIN LATERAL (
       SELECT a.interesmoratorio
              + CASE WHEN p.estatus IN (3, 4)
                     THEN interno.fmoratorio(a.capital - a.pagocapital, p.tasamoratoria,
                                             greatest(a.fecha, coalesce(a.fechamoratorio, a.fecha)), p_fecha,
                                             coalesce(fm.valor1::integer, 360))
                     ELSE 0 END AS moratorio) m
     WHERE a.prestamoid = p_prestamoid;
$$;

-- Today's.
CREATE OR REPLACE FUNCTION interno.famortizaciones(p_prestamoid bigint)
RETURNS TABLE (amortizacionid bigint, prestamoid integer, fecha date, saldo numeric, capital numeric,
               interesnormal numeric, iva numeric, total numeric, pagocapital numeric, pagointeres numeric,
               pagoiva numeric, pagomoratorio numeric, pagoivamoratorio numeric, pagada integer,
               noamortizacion integer, fechapago date, bonificacionnormal numeric, bonificacionmoratoria numeric,
               interesmoratorio numeric)
LANGUAGE sql STABLE AS $$
    SELECT * FROM interno.famortizacionesal(p_prestamoid, current_date);
$$;

CREATE OR REPLACE FUNCTION public.samortizaciones(p_prestamoid bigint)
RETURNS TABLE (amortizacionid bigint, prestamoid integer, fecha date, saldo numeric, capital numeric,
               interesnormal numeric, iva numeric, total numeric, pagocapital numeric, pagointeres numeric,
               pagoiva numeric, pagomoratorio numeric, pagoivamoratorio numeric, pagada integer,
               noamortizacion integer, fechapago date, bonificacionnormal numeric, bonificacionmoratoria numeric,
               interesmoratorio numeric)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The instalments of a loan in order, with the default interest due today; "pagada" is 1 when
  -- the instalment owes nothing more (interno.famortizaciones).
  -- In PL/pgSQL so that the statement keeps its plan for the session: planned on every call it
  -- cost more than reading the rows.
  PERFORM interno.fsesion();
  RETURN QUERY SELECT * FROM interno.famortizaciones(p_prestamoid) s ORDER BY s.noamortizacion;
END;
$$;

CREATE OR REPLACE FUNCTION public.uamortizacion(
  p_id bigint, p_pagocapital numeric, p_pagointeres numeric, p_pagomoratorio numeric, p_pagoiva numeric,
  p_pagoivamoratorio numeric, p_bonificacionnormal numeric, p_bonificacionmoratoria numeric)
RETURNS bigint LANGUAGE plpgsql AS $$
DECLARE
  v_a record;
  v_moratorio numeric;
  v_ivamoratorio numeric;
  v_pc numeric := round(p_pagocapital, 2);
  v_pi numeric := round(p_pagointeres, 2);
  v_pm numeric := round(p_pagomoratorio, 2);
  v_pv numeric := round(p_pagoiva, 2);
  v_pvm numeric := round(p_pagoivamoratorio, 2);
  v_bn numeric := round(p_bonificacionnormal, 2);
  v_bm numeric := round(p_bonificacionmoratoria, 2);
  v_cambia boolean;
  v_pendientes boolean;
  v_fechaabono date;
  v_hasta date;
BEGIN
  -- Records what has been paid and rebated of an instalment (amounts to date, never above what
  -- it owes) and settles the loan when nothing is left to pay. The default interest accrued up to
  -- the date of the payment that brings the change (today without one) is settled with it, and
  -- only with a change: what a payment applied and settled is the instalment's history.
  PERFORM interno.fsesion();
  PERFORM interno.fmonto(p_pagocapital, 'el capital pagado', true), interno.fmonto(p_pagointeres, 'el interés pagado', true),
          interno.fmonto(p_pagomoratorio, 'el moratorio pagado', true), interno.fmonto(p_pagoiva, 'el IVA pagado', true),
          interno.fmonto(p_pagoivamoratorio, 'el IVA del moratorio pagado', true),
          interno.fmonto(p_bonificacionnormal, 'la bonificación de interés', true),
          interno.fmonto(p_bonificacionmoratoria, 'la bonificación de moratorio', true);
  PERFORM interno.fbloqueafilas('prestamo', 'prestamoid',
                                ARRAY(SELECT a.prestamoid::bigint FROM amortizacion a WHERE a.amortizacionid = p_id));
  PERFORM interno.fbloqueafilas('amortizacion', 'amortizacionid', ARRAY[p_id::bigint]);
  SELECT a.*, p.estatus, p.clave, p.tasamoratoria, p.sucursalid, pr.aplicaiva, pr.formulamoratorio
    INTO v_a
    FROM amortizacion a JOIN prestamo p ON p.prestamoid = a.prestamoid JOIN productoa pr ON pr.clave = p.producto
   WHERE a.amortizacionid = p_id
     FOR UPDATE OF a, p;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'La amortización % no existe', p_id;
  END IF;
  IF v_a.estatus NOT IN (3, 4, 6) THEN
    RAISE EXCEPTION 'El préstamo % está %: no puede recibir pagos', coalesce(nullif(v_a.clave, ''), v_a.prestamoid::text),
      lower(interno.fdescestatus(v_a.estatus));
  END IF;
  IF least(v_pc, v_pi, v_pm, v_pv, v_pvm, v_bn, v_bm) < 0 THEN
    RAISE EXCEPTION 'Los importes pagados y bonificados no pueden ser negativos';
  END IF;
  SELECT b.fecha INTO v_fechaabono FROM abono b
   WHERE b.prestamoid = v_a.prestamoid AND b.transaccion = pg_current_xact_id() AND b.estatus = 1
   ORDER BY b.abonoid DESC LIMIT 1;
  v_fechaabono := coalesce(v_fechaabono, current_date);
  v_hasta := greatest(v_fechaabono, v_a.fecha, coalesce(v_a.fechamoratorio, v_a.fecha));
  v_moratorio := v_a.interesmoratorio
                 + interno.fmoratorio(v_a.capital - v_a.pagocapital, v_a.tasamoratoria,
                                      greatest(v_a.fecha, coalesce(v_a.fechamoratorio, v_a.fecha)), v_hasta,
                                      interno.fbasedias(v_a.formulamoratorio));
  v_ivamoratorio := CASE WHEN v_a.aplicaiva
                         THEN round(v_moratorio * interno.ftasaivasucursal(v_a.sucursalid) / 100, 2) ELSE 0 END;
  IF v_pc > v_a.capital THEN
    RAISE EXCEPTION 'El pago de capital (%) excede el capital de la amortización % (%)', v_pc, v_a.noamortizacion, v_a.capital;
  END IF;
  IF v_pi > v_a.interesnormal OR v_bn > v_a.interesnormal THEN
    RAISE EXCEPTION 'El pago o la bonificación de interés normal (%, %) excede el interés de la amortización % (%)',
      v_pi, v_bn, v_a.noamortizacion, v_a.interesnormal;
  END IF;
  IF v_pv > v_a.iva THEN
    RAISE EXCEPTION 'El pago de IVA (%) excede el IVA de la amortización % (%)', v_pv, v_a.noamortizacion, v_a.iva;
  END IF;
  IF v_pm > v_moratorio OR v_bm > v_moratorio THEN
    RAISE EXCEPTION 'El pago o la bonificación de interés moratorio (%, %) excede el moratorio de la amortización % (%)',
      v_pm, v_bm, v_a.noamortizacion, v_moratorio;
  END IF;
  IF v_pvm > v_ivamoratorio THEN
    RAISE EXCEPTION 'El pago de IVA del moratorio (%) excede el de la amortización % (%)', v_pvm, v_a.noamortizacion,
      v_ivamoratorio;
  END IF;
  v_cambia := (v_pc, v_pi, v_pm, v_pv, v_pvm, v_bn, v_bm)
              IS DISTINCT FROM (v_a.pagocapital, v_a.pagointeres, v_a.pagomoratorio, v_a.pagoiva, v_a.pagoivamoratorio,
                                v_a.bonificacionnormal, v_a.bonificacionmoratoria);
  -- What an instalment has paid changes only with a payment of its loan registered in this same
  -- transaction (the cash desk's fabonoprestamo); the commit checks that the instalments received
  -- exactly what the transaction's payments split. The server's administrator is not held to it.
  IF v_cambia AND NOT interno.fsuperusuario() THEN
    IF NOT EXISTS (SELECT 1 FROM abono b
                    WHERE b.prestamoid = v_a.prestamoid AND b.transaccion = pg_current_xact_id()) THEN
      RAISE EXCEPTION 'Las amortizaciones del préstamo % sólo se pagan con un abono registrado en caja en la misma operación',
        coalesce(nullif(v_a.clave, ''), v_a.prestamoid::text);
    END IF;
    INSERT INTO pagoamortizacion (transaccion, prestamoid) VALUES (pg_current_xact_id(), v_a.prestamoid)
    ON CONFLICT DO NOTHING;
  END IF;
  UPDATE amortizacion SET
    interesmoratorio = CASE WHEN v_cambia THEN v_moratorio ELSE interesmoratorio END,
    fechamoratorio = CASE WHEN v_cambia THEN v_hasta ELSE fechamoratorio END,
    pagocapital = v_pc, pagointeres = v_pi, pagomoratorio = v_pm, pagoiva = v_pv, pagoivamoratorio = v_pvm,
    bonificacionnormal = v_bn, bonificacionmoratoria = v_bm,
    fechapago = CASE WHEN v_cambia THEN v_fechaabono ELSE fechapago END
  WHERE amortizacionid = p_id;

  SELECT EXISTS (SELECT 1 FROM amortizacion a
                  WHERE a.prestamoid = v_a.prestamoid
                    AND (a.pagocapital < a.capital OR a.pagointeres < a.interesnormal
                         OR a.pagomoratorio < a.interesmoratorio))
    INTO v_pendientes;
  IF NOT v_pendientes AND v_a.estatus IN (3, 4) THEN
    UPDATE prestamo SET estatus = 6, fechaliquidacion = v_fechaabono WHERE prestamoid = v_a.prestamoid;
  ELSIF v_pendientes AND v_a.estatus = 6 THEN
    UPDATE prestamo SET estatus = 3, fechaliquidacion = NULL WHERE prestamoid = v_a.prestamoid;
  END IF;
  RETURN p_id;
END;
$$;

------------------------------------------------------------------------------------------------
-- The product simulator: the schedule a loan of the product would get, with the typed terms.

CREATE OR REPLACE FUNCTION public.fsimuladorprestamo(p_sucursal integer, p_producto text, p_monto numeric,
                                                     p_noamortizaciones integer, p_periododias integer,
                                                     p_fecha text, p_tasa numeric)
RETURNS TABLE (noamortizacion integer, fecha date, saldo numeric, capital numeric, interes numeric, iva numeric,
               total numeric)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_producto text := interno.fclave(coalesce(p_producto, ''));
  v_prod record;
  v_entrega date;
  v_sucursal integer := CASE WHEN coalesce(p_sucursal, 0) > 0 THEN p_sucursal ELSE interno.fsucursalesquema() END;
BEGIN
  -- Schedule of a loan of the product delivered on the date, computed as a loan's is; no rows
  -- while the amount, instalments or period are missing. A negative amount or rate is refused.
  PERFORM interno.fsesion();
  PERFORM CASE WHEN p_sucursal > 0 THEN interno.fsucursalexistente(p_sucursal) END;
  PERFORM interno.fmonto(p_monto, 'el monto', true), interno.fmonto(p_tasa, 'la tasa', true);
  IF v_producto = '' THEN
    RETURN;
  END IF;
  SELECT t.metodo, pr.aplicaiva, pr.formulainteres INTO v_prod
    FROM productoa pr JOIN tipotablaamortizacion t ON t.tipotablaamortizacionid = pr.tipotablaamortizacion
   WHERE pr.clave = v_producto;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'El producto % no existe', interno.fcita(v_producto);
  END IF;
  v_entrega := interno.fleefecha(p_fecha, 'fecha de entrega', 'AAAA-MM-DD');
  IF coalesce(p_periododias, 0) <= 0 THEN
    RETURN;
  END IF;
  RETURN QUERY
    SELECT r.noamortizacion, r.fecha, r.saldo, r.capital, r.interesnormal, r.iva, r.total
      FROM fcalculaamortizacion(ARRAY[ROW(0, round(p_monto, 2), p_tasa, p_noamortizaciones, p_periododias,
                                          v_prod.metodo, v_entrega + p_periododias, v_sucursal,
                                          CASE WHEN v_prod.aplicaiva THEN interno.ftasaivasucursal(v_sucursal) ELSE 0 END,
                                          interno.fbasedias(v_prod.formulainteres), 0)::condicioncredito]) r
     ORDER BY r.noamortizacion;
END;
$$;

CREATE OR REPLACE FUNCTION public.fsimuladorcaptacion(p_sucursal integer, p_producto text, p_monto numeric,
                                                      p_dias integer, p_fecha text, p_tasa numeric)
RETURNS TABLE (fecha date, dias integer, interesbruto numeric, isr numeric, interesneto numeric)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_producto text := interno.fclave(coalesce(p_producto, ''));
  v_prod record;
  v_deposito date;
  v_monto numeric := round(coalesce(p_monto, 0), 2);
  v_sucursal integer := CASE WHEN coalesce(p_sucursal, 0) > 0 THEN p_sucursal ELSE interno.fsucursalesquema() END;
BEGIN
  -- What a term investment of the product pays: one row at maturity, or one every 30 days and
  -- the rest at maturity when the product pays its yield monthly. No rows while the product,
  -- the amount or the term are missing; a negative amount or rate is refused.
  PERFORM interno.fsesion();
  PERFORM CASE WHEN p_sucursal > 0 THEN interno.fsucursalexistente(p_sucursal) END;
  PERFORM interno.fmonto(p_monto, 'el monto', true), interno.fmonto(p_tasa, 'la tasa', true);
  IF v_producto = '' OR coalesce(p_dias, 0) <= 0 OR v_monto <= 0 THEN
    RETURN;
  END IF;
  SELECT p.clasificacion, p.aplicaisr, p.retirorendimientomensual, p.descripcion INTO v_prod
    FROM productop p WHERE p.clave = v_producto;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'El producto % no existe', interno.fcita(v_producto);
  END IF;
  IF v_prod.clasificacion <> 2 THEN
    RAISE EXCEPTION 'El producto % (%) no es una inversión a plazo', v_producto, v_prod.descripcion;
  END IF;
  v_deposito := interno.fleefecha(p_fecha, 'fecha de depósito', 'AAAA-MM-DD');
  RETURN QUERY
    SELECT v_deposito + t.hasta, t.hasta - t.desde, r.bruto, r.isr, r.neto
      FROM (SELECT k AS desde, least(k + 30, p_dias) AS hasta
              FROM generate_series(0, p_dias - 1, 30) AS k
             WHERE v_prod.retirorendimientomensual
            UNION ALL
            SELECT 0, p_dias WHERE NOT v_prod.retirorendimientomensual) t
     CROSS JOIN LATERAL interno.frendimientoplazo(v_sucursal, v_monto, p_tasa, t.hasta - t.desde, v_prod.aplicaisr) r
     ORDER BY t.hasta;
END;
$$;

-- The header lines of the simulator's printouts: one row always, whatever was typed.
CREATE OR REPLACE FUNCTION public.fsimuladorprestamoencabezado(p_nombre text, p_promotor text, p_producto text,
                                                               p_monto numeric, p_noamortizaciones integer,
                                                               p_periododias integer, p_fecha text, p_tasa numeric)
RETURNS TABLE (nombre text, promotor text, tipoprestamo text, monto numeric, tasa numeric, nopagos integer,
               periododias integer, fechaentrega text, plazo integer)
LANGUAGE sql STABLE AS $$
  -- The person's name as sent, the promoter's name, the product's description, the terms.
  SELECT interno.fsesion();
  SELECT coalesce(p_nombre, ''),
         coalesce((SELECT u.nombre::text FROM usuario u WHERE u.serie = interno.fclave(coalesce(p_promotor, ''))), ''),
         coalesce((SELECT p.descripcion::text FROM productoa p WHERE p.clave = interno.fclave(coalesce(p_producto, ''))), ''),
         round(coalesce(p_monto, 0), 2), coalesce(p_tasa, 0), coalesce(p_noamortizaciones, 0),
         coalesce(p_periododias, 0), coalesce(p_fecha, ''),
         coalesce(p_noamortizaciones, 0) * coalesce(p_periododias, 0);
$$;

CREATE OR REPLACE FUNCTION public.fsimuladorcaptacionencabezado(p_nombre text, p_promotor text, p_producto text,
                                                                p_monto numeric, p_dias integer, p_fecha text,
                                                                p_tasa numeric)
RETURNS TABLE (nombre text, promotor text, tipomovimiento text, monto numeric, tasa numeric, plazo integer,
               fechadeposito text)
LANGUAGE sql STABLE AS $$
  -- The person's name as sent, the promoter's name, the savings product's description, the terms.
  SELECT interno.fsesion();
  SELECT coalesce(p_nombre, ''),
         coalesce((SELECT u.nombre::text FROM usuario u WHERE u.serie = interno.fclave(coalesce(p_promotor, ''))), ''),
         coalesce((SELECT p.descripcion::text FROM productop p WHERE p.clave = interno.fclave(coalesce(p_producto, ''))), ''),
         round(coalesce(p_monto, 0), 2), coalesce(p_tasa, 0), coalesce(p_dias, 0), coalesce(p_fecha, '');
$$;

------------------------------------------------------------------------------------------------
-- Loan applications: what the individual and group application dialogs ask while the promoter
-- captures them, the loan list, the filled forms and the amortisation tables.

CREATE OR REPLACE FUNCTION public.fcicloprestamo(p_cliente integer)
RETURNS integer LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The cycle of the client's next loan: the loans it was ever disbursed, plus one.
  PERFORM interno.fsesion();
  RETURN (SELECT count(*)::integer + 1 FROM prestamo p WHERE p.cliente = p_cliente AND p.estatus IN (3, 4, 6));
END;
$$;

CREATE OR REPLACE FUNCTION public.fcalificacionscoring(p_cliente integer)
RETURNS integer LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_vencidas integer;
  v_puntuales integer;
BEGIN
  -- 300 to 850 by the share of the client's instalments due in the last 24 months that were
  -- paid in full by their due date; 0 for a client without such instalments.
  PERFORM interno.fsesion();
  SELECT count(*)::integer,
         count(*) FILTER (WHERE a.pagocapital >= a.capital AND a.pagointeres >= a.interesnormal
                            AND a.pagoiva >= a.iva AND a.fechapago <= a.fecha)::integer
    INTO v_vencidas, v_puntuales
    FROM prestamo p JOIN amortizacion a ON a.prestamoid = p.prestamoid
   WHERE p.cliente = p_cliente AND p.estatus IN (3, 4, 6)
     AND a.fecha > current_date - interval '24 months' AND a.fecha <= current_date;
  IF v_vencidas = 0 THEN
    RETURN 0;
  END IF;
  RETURN round(300 + 550 * v_puntuales::numeric / v_vencidas)::integer;
END;
$$;

CREATE OR REPLACE FUNCTION public.fcalificacionburo(p_cliente integer)
RETURNS integer LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_dias integer;
BEGIN
  -- The client's worst lateness over the instalments due in the last 12 months (paid late, or
  -- still unpaid today): 1 none, 2 from 1 to 29 days, 3 from 30 to 59, 4 from 60 to 89, 5 more.
  PERFORM interno.fsesion();
  SELECT max(CASE WHEN a.pagocapital >= a.capital AND a.pagointeres >= a.interesnormal AND a.pagoiva >= a.iva
                  THEN coalesce(a.fechapago, a.fecha) - a.fecha
                  ELSE current_date - a.fecha END)
    INTO v_dias
    FROM prestamo p JOIN amortizacion a ON a.prestamoid = p.prestamoid
   WHERE p.cliente = p_cliente AND p.estatus IN (3, 4, 6)
     AND a.fecha > current_date - interval '12 months' AND a.fecha <= current_date;
  RETURN CASE WHEN coalesce(v_dias, 0) <= 0 THEN 1 WHEN v_dias < 30 THEN 2 WHEN v_dias < 60 THEN 3
              WHEN v_dias < 90 THEN 4 ELSE 5 END;
END;
$$;

CREATE OR REPLACE FUNCTION public.freciprocidadsolicitud(p_producto text, p_cliente text, p_monto numeric)
RETURNS numeric LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_prod record;
  v_saldo numeric;
BEGIN
  -- The savings a loan of this amount still requires of the client: the amount divided by the
  -- product's "tantos", less what the client holds in the product's reciprocity savings product;
  -- never below 0, and 0 for a product without "tantos" (or unknown).
  PERFORM interno.fsesion();
  SELECT pr.tantos, btrim(pr.cuentareciprocidad) AS ahorro INTO v_prod
    FROM productoa pr WHERE pr.clave = interno.fclave(coalesce(p_producto, ''));
  IF coalesce(v_prod.tantos, 0) = 0 OR coalesce(p_monto, 0) <= 0 THEN
    RETURN 0;
  END IF;
  SELECT coalesce(sum(k.saldo), 0) INTO v_saldo
    FROM contrato k JOIN cliente c ON c.id = k.clienteid
   WHERE c.clave = interno.fclave(coalesce(p_cliente, '')) AND btrim(c.clave) <> '' AND k.producto = v_prod.ahorro;
  RETURN greatest(round(p_monto / v_prod.tantos, 2) - v_saldo, 0);
END;
$$;

CREATE OR REPLACE FUNCTION public.savalesgrid(p_prestamoid bigint)
RETURNS TABLE (avalid integer, clienteid integer, clave text, nombre text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The guarantors of a loan with the key of those who are clients ("" for the others).
  PERFORM interno.fsesion();
  RETURN QUERY
    SELECT a.avalid, a.clienteid, coalesce(btrim(c.clave), '')::text,
           concat_ws(' ', nullif(btrim(a.nombre), ''), nullif(btrim(a.paterno), ''), nullif(btrim(a.materno), ''))
      FROM aval a LEFT JOIN cliente c ON c.id = a.clienteid
     WHERE a.prestamoid = p_prestamoid
     ORDER BY a.avalid;
END;
$$;

CREATE OR REPLACE FUNCTION public.fbuscaintegranteid(p_grupo integer, p_cliente integer)
RETURNS TABLE (id integer) LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The member id of a client in a group (its active membership first); no row when it is none.
  PERFORM interno.fsesion();
  RETURN QUERY
    SELECT i.id FROM integrante i WHERE i.grupo = p_grupo AND i.cliente = p_cliente
     ORDER BY i.activo DESC, i.id LIMIT 1;
END;
$$;

CREATE OR REPLACE FUNCTION public.sintegrantesprestamo(p_grupo integer, p_nosolicitud integer)
RETURNS TABLE (prestamoid integer, numero integer, clave text, nombre text, monto numeric, reciprocidad numeric,
               calificacionscoring integer, calificacionburo integer, ciclo integer, tipointegrante integer,
               articulo text, noserie text, factura text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The member loans of a group application, by member number: the member, the amounts, the
  -- ratings and the pledged article of each.
  PERFORM interno.fsesion();
  RETURN QUERY
    SELECT p.prestamoid, coalesce(i.numero, 0), btrim(c.clave)::text,
           interno.fnombrecliente(c.tipopersona, c.razonsocial, c.paterno, c.materno, c.nombre),
           p.monto, p.reciprocidad, round(p.calificacionscoring)::integer, p.calificacionburo, p.ciclo,
           p.tipointegrante, p.articulo::text, p.noserie::text, p.factura::text
      FROM prestamo p
      JOIN cliente c ON c.id = p.cliente
      LEFT JOIN LATERAL (SELECT g.numero FROM integrante g WHERE g.grupo = p.grupo AND g.cliente = p.cliente
                          ORDER BY g.activo DESC, g.id LIMIT 1) i ON true
     WHERE p.grupo = p_grupo AND p.nosolicitud = p_nosolicitud AND p.grupo <> 1
     ORDER BY coalesce(i.numero, 0), p.prestamoid;
END;
$$;

CREATE OR REPLACE FUNCTION public.sprestamogrid(p_sucursal integer, p_anio integer, p_periodo integer)
RETURNS TABLE (prestamoid integer, nosolicitud integer, referencia text, fecha date, estatus text, clave text,
               nombre text, monto numeric, clasificacion text, sucursal integer)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_desde date;
  v_esquemas text[];
  v_esquema text;
  v_sucursal integer;
  v_consulta text := $q$
    SELECT p.prestamoid, p.nosolicitud, p.clave::text, p.fecha, e.descripcion::text, btrim(c.clave)::text,
           interno.fnombrecliente(c.tipopersona, c.razonsocial, c.paterno, c.materno, c.nombre), p.monto,
           CASE WHEN p.grupo <> 1 THEN 'GRUPAL' ELSE coalesce(k.descripcion::text, '') END, $2
      FROM %1$I.prestamo p
      JOIN public.estatusprestamo e ON e.estatusprestamoid = p.estatus
      LEFT JOIN %1$I.cliente c ON c.id = p.cliente
      LEFT JOIN public.clasificacioncredito k ON k.clasificacioncreditoid = p.clasificacion
     WHERE p.fecha >= $1 AND p.fecha < $1 + 31 AND date_trunc('month', p.fecha) = $1$q$;
BEGIN
  -- The loans applied for in one month of one branch (0: every branch), one row per loan (each
  -- member of a group application is one, marked "GRUPAL"), by application number and id. Each
  -- row names the branch whose books hold it: ids repeat between branches, so a loan is opened
  -- by (branch, id).
  PERFORM interno.fsesion();
  PERFORM interno.fperiodovalido(p_anio, p_periodo, false);
  v_desde := make_date(p_anio, p_periodo, 1);
  IF coalesce(p_sucursal, 0) = 0 THEN
    SELECT array_agg(DISTINCT x.e) INTO v_esquemas
      FROM (SELECT interno.fesquemaactual() AS e
            UNION
            SELECT r.esquema FROM interno.fsucursalesregistradas() r
             WHERE r.esquema IN (SELECT interno.fesquemassucursal())) x;
  ELSE
    v_esquemas := ARRAY[interno.fesquemadesucursal(p_sucursal)];
  END IF;
  IF cardinality(v_esquemas) = 1 AND v_esquemas[1] = interno.fesquemaactual() THEN
    -- The session's own branch: a statement whose plan the session keeps.
    v_sucursal := interno.fsucursaldeesquema(v_esquemas[1]);
    RETURN QUERY
      SELECT p.prestamoid, p.nosolicitud, p.clave::text, p.fecha, e.descripcion::text, btrim(c.clave)::text,
             interno.fnombrecliente(c.tipopersona, c.razonsocial, c.paterno, c.materno, c.nombre), p.monto,
             CASE WHEN p.grupo <> 1 THEN 'GRUPAL' ELSE coalesce(k.descripcion::text, '') END,
             v_sucursal
        FROM prestamo p
        JOIN estatusprestamo e ON e.estatusprestamoid = p.estatus
        LEFT JOIN cliente c ON c.id = p.cliente
        LEFT JOIN clasificacioncredito k ON k.clasificacioncreditoid = p.clasificacion
       WHERE p.fecha >= v_desde AND p.fecha < (v_desde + interval '1 month')::date
       ORDER BY p.nosolicitud, p.prestamoid;
    RETURN;
  END IF;
  FOREACH v_esquema IN ARRAY v_esquemas LOOP
    CONTINUE WHEN to_regclass(format('%I.prestamo', v_esquema)) IS NULL;
    RETURN QUERY EXECUTE format(v_consulta, v_esquema) || ' ORDER BY p.nosolicitud, p.prestamoid'
      USING v_desde, interno.fsucursaldeesquema(v_esquema);
  END LOOP;
END;
$$;

-- The general data and the schedule of the amortisation tables.

CREATE OR REPLACE FUNCTION public.sgeneralesprestamo(p_prestamoid bigint)
RETURNS TABLE (clave text, prestamo text, nombre text, promotor text, monto numeric, tasanormal numeric,
               noamortizaciones integer, periododias integer, plazo integer)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- One loan's heading: client key, loan key, client, promoter, amount, yearly rate, number of
  -- payments, days between payments and days of the whole term.
  PERFORM interno.fsesion();
  RETURN QUERY
    SELECT btrim(c.clave)::text, p.clave::text,
           interno.fnombrecliente(c.tipopersona, c.razonsocial, c.paterno, c.materno, c.nombre),
           coalesce(u.nombre::text, p.promotor::text), p.monto, p.tasanormal, p.noamortizaciones, p.periododias,
           p.periododias * p.noamortizaciones
      FROM prestamo p
      LEFT JOIN cliente c ON c.id = p.cliente
      LEFT JOIN usuario u ON u.serie = p.promotor
     WHERE p.prestamoid = p_prestamoid;
END;
$$;

CREATE OR REPLACE FUNCTION public.sgeneralesprestamog(p_nosolicitud bigint)
RETURNS TABLE (clave text, prestamo text, nombre text, promotor text, monto numeric, tasanormal numeric,
               noamortizaciones integer, periododias integer, plazo integer)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- A group application's heading: group id, the application's loan key (without the member
  -- number), group name, promoter, the members' total amount and the shared terms.
  PERFORM interno.fsesion();
  RETURN QUERY
    SELECT p.grupo::text, min(split_part(p.clave, '-', 1))::text, coalesce(min(g.nombre::text), ''),
           coalesce(min(u.nombre::text), min(p.promotor::text)), sum(p.monto), min(p.tasanormal),
           min(p.noamortizaciones), min(p.periododias), min(p.periododias * p.noamortizaciones)
      FROM prestamo p
      LEFT JOIN grupo g ON g.id = p.grupo
      LEFT JOIN usuario u ON u.serie = p.promotor
     WHERE p.nosolicitud = p_nosolicitud AND p.grupo <> 1
     GROUP BY p.grupo
     ORDER BY p.grupo
     LIMIT 1;
END;
$$;

CREATE OR REPLACE FUNCTION public.samortizacion(p_prestamoid integer, p_tipo integer)
RETURNS TABLE (noamortizacion integer, prestamoid integer, saldo numeric, capital numeric, interes numeric,
               iva numeric, total numeric, fecha text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- A loan's schedule as stored (kind 0, the only one), the due date as dd/mm/yyyy.
  PERFORM interno.fsesion();
  IF coalesce(p_tipo, -1) <> 0 THEN
    RAISE EXCEPTION 'Tabla de amortización % desconocida: sólo existe la tabla 0 (la registrada)', p_tipo;
  END IF;
  RETURN QUERY
    SELECT a.noamortizacion, a.prestamoid, a.saldo, a.capital, a.interesnormal, a.iva, a.total,
           to_char(a.fecha, 'DD/MM/YYYY')
      FROM amortizacion a WHERE a.prestamoid = p_prestamoid
     ORDER BY a.noamortizacion;
END;
$$;

CREATE OR REPLACE FUNCTION public.samortizaciongrupal(p_grupo integer, p_nosolicitud integer)
RETURNS TABLE (noamortizacion integer, nosolicitud integer, saldo numeric, capital numeric, interes numeric,
               iva numeric, total numeric, fecha text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- A group application's schedule: per instalment number, the sum of its member loans'.
  PERFORM interno.fsesion();
  RETURN QUERY
    SELECT a.noamortizacion, p_nosolicitud, sum(a.saldo), sum(a.capital), sum(a.interesnormal), sum(a.iva),
           sum(a.total), to_char(min(a.fecha), 'DD/MM/YYYY')
      FROM prestamo p JOIN amortizacion a ON a.prestamoid = p.prestamoid
     WHERE p.grupo = p_grupo AND p.nosolicitud = p_nosolicitud AND p.grupo <> 1
     GROUP BY a.noamortizacion
     ORDER BY a.noamortizacion;
END;
$$;

CREATE OR REPLACE FUNCTION public.sregistroprestamo()
RETURNS TABLE (rfc text, individual text, grupal text) LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The institution's registration lines printed under the amortisation tables, by tax id.
  PERFORM interno.fsesion();
  RETURN QUERY SELECT r.rfc::text, r.individual::text, r.grupal::text FROM public.registroprestamo r ORDER BY r.orden;
END;
$$;

-- The forms pdftk fills: each returns the whole FDF with the field names of its template
-- (forms/<name>.def). A branch 0 means the loan's own.

CREATE OR REPLACE FUNCTION interno.fdatossucursal(p_sucursal integer)
RETURNS TABLE (nombre text, razonsocial text, domicilio text, municipio text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- What the forms print of a branch: name, company name, address and its municipality.
  RETURN QUERY
    SELECT s.nombre::text, s.razonsocial::text,
           concat_ws(' ', nullif(btrim(s.calle), ''), nullif(btrim(s.noexterior), ''), nullif(btrim(s.nointerior), '')),
           coalesce((SELECT m.nombremunicipio::text FROM municipio m WHERE m.municipioid = s.municipio), '')
      FROM public.sucursal s WHERE s.id = p_sucursal;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fdomiciliocliente(p_cliente integer) RETURNS text
LANGUAGE sql STABLE AS $$
  -- A client's address as one line.
  SELECT interno.fdomicilio(c.calle, c.noexterior, c.nointerior, o.nombrecolonia, m.nombremunicipio,
                            e.nombreestado, coalesce(nullif(c.cp, 0), o.codigopostal))
    FROM cliente c
    LEFT JOIN colonia o ON o.coloniaid = c.colonia
    LEFT JOIN municipio m ON m.municipioid = c.municipio
    LEFT JOIN public.estado e ON e.estadoid = c.estado
   WHERE c.id = p_cliente;
$$;

CREATE OR REPLACE FUNCTION interno.fformaindividual(p_prestamoid bigint, p_sucursal integer, p_campos text[])
RETURNS text LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_p record;
  v_s record;
  v_valores jsonb;
BEGIN
  -- The FDF of a form of one loan with the fields asked for, from everything those forms print.
  -- The loan is the session's schema's: another schema's branch would head it with its name.
  PERFORM interno.fnonulos(ARRAY['el préstamo'], ARRAY[p_prestamoid IS NULL]);
  PERFORM interno.fsucursaldesesion(p_sucursal);
  SELECT p.*, c.id AS idcliente, interno.fnombrecliente(c.tipopersona, c.razonsocial, c.paterno, c.materno, c.nombre) AS nombrecliente,
         pr.descripcion AS nombreproducto
    INTO v_p FROM prestamo p LEFT JOIN cliente c ON c.id = p.cliente JOIN productoa pr ON pr.clave = p.producto
   WHERE p.prestamoid = p_prestamoid;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'El préstamo % no existe', p_prestamoid;
  END IF;
  SELECT * INTO v_s FROM interno.fdatossucursal(CASE WHEN coalesce(p_sucursal, 0) = 0 THEN v_p.sucursalid ELSE p_sucursal END);
  v_valores := jsonb_build_object(
    'acreedor', coalesce(nullif(btrim(v_s.razonsocial), ''), v_s.nombre), 'domiciliosucursal', v_s.domicilio,
    'lugar', concat_ws(', ', nullif(v_s.municipio, ''), to_char(v_p.fecha, 'DD/MM/YYYY')),
    'prestamo', v_p.clave, 'producto', v_p.nombreproducto, 'nombre', v_p.nombrecliente,
    'domicilio', interno.fdomiciliocliente(v_p.idcliente), 'monto', interno.fimporte(v_p.monto),
    'montoletra', interno.fimporteletra(v_p.monto), 'tasanormal', to_char(v_p.tasanormal, 'FM990.00') || '%',
    'tasamoratoria', to_char(v_p.tasamoratoria, 'FM990.00') || '%', 'noamortizaciones', v_p.noamortizaciones::text,
    'periododias', v_p.periododias::text, 'fechaentrega', to_char(v_p.fechaentrega, 'DD/MM/YYYY'),
    'fechavencimiento', to_char(v_p.fechavencimiento, 'DD/MM/YYYY'));
  -- The guarantors sign under their names: the first three, in the order they were registered.
  SELECT v_valores || coalesce(jsonb_object_agg('aval' || a.n, a.nombre), '{}'::jsonb) INTO v_valores
    FROM (SELECT row_number() OVER (ORDER BY av.avalid) AS n,
                 concat_ws(' ', nullif(btrim(av.nombre), ''), nullif(btrim(av.paterno), ''),
                           nullif(btrim(av.materno), '')) AS nombre
            FROM aval av WHERE av.prestamoid = p_prestamoid) a
   WHERE a.n <= 3;
  RETURN interno.ffdf(p_campos, ARRAY(SELECT v_valores ->> c.campo FROM unnest(p_campos) WITH ORDINALITY AS c(campo, o)
                                       ORDER BY c.o));
END;
$$;

CREATE OR REPLACE FUNCTION public.fpagareindividual(p_prestamoid bigint, p_sucursal integer, p_tipo integer)
RETURNS text LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The promissory note of one loan (one member's, in a group application), with the names of
  -- the guarantors who sign it.
  PERFORM interno.fsesion();
  RETURN interno.fformaindividual(p_prestamoid, p_sucursal,
    ARRAY['prestamo', 'nombre', 'domicilio', 'monto', 'montoletra', 'tasanormal', 'tasamoratoria', 'noamortizaciones',
          'periododias', 'fechaentrega', 'fechavencimiento', 'lugar', 'acreedor', 'aval1', 'aval2', 'aval3']);
END;
$$;

CREATE OR REPLACE FUNCTION public.fcontratoindividual(p_prestamoid bigint, p_sucursal integer, p_tipo integer)
RETURNS text LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The credit contract of an individual loan.
  PERFORM interno.fsesion();
  RETURN interno.fformaindividual(p_prestamoid, p_sucursal,
    ARRAY['acreedor', 'domiciliosucursal', 'prestamo', 'producto', 'nombre', 'domicilio', 'monto', 'montoletra',
          'tasanormal', 'tasamoratoria', 'noamortizaciones', 'periododias', 'fechaentrega', 'fechavencimiento', 'lugar']);
END;
$$;

CREATE OR REPLACE FUNCTION interno.fformagrupal(p_sucursal integer, p_grupo integer, p_nosolicitud integer,
                                               p_articulos boolean) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_g record;
  v_s record;
  v_campos text[];
  v_valores text[];
  v_m record;
BEGIN
  -- The FDF of a group application's forms: the shared terms and up to ten members (with their
  -- pledged articles when asked). The application is the session's schema's, as in fformaindividual.
  PERFORM interno.fnonulos(ARRAY['la solicitud grupal'], ARRAY[p_nosolicitud IS NULL]);
  PERFORM interno.fsucursaldesesion(p_sucursal);
  SELECT min(p.grupo) AS grupo, min(g.nombre::text) AS nombregrupo, min(split_part(p.clave, '-', 1)) AS referencia,
         sum(p.monto) AS monto, min(p.tasanormal) AS tasanormal, min(p.tasamoratoria) AS tasamoratoria,
         min(p.noamortizaciones) AS noamortizaciones, min(p.periododias) AS periododias,
         min(p.fechaentrega) AS fechaentrega, min(p.fechavencimiento) AS fechavencimiento, min(p.fecha) AS fecha,
         min(pr.descripcion::text) AS producto, min(coalesce(u.nombre::text, p.promotor::text)) AS promotor,
         min(p.sucursalid) AS sucursal, count(*) AS n
    INTO v_g
    FROM prestamo p
    LEFT JOIN grupo g ON g.id = p.grupo
    JOIN productoa pr ON pr.clave = p.producto
    LEFT JOIN usuario u ON u.serie = p.promotor
   WHERE p.nosolicitud = p_nosolicitud AND p.grupo <> 1 AND (coalesce(p_grupo, 0) = 0 OR p.grupo = p_grupo);
  IF v_g.n = 0 THEN
    RAISE EXCEPTION 'La solicitud grupal % no existe', p_nosolicitud;
  END IF;
  SELECT * INTO v_s FROM interno.fdatossucursal(CASE WHEN coalesce(p_sucursal, 0) = 0 THEN v_g.sucursal ELSE p_sucursal END);
  v_campos := ARRAY['acreedor', 'lugar', 'grupo', 'solicitud', 'referencia', 'producto', 'promotor', 'monto',
                    'montoletra', 'tasanormal', 'tasamoratoria', 'noamortizaciones', 'periododias', 'fechaentrega',
                    'fechavencimiento'];
  v_valores := ARRAY[coalesce(nullif(btrim(v_s.razonsocial), ''), v_s.nombre),
                     concat_ws(', ', nullif(v_s.municipio, ''), to_char(v_g.fecha, 'DD/MM/YYYY')),
                     v_g.nombregrupo, p_nosolicitud::text, v_g.referencia, v_g.producto, v_g.promotor,
                     interno.fimporte(v_g.monto), interno.fimporteletra(v_g.monto),
                     to_char(v_g.tasanormal, 'FM990.00') || '%', to_char(v_g.tasamoratoria, 'FM990.00') || '%',
                     v_g.noamortizaciones::text, v_g.periododias::text, to_char(v_g.fechaentrega, 'DD/MM/YYYY'),
                     to_char(v_g.fechavencimiento, 'DD/MM/YYYY')];
  -- Ten member lines always, the ones without a member empty.
  FOR v_m IN SELECT n.i, m.nombre, m.monto, m.articulo
               FROM generate_series(1, 10) AS n(i)
               LEFT JOIN (SELECT row_number() OVER () AS i, s.* FROM sintegrantesprestamo(v_g.grupo, p_nosolicitud) s) m
                 ON m.i = n.i
              ORDER BY n.i LOOP
    v_campos := v_campos || ARRAY['nombre' || v_m.i, 'monto' || v_m.i];
    v_valores := v_valores || ARRAY[v_m.nombre, CASE WHEN v_m.monto IS NOT NULL THEN interno.fimporte(v_m.monto) END];
    IF p_articulos THEN
      v_campos := v_campos || ARRAY['articulo' || v_m.i];
      v_valores := v_valores || v_m.articulo;
    END IF;
  END LOOP;
  RETURN interno.ffdf(v_campos, v_valores);
END;
$$;

CREATE OR REPLACE FUNCTION public.fpagaregrupal(p_sucursal integer, p_grupo integer, p_nosolicitud bigint)
RETURNS text LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The group promissory note, signed by every member.
  PERFORM interno.fsesion();
  RETURN interno.fformagrupal(p_sucursal, p_grupo, p_nosolicitud::integer, false);
END;
$$;

CREATE OR REPLACE FUNCTION public.fcontratogrupal(p_sucursal integer, p_grupo integer, p_nosolicitud integer)
RETURNS text LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The group credit contract.
  PERFORM interno.fsesion();
  RETURN interno.fformagrupal(p_sucursal, p_grupo, p_nosolicitud, false);
END;
$$;

CREATE OR REPLACE FUNCTION public.fsolicitudgrupal(p_nosolicitud bigint)
RETURNS text LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The group application with every member's amount and pledged article.
  PERFORM interno.fsesion();
  RETURN interno.fformagrupal(0, 0, p_nosolicitud::integer, true);
END;
$$;
