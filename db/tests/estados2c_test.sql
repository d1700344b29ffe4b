-- The chart-of-accounts report, the journal and the general ledger over small books of two
-- branches (9331 and 9332, in the demo schema, fiscal year 2088): January and February closed,
-- March open with a cancelled voucher. Each figure is checked against the trial balance and
-- against the lines in force.
BEGIN;
SELECT plan(35);

-- tap.sucursalprueba(ids…): throwaway branches whose books the session's schema keeps.
\ir apoyo/sucursal_prueba.sql
SELECT tap.sucursalprueba(9331, 9332, 9333);

-- A voucher of lines written "account:debit:credit".
CREATE FUNCTION tap.poliza2c(p_b integer, p_fecha date, p_tipo text, p_serie text, VARIADIC p_lineas text[])
RETURNS integer LANGUAGE sql AS $$
  SELECT fregistrapoliza(p_b, p_fecha, p_tipo, 'PRUEBA ' || p_tipo, p_serie,
                         (SELECT array_agg(ROW(split_part(l, ':', 1), split_part(l, ':', 2)::numeric,
                                               split_part(l, ':', 3)::numeric, '', '')::tpartidapoliza ORDER BY n)
                            FROM unnest(p_lineas) WITH ORDINALITY u(l, n)));
$$;

CREATE FUNCTION tap.libros2c(p_b integer, p_f integer) RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v_cancelada integer;
BEGIN
  PERFORM pabreperiodo(p_b, 2088, 1, 'TST');
  PERFORM tap.poliza2c(p_b, '2088-01-05', 'I', 'TST', '1101-01:' || 10000 * p_f || ':0', '3101:0:' || 10000 * p_f);
  PERFORM tap.poliza2c(p_b, '2088-01-10', 'E', 'TS2', '1301:4000:0', '1101-01:0:4000');
  PERFORM tap.poliza2c(p_b, '2088-01-20', 'D', 'TST', '5201:150:0', '1501:0:150');
  PERFORM pcierraperiodo(p_b, 2088, 1, 'TST');
  PERFORM pabreperiodo(p_b, 2088, 2, 'TST');
  PERFORM tap.poliza2c(p_b, '2088-02-03', 'I', 'TST', '1101-01:320:0', '4101:0:320', '1101-01:30:0', '4202:0:30');
  PERFORM tap.poliza2c(p_b, '2088-02-04', 'D', 'TS2', '6101:900:0', '7101:0:900');
  PERFORM pcierraperiodo(p_b, 2088, 2, 'TST');
  PERFORM pabreperiodo(p_b, 2088, 3, 'TST');
  PERFORM tap.poliza2c(p_b, '2088-03-02', 'I', 'TST', '1101-01:' || 2500 * p_f || ':0', '2101-01:0:' || 2500 * p_f);
  -- A cancelled voucher counts for nothing.
  v_cancelada := tap.poliza2c(p_b, '2088-03-05', 'E', 'TST', '5401:999:0', '1101-01:0:999');
  UPDATE poliza SET estatus = 0 WHERE id = v_cancelada;
END;
$$;

SELECT tap.libros2c(9331, 1) \g /dev/null
SELECT tap.libros2c(9332, 2) \g /dev/null

-- The lines in force of the fixture's branches (0: both).
CREATE FUNCTION tap.vigentes2c(p_b integer) RETURNS TABLE (z integer, linea integer, tipo text, serie text, fecha date,
                                                           cuenta char(40), cargo numeric, abono numeric)
LANGUAGE sql AS $$
  SELECT z.id, m.id, z.tipo::text, z.serie::text, z.fecha, m.cuenta, m.cargo, m.abono
    FROM movipoliza m JOIN poliza z ON z.id = m.poliza JOIN periodo q ON q.id = m.periodo
   WHERE z.estatus = 1 AND q.sucursal IN (9331, 9332) AND (p_b = 0 OR q.sucursal = p_b);
$$;

SELECT has_function('public', f, a, f || ' takes the arguments the dialogs send')
  FROM (VALUES ('rcatalogo', ARRAY['text', 'text']),
               ('rdiario', ARRAY['integer', 'text', 'text', 'text', 'text']),
               ('rlibrodemayor', ARRAY['integer', 'text', 'text', 'integer', 'integer', 'integer'])) v(f, a);

