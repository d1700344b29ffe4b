-- Regions, departments, settlement types and credit-bureau ratings. Existing rows are kept as
-- they are, so an installation's own wording survives a reload.
INSERT INTO region (id, descripcion) VALUES
  (1, 'CENTRO'), (2, 'NORTE'), (3, 'ORIENTE'), (4, 'PONIENTE'), (5, 'SUR')
ON CONFLICT (id) DO NOTHING;

-- The numbers of the modules' default departments.
INSERT INTO departamento (id, descripcion) VALUES
  (1, 'ADMINISTRACIÓN'), (2, 'PROMOCIÓN'), (3, 'CAJA'), (4, 'TESORERÍA'), (5, 'CRÉDITO'),
  (6, 'CONTABILIDAD'), (7, 'INVERSIONES'), (8, 'COBRANZA'), (9, 'PREVENCIÓN DE LAVADO DE DINERO'),
  (11, 'TODOS LOS DEPARTAMENTOS')
ON CONFLICT (id) DO NOTHING;

-- Settlement types with the numbers of the postal service's catalogue; 9 is the colonia.
INSERT INTO tipoasentamiento (id, descripcion) VALUES
  (1, 'AEROPUERTO'), (2, 'BARRIO'), (4, 'CAMPAMENTO'), (5, 'CENTRO URBANO'), (9, 'COLONIA'),
  (10, 'CONDOMINIO'), (11, 'CONJUNTO HABITACIONAL'), (12, 'CORREDOR INDUSTRIAL'), (13, 'COTO'),
  (14, 'CUARTEL'), (15, 'EJIDO'), (16, 'EXHACIENDA'), (17, 'FRACCIÓN'), (18, 'FRACCIONAMIENTO'),
  (19, 'GRANJA'), (20, 'HACIENDA'), (21, 'INGENIO'), (22, 'MANZANA'), (23, 'PARAJE'),
  (24, 'PARQUE INDUSTRIAL'), (25, 'PRIVADA'), (26, 'PROLONGACIÓN'), (27, 'PUEBLO'), (28, 'PUERTO'),
  (29, 'RANCHERÍA'), (30, 'RANCHO'), (31, 'REGIÓN'), (32, 'RESIDENCIAL'), (33, 'RINCONADA'),
  (34, 'SECCIÓN'), (35, 'SECTOR'), (36, 'SUPERMANZANA'), (37, 'UNIDAD'), (38, 'UNIDAD HABITACIONAL'),
  (39, 'VILLA'), (40, 'ZONA FEDERAL'), (41, 'ZONA INDUSTRIAL'), (42, 'ZONA MILITAR'), (43, 'ZONA NAVAL'),
  (44, 'ZONA COMERCIAL'), (45, 'AMPLIACIÓN'), (46, 'EQUIPAMIENTO'), (47, 'ESTACIÓN'), (48, 'LOCALIDAD')
ON CONFLICT (id) DO NOTHING;

-- The ways of payment the credit bureau reports (its two-digit codes as ids).
INSERT INTO calificacionburo (id, descripcion) VALUES
  (0, 'CUENTA MUY RECIENTE PARA SER CALIFICADA'),
  (1, 'CUENTA AL CORRIENTE'),
  (2, 'ATRASO DE 1 A 29 DÍAS'),
  (3, 'ATRASO DE 30 A 59 DÍAS'),
  (4, 'ATRASO DE 60 A 89 DÍAS'),
  (5, 'ATRASO DE 90 A 119 DÍAS'),
  (6, 'ATRASO DE 120 A 149 DÍAS'),
  (7, 'ATRASO DE 150 DÍAS HASTA 12 MESES'),
  (96, 'ATRASO DE MÁS DE 12 MESES'),
  (97, 'DEUDA PARCIAL O TOTAL SIN RECUPERAR'),
  (99, 'FRAUDE COMETIDO POR EL CLIENTE')
ON CONFLICT (id) DO NOTHING;
