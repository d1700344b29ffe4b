-- The client files of the branch, their status history, the photo link and the counters that
-- hand out application numbers and client keys.

CREATE TABLE cliente (
  id integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  sucursal integer NOT NULL CHECK (sucursal > 0),
  promotor varchar(3) NOT NULL,
  usuario varchar(3) NOT NULL DEFAULT '',
  medioentero integer NOT NULL REFERENCES public.medioseentero,
  motivoingreso integer NOT NULL REFERENCES public.motivoingreso,
  municipionacimiento integer NOT NULL DEFAULT 0,
  estadonacimiento integer NOT NULL DEFAULT 0,
  tipovivienda integer NOT NULL DEFAULT 0,
  regimenbienes integer NOT NULL DEFAULT 0,
  estadocivil integer NOT NULL DEFAULT 0,
  tipocliente integer NOT NULL REFERENCES public.tipocliente,
  tipopersona integer NOT NULL REFERENCES public.persona,
  estatus integer NOT NULL REFERENCES public.estatuscliente,
  localidad integer NOT NULL DEFAULT 0,
  colonia integer NOT NULL DEFAULT 0,
  municipio integer NOT NULL DEFAULT 0,
  estado integer NOT NULL DEFAULT 0,
  ocupacion integer NOT NULL DEFAULT 0,
  nivelestudios integer NOT NULL DEFAULT 0,
  conyuge integer NOT NULL DEFAULT 0,
  empresa integer NOT NULL DEFAULT 0,
  ocupacionconyuge integer NOT NULL DEFAULT 0,
  empresaconyuge integer NOT NULL DEFAULT 0,
  nosolicitud integer NOT NULL DEFAULT 0,
  fechasolicitud date,
  clave varchar(20) NOT NULL DEFAULT '',
  nombre varchar(80) NOT NULL,
  paterno varchar(20) NOT NULL,
  materno varchar(20) NOT NULL DEFAULT '',
  telefonocasa varchar(20) NOT NULL DEFAULT '',
  telefonotrabajo varchar(20) NOT NULL DEFAULT '',
  celular varchar(20) NOT NULL DEFAULT '',
  telefonorecados varchar(20) NOT NULL DEFAULT '',
  fechanacimiento date,
  edad integer NOT NULL DEFAULT 0,
  rfc varchar(20) NOT NULL DEFAULT '',
  curp varchar(20) NOT NULL DEFAULT '',
  ife varchar(20) NOT NULL DEFAULT '',
  correo varchar(80) NOT NULL DEFAULT '',
  calle varchar(80) NOT NULL DEFAULT '',
  noexterior varchar(10) NOT NULL DEFAULT '',
  nointerior varchar(10) NOT NULL DEFAULT '',
  entrecalles varchar(80) NOT NULL DEFAULT '',
  referencia varchar(80) NOT NULL DEFAULT '',
  cp integer NOT NULL DEFAULT 0,
  sexo integer NOT NULL DEFAULT 0,
  tiempovivienda varchar(10) NOT NULL DEFAULT '',
  ingresomensual numeric(14,2) NOT NULL DEFAULT 0,
  ingresoextra numeric(14,2) NOT NULL DEFAULT 0,
  gastomensual numeric(14,2) NOT NULL DEFAULT 0,
  dependientes integer NOT NULL DEFAULT 0,
  edadesdependientes varchar(20) NOT NULL DEFAULT '',
  nombreconyuge varchar(80) NOT NULL DEFAULT '',
  paternoconyuge varchar(20) NOT NULL DEFAULT '',
  maternoconyuge varchar(20) NOT NULL DEFAULT '',
  compromisoahorro numeric(14,2) NOT NULL DEFAULT 0,
  periodoahorro integer NOT NULL DEFAULT 0,
  negociopropio integer NOT NULL DEFAULT 0,
  horariotrabajo varchar(20) NOT NULL DEFAULT '',
  horariodomicilio varchar(20) NOT NULL DEFAULT '',
  puesto varchar(40) NOT NULL DEFAULT '',
  puestoconyuge varchar(40) NOT NULL DEFAULT '',
  observaciones varchar(255) NOT NULL DEFAULT '',
  razonsocial varchar(100) NOT NULL DEFAULT '',
  nombreadicional varchar(80) NOT NULL DEFAULT '',
  paternoadicional varchar(20) NOT NULL DEFAULT '',
  maternoadicional varchar(20) NOT NULL DEFAULT '',
  gastoalimentos numeric(14,2) NOT NULL DEFAULT 0,
  gastoluz numeric(14,2) NOT NULL DEFAULT 0,
  gastoagua numeric(14,2) NOT NULL DEFAULT 0,
  gastorenta numeric(14,2) NOT NULL DEFAULT 0,
  -- Reason of the current removal (status 3), 0 otherwise; the history keeps every change.
  motivobaja integer NOT NULL DEFAULT 0,
  alta timestamptz NOT NULL DEFAULT now(),
  modificacion timestamptz NOT NULL DEFAULT now()
);

