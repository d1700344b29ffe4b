-- The branch's contract numbers come from a counter row (the last number given) instead of the
-- highest number in contrato: a writer waits on the row only from the moment it takes its number
-- to the end of its transaction, and two writers can no longer pick the same number. Starts at
-- the highest number the branch has.
CREATE TABLE consecutivocontrato (
  unico boolean PRIMARY KEY DEFAULT true CHECK (unico),
  ultimo integer NOT NULL CHECK (ultimo >= 0)
);
INSERT INTO consecutivocontrato (unico, ultimo) SELECT true, coalesce(max(nocontrato), 0) FROM contrato;

-- A settlement writes its movements before its own row and the reinvestment it opens, which it
-- writes last, after its voucher: the movements' references to them are checked when the
-- transaction commits (only when the writer asks for it).
ALTER TABLE movimiento ALTER CONSTRAINT movimiento_liquidacionid_fkey DEFERRABLE INITIALLY IMMEDIATE;
ALTER TABLE movimiento ALTER CONSTRAINT movimiento_contratoid_fkey DEFERRABLE INITIALLY IMMEDIATE;