-- Chart-of-accounts report.
SELECT results_eq($$SELECT cuenta, afectable FROM rcatalogo('1101', '1102')$$,
                  $$SELECT btrim(cuenta), afectable::integer FROM catalogo
                     WHERE btrim(cuenta) COLLATE "C" >= '1101' AND (btrim(cuenta) COLLATE "C" <= '1102' OR cuenta LIKE '1102%')
                     ORDER BY cuenta COLLATE "C"$$,
                  'rcatalogo: the range, with the accounts below the last one, in the order of their characters');
SELECT results_eq($$SELECT cuenta FROM rcatalogo(rpad('1101', 40) || ' CAJA Y BANCOS', '1102-01 BANCOS')$$,
                  $$SELECT cuenta FROM rcatalogo('1101', '1102-01')$$,
                  'rcatalogo: a selector''s text bounds the range by the account it names');
SELECT is((SELECT count(*)::int FROM rcatalogo('', '')), (SELECT count(*)::int FROM catalogo),
          'rcatalogo: empty bounds give the whole chart');
SELECT is((SELECT count(*)::int FROM rcatalogo('2000', '1000')), 0, 'rcatalogo: a reversed range gives nothing');
SELECT is((SELECT string_agg(cuentapadre || ':' || nivel, ',') FROM rcatalogo('1000', '1000')), '<NINGUNA>:1',
          'rcatalogo: a root account has no parent, as scatalogo says');
-- The reports' account numbers: what btrim gives, whatever the padding, the leading blanks or
-- letters that make the number too long to be a name.
SELECT is((SELECT string_agg(format('%L gives %L, not %L', v.c, interno.fnumerocuenta(v.c), btrim(v.c)), '; ')
             FROM (VALUES ('1101-01'::char(40)), (' 1101'), ('  '), (''), (NULL), ('11 01'),
                          (repeat('ñ', 40)), (repeat('ñ', 31) || ' 2'), ('ñ1101')) v(c)
            WHERE interno.fnumerocuenta(v.c) IS DISTINCT FROM btrim(v.c)), NULL,
          'an account number loses its blanks as btrim takes them off');

-- Journal.
SELECT is((SELECT count(*)::int FROM (SELECT numero, tipo, serie, fecha FROM rdiario(b, '2088-01-01', '2088-03-31', '<', '')
                                       GROUP BY numero, tipo, serie, fecha HAVING sum(debe) <> sum(haber)) x), 0,
          format('rdiario: every voucher balances (branch %s)', b))
  FROM unnest(ARRAY[9331, 9332]) b;
SELECT results_eq($$SELECT tipo, fecha, cuenta, debe, haber FROM rdiario(9332, '2088-01-01', '2088-03-31', '<', '')$$,
                  $$SELECT v.tipo, v.fecha, btrim(v.cuenta), v.cargo, v.abono FROM tap.vigentes2c(9332) v
                     ORDER BY v.fecha, v.tipo, (SELECT numero FROM poliza WHERE id = v.z), v.z, v.linea$$,
                  'rdiario: the lines in force by date, type, number and line (the cancelled voucher is left out)');
SELECT is((SELECT count(*)::int FROM rdiario(0, '2088-01-01', '2088-03-31', '<', '')),
          (SELECT count(*)::int FROM tap.vigentes2c(0)), 'rdiario: branch 0 lists both branches');
SELECT is((SELECT string_agg(DISTINCT tipo || serie, ',' ORDER BY tipo || serie) FROM rdiario(9331, '2088-01-01', '2088-03-31', t, s)), e,
          format('rdiario: type %L and series %L', t, s))
  FROM (VALUES ('D', '', 'DTS2,DTST'), ('Diario', 'tst', 'DTST'), ('<', 'TS2', 'DTS2,ETS2'), ('I', 'XYZ', NULL)) v(t, s, e);
SELECT is((SELECT min(fecha) || '|' || max(fecha) FROM rdiario(9331, '05/01/2088', '2088-02-03', '<', '')),
          '2088-01-05|2088-02-03', 'rdiario: both bounds count, day-first dates read as such');
