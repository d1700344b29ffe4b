-- Included by the tests (\ir) that register cash-desk folios: each folio closes here, as its
-- COMMIT would close it, instead of at a commit the test never reaches (the ledger's own commit
-- checks stay deferred, as they are while a real commit closes a folio).
CREATE FUNCTION tap.al_confirmar() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  SET CONSTRAINTS foliocaja_cierre IMMEDIATE;
  SET CONSTRAINTS foliocaja_cierre DEFERRED;
END;
$$;
