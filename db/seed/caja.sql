-- Catalogues of savings and of the cash desk that every installation needs. The engine relies on
-- the ids: classification 2 is the term investment funded by one deposit; contract status 4 is an
-- investment captured and not yet funded, 1 a contract in force; instruments 1 to 14 are the
-- pieces counted by denomination, 15 the transfer and 16 the cheque.

INSERT INTO clasificacionproducto (clasificacionproductoid, descripcion) VALUES
  (1, 'AHORRO'),
  (2, 'INVERSION A PLAZO FIJO'),
  (3, 'PARTE SOCIAL'),
  (4, 'AHORRO DE RECIPROCIDAD')
ON CONFLICT (clasificacionproductoid) DO NOTHING;

INSERT INTO estatuscontrato (estatuscontratoid, descripcion) VALUES
  (1, 'ACTIVO'),
  (2, 'LIQUIDADO'),
  (3, 'CANCELADO'),
  (4, 'PENDIENTE DE DEPOSITO')
ON CONFLICT (estatuscontratoid) DO NOTHING;

-- Mexican notes and coins in circulation, largest first, then the instruments counted by amount.
INSERT INTO instrumento (id, nombre, importe) VALUES
  (1, 'BILLETE DE 1000', 1000.00),
  (2, 'BILLETE DE 500', 500.00),
  (3, 'BILLETE DE 200', 200.00),
  (4, 'BILLETE DE 100', 100.00),
  (5, 'BILLETE DE 50', 50.00),
  (6, 'BILLETE DE 20', 20.00),
  (7, 'MONEDA DE 20', 20.00),
  (8, 'MONEDA DE 10', 10.00),
  (9, 'MONEDA DE 5', 5.00),
  (10, 'MONEDA DE 2', 2.00),
  (11, 'MONEDA DE 1', 1.00),
  (12, 'MONEDA DE 50 CENTAVOS', 0.50),
  (13, 'MONEDA DE 20 CENTAVOS', 0.20),
  (14, 'MONEDA DE 10 CENTAVOS', 0.10),
  (15, 'TRANSFERENCIA', 0.00),
  (16, 'CHEQUE', 0.00)
ON CONFLICT (id) DO NOTHING;
