-- The money-laundering risk level of each client.
CREATE TABLE clientepld (
  id integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  cliente integer NOT NULL UNIQUE REFERENCES cliente,
  nivelriesgo integer NOT NULL REFERENCES public.nivelriesgo,
  registro timestamptz NOT NULL DEFAULT now()
);