SELECT throws_ok($$SELECT * FROM rdiario(9331, '2088-03-31', '2088-01-01', '<', '')$$, 'P0001',
                 'La fecha inicial (31/03/2088) es posterior a la final (01/01/2088)',
                 'rdiario: a start after the end is refused');
SELECT throws_ok($$SELECT * FROM rdiario(9331, '2088-01-01', '2088-03-31', 'X', '')$$, 'P0001',
                 'El tipo de póliza "X" no es válido: use D (diario), I (ingresos), E (egresos) u O (orden)',
                 'rdiario: an unknown type is refused');
SELECT throws_ok($$SELECT * FROM rdiario(9331, '2088-02-30', '2088-03-31', 'D', '')$$, 'P0001',
                 'La fecha inicial (2088-02-30) no es una fecha válida', 'rdiario: an impossible date is refused');

-- General ledger against the trial balance, one period and a range, each branch and both.
CREATE TEMP TABLE balanza2c AS
  SELECT b, p, s.* FROM unnest(ARRAY[9331, 9332, 0]) b, generate_series(1, 3) p, sbalanza(2088, p, '', '', 0, b) s;
CREATE TEMP TABLE mayor2c AS
  SELECT k.b, k.ini, k.fin, l.* FROM (VALUES (9331, 1, 1), (9331, 2, 2), (9331, 3, 3), (9332, 1, 3), (9332, 2, 3),
                                             (0, 2, 2), (0, 1, 3)) k(b, ini, fin),
                                     rlibrodemayor(k.b, '', '', 2088, k.ini, k.fin) l;
SELECT is((SELECT count(*)::int FROM mayor2c l
            WHERE ROW(l.cargos, l.abonos) IS DISTINCT FROM
                  (SELECT ROW(sum(s.cargos), sum(s.abonos)) FROM balanza2c s
                    WHERE s.b = l.b AND s.p BETWEEN l.ini AND l.fin AND s.cuenta = l.cuenta)
               OR l.saldo IS DISTINCT FROM (SELECT s.saldofinal FROM balanza2c s WHERE s.b = l.b AND s.p = l.fin AND s.cuenta = l.cuenta)),
          0, 'rlibrodemayor: debits and credits are the trial balance''s over the periods, the balance its closing');
SELECT is((SELECT count(*)::int FROM mayor2c), 7 * (SELECT count(*)::int FROM catalogo),
          'rlibrodemayor: every account of the chart, once per case');
SELECT is((SELECT count(*)::int FROM mayor2c l
            WHERE ROW(l.cargosacumulados, l.abonosacumulados) IS DISTINCT FROM
                  (SELECT ROW(sum(s.cargos), sum(s.abonos)) FROM balanza2c s
                    WHERE s.b = l.b AND s.p BETWEEN 1 AND l.fin AND s.cuenta = l.cuenta)), 0,
          'rlibrodemayor: the accumulated figures are the sum of the periods from January');
SELECT is((SELECT count(*)::int FROM rlibrodemayor(0, '', '', 2088, 1, 3) l
            JOIN catalogo c ON btrim(c.cuenta) = l.cuenta AND c.afectable = 1
           WHERE ROW(l.cargosacumulados, l.abonosacumulados, l.saldo) IS DISTINCT FROM
                 (SELECT ROW(coalesce(sum(v.cargo), 0), coalesce(sum(v.abono), 0),
                             CASE WHEN c.naturaleza = 0 THEN 1 ELSE -1 END * coalesce(sum(v.cargo - v.abono), 0))
                    FROM tap.vigentes2c(0) v WHERE v.cuenta = c.cuenta)), 0,
          'rlibrodemayor: every posting account''s figures are its lines in force (cancelled voucher left out)');
SELECT is((SELECT cargos || '|' || abonos || '|' || saldo FROM rlibrodemayor(9331, '1100', '1101 CAJA', 2088, 2, 3)
            WHERE cuenta = '1101-01'), '2850.00|0.00|8850.00',
          'rlibrodemayor: one account of a range named by a selector''s text');
SELECT is((SELECT count(*)::int FROM rlibrodemayor(9331, '1101-01', '1101-01', 2088, 1, 3)), 1,
          'rlibrodemayor: the range keeps only its accounts');

