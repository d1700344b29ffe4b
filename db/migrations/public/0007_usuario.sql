-- Modules of the system (the numbers the menu and the dialogs check), the users with their
-- series code and the permission of each user for each module. Shared by every branch.
CREATE TABLE public.modulo (
  id integer PRIMARY KEY CHECK (id > 0),
  -- Department whose users get the module by default; 11 gives it to every department.
  departamento integer NOT NULL DEFAULT 11 CHECK (departamento > 0),
  nombre varchar(80) NOT NULL CHECK (nombre <> ''),
  -- Tab of the user editor that lists the module.
  menu integer NOT NULL CHECK (menu IN (1, 2, 3, 4, 5, 6, 7, 8, 11))
);

CREATE TABLE public.usuario (
  serie char(3) PRIMARY KEY CHECK (btrim(serie) <> ''),
  sucursal integer NOT NULL REFERENCES public.sucursal (id),
  cliente integer NOT NULL DEFAULT 0,
  departamento integer NOT NULL CHECK (departamento > 0),
  cuenta varchar(40) NOT NULL DEFAULT '',
  -- Name of the user's login role on the database server.
  usuarioid varchar(20) NOT NULL CHECK (usuarioid <> ''),
  nombre varchar(81) NOT NULL CHECK (nombre <> ''),
  -- Last invoice number of the series.
  folio integer NOT NULL DEFAULT 0 CHECK (folio >= 0)
);
CREATE UNIQUE INDEX usuario_usuarioid_key ON public.usuario (upper(usuarioid));
CREATE INDEX usuario_sucursal_idx ON public.usuario (sucursal);

CREATE TABLE public.permisomodulo (
  id integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  serie char(3) NOT NULL REFERENCES public.usuario (serie),
  modulo integer NOT NULL REFERENCES public.modulo (id),
  permitido integer NOT NULL DEFAULT 0 CHECK (permitido IN (0, 1)),
  CONSTRAINT permisomodulo_serie_modulo_key UNIQUE (serie, modulo)
);
CREATE INDEX permisomodulo_modulo_idx ON public.permisomodulo (modulo);
