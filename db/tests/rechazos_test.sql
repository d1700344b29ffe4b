-- Bad input meets a clear word: a report asked for a range whose start comes after its end, or
-- for a period outside the year or that no branch has opened, is refused instead of coming back
-- empty, and the simulators refuse a negative amount or rate instead of showing an empty table.
BEGIN;
SELECT plan(65);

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
    ('rfolios', $$rfolios(1, '2026-03-10', '2026-03-09', '', 0)$$),
    ('sbalanza by dates', $$sbalanza('10/03/2026', '09/03/2026', '0', '99999', 0, 1)$$),
    ('rauxiliarmovant', $$rauxiliarmovant(1, '', '', '10/03/2026', '09/03/2026', 0)$$),
    ('frecuperacionfecha', $$frecuperacionfecha(1, '2026-03-10', '2026-03-09', '', '', '', 0)$$),
    ('rabrclientes', $$rabrclientes(1, '2026-03-10', '2026-03-09', 0, 0, '')$$),
    ('ranaliticomovsresumen', $$ranaliticomovsresumen(1, '2026-03-10', '2026-03-09', '')$$),
    ('ranaliticomovstabulacion', $$ranaliticomovstabulacion(1, '2026-03-10', '2026-03-09', '')$$),
    ('ranaliticomovsdetalle', $$ranaliticomovsdetalle(1, '2026-03-10', '2026-03-09', '')$$),
    ('ropi', $$ropi(1, '2026-03-10', '2026-03-09')$$),
    ('ropp', $$ropp(1, '2026-03-10', '2026-03-09')$$),
    ('ropr', $$ropr(1, '2026-03-10', '2026-03-09', 0)$$),
    ('sanalisisalertas', $$sanalisisalertas(1, '2026-03-10', '2026-03-09')$$),
    ('smonitoreooperaciones', $$smonitoreooperaciones(1, '2026-03-10', '2026-03-09')$$)) AS c(reporte, llamada);
-- One day is a range like any other.
SELECT lives_ok($$SELECT * FROM ractusuario(1, '2026-03-10', '2026-03-10', '')$$, 'a range of one day is read');
SELECT lives_ok($$SELECT * FROM rdiario(1, '2026-03-10', '2026-03-10', '<', '')$$, 'and so is the journal of one day');

