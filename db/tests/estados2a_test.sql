-- The income statement, sources and uses and ratios forms and the account balances over small
-- books of two branches (9311 and 9312, in the demo schema): 9311 closed fiscal year 2079, both
-- keep 2080 with January closed and February open (a cancelled voucher in it). Every figure is
-- checked against the one recomputed from the lines in force.
BEGIN;
SELECT plan(29);

-- tap.sucursalprueba(ids…): throwaway branches whose books the session's schema keeps.
\ir apoyo/sucursal_prueba.sql
SELECT tap.sucursalprueba(9311, 9312);

CREATE FUNCTION tap.asiento(p_b integer, p_fecha date, p_debe text, p_haber text, p_importe numeric) RETURNS integer
LANGUAGE sql AS $$
  SELECT fregistrapoliza(p_b, p_fecha, 'D', 'PRUEBA', 'TST',
                         ARRAY[ROW(p_debe, p_importe, 0, '', '')::tpartidapoliza, ROW(p_haber, 0, p_importe, '', '')::tpartidapoliza]);
$$;

-- 2079 (9311 only): capital and interest in January, the other months empty, the year closed.
SELECT pabreperiodo(9311, 2079, 1, 'TST') \g /dev/null
SELECT tap.asiento(9311, '2079-01-05', '1101-01', '3101', 10000) \g /dev/null
SELECT tap.asiento(9311, '2079-01-20', '1101-01', '4101', 500) \g /dev/null
SELECT pcierraperiodo(9311, 2079, 1, 'TST') \g /dev/null
SELECT pabreperiodo(9311, 2079, p, 'TST'), pcierraperiodo(9311, 2079, p, 'TST') FROM generate_series(2, 12) p ORDER BY p \g /dev/null
SELECT pcierraejercicio('3204', 'TST', 2079) \g /dev/null

-- 2080: January closed, February open.
CREATE FUNCTION tap.anio(p_b integer, p_f numeric) RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v_cancelada integer;
BEGIN
  PERFORM pabreperiodo(p_b, 2080, 1, 'TST');
  IF p_b = 9312 THEN
    PERFORM tap.asiento(p_b, '2080-01-02', '1101-01', '3101', 10000);
  END IF;
  PERFORM tap.asiento(p_b, '2080-01-05', '1301', '1101-01', 4000 * p_f);
  PERFORM tap.asiento(p_b, '2080-01-06', '1401', '1301', 1000 * p_f);
  PERFORM tap.asiento(p_b, '2080-01-07', '5201', '1501', 150 * p_f);
  PERFORM tap.asiento(p_b, '2080-01-08', '1101-01', '4101', 320 * p_f);
  PERFORM tap.asiento(p_b, '2080-01-09', '1101-01', '2101-01', 2500 * p_f);
  PERFORM tap.asiento(p_b, '2080-01-10', '5402', '1101-01', 700 * p_f);
  PERFORM tap.asiento(p_b, '2080-01-11', '6101', '7101', 900);
  PERFORM pcierraperiodo(p_b, 2080, 1, 'TST');
  PERFORM pabreperiodo(p_b, 2080, 2, 'TST');
  PERFORM tap.asiento(p_b, '2080-02-03', '1101-01', '4202', 80 * p_f);
  PERFORM tap.asiento(p_b, '2080-02-04', '5102', '1101-01', 45 * p_f);
  v_cancelada := tap.asiento(p_b, '2080-02-05', '5401', '1101-01', 999);
  UPDATE poliza SET estatus = 0 WHERE id = v_cancelada;
END;
$$;
SELECT tap.anio(9311, 1) \g /dev/null
SELECT tap.anio(9312, 2) \g /dev/null

