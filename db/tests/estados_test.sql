-- The financial statements over small books of two branches (9301 and 9302, in the demo schema,
-- fiscal year 2090): a cancelled voucher, a period reopened and closed again, the year closed.
-- Every figure is checked against the one recomputed from the lines in force.
BEGIN;
SELECT plan(33);

-- tap.sucursalprueba(ids…): throwaway branches whose books the session's schema keeps.
\ir apoyo/sucursal_prueba.sql
SELECT tap.sucursalprueba(9301, 9302);

CREATE FUNCTION tap.partidas(VARIADIC p text[]) RETURNS tpartidapoliza[] LANGUAGE sql AS $$
  SELECT array_agg(ROW(p[i], p[i + 1]::numeric, p[i + 2]::numeric, '', '')::tpartidapoliza ORDER BY i)
    FROM generate_series(1, array_length(p, 1), 3) i;
$$;

-- The fixture: January closed, February reopened and closed again with a voucher added, March
-- open with a cancelled voucher, then (for 9301) April to December and the year-end close.
CREATE FUNCTION tap.libros(p_b integer, p_factor numeric) RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v_cancelada integer;
BEGIN
  PERFORM pabreperiodo(p_b, 2090, 1, 'TST');
  PERFORM fregistrapoliza(p_b, '2090-01-05', 'I', 'APORTACIÓN', 'TST',
                          tap.partidas('1101-01', (10000 * p_factor)::text, '0', '3101', '0', (10000 * p_factor)::text));
  PERFORM fregistrapoliza(p_b, '2090-01-10', 'E', 'PRÉSTAMO', 'TST',
                          tap.partidas('1301', '4000', '0', '1101-01', '0', '4000'));
  PERFORM fregistrapoliza(p_b, '2090-01-20', 'D', 'ESTIMACIÓN', 'TST',
                          tap.partidas('5201', '150', '0', '1501', '0', '150'));
  PERFORM fregistrapoliza(p_b, '2090-01-25', 'D', 'GARANTÍA', 'TST',
                          tap.partidas('6101', '900', '0', '7101', '0', '900'));
  PERFORM pcierraperiodo(p_b, 2090, 1, 'TST');
  PERFORM pabreperiodo(p_b, 2090, 2, 'TST');
  PERFORM fregistrapoliza(p_b, '2090-02-03', 'I', 'INTERESES', 'TST',
                          tap.partidas('1101-01', '320', '0', '4101', '0', '320'));
  PERFORM fregistrapoliza(p_b, '2090-02-04', 'I', 'AHORRO', 'TST',
                          tap.partidas('1101-01', '2500', '0', '2101-01', '0', '2500'));
  PERFORM pcierraperiodo(p_b, 2090, 2, 'TST');
  PERFORM pabreperiodo(p_b, 2090, 2, 'TST');
  PERFORM fregistrapoliza(p_b, '2090-02-27', 'E', 'RENTA', 'TST',
                          tap.partidas('5402', '700', '0', '1101-01', '0', '700'));
  PERFORM pcierraperiodo(p_b, 2090, 2, 'TST');
  PERFORM pabreperiodo(p_b, 2090, 3, 'TST');
  PERFORM fregistrapoliza(p_b, '2090-03-02', 'I', 'COMISIÓN', 'TST',
                          tap.partidas('1101-01', '80', '0', '4202', '0', '80'));
  v_cancelada := fregistrapoliza(p_b, '2090-03-05', 'E', 'CANCELADA', 'TST',
                                 tap.partidas('5401', '999', '0', '1101-01', '0', '999'));
  UPDATE poliza SET estatus = 0 WHERE id = v_cancelada;
END;
$$;

