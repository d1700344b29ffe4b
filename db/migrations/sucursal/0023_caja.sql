-- The cash desk of the branch: its folios with the movements each one registered (savings
-- movements, loan payments, the cash count) and the authorisations that tellers spend.
--
-- A folio is one teller transaction. Its header is written by the first call of the engine that
-- names it and is closed when the transaction commits: the commit checks the folio whole and
-- writes its journal voucher (see public.fcierrafoliocaja). Every row a folio wrote carries its
-- number, so a cancellation finds exactly what the folio did.

-- The ledger account the branch's cash is kept in.
CREATE TABLE parametrocaja (
  id boolean PRIMARY KEY DEFAULT true CHECK (id),
  cuentacaja varchar(40) NOT NULL CHECK (btrim(cuentacaja) <> '')
);
INSERT INTO parametrocaja (cuentacaja) VALUES ('1101-01');

CREATE TABLE foliocaja (
  folio bigint PRIMARY KEY CHECK (folio > 0),           -- number given by utransaccionid
  sucursal integer NOT NULL CHECK (sucursal > 0),
  serie varchar(3),                                     -- the teller; set by the first movement
  fecha date,                                           -- date of its movements
  clienteid integer NOT NULL DEFAULT 0,                 -- client of its first movement
  factura integer NOT NULL DEFAULT 0,                   -- invoice number of its loan payments
  poliza integer,                                       -- its journal voucher, written at commit
  estatus smallint NOT NULL DEFAULT 1 CHECK (estatus IN (0, 1)),   -- 1 vigente, 0 cancelado
  registro timestamptz NOT NULL DEFAULT now(),
  usuariocancela varchar(3),
  fechacancela timestamptz
);
CREATE INDEX foliocaja_fecha ON foliocaja (fecha, serie);

-- The rows a folio writes carry its number (the engine writes the folio's header first, in the
-- same transaction); reports by date and teller reach them through the folios.

-- Movements of the savings contracts: deposits (DE), withdrawals (RE), investment funding (IN)
-- and loan disbursements credited to a contract (DI). saldo is the contract's balance after it;
-- cuenta the ledger account it was booked to (the product's liability account).
CREATE TABLE movimiento (
  movimientoid bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  folio bigint NOT NULL,
  serie varchar(3) NOT NULL,
  fecha date NOT NULL,
  tipo char(2) NOT NULL CHECK (tipo IN ('DE', 'RE', 'IN', 'DI')),
  clienteid integer NOT NULL,
  auxiliar bigint NOT NULL DEFAULT 0,                   -- member number in group operations
  contratoid integer NOT NULL REFERENCES contrato,
  producto varchar(4) NOT NULL,
  cuenta varchar(40) NOT NULL,
  deposito numeric(14,2) NOT NULL DEFAULT 0 CHECK (deposito >= 0),
  retiro numeric(14,2) NOT NULL DEFAULT 0 CHECK (retiro >= 0),
  efectivo numeric(14,2) NOT NULL DEFAULT 0 CHECK (efectivo >= 0),   -- part paid in cash
  saldo numeric(14,2) NOT NULL,
  concepto varchar(255) NOT NULL DEFAULT '',
  prestamoid integer NOT NULL DEFAULT 0,                -- the loan a disbursement came from
  estatus smallint NOT NULL DEFAULT 1 CHECK (estatus IN (0, 1)),
  CHECK ((deposito > 0) <> (retiro > 0)),
  CHECK (efectivo <= deposito + retiro)
);
CREATE INDEX movimiento_contrato ON movimiento (contratoid, movimientoid);
CREATE INDEX movimiento_folio ON movimiento (folio);

-- Loan payments: the split of what was received. iva is what the client paid beyond principal
-- and interest, to the cent. pagado holds what the loan's schedule had paid before the payment
-- (principal, interest net of rebates, default interest net of rebates); a payment whose
-- instalments are written by the caller is checked against it when the transaction commits.
CREATE TABLE abono (
  abonoid bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  folio bigint NOT NULL,
  serie varchar(3) NOT NULL,
  fecha date NOT NULL,
  clienteid integer NOT NULL,
  auxiliar bigint NOT NULL DEFAULT 0,                   -- member number of a group payment
  auxiliar2 bigint NOT NULL DEFAULT 0,
  prestamoid integer NOT NULL REFERENCES prestamo,
  estatusprestamo integer NOT NULL,                     -- the loan's status when it was paid
  capital numeric(14,2) NOT NULL CHECK (capital >= 0),
  interesnormal numeric(14,2) NOT NULL CHECK (interesnormal >= 0),
  interesmoratorio numeric(14,2) NOT NULL CHECK (interesmoratorio >= 0),
  iva numeric(14,2) NOT NULL CHECK (iva >= 0),
  total numeric(14,2) NOT NULL CHECK (total > 0),
  factura integer NOT NULL DEFAULT 0,
  pagado numeric(14,2)[] NOT NULL,
  estatus smallint NOT NULL DEFAULT 1 CHECK (estatus IN (0, 1)),
  CHECK (total = capital + interesnormal + interesmoratorio + iva)
);
CREATE INDEX abono_folio ON abono (folio);
CREATE INDEX abono_prestamo ON abono (prestamoid);

-- The cash count of a folio: pieces received (cantidad above 0) and paid out (below 0) of each
-- instrument; importe = cantidad * valor.
CREATE TABLE tabulacion (
  id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  sucursal integer NOT NULL CHECK (sucursal > 0),
  instrumento integer NOT NULL REFERENCES public.instrumento,
  cantidad numeric(14,2) NOT NULL CHECK (cantidad <> 0),
  valor numeric(14,2) NOT NULL CHECK (valor > 0),
  importe numeric(14,2) NOT NULL,
  texto1 varchar(10) NOT NULL DEFAULT '',
  texto2 varchar(20) NOT NULL DEFAULT '',
  texto3 varchar(23) NOT NULL DEFAULT '',
  transaccion bigint NOT NULL,                          -- folio
  CHECK (importe = round(cantidad * valor, 2))
);
CREATE INDEX tabulacion_folio ON tabulacion (transaccion);

-- The commit closes every folio the transaction opened.
CREATE CONSTRAINT TRIGGER foliocaja_cierre AFTER INSERT ON foliocaja
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION public.fcierrafoliocaja();

-- Authorisations of interest rebates and of withdrawals: granted by a supervisor under a key the
-- server makes, spent once by a teller (estatus 1).
CREATE TABLE autorizacion (
  autorizacionid integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  prestamoid integer NOT NULL DEFAULT 0,                -- the loan it is for (0 none)
  serie varchar(3) NOT NULL,                            -- who granted it
  fecha date NOT NULL,
  interesnormal numeric(14,2) NOT NULL DEFAULT 0 CHECK (interesnormal >= 0),
  interesmoratorio numeric(14,2) NOT NULL DEFAULT 0 CHECK (interesmoratorio >= 0),
  permiteretiro integer NOT NULL DEFAULT 0 CHECK (permiteretiro IN (0, 1)),
  motivo varchar(23) NOT NULL CHECK (btrim(motivo) <> ''),
  estatus integer NOT NULL DEFAULT 0 CHECK (estatus IN (0, 1)),   -- 0 por usar, 1 usada
  clave varchar(10) NOT NULL UNIQUE,
  registro timestamptz NOT NULL DEFAULT now(),
  usuariouso text,
  fechauso timestamptz
);
CREATE INDEX autorizacion_prestamo ON autorizacion (prestamoid);
CREATE INDEX autorizacion_fecha ON autorizacion (fecha);