-- A period is a month of the fiscal year (13 is its close's, for the ledger's readers); a period
-- or a year that no branch the report covers has opened is refused by the ledger's readers. The
-- demo books have opened the months of 2026 and none of 2031.
SELECT throws_ok(format('SELECT * FROM %s', llamada), 'P0001', mensaje, llamada)
  FROM (VALUES
    ($$sbalanza(2026, 99, '0', '99999', 0, 1)$$, 'El periodo 99 no es válido: los periodos van del 1 al 12, y el 13 es el cierre del ejercicio'),
    ($$sbalanza(2026, 0, '0', '99999', 0, 0)$$, 'El periodo 0 no es válido: los periodos van del 1 al 12, y el 13 es el cierre del ejercicio'),
    ($$sbalanza(2031, 3, '0', '99999', 0, 0)$$, 'El periodo 3/2031 no ha sido abierto'),
    ($$sbalanza(2031, 3, '0', '99999', 0, 1)$$, 'El periodo 3/2031 no ha sido abierto'),
    ($$ssaldoctas(2026, 99, '0', '99999', 0, 1)$$, 'El periodo 99 no es válido: los periodos van del 1 al 12, y el 13 es el cierre del ejercicio'),
    ($$ssaldoctas(2031, 3, '0', '99999', 0, 0)$$, 'El periodo 3/2031 no ha sido abierto'),
    ($$ssaldoctas(2031, 3, '0', '99999', 0, 1)$$, 'El periodo 3/2031 no ha sido abierto'),
    ($$sauxiliar(2026, 99, '1', 1)$$, 'El periodo 99 no es válido: los periodos van del 1 al 12, y el 13 es el cierre del ejercicio'),
    ($$sauxiliar(2031, 3, '1', 0)$$, 'El periodo 3/2031 no ha sido abierto'),
    ($$ranexosdelcatalogo(1, '', '', 2026, 99)$$, 'El periodo 99 no es válido: los periodos van del 1 al 12, y el 13 es el cierre del ejercicio'),
    ($$ranexosdelcatalogo(0, '', '', 2031, 3)$$, 'El periodo 3/2031 no ha sido abierto'),
    ($$fbalance(2026, 99, 1, 0)$$, 'El periodo 99 no es válido: los periodos van del 1 al 12, y el 13 es el cierre del ejercicio'),
    ($$rbalance_sdoperiodo(1, 2026, 99, 0)$$, 'El periodo 99 no es válido: los periodos van del 1 al 12, y el 13 es el cierre del ejercicio'),
    ($$rbalancexejercicio(0, 2031, 0)$$, 'El ejercicio 2031 no ha sido abierto'),
    ($$rbalancexejercicio(1, 20260, 0)$$, 'El ejercicio 20260 no es válido: escriba un año entre 1900 y 2100'),
    ($$rbalancexsuc(2026, 99, 0)$$, 'El periodo 99 no es válido: los periodos van del 1 al 12, y el 13 es el cierre del ejercicio'),
    ($$rbalancexsuc(2031, 3, 0)$$, 'El periodo 3/2031 no ha sido abierto'),
    ($$fedoresultados(2026, 99, 1, 0)$$, 'El periodo 99 no es válido: los periodos van del 1 al 12, y el 13 es el cierre del ejercicio'),
    ($$redoresultados_ej(0, 2031, 0)$$, 'El ejercicio 2031 no ha sido abierto'),
    ($$redoresultados_suc(2026, 99, 0)$$, 'El periodo 99 no es válido: los periodos van del 1 al 12, y el 13 es el cierre del ejercicio'),
    ($$redoresultados_suc(2031, 3, 0)$$, 'El periodo 3/2031 no ha sido abierto'),
    ($$restadoentidad(1, 2026, 99)$$, 'El periodo 99 no es válido: los periodos van del 1 al 12, y el 13 es el cierre del ejercicio'),
    ($$restadoentidad(0, 2031, 3)$$, 'El periodo 3/2031 no ha sido abierto'),
    ($$rvalidacioncifras(0, 2031, 3)$$, 'El periodo 3/2031 no ha sido abierto'),
    ($$rlibrodemayor(0, '', '', 2031, 1, 12)$$, 'El periodo 12/2031 no ha sido abierto'),
    -- The operations' monthly reports read calendar months: no period 13, and no opening needed.
    ($$rpartesocial(1, 2026, 99, 0, 0)$$, 'El periodo 99 no es válido: los periodos son los meses, de 1 a 12'),
    ($$rpartesocial(1, 0, 3, 0, 0)$$, 'El ejercicio 0 no es válido: escriba un año entre 1900 y 2100'),
    ($$rsaldomovimientos(1, '', '', 0, 2026, 13, 0, 0, '')$$, 'El periodo 13 no es válido: los periodos son los meses, de 1 a 12'),
    ($$rmovstesoreria(2026, 99, '1', 1)$$, 'El periodo 99 no es válido: los periodos son los meses, de 1 a 12'),
    ($$sprestamogrid(1, 2026, 99)$$, 'El periodo 99 no es válido: los periodos son los meses, de 1 a 12'),
    ($$smovibanco(1, 2026, 99, '', '')$$, 'El periodo 99 no es válido: los periodos son los meses, de 1 a 12')
  ) AS c(llamada, mensaje);
-- What stays readable: an opened period, a year some branch opened, a period of the year a
-- branch has not opened where the report shows each period or branch (its lines without
-- amounts), and a calendar month of the operations whatever the books.
-- This month is opened in the demo's books whatever the day; last year is there, closed or not.
SELECT lives_ok(format('SELECT * FROM %s', llamada), regexp_replace(llamada, '[0-9]{4}, [0-9]+', 'AAAA, M'))
  FROM (SELECT extract(year FROM current_date)::integer AS y, extract(month FROM current_date)::integer AS m,
               -- the close of the last year the demo closed; this month while none is closed
               (SELECT coalesce(max(p.ejercicio) || ', 13', extract(year FROM current_date) || ', ' ||
                                                          extract(month FROM current_date))
                  FROM centro.periodo p WHERE p.sucursal = 1 AND p.periodo = 13) AS cierre) h
 CROSS JOIN LATERAL (VALUES
    (format($$sbalanza(%s, %s, '0', '99999', 0, 0)$$, h.y, h.m)),
    (format($$ssaldoctas(%s, %s, '0', '99999', 0, 1)$$, h.y, h.m)),
    (format($$rbalancexejercicio(0, %s, 0)$$, h.y - 1)),
    ($$rbalance_sdoperiodo(2, 2025, 3, 0)$$),
    (format($$rbalancexsuc(%s, 0)$$, h.cierre)),
    (format($$redoresultados_ej(2, %s, 0)$$, h.y)),
    ($$rpartesocial(1, 2031, 3, 0, 0)$$),
    (format($$smovibanco(1, %s, 0, '', '')$$, h.y))) AS c(llamada);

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
