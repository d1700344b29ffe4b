-- Administration reports: the access log of the users, what the users did in the branches and
-- the sessions open on the database. They reveal other users' work, so each one asks for the
-- module of the option that shows it.

CREATE OR REPLACE FUNCTION interno.fseriefiltro(p_usuario text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  -- The user filter of a report: a series (or a product's key) as interno.fclave keeps it, or ''
  -- for every user ("<TODOS>", blank or null).
  SELECT CASE WHEN btrim(coalesce(p_usuario, '')) IN ('', '<TODOS>') THEN '' ELSE interno.fclave(p_usuario) END;
$$;

CREATE OR REPLACE FUNCTION public.rlogacceso(p_usuario text, p_desde text, p_hasta text)
RETURNS TABLE (usuario text, fecha timestamp, modulo text, acceso integer)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_desde timestamptz := interno.fleefecha(p_desde, 'fecha inicial', 'AAAA-MM-DD');
  v_hasta timestamptz := interno.fleefecha(p_hasta, 'fecha final', 'AAAA-MM-DD') + 1;
  v_serie text := interno.fseriefiltro(p_usuario);
BEGIN
  -- The access log of one user (a series; every user for "<TODOS>" or blank) between two dates,
  -- both included, oldest first: the user's series and name, the moment to the second in the
  -- server's local time, what was asked for (the start of a session or a module) and whether the
  -- server let the user in (1) or not (0).
  -- One statement for every user's rows and one for a user's. Every user's are planned for each
  -- call's dates (a day and a year of every user want different plans, and planning costs little
  -- beside them); a user's keep one plan for the session, by the series index, right whatever the
  -- dates: planned again at every call, they spent more on planning than on reading a year.
  PERFORM interno.fsesion();
  PERFORM interno.frangofechas(v_desde::date, (v_hasta - interval '1 day')::date);
  IF v_serie = '' THEN
    RETURN QUERY EXECUTE
    $q$SELECT b.usuario, b.momento, b.modulo, b.acceso FROM interno.vbitacora b
        WHERE b.fecha >= $1 AND b.fecha < $2
        ORDER BY b.fecha, b.id$q$
    USING v_desde, v_hasta;
  ELSE
    RETURN QUERY
    SELECT b.usuario, b.momento, b.modulo, b.acceso FROM interno.vbitacora b
     WHERE b.serie = v_serie::bpchar AND b.fecha >= v_desde AND b.fecha < v_hasta
     ORDER BY b.fecha, b.id;
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION interno.factividadesesquema(p_esquema text) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  -- One kind of work: its number, its date, the series of who did it, its amount (null when it
  -- has none), from where and which rows.
  -- $1 from, $2 to, $3 series ('' every user), $4 branch (0 every branch).
  v_fila constant text := 'SELECT %s AS tipo, %s AS fecha, %s AS quien, %s AS importe FROM %s WHERE %s';
  v_dia constant text := '%1$s BETWEEN $1 AND $2';
  v_momento constant text := '%1$s >= $1::timestamptz AND %1$s < ($2 + 1)::timestamptz';
  v_sucursal constant text := '($4 = 0 OR %s = $4)';
  v_serie constant text := '($3 = '''' OR rtrim(%s) = $3)';
  -- A cancellation names its user by series or by login role: the series of either.
  v_quien constant text := 'coalesce(rtrim(us.serie), rtrim(ul.serie), rtrim(%1$s))';
  v_usuarios constant text := ' LEFT JOIN public.usuario us ON us.serie = rtrim(%1$s)::bpchar'
                              ' LEFT JOIN public.usuario ul ON interno.fmismologin(ul.usuarioid, rtrim(%1$s))';
  v_partes text[] := '{}';
  v_caja boolean := to_regclass(format('%I.foliocaja', p_esquema)) IS NOT NULL;
BEGIN
  -- The user-activity rows one branch schema keeps, as one query over the tables it has: the
  -- journal vouchers, the bank movements, the cash desk's movements, loan payments and cancelled
  -- folios, the loan applications and the client status changes. A table the schema lacks (the
  -- cash desk's come with its own migrations) is left out.
  IF to_regclass(format('%I.poliza', p_esquema)) IS NOT NULL THEN
    v_partes := v_partes
      || format(v_fila, '10', 'z.fechaalta::date', 'rtrim(z.serie)', 'NULL::numeric', format('%I.poliza z', p_esquema),
                concat_ws(' AND ', format(v_momento, 'z.fechaalta'), format(v_sucursal, 'z.sucursal'),
                          format(v_serie, 'z.serie')))
      || format(v_fila, '11', 'z.fechacancela::date', format(v_quien, 'z.usuariocancela'), 'NULL::numeric',
                format('%I.poliza z', p_esquema) || format(v_usuarios, 'z.usuariocancela'),
                concat_ws(' AND ', 'z.estatus = 0', format(v_momento, 'z.fechacancela'),
                          format(v_sucursal, 'z.sucursal'), format(v_serie, format(v_quien, 'z.usuariocancela'))));
  END IF;
  IF to_regclass(format('%I.movibanco', p_esquema)) IS NOT NULL THEN
    v_partes := v_partes
      || format(v_fila, '20', 'b.fecha', 'rtrim(b.serie)', 'NULL::numeric', format('%I.movibanco b', p_esquema),
                concat_ws(' AND ', format(v_dia, 'b.fecha'), format(v_sucursal, 'b.sucursal'),
                          format(v_serie, 'b.serie')))
      || format(v_fila, '21', 'b.fechacancela::date', format(v_quien, 'b.usuariocancela'), 'NULL::numeric',
                format('%I.movibanco b', p_esquema) || format(v_usuarios, 'b.usuariocancela'),
                concat_ws(' AND ', 'b.estatus = 0', format(v_momento, 'b.fechacancela'),
                          format(v_sucursal, 'b.sucursal'), format(v_serie, format(v_quien, 'b.usuariocancela'))));
  END IF;
  IF v_caja AND to_regclass(format('%I.movimiento', p_esquema)) IS NOT NULL THEN
    v_partes := v_partes
      || format(v_fila, 'CASE m.tipo WHEN ''DE'' THEN 30 WHEN ''RE'' THEN 31 WHEN ''IN'' THEN 32 ELSE 33 END',
                'm.fecha', 'rtrim(m.serie)', 'm.deposito + m.retiro',
                format('%1$I.movimiento m JOIN %1$I.foliocaja f ON f.folio = m.folio', p_esquema),
                concat_ws(' AND ', format(v_dia, 'm.fecha'), format(v_sucursal, 'f.sucursal'),
                          format(v_serie, 'm.serie')));
  END IF;
  IF v_caja AND to_regclass(format('%I.abono', p_esquema)) IS NOT NULL THEN
    v_partes := v_partes
      || format(v_fila, '34', 'a.fecha', 'rtrim(a.serie)', 'a.total',
                format('%1$I.abono a JOIN %1$I.foliocaja f ON f.folio = a.folio', p_esquema),
                concat_ws(' AND ', format(v_dia, 'a.fecha'), format(v_sucursal, 'f.sucursal'),
                          format(v_serie, 'a.serie')));
  END IF;
  IF v_caja THEN
    v_partes := v_partes
      || format(v_fila, '35', 'f.fechacancela::date', format(v_quien, 'f.usuariocancela'), 'NULL::numeric',
                format('%I.foliocaja f', p_esquema) || format(v_usuarios, 'f.usuariocancela'),
                concat_ws(' AND ', 'f.estatus = 0', format(v_momento, 'f.fechacancela'),
                          format(v_sucursal, 'f.sucursal'), format(v_serie, format(v_quien, 'f.usuariocancela'))));
  END IF;
  IF to_regclass(format('%I.prestamo', p_esquema)) IS NOT NULL THEN
    v_partes := v_partes
      || format(v_fila, '40', 'p.fecha', 'rtrim(p.usuario)', 'p.monto', format('%I.prestamo p', p_esquema),
                concat_ws(' AND ', format(v_dia, 'p.fecha'), format(v_sucursal, 'p.sucursalid'),
                          format(v_serie, 'p.usuario')));
  END IF;
  IF to_regclass(format('%I.clienteestatus', p_esquema)) IS NOT NULL THEN
    v_partes := v_partes
      || format(v_fila, '50 + h.estatus', 'h.fecha', 'rtrim(h.usuario)', 'NULL::numeric',
                format('%1$I.clienteestatus h JOIN %1$I.cliente c ON c.id = h.cliente', p_esquema),
                concat_ws(' AND ', format(v_dia, 'h.fecha'), format(v_sucursal, 'c.sucursal'),
                          format(v_serie, 'h.usuario')));
  END IF;
  RETURN array_to_string(v_partes, E'\nUNION ALL\n');
END;
$$;

CREATE OR REPLACE FUNCTION public.ractusuario(p_sucursal integer, p_desde text, p_hasta text, p_usuario text)
RETURNS TABLE (fecha date, usuario text, actividad text)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_desde date := interno.fleefecha(p_desde, 'fecha inicial', 'AAAA-MM-DD');
  v_hasta date := interno.fleefecha(p_hasta, 'fecha final', 'AAAA-MM-DD');
  v_serie text := interno.fseriefiltro(p_usuario);
  v_sucursal integer := coalesce(p_sucursal, 0);
  v_esquemas text[];
  v_partes text[] := '{}';
  v_esquema text;
  v_parte text;
BEGIN
  -- What the users did between two dates, both included, in one branch (0: every branch): one
  -- row per day, user and kind of work, with how many and, for money, how much. Each row comes
  -- from the series the work was registered under (cancellations from who cancelled). Days in
  -- order, then users by series.
  PERFORM interno.fsesion();
  PERFORM interno.frangofechas(v_desde, v_hasta);
  IF v_sucursal = 0 THEN
    -- Every branch: the books of the session's branch and of every registered branch.
    SELECT array_agg(DISTINCT e) INTO v_esquemas
      FROM (SELECT interno.fesquemaactual() AS e
            UNION
            SELECT r.esquema FROM interno.fsucursalesregistradas() r
             WHERE r.esquema IN (SELECT interno.fesquemassucursal())) x;
  ELSE
    v_esquemas := ARRAY[interno.fesquemadesucursal(v_sucursal)];
  END IF;
  FOREACH v_esquema IN ARRAY v_esquemas LOOP
    v_parte := interno.factividadesesquema(v_esquema);
    IF v_parte <> '' THEN
      v_partes := v_partes || v_parte;
    END IF;
  END LOOP;
  IF cardinality(v_partes) = 0 OR v_hasta < v_desde THEN
    RETURN;
  END IF;

  RETURN QUERY EXECUTE format($q$
    WITH hecho AS (
      %s
    ), resumen AS (
      SELECT h.fecha, h.quien AS serie, h.tipo, count(*) AS veces, sum(h.importe) AS importe
        FROM hecho h
       GROUP BY 1, 2, 3
    )
    SELECT r.fecha,
           r.serie || coalesce(' ' || u.nombre::text, ''),
           CASE r.tipo
             WHEN 10 THEN 'PÓLIZAS REGISTRADAS'
             WHEN 11 THEN 'PÓLIZAS CANCELADAS'
             WHEN 20 THEN 'MOVIMIENTOS BANCARIOS'
             WHEN 21 THEN 'MOVIMIENTOS BANCARIOS CANCELADOS'
             WHEN 30 THEN 'DEPÓSITOS'
             WHEN 31 THEN 'RETIROS'
             WHEN 32 THEN 'INVERSIONES'
             WHEN 33 THEN 'DISPERSIONES DE PRÉSTAMOS'
             WHEN 34 THEN 'PAGOS DE PRÉSTAMOS'
             WHEN 35 THEN 'FOLIOS DE CAJA CANCELADOS'
             WHEN 40 THEN 'SOLICITUDES DE PRÉSTAMO'
             ELSE 'CLIENTES EN ESTATUS ' || coalesce(e.descripcion::text, (r.tipo - 50)::text)
           END || ': ' || r.veces
             || coalesce(' POR ' || to_char(r.importe, 'FM999,999,999,990.00'), '')
      FROM resumen r
      LEFT JOIN public.usuario u ON u.serie = r.serie::bpchar
      LEFT JOIN public.estatuscliente e ON e.id = r.tipo - 50
     ORDER BY r.fecha, r.serie COLLATE "C", r.tipo$q$, array_to_string(v_partes, E'\nUNION ALL\n'))
  USING v_desde, v_hasta, v_serie, v_sucursal;
END;
$$;

CREATE OR REPLACE FUNCTION public.sconexionesactivas(p_bd text)
RETURNS TABLE (usename name, client_addr inet)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The sessions open on this database, oldest first: the login role of each and the address
  -- of its workstation (null over the server's own socket). Only this database's sessions are
  -- shown: another name gives no rows. The owner of the functions reads every session's address
  -- as a member of pg_read_all_stats.
  PERFORM interno.fsesion();
  RETURN QUERY
  SELECT a.usename, a.client_addr
    FROM pg_stat_activity a
   WHERE a.datname = p_bd AND a.datname = current_database() AND a.backend_type = 'client backend'
   ORDER BY a.backend_start, a.pid;
END;
$$;
