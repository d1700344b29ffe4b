-- Catalogues of the client file, the prevention parameters and the row shape of scliente.

-- Trigram operators: the name-fragment searches over 200,000 clients use their indexes.
CREATE SCHEMA IF NOT EXISTS extensiones;
REVOKE ALL ON SCHEMA extensiones FROM PUBLIC;
CREATE EXTENSION IF NOT EXISTS pg_trgm WITH SCHEMA extensiones;

-- Simple catalogues: an id and the description shown in the selectors.
CREATE TABLE public.estatuscliente (id integer PRIMARY KEY, descripcion varchar(40) NOT NULL);
CREATE TABLE public.persona (id integer PRIMARY KEY, descripcion varchar(40) NOT NULL);
CREATE TABLE public.tipocliente (id integer PRIMARY KEY, descripcion varchar(50) NOT NULL);
CREATE TABLE public.estadocivil (id integer PRIMARY KEY, descripcion varchar(40) NOT NULL);
CREATE TABLE public.regimenbienes (id integer PRIMARY KEY, descripcion varchar(40) NOT NULL);
CREATE TABLE public.nivelestudio (id integer PRIMARY KEY, descripcion varchar(40) NOT NULL);
CREATE TABLE public.tipovivienda (id integer PRIMARY KEY, descripcion varchar(40) NOT NULL);
CREATE TABLE public.motivoingreso (id integer PRIMARY KEY, descripcion varchar(40) NOT NULL);
CREATE TABLE public.motivobaja (id integer PRIMARY KEY, descripcion varchar(80) NOT NULL);
CREATE TABLE public.medioseentero (id integer PRIMARY KEY, descripcion varchar(40) NOT NULL);
CREATE TABLE public.tipointegrante (id integer PRIMARY KEY, descripcion varchar(50) NOT NULL);
CREATE TABLE public.nivelriesgo (id integer PRIMARY KEY, descripcion varchar(30) NOT NULL);

-- The institution's money-laundering prevention parameters.
CREATE TABLE public.parametropld (
  id integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  claveorgano varchar(20) NOT NULL CHECK (btrim(claveorgano) <> ''),
  nombreagente varchar(80) NOT NULL DEFAULT '',
  paternoagente varchar(20) NOT NULL DEFAULT '',
  maternoagente varchar(20) NOT NULL DEFAULT '',
  rfcagente varchar(20) NOT NULL DEFAULT '',
  curpagente varchar(20) NOT NULL DEFAULT '',
  montousd numeric(14,2) NOT NULL DEFAULT 0,
  claveentidad varchar(20) NOT NULL DEFAULT ''
);

-- One row of the client file as scliente returns it (the client record reads it by position).
CREATE TYPE public.tcliente AS (
  id integer, sucursal integer, promotor varchar(3), usuario varchar(3),
  medioentero integer, motivoingreso integer, municipionacimiento integer, estadonacimiento integer,
  tipovivienda integer, regimenbienes integer, estadocivil integer, tipocliente integer,
  tipopersona integer, estatus integer, localidad integer, colonia integer, municipio integer,
  estado integer, ocupacion integer, nivelestudios integer, conyuge integer, empresa integer,
  ocupacionconyuge integer, empresaconyuge integer, nosolicitud integer, fechasolicitud date,
  clave varchar(20), nombre varchar(80), paterno varchar(20), materno varchar(20),
  telefonocasa varchar(20), telefonotrabajo varchar(20), celular varchar(20), telefonorecados varchar(20),
  fechanacimiento date, edad integer, rfc varchar(20), curp varchar(20), ife varchar(20),
  correo varchar(80), calle varchar(80), noexterior varchar(10), nointerior varchar(10),
  entrecalles varchar(80), referencia varchar(80), cp integer, sexo integer, tiempovivienda varchar(10),
  ingresomensual numeric(14,2), ingresoextra numeric(14,2), gastomensual numeric(14,2),
  dependientes integer, edadesdependientes varchar(20), nombreconyuge varchar(80),
  paternoconyuge varchar(20), maternoconyuge varchar(20), compromisoahorro numeric(14,2),
  periodoahorro integer, negociopropio integer, horariotrabajo varchar(20), horariodomicilio varchar(20),
  puesto varchar(40), puestoconyuge varchar(40), observaciones varchar(255), razonsocial varchar(100),
  nombreadicional varchar(80), paternoadicional varchar(20), maternoadicional varchar(20),
  gastoalimentos numeric(14,2), gastoluz numeric(14,2), gastoagua numeric(14,2), gastorenta numeric(14,2)
);
