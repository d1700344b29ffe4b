-- The income statement by fiscal year and by branch, the entity statement and the figures
-- validation over the small books of two branches of their own: October 2090 to
-- December 2091, a cancelled voucher, 2090 closed into equity, December 2091 open at first and
-- then 2091 closed too. Every figure is checked against the one recomputed from the lines in force.
BEGIN;
SELECT plan(22);

CREATE FUNCTION tap.partidas(VARIADIC p text[]) RETURNS tpartidapoliza[] LANGUAGE sql AS $$
  SELECT array_agg(ROW(p[i], p[i + 1]::numeric, p[i + 2]::numeric, '', '')::tpartidapoliza ORDER BY i)
    FROM generate_series(1, array_length(p, 1), 3) i;
$$;

-- Two branches of their own, each with its books in its own schema, the only ones with periods
-- in 2090 and 2091.
CREATE TEMP TABLE rama (n integer, id integer, esquema text);
INSERT INTO rama
SELECT n, isucursalc(17, 17007, 65, 1, 'RESULTADOS ' || n, 'localhost', current_database(), 'resultados_' || n, 'CALLE',
                     '1', '', 62000, 'CAJA', 'CPZ0503158K2', 'GERENTE', 'CONTADOR', 'ZR' || n, 1, 1, 0.15, 16.0, 3.0, 0, 0, 500, '', 10000),
       'resultados_' || n
  FROM generate_series(1, 2) n;

-- One month of a branch's books: interest earned, commissions, interest paid, rent; the
-- branch's factor tells the two apart. March 2091 also holds a cancelled voucher.
CREATE FUNCTION tap.mes(p_b integer, p_f integer, p_anio integer, p_mes integer) RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v_dia date := make_date(p_anio, p_mes, 10);
  v_cancelada integer;
BEGIN
  PERFORM set_config('search_path', 'public, resultados_' || p_f || ', tap', true);
  PERFORM pabreperiodo(p_b, p_anio, p_mes, 'TST');
  PERFORM fregistrapoliza(p_b, v_dia, 'I', 'INTERESES', 'TST',
                          tap.partidas('1101-01', (1000 * p_f + 10 * p_mes)::text, '0', '4101', '0', (1000 * p_f + 10 * p_mes)::text));
  PERFORM fregistrapoliza(p_b, v_dia, 'I', 'COMISIÓN', 'TST',
                          tap.partidas('1101-01', (50 * p_f)::text, '0', '4202', '0', (50 * p_f)::text));
  PERFORM fregistrapoliza(p_b, v_dia + 1, 'E', 'INTERÉS PAGADO Y RENTA', 'TST',
                          tap.partidas('5101', (20 * p_mes)::text, '0', '5402', '300', '0', '1101-01', '0', (300 + 20 * p_mes)::text));
  IF p_anio = 2091 AND p_mes = 3 THEN
    v_cancelada := fregistrapoliza(p_b, v_dia + 2, 'E', 'CANCELADA', 'TST',
                                   tap.partidas('5401', '999', '0', '1101-01', '0', '999'));
    UPDATE poliza SET estatus = 0 WHERE id = v_cancelada;
  END IF;
  IF p_anio = 2091 AND p_mes = 5 THEN
    PERFORM fregistrapoliza(p_b, v_dia + 3, 'D', 'ESTIMACIÓN', 'TST', tap.partidas('5201', '150', '0', '1501', '0', '150'));
  END IF;
  IF NOT (p_anio = 2091 AND p_mes = 12) THEN
    PERFORM pcierraperiodo(p_b, p_anio, p_mes, 'TST');
  END IF;
  PERFORM set_config('search_path', 'public, centro, tap', true);
END;
$$;

SELECT tap.mes(r.id, r.n, a, m) FROM rama r, (VALUES (2090, 10), (2090, 11), (2090, 12)) v(a, m) ORDER BY r.n, a, m \g /dev/null
SELECT pcierraejercicio('3204', 'TST', 2090) \g /dev/null
SELECT tap.mes(r.id, r.n, 2091, m) FROM rama r, generate_series(1, 12) m ORDER BY r.n, m \g /dev/null
CREATE TEMP VIEW vigentes AS
  SELECT q.sucursal, q.clave, m.cuenta, m.cargo, m.abono FROM resultados_1.movipoliza m
    JOIN resultados_1.poliza z ON z.id = m.poliza JOIN resultados_1.periodo q ON q.id = m.periodo WHERE z.estatus = 1
  UNION ALL
  SELECT q.sucursal, q.clave, m.cuenta, m.cargo, m.abono FROM resultados_2.movipoliza m
    JOIN resultados_2.poliza z ON z.id = m.poliza JOIN resultados_2.periodo q ON q.id = m.periodo WHERE z.estatus = 1;

