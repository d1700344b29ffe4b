-- Included by the tests (\ir) that register cash-desk folios: each folio closes here, as its
-- COMMIT would close it, instead of at a commit the test never reaches (the ledger's own commit
-- checks stay deferred, as they are while a real commit closes a folio).
CREATE FUNCTION tap.al_confirmar() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  SET CONSTRAINTS foliocaja_cierre IMMEDIATE;
  SET CONSTRAINTS foliocaja_cierre DEFERRED;
END;
$$;

-- The same for folios of loan payments, whose rebates and authorisations are checked at the close.
CREATE FUNCTION tap.al_confirmar_prestamos() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  SET CONSTRAINTS foliocaja_cierre, abonoamortizacion_bonificacion, autorizacion_uso IMMEDIATE;
  SET CONSTRAINTS foliocaja_cierre, abonoamortizacion_bonificacion, autorizacion_uso DEFERRED;
END;
$$;
