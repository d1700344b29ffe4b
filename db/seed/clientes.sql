-- Catalogues of the client file, of group members and of risk levels. Existing rows are kept as
-- they are, so an installation's own wording survives a reload.
INSERT INTO estatuscliente (id, descripcion) VALUES
  (1, 'SOLICITUD'), (2, 'ACTIVO'), (3, 'BAJA'), (4, 'RECHAZADO')
ON CONFLICT (id) DO NOTHING;

INSERT INTO persona (id, descripcion) VALUES
  (1, 'FÍSICA'), (2, 'MORAL'), (3, 'FÍSICA CON ACTIVIDAD EMPRESARIAL')
ON CONFLICT (id) DO NOTHING;

INSERT INTO tipocliente (id, descripcion) VALUES
  (1, 'SOCIO'), (2, 'CLIENTE'), (3, 'MENOR AHORRADOR'), (4, 'EMPLEADO')
ON CONFLICT (id) DO NOTHING;

INSERT INTO estadocivil (id, descripcion) VALUES
  (1, 'SOLTERO(A)'), (2, 'CASADO(A)'), (3, 'UNIÓN LIBRE'), (4, 'DIVORCIADO(A)'), (5, 'VIUDO(A)'),
  (6, 'SEPARADO(A)')
ON CONFLICT (id) DO NOTHING;

INSERT INTO regimenbienes (id, descripcion) VALUES
  (1, 'NO APLICA'), (2, 'SOCIEDAD CONYUGAL'), (3, 'SEPARACIÓN DE BIENES')
ON CONFLICT (id) DO NOTHING;

INSERT INTO nivelestudio (id, descripcion) VALUES
  (1, 'SIN ESTUDIOS'), (2, 'PRIMARIA'), (3, 'SECUNDARIA'), (4, 'BACHILLERATO'), (5, 'CARRERA TÉCNICA'),
  (6, 'LICENCIATURA'), (7, 'POSGRADO')
ON CONFLICT (id) DO NOTHING;

INSERT INTO tipovivienda (id, descripcion) VALUES
  (1, 'PROPIA'), (2, 'RENTADA'), (3, 'FAMILIAR'), (4, 'PRESTADA'), (5, 'HIPOTECADA')
ON CONFLICT (id) DO NOTHING;

INSERT INTO motivoingreso (id, descripcion) VALUES
  (1, 'AHORRO'), (2, 'CRÉDITO INDIVIDUAL'), (3, 'CRÉDITO GRUPAL'), (4, 'INVERSIÓN'),
  (5, 'RECOMENDACIÓN DE UN SOCIO')
ON CONFLICT (id) DO NOTHING;

INSERT INTO motivobaja (id, descripcion) VALUES
  (1, 'RETIRO VOLUNTARIO'), (2, 'CAMBIO DE DOMICILIO'), (3, 'FALLECIMIENTO'),
  (4, 'INCUMPLIMIENTO DE PAGO'), (5, 'INSATISFACCIÓN CON EL SERVICIO'),
  (6, 'EXCLUSIÓN POR ACUERDO DEL CONSEJO DE ADMINISTRACIÓN')
ON CONFLICT (id) DO NOTHING;

INSERT INTO medioseentero (id, descripcion) VALUES
  (1, 'PROMOTOR'), (2, 'RECOMENDACIÓN DE UN SOCIO'), (3, 'RADIO'), (4, 'VOLANTE'), (5, 'REDES SOCIALES'),
  (6, 'PERIÓDICO'), (7, 'VISITA A LA SUCURSAL')
ON CONFLICT (id) DO NOTHING;

INSERT INTO tipointegrante (id, descripcion) VALUES
  (1, 'PRESIDENTA'), (2, 'TESORERA'), (3, 'SECRETARIA'), (4, 'INTEGRANTE')
ON CONFLICT (id) DO NOTHING;

INSERT INTO nivelriesgo (id, descripcion) VALUES
  (1, 'BAJO'), (2, 'MEDIO'), (3, 'ALTO')
ON CONFLICT (id) DO NOTHING;
