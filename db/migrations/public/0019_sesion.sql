-- What the login and the reference caches need that no other area keeps: the catalogues of
-- regions, departments, settlement types and credit-bureau ratings; the session parameters of
-- each branch (the oldest client version it accepts and how many sessions a user may hold at
-- once); and the access log, one row per login attempt the server answered.

CREATE TABLE public.region (
  id integer PRIMARY KEY,
  descripcion varchar(50) NOT NULL CHECK (btrim(descripcion) <> '')
);

-- The numbers the modules' default departments use; 11 stands for every department.
CREATE TABLE public.departamento (
  id integer PRIMARY KEY CHECK (id > 0),
  descripcion varchar(50) NOT NULL CHECK (btrim(descripcion) <> '')
);

-- Types of settlement of a colonia (the colonia editor stores 9, "COLONIA").
CREATE TABLE public.tipoasentamiento (
  id integer PRIMARY KEY,
  descripcion varchar(80) NOT NULL CHECK (btrim(descripcion) <> '')
);

-- How a borrower pays, as the credit bureau rates it.
CREATE TABLE public.calificacionburo (
  id integer PRIMARY KEY,
  descripcion varchar(40) NOT NULL CHECK (btrim(descripcion) <> '')
);

-- Session parameters by branch id; the row of branch 0 applies to every branch without one.
CREATE TABLE public.parametrosesion (
  sucursal integer PRIMARY KEY CHECK (sucursal >= 0),
  -- The oldest client version the branch accepts, as numbers separated by points.
  versionminima varchar(20) NOT NULL CHECK (versionminima ~ '^[0-9]+(\.[0-9]+)*$'),
  -- Sessions one user may hold open at the same time in the database, the new one included.
  sesionesmaximas integer NOT NULL CHECK (sesionesmaximas > 0)
);
INSERT INTO public.parametrosesion (sucursal, versionminima, sesionesmaximas) VALUES (0, '1.2.2', 3);

-- Every login the server answered: who, where from, into which branch, and whether it was let in.
-- Module 0 is the start of a session; other modules are left for the checks that log their use.
CREATE TABLE public.logacceso (
  id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  fecha timestamptz NOT NULL DEFAULT now(),
  serie char(3) NOT NULL,
  usuarioid varchar(63) NOT NULL,       -- the login role of the session
  sucursal integer NOT NULL,
  modulo integer NOT NULL DEFAULT 0,
  descripcion varchar(120) NOT NULL DEFAULT '',
  equipo varchar(100) NOT NULL DEFAULT '',       -- the workstation's address ("local": the server's socket)
  aplicacion varchar(64) NOT NULL DEFAULT '',
  sesiones integer NOT NULL DEFAULT 0,            -- sessions of the user open at that moment
  acceso integer NOT NULL CHECK (acceso IN (0, 1))
);
CREATE INDEX logacceso_serie_fecha_ix ON public.logacceso (serie, fecha);
CREATE INDEX logacceso_fecha_ix ON public.logacceso (fecha);