-- What the lines in force give (debit less credit) for a branch (0: both), an account and
-- everything below it, in the periods from p_desde to p_hasta (year * 100 + month).
CREATE FUNCTION tap.neto(p_b integer, p_cuenta text, p_desde integer, p_hasta integer, p_que text DEFAULT 'neto')
RETURNS numeric LANGUAGE sql AS $$
  WITH RECURSIVE abajo AS (SELECT cuenta FROM catalogo WHERE cuenta = p_cuenta
                           UNION ALL SELECT c.cuenta FROM catalogo c JOIN abajo a ON c.cuentapadre = a.cuenta)
  SELECT coalesce(sum(CASE p_que WHEN 'cargo' THEN m.cargo WHEN 'abono' THEN m.abono ELSE m.cargo - m.abono END), 0)
    FROM vigentes m
   WHERE (p_b = 0 OR m.sucursal = p_b) AND m.clave BETWEEN p_desde AND p_hasta AND m.cuenta IN (SELECT cuenta FROM abajo);
$$;
-- An income-statement line's movement in a month recomputed from the lines: each account it
-- adds, signed by its nature (income credits, expenses debits), then the lines it totals.
CREATE FUNCTION tap.linea(p_b integer, p_orden integer, p_clave integer) RETURNS numeric LANGUAGE sql AS $$
  SELECT coalesce((SELECT sum(u.signo * CASE WHEN c.naturaleza = 0 THEN 1 ELSE -1 END * tap.neto(p_b, u.cuenta, p_clave, p_clave))
                     FROM estadosumando u JOIN catalogo c ON c.cuenta = u.cuenta
                    WHERE u.estado = 'RESULTADOS' AND u.orden = p_orden), 0)
       + coalesce((SELECT sum(u.signo * tap.linea(p_b, u.linea, p_clave))
                     FROM estadosumando u WHERE u.estado = 'RESULTADOS' AND u.orden = p_orden AND u.linea IS NOT NULL), 0);
$$;
-- The rows of a statement in blocks: block (1-based), the line's order and its amount.
CREATE FUNCTION tap.bloques(p_sql text) RETURNS TABLE (bloque integer, orden integer, etiqueta text, importe numeric)
LANGUAGE plpgsql AS $$
DECLARE
  v_k integer := (SELECT count(*) FROM estadolinea WHERE estado = 'RESULTADOS');
BEGIN
  RETURN QUERY EXECUTE format($q$
    SELECT ((x.n - 1) / %1$s + 1)::integer, l.orden, x.etiqueta, x.importe
      FROM (SELECT r.*, row_number() OVER () AS n FROM (%2$s) r) x
      JOIN (SELECT e.orden, row_number() OVER (ORDER BY e.orden) AS k FROM estadolinea e WHERE e.estado = 'RESULTADOS') l
        ON l.k = (x.n - 1) %% %1$s + 1$q$, v_k, p_sql);
END;
$$;
CREATE TEMP TABLE lineas AS SELECT orden, etiqueta FROM estadolinea WHERE estado = 'RESULTADOS';
CREATE TEMP TABLE cubre (b integer);
INSERT INTO cubre SELECT id FROM rama UNION ALL SELECT 0;

SELECT has_function('public', 'redoresultados_ej', ARRAY['integer', 'integer', 'integer'], 'the income statement by year');
SELECT has_table('public', 'presupuesto', 'the budget table');

-- By fiscal year, December still open: thirteen blocks of the same lines, in their order.
CREATE TEMP TABLE ejercicio AS
  SELECT c.b, x.* FROM cubre c, tap.bloques(format('SELECT * FROM redoresultados_ej(%s, 2091, 0)', c.b)) x;
SELECT is((SELECT count(*)::int FROM ejercicio e JOIN lineas l ON l.orden = e.orden AND l.etiqueta = e.etiqueta),
          3 * 13 * (SELECT count(*)::int FROM lineas), 'by year: thirteen blocks of the statement''s lines, in order');
SELECT is((SELECT count(*)::int FROM ejercicio e
            WHERE e.bloque <= 12 AND e.importe IS DISTINCT FROM tap.linea(e.b, e.orden, 209100 + e.bloque)), 0,
          'by year: every month of every line is its recomputation from the lines in force (closed and open months, each branch and both)');
SELECT is((SELECT count(*)::int FROM ejercicio c
            WHERE c.bloque = 13 AND c.importe IS DISTINCT FROM
                  (SELECT sum(m.importe) FROM ejercicio m WHERE m.b = c.b AND m.orden = c.orden AND m.bloque <= 12)), 0,
          'by year: CIERRE is the sum of the twelve months');