-- Debit less credit of the lines in force of an account and everything below it, for a branch
-- (0: both), between two periods (clave).
CREATE FUNCTION tap.neto(p_b integer, p_cuenta text, p_desde integer, p_hasta integer) RETURNS numeric
LANGUAGE sql AS $$
  WITH RECURSIVE abajo AS (SELECT cuenta FROM catalogo WHERE cuenta = p_cuenta
                           UNION ALL SELECT c.cuenta FROM catalogo c JOIN abajo a ON c.cuentapadre = a.cuenta)
  SELECT coalesce(sum(m.cargo - m.abono), 0) FROM movipoliza m JOIN poliza z ON z.id = m.poliza
    JOIN periodo q ON q.id = m.periodo
   WHERE z.estatus = 1 AND q.sucursal IN (9311, 9312) AND (p_b = 0 OR q.sucursal = p_b)
     AND q.clave BETWEEN p_desde AND p_hasta AND m.cuenta IN (SELECT cuenta FROM abajo);
$$;
-- A field's value in an FDF text.
CREATE FUNCTION tap.campo(p_fdf text, p_campo text) RETURNS text LANGUAGE sql AS $$
  SELECT substring(p_fdf FROM '/T \(' || p_campo || '\) /V \(([^)]*)\)');
$$;
CREATE FUNCTION tap.numero(p_texto text) RETURNS numeric LANGUAGE sql AS $$
  SELECT replace(p_texto, ',', '')::numeric;
$$;

CREATE TEMP TABLE corte (b integer, ejercicio integer, periodo integer);
INSERT INTO corte VALUES (9311, 2080, 1), (9312, 2080, 1), (9311, 2080, 2), (9312, 2080, 2), (0, 2080, 1), (0, 2080, 2);
CREATE TEMP TABLE forma AS
  SELECT c.*, (SELECT fdf FROM fedoresultados(c.ejercicio, c.periodo, c.b, 0)) AS resultados,
         (SELECT fdf FROM rorigen_aplicacion(c.b, c.ejercicio, c.periodo, 0)) AS origen,
         (SELECT fdf FROM rrazones(c.b, c.ejercicio, c.periodo, 0)) AS razones
    FROM corte c;

SELECT has_function('public', f, a, f || ' takes its Part''s arguments')
  FROM (VALUES ('fedoresultados', ARRAY['integer', 'integer', 'integer', 'integer']),
               ('rorigen_aplicacion', ARRAY['integer', 'integer', 'integer', 'integer']),
               ('rrazones', ARRAY['integer', 'integer', 'integer', 'integer']),
               ('ssaldoctas', ARRAY['integer', 'integer', 'text', 'text', 'integer', 'integer'])) v(f, a);

-- Income statement.
SELECT is((SELECT count(*)::int FROM forma f
            WHERE tap.numero(tap.campo(f.resultados, 'resultado_acumulado')) IS DISTINCT FROM
                  (SELECT l.importe FROM interno.flineasbalance(f.b, f.ejercicio, f.periodo, 0) l WHERE l.campo = 'resultado')),
          0, 'income statement: the result is the balance sheet''s result line (each branch, both, closed and open)');
CREATE TEMP TABLE lineaer (campo text, cuenta text, signo integer);
INSERT INTO lineaer VALUES ('ingresosintereses', '4100', -1), ('gastosintereses', '5100', 1), ('estimacion', '5200', 1),
  ('comisionescobradas', '4200', -1), ('gastosadministracion', '5400', 1), ('totalingresos', '4000', -1),
  ('totalegresos', '5000', 1);
SELECT is((SELECT count(*)::int FROM forma f, lineaer l
            WHERE tap.numero(tap.campo(f.resultados, l.campo || '_mes'))
                  <> l.signo * tap.neto(f.b, l.cuenta, f.ejercicio * 100 + f.periodo, f.ejercicio * 100 + f.periodo)
               OR tap.numero(tap.campo(f.resultados, l.campo || '_acumulado'))
                  <> l.signo * tap.neto(f.b, l.cuenta, f.ejercicio * 100 + 1, f.ejercicio * 100 + f.periodo)),
          0, 'income statement: each line''s month and year to date are the lines in force (last year closed, cancelled voucher out)');
