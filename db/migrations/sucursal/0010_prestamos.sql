-- Loans of the branch with their guarantors, collateral and payment schedule.
-- Clients, groups, users and companies belong to other areas: their ids are kept as plain columns.

CREATE TABLE prestamo (
  prestamoid integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  sucursalid integer NOT NULL,
  producto varchar(4) NOT NULL REFERENCES public.productoa (clave),
  gestor varchar(3) NOT NULL,
  usuario varchar(3) NOT NULL DEFAULT '',
  grupo integer NOT NULL CHECK (grupo > 0),          -- 1 for an individual loan
  integrante integer NOT NULL DEFAULT 0,
  cliente integer NOT NULL CHECK (cliente > 0),
  estatus integer NOT NULL REFERENCES public.estatusprestamo,
  finalidad integer NOT NULL REFERENCES public.finalidad,
  clasificacion integer NOT NULL,                    -- the product's credit classification
  condicionpago integer NOT NULL REFERENCES public.condicionpago,
  moneda integer NOT NULL DEFAULT 1,                 -- 1 national currency
  contratodispersion integer NOT NULL DEFAULT 0,     -- savings contract that received the money
  foliodispersion bigint NOT NULL DEFAULT 0,         -- cash-desk folio of the disbursement
  clave varchar(20) NOT NULL DEFAULT '',             -- loan key, given when it is authorised
  noamortizaciones integer NOT NULL CHECK (noamortizaciones > 0),
  tasanormal numeric(9,4) NOT NULL CHECK (tasanormal >= 0),
  tasamoratoria numeric(9,4) NOT NULL CHECK (tasamoratoria >= 0),
  fechaentrega date NOT NULL,
  fechavencimiento date NOT NULL,
  fechaprimerpago date NOT NULL,
  fechaautorizacion date,
  fechadispersion date,
  fechaliquidacion date,
  expedientecompleto boolean NOT NULL DEFAULT false,
  periododias integer NOT NULL CHECK (periododias > 0),
  meses integer NOT NULL DEFAULT 0,
  diapago integer NOT NULL DEFAULT 0,
  quincenal boolean NOT NULL DEFAULT false,
  reciprocidad numeric(14,2) NOT NULL DEFAULT 0,
  calificacionscoring numeric(9,2) NOT NULL DEFAULT 0,
  pagosgracia integer NOT NULL DEFAULT 0 CHECK (pagosgracia >= 0),
  reestructura boolean NOT NULL DEFAULT false,
  claveorigen varchar(20) NOT NULL DEFAULT '',       -- key of the loan this one restructures
  prestamoorigen integer NOT NULL DEFAULT 0,
  aplicaseguro boolean NOT NULL DEFAULT false,
  observaciones varchar(80) NOT NULL DEFAULT '',
  montoseguro numeric(14,2) NOT NULL DEFAULT 0,
  ciclo integer NOT NULL DEFAULT 0,
  calificacionburo integer NOT NULL DEFAULT 0,
  promotor varchar(3) NOT NULL,
  monto numeric(14,2) NOT NULL CHECK (monto > 0),
  fecha date NOT NULL,                               -- application date
  nosolicitud integer NOT NULL CHECK (nosolicitud > 0),
  tipointegrante integer NOT NULL DEFAULT 0,
  articulo varchar(250) NOT NULL DEFAULT '',
  noserie varchar(250) NOT NULL DEFAULT '',
  factura varchar(250) NOT NULL DEFAULT '',
  CHECK (pagosgracia < noamortizaciones)
);
CREATE INDEX prestamo_cliente ON prestamo (cliente);
CREATE INDEX prestamo_fecha ON prestamo (fecha);
CREATE INDEX prestamo_nosolicitud ON prestamo (nosolicitud);
CREATE INDEX prestamo_clave ON prestamo (clave) WHERE clave <> '';
CREATE INDEX prestamo_producto ON prestamo (producto);
CREATE INDEX prestamo_estatus ON prestamo (estatus);

