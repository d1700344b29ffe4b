-- Settlement of matured investments: one row per settled investment (its days and interest, what
-- became of the money and the voucher that booked it), and the two movement kinds it writes,
-- which carry the settlement instead of a cash folio (folio 0): LI takes the capital out of the
-- investment, AL puts capital + net interest into the destination contract (the reinvestment or
-- the client's savings). Balances stay the sums of the movements.

CREATE TABLE liquidacioninversion (
  liquidacionid bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  contratoid integer NOT NULL UNIQUE REFERENCES contrato,       -- the settled investment
  serie varchar(3) NOT NULL,
  fecha date NOT NULL,
  dias integer NOT NULL CHECK (dias >= 0),
  capital numeric(14,2) NOT NULL CHECK (capital > 0),
  bruto numeric(14,2) NOT NULL CHECK (bruto >= 0),
  isr numeric(14,2) NOT NULL CHECK (isr >= 0 AND isr <= bruto),
  neto numeric(14,2) NOT NULL,
  resultado smallint NOT NULL CHECK (resultado IN (1, 2)),       -- 1 reinvertida, 2 abonada al ahorro
  destinoid integer NOT NULL REFERENCES contrato (contratoid),  -- new contract or savings contract
  poliza integer NOT NULL REFERENCES poliza (id),
  registro timestamptz NOT NULL DEFAULT now(),
  CHECK (neto = bruto - isr)
);
CREATE INDEX liquidacioninversion_destino ON liquidacioninversion (destinoid);
CREATE INDEX liquidacioninversion_poliza ON liquidacioninversion (poliza);

ALTER TABLE movimiento ADD COLUMN liquidacionid bigint REFERENCES liquidacioninversion;
ALTER TABLE movimiento DROP CONSTRAINT movimiento_tipo_check;
ALTER TABLE movimiento ADD CONSTRAINT movimiento_tipo_check CHECK (tipo IN ('DE', 'RE', 'IN', 'DI', 'LI', 'AL'));
ALTER TABLE movimiento ADD CONSTRAINT movimiento_liquidacion_check
  CHECK ((tipo IN ('LI', 'AL')) = (liquidacionid IS NOT NULL AND folio = 0));
CREATE INDEX movimiento_liquidacion ON movimiento (liquidacionid) WHERE liquidacionid IS NOT NULL;