-- Closed periods read no line.
SELECT pg_stat_clear_snapshot() \g /dev/null
CREATE TEMP TABLE lecturas2c AS
  SELECT coalesce(seq_scan, 0) + coalesce(idx_scan, 0) AS n FROM pg_stat_xact_user_tables
   WHERE schemaname = 'centro' AND relname = 'movipoliza';
SELECT count(*) FROM rlibrodemayor(9331, '', '', 2088, 1, 2) \g /dev/null
SELECT count(*) FROM rlibrodemayor(0, '', '', 2088, 2, 2) \g /dev/null
SELECT count(*) FROM rcatalogo('', '') \g /dev/null
SELECT is((SELECT coalesce(seq_scan, 0) + coalesce(idx_scan, 0) FROM pg_stat_xact_user_tables
            WHERE schemaname = 'centro' AND relname = 'movipoliza'), (SELECT n FROM lecturas2c),
          'rlibrodemayor: closed periods read no voucher line');

-- Two open months after a closed one (branch 9333): the balance of the last one adds the close's
-- balances and the lines of both months, a voucher cancelled in the first left out.
SELECT pabreperiodo(9333, 2088, m, 'TST') FROM generate_series(1, 3) m \g /dev/null
SELECT tap.poliza2c(9333, '2088-01-05', 'I', 'TST', '1101-01:7000:0', '3101:0:7000') \g /dev/null
SELECT pcierraperiodo(9333, 2088, 1, 'TST') \g /dev/null
SELECT tap.poliza2c(9333, '2088-02-03', 'I', 'TST', '1101-01:640:0', '4101:0:640') \g /dev/null
SELECT tap.poliza2c(9333, '2088-02-09', 'E', 'TST', '5401:333:0', '1101-01:0:333') AS cancelada \gset
UPDATE poliza SET estatus = 0 WHERE id = :cancelada;
SELECT tap.poliza2c(9333, '2088-03-02', 'D', 'TST', '6101:45:0', '1101-01:0:45') \g /dev/null
CREATE TEMP TABLE mayor2c3 AS
  SELECT k.ini, k.fin, l.* FROM (VALUES (1, 3), (3, 3), (2, 3), (1, 2)) k(ini, fin),
                                rlibrodemayor(9333, '', '', 2088, k.ini, k.fin) l;
SELECT is((SELECT count(*)::int FROM mayor2c3 l
            WHERE ROW(l.cargos, l.abonos, l.saldo) IS DISTINCT FROM
                  (SELECT ROW(sum(s.cargos) FILTER (WHERE p BETWEEN l.ini AND l.fin),
                              sum(s.abonos) FILTER (WHERE p BETWEEN l.ini AND l.fin),
                              min(s.saldofinal) FILTER (WHERE p = l.fin))
                     FROM generate_series(1, 3) p, sbalanza(2088, p, '', '', 0, 9333) s WHERE s.cuenta = l.cuenta)), 0,
          'rlibrodemayor: after a close, two open months give the trial balance''s figures');
SELECT is((SELECT string_agg(l.fin || ':' || l.saldo, ',' ORDER BY l.fin) FROM mayor2c3 l
            WHERE l.cuenta = '1101-01' AND l.ini = 1), '2:7640.00,3:7595.00',
          'rlibrodemayor: the balance after a close adds the lines in force of the open months');

-- Refusals.
SELECT throws_ok(format('SELECT * FROM rlibrodemayor(%s, '''', '''', %s, %s, %s)', b, e, i, f), 'P0001', m,
                 format('rlibrodemayor: %s', m))
  FROM (VALUES (9331, 2088, 1, 5, 'El periodo 5/2088 no ha sido abierto'),
               (0, 2087, 1, 1, 'El periodo 1/2087 no ha sido abierto'),
               (9331, 2088, 3, 2, 'El periodo inicial (3) es posterior al periodo final (2)'),
               (9331, 2088, 0, 2, 'Los periodos deben estar entre 1 y 13 (13 es el cierre del ejercicio)'),
               (9331, 2088, 1, 14, 'Los periodos deben estar entre 1 y 13 (13 es el cierre del ejercicio)')) v(b, e, i, f, m);

SELECT * FROM finish();
ROLLBACK;
