-- The demo branch's past fiscal years: the vouchers of the last quarter of the previous one, then
-- every month of the past years closed in order (0300 opened them from the month of the oldest
-- loan, whose cash-desk folios are written by now), each past year closed into 3204 "RESULTADO DEL
-- EJERCICIO", so that the current year's periods open from the balances it carried over. As in a
-- real branch, a year is closed some months after it ended: until then (seven months into the
-- next) its months stay open for the operations and vouchers dated in them.
DO $$
DECLARE
  v_sucursal constant integer := 1;
  v_anio integer := extract(year FROM current_date)::integer - 1;
  v_mes integer;
  v_p record;
BEGIN
  -- Writes and closes the previous years.
  IF EXISTS (SELECT 1 FROM periodo p WHERE p.sucursal = v_sucursal AND p.ejercicio = v_anio AND p.periodo = 13) THEN
    RETURN;
  END IF;

  PERFORM fregistrapoliza(v_sucursal, make_date(v_anio, 10, 4), 'I', 'APORTACIÓN DE SOCIOS DEL EJERCICIO ANTERIOR', 'ADM',
    ARRAY[ROW('1101-01', 120000, 0, 'ACTA 000', 'APORTACIONES'),
          ROW('3101', 0, 120000, 'ACTA 000', 'PARTES SOCIALES')]::tpartidapoliza[]);
  FOR v_mes IN 10..12 LOOP
    PERFORM fregistrapoliza(v_sucursal, make_date(v_anio, v_mes, 10), 'I', 'INTERESES COBRADOS DEL MES', 'ADM',
      ARRAY[ROW('1101-01', 4200 + 150 * v_mes, 0, '', 'COBRANZA EN VENTANILLA'),
            ROW('4101', 0, 3800 + 150 * v_mes, '', 'INTERESES ORDINARIOS'),
            ROW('4202', 0, 400, '', 'COMISIONES')]::tpartidapoliza[]);
    PERFORM fregistrapoliza(v_sucursal, make_date(v_anio, v_mes, 25), 'E', 'GASTOS DE OPERACIÓN DEL MES', 'ADM',
      ARRAY[ROW('5401', 2600, 0, '', 'SUELDOS'),
            ROW('5402', 900, 0, '', 'RENTA'),
            ROW('1101-01', 0, 3500, '', 'PAGO EN EFECTIVO')]::tpartidapoliza[]);
  END LOOP;
  PERFORM fregistrapoliza(v_sucursal, make_date(v_anio, 12, 31), 'D', 'ESTIMACIÓN PREVENTIVA DEL EJERCICIO', 'ADM',
    ARRAY[ROW('5201', 1800, 0, '', 'CALIFICACIÓN DE CARTERA'),
          ROW('1501', 0, 1800, '', 'ESTIMACIÓN')]::tpartidapoliza[]);

  FOR v_p IN SELECT p.ejercicio, p.periodo FROM periodo p
               WHERE p.sucursal = v_sucursal AND make_date(p.ejercicio, 12, 31) < current_date - 210
                 AND p.estatus = 1 ORDER BY p.clave LOOP
    PERFORM pcierraperiodo(v_sucursal, v_p.ejercicio, v_p.periodo, 'ADM');
    IF v_p.periodo = 12 THEN
      PERFORM pcierraejercicio('3204', 'ADM', v_p.ejercicio);
    END IF;
  END LOOP;
END;
$$;
