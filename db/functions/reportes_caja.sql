-- The cash count and the cash-desk reports: the count of a teller's day and the analytic of a
-- range (one reading of the folios for both), the count lines, the authorisations, the folios,
-- the account statistics and the account statement.
--
-- A folio counts on its own day and series. A cancelling folio counts on the day and series of
-- who cancelled, with the rows of the folio it cancels taken back (negative amounts under their
-- own kind), so a day already counted never changes. Branch 0 reads every branch's schema.

-- The detail's rows no longer carry each movement's kind and description (only the summary
-- needs them, and it reads its own): the rows' function changes its columns and its old wrapper
-- goes.
DROP FUNCTION IF EXISTS interno.rmovscaja(integer, text, text, text);
DO $$
BEGIN
  IF EXISTS (SELECT 1 FROM pg_proc p
              WHERE p.oid = to_regprocedure('interno.rmovscajarama(text, date, date, text)')
                AND 'clase' = ANY (p.proargnames)) THEN
    DROP FUNCTION interno.rmovscajarama(text, date, date, text);
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION interno.rmovscajarama(p_esquema text, p_desde date, p_hasta date, p_serie text)
RETURNS TABLE (fecha date, folio bigint, orden bigint, tp text, clave text, serie text, factura integer,
               poliza text, deposito numeric, retiro numeric, interes numeric, moratorio numeric, iva numeric,
               concepto text)
LANGUAGE plpgsql AS $$
DECLARE
  v_ruta text := interno.frutarama(p_esquema);
BEGIN
  -- One row per movement and loan payment of the registered folios of one branch dated in the
  -- range (one series, or every series for ''): what the count's and the analytic's detail show.
  -- A cancelling folio shows the cancelled rows with their signs turned.
  RETURN QUERY
    WITH fol AS (
      SELECT f.fecha, f.folio, rtrim(f.serie)::text AS serie, f.factura,
             coalesce(f.foliocancelado, f.folio) AS origen,
             CASE WHEN f.foliocancelado IS NULL THEN 1 ELSE -1 END AS signo,
             CASE WHEN f.foliocancelado IS NULL THEN NULL
                  ELSE left('CANCELACION DEL FOLIO ' || f.foliocancelado
                            || coalesce(': ' || nullif(o.conceptocancela, ''), ''), 255) END AS cancela,
             CASE WHEN coalesce(f.poliza, 0) = 0 THEN '' ELSE coalesce(z.tipo || z.numero, '') END AS poliza
        FROM foliocaja f
        LEFT JOIN foliocaja o ON o.folio = f.foliocancelado
        LEFT JOIN poliza z ON z.id = f.poliza
       WHERE f.fecha BETWEEN p_desde AND p_hasta AND f.poliza IS NOT NULL AND (p_serie = '' OR f.serie = p_serie)
    )
    SELECT l.fecha, l.folio, m.movimientoid, m.tipo::text, btrim(k.clave)::text, l.serie, l.factura, l.poliza,
           l.signo * m.deposito, l.signo * m.retiro, 0.00::numeric, 0.00::numeric, 0.00::numeric,
           coalesce(l.cancela, m.concepto::text)
      FROM fol l
      JOIN movimiento m ON m.folio = l.origen
      LEFT JOIN cliente k ON k.id = m.clienteid
    UNION ALL
    SELECT l.fecha, l.folio, a.abonoid, 'AB', btrim(k.clave)::text, l.serie,
           CASE WHEN l.signo = 1 THEN a.factura ELSE l.factura END, l.poliza, l.signo * a.total, 0.00,
           l.signo * a.interesnormal, l.signo * a.interesmoratorio, l.signo * a.iva,
           coalesce(l.cancela, 'ABONO AL PRESTAMO ' || coalesce(nullif(btrim(r.clave), ''), r.prestamoid::text))
      FROM fol l
      JOIN abono a ON a.folio = l.origen
      JOIN prestamo r ON r.prestamoid = a.prestamoid
      LEFT JOIN cliente k ON k.id = a.clienteid;
  IF v_ruta IS NOT NULL THEN
    PERFORM set_config('search_path', v_ruta, true);
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION interno.rtabulacionrama(p_esquema text, p_desde date, p_hasta date, p_serie text)
RETURNS TABLE (fecha date, transaccion bigint, instrumentoid integer, cantidad numeric, valor numeric, importe numeric,
               instrumento text, cheque text, cuenta text, banco text, folio bigint)
LANGUAGE plpgsql AS $$
DECLARE
  v_ruta text := interno.frutarama(p_esquema);
