-- Every ledger account of the demo loan products is an account of the branch's chart, so that a
-- demo product can be edited and saved with its 22 accounts; and a term investment that pays its
-- yield every month, for the product simulator.

UPDATE productoa p
   SET ctaactivovigente = c.vigente, ctaactivovencida = c.vencida,
       ctanordevvig = '1305', ctanordevven = '1405', ctamoradevvig = '1305', ctamoradevven = '1405',
       ctaactivoreserva = '1501', ctapasivoiva = '2301', ctapasivoide = '2303',
       ctainteresnormal = '4101', ctainteresmoratorio = '4103',
       ctaintnornocobvig = '6103', ctaintmornocobvig = '6103', ctaintnornocobven = '6103', ctaintmornocobven = '6103',
       ctagastosreserva = '5201', ctaordendeudornormal = '6101', ctaintnorbon = '4101', ctaintmorbon = '4103',
       ctaordenacreedornormal = '7101', ctaordenacreedormora = '7103', ctaordendeudormora = '6103'
  FROM (VALUES ('IND', '1301', '1401'), ('CAP', '1303', '1403'), ('VIV', '1304', '1404'),
               ('GRP', '1302', '1402')) AS c(clave, vigente, vencida)
 WHERE p.clave = c.clave;

DO $$
BEGIN
  -- Key, accounts, classification 2 (term investment), yield to AA, rules; monthly yield on.
  PERFORM iproductopc('PAM', '2102-01', '2302', '', '5102', '', '', 2, 'AA', 'PAGARE CON RENDIMIENTO MENSUAL', 0, 1, 0,
                      0, 1, 0, 7.5, 30, 360, 1000, 1000000, 180, 1, '2102-02', '')
    WHERE NOT EXISTS (SELECT 1 FROM productop WHERE clave = 'PAM');
END $$;
