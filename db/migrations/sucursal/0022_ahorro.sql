-- Savings and investment contracts of the branch and their beneficiaries.
--
-- A contract's balance is kept on its row: only the cash-desk engine changes it, under the row's
-- lock and in the same transaction as the movement it writes, so reading a balance never sums
-- movements and the balance always equals the sum of the contract's movements.

CREATE TABLE contrato (
  contratoid integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  sucursalid integer NOT NULL CHECK (sucursalid > 0),    -- the client's branch
  promotor varchar(3) NOT NULL CHECK (btrim(promotor) <> ''),
  producto varchar(4) NOT NULL REFERENCES public.productop (clave),
  contratoorigen integer NOT NULL DEFAULT 0,             -- contract this one renews (0 none)
  clienteid integer NOT NULL REFERENCES cliente (id),
  usuario varchar(40) NOT NULL DEFAULT '',               -- series of the user who saved it last
  folioapertura bigint NOT NULL DEFAULT 0,               -- cash folio that funded an investment
  nocontrato integer NOT NULL CHECK (nocontrato > 0),
  fecha date NOT NULL,
  vencimiento date NOT NULL,
  monto numeric(14,2) NOT NULL DEFAULT 0 CHECK (monto >= 0),
  tasa numeric(9,4) NOT NULL DEFAULT 0 CHECK (tasa >= 0),
  accionvencimiento integer NOT NULL DEFAULT 0 CHECK (accionvencimiento BETWEEN 0 AND 3),
  ultimopagointeres date NOT NULL,
  pagosinteres integer NOT NULL DEFAULT 0 CHECK (pagosinteres >= 0),  -- interest payments made
  plazo integer NOT NULL DEFAULT 0 CHECK (plazo >= 0),   -- days from the contract date to maturity
  cuentaeje integer NOT NULL DEFAULT 0,                  -- linked main account (0 none)
  estatus integer NOT NULL REFERENCES public.estatuscontrato,
  saldo numeric(14,2) NOT NULL DEFAULT 0 CHECK (saldo >= 0),
  fechaultimomovimiento date,
  CHECK (vencimiento >= fecha),
  CHECK (ultimopagointeres >= fecha)
);
CREATE UNIQUE INDEX contrato_nocontrato ON contrato (nocontrato);
CREATE INDEX contrato_cliente ON contrato (clienteid);
CREATE INDEX contrato_producto ON contrato (producto);

CREATE TABLE beneficiario (
  beneficiarioid integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  contratoid integer NOT NULL REFERENCES contrato ON DELETE CASCADE,
  nombre varchar(80) NOT NULL CHECK (btrim(nombre) <> ''),
  paterno varchar(20) NOT NULL CHECK (btrim(paterno) <> ''),
  materno varchar(20) NOT NULL DEFAULT '',
  porcentaje numeric(5,2) NOT NULL CHECK (porcentaje > 0 AND porcentaje <= 100),
  parentesco varchar(20) NOT NULL CHECK (btrim(parentesco) <> '')
);
CREATE INDEX beneficiario_contrato ON beneficiario (contratoid);