BEGIN
  -- The count lines of one branch's registered folios in the range (a cancelling folio's lines
  -- are the cancelled count turned round).
  RETURN QUERY
    SELECT f.fecha, t.id, t.instrumento, t.cantidad, t.valor, t.importe, i.nombre::text, t.texto1::text,
           t.texto2::text, t.texto3::text, f.folio
      FROM foliocaja f
      JOIN tabulacion t ON t.transaccion = f.folio
      JOIN public.instrumento i ON i.id = t.instrumento
     WHERE f.fecha BETWEEN p_desde AND p_hasta AND f.poliza IS NOT NULL AND (p_serie = '' OR f.serie = p_serie);
  IF v_ruta IS NOT NULL THEN
    PERFORM set_config('search_path', v_ruta, true);
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION interno.rtabulacioncaja(p_sucursal integer, p_desde text, p_hasta text, p_serie text)
RETURNS TABLE (fecha date, transaccion bigint, instrumentoid integer, cantidad numeric, valor numeric, importe numeric,
               instrumento text, cheque text, cuenta text, banco text, folio bigint)
LANGUAGE plpgsql AS $$
DECLARE
  v_desde date := interno.fleefecha(p_desde, 'fecha inicial', 'AAAA-MM-DD');
  v_hasta date := interno.fleefecha(p_hasta, 'fecha final', 'AAAA-MM-DD');
BEGIN
  -- The count lines of a branch (0: every branch), range and series ('' or '<TODOS>': all).
  PERFORM interno.frangofechas(v_desde, v_hasta);
  RETURN QUERY
    SELECT r.* FROM unnest(interno.fesquemasreporte(p_sucursal)) AS e(esquema)
     CROSS JOIN LATERAL interno.rtabulacionrama(e.esquema, v_desde, v_hasta, upper(interno.fseriefiltro(p_serie))) r;
END;
$$;

CREATE OR REPLACE FUNCTION interno.rresumenrama(p_esquema text, p_desde date, p_hasta date, p_serie text)
RETURNS TABLE (clase text, deposito numeric, retiro numeric)
LANGUAGE plpgsql SET plan_cache_mode = force_custom_plan SET random_page_cost = 1.1 SET jit = off AS $$
DECLARE
  v_ruta text := interno.frutarama(p_esquema);
BEGIN
  -- One branch's totals by kind of movement over the same rows as interno.rmovscajarama, grouped
  -- at once (no client, voucher or concept to read for a summary).
  -- Planned for each call's dates: a plan kept for a day's count read a year's folios one by one.
  -- The folio register is read warm, so its folios are looked up by key (random_page_cost) for
  -- a day and hashed for a long range.
  RETURN QUERY
    WITH fol AS (
      SELECT coalesce(f.foliocancelado, f.folio) AS origen,
             CASE WHEN f.foliocancelado IS NULL THEN 1 ELSE -1 END AS signo
        FROM foliocaja f
       WHERE f.fecha BETWEEN p_desde AND p_hasta AND f.poliza IS NOT NULL AND (p_serie = '' OR f.serie = p_serie)
    )
    SELECT x.clase, sum(x.deposito), sum(x.retiro)
      FROM (SELECT CASE WHEN m.tipo IN ('DE', 'RE') THEN m.producto::text ELSE m.tipo::text END AS clase,
                   l.signo * m.deposito AS deposito, l.signo * m.retiro AS retiro
              FROM fol l JOIN movimiento m ON m.folio = l.origen
            UNION ALL
            SELECT 'AB', l.signo * a.total, 0.00 FROM fol l JOIN abono a ON a.folio = l.origen) x
     GROUP BY x.clase;
  IF v_ruta IS NOT NULL THEN
    PERFORM set_config('search_path', v_ruta, true);
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION interno.rresumencaja(p_sucursal integer, p_desde text, p_hasta text, p_serie text)
RETURNS TABLE (tp text, descripcion text, deposito numeric, retiro numeric, saldo numeric)
LANGUAGE plpgsql AS $$
DECLARE
  v_desde date := interno.fleefecha(p_desde, 'fecha inicial', 'AAAA-MM-DD');
  v_hasta date := interno.fleefecha(p_hasta, 'fecha final', 'AAAA-MM-DD');
BEGIN
  -- Totals by kind of movement: the savings products (by code), then investments,
  -- disbursements and loan payments.
  PERFORM interno.frangofechas(v_desde, v_hasta);
  RETURN QUERY
    SELECT r.clase,
           CASE r.clase WHEN 'IN' THEN 'INVERSIONES' WHEN 'DI' THEN 'DISPERSION DE CREDITOS'
                        WHEN 'AB' THEN 'ABONOS A PRESTAMOS' ELSE coalesce(min(p.descripcion)::text, r.clase) END,
           sum(r.deposito), sum(r.retiro), sum(r.deposito) - sum(r.retiro)
      FROM unnest(interno.fesquemasreporte(p_sucursal)) AS e(esquema)
     CROSS JOIN LATERAL interno.rresumenrama(e.esquema, v_desde, v_hasta, upper(interno.fseriefiltro(p_serie))) r
      LEFT JOIN public.productop p ON p.clave = r.clase
     GROUP BY r.clase
     ORDER BY CASE r.clase WHEN 'IN' THEN 1 WHEN 'DI' THEN 2 WHEN 'AB' THEN 3 ELSE 0 END, r.clase;