-- A key is never given to two clients; the blank key of applications does not count.
CREATE UNIQUE INDEX cliente_clave_uk ON cliente (clave) WHERE btrim(clave) <> '';
CREATE INDEX cliente_fechasolicitud_ix ON cliente (fechasolicitud);
CREATE INDEX cliente_nosolicitud_ix ON cliente (nosolicitud);
CREATE INDEX cliente_conyuge_ix ON cliente (conyuge) WHERE conyuge > 0;
-- Name fragments (any part of a surname or given name, upper case as the editors store them).
CREATE INDEX cliente_paterno_trgm_ix ON cliente USING gin (paterno extensiones.gin_trgm_ops);
CREATE INDEX cliente_materno_trgm_ix ON cliente USING gin (materno extensiones.gin_trgm_ops);
CREATE INDEX cliente_nombre_trgm_ix ON cliente USING gin (nombre extensiones.gin_trgm_ops);
CREATE INDEX cliente_razonsocial_trgm_ix ON cliente USING gin (razonsocial extensiones.gin_trgm_ops);

-- The columns of scliente in their order (public.tcliente).
CREATE VIEW vcliente AS
SELECT id, sucursal, promotor, usuario, medioentero, motivoingreso, municipionacimiento,
       estadonacimiento, tipovivienda, regimenbienes, estadocivil, tipocliente, tipopersona, estatus,
       localidad, colonia, municipio, estado, ocupacion, nivelestudios, conyuge, empresa,
       ocupacionconyuge, empresaconyuge, nosolicitud, fechasolicitud, clave, nombre, paterno, materno,
       telefonocasa, telefonotrabajo, celular, telefonorecados, fechanacimiento, edad, rfc, curp, ife,
       correo, calle, noexterior, nointerior, entrecalles, referencia, cp, sexo, tiempovivienda,
       ingresomensual, ingresoextra, gastomensual, dependientes, edadesdependientes, nombreconyuge,
       paternoconyuge, maternoconyuge, compromisoahorro, periodoahorro, negociopropio, horariotrabajo,
       horariodomicilio, puesto, puestoconyuge, observaciones, razonsocial, nombreadicional,
       paternoadicional, maternoadicional, gastoalimentos, gastoluz, gastoagua, gastorenta
  FROM cliente;

-- Every status a client went through: additions, removals (with their reason) and re-entries.
CREATE TABLE clienteestatus (
  id integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  cliente integer NOT NULL REFERENCES cliente ON DELETE CASCADE,
  fecha date NOT NULL DEFAULT current_date,
  estatus integer NOT NULL REFERENCES public.estatuscliente,
  motivobaja integer NOT NULL DEFAULT 0,
  usuario varchar(3) NOT NULL DEFAULT '',
  registro timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX clienteestatus_cliente_ix ON clienteestatus (cliente, id);
CREATE INDEX clienteestatus_fecha_ix ON clienteestatus (fecha);

-- Counters of application numbers ('SOLICITUD') and of client keys ('CLAVE <branch id>'). Each
-- number is taken under the row's lock, so concurrent callers never get the same one.
CREATE TABLE contadorcliente (
  concepto varchar(30) PRIMARY KEY,
  ultimo integer NOT NULL CHECK (ultimo >= 0)
);

-- Homoclave of the branch when the branch catalogue does not give one.
CREATE TABLE homoclavesucursal (
  sucursal integer PRIMARY KEY,
  homoclave varchar(7) NOT NULL CHECK (btrim(homoclave) <> '')
);

-- The photo of each client: a large object owned by the system, readable by every user.
CREATE TABLE foto (
  cliente integer PRIMARY KEY REFERENCES cliente ON DELETE CASCADE,
  objeto oid NOT NULL UNIQUE,
  registro timestamptz NOT NULL DEFAULT now()
);

CREATE TRIGGER foto_libera AFTER DELETE OR UPDATE OF objeto ON foto
  FOR EACH ROW EXECUTE FUNCTION interno.fliberafoto();

CREATE TRIGGER cliente_en_uso BEFORE DELETE ON cliente
  FOR EACH ROW EXECUTE FUNCTION interno.fimpideborrarenuso('cliente', 'conyuge');
