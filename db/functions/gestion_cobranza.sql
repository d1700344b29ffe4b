-- Collection work of a branch: the collection items of a period with their cards, the expected
-- collection of a period and the overdue portfolio at a date.
--
-- An instalment's payments are those the cash desk keeps on it (its paid principal, interest and
-- IVA), which is the loan position at today (interno.fposicionamortizaciones); the overdue
-- portfolio is read from the position at its date (interno.fposicionprestamos).

------------------------------------------------------------------------------------------------
-- Collection items and cards.

CREATE OR REPLACE FUNCTION public.rgestion(p_sucursal integer, p_desde text, p_hasta text, p_clave1 text,
                                           p_clave2 text, p_producto text, p_estatus text, p_promotor text)
RETURNS TABLE (id bigint, promotor text, grupo text, clave text, nombre text, fecha date, hora text,
               capital numeric, interes numeric, iva numeric, total numeric, estatus text, sucursal integer)
LANGUAGE plpgsql STABLE SET jit = off AS $$
DECLARE
  v_desde date := interno.fleefecha(p_desde, 'fecha inicial', 'AAAA-MM-DD');
  v_hasta date := interno.fleefecha(p_hasta, 'fecha final', 'AAAA-MM-DD');
  v_estatus text := upper(btrim(coalesce(p_estatus, '')));
  v_sql text;
BEGIN
  -- The collection items of a period: one row per instalment due in it of a disbursed loan, by
  -- promoter, group, key and due date. The id is the instalment's, the hour the group's payment
  -- hour; the last column is the paid mark: '1' once the instalment is fully paid, else '0'
  -- (the amount paid was read by its integer part, and a paid instalment under 1.00 showed unpaid).
  -- After it, the branch whose books hold the instalment: ids repeat between branches, so a card
  -- is asked for by (instalment, branch).
  -- p_estatus PAGADO keeps only the fully paid ones, NO PAGADO only the others.
  PERFORM interno.fsesion();
  PERFORM interno.frangofechas(v_desde, v_hasta);
  IF v_estatus NOT IN ('', '<TODOS>', 'PAGADO', 'NO PAGADO') THEN
    RAISE EXCEPTION 'El estatus "%" no es PAGADO, NO PAGADO ni <TODOS>', p_estatus;
  END IF;
  v_sql := interno.freportesucursales(p_sucursal, $q$
    SELECT a.amortizacionid AS id, p.promotor::text AS promotor, coalesce(g.nombre, '')::text AS grupo,
           btrim(k.clave)::text AS clave,
           interno.fnombrecliente(k.tipopersona, k.razonsocial, k.nombre, k.paterno, k.materno) AS nombre,
           a.fecha, coalesce(g.horapago, '')::text AS hora, a.capital, a.interesnormal AS interes, a.iva,
           a.capital + a.interesnormal + a.iva AS total,
           a.pagocapital >= a.capital AND a.pagointeres >= a.interesnormal AND a.pagoiva >= a.iva AS pagada,
           (SELECT interno.fsucursaldeesquema(%1$L)) AS sucursal
      FROM %1$I.amortizacion a
      JOIN %1$I.prestamo p ON p.prestamoid = a.prestamoid
      JOIN %1$I.cliente k ON k.id = p.cliente
      LEFT JOIN %1$I.grupo g ON g.id = p.grupo AND p.grupo > 1
     WHERE a.fecha BETWEEN $1 AND $2 AND p.estatus IN (3, 4, 6)
       AND ($3 = '' OR k.clave >= $3) AND ($4 = '' OR k.clave <= $4)
       AND ($5 = '' OR p.producto = $5) AND ($6 = '' OR p.promotor = $6)$q$);
  IF v_sql = '' THEN
    RETURN;
  END IF;
  RETURN QUERY EXECUTE $q$
    SELECT r.id, r.promotor, r.grupo, r.clave, r.nombre, r.fecha, r.hora, r.capital, r.interes, r.iva, r.total,
           CASE WHEN r.pagada THEN '1' ELSE '0' END, r.sucursal
      FROM ($q$ || v_sql || $q$) r
     WHERE $7 IN ('', '<TODOS>') OR ($7 = 'PAGADO') = r.pagada
     ORDER BY r.promotor, r.grupo, r.clave, r.fecha, r.id, r.sucursal$q$
    USING v_desde, v_hasta, interno.fclave(coalesce(p_clave1, '')), interno.fclave(coalesce(p_clave2, '')), upper(interno.fseriefiltro(p_producto)),
          upper(interno.fseriefiltro(p_promotor)), v_estatus;