SELECT is((SELECT count(*)::int FROM forma f
            WHERE tap.numero(tap.campo(f.resultados, 'margenfinanciero_acumulado'))
                  <> tap.numero(tap.campo(f.resultados, 'ingresosintereses_acumulado'))
                     - tap.numero(tap.campo(f.resultados, 'gastosintereses_acumulado'))), 0,
          'income statement: the financial margin is interest earned less interest paid');
SELECT is(tap.campo((SELECT fdf FROM fedoresultados(2080, 2, 9312, 1)), 'totalingresos_acumulado'),
          to_char(round(tap.neto(9312, '4000', 208001, 208002) * -1 / 1000, 2), 'FM999,990.00'),
          'income statement: in thousands with two decimals');
SELECT is(tap.campo((SELECT fdf FROM fedoresultados(2080, 1, 0, 0)), 'sucursal'), 'CONSOLIDADO',
          'income statement: all branches are headed CONSOLIDADO');

-- Sources and uses.
SELECT is((SELECT count(*)::int FROM forma f
            WHERE tap.campo(f.origen, 'totalorigen') IS DISTINCT FROM tap.campo(f.origen, 'totalaplicacion')), 0,
          'sources and uses: sources equal uses');
SELECT isnt((SELECT tap.campo(origen, 'totalorigen') FROM forma WHERE b = 0 AND periodo = 2), '0.00',
            'sources and uses: the consolidated totals are not empty');
SELECT is((SELECT count(*)::int FROM forma f,
                  (SELECT l.campo, array_agg(s.cuenta) AS cuentas, array_agg(s.signo) AS signos
                     FROM estadolinea l JOIN estadosumando s USING (estado, orden) WHERE l.estado = 'ORIGEN'
                    GROUP BY l.campo) l
            WHERE tap.numero(tap.campo(f.origen, l.campo || '_origen')) - tap.numero(tap.campo(f.origen, l.campo || '_aplicacion'))
                  <> -(SELECT sum(tap.neto(f.b, c, f.ejercicio * 100 + 1, f.ejercicio * 100 + f.periodo))
                         FROM unnest(l.cuentas) c)), 0,
          'sources and uses: each group''s change since last year''s close (or the books'' start) is the lines in force');
SELECT is((SELECT tap.campo(origen, 'disponibilidades_aplicacion') || '|' || tap.campo(origen, 'captacion_origen')
             FROM forma WHERE b = 9312 AND periodo = 1),
          '6,240.00|5,000.00', 'sources and uses: cash that grew is a use, deposits that grew a source');

-- Ratios.
SELECT is((SELECT count(*)::int FROM forma f
            WHERE tap.campo(f.razones, 'liquidez')
                  <> to_char(round(100 * tap.neto(f.b, '1100', 0, f.ejercicio * 100 + f.periodo)
                                   / -tap.neto(f.b, '2100', 0, f.ejercicio * 100 + f.periodo), 2), 'FM999,990.00') || '%'), 0,
          'ratios: liquidity is cash and banks over deposits');
SELECT is((SELECT tap.campo(fdf, 'morosidad') || '|' || tap.campo(fdf, 'cobertura') FROM rrazones(9312, 2080, 1, 0)),
          '25.00%|15.00%', 'ratios: past due over the whole portfolio, reserve over past due');
SELECT is((SELECT tap.campo(fdf, 'rentabilidadactivo') FROM rrazones(9311, 2080, 2, 0)),
          to_char(round(100 * (-tap.neto(9311, '4000', 208001, 208002) - tap.neto(9311, '5000', 208001, 208002)) * 6
                        / tap.neto(9311, '1000', 0, 208002), 2), 'FM999,990.00') || '%',
          'ratios: the return on assets is annualised from the months run');
SELECT is((SELECT tap.campo(fdf, 'cobertura') || '|' || tap.campo(fdf, 'liquidez') FROM rrazones(9311, 2079, 12, 0)),
          'N/D|N/D', 'ratios: N/D where the denominator is zero');

