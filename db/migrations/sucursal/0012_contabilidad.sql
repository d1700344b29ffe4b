-- General ledger and treasury of a branch: chart of accounts, periods with their kept balances,
-- journal vouchers and their lines, voucher numbering, checkbooks and bank movements.

-- Chart of accounts. The number is the key, blank-padded to 40 as the client keeps it; a root
-- account has no parent (the client sees "<NINGUNA>"). Only posting accounts ("afectable" 1)
-- take voucher lines, and they are leaves.
CREATE TABLE catalogo (
  cuenta char(40) PRIMARY KEY CHECK (btrim(cuenta) <> '' AND btrim(cuenta) !~ '\s'),
  cuentapadre char(40) REFERENCES catalogo (cuenta),
  nombre varchar(120) NOT NULL CHECK (btrim(nombre) <> ''),
  rubro smallint NOT NULL CHECK (rubro BETWEEN 0 AND 6),        -- 0 activo … 6 complementarias
  naturaleza smallint NOT NULL CHECK (naturaleza IN (0, 1)),    -- 0 deudora, 1 acreedora
  afectable smallint NOT NULL CHECK (afectable IN (0, 1)),      -- 0 acumulable, 1 afectable
  nivel smallint NOT NULL DEFAULT 1 CHECK (nivel > 0),
  estatus smallint NOT NULL DEFAULT 1 CHECK (estatus IN (0, 1)),  -- 0 inactiva
  fecha date NOT NULL DEFAULT current_date,
  CHECK (cuentapadre IS NULL OR cuentapadre <> cuenta)
);
CREATE INDEX catalogo_padre ON catalogo (cuentapadre);

-- Accounting periods: one per branch and month. "clave" orders them (year * 100 + month).
CREATE TABLE periodo (
  id integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  sucursal integer NOT NULL CHECK (sucursal > 0),
  ejercicio integer NOT NULL CHECK (ejercicio BETWEEN 1900 AND 9999),
  periodo smallint NOT NULL CHECK (periodo BETWEEN 1 AND 12),
  clave integer GENERATED ALWAYS AS (ejercicio * 100 + periodo) STORED,
  estatus smallint NOT NULL DEFAULT 1 CHECK (estatus IN (0, 1)),   -- 1 abierto, 0 cerrado
  fechainicio date NOT NULL,
  fechafin date NOT NULL,
  texto varchar(32) NOT NULL DEFAULT '',
  usuarioabre varchar(3),
  fechaabre timestamptz,
  usuariocierra varchar(3),
  fechacierra timestamptz,
  UNIQUE (sucursal, ejercicio, periodo),
  UNIQUE (sucursal, clave)
);

-- Balances of a closed period per posting account: opening and closing as debit minus credit,
-- and the period's debits and credits. Summary accounts are added up when read.
CREATE TABLE saldo (
  periodo integer NOT NULL REFERENCES periodo (id) ON DELETE CASCADE,
  cuenta char(40) NOT NULL REFERENCES catalogo (cuenta),
  inicial numeric(16,2) NOT NULL,
  cargos numeric(16,2) NOT NULL,
  abonos numeric(16,2) NOT NULL,
  final numeric(16,2) NOT NULL,
  PRIMARY KEY (periodo, cuenta)
);
CREATE INDEX saldo_cuenta ON saldo (cuenta);

-- The last voucher number given per branch, type, year and month. Its row stays locked by the
-- transaction that took a number until it ends: numbers never repeat and a rollback leaves no gap.
CREATE TABLE consecutivopoliza (
  sucursal integer NOT NULL,
  tipo char(1) NOT NULL,
  ejercicio integer NOT NULL,
  mes smallint NOT NULL,
  ultimo integer NOT NULL,
  PRIMARY KEY (sucursal, tipo, ejercicio, mes)
);

-- Journal vouchers. A cancelled voucher (estatus 0) keeps its number and its lines and counts
-- for nothing.
CREATE TABLE poliza (
  id integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  sucursal integer NOT NULL CHECK (sucursal > 0),
  serie varchar(3) NOT NULL,
  periodo integer NOT NULL REFERENCES periodo (id),
  fecha date NOT NULL,
  tipo char(1) NOT NULL CHECK (tipo IN ('D', 'I', 'E', 'O')),
  numero integer NOT NULL CHECK (numero > 0),
  numerointerno integer NOT NULL DEFAULT 0,
  tipointerno varchar(1) NOT NULL DEFAULT 'P',
  concepto varchar(255) NOT NULL,
  estatus smallint NOT NULL DEFAULT 1 CHECK (estatus IN (0, 1)),  -- 1 vigente, 0 cancelada
  fechaalta timestamptz NOT NULL DEFAULT now(),
  usuariomodifico varchar(3),
  fechamodifico timestamptz,
  usuariocancela text,
  fechacancela timestamptz,
  UNIQUE (sucursal, periodo, tipo, numero)
);
CREATE INDEX poliza_periodo ON poliza (periodo);

