-- The income statement's lines, and the budget the figures validation compares them with.
--
-- The income statement: each group of income and expense accounts with its movement, the margins
-- and the net result (income less expenses, the figure the year-end close carries to equity and
-- the balance sheet shows as "RESULTADO DEL EJERCICIO"). Written only when no installation step
-- has written this statement's lines before, so that one set of lines serves every report of it.
DO $$
BEGIN
  IF EXISTS (SELECT 1 FROM public.estadolinea WHERE estado = 'RESULTADOS') THEN
    RETURN;
  END IF;
  INSERT INTO public.estadolinea (estado, orden, etiqueta, campo) VALUES
    ('RESULTADOS', 10,  'INGRESOS POR INTERESES', 'ingresosintereses'),
    ('RESULTADOS', 20,  'GASTOS POR INTERESES', 'gastosintereses'),
    ('RESULTADOS', 30,  'MARGEN FINANCIERO', 'margenfinanciero'),
    ('RESULTADOS', 40,  'ESTIMACIÓN PREVENTIVA PARA RIESGOS CREDITICIOS', 'estimacion'),
    ('RESULTADOS', 50,  'MARGEN FINANCIERO AJUSTADO POR RIESGOS CREDITICIOS', 'margenajustado'),
    ('RESULTADOS', 60,  'COMISIONES Y TARIFAS COBRADAS', 'comisionescobradas'),
    ('RESULTADOS', 70,  'COMISIONES Y TARIFAS PAGADAS', 'comisionespagadas'),
    ('RESULTADOS', 80,  'OTROS INGRESOS DE LA OPERACIÓN', 'otrosingresos'),
    ('RESULTADOS', 90,  'GASTOS DE ADMINISTRACIÓN Y PROMOCIÓN', 'gastosadministracion'),
    ('RESULTADOS', 100, 'RESULTADO DE LA OPERACIÓN', 'resultadooperacion'),
    ('RESULTADOS', 110, 'RESULTADO NETO', 'resultadoneto')
  ON CONFLICT DO NOTHING;
  INSERT INTO public.estadosumando (estado, orden, cuenta, linea, signo) VALUES
    ('RESULTADOS', 10,  '4100', NULL, 1),
    ('RESULTADOS', 20,  '5100', NULL, 1),
    ('RESULTADOS', 30,  NULL, 10, 1), ('RESULTADOS', 30, NULL, 20, -1),
    ('RESULTADOS', 40,  '5200', NULL, 1),
    ('RESULTADOS', 50,  NULL, 30, 1), ('RESULTADOS', 50, NULL, 40, -1),
    ('RESULTADOS', 60,  '4200', NULL, 1),
    ('RESULTADOS', 70,  '5300', NULL, 1),
    ('RESULTADOS', 80,  '4300', NULL, 1),
    ('RESULTADOS', 90,  '5400', NULL, 1),
    ('RESULTADOS', 100, NULL, 50, 1), ('RESULTADOS', 100, NULL, 60, 1), ('RESULTADOS', 100, NULL, 70, -1),
    ('RESULTADOS', 100, NULL, 80, 1), ('RESULTADOS', 100, NULL, 90, -1),
    -- Every income account less every expense account, whatever group it is booked in.
    ('RESULTADOS', 110, '4000', NULL, 1), ('RESULTADOS', 110, '5000', NULL, -1)
  ON CONFLICT DO NOTHING;
END;
$$;

-- The budget: an amount per statement line, fiscal year and month, loaded by SQL (no dialog
-- edits it). The figures validation sets each line's figure of a month against it.
CREATE TABLE public.presupuesto (
  estado varchar(20) NOT NULL DEFAULT 'RESULTADOS',
  linea integer NOT NULL,
  ejercicio integer NOT NULL CHECK (ejercicio BETWEEN 1900 AND 9999),
  mes integer NOT NULL CHECK (mes BETWEEN 1 AND 12),
  importe numeric(14,2) NOT NULL,
  PRIMARY KEY (estado, linea, ejercicio, mes),
  FOREIGN KEY (estado, linea) REFERENCES public.estadolinea (estado, orden) ON DELETE CASCADE
);
