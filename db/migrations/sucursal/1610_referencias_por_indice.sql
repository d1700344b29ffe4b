-- The guard that refuses to delete a voucher or a contract still named elsewhere counts the rows
-- naming it: without an index on the naming column that count read the whole table for every
-- row deleted (the cash folios, at a branch's size, for every voucher). Each is a key read now.
CREATE INDEX foliocaja_poliza ON foliocaja (poliza) WHERE poliza IS NOT NULL;
CREATE INDEX movibanco_contrato ON movibanco (contrato) WHERE contrato IS NOT NULL;
CREATE INDEX garantia_contrato ON garantia (contrato) WHERE contrato IS NOT NULL;
