-- Catalogues of the loans that every installation needs. The loan rules rely on the status ids
-- and on the method of each amortisation-table kind; descriptions may be edited afterwards.

INSERT INTO estatusprestamo (estatusprestamoid, descripcion) VALUES
  (1, 'SOLICITUD'),
  (2, 'AUTORIZADO'),
  (3, 'VIGENTE'),
  (4, 'VENCIDO'),
  (5, 'CANCELADO'),
  (6, 'LIQUIDADO'),
  (7, 'RECHAZADO')
ON CONFLICT (estatusprestamoid) DO NOTHING;

INSERT INTO finalidad (finalidadid, descripcion) VALUES
  (1, 'CAPITAL DE TRABAJO'),
  (2, 'ADQUISICION DE ACTIVO FIJO'),
  (3, 'CONSUMO PERSONAL'),
  (4, 'MEJORA DE VIVIENDA'),
  (5, 'EDUCACION'),
  (6, 'SALUD'),
  (7, 'PAGO DE DEUDAS')
ON CONFLICT (finalidadid) DO NOTHING;

INSERT INTO condicionpago (condicionpagoid, descripcion) VALUES
  (1, 'PAGO EN VENTANILLA'),
  (2, 'DESCUENTO VIA NOMINA'),
  (3, 'CARGO A CUENTA DE AHORRO'),
  (4, 'COBRO EN DOMICILIO POR GESTOR')
ON CONFLICT (condicionpagoid) DO NOTHING;

INSERT INTO clasificacioncredito (clasificacioncreditoid, descripcion) VALUES
  (1, 'INDIVIDUAL'),
  (2, 'GRUPAL')
ON CONFLICT (clasificacioncreditoid) DO NOTHING;

INSERT INTO tipogarantia (tipogarantiaid, descripcion) VALUES
  (1, 'QUIROGRAFARIA'),
  (2, 'LIQUIDA - AHORRO'),
  (3, 'AVAL'),
  (4, 'LIQUIDA - INVERSION'),
  (5, 'LIQUIDA - PARTE SOCIAL'),
  (6, 'LIQUIDA - AHORRO DE RECIPROCIDAD'),
  (7, 'PRENDARIA - VEHICULO'),
  (8, 'HIPOTECARIA')
ON CONFLICT (tipogarantiaid) DO NOTHING;

INSERT INTO tipotablaamortizacion (tipotablaamortizacionid, descripcion, metodo) VALUES
  (1, 'INTERES GLOBAL (FLAT)', 'G'),
  (2, 'PAGOS IGUALES SOBRE SALDOS INSOLUTOS', 'P'),
  (3, 'CAPITAL IGUAL SOBRE SALDOS INSOLUTOS', 'C')
ON CONFLICT (tipotablaamortizacionid) DO NOTHING;

INSERT INTO formula (formulaid, nombre, texto, valor1, valor2, valor3, valor4, valor5, tipo) VALUES
  (1, 'GASTO DE COBRANZA FIJO', 'IMPORTE FIJO POR AMORTIZACION VENCIDA', 50, 0, 0, 0, 0, 1),
  (2, 'SEGURO SOBRE MONTO', 'MONTO * PORCENTAJE SEGURO / 100', 0, 0, 0, 0, 0, 2),
  (3, 'MORATORIO SALDO VENCIDO 360', 'CAPITAL VENCIDO * TASA MORATORIA / 100 / 360 * DIAS', 360, 0, 0, 0, 0, 3),
  (4, 'MORATORIO SALDO VENCIDO 365', 'CAPITAL VENCIDO * TASA MORATORIA / 100 / 365 * DIAS', 365, 0, 0, 0, 0, 3),
  (5, 'INTERES SALDOS 360', 'SALDO * TASA / 100 / 360 * DIAS DEL PERIODO', 360, 0, 0, 0, 0, 4),
  (6, 'INTERES SALDOS 365', 'SALDO * TASA / 100 / 365 * DIAS DEL PERIODO', 365, 0, 0, 0, 0, 4)
ON CONFLICT (formulaid) DO NOTHING;
