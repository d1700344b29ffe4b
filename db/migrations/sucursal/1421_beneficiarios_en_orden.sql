-- A contract's beneficiaries are read in their own order (the promissory note lists them so): the
-- contract's index carries that order, so that reading them needs no sort.
DROP INDEX IF EXISTS beneficiario_contrato;
CREATE INDEX beneficiario_contrato ON beneficiario (contratoid, beneficiarioid);
