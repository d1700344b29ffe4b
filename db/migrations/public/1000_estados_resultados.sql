-- The lines of the income statement, of the sources and uses of funds and of the financial
-- ratios, beside the balance sheet's: each line's label, its form field and what adds into it.
--
-- RESULTADOS: income and expenses by group, the margins, and the result (all income less all
-- expenses, so that it is the balance sheet's result line whatever the chart holds below them).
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
  ('RESULTADOS', 100, 'TOTAL INGRESOS', 'totalingresos'),
  ('RESULTADOS', 110, 'TOTAL EGRESOS', 'totalegresos'),
  ('RESULTADOS', 120, 'RESULTADO DEL EJERCICIO', 'resultado');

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
  ('RESULTADOS', 100, '4000', NULL, 1),
  ('RESULTADOS', 110, '5000', NULL, 1),
  ('RESULTADOS', 120, NULL, 100, 1), ('RESULTADOS', 120, NULL, 110, -1);

-- ORIGEN: the balance sheet's groups read as debit less credit (liabilities, equity and income
-- enter with -1), so that a line that grows is a use and one that falls a source, whatever its
-- side; the groups cover every account but the memorandum ones, so sources equal uses.
INSERT INTO public.estadolinea (estado, orden, etiqueta, campo) VALUES
  ('ORIGEN', 10,  'DISPONIBILIDADES', 'disponibilidades'),
  ('ORIGEN', 20,  'INVERSIONES EN VALORES', 'inversiones'),
  ('ORIGEN', 30,  'CARTERA DE CRÉDITO VIGENTE', 'carteravigente'),
  ('ORIGEN', 40,  'CARTERA DE CRÉDITO VENCIDA', 'carteravencida'),
  ('ORIGEN', 50,  'ESTIMACIÓN PREVENTIVA PARA RIESGOS CREDITICIOS', 'estimacion'),
  ('ORIGEN', 60,  'OTRAS CUENTAS POR COBRAR', 'cuentasporcobrar'),
  ('ORIGEN', 70,  'INMUEBLES, MOBILIARIO Y EQUIPO', 'inmuebles'),
  ('ORIGEN', 80,  'OTROS ACTIVOS', 'otrosactivos'),
  ('ORIGEN', 90,  'CAPTACIÓN TRADICIONAL', 'captacion'),
  ('ORIGEN', 100, 'PRÉSTAMOS BANCARIOS Y DE OTROS ORGANISMOS', 'prestamosbancarios'),
  ('ORIGEN', 110, 'IMPUESTOS POR PAGAR', 'impuestos'),
  ('ORIGEN', 120, 'ACREEDORES DIVERSOS Y OTRAS CUENTAS POR PAGAR', 'acreedores'),
  ('ORIGEN', 130, 'CAPITAL CONTRIBUIDO', 'capitalcontribuido'),
  ('ORIGEN', 140, 'CAPITAL GANADO', 'capitalganado'),
  ('ORIGEN', 150, 'RESULTADO DEL EJERCICIO', 'resultado');

INSERT INTO public.estadosumando (estado, orden, cuenta, linea, signo) VALUES
  ('ORIGEN', 10,  '1100', NULL, 1),
  ('ORIGEN', 20,  '1200', NULL, 1),
  ('ORIGEN', 30,  '1300', NULL, 1),
  ('ORIGEN', 40,  '1400', NULL, 1),
  ('ORIGEN', 50,  '1500', NULL, 1),
  ('ORIGEN', 60,  '1600', NULL, 1),
  ('ORIGEN', 70,  '1700', NULL, 1),
  ('ORIGEN', 80,  '1800', NULL, 1),
  ('ORIGEN', 90,  '2100', NULL, -1),
  ('ORIGEN', 100, '2200', NULL, -1),
  ('ORIGEN', 110, '2300', NULL, -1),
  ('ORIGEN', 120, '2400', NULL, -1),
  ('ORIGEN', 130, '3100', NULL, -1),
  ('ORIGEN', 140, '3200', NULL, -1),
  ('ORIGEN', 150, '4000', NULL, -1),
  ('ORIGEN', 150, '5000', NULL, 1);

-- RAZONES: the amounts the ratios divide (the ratios themselves are rrazones').
INSERT INTO public.estadolinea (estado, orden, etiqueta, campo) VALUES
  ('RAZONES', 10, 'DISPONIBILIDADES', 'disponibilidades'),
  ('RAZONES', 20, 'CAPTACIÓN TRADICIONAL', 'captacion'),
  ('RAZONES', 30, 'ACTIVO TOTAL', 'activo'),
  ('RAZONES', 40, 'CAPITAL CONTABLE', 'capital'),
  ('RAZONES', 50, 'CARTERA VENCIDA', 'carteravencida'),
  ('RAZONES', 60, 'CARTERA TOTAL', 'carteratotal'),
  ('RAZONES', 70, 'ESTIMACIÓN PREVENTIVA PARA RIESGOS CREDITICIOS', 'estimacion'),
  ('RAZONES', 80, 'RESULTADO DEL EJERCICIO', 'resultado');

INSERT INTO public.estadosumando (estado, orden, cuenta, linea, signo) VALUES
  ('RAZONES', 10, '1100', NULL, 1),
  ('RAZONES', 20, '2100', NULL, 1),
  ('RAZONES', 30, '1000', NULL, 1),
  ('RAZONES', 40, '3000', NULL, 1), ('RAZONES', 40, '4000', NULL, 1), ('RAZONES', 40, '5000', NULL, -1),
  ('RAZONES', 50, '1400', NULL, 1),
  ('RAZONES', 60, '1300', NULL, 1), ('RAZONES', 60, '1400', NULL, 1),
  ('RAZONES', 70, '1500', NULL, -1),
  ('RAZONES', 80, '4000', NULL, 1), ('RAZONES', 80, '5000', NULL, -1);
