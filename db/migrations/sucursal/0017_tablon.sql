-- The notice board: notices a promoter attaches to a client, in force until their validity date.
CREATE TABLE tablon (
  id integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  sucursal integer NOT NULL CHECK (sucursal > 0),
  serie varchar(3) NOT NULL CHECK (btrim(serie) <> ''),
  cliente integer NOT NULL REFERENCES cliente,
  fecha date,
  texto varchar(255) NOT NULL CHECK (btrim(texto) <> ''),
  vigencia integer NOT NULL DEFAULT 0 CHECK (vigencia IN (0, 1)),
  fechavigencia date
);
CREATE INDEX tablon_cliente_ix ON tablon (cliente, fecha);