SELECT is((SELECT importe FROM ejercicio WHERE b = 0 AND bloque = 3 AND orden = 20),
          (SELECT sum(importe) FROM ejercicio WHERE b <> 0 AND bloque = 3 AND orden = 20),
          'by year: all branches add up both');
SELECT is((SELECT count(*)::int FROM tap.bloques('SELECT * FROM redoresultados_ej(' || (SELECT id FROM rama WHERE n = 1) || ', 2091, 1)') x
             JOIN ejercicio e ON e.b = (SELECT id FROM rama WHERE n = 1) AND e.bloque = x.bloque AND e.orden = x.orden
            WHERE x.importe IS DISTINCT FROM round(e.importe / 1000, 2)), 0, 'by year: in thousands, to the cent');
SELECT throws_ok(format('SELECT * FROM redoresultados_ej(%s, 2093, 0)', (SELECT id FROM rama WHERE n = 1)), 'P0001',
                 'El ejercicio 2093 no ha sido abierto',
                 'by year: a year the branch has not opened is refused');

-- By branch: one block per active branch in the branch list's order; they add up to all branches.
CREATE TEMP TABLE porsucursal AS
  SELECT x.* FROM tap.bloques('SELECT * FROM redoresultados_suc(2091, 7, 0)') x;
SELECT is((SELECT max(bloque) FROM porsucursal), (SELECT count(*)::int FROM ssucursal(NULL::integer) WHERE estatus = 1),
          'by branch: one block per active branch');
SELECT is((SELECT array_agg(x.importe ORDER BY x.orden) FROM porsucursal x
            WHERE x.bloque = (SELECT n FROM (SELECT s.id, row_number() OVER () AS n FROM ssucursal(NULL::integer) s WHERE s.estatus = 1) o
                               WHERE o.id = (SELECT id FROM rama WHERE n = 2))),
          (SELECT array_agg(importe ORDER BY orden) FROM ejercicio WHERE b = (SELECT id FROM rama WHERE n = 2) AND bloque = 7),
          'by branch: a branch''s block is its statement of the period');
SELECT is((SELECT count(*)::int FROM ejercicio e
            WHERE e.b = 0 AND e.bloque = 7
              AND e.importe IS DISTINCT FROM (SELECT sum(x.importe) FROM porsucursal x WHERE x.orden = e.orden)), 0,
          'by branch: the blocks add up to the statement of all branches');
-- A branch registered without its books in this database (no schema) still gets its block, the last.
INSERT INTO public.sucursal (estado, municipio, colonia, nombre, esquema, homoclave)
SELECT estado, municipio, colonia, 'SIN LIBROS', 'sin_libros_resultados', 'ZS9' FROM public.sucursal ORDER BY id LIMIT 1;
SELECT is((SELECT count(*)::int || '|' || count(x.importe) FROM tap.bloques('SELECT * FROM redoresultados_suc(2091, 7, 0)') x
            WHERE x.bloque = (SELECT count(*) FROM ssucursal(NULL::integer) WHERE estatus = 1)),
          (SELECT count(*)::int || '|0' FROM lineas), 'by branch: a branch without its books has its lines without amounts');

-- Entity statement: the period's debits and credits and those accumulated from January.
CREATE TEMP TABLE entidad AS
  SELECT c.b, p, x.* FROM cubre c, (VALUES (3), (12)) v(p), restadoentidad(c.b, 2091, p) x;
SELECT is((SELECT count(*)::int FROM entidad e
            WHERE e.cargos <> tap.neto(e.b, e.cuenta, 209100 + e.p, 209100 + e.p, 'cargo')
               OR e.abonos <> tap.neto(e.b, e.cuenta, 209100 + e.p, 209100 + e.p, 'abono')
               OR e.cargosacumulados <> tap.neto(e.b, e.cuenta, 209101, 209100 + e.p, 'cargo')
               OR e.abonosacumulados <> tap.neto(e.b, e.cuenta, 209101, 209100 + e.p, 'abono')), 0,
          'entity: each figure is its recomputation from the lines in force (a closed and the open period)');
SELECT is((SELECT count(*)::int FROM entidad e WHERE e.p = 3 AND ROW(e.cargosacumulados, e.abonosacumulados) IS DISTINCT FROM
             (SELECT ROW(sum(x.cargos), sum(x.abonos)) FROM generate_series(1, 3) q, restadoentidad(e.b, 2091, q) x WHERE x.cuenta = e.cuenta)), 0,
          'entity: the accumulated figures are the sum of the periods');
