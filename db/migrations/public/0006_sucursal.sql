-- Branches of the institution: identity, address, legal data, operating parameters and the
-- counter of cash-desk folios. Each branch keeps its own data in the schema named by its key
-- (the schema name in capitals); the row itself is shared by every branch.
CREATE TABLE public.sucursal (
  id integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  estado integer NOT NULL CHECK (estado > 0),
  municipio integer NOT NULL CHECK (municipio > 0),
  colonia integer NOT NULL CHECK (colonia > 0),
  region integer NOT NULL DEFAULT 0,
  nombre varchar(50) NOT NULL CHECK (nombre <> ''),
  host varchar(50) NOT NULL DEFAULT '',
  basedatos varchar(50) NOT NULL DEFAULT '',
  esquema varchar(50) NOT NULL CHECK (esquema <> ''),
  calle varchar(80) NOT NULL DEFAULT '',
  noexterior varchar(10) NOT NULL DEFAULT '',
  nointerior varchar(11) NOT NULL DEFAULT '',
  cp integer NOT NULL DEFAULT 0,
  razonsocial varchar(80) NOT NULL DEFAULT '',
  rfc varchar(20) NOT NULL DEFAULT '',
  gerente varchar(80) NOT NULL DEFAULT '',
  contador varchar(80) NOT NULL DEFAULT '',
  homoclave varchar(7) NOT NULL CHECK (homoclave <> ''),
  niveloperaciones integer NOT NULL DEFAULT 0,
  nivelprudencial integer NOT NULL DEFAULT 0,
  tasaisr numeric(9,4) NOT NULL DEFAULT 0,
  tasaiva numeric(9,4) NOT NULL DEFAULT 0,
  tasaide numeric(9,4) NOT NULL DEFAULT 0,
  exentoisr numeric(14,2) NOT NULL DEFAULT 0,
  exentoide numeric(14,2) NOT NULL DEFAULT 0,
  -- The key the login looks the branch up by: its schema in capitals.
  clave varchar(50) GENERATED ALWAYS AS (upper(esquema)) STORED,
  partesocial numeric(14,2) NOT NULL DEFAULT 0,
  leyendarecibo varchar(207) NOT NULL DEFAULT '',
  estatus integer NOT NULL DEFAULT 1,
  -- Last cash-desk folio handed out; utransaccionid raises it under a row lock.
  ultimatransaccion bigint NOT NULL DEFAULT 0 CHECK (ultimatransaccion >= 0),
  fechaalta date NOT NULL DEFAULT current_date,
  retiromaximo numeric(14,2) NOT NULL DEFAULT 0,
  CONSTRAINT sucursal_clave_key UNIQUE (clave)
);
-- The homoclave prefixes the branch's client keys: two branches must not share one.
CREATE UNIQUE INDEX sucursal_homoclave_key ON public.sucursal (upper(homoclave));