END;
$$;

CREATE OR REPLACE FUNCTION interno.rinstrumentoscaja(p_sucursal integer, p_desde text, p_hasta text, p_serie text)
RETURNS TABLE (instrumento text, cantidad numeric, total numeric)
LANGUAGE plpgsql AS $$
BEGIN
  -- Pieces and amount per instrument (received less paid out), in the instruments' order.
  RETURN QUERY
    SELECT min(t.instrumento), sum(t.cantidad), sum(t.importe)
      FROM interno.rtabulacioncaja(p_sucursal, p_desde, p_hasta, p_serie) t
     GROUP BY t.instrumentoid
     ORDER BY t.instrumentoid;
END;
$$;

-- The detail's rows are read by its callers' own query (they check the dates first): the rows
-- function takes dates and is written in SQL so that it is expanded into that query instead of
-- returning its rows through one more layer.
DROP FUNCTION IF EXISTS interno.rdetallecaja(integer, text, text, text);

CREATE OR REPLACE FUNCTION interno.rdetallecaja(p_sucursal integer, p_desde date, p_hasta date, p_serie text)
RETURNS TABLE (tp text, clave text, serie text, folio text, factura text, poliza text, deposito numeric,
               retiro numeric, interes numeric, moratorio numeric, iva numeric, isr numeric, ide numeric,
               total numeric, concepto text)
LANGUAGE sql STABLE AS $$
  -- The cash-desk rows of a branch (0: every branch) between two dates, both included, for one
  -- series ('' or '<TODOS>': every series): one per movement, by date, folio and the order it
  -- was written in.
  SELECT m.tp, m.clave, m.serie, m.folio::text, m.factura::text, m.poliza, m.deposito, m.retiro, m.interes,
         m.moratorio, m.iva, 0.00::numeric, 0.00::numeric, m.deposito - m.retiro, m.concepto
    FROM unnest(interno.fesquemasreporte(p_sucursal)) AS e(esquema)
   CROSS JOIN LATERAL interno.rmovscajarama(e.esquema, p_desde, p_hasta, upper(interno.fseriefiltro(p_serie))) m
   ORDER BY m.fecha, m.folio, m.tp = 'AB', m.orden;
$$;

CREATE OR REPLACE FUNCTION public.rcortecajaresumen(p_sucursal integer, p_fecha text, p_serie text)
RETURNS TABLE (tp text, descripcion text, deposito numeric, retiro numeric, saldo numeric)
LANGUAGE plpgsql AS $$
BEGIN
  -- The cash count's summary of one day.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['fecha', 'serie'], ARRAY[p_fecha, p_serie]);
  RETURN QUERY SELECT * FROM interno.rresumencaja(p_sucursal, p_fecha, p_fecha, p_serie);
END;
$$;

CREATE OR REPLACE FUNCTION public.rcortecajatabulacion(p_sucursal integer, p_fecha text, p_serie text)
RETURNS TABLE (instrumento text, cantidad numeric, total numeric)
LANGUAGE plpgsql AS $$
BEGIN
  -- The cash count's instruments of one day.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['fecha', 'serie'], ARRAY[p_fecha, p_serie]);
  RETURN QUERY SELECT * FROM interno.rinstrumentoscaja(p_sucursal, p_fecha, p_fecha, p_serie);
END;
$$;

CREATE OR REPLACE FUNCTION public.rcortecajadetalle(p_sucursal integer, p_fecha text, p_serie text)
RETURNS TABLE (tp text, clave text, serie text, folio text, factura text, poliza text, deposito numeric,
               retiro numeric, interes numeric, moratorio numeric, iva numeric, isr numeric, ide numeric,
               total numeric, concepto text)
LANGUAGE plpgsql AS $$
DECLARE
  v_fecha date := interno.fleefecha(p_fecha, 'fecha inicial', 'AAAA-MM-DD');
BEGIN
  -- The cash count's movements of one day.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['fecha', 'serie'], ARRAY[p_fecha, p_serie]);
  RETURN QUERY SELECT * FROM interno.rdetallecaja(p_sucursal, v_fecha, v_fecha, p_serie);
END;
$$;

CREATE OR REPLACE FUNCTION public.ranaliticomovsresumen(p_sucursal integer, p_desde text, p_hasta text, p_serie text)
RETURNS TABLE (tp text, descripcion text, deposito numeric, retiro numeric, saldo numeric)
LANGUAGE plpgsql AS $$
BEGIN
  -- The analytic's summary of a range: the sum of its days' counts.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['desde', 'hasta', 'serie'], ARRAY[p_desde, p_hasta, p_serie]);
  RETURN QUERY SELECT * FROM interno.rresumencaja(p_sucursal, p_desde, p_hasta, p_serie);