SELECT throws_ok(format('SELECT * FROM restadoentidad(%s, 2093, 2)', b), 'P0001', 'El periodo 2/2093 no ha sido abierto',
                 format('entity: a period not opened is refused (%s)', que))
  FROM (SELECT id AS b, 'one branch' AS que FROM rama WHERE n = 1 UNION ALL SELECT 0, 'all branches') x;

-- Figures validation: six months back into 2090, the budget and the variation.
INSERT INTO presupuesto (linea, ejercicio, mes, importe) VALUES (10, 2091, 2, 1500), (120, 2091, 2, 400);
CREATE TEMP TABLE validacion AS
  SELECT c.b, x.* FROM cubre c, rvalidacioncifras(c.b, 2091, 2) WITH ORDINALITY x;
SELECT is((SELECT count(*)::int FROM validacion v JOIN lineas l ON l.etiqueta = v.concepto
            WHERE ARRAY[v.periodo1, v.periodo2, v.periodo3, v.periodo4, v.periodo5, v.periodo6] IS DISTINCT FROM
                  ARRAY[NULL, tap.linea(v.b, l.orden, 209010), tap.linea(v.b, l.orden, 209011), tap.linea(v.b, l.orden, 209012),
                        tap.linea(v.b, l.orden, 209101), tap.linea(v.b, l.orden, 209102)]), 0,
          'validation: the six months end at the chosen one, reach into the previous year, and are the lines in force');
SELECT is((SELECT array_agg(concat_ws('|', v.concepto, v.presupuesto, v.variacion) ORDER BY v.ordinality) FILTER (WHERE v.presupuesto IS NOT NULL OR v.variacion IS NOT NULL)
             FROM validacion v WHERE v.b = 0),
          (SELECT ARRAY['INGRESOS POR INTERESES|1500.00|' || (sum(importe) FILTER (WHERE orden = 10) - 1500),
                        'RESULTADO DEL EJERCICIO|400.00|' || (sum(importe) FILTER (WHERE orden = 120) - 400)]
             FROM ejercicio WHERE b = 0 AND bloque = 2),
          'validation: the budget and the variation where the month has a budget, neither elsewhere');
SELECT throws_ok($$SELECT * FROM rvalidacioncifras(0, 2091, 13)$$, 'P0001',
                 'El periodo 13 no es válido: los periodos son los meses, de 1 a 12', 'validation: the period is a month');

-- Closed periods read no line.
SELECT pg_stat_clear_snapshot() \g /dev/null
CREATE TEMP TABLE lecturas AS
  SELECT sum(coalesce(seq_scan, 0) + coalesce(idx_scan, 0)) AS n FROM pg_stat_xact_user_tables
   WHERE schemaname LIKE 'resultados\__' AND relname = 'movipoliza';
SELECT count(*) FROM redoresultados_ej((SELECT id FROM rama WHERE n = 1), 2090, 0) \g /dev/null
SELECT count(*) FROM redoresultados_suc(2091, 6, 1) \g /dev/null
SELECT count(*) FROM restadoentidad((SELECT id FROM rama WHERE n = 2), 2091, 11) \g /dev/null
SELECT count(*) FROM rvalidacioncifras((SELECT id FROM rama WHERE n = 1), 2091, 11) \g /dev/null
SELECT is((SELECT sum(coalesce(seq_scan, 0) + coalesce(idx_scan, 0)) FROM pg_stat_xact_user_tables
            WHERE schemaname LIKE 'resultados\__' AND relname = 'movipoliza'), (SELECT n FROM lecturas),
          'closed periods read no voucher line');

-- The year closed: CIERRE is what the close carried to equity, for each branch.
SELECT pcierraperiodo(id, 2091, 12, 'TST') FROM rama \g /dev/null
SELECT pcierraejercicio('3204', 'TST', 2091) \g /dev/null
SELECT is((SELECT count(*)::int FROM rama r
            WHERE (SELECT importe FROM tap.bloques(format('SELECT * FROM redoresultados_ej(%s, 2091, 0)', r.id)) x
                    WHERE x.bloque = 13 AND x.orden = (SELECT max(orden) FROM lineas))
                  IS DISTINCT FROM
                  (SELECT sum(m.abono - m.cargo) FROM vigentes m WHERE m.sucursal = r.id AND m.clave = 209113 AND m.cuenta = '3204')), 0,
          'by year: CIERRE''s net result is the equity entry of the year-end close');
SELECT is((SELECT count(*)::int FROM ejercicio e
            JOIN tap.bloques('SELECT * FROM redoresultados_ej(0, 2091, 0)') x ON x.bloque = e.bloque AND x.orden = e.orden
           WHERE e.b = 0 AND x.importe IS DISTINCT FROM e.importe), 0,
          'by year: closing December and the year changes no figure');

SELECT * FROM finish();
ROLLBACK;