-- Account balances.
SELECT is((SELECT count(*)::int FROM corte c, ssaldoctas(c.ejercicio, c.periodo, '0', '99999', 0, c.b) s
            WHERE s.saldofinal <> (SELECT CASE WHEN naturaleza = 0 THEN 1 ELSE -1 END FROM catalogo k WHERE btrim(k.cuenta) = s.cuenta)
                                  * tap.neto(c.b, s.cuenta, 0, c.ejercicio * 100 + c.periodo)), 0,
          'account balances: every closing is the lines in force, signed by nature');
SELECT is((SELECT count(*)::int FROM ssaldoctas(2080, 2, '0', '99999', 0, 9311)), (SELECT count(*)::int FROM catalogo),
          'account balances: the whole chart');
SELECT is((SELECT string_agg(cuenta, ',' ORDER BY cuenta) FROM ssaldoctas(2080, 1, '1100', '1101', 3, 0)), '1100,1101',
          'account balances: the range and the level');
SELECT is((SELECT count(*)::int
             FROM (VALUES (9311, 2079, 12), (9311, 2080, 1), (9312, 2080, 1)) c(b, ejercicio, periodo),
                  (VALUES ('1100', '1101', 3), ('', '', 2), ('2', '', 0), ('', '1', 0), ('1101-01', '3101', 0)) r(desde, hasta, nivel)
            WHERE (SELECT string_agg(s.cuenta || ':' || s.saldofinal, ',' ORDER BY s.n)
                     FROM ssaldoctas(c.ejercicio, c.periodo, r.desde, r.hasta, r.nivel, c.b) WITH ORDINALITY s(cuenta, nombre, saldofinal, n))
                  IS DISTINCT FROM
                  (SELECT string_agg(btrim(f.cuenta) || ':' || f.saldofinal, ',' ORDER BY f.ordinality)
                     FROM fsaldosperiodo(c.b, c.ejercicio, c.periodo) WITH ORDINALITY f
                    WHERE interno.fcuentaenrango(btrim(f.cuenta), r.desde, r.hasta) AND (r.nivel = 0 OR f.nivel <= r.nivel))),
          0, 'account balances: one branch''s closed period gives the kept balances of the range and level, in order');

-- Refusals: a period that no covered branch has opened.
SELECT throws_ok(format(s, b), 'P0001', 'El periodo 5/2081 no ha sido abierto', format(s, b) || ' is refused')
  FROM unnest(ARRAY['SELECT * FROM fedoresultados(2081, 5, %s, 0)', 'SELECT * FROM rorigen_aplicacion(%s, 2081, 5, 0)',
                    'SELECT * FROM rrazones(%s, 2081, 5, 0)']) s, unnest(ARRAY[9311, 0]) b;
SELECT throws_ok($$SELECT * FROM ssaldoctas(2081, 5, '0', '99999', 0, 0)$$, 'P0001', 'El periodo 5/2081 no ha sido abierto',
                 'account balances: a period no branch has opened is refused for all branches');

-- A closed period reads no line.
SELECT pg_stat_clear_snapshot() \g /dev/null
CREATE TEMP TABLE lecturas AS
  SELECT coalesce(seq_scan, 0) + coalesce(idx_scan, 0) AS n FROM pg_stat_xact_user_tables
   WHERE schemaname = 'centro' AND relname = 'movipoliza';
SELECT count(*) FROM fedoresultados(2080, 1, 9311, 0) \g /dev/null
SELECT count(*) FROM rorigen_aplicacion(9311, 2080, 1, 1) \g /dev/null
SELECT count(*) FROM rrazones(0, 2080, 1, 0) \g /dev/null
SELECT count(*) FROM ssaldoctas(2080, 1, '0', '99999', 0, 9312) \g /dev/null
SELECT is((SELECT coalesce(seq_scan, 0) + coalesce(idx_scan, 0) FROM pg_stat_xact_user_tables
            WHERE schemaname = 'centro' AND relname = 'movipoliza'), (SELECT n FROM lecturas),
          'statements of a closed period read no voucher line');

SELECT * FROM finish();
ROLLBACK;
