-- Bad input meets a clear word: a report asked for a range whose start comes after its end is
-- refused instead of coming back empty, and the simulators refuse a negative amount or rate
-- instead of showing an empty table.
BEGIN;
SELECT plan(14);

-- Every report that reads a range of dates refuses an inverted one with the same words.
SELECT throws_ok(format('SELECT * FROM %s', llamada), 'P0001',
                 'La fecha inicial (10/03/2026) es posterior a la final (09/03/2026)',
                 reporte || ' refuses a range that ends before it starts')
  FROM (VALUES
    ('rinversiones', $$rinversiones(1, '2026-03-10', '2026-03-09', '', '', '', 0, '')$$),
    ('rprestamos', $$rprestamos(1, '2026-03-10', '2026-03-09', '', '', '', 0, '', 0)$$),
    ('rdiario', $$rdiario(1, '2026-03-10', '2026-03-09', '<', '')$$),
    ('rlogacceso', $$rlogacceso('', '2026-03-10', '2026-03-09')$$),
    ('ractusuario', $$ractusuario(1, '2026-03-10', '2026-03-09', '')$$),
    ('rautorizaciones', $$rautorizaciones(1, '2026-03-10', '2026-03-09', '')$$),
    ('rfolios', $$rfolios(1, '2026-03-10', '2026-03-09', '', 0)$$)) AS c(reporte, llamada);
-- One day is a range like any other.
SELECT lives_ok($$SELECT * FROM ractusuario(1, '2026-03-10', '2026-03-10', '')$$, 'a range of one day is read');
SELECT lives_ok($$SELECT * FROM rdiario(1, '2026-03-10', '2026-03-10', '<', '')$$, 'and so is the journal of one day');

-- The simulators: a negative amount or rate is refused; a missing condition still gives no rows.
SELECT throws_ok(format('SELECT * FROM %s', llamada), 'P0001', mensaje, caso)
  FROM (VALUES
    ('a loan of a negative amount', $$fsimuladorprestamo(1, 'IND', -10000, 12, 30, '2026-03-10', 2)$$,
     'El monto no puede ser negativo (-10,000.00)'),
    ('a loan at a negative rate', $$fsimuladorprestamo(1, 'IND', 10000, 12, 30, '2026-03-10', -2)$$,
     'La tasa no puede ser negativa (-2.00)'),
    ('an investment of a negative amount', $$fsimuladorcaptacion(1, 'PAM', -5, 30, '2026-03-10', 12)$$,
     'El monto no puede ser negativo (-5.00)')) AS c(caso, llamada, mensaje);
SELECT is((SELECT count(*)::integer FROM fsimuladorprestamo(1, 'IND', 0, 0, 0, '2026-03-10', 0)), 0,
          'a loan without conditions gives no rows');
SELECT is((SELECT count(*)::integer FROM fsimuladorcaptacion(1, 'PAM', 0, 30, '2026-03-10', 12)), 0,
          'nor an investment without amount');

SELECT * FROM finish();
ROLLBACK;