-- What the lines in force give for a branch (0: both), an account and everything below it, up
-- to a period (clave) or between two dates: debit less credit.
CREATE FUNCTION tap.neto(p_b integer, p_cuenta text, p_hasta integer, p_desde integer DEFAULT 0) RETURNS numeric
LANGUAGE sql AS $$
  WITH RECURSIVE abajo AS (SELECT cuenta FROM catalogo WHERE cuenta = p_cuenta
                           UNION ALL SELECT c.cuenta FROM catalogo c JOIN abajo a ON c.cuentapadre = a.cuenta)
  SELECT coalesce(sum(m.cargo - m.abono), 0) FROM movipoliza m JOIN poliza z ON z.id = m.poliza
    JOIN periodo q ON q.id = m.periodo
   WHERE z.estatus = 1 AND q.sucursal IN (9301, 9302) AND (p_b = 0 OR q.sucursal = p_b)
     AND q.clave <= p_hasta AND q.clave >= p_desde AND m.cuenta IN (SELECT cuenta FROM abajo);
$$;
CREATE FUNCTION tap.signo(p_cuenta text) RETURNS integer LANGUAGE sql AS $$
  SELECT CASE WHEN naturaleza = 0 THEN 1 ELSE -1 END FROM catalogo WHERE cuenta = p_cuenta;
$$;
CREATE FUNCTION tap.linea(p_importes numeric[], p_etiquetas text[], p_etiqueta text) RETURNS numeric
LANGUAGE sql AS $$ SELECT p_importes[array_position(p_etiquetas, p_etiqueta)]; $$;

SELECT tap.libros(9301, 1) \g /dev/null
SELECT tap.libros(9302, 2) \g /dev/null

SELECT has_function('public', 'sbalanza', ARRAY['integer', 'integer', 'text', 'text', 'integer', 'integer'],
                    'the trial balance by period');
SELECT has_function('public', 'sbalanza', ARRAY['text', 'text', 'text', 'text', 'integer', 'integer'],
                    'the trial balance by dates takes its dates as text');

-- Trial balance, each branch and both, closed and open periods.
CREATE TEMP TABLE corte (b integer, ejercicio integer, periodo integer);
INSERT INTO corte VALUES (9301, 2090, 1), (9302, 2090, 2), (9301, 2090, 3), (0, 2090, 2), (0, 2090, 3);

SELECT is((SELECT count(*)::int FROM corte c, sbalanza(c.ejercicio, c.periodo, '0', '99999', 0, c.b) s
            WHERE s.marca = '1'
           GROUP BY c.b, c.periodo HAVING sum(s.cargos) <> sum(s.abonos) LIMIT 1), NULL,
          'trial balance: debits equal credits over the marked rows');
SELECT is((SELECT count(*)::int FROM corte c, sbalanza(c.ejercicio, c.periodo, '0', '99999', 0, c.b) s
            WHERE s.saldofinal <> s.saldoinicial + tap.signo(s.cuenta) * (s.cargos - s.abonos)), 0,
          'trial balance: each closing is the opening plus debits less credits, signed by nature');
SELECT is((SELECT count(*)::int FROM corte c, sbalanza(c.ejercicio, c.periodo, '0', '99999', 0, c.b) s
            WHERE s.saldofinal <> tap.signo(s.cuenta) * tap.neto(c.b, s.cuenta, c.ejercicio * 100 + c.periodo)
               OR s.cargos - s.abonos <> tap.neto(c.b, s.cuenta, c.ejercicio * 100 + c.periodo, c.ejercicio * 100 + c.periodo)),
          0, 'trial balance: every closing and movement equals the lines in force (the cancelled voucher counts for nothing)');
SELECT is((SELECT count(*)::int
             FROM corte c, sbalanza(c.ejercicio, c.periodo, '0', '99999', 0, c.b) p
            WHERE EXISTS (SELECT 1 FROM catalogo h WHERE btrim(h.cuentapadre) = p.cuenta)
              AND (p.cargos::text || '|' || p.abonos) IS DISTINCT FROM
                  (SELECT sum(h.cargos)::text || '|' || sum(h.abonos) FROM sbalanza(c.ejercicio, c.periodo, '0', '99999', 0, c.b) h
                    WHERE h.cuentapadre = p.cuenta)), 0,
          'trial balance: a summary account''s debits and credits are its children''s');
