-- Demo loan products and the loans of the CENTRO branch in every status: applications,
-- approved loans awaiting disbursement, loans in force with some instalments paid and some
-- overdue, overdue loans, paid-off, cancelled and rejected ones, and one group loan. The loans
-- that were disbursed are left approved here: the cash desk disburses them and takes their
-- payments, each on its day, in 0500 (their clients' accounts are opened there).
-- Clients 1 to 35 (but 29, removed before the branch lent to it: loan 29 is client 35's) and 41
-- to 44 of the branch, the group of 41 to 44 and companies 1 to 3 are the ones the loans and
-- guarantors name.

INSERT INTO productoa (clave, ctaactivovigente, ctaactivovencida, ctanordevvig, ctanordevven, ctamoradevvig,
                       ctamoradevven, ctaactivoreserva, ctapasivoiva, ctapasivoide, ctainteresnormal,
                       ctainteresmoratorio, ctaintnornocobvig, ctaintmornocobvig, ctaintnornocobven, ctaintmornocobven,
                       ctagastosreserva, ctaordendeudornormal, ctaintnorbon, ctaintmorbon, ctaordenacreedornormal,
                       ctaordenacreedormora, ctaordendeudormora, formulagastocobranza, formulaseguro,
                       formulamoratorio, formulainteres, finalidad, cuentareciprocidad, tipotablaamortizacion,
                       descripcion, tasanormal, tasamoratoria, tantos, diastraspaso, aplicaiva, aplicaseguro,
                       aplicaide, porcentajeseguro, noavales, montoinicial, montofinal, plazomaximo,
                       cobamortizacioncompleta, clasificacion, activo)
SELECT p.clave, '1301' || p.sub, '1302' || p.sub, '1303' || p.sub, '1304' || p.sub, '1305' || p.sub,
       '1306' || p.sub, '1309' || p.sub, '2401', '2402', '5101' || p.sub, '5102' || p.sub, '7101' || p.sub,
       '7102' || p.sub, '7103' || p.sub, '7104' || p.sub, '6101' || p.sub, '7201' || p.sub, '5103' || p.sub,
       '5104' || p.sub, '8201' || p.sub, '8202' || p.sub, '7202' || p.sub, 1, 2, 3, 5, p.finalidad, 'AA',
       p.tabla, p.descripcion, p.tasa, p.tasa * 2, 2, 90, true, p.seguro, false, CASE WHEN p.seguro THEN 1.5 ELSE 0 END,
       p.avales, p.minimo, p.maximo, p.plazo, false, p.clasificacion, p.activo
  FROM (VALUES
    ('IND', '01', 1, 2, 'CREDITO INDIVIDUAL', 36.0, false, 1, 1000, 100000, 12, 1, true),
    ('CAP', '02', 1, 3, 'CAPITAL DE TRABAJO', 30.0, true, 1, 3000, 150000, 12, 1, true),
    ('VIV', '03', 4, 2, 'MEJORA DE VIVIENDA', 24.0, true, 2, 2000, 80000, 24, 1, false),
    ('GRP', '04', 1, 1, 'CREDITO GRUPAL SOLIDARIO', 60.0, false, 0, 500, 30000, 6, 2, true)
  ) AS p(clave, sub, finalidad, tabla, descripcion, tasa, seguro, avales, minimo, maximo, plazo, clasificacion, activo)
ON CONFLICT (clave) DO NOTHING;

-- 34 individual loans (written as applications), by status: 1-5 applications, 6-10 approved, 11-22 in force, 23-25 overdue,
-- 26-27 cancelled, 28-31 paid off, 32-34 rejected. Every loan that was authorised has its key, a cancelled one too (a
-- key is never set free); the cancelled ones take the last keys of their product.
CREATE TEMP TABLE demo_prestamo AS
SELECT g AS n,
       (ARRAY['IND', 'CAP', 'IND', 'VIV'])[1 + g % 4] AS producto,
       CASE WHEN g <= 5 THEN 1 WHEN g <= 10 THEN 2 WHEN g <= 22 THEN 3 WHEN g <= 25 THEN 4
            WHEN g <= 27 THEN 5 WHEN g <= 31 THEN 6 ELSE 7 END AS estatus,
       (ARRAY[12, 16, 24, 26, 52])[1 + g % 5] AS noamortizaciones,
       (ARRAY[30, 7, 15, 14, 7])[1 + g % 5] AS periodo,
       (1000 * (3 + g % 17) + 500 * (g % 3))::numeric(14,2) AS monto
  FROM generate_series(1, 34) AS g;
ALTER TABLE demo_prestamo ADD COLUMN fecha date;
UPDATE demo_prestamo SET fecha = current_date - CASE estatus WHEN 1 THEN n WHEN 2 THEN 10 + n WHEN 3 THEN 20 + 7 * n
                                                             WHEN 4 THEN 200 + n WHEN 6 THEN 420 + n ELSE 60 + n END;

INSERT INTO prestamo (sucursalid, producto, gestor, usuario, grupo, integrante, cliente, estatus, finalidad, clasificacion,
                      condicionpago, clave, noamortizaciones, tasanormal, tasamoratoria, fechaentrega, fechavencimiento,
                      fechaprimerpago, fechaautorizacion, fechadispersion, expedientecompleto, periododias, reciprocidad,
                      calificacionscoring, ciclo, calificacionburo, promotor, monto, fecha, nosolicitud, tipointegrante)
SELECT 1, d.producto, (ARRAY['CO1', 'CO2'])[1 + d.n % 2], 'ADM', 1, 0, CASE WHEN d.n = 29 THEN 35 ELSE d.n END,
       least(d.estatus, 2), pr.finalidad, pr.clasificacion,
       1 + d.n % 4,
       CASE WHEN d.estatus IN (2, 3, 4, 5, 6)
            THEN d.producto || lpad((row_number() OVER (PARTITION BY d.producto, d.estatus IN (2, 3, 4, 5, 6)
                                                        ORDER BY d.estatus = 5, d.n))::text, 6, '0')
            ELSE '' END,
       d.noamortizaciones, pr.tasanormal, pr.tasamoratoria, d.fecha + 3, d.fecha + 3 + d.periodo * d.noamortizaciones,
       d.fecha + 3 + d.periodo, CASE WHEN d.estatus IN (2, 3, 4, 5, 6) THEN d.fecha + 1 END,
       NULL, d.estatus <> 1, d.periodo,
       round(d.monto * 0.10, 2), 500 + (d.n * 13) % 300, 1 + d.n % 3, 600 + (d.n * 7) % 150,
       (ARRAY['PR1', 'PR2', 'PR3'])[1 + d.n % 3], d.monto, d.fecha, d.n, 4
  FROM demo_prestamo d JOIN productoa pr ON pr.clave = d.producto
 ORDER BY d.n;

-- A group loan in force of four members of one group (clients 41 to 44), one application, keys of
-- the group and member number.
INSERT INTO prestamo (sucursalid, producto, gestor, usuario, grupo, integrante, cliente, estatus, finalidad, clasificacion,
                      condicionpago, clave, noamortizaciones, tasanormal, tasamoratoria, fechaentrega, fechavencimiento,
                      fechaprimerpago, fechaautorizacion, fechadispersion, expedientecompleto, periododias, reciprocidad,
                      calificacionscoring, ciclo, calificacionburo, promotor, monto, fecha, nosolicitud, tipointegrante,
                      articulo, noserie, factura)
SELECT 1, 'GRP', 'CO1', 'ADM', i.grupo, i.id, 40 + m, 2, 1, 2, 4, 'GRP000001-' || m, 16, 60, 120, current_date - 47,
       current_date - 47 + 16 * 7, current_date - 40, current_date - 49, NULL, true, 7,
       (ARRAY[300, 200, 250, 150])[m], 550 + 20 * m, 2, 640 + 5 * m, 'PR1', (ARRAY[3000, 2000, 2500, 1500])[m],
       current_date - 50, 35, m,
       (ARRAY['REFRIGERADOR', 'MAQUINA DE COSER', 'ESTUFA', 'BICICLETA'])[m],
       (ARRAY['RF-88120', 'MC-4431', 'ES-9902', 'BC-1177'])[m],
       (ARRAY['F-10021', 'F-10022', 'F-10023', 'F-10024'])[m]
  FROM generate_series(1, 4) AS m
  JOIN integrante i ON i.cliente = 40 + m;

-- Schedules are computed while the loans are in process; then each takes its status (those to be
-- disbursed stay approved: 0500 disburses them).
SELECT pgeneraamortizaciones(ARRAY(SELECT prestamoid FROM prestamo WHERE nosolicitud <= 35));
UPDATE prestamo p SET estatus = CASE WHEN d.estatus IN (3, 4, 6) THEN 2 ELSE d.estatus END
  FROM demo_prestamo d WHERE p.nosolicitud = d.n AND p.grupo = 1;

-- Guarantors of the approved and current individual loans of odd number (neighbours: the colonia
-- of the borrower), and collateral of
-- the working-capital loans in force.
INSERT INTO aval (coloniaid, empresaid, prestamoid, clienteid, tipoviviendaid, nombre, paterno, materno, calle, noexterior,
                  entrecalles, referencia, telefonocasa, celular, tienetrabajo, negociopropio, horariotrabajo,
                  horariodomicilio, ingreso, ingresoextra, gasto, observaciones, parentesco)
SELECT c.colonia, 1 + p.nosolicitud % 3, p.prestamoid, 0, 1 + p.nosolicitud % 3,
       (ARRAY['MARÍA', 'JOSÉ', 'GUADALUPE', 'FRANCISCO', 'JUANA'])[1 + p.nosolicitud % 5],
       (ARRAY['HERNÁNDEZ', 'GARCÍA', 'MARTÍNEZ', 'LÓPEZ'])[1 + p.nosolicitud % 4],
       (ARRAY['PÉREZ', 'SÁNCHEZ', 'RAMÍREZ', 'CRUZ', 'FLORES'])[1 + p.nosolicitud % 5],
       (ARRAY['AV. JUÁREZ', 'CALLE MORELOS', 'CALLE HIDALGO', 'AV. REFORMA'])[1 + p.nosolicitud % 4],
       (10 + p.nosolicitud * 3)::text, 'ENTRE ALLENDE Y ALDAMA', 'PORTÓN NEGRO',
       '55' || lpad((5210000 + p.nosolicitud * 37)::text, 8, '0'), '55' || lpad((8000000 + p.nosolicitud * 91)::text, 8, '0'),
       1, p.nosolicitud % 2, '9:00 A 18:00', '19:00 A 22:00', 7000 + 250 * p.nosolicitud, 0, 3500 + 100 * p.nosolicitud,
       '', (ARRAY['HERMANO', 'ESPOSA', 'PRIMO', 'VECINO'])[1 + p.nosolicitud % 4]
  FROM prestamo p JOIN cliente c ON c.id = p.cliente JOIN demo_prestamo d ON d.n = p.nosolicitud
 WHERE p.grupo = 1 AND d.estatus IN (2, 3) AND p.nosolicitud % 2 = 1 AND p.nosolicitud <= 35;

INSERT INTO garantia (prestamoid, tipo, nombrepropietario, ubicacion, notomo, noregistro, valorcomercial, marcaauto,
                      tipoauto, modeloauto, valorebc, noserie, nopoliza, nomotor, fechaavaluo, ultimoavaluo)
SELECT p.prestamoid, 7 + p.nosolicitud % 2,
       CASE WHEN p.nosolicitud % 2 = 1 THEN 'EL ACREDITADO' ELSE '' END,
       CASE WHEN p.nosolicitud % 2 = 1 THEN 'LOTE ' || p.nosolicitud || ', COL. CENTRO' ELSE '' END,
       CASE WHEN p.nosolicitud % 2 = 1 THEN 'T-' || (100 + p.nosolicitud) ELSE '' END,
       CASE WHEN p.nosolicitud % 2 = 1 THEN 'R-' || (5000 + p.nosolicitud) ELSE '' END,
       CASE WHEN p.nosolicitud % 2 = 1 THEN 350000 ELSE 0 END,
       CASE WHEN p.nosolicitud % 2 = 0 THEN 'NISSAN' ELSE '' END, CASE WHEN p.nosolicitud % 2 = 0 THEN 2 ELSE 0 END,
       CASE WHEN p.nosolicitud % 2 = 0 THEN 2016 + p.nosolicitud % 6 ELSE 0 END,
       CASE WHEN p.nosolicitud % 2 = 0 THEN 95000 ELSE 0 END,
       CASE WHEN p.nosolicitud % 2 = 0 THEN '3N1CN7AD' || lpad(p.nosolicitud::text, 9, '0') ELSE '' END,
       CASE WHEN p.nosolicitud % 2 = 0 THEN 'POL-' || (77000 + p.nosolicitud) ELSE '' END,
       CASE WHEN p.nosolicitud % 2 = 0 THEN 'HR16' || lpad(p.nosolicitud::text, 6, '0') ELSE '' END,
       p.fecha - 5, p.fecha - 5
  FROM prestamo p JOIN demo_prestamo d ON d.n = p.nosolicitud
 WHERE p.grupo = 1 AND p.producto = 'CAP' AND d.estatus = 3 AND p.nosolicitud <= 35;

DROP TABLE demo_prestamo;