CREATE TABLE aval (
  avalid integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  empresaid integer NOT NULL CHECK (empresaid > 0),
  prestamoid integer NOT NULL REFERENCES prestamo ON DELETE CASCADE,
  clienteid integer NOT NULL DEFAULT 0,              -- when the guarantor is a client
  tipoviviendaid integer NOT NULL CHECK (tipoviviendaid > 0),
  nombre varchar(80) NOT NULL DEFAULT '',
  paterno varchar(20) NOT NULL DEFAULT '',
  materno varchar(20) NOT NULL DEFAULT '',
  calle varchar(80) NOT NULL DEFAULT '',
  noexterior varchar(10) NOT NULL DEFAULT '',
  nointerior varchar(10) NOT NULL DEFAULT '',
  entrecalles varchar(80) NOT NULL DEFAULT '',
  referencia varchar(80) NOT NULL DEFAULT '',
  coloniaid integer NOT NULL DEFAULT 0,
  telefonocasa varchar(20) NOT NULL DEFAULT '',
  telefonotrabajo varchar(20) NOT NULL DEFAULT '',
  celular varchar(20) NOT NULL DEFAULT '',
  telefonorecados varchar(20) NOT NULL DEFAULT '',
  tienetrabajo integer NOT NULL DEFAULT 0 CHECK (tienetrabajo IN (0, 1)),
  negociopropio integer NOT NULL DEFAULT 0 CHECK (negociopropio IN (0, 1)),
  horariotrabajo varchar(20) NOT NULL DEFAULT '',
  horariodomicilio varchar(20) NOT NULL DEFAULT '',
  ingreso numeric(14,2) NOT NULL DEFAULT 0,
  ingresoextra numeric(14,2) NOT NULL DEFAULT 0,
  gasto numeric(14,2) NOT NULL DEFAULT 0,
  observaciones varchar(254) NOT NULL DEFAULT '',
  parentesco varchar(20) NOT NULL DEFAULT '',
  nombreadicional varchar(80) NOT NULL DEFAULT '',
  paternoadicional varchar(20) NOT NULL DEFAULT '',
  maternoadicional varchar(20) NOT NULL DEFAULT ''
);
CREATE INDEX aval_prestamo ON aval (prestamoid);

CREATE TABLE garantia (
  garantiaid integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  prestamoid integer NOT NULL REFERENCES prestamo ON DELETE CASCADE,
  tipo integer NOT NULL REFERENCES public.tipogarantia,
  contrato integer NOT NULL DEFAULT 0,               -- savings contract pledged
  estatus integer NOT NULL DEFAULT 0,                -- 0 in force, 1 released
  nombrepropietario varchar(80) NOT NULL DEFAULT '',
  ubicacion varchar(120) NOT NULL DEFAULT '',
  notomo varchar(20) NOT NULL DEFAULT '',
  noregistro varchar(20) NOT NULL DEFAULT '',
  valorcomercial numeric(14,2) NOT NULL DEFAULT 0,
  gradoprelacion integer NOT NULL DEFAULT 0,         -- rank of the lien
  marcaauto varchar(23) NOT NULL DEFAULT '',
  tipoauto integer NOT NULL DEFAULT 0,
  modeloauto integer NOT NULL DEFAULT 0,
  valorebc numeric(14,2) NOT NULL DEFAULT 0,
  noserie varchar(25) NOT NULL DEFAULT '',
  nopoliza varchar(25) NOT NULL DEFAULT '',
  fechaavaluo date NOT NULL DEFAULT '1900-01-01',
  ultimoavaluo date NOT NULL DEFAULT '1900-01-01',
  nomotor varchar(25) NOT NULL DEFAULT ''
);
CREATE INDEX garantia_prestamo ON garantia (prestamoid);

-- One instalment of a loan's schedule. The server computes what is due; the cash desk records
-- what is paid (cumulative amounts, never above what is due).
CREATE TABLE amortizacion (
  amortizacionid bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  prestamoid integer NOT NULL REFERENCES prestamo ON DELETE CASCADE,
  noamortizacion integer NOT NULL CHECK (noamortizacion > 0),
  fecha date NOT NULL,                               -- due date
  saldo numeric(14,2) NOT NULL,                      -- principal outstanding after the instalment
  capital numeric(14,2) NOT NULL CHECK (capital >= 0),
  interesnormal numeric(14,2) NOT NULL CHECK (interesnormal >= 0),
  iva numeric(14,2) NOT NULL CHECK (iva >= 0),
  total numeric(14,2) NOT NULL,
  pagocapital numeric(14,2) NOT NULL DEFAULT 0,
  pagointeres numeric(14,2) NOT NULL DEFAULT 0,
  pagoiva numeric(14,2) NOT NULL DEFAULT 0,
  pagomoratorio numeric(14,2) NOT NULL DEFAULT 0,
  pagoivamoratorio numeric(14,2) NOT NULL DEFAULT 0,
  fechapago date,                                    -- last time a payment was recorded
  bonificacionnormal numeric(14,2) NOT NULL DEFAULT 0,
  bonificacionmoratoria numeric(14,2) NOT NULL DEFAULT 0,
  interesmoratorio numeric(14,2) NOT NULL DEFAULT 0, -- default interest accrued up to fechamoratorio
  fechamoratorio date,
  UNIQUE (prestamoid, noamortizacion),
  CHECK (pagocapital BETWEEN 0 AND capital),
  CHECK (pagointeres BETWEEN 0 AND interesnormal),
  CHECK (bonificacionnormal BETWEEN 0 AND interesnormal),
  CHECK (pagoiva BETWEEN 0 AND iva),
  CHECK (pagomoratorio BETWEEN 0 AND interesmoratorio),
  CHECK (bonificacionmoratoria BETWEEN 0 AND interesmoratorio),
  CHECK (pagoivamoratorio >= 0)
);
