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