END;
$$;

CREATE OR REPLACE FUNCTION public.ranaliticomovstabulacion(p_sucursal integer, p_desde text, p_hasta text,
                                                           p_serie text)
RETURNS TABLE (instrumento text, cantidad numeric, total numeric)
LANGUAGE plpgsql AS $$
BEGIN
  -- The analytic's instruments of a range.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['desde', 'hasta', 'serie'], ARRAY[p_desde, p_hasta, p_serie]);
  RETURN QUERY SELECT * FROM interno.rinstrumentoscaja(p_sucursal, p_desde, p_hasta, p_serie);
END;
$$;

CREATE OR REPLACE FUNCTION public.ranaliticomovsdetalle(p_sucursal integer, p_desde text, p_hasta text, p_serie text)
RETURNS TABLE (tp text, clave text, serie text, folio text, factura text, poliza text, deposito numeric,
               retiro numeric, interes numeric, moratorio numeric, iva numeric, isr numeric, ide numeric,
               total numeric)
LANGUAGE plpgsql AS $$
DECLARE
  v_desde date := interno.fleefecha(p_desde, 'fecha inicial', 'AAAA-MM-DD');
  v_hasta date := interno.fleefecha(p_hasta, 'fecha final', 'AAAA-MM-DD');
BEGIN
  -- The analytic's movements of a range (the count's detail without its concept).
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['desde', 'hasta', 'serie'], ARRAY[p_desde, p_hasta, p_serie]);
  PERFORM interno.frangofechas(v_desde, v_hasta);
  RETURN QUERY
    SELECT d.tp, d.clave, d.serie, d.folio, d.factura, d.poliza, d.deposito, d.retiro, d.interes, d.moratorio, d.iva,
           d.isr, d.ide, d.total
      FROM interno.rdetallecaja(p_sucursal, v_desde, v_hasta, p_serie) d;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fremesarama(p_esquema text, p_fecha date, p_serie text) RETURNS numeric
LANGUAGE plpgsql AS $$
DECLARE
  v_ruta text := interno.frutarama(p_esquema);
  v_dia date;
  v_importe numeric;
BEGIN
  -- The notes and coins one branch's series counted on its last day with folios before the date.
  SELECT max(f.fecha) INTO v_dia FROM foliocaja f
   WHERE f.fecha < p_fecha AND f.poliza IS NOT NULL AND (p_serie = '' OR f.serie = p_serie);
  SELECT coalesce(sum(t.importe), 0) INTO v_importe
    FROM foliocaja f
    JOIN tabulacion t ON t.transaccion = f.folio
    JOIN public.instrumento i ON i.id = t.instrumento AND i.importe > 0
   WHERE f.fecha = v_dia AND f.poliza IS NOT NULL AND (p_serie = '' OR f.serie = p_serie);
  IF v_ruta IS NOT NULL THEN
    PERFORM set_config('search_path', v_ruta, true);
  END IF;
  RETURN v_importe;
END;
$$;

CREATE OR REPLACE FUNCTION public.fremesaanterior(p_sucursal integer, p_fecha text, p_serie text)
RETURNS TABLE (remesa numeric)
LANGUAGE plpgsql AS $$
DECLARE
  v_fecha date := interno.fleefecha(p_fecha, 'fecha', 'AAAA-MM-DD');
  v_serie text := upper(interno.fseriefiltro(p_serie));
BEGIN
  -- Always one row: the cash (note and coin lines of the count) the series counted on its last
  -- earlier day with folios, each branch's own for branch 0; 0.00 when there is none.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['fecha', 'serie'], ARRAY[p_fecha, p_serie]);
  RETURN QUERY
    SELECT coalesce(sum(interno.fremesarama(e.esquema, v_fecha, v_serie)), 0)::numeric(14,2)
      FROM unnest(interno.fesquemasreporte(p_sucursal)) AS e(esquema);
END;
$$;

CREATE OR REPLACE FUNCTION public.rtabulacion(p_sucursal integer, p_fecha text, p_serie text)
RETURNS TABLE (transaccion bigint, cantidad numeric, valor numeric, total numeric, instrumento text, cheque text,
               cuenta text, banco text, folio bigint)
LANGUAGE plpgsql AS $$
BEGIN
  -- The count lines of a day: the line, pieces, value of one, amount, the instrument, the
  -- cheque, account and bank texts and the folio. By folio and line.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['fecha', 'serie'], ARRAY[p_fecha, p_serie]);
  RETURN QUERY
    SELECT t.transaccion, t.cantidad, t.valor, t.importe, t.instrumento, t.cheque, t.cuenta, t.banco, t.folio
      FROM interno.rtabulacioncaja(p_sucursal, p_fecha, p_fecha, p_serie) t
     ORDER BY t.folio, t.transaccion;
END;
$$;

