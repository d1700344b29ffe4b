-- Branch SUR's books: the current year open month by month, as CENTRO's, from sixty days back and
-- from the month before last at least, whatever the day (the months of last year among them are
-- closed by sur/0500 once its folios are written), and its opening vouchers; the cash desk's folios add theirs. Voucher ids start at 1 in its schema.
DO $$
DECLARE
  v_sucursal integer := (SELECT id FROM sucursal WHERE clave = 'SUR');
  v_anio integer := extract(year FROM current_date);
  v_periodo date := date_trunc('month', least(current_date - 60, (date_trunc('month', current_date) - interval '2 month')::date,
                                              make_date(extract(year FROM current_date)::integer, 1, 1)))::date;
BEGIN
  -- Opens the year and writes the opening vouchers.
  WHILE v_periodo <= make_date(v_anio, 12, 1) LOOP
    PERFORM pabreperiodo(v_sucursal, extract(year FROM v_periodo)::integer, extract(month FROM v_periodo)::integer, 'GSU');
    v_periodo := (v_periodo + interval '1 month')::date;
  END LOOP;
  PERFORM fregistrapoliza(v_sucursal, least(make_date(v_anio, 1, 2), current_date), 'I', 'APORTACIÓN INICIAL DE LA SUCURSAL', 'GSU',
    ARRAY[ROW('1101-01', 120000, 0, 'ACTA 002', 'FONDO DE LA SUCURSAL SUR'),
          ROW('3101', 0, 120000, 'ACTA 002', 'PARTES SOCIALES')]::tpartidapoliza[]);
  PERFORM fregistrapoliza(v_sucursal, least(make_date(v_anio, 1, 15), current_date), 'E', 'PAGO DE RENTA DEL LOCAL', 'GSU',
    ARRAY[ROW('5402', 6500, 0, '', 'RENTA DEL MES'),
          ROW('1101-01', 0, 6500, '', 'PAGO EN EFECTIVO')]::tpartidapoliza[]);
END;
$$;
