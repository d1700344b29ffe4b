-- Non-working days of each branch.
CREATE TABLE public.inhabil (
  id integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  sucursal integer NOT NULL CHECK (sucursal > 0),
  fecha date NOT NULL,
  concepto varchar(30) NOT NULL CHECK (concepto <> ''),
  UNIQUE (sucursal, fecha)
);