CREATE OR REPLACE FUNCTION interno.rautorizacionesrama(p_esquema text, p_desde date, p_hasta date, p_promotor text)
RETURNS TABLE (fecha date, id integer, clave text, nombre text, grupo text, prestamo text, ordinario numeric,
               moratorio numeric, retiro text, motivo text, autorizo text)
-- The kept plan from the first call: planned for a year's dates, the query hashed the whole client
-- table (200,000 clients: 650 ms against 180 ms looked up by key), and the session switched
-- between the two plans after its fifth call.
LANGUAGE plpgsql SET random_page_cost = 1.1 SET plan_cache_mode = force_generic_plan AS $$
DECLARE
  v_ruta text := interno.frutarama(p_esquema);
BEGIN
  -- One branch's authorisations dated in the range, by the promoter of their loan ('' all).
  -- The client is looked up by key for each authorisation (the tables are read warm:
  -- random_page_cost), through its movement only when it has no loan.
  RETURN QUERY
    SELECT a.fecha, a.autorizacionid, coalesce(btrim(k.clave), '')::text,
           coalesce(interno.fnombrecliente(k.tipopersona, k.razonsocial, k.nombre, k.paterno, k.materno), ''),
           coalesce(g.nombre::text, ''), coalesce(btrim(p.clave), '')::text, a.interesnormal, a.interesmoratorio,
           CASE WHEN a.permiteretiro = 1 THEN 'SI' ELSE 'NO' END, a.motivo::text, rtrim(a.serie)::text
      FROM autorizacion a
      LEFT JOIN prestamo p ON p.prestamoid = a.prestamoid
      LEFT JOIN cliente k ON k.id = coalesce(p.cliente, (SELECT m.clienteid FROM movimiento m
                                                          WHERE m.movimientoid = a.movimientoid))
      LEFT JOIN grupo g ON g.id = p.grupo AND p.grupo > 1
     WHERE a.fecha BETWEEN p_desde AND p_hasta AND (p_promotor = '' OR p.promotor = p_promotor);
  IF v_ruta IS NOT NULL THEN
    PERFORM set_config('search_path', v_ruta, true);
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION public.rautorizaciones(p_sucursal integer, p_desde text, p_hasta text, p_promotor text)
RETURNS TABLE (clave text, nombre text, grupo text, prestamo text, ordinario numeric, moratorio numeric,
               retiro text, motivo text, autorizo text)
LANGUAGE plpgsql AS $$
DECLARE
  v_desde date := interno.fleefecha(p_desde, 'fecha inicial', 'AAAA-MM-DD');
  v_hasta date := interno.fleefecha(p_hasta, 'fecha final', 'AAAA-MM-DD');
BEGIN
  -- The authorisations granted in the range, both dates included, of the loans of a promoter
  -- ('' or '<TODOS>': every promoter): client key and name, group, loan key, the normal and
  -- moratory interest granted, whether a withdrawal is allowed ("SI"/"NO"), the reason and who
  -- granted it. By date and key.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['desde', 'hasta', 'promotor'], ARRAY[p_desde, p_hasta, p_promotor]);
  PERFORM interno.frangofechas(v_desde, v_hasta);
  RETURN QUERY
    SELECT r.clave, r.nombre, r.grupo, r.prestamo, r.ordinario, r.moratorio, r.retiro, r.motivo, r.autorizo
      FROM unnest(interno.fesquemasreporte(p_sucursal)) AS e(esquema)
     CROSS JOIN LATERAL interno.rautorizacionesrama(e.esquema, v_desde, v_hasta,
                                                    upper(interno.fseriefiltro(p_promotor))) r
     ORDER BY r.fecha, r.id;
END;
$$;

CREATE OR REPLACE FUNCTION interno.rfoliosrama(p_esquema text, p_desde date, p_hasta date, p_serie text,
                                               p_estatus integer)
RETURNS TABLE (folio bigint, serie text, fecha date, poliza text, clave text, concepto text, monto numeric)
LANGUAGE plpgsql SET plan_cache_mode = force_custom_plan SET random_page_cost = 1.1 SET jit = off AS $$
DECLARE
  v_ruta text := interno.frutarama(p_esquema);
