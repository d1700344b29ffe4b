-- Occupations, activities and lines of business of clients: personaid 1 for individuals,
-- 2 for companies; nivelriesgo 1 low, 2 medium, 3 high (money-laundering prevention).
INSERT INTO public.ocupacion (ocupacionid, personaid, nivelriesgo, nombreocupacion) VALUES
  (1, 1, 1, 'EMPLEADO'),
  (2, 1, 1, 'HOGAR'),
  (3, 1, 1, 'ESTUDIANTE'),
  (4, 1, 1, 'JUBILADO O PENSIONADO'),
  (5, 1, 1, 'AGRICULTOR'),
  (6, 1, 1, 'GANADERO'),
  (7, 1, 2, 'COMERCIANTE'),
  (8, 1, 1, 'ARTESANO'),
  (9, 1, 1, 'OFICIOS (ALBAÑIL, CARPINTERO, PLOMERO, ELECTRICISTA)'),
  (10, 1, 1, 'TRANSPORTISTA'),
  (11, 1, 1, 'PROFESIONISTA INDEPENDIENTE'),
  (12, 1, 1, 'SERVIDOR PÚBLICO'),
  (13, 1, 1, 'PREPARACIÓN Y VENTA DE ALIMENTOS'),
  (14, 1, 3, 'COMPRAVENTA DE VEHÍCULOS'),
  (15, 1, 3, 'CASA DE EMPEÑO O CASA DE CAMBIO'),
  (16, 2, 1, 'COMERCIO AL POR MENOR'),
  (17, 2, 1, 'SERVICIOS'),
  (18, 2, 1, 'INDUSTRIA MANUFACTURERA'),
  (19, 2, 2, 'CONSTRUCCIÓN'),
  (20, 2, 1, 'AGROPECUARIA'),
  (21, 2, 3, 'SERVICIOS FINANCIEROS NO REGULADOS')
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('public.ocupacion', 'ocupacionid'),
              greatest((SELECT max(ocupacionid) FROM public.ocupacion), 1));