SELECT is((SELECT string_agg(marca, '' ORDER BY cuenta) FROM sbalanza(2090, 1, '1100', '1101', 0, 9301)),
          '0000', 'trial balance: the range is trimmed (accounts below the last one count), roots alone marked');
SELECT is((SELECT count(*)::int FROM sbalanza(2090, 1, '0', '99999', 1, 9301)),
          (SELECT count(*)::int FROM catalogo WHERE nivel = 1), 'trial balance: level 1 keeps the root accounts');

-- A closed period reads no line.
SELECT pg_stat_clear_snapshot() \g /dev/null
CREATE TEMP TABLE lecturas AS
  SELECT coalesce(seq_scan, 0) + coalesce(idx_scan, 0) AS n FROM pg_stat_xact_user_tables
   WHERE schemaname = 'centro' AND relname = 'movipoliza';
SELECT count(*) FROM sbalanza(2090, 2, '0', '99999', 0, 9301) \g /dev/null
SELECT count(*) FROM ranexosdelcatalogo(9302, '', '', 2090, 1) \g /dev/null
SELECT count(*) FROM fbalance(2090, 2, 9301, 0) \g /dev/null
SELECT count(*) FROM rbalance_sdoperiodo(9301, 2090, 1, 0) \g /dev/null
SELECT is((SELECT coalesce(seq_scan, 0) + coalesce(idx_scan, 0) FROM pg_stat_xact_user_tables
            WHERE schemaname = 'centro' AND relname = 'movipoliza'), (SELECT n FROM lecturas),
          'statements of a closed period read no voucher line');

-- By dates: the opening is the day before, the movements those dated in the range.
SELECT is((SELECT count(*)::int FROM sbalanza('15/02/2090', '02/03/2090', '0', '99999', 0, 9302) s
            WHERE s.saldofinal <> s.saldoinicial + tap.signo(s.cuenta) * (s.cargos - s.abonos)), 0,
          'trial balance by dates: closing = opening + movements');
SELECT is((SELECT saldoinicial || '|' || cargos || '|' || abonos FROM sbalanza('15/02/2090', '02/03/2090', '0', '99999', 0, 9302)
            WHERE cuenta = '1101-01'),
          (20000 - 4000 + 320 + 2500)::numeric(14,2) || '|80.00|700.00',
          'trial balance by dates: read day first, not month first');
SELECT throws_ok($$SELECT * FROM sbalanza('31/02/2090', '02/03/2090', '0', '99999', 0, 9302)$$, 'P0001',
                 'La fecha inicial (31/02/2090) no es una fecha válida', 'trial balance by dates: an impossible date is refused');

-- Ledger: running balance from the kept opening; its last balance is the trial balance's closing.
SELECT is((SELECT saldofinal FROM sauxiliar(2090, 2, '1101', 0) WITH ORDINALITY x ORDER BY x.ordinality DESC LIMIT 1),
          (SELECT saldofinal FROM sbalanza(2090, 2, '0', '99999', 0, 0) WHERE cuenta = '1101'),
          'ledger: the last running balance is the trial balance''s closing (both branches)');
SELECT is((SELECT count(*)::int FROM (SELECT saldofinal, lead(saldoinicial) OVER (ORDER BY fecha, tipo, numero, poliza) AS sig
                                         FROM sauxiliar(2090, 3, '1101-01', 9301)) x WHERE sig IS NOT NULL AND sig <> saldofinal), 0,
          'ledger: each row starts where the previous one ended');
SELECT is((SELECT count(*)::int FROM sauxiliar(2090, 3, '1101-01', 9301)), 1, 'ledger: the cancelled voucher is not listed');
SELECT is((SELECT count(*)::int FROM sauxiliar(2090, 3, '1102-01', 9301)), 0, 'ledger: an account without lines gives none');
SELECT throws_ok($$SELECT * FROM sauxiliar(2091, 5, '1101-01', 9301)$$, 'P0001', 'El periodo 5/2091 no ha sido abierto',
                 'ledger: a period the branch has not opened is refused');
