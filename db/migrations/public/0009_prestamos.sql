-- Loans: the catalogues every branch shares (statuses, purposes, payment conditions, credit
-- classifications, collateral kinds, amortisation-table kinds, formulas) and the loan products.
-- The branch tables (loans, guarantors, collateral, schedules) are in the branch migrations.

CREATE TABLE public.estatusprestamo (
  estatusprestamoid integer PRIMARY KEY CHECK (estatusprestamoid > 0),
  descripcion varchar(40) NOT NULL CHECK (descripcion <> '')
);

CREATE TABLE public.finalidad (
  finalidadid integer PRIMARY KEY CHECK (finalidadid > 0),
  descripcion varchar(80) NOT NULL CHECK (descripcion <> '')
);

CREATE TABLE public.condicionpago (
  condicionpagoid integer PRIMARY KEY CHECK (condicionpagoid > 0),
  descripcion varchar(80) NOT NULL CHECK (descripcion <> '')
);

CREATE TABLE public.clasificacioncredito (
  clasificacioncreditoid integer PRIMARY KEY CHECK (clasificacioncreditoid > 0),
  descripcion varchar(80) NOT NULL CHECK (descripcion <> '')
);

CREATE TABLE public.tipogarantia (
  tipogarantiaid integer PRIMARY KEY CHECK (tipogarantiaid > 0),
  descripcion varchar(50) NOT NULL CHECK (descripcion <> '')
);

-- metodo: how the schedule is computed.
--   G  flat: interest on the original amount every period, equal principal
--   P  equal payments on the declining balance
--   C  equal principal, interest on the declining balance
CREATE TABLE public.tipotablaamortizacion (
  tipotablaamortizacionid integer PRIMARY KEY CHECK (tipotablaamortizacionid > 0),
  descripcion varchar(40) NOT NULL CHECK (descripcion <> ''),
  metodo char(1) NOT NULL CHECK (metodo IN ('G', 'P', 'C'))
);

-- Calculation formulas of the loan products. tipo: 1 collection expense, 2 insurance,
-- 3 default interest, 4 interest. valor1 of an interest formula is the number of days of the
-- year its rates are divided by (360 or 365).
CREATE TABLE public.formula (
  formulaid integer PRIMARY KEY CHECK (formulaid > 0),
  nombre varchar(50) NOT NULL CHECK (nombre <> ''),
  texto varchar(256) NOT NULL DEFAULT '',
  valor1 numeric(14,6) NOT NULL DEFAULT 0,
  valor2 numeric(14,6) NOT NULL DEFAULT 0,
  valor3 numeric(14,6) NOT NULL DEFAULT 0,
  valor4 numeric(14,6) NOT NULL DEFAULT 0,
  valor5 numeric(14,6) NOT NULL DEFAULT 0,
  tipo integer NOT NULL CHECK (tipo BETWEEN 1 AND 4)
);