END;
$$;

CREATE OR REPLACE FUNCTION public.fcedulacobranza(p_amortizacion integer, p_sucursal integer)
RETURNS TABLE (fdf text) LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_sql text;
  v_cuantas integer;
  v_fdf text;
  v_sucursales text;
BEGIN
  -- The FDF text of one collection card (cedulacobranza.pdf): the instalment of a collection item
  -- with its loan, client, group and what is still owed of it, read in the branch of the item's
  -- row (rgestion's last column). With 0 every branch is read, and an instalment id that more
  -- than one branch holds is refused: ids repeat between branches, and the card of one is no
  -- card of the other.
  PERFORM interno.fsesion();
  v_sql := interno.freportesucursales(p_sucursal, $q$
    SELECT coalesce((SELECT r.nombre FROM public.sucursal r WHERE r.id = interno.fsucursaldeesquema(%1$L)),
                    upper(%1$L)) AS rama,
      interno.ffdf(
        ARRAY['sucursal', 'promotor', 'grupo', 'hora', 'clave', 'nombre', 'calle', 'telefono', 'prestamo',
              'amortizacion', 'fechavencimiento', 'capital', 'interes', 'iva', 'total', 'pendiente', 'fecha'],
        ARRAY[s.nombre, btrim(p.promotor || ' ' || coalesce(u.nombre, '')), coalesce(g.nombre, ''),
              coalesce(g.horapago, ''), btrim(k.clave),
              interno.fnombrecliente(k.tipopersona, k.razonsocial, k.nombre, k.paterno, k.materno),
              concat_ws(' ', nullif(btrim(k.calle), ''), nullif(btrim(k.noexterior), ''),
                        'INT. ' || nullif(btrim(k.nointerior), '')),
              btrim(k.telefonocasa), p.clave, a.noamortizacion || ' DE ' || p.noamortizaciones,
              to_char(a.fecha, 'DD/MM/YYYY'), to_char(a.capital, 'FM999,999,990.00'),
              to_char(a.interesnormal, 'FM999,999,990.00'), to_char(a.iva, 'FM999,999,990.00'),
              to_char(a.capital + a.interesnormal + a.iva, 'FM999,999,990.00'),
              to_char(a.capital + a.interesnormal + a.iva - a.pagocapital - a.pagointeres - a.pagoiva,
                      'FM999,999,990.00'),
              to_char(current_date, 'DD/MM/YYYY')]) AS fdf
        FROM %1$I.amortizacion a
        JOIN %1$I.prestamo p ON p.prestamoid = a.prestamoid
        JOIN %1$I.cliente k ON k.id = p.cliente
        LEFT JOIN %1$I.grupo g ON g.id = p.grupo AND p.grupo > 1
        LEFT JOIN public.sucursal s ON s.id = p.sucursalid
        LEFT JOIN public.usuario u ON u.serie = p.promotor
       WHERE a.amortizacionid = $1$q$);
  IF v_sql <> '' THEN
    EXECUTE 'SELECT count(*)::integer, min(c.fdf), string_agg(c.rama, '', '' ORDER BY c.rama) FROM ('
            || v_sql || ') c'
      INTO v_cuantas, v_fdf, v_sucursales USING p_amortizacion;
  END IF;
  IF v_cuantas > 1 THEN
    RAISE EXCEPTION 'La amortización % está en varias sucursales (%): pida la cédula con la sucursal del renglón',
      p_amortizacion, v_sucursales;
  ELSIF v_fdf IS NULL THEN
    RAISE EXCEPTION 'No existe la amortización % de la cédula de cobranza', coalesce(p_amortizacion::text, '(sin número)');
  END IF;
  RETURN QUERY SELECT v_fdf;
END;
$$;

------------------------------------------------------------------------------------------------
-- Expected collection of a period.

CREATE OR REPLACE FUNCTION public.rcobranzaesperada(p_sucursal integer, p_clave1 text, p_clave2 text, p_desde text,
                                                    p_hasta text, p_clasificacion integer, p_producto text,
                                                    p_promotor text, p_agrupar integer)
RETURNS TABLE (fecha date, clave text, nombre text, grupo text, monto numeric, capital numeric, interes numeric,
               pagototal numeric, pagado numeric, promotor text, diferencia numeric)
LANGUAGE plpgsql STABLE SET jit = off AS $$
DECLARE
  v_desde date := interno.fleefecha(p_desde, 'fecha inicial', 'AAAA-MM-DD');
  v_hasta date := interno.fleefecha(p_hasta, 'fecha final', 'AAAA-MM-DD');
  v_sql text;
BEGIN
  -- What the portfolio was due to bring in during a period: a row per instalment due in it of a
  -- disbursed loan, with the loan's amount, the instalment's principal and interest, its total with
  -- IVA, what has been paid of that total and what is still missing (total - paid). With
  -- p_agrupar 1 the members of a group application due the same day are summed into one row under
  -- the group's name.
  PERFORM interno.fsesion();
  PERFORM interno.frangofechas(v_desde, v_hasta);
  v_sql := interno.freportesucursales(p_sucursal, $q$
    SELECT a.fecha, btrim(k.clave)::text AS clave,
           interno.fnombrecliente(k.tipopersona, k.razonsocial, k.nombre, k.paterno, k.materno) AS nombre,
           coalesce(g.nombre, '')::text AS grupo, p.monto, a.capital, a.interesnormal AS interes,
           a.capital + a.interesnormal + a.iva AS pagototal, a.pagocapital + a.pagointeres + a.pagoiva AS pagado,
           p.promotor::text AS promotor, a.amortizacionid,
           CASE WHEN p.grupo > 1 THEN %1$L || ':' || p.grupo || ':' || p.nosolicitud
                ELSE %1$L || ':' || p.prestamoid END AS llave
      FROM %1$I.amortizacion a
      JOIN %1$I.prestamo p ON p.prestamoid = a.prestamoid
      JOIN %1$I.cliente k ON k.id = p.cliente
      LEFT JOIN %1$I.grupo g ON g.id = p.grupo AND p.grupo > 1
     WHERE a.fecha BETWEEN $1 AND $2 AND p.estatus IN (3, 4, 6)
       AND ($3 = '' OR k.clave >= $3) AND ($4 = '' OR k.clave <= $4)
       AND ($5::integer IS NULL OR p.clasificacion = $5) AND ($6 = '' OR p.producto = $6)
       AND ($7 = '' OR p.promotor = $7)$q$);
  IF v_sql = '' THEN
    RETURN;
  END IF;
  -- Ungrouped, every instalment is a row of its own: it is read as it is, not grouped by itself.
  RETURN QUERY EXECUTE $q$
    WITH r AS (SELECT * FROM ($q$ || v_sql || $q$) r0),
    f AS ($q$ || CASE WHEN coalesce(p_agrupar, 0) = 1 THEN $q$
      SELECT r.fecha, CASE WHEN count(*) > 1 THEN '' ELSE min(r.clave) END AS clave,
             CASE WHEN count(*) > 1 THEN min(r.grupo) ELSE min(r.nombre) END AS nombre, min(r.grupo) AS grupo,
             sum(r.monto) AS monto, sum(r.capital) AS capital, sum(r.interes) AS interes,
             sum(r.pagototal) AS pagototal, sum(r.pagado) AS pagado, min(r.promotor) AS promotor
        FROM r
       GROUP BY r.fecha, CASE WHEN $8 = 1 THEN r.llave ELSE r.amortizacionid::text || ':' || r.llave END$q$
    ELSE $q$
      SELECT r.fecha, r.clave, r.nombre, r.grupo, r.monto, r.capital, r.interes, r.pagototal, r.pagado, r.promotor
        FROM r$q$ END || $q$
    )
    SELECT f.fecha, f.clave, f.nombre, f.grupo, f.monto, f.capital, f.interes, f.pagototal, f.pagado, f.promotor,
           f.pagototal - f.pagado
      FROM f ORDER BY f.promotor, f.grupo, f.clave, f.fecha$q$
    USING v_desde, v_hasta, interno.fclave(coalesce(p_clave1, '')), interno.fclave(coalesce(p_clave2, '')),
          interno.fposicionfiltro('clasificacioncredito', p_clasificacion), upper(interno.fseriefiltro(p_producto)),
          upper(interno.fseriefiltro(p_promotor)), coalesce(p_agrupar, 0);
END;
$$;

------------------------------------------------------------------------------------------------
-- Overdue portfolio at a date.

CREATE OR REPLACE FUNCTION public.rcarteravencida(p_sucursal integer, p_fecha text, p_clave1 text, p_clave2 text,
                                                  p_clasificacion integer, p_producto text, p_promotor text)
RETURNS TABLE (prestamoid integer, clienteid integer, promotor text, grupo text, prestamo text, clave text,
               nombre text, entrega date, vencimiento date, monto numeric, saldo numeric,
               importeamortizacion numeric, atraso integer, amortizacionesvencidas integer,
               capitalvencido numeric, interesvencido numeric, ivavencido numeric, totalpago numeric,
               garantia numeric, capitalriesgo numeric)
LANGUAGE plpgsql STABLE SET jit = off AS $$
DECLARE
  v_fecha date := interno.fleefecha(p_fecha, 'fecha del reporte', 'AAAA-MM-DD');
  v_sql text;
BEGIN
  -- The loans open at a date with an instalment overdue then, from the loan position at that date:
  -- days past due, overdue instalments with their principal, interest and IVA, the payment that
  -- settles them (those plus the default interest and its IVA), the cash collateral
  -- (interno.fgarantiasliquidas, up to the loan's balance) and the
  -- principal at risk (balance - collateral).
  PERFORM interno.fsesion();
  v_sql := interno.freportesucursales(p_sucursal, $q$
    SELECT p.prestamoid, p.cliente AS clienteid, p.promotor::text AS promotor, coalesce(g.nombre, '')::text AS grupo,
           p.clave::text AS prestamo, btrim(k.clave)::text AS clave,
           interno.fnombrecliente(k.tipopersona, k.razonsocial, k.nombre, k.paterno, k.materno) AS nombre,
           p.fechaentrega, p.fechavencimiento, p.monto, x.saldo,
           x.capitalamortizacion + x.interesamortizacion + x.ivaamortizacion AS importe, x.diasatraso,
           x.amortizacionesvencidas, x.capitalvencido, x.interesvencido, x.ivavencido,
           x.capitalvencido + x.interesvencido + x.ivavencido + x.moratorio + x.ivamoratorio AS totalpago,
           least(x.saldo, coalesce(gq.garantia, 0)) AS garantia
      FROM interno.fposicionprestamos(%1$L, $1) x
      JOIN %1$I.prestamo p ON p.prestamoid = x.prestamoid
      LEFT JOIN interno.fgarantiasliquidas(%1$L, $1) gq ON gq.prestamoid = p.prestamoid
      JOIN %1$I.cliente k ON k.id = p.cliente
      LEFT JOIN %1$I.grupo g ON g.id = p.grupo AND p.grupo > 1
     WHERE x.saldo > 0 AND x.amortizacionesvencidas > 0
       AND ($2 = '' OR k.clave >= $2) AND ($3 = '' OR k.clave <= $3)
       AND ($4::integer IS NULL OR p.clasificacion = $4) AND ($5 = '' OR p.producto = $5)
       AND ($6 = '' OR p.promotor = $6)$q$);
  IF v_sql = '' THEN
    RETURN;
  END IF;
  RETURN QUERY EXECUTE $q$
    SELECT r.prestamoid, r.clienteid, r.promotor, r.grupo, r.prestamo, r.clave, r.nombre, r.fechaentrega,
           r.fechavencimiento, r.monto, r.saldo, r.importe, r.diasatraso, r.amortizacionesvencidas, r.capitalvencido,
           r.interesvencido, r.ivavencido, r.totalpago, greatest(r.garantia, 0), r.saldo - greatest(r.garantia, 0)
      FROM ($q$ || v_sql || $q$) r
     ORDER BY r.promotor, r.grupo, r.clave, r.prestamo$q$
    USING v_fecha, interno.fclave(coalesce(p_clave1, '')), interno.fclave(coalesce(p_clave2, '')),
          interno.fposicionfiltro('clasificacioncredito', p_clasificacion), upper(interno.fseriefiltro(p_producto)),
          upper(interno.fseriefiltro(p_promotor));
END;
$$;