SELECT throws_ok($$SELECT * FROM sauxiliar(2091, 5, '1101-01', 0)$$, 'P0001', 'El periodo 5/2091 no ha sido abierto',
                 'ledger: a period no branch has opened is refused for all branches');

-- Auxiliary movements.
SELECT is((SELECT string_agg(cuenta || ':' || concepto, ',' ORDER BY cuenta) FROM rauxiliarmovant(9301, '1101', '1102', '2090-01-01', '2090-03-31', 1)
            WHERE concepto LIKE 'TOTALES ...%'), '1101-01:TOTALES ... 1101-01',
          'auxiliary movements: filter 1 keeps the accounts with movements, each closed by its totals row');
SELECT is((SELECT count(*)::int FROM rauxiliarmovant(9301, '', '', '2090-01-01', '2090-03-31', 0) WHERE concepto LIKE 'TOTALES%'),
          (SELECT count(*)::int FROM catalogo WHERE afectable = 1), 'auxiliary movements: filter 0 and open bounds keep every posting account');
SELECT is((SELECT saldofinal FROM rauxiliarmovant(9301, '1101-01', '1101-01', '2090-02-01', '2090-03-31', 2) WHERE concepto LIKE 'TOTALES%'),
          (SELECT saldofinal FROM sbalanza(2090, 3, '0', '99999', 0, 9301) WHERE cuenta = '1101-01'),
          'auxiliary movements: the totals row closes at the balance of the books');
SELECT throws_ok($$SELECT * FROM rauxiliarmovant(9301, '', '', '2090-03-31', '2090-01-01', 0)$$, 'P0001',
                 'La fecha inicial (31/03/2090) es posterior a la final (01/01/2090)',
                 'auxiliary movements: a start after the end is refused');
-- Every account, both branches, a range that starts inside a period: the account's first row
-- opens at its totals row's opening, each row opens where the one before it closed, and the totals
-- row carries the sums of the lines above it and closes where the last of them did.
SELECT is((SELECT count(*)::int
             FROM (SELECT r.*, lag(r.saldofinal) OVER w AS antes, first_value(r.saldoinicial) OVER w AS apertura,
                          sum(r.cargo) OVER w - r.cargo AS cargos, sum(r.abono) OVER w - r.abono AS abonos,
                          row_number() OVER w AS n
                     FROM rauxiliarmovant(0, '', '', '2090-02-10', '2090-03-31', 0) WITH ORDINALITY r
                   WINDOW w AS (PARTITION BY r.cuenta ORDER BY r.ordinality)) x
            WHERE (x.n > 1 AND x.concepto NOT LIKE 'TOTALES%' AND x.saldoinicial <> x.antes)
               OR (x.concepto LIKE 'TOTALES%' AND (x.saldoinicial <> x.apertura OR x.cargo <> coalesce(x.cargos, 0)
                                                   OR x.abono <> coalesce(x.abonos, 0)
                                                   OR (x.n > 1 AND x.saldofinal <> x.antes)
                                                   OR (x.n = 1 AND x.saldofinal <> x.saldoinicial)))), 0,
          'auxiliary movements: running balances chain from each account''s opening to its totals row');

-- Balance sheet, per branch and consolidated, every period of the year and the close.
SELECT pcierraperiodo(9301, 2090, 3, 'TST') \g /dev/null
SELECT pcierraperiodo(9302, 2090, 3, 'TST') \g /dev/null
SELECT pabreperiodo(b, 2090, p, 'TST'), pcierraperiodo(b, 2090, p, 'TST')
  FROM (VALUES (9301), (9302)) v(b), generate_series(4, 12) p ORDER BY b, p \g /dev/null
SELECT pcierraejercicio('3204', 'TST', 2090) > 0 \g /dev/null

CREATE TEMP TABLE balance AS
  SELECT c.b, p, (SELECT array_agg(etiqueta ORDER BY ord) FROM rbalancexejercicio(c.b, 2090, 0) WITH ORDINALITY x(etiqueta, importe, ord)) AS etiquetas,
         (SELECT array_agg(importe ORDER BY ord) FROM rbalance_sdoperiodo(c.b, 2090, p, 0) WITH ORDINALITY x(importe, ord)) AS importes
    FROM (VALUES (9301), (9302), (0)) c(b), generate_series(1, 13) p;