-- Loan products: one row serves every branch. Accounts are ledger account numbers of the
-- chart of accounts ('' = not assigned). Rates are yearly, in percent.
CREATE TABLE public.productoa (
  clave varchar(4) PRIMARY KEY CHECK (clave <> ''),
  ctaactivovigente varchar(40) NOT NULL DEFAULT '',
  ctaactivovencida varchar(40) NOT NULL DEFAULT '',
  ctanordevvig varchar(40) NOT NULL DEFAULT '',
  ctanordevven varchar(40) NOT NULL DEFAULT '',
  ctamoradevvig varchar(40) NOT NULL DEFAULT '',
  ctamoradevven varchar(40) NOT NULL DEFAULT '',
  ctaactivoreserva varchar(40) NOT NULL DEFAULT '',
  ctapasivoiva varchar(40) NOT NULL DEFAULT '',
  ctapasivoide varchar(40) NOT NULL DEFAULT '',
  ctainteresnormal varchar(40) NOT NULL DEFAULT '',
  ctainteresmoratorio varchar(40) NOT NULL DEFAULT '',
  ctaintnornocobvig varchar(40) NOT NULL DEFAULT '',
  ctaintmornocobvig varchar(40) NOT NULL DEFAULT '',
  ctaintnornocobven varchar(40) NOT NULL DEFAULT '',
  ctaintmornocobven varchar(40) NOT NULL DEFAULT '',
  ctagastosreserva varchar(40) NOT NULL DEFAULT '',
  ctaordendeudornormal varchar(40) NOT NULL DEFAULT '',
  ctaintnorbon varchar(40) NOT NULL DEFAULT '',
  ctaintmorbon varchar(40) NOT NULL DEFAULT '',
  ctaordenacreedornormal varchar(40) NOT NULL DEFAULT '',
  ctaordenacreedormora varchar(40) NOT NULL DEFAULT '',
  ctaordendeudormora varchar(40) NOT NULL DEFAULT '',
  formulagastocobranza integer NOT NULL DEFAULT 0,
  formulaseguro integer NOT NULL DEFAULT 0,
  formulamoratorio integer NOT NULL DEFAULT 0,
  formulainteres integer NOT NULL DEFAULT 0,
  finalidad integer NOT NULL REFERENCES public.finalidad,
  cuentareciprocidad varchar(7) NOT NULL DEFAULT '',
  tipotablaamortizacion integer NOT NULL REFERENCES public.tipotablaamortizacion,
  descripcion varchar(40) NOT NULL CHECK (descripcion <> ''),
  tasanormal numeric(9,4) NOT NULL DEFAULT 0 CHECK (tasanormal >= 0),
  tasamoratoria numeric(9,4) NOT NULL DEFAULT 0 CHECK (tasamoratoria >= 0),
  tantos integer NOT NULL DEFAULT 0 CHECK (tantos >= 0),
  diastraspaso integer NOT NULL DEFAULT 0 CHECK (diastraspaso >= 0),
  aplicaiva boolean NOT NULL DEFAULT false,
  aplicaseguro boolean NOT NULL DEFAULT false,
  aplicaide boolean NOT NULL DEFAULT false,
  porcentajeseguro numeric(9,4) NOT NULL DEFAULT 0 CHECK (porcentajeseguro BETWEEN 0 AND 100),
  noavales integer NOT NULL DEFAULT 0 CHECK (noavales >= 0),
  montoinicial numeric(14,2) NOT NULL DEFAULT 0 CHECK (montoinicial >= 0),
  montofinal numeric(14,2) NOT NULL DEFAULT 0 CHECK (montofinal >= 0),
  plazomaximo integer NOT NULL DEFAULT 0 CHECK (plazomaximo >= 0),
  cobamortizacioncompleta boolean NOT NULL DEFAULT false,
  clasificacion integer NOT NULL REFERENCES public.clasificacioncredito,
  activo boolean NOT NULL DEFAULT true
);

-- The conditions a schedule is computed from; the engine takes a batch of them.
CREATE TYPE public.condicioncredito AS (
  id integer,              -- the loan (or any caller's tag) the rows belong to
  monto numeric(14,2),     -- principal
  tasa numeric(9,4),       -- yearly rate, percent
  noamortizaciones integer,
  periododias integer,
  metodo char(1),          -- tipotablaamortizacion.metodo
  fechaprimerpago date,    -- nominal due date of the first instalment
  sucursal integer,        -- its non-working days move the due dates
  tasaiva numeric(9,4),    -- percent of the interest; 0 when the product charges no IVA
  basedias integer,        -- days of the year the rate is divided by
  pagosgracia integer      -- first instalments that pay interest only
);

-- A row of the loan selects (sprestamo by id, by key, by year and month).
CREATE TYPE public.filaprestamo AS (
  prestamoid integer, sucursalid integer, producto varchar, gestor varchar, usuario varchar, grupo integer,
  integrante integer, cliente integer, estatus integer, finalidad integer, clasificacion integer,
  condicionpago integer, moneda integer, contratodispersion integer, foliodispersion bigint, clave varchar,
  amortizacionespagadas integer, diasatraso integer, noamortizaciones integer, tasanormal numeric,
  tasamoratoria numeric, fechaentrega date, fechavencimiento date, fechaprimerpago date, fechaautorizacion date,
  fechadispersion date, fechaliquidacion date, expedientecompleto integer, periododias integer, meses integer,
  diapago integer, quincenal integer, reciprocidad numeric, saldocapital numeric, saldopendiente numeric,
  calificacionscoring numeric, pagosgracia integer, reestructura integer, claveorigen varchar,
  prestamoorigen integer, aplicaseguro integer, observaciones varchar, montoseguro numeric, ciclo integer,
  calificacionburo integer, promotor varchar, monto numeric, fecha date, nosolicitud integer,
  tipointegrante integer, articulo varchar, noserie varchar, factura varchar
);
