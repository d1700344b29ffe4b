-- The auxiliary movements' filters and totals over small books of one branch (9311, in the demo
-- schema, fiscal year 2091): January closed, February open. Account 1301 moves in January and
-- ends it at zero; 5402 moves only in February; 1101-01 moves in both months.
BEGIN;
SELECT plan(2);

-- tap.sucursalprueba(ids…): throwaway branches whose books the session's schema keeps.
\ir apoyo/sucursal_prueba.sql
SELECT tap.sucursalprueba(9311);

SELECT pabreperiodo(9311, 2091, 1, 'TST') \g /dev/null
SELECT fregistrapoliza(9311, '2091-01-05', 'I', 'APORTACIÓN', 'TST',
                       ARRAY[('1101-01', 500, 0, '', ''), ('3101', 0, 500, '', '')]::tpartidapoliza[]) \g /dev/null
SELECT fregistrapoliza(9311, '2091-01-10', 'E', 'PRÉSTAMO', 'TST',
                       ARRAY[('1301', 200, 0, '', ''), ('1101-01', 0, 200, '', '')]::tpartidapoliza[]) \g /dev/null
SELECT fregistrapoliza(9311, '2091-01-20', 'I', 'LIQUIDACIÓN', 'TST',
                       ARRAY[('1101-01', 200, 0, '', ''), ('1301', 0, 200, '', '')]::tpartidapoliza[]) \g /dev/null
SELECT pcierraperiodo(9311, 2091, 1, 'TST') \g /dev/null
SELECT pabreperiodo(9311, 2091, 2, 'TST') \g /dev/null
SELECT fregistrapoliza(9311, '2091-02-03', 'E', 'RENTA', 'TST',
                       ARRAY[('5402', 50, 0, '', ''), ('1101-01', 0, 50, '', '')]::tpartidapoliza[]) \g /dev/null

-- Each case: the dates, the account range, the filter and the totals rows it should give, in
-- order (account, opening, debits, credits, closing). Filter 1 drops the accounts without
-- movements, 2 also those whose movements bring them back to zero; the others keep every posting
-- account of the range, with or without movements.
CREATE TEMP TABLE caso (k integer, desde text, hasta text, inicial text, final text, filtro integer, totales text);
INSERT INTO caso VALUES
  (1, '2091-02-01', '2091-02-28', '', '', 1, '1101-01 500.00 0.00 50.00 450.00|5402 0.00 50.00 0.00 50.00'),
  (2, '2091-02-01', '2091-02-28', '', '', 2, '1101-01 500.00 0.00 50.00 450.00|5402 0.00 50.00 0.00 50.00'),
  (3, '2091-01-01', '2091-02-28', '1101', '1400', 1, '1101-01 0.00 700.00 250.00 450.00|1301 0.00 200.00 200.00 0.00'),
  (4, '2091-01-01', '2091-02-28', '1101', '1400', 2, '1101-01 0.00 700.00 250.00 450.00'),
  (5, '2091-01-15', '2091-01-31', '13', '13', 1, '1301 200.00 0.00 200.00 0.00'),
  (6, '2091-01-15', '2091-01-31', '13', '13', 2, NULL),
  (7, '2091-01-15', '2091-01-31', '13', '13', 0,
   '1301 200.00 0.00 200.00 0.00|1302 0.00 0.00 0.00 0.00|1303 0.00 0.00 0.00 0.00|1304 0.00 0.00 0.00 0.00|1305 0.00 0.00 0.00 0.00'),
  (8, '2091-02-01', '2091-02-28', '1301', '1301', -1, '1301 0.00 0.00 0.00 0.00');

SELECT results_eq(
  $$SELECT c.k, (SELECT string_agg(concat_ws(' ', r.cuenta, round(r.saldoinicial, 2), round(r.cargo, 2),
                                             round(r.abono, 2), round(r.saldofinal, 2)), '|'
                                   ORDER BY r.ordinality)
                   FROM rauxiliarmovant(9311, c.inicial, c.final, c.desde, c.hasta, c.filtro) WITH ORDINALITY r
                  WHERE r.concepto LIKE 'TOTALES%') FROM caso c ORDER BY c.k$$,
  $$SELECT k, totales FROM caso ORDER BY k$$,
  'auxiliary movements: each filter keeps its accounts, each closed by the sums of its lines');

-- Every row of an account kept is listed, in the order of the accounts' numbers compared byte by
-- byte, each account's lines before its totals row.
SELECT is((SELECT string_agg(r.cuenta || ':' || r.concepto, ',' ORDER BY r.ordinality)
             FROM rauxiliarmovant(9311, '1101', '1400', '2091-01-01', '2091-02-28', 1) WITH ORDINALITY r),
          '1101-01:APORTACIÓN,1101-01:PRÉSTAMO,1101-01:LIQUIDACIÓN,1101-01:RENTA,1101-01:TOTALES ... 1101-01,'
          '1301:PRÉSTAMO,1301:LIQUIDACIÓN,1301:TOTALES ... 1301',
          'auxiliary movements: an account''s lines by date, then its totals row, accounts in order');

SELECT * FROM finish();
ROLLBACK;