SELECT is((SELECT count(*)::int FROM balance
            WHERE tap.linea(importes, etiquetas, 'TOTAL ACTIVO') <> tap.linea(importes, etiquetas, 'TOTAL PASIVO Y CAPITAL CONTABLE')
               OR tap.linea(importes, etiquetas, 'TOTAL ACTIVO') <>
                  tap.signo('1000') * tap.neto(b, '1000', 2090 * 100 + p)), 0,
          'balance sheet: assets = liabilities + equity + result, and assets are the books'' (every period, branch and both)');
SELECT is((SELECT count(*)::int FROM balance
            WHERE p < 13 AND tap.linea(importes, etiquetas, 'RESULTADO DEL EJERCICIO')
                  <> -tap.neto(b, '4000', 2090 * 100 + p) - tap.neto(b, '5000', 2090 * 100 + p)), 0,
          'balance sheet: the result is income less expenses');
SELECT is((SELECT array_agg(tap.linea(importes, etiquetas, 'RESULTADO DEL EJERCICIO') ORDER BY b) FROM balance WHERE p = 13),
          ARRAY[0, 0, 0]::numeric[], 'balance sheet: after the close the result is 0 and equity holds it');
SELECT is((SELECT tap.linea(importes, etiquetas, 'ESTIMACIÓN PREVENTIVA PARA RIESGOS CREDITICIOS') FROM balance WHERE b = 9301 AND p = 1),
          -150::numeric, 'balance sheet: a complementary account lowers its group');
SELECT results_eq($$SELECT importe FROM rbalance_sdoperiodo(9301, 2091, 5, 0)$$,
                  $$SELECT NULL::numeric FROM estadolinea WHERE estado = 'BALANCE'$$, 'balance sheet: a period not opened is NULL');
-- A branch registered without its books in this database (no schema) still gets its block, empty.
-- (The last branch by id, after the throwaway ones above.)
INSERT INTO public.sucursal (id, estado, municipio, colonia, nombre, esquema, homoclave) OVERRIDING SYSTEM VALUE
SELECT 9399, estado, municipio, colonia, 'SIN LIBROS', 'sin_libros_estados', 'ZE9' FROM public.sucursal ORDER BY id LIMIT 1;
SELECT is((SELECT count(*)::int FROM rbalancexsuc(2090, 2, 0)),
          (SELECT count(*)::int FROM estadolinea WHERE estado = 'BALANCE') * (SELECT count(*)::int FROM ssucursal(NULL::integer) WHERE estatus = 1),
          'balance by branch: one equal block per active branch');
SELECT is((SELECT count(importe)::int FROM (SELECT importe, row_number() OVER () AS n FROM rbalancexsuc(2090, 2, 0)) x
            WHERE n > (SELECT count(*) FROM estadolinea WHERE estado = 'BALANCE') * (SELECT count(*) FROM ssucursal(NULL::integer) WHERE estatus = 1 AND id < (SELECT max(id) FROM public.sucursal))),
          0, 'balance by branch: a branch without its books gives its lines without amounts');
SELECT alike((SELECT fdf FROM fbalance(2090, 2, 0, 1)), '%FDF-1.2%/T (sucursal) /V (CONSOLIDADO)%/T (totalactivo) /V (%)%%%EOF',
            'fbalance: the whole FDF with the consolidated heading');
-- The form of a period that no covered branch has opened is refused, for one branch or all.
SELECT throws_ok(format('SELECT * FROM fbalance(2091, 5, %s, 0)', b), 'P0001', 'El periodo 5/2091 no ha sido abierto',
                 format('fbalance: a period not opened is refused (branch %s)', b))
  FROM unnest(ARRAY[9301, 0]) b;

SELECT * FROM finish();
ROLLBACK;