BEGIN
  -- One branch's registered folios of the range with the net of their count. What the folios
  -- moved and counted is read in one pass, each row under its folio, and grouped once per folio
  -- (no separate totals to join back). The concept of a folio in force names what it moved,
  -- alphabetically and once each ("ABONO Y DEPOSITO"): the kinds are gathered as bits per folio
  -- and spelled at the end. Planned for each call's dates (a day's folios are looked up by key,
  -- a year's read in folio order).
  RETURN QUERY
    SELECT l.folio, rtrim(l.serie)::text, l.fecha,
           CASE WHEN coalesce(l.poliza, 0) = 0 THEN '' ELSE coalesce(z.tipo || z.numero, '') END,
           coalesce(btrim(k.clave), '')::text,
           CASE WHEN l.estatus = 0 THEN l.conceptocancela::text
                WHEN l.foliocancelado IS NOT NULL THEN 'CANCELACION DEL FOLIO ' || l.foliocancelado
                ELSE concat_ws(' Y ', CASE WHEN l.clases & 16 <> 0 THEN 'ABONO' END,
                               CASE WHEN l.clases & 1 <> 0 THEN 'DEPOSITO' END,
                               CASE WHEN l.clases & 8 <> 0 THEN 'DISPERSION' END,
                               CASE WHEN l.clases & 4 <> 0 THEN 'INVERSION' END,
                               CASE WHEN l.clases & 2 <> 0 THEN 'RETIRO' END) END,
           coalesce(l.monto, 0)
      FROM (SELECT f.folio, f.serie, f.fecha, f.poliza, f.clienteid, f.estatus, f.conceptocancela, f.foliocancelado,
                   bit_or(c.clase) AS clases, sum(c.importe) AS monto
              FROM foliocaja f
              -- 1 deposit, 2 withdrawal, 4 investment, 8 disbursement, 16 loan payment, 0 a count
              -- line (its amount is the folio's net). Only a folio in force that cancels nothing
              -- shows the kinds (see the concept above).
              LEFT JOIN (SELECT m.folio, CASE m.tipo WHEN 'DE' THEN 1 WHEN 'RE' THEN 2 WHEN 'IN' THEN 4 ELSE 8 END AS clase,
                                NULL::numeric AS importe
                           FROM movimiento m
                         UNION ALL
                         SELECT a.folio, 16, NULL FROM abono a
                         UNION ALL
                         SELECT t.transaccion, 0, t.importe FROM tabulacion t) c ON c.folio = f.folio
             WHERE f.fecha BETWEEN p_desde AND p_hasta AND f.poliza IS NOT NULL AND (p_serie = '' OR f.serie = p_serie)
               AND (p_estatus NOT IN (1, 2) OR f.estatus = CASE p_estatus WHEN 1 THEN 1 ELSE 0 END)
             -- By the folio alone where it is the key (the other columns then add nothing).
             GROUP BY f.folio, f.serie, f.fecha, f.poliza, f.clienteid, f.estatus, f.conceptocancela,
                      f.foliocancelado) l
      LEFT JOIN poliza z ON z.id = l.poliza
      LEFT JOIN cliente k ON k.id = l.clienteid;
  IF v_ruta IS NOT NULL THEN
    PERFORM set_config('search_path', v_ruta, true);
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION public.rfolios(p_sucursal integer, p_desde text, p_hasta text, p_serie text,
                                          p_estatus integer)
RETURNS TABLE (folio bigint, serie text, fecha date, poliza text, clave text, concepto text, monto numeric)
LANGUAGE plpgsql AS $$
DECLARE
  v_desde date := interno.fleefecha(p_desde, 'fecha inicial', 'AAAA-MM-DD');
  v_hasta date := interno.fleefecha(p_hasta, 'fecha final', 'AAAA-MM-DD');
BEGIN
  -- The folios registered in the range, both dates included, of one series ('' or '<TODOS>':
  -- every series): folio, series, date, voucher, client key, concept (a cancelled folio's the
  -- cancellation's) and the net amount counted. Status 1: in force, 2: cancelled, else every
  -- folio. By date and folio.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['desde', 'hasta', 'serie'], ARRAY[p_desde, p_hasta, p_serie]);
  PERFORM interno.frangofechas(v_desde, v_hasta);
  RETURN QUERY
    SELECT r.* FROM unnest(interno.fesquemasreporte(p_sucursal)) AS e(esquema)
     CROSS JOIN LATERAL interno.rfoliosrama(e.esquema, v_desde, v_hasta, upper(interno.fseriefiltro(p_serie)),
                                            coalesce(p_estatus, 0)) r
     ORDER BY r.fecha, r.folio;
END;
$$;

CREATE OR REPLACE FUNCTION interno.restadisticorama(p_esquema text, p_fecha date)
RETURNS TABLE (producto text, contratos bigint, saldo numeric)
LANGUAGE plpgsql AS $$
DECLARE
  v_ruta text := interno.frutarama(p_esquema);
BEGIN
  -- One branch's contracts in force at the date by product, with their balances as of it: each
  -- contract's balance after its last movement up to the date. A contract counts when it was
  -- opened by then and is active or held money at the date.
  RETURN QUERY
    SELECT c.producto::text, count(*), sum(c.saldo)
      FROM (SELECT k.producto, k.estatus,
                   coalesce((SELECT m.saldo FROM movimiento m
                              WHERE m.contratoid = k.contratoid AND m.fecha <= p_fecha
                              ORDER BY m.movimientoid DESC LIMIT 1), 0) AS saldo
              FROM contrato k
             WHERE k.fecha <= p_fecha) c
     WHERE c.estatus = 1 OR c.saldo > 0
     GROUP BY c.producto;
  IF v_ruta IS NOT NULL THEN
    PERFORM set_config('search_path', v_ruta, true);
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION public.restadistico_ctas(p_sucursal integer, p_fecha text)
RETURNS TABLE (producto text, descripcion text, registros bigint, saldo numeric)
LANGUAGE plpgsql AS $$
DECLARE
  v_fecha date := interno.fleefecha(p_fecha, 'fecha', 'AAAA-MM-DD');
BEGIN
  -- Per savings product, the contracts in force at the date and their balances as of it. By
  -- product code.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['fecha'], ARRAY[p_fecha]);
  RETURN QUERY
    SELECT r.producto, coalesce(min(p.descripcion)::text, ''), sum(r.contratos)::bigint, sum(r.saldo)
      FROM unnest(interno.fesquemasreporte(p_sucursal)) AS e(esquema)
     CROSS JOIN LATERAL interno.restadisticorama(e.esquema, v_fecha) r
      LEFT JOIN public.productop p ON p.clave = r.producto
     GROUP BY r.producto
     ORDER BY r.producto;
