-- Savings: the catalogues every branch shares (product classifications, contract statuses, the
-- cash instruments the teller counts) and the savings and investment products. Contracts, their
-- movements and the cash desk's folios are the branch's (branch migrations 0500 on).

CREATE TABLE public.clasificacionproducto (
  clasificacionproductoid integer PRIMARY KEY CHECK (clasificacionproductoid > 0),
  descripcion varchar(80) NOT NULL CHECK (btrim(descripcion) <> '')
);

CREATE TABLE public.estatuscontrato (
  estatuscontratoid integer PRIMARY KEY CHECK (estatuscontratoid > 0),
  descripcion varchar(40) NOT NULL CHECK (btrim(descripcion) <> '')
);

-- Notes, coins and the other instruments of the cash count. importe is the face value of one
-- piece; 0 for the instruments counted by amount (transfer, cheque).
CREATE TABLE public.instrumento (
  id integer PRIMARY KEY CHECK (id > 0),
  nombre varchar(50) NOT NULL CHECK (btrim(nombre) <> ''),
  importe numeric(14,2) NOT NULL DEFAULT 0 CHECK (importe >= 0)
);

-- Savings and investment products: one row serves every branch. Accounts are ledger account
-- numbers of the chart every branch keeps ('' = not assigned); ctapasivo holds the clients'
-- money and is required. Rates are yearly, in percent; terms in days.
CREATE TABLE public.productop (
  clave varchar(4) PRIMARY KEY CHECK (clave <> '' AND clave = upper(btrim(clave))),
  ctapasivo varchar(40) NOT NULL CHECK (btrim(ctapasivo) <> ''),
  ctaisr varchar(40) NOT NULL DEFAULT '',
  ctaide varchar(40) NOT NULL DEFAULT '',
  ctaintpagado varchar(40) NOT NULL DEFAULT '',
  ctaordendeudor varchar(40) NOT NULL DEFAULT '',
  ctaordenacreedor varchar(40) NOT NULL DEFAULT '',
  clasificacion integer NOT NULL REFERENCES public.clasificacionproducto,
  rendimiento varchar(4) NOT NULL DEFAULT '',        -- product that takes the yield ('' none)
  descripcion varchar(40) NOT NULL CHECK (btrim(descripcion) <> ''),
  manejasaldo boolean NOT NULL DEFAULT false,        -- keeps montoinicial as its least balance
  aceptadepositos boolean NOT NULL DEFAULT false,
  aceptaretiros boolean NOT NULL DEFAULT false,
  aplicaide boolean NOT NULL DEFAULT false,
  aplicaisr boolean NOT NULL DEFAULT false,
  manejacuentaorden boolean NOT NULL DEFAULT false,
  tasainteres numeric(9,4) NOT NULL DEFAULT 0 CHECK (tasainteres >= 0),
  plazoinicial integer NOT NULL DEFAULT 0 CHECK (plazoinicial >= 0),
  plazofinal integer NOT NULL DEFAULT 0 CHECK (plazofinal >= 0),
  montoinicial numeric(14,2) NOT NULL DEFAULT 0 CHECK (montoinicial >= 0),
  montofinal numeric(14,2) NOT NULL DEFAULT 0 CHECK (montofinal >= 0),
  plazodefault integer NOT NULL DEFAULT 0 CHECK (plazodefault >= 0),
  retirorendimientomensual boolean NOT NULL DEFAULT false,
  ctaintdevengado varchar(40) NOT NULL DEFAULT '',
  ctaintdevnopagado varchar(40) NOT NULL DEFAULT '',
  CHECK (montofinal = 0 OR montofinal >= montoinicial),
  CHECK (plazofinal = 0 OR plazofinal >= plazoinicial)
);
