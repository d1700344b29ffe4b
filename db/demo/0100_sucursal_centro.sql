-- The demo branch CENTRO: its row in the branch catalogue (its schema centro already exists).
SELECT isucursalc(
  17, 17007, 65, 1, 'CENTRO', 'localhost', 'zafre', 'centro',
  'AV. MORELOS', '27', 'LOCAL 3', 62000,
  'CAJA POPULAR ZAFRE, S.C. DE A.P. DE R.L. DE C.V.', 'CPZ0503158K2',
  'MARÍA GUADALUPE HERNÁNDEZ LÓPEZ', 'JOSÉ LUIS MARTÍNEZ RAMÍREZ', 'CEN',
  1, 1, 0.15, 16.0, 3.0, 189222.00, 15000.00, 500.00,
  'ESTE COMPROBANTE ES VÁLIDO ÚNICAMENTE CON EL SELLO Y LA FIRMA DEL CAJERO', 20000.00);