END;
$$;

-- The account statement's form: client data, a line per product (opening balance, deposits,
-- withdrawals, closing balance) and a line per movement of the period.
CREATE OR REPLACE FUNCTION interno.redo_ctarama(p_esquema text, p_clave text, p_desde date, p_hasta date)
RETURNS TABLE (clienteid integer, nombre text, domicilio text, rfc text, producto text, descripcion text,
               inicial numeric, depositos numeric, retiros numeric, final numeric, movimientos text[])
LANGUAGE plpgsql AS $$
DECLARE
  v_ruta text := interno.frutarama(p_esquema);
BEGIN
  -- One branch's client of that key with, per savings product, the balances and movements of
  -- the period (a client without contracts gives one row without product).
  RETURN QUERY
    -- The key as the server writes it (never padded), so that the branch's key index finds the
    -- client: trimmed first, every client of the branch was read to find one.
    WITH cli AS (
      SELECT k.id, interno.fnombrecliente(k.tipopersona, k.razonsocial, k.nombre, k.paterno, k.materno) AS nombre,
             concat_ws(' ', nullif(btrim(k.calle), ''), nullif(btrim(k.noexterior), ''),
                       nullif('INT. ' || nullif(btrim(k.nointerior), ''), ''),
                       nullif('C.P. ' || nullif(k.cp, 0), '')) AS domicilio, btrim(k.rfc)::text AS rfc
        FROM cliente k WHERE k.clave = p_clave AND btrim(k.clave) <> ''
       ORDER BY k.id LIMIT 1
    ), ctas AS (
      SELECT c.contratoid, c.producto,
             coalesce((SELECT m.saldo FROM movimiento m WHERE m.contratoid = c.contratoid AND m.fecha < p_desde
                        ORDER BY m.movimientoid DESC LIMIT 1), 0) AS inicial,
             coalesce((SELECT m.saldo FROM movimiento m WHERE m.contratoid = c.contratoid AND m.fecha <= p_hasta
                        ORDER BY m.movimientoid DESC LIMIT 1), 0) AS final
        FROM contrato c JOIN cli ON c.clienteid = cli.id
       WHERE c.fecha <= p_hasta
    ), movs AS (
      SELECT c.producto, sum(m.deposito) AS depositos, sum(m.retiro) AS retiros,
             array_agg(format('%s  %s %s  FOLIO %s  %s  %s  SALDO %s', to_char(m.fecha, 'DD/MM/YYYY'), c.producto,
                              lpad(k.nocontrato::text, 6, '0'), m.folio,
                              CASE WHEN m.deposito > 0 THEN 'DEPOSITO' ELSE 'RETIRO' END,
                              to_char(m.deposito + m.retiro, 'FM999,999,999,990.00'),
                              to_char(m.saldo, 'FM999,999,999,990.00'))
                       ORDER BY m.fecha, m.movimientoid) AS lineas
        FROM ctas c JOIN movimiento m ON m.contratoid = c.contratoid AND m.fecha BETWEEN p_desde AND p_hasta
        JOIN contrato k ON k.contratoid = c.contratoid
       GROUP BY c.producto
    ), prod AS (
      SELECT c.producto, sum(c.inicial) AS inicial, sum(c.final) AS final FROM ctas c GROUP BY c.producto
    )
    SELECT cli.id, cli.nombre, cli.domicilio, cli.rfc, p.producto::text, coalesce(q.descripcion::text, ''),
           p.inicial, coalesce(v.depositos, 0), coalesce(v.retiros, 0), p.final, coalesce(v.lineas, '{}')
      FROM cli
      LEFT JOIN prod p ON true
      LEFT JOIN movs v ON v.producto = p.producto
      LEFT JOIN public.productop q ON q.clave = p.producto
     WHERE p.producto IS NULL OR p.inicial <> 0 OR p.final <> 0 OR v.producto IS NOT NULL
     ORDER BY p.producto;
  IF v_ruta IS NOT NULL THEN
    PERFORM set_config('search_path', v_ruta, true);
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION public.redo_cta(p_sucursal integer, p_clave text, p_ejercicio integer, p_periodo integer)
RETURNS TABLE (fdf text)
LANGUAGE plpgsql AS $$
DECLARE
  -- The form holds this many product lines and movement lines.
  c_productos constant integer := 8;
  c_lineas constant integer := 30;
  v_clave text := interno.fclave(coalesce(p_clave, ''));
  v_desde date;
  v_hasta date;
  v_campos text[];
  v_valores text[];
  v_r record;
  v_n integer := 0;
  v_movs text[] := '{}';
  v_encontrado boolean := false;
  v_esquema text;
  v_meses constant text[] := ARRAY['ENERO', 'FEBRERO', 'MARZO', 'ABRIL', 'MAYO', 'JUNIO', 'JULIO', 'AGOSTO',
                                   'SEPTIEMBRE', 'OCTUBRE', 'NOVIEMBRE', 'DICIEMBRE'];