-- Voucher lines: a debit or a credit to a posting account. "periodo" is always the voucher's.
-- "origen" is the operation (cash folio, movement) that wrote the line, 0 when typed.
CREATE TABLE movipoliza (
  id integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  sucursal integer NOT NULL,
  periodo integer NOT NULL REFERENCES periodo (id),
  poliza integer NOT NULL REFERENCES poliza (id),
  cuenta char(40) NOT NULL REFERENCES catalogo (cuenta),
  cargo numeric(14,2) NOT NULL DEFAULT 0,
  abono numeric(14,2) NOT NULL DEFAULT 0,
  referencia varchar(20) NOT NULL DEFAULT '',
  concepto varchar(255) NOT NULL DEFAULT '',
  origen bigint NOT NULL DEFAULT 0,
  CHECK ((cargo <> 0) <> (abono <> 0))
);
CREATE INDEX movipoliza_poliza ON movipoliza (poliza);
CREATE INDEX movipoliza_periodo ON movipoliza (periodo, cuenta);
CREATE INDEX movipoliza_cuenta ON movipoliza (cuenta, periodo);

-- A voucher that does not balance never reaches the books, whoever wrote it: checked when the
-- transaction commits, after every line is in.
CREATE CONSTRAINT TRIGGER movipoliza_cuadre AFTER INSERT OR UPDATE OR DELETE ON movipoliza
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION public.fverificacuadre();
CREATE CONSTRAINT TRIGGER poliza_partidas AFTER INSERT ON poliza
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION public.fverificapartidas();

-- Checkbooks: a bank account of the branch, its ledger account and the last cheque number given.
-- The current and reconciled balances are kept with the movements (migration 1611).
CREATE TABLE chequera (
  id integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  sucursal integer NOT NULL CHECK (sucursal > 0),
  cuenta char(40) NOT NULL REFERENCES catalogo (cuenta),
  nocuenta varchar(30) NOT NULL UNIQUE CHECK (btrim(nocuenta) <> ''),
  banco varchar(30) NOT NULL CHECK (btrim(banco) <> ''),
  fechainicio date NOT NULL,
  saldoinicial numeric(14,2) NOT NULL DEFAULT 0,
  nocheque integer NOT NULL DEFAULT 0 CHECK (nocheque BETWEEN 0 AND 999999)
);

-- Bank movements, each with its voucher and the voucher line on the bank account.
CREATE TABLE movibanco (
  id integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  sucursal integer NOT NULL,
  cliente integer NOT NULL DEFAULT 0,
  contrato integer NOT NULL DEFAULT 0,
  serie varchar(3) NOT NULL,
  transaccion integer NOT NULL DEFAULT 0,
  fecha date NOT NULL,
  periodo integer NOT NULL REFERENCES periodo (id),
  poliza integer NOT NULL UNIQUE REFERENCES poliza (id),
  chequera integer NOT NULL REFERENCES chequera (id),
  movcargo integer NOT NULL DEFAULT 0,
  movabono integer NOT NULL DEFAULT 0,
  estatus smallint NOT NULL DEFAULT 1 CHECK (estatus IN (0, 1)),   -- 1 vigente, 0 cancelado
  conciliado smallint NOT NULL DEFAULT 0 CHECK (conciliado IN (0, 1)),
  cheque integer NOT NULL DEFAULT 0,   -- cheque number of a "CH" movement
  referencia varchar(20) NOT NULL DEFAULT '',
  nodocumento varchar(20) NOT NULL DEFAULT '',
  beneficiario varchar(100) NOT NULL DEFAULT '',
  tipo char(2) NOT NULL CHECK (tipo IN ('CH', 'DE', 'CO', 'TR')),
  fechaconciliado timestamptz,
  usuariocancela text,
  fechacancela timestamptz
);
CREATE INDEX movibanco_chequera ON movibanco (chequera, fecha);
CREATE INDEX movibanco_periodo ON movibanco (periodo);
CREATE UNIQUE INDEX movibanco_cheque ON movibanco (chequera, cheque) WHERE cheque > 0;
