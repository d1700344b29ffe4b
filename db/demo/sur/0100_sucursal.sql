-- The second demo branch SUR, in Temixco, Morelos: registered like CENTRO (isucursalc builds its
-- schema sur), so that the programs can be tried with several branches in one database. Its rows
-- are numbered by its own schema, so their ids repeat CENTRO's.
SELECT isucursalc(
  m.estadoid, m.municipioid, c.coloniaid, 1, 'SUR', 'localhost', 'zafre', 'sur',
  'CALLE EMILIANO ZAPATA', '114', '', c.codigopostal,
  'CAJA POPULAR ZAFRE, S.C. DE A.P. DE R.L. DE C.V.', 'CPZ0503158K2',
  'ALEJANDRA BECERRA SOTELO', 'JOSÉ LUIS MARTÍNEZ RAMÍREZ', 'SUR',
  1, 1, 0.15, 16.0, 3.0, 189222.00, 15000.00, 500.00,
  'ESTE COMPROBANTE ES VÁLIDO ÚNICAMENTE CON EL SELLO Y LA FIRMA DEL CAJERO', 20000.00)
  FROM municipio m JOIN colonia c ON c.municipioid = m.municipioid
 WHERE m.estadoid = 17 AND m.nombremunicipio = 'TEMIXCO' AND c.nombrecolonia = 'CENTRO';