BEGIN
  -- The account statement of a client (by key, in the branch or, for 0, the first branch that
  -- has it) for one month: the FDF text that fills "estadocuenta.pdf" with the client's data
  -- and, per savings product, the opening balance, the month's deposits and withdrawals and the
  -- closing balance, then the month's movements.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['clave'], ARRAY[p_clave]);
  IF v_clave = '' THEN
    RAISE EXCEPTION 'No ha especificado la clave del cliente';
  ELSIF coalesce(p_periodo, 0) NOT BETWEEN 1 AND 12 THEN
    RAISE EXCEPTION 'El periodo % no es un mes: escriba un número de 1 a 12', coalesce(p_periodo, 0);
  ELSIF coalesce(p_ejercicio, 0) NOT BETWEEN 1900 AND 9999 THEN
    RAISE EXCEPTION 'El ejercicio % no es válido: escriba el año con cuatro cifras', coalesce(p_ejercicio, 0);
  END IF;
  v_desde := make_date(p_ejercicio, p_periodo, 1);
  v_hasta := (v_desde + interval '1 month')::date - 1;
  v_campos := ARRAY['clave', 'nombre', 'domicilio', 'rfc', 'periodo', 'desde', 'hasta'];
  FOREACH v_esquema IN ARRAY interno.fesquemasreporte(p_sucursal) LOOP
    EXIT WHEN v_encontrado;
    FOR v_r IN SELECT * FROM interno.redo_ctarama(v_esquema, v_clave, v_desde, v_hasta) LOOP
    IF NOT v_encontrado THEN
      v_encontrado := true;
      v_valores := ARRAY[v_clave, v_r.nombre, v_r.domicilio, v_r.rfc, v_meses[p_periodo] || ' ' || p_ejercicio,
                         to_char(v_desde, 'DD/MM/YYYY'), to_char(v_hasta, 'DD/MM/YYYY')];
    END IF;
    IF v_r.producto IS NOT NULL THEN
      v_n := v_n + 1;
      IF v_n > c_productos THEN
        RAISE EXCEPTION 'El cliente % tiene más de % productos: el estado de cuenta no los puede mostrar todos',
          v_clave, c_productos;
      END IF;
      v_campos := v_campos || ARRAY['producto' || v_n, 'inicial' || v_n, 'depositos' || v_n, 'retiros' || v_n,
                                    'final' || v_n];
      v_valores := v_valores || ARRAY[v_r.producto || ' ' || v_r.descripcion,
                                      to_char(v_r.inicial, 'FM999,999,999,990.00'),
                                      to_char(v_r.depositos, 'FM999,999,999,990.00'),
                                      to_char(v_r.retiros, 'FM999,999,999,990.00'),
                                      to_char(v_r.final, 'FM999,999,999,990.00')];
      v_movs := v_movs || v_r.movimientos;
    END IF;
    END LOOP;
  END LOOP;
  IF NOT v_encontrado THEN
    RAISE EXCEPTION 'No existe el cliente con clave %', interno.fcita(v_clave);
  END IF;
  IF cardinality(v_movs) > c_lineas THEN
    v_movs := v_movs[1:c_lineas - 1] || format('... Y %s MOVIMIENTOS MAS', cardinality(v_movs) - c_lineas + 1);
  END IF;
  FOR i IN 1 .. cardinality(v_movs) LOOP
    v_campos := v_campos || ('movimiento' || i);
    v_valores := v_valores || v_movs[i];
  END LOOP;
  RETURN QUERY SELECT interno.ffdf(v_campos, v_valores);
END;
$$;
