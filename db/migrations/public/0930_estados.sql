-- The lines of the financial statements: each line's label, the form field that shows it, and
-- what adds into it: summary accounts of the chart (a line's group) or other lines (a total),
-- each with its sign. Every statement that shows a line reads it from here, so that the form,
-- the statement by fiscal year and the one by branch put each figure in the same place.
CREATE TABLE public.estadolinea (
  estado varchar(20) NOT NULL CHECK (btrim(estado) <> ''),
  orden integer NOT NULL CHECK (orden > 0),
  etiqueta varchar(80) NOT NULL CHECK (btrim(etiqueta) <> ''),
  campo varchar(40) NOT NULL CHECK (campo ~ '^[a-z][a-z0-9_]*$'),
  PRIMARY KEY (estado, orden),
  UNIQUE (estado, campo)
);

-- What adds into a line: an account number (rolled up with everything below it, counted in the
-- group of its top ancestor: a complementary account lowers its group), or an earlier line.
CREATE TABLE public.estadosumando (
  estado varchar(20) NOT NULL,
  orden integer NOT NULL,
  cuenta varchar(40) CHECK (cuenta IS NULL OR (btrim(cuenta) <> '' AND cuenta = btrim(cuenta))),
  linea integer,
  signo smallint NOT NULL DEFAULT 1 CHECK (signo IN (-1, 1)),
  FOREIGN KEY (estado, orden) REFERENCES public.estadolinea (estado, orden) ON DELETE CASCADE,
  FOREIGN KEY (estado, linea) REFERENCES public.estadolinea (estado, orden),
  CHECK ((cuenta IS NULL) <> (linea IS NULL)),
  CHECK (linea IS NULL OR linea < orden),
  UNIQUE (estado, orden, cuenta),
  UNIQUE (estado, orden, linea)
);

-- The balance sheet of the chart every branch starts with: the asset groups, the liabilities,
-- equity with the year's result (income less expenses until the year-end close moves it into
-- equity), and the totals. Memorandum accounts (6000, 7000) stay out of it.
INSERT INTO public.estadolinea (estado, orden, etiqueta, campo) VALUES
  ('BALANCE', 10,  'DISPONIBILIDADES', 'disponibilidades'),
  ('BALANCE', 20,  'INVERSIONES EN VALORES', 'inversiones'),
  ('BALANCE', 30,  'CARTERA DE CRÉDITO VIGENTE', 'carteravigente'),
  ('BALANCE', 40,  'CARTERA DE CRÉDITO VENCIDA', 'carteravencida'),
  ('BALANCE', 50,  'ESTIMACIÓN PREVENTIVA PARA RIESGOS CREDITICIOS', 'estimacion'),
  ('BALANCE', 60,  'OTRAS CUENTAS POR COBRAR', 'cuentasporcobrar'),
  ('BALANCE', 70,  'INMUEBLES, MOBILIARIO Y EQUIPO', 'inmuebles'),
  ('BALANCE', 80,  'OTROS ACTIVOS', 'otrosactivos'),
  ('BALANCE', 90,  'TOTAL ACTIVO', 'totalactivo'),
  ('BALANCE', 100, 'CAPTACIÓN TRADICIONAL', 'captacion'),
  ('BALANCE', 110, 'PRÉSTAMOS BANCARIOS Y DE OTROS ORGANISMOS', 'prestamosbancarios'),
  ('BALANCE', 120, 'IMPUESTOS POR PAGAR', 'impuestos'),
  ('BALANCE', 130, 'ACREEDORES DIVERSOS Y OTRAS CUENTAS POR PAGAR', 'acreedores'),
  ('BALANCE', 140, 'TOTAL PASIVO', 'totalpasivo'),
  ('BALANCE', 150, 'CAPITAL CONTRIBUIDO', 'capitalcontribuido'),
  ('BALANCE', 160, 'CAPITAL GANADO', 'capitalganado'),
  ('BALANCE', 170, 'RESULTADO DEL EJERCICIO', 'resultado'),
  ('BALANCE', 180, 'TOTAL CAPITAL CONTABLE', 'totalcapital'),
  ('BALANCE', 190, 'TOTAL PASIVO Y CAPITAL CONTABLE', 'totalpasivocapital');

INSERT INTO public.estadosumando (estado, orden, cuenta, linea, signo) VALUES
  ('BALANCE', 10,  '1100', NULL, 1),
  ('BALANCE', 20,  '1200', NULL, 1),
  ('BALANCE', 30,  '1300', NULL, 1),
  ('BALANCE', 40,  '1400', NULL, 1),
  ('BALANCE', 50,  '1500', NULL, 1),
  ('BALANCE', 60,  '1600', NULL, 1),
  ('BALANCE', 70,  '1700', NULL, 1),
  ('BALANCE', 80,  '1800', NULL, 1),
  ('BALANCE', 90,  NULL, 10, 1), ('BALANCE', 90, NULL, 20, 1), ('BALANCE', 90, NULL, 30, 1),
  ('BALANCE', 90,  NULL, 40, 1), ('BALANCE', 90, NULL, 50, 1), ('BALANCE', 90, NULL, 60, 1),
  ('BALANCE', 90,  NULL, 70, 1), ('BALANCE', 90, NULL, 80, 1),
  ('BALANCE', 100, '2100', NULL, 1),
  ('BALANCE', 110, '2200', NULL, 1),
  ('BALANCE', 120, '2300', NULL, 1),
  ('BALANCE', 130, '2400', NULL, 1),
  ('BALANCE', 140, NULL, 100, 1), ('BALANCE', 140, NULL, 110, 1), ('BALANCE', 140, NULL, 120, 1),
  ('BALANCE', 140, NULL, 130, 1),
  ('BALANCE', 150, '3100', NULL, 1),
  ('BALANCE', 160, '3200', NULL, 1),
  ('BALANCE', 170, '4000', NULL, 1),
  ('BALANCE', 170, '5000', NULL, -1),
  ('BALANCE', 180, NULL, 150, 1), ('BALANCE', 180, NULL, 160, 1), ('BALANCE', 180, NULL, 170, 1),
  ('BALANCE', 190, NULL, 140, 1), ('BALANCE', 190, NULL, 180, 1);
