-- The demo's budget for the current fiscal year: what each line of the income statement was
-- expected to give in every month, the totals agreeing with their lines.
INSERT INTO public.presupuesto (estado, linea, ejercicio, mes, importe)
SELECT l.estado, l.orden, extract(year FROM current_date)::integer, m.mes, v.importe
  FROM public.estadolinea l
  JOIN (VALUES (10, 5200.00), (20, 900.00), (30, 4300.00), (40, 150.00), (50, 4150.00), (60, 450.00),
               (70, 120.00), (80, 250.00), (90, 3600.00), (100, 5900.00), (110, 4770.00),
               (120, 1130.00)) AS v(orden, importe)
    ON v.orden = l.orden
 CROSS JOIN generate_series(1, 12) AS m(mes)
 WHERE l.estado = 'RESULTADOS'
ON CONFLICT DO NOTHING;
