-- Branch SUR's loans, numbered 1 to 7 as CENTRO's first seven: an application (loan 1, in the
-- month of CENTRO's loan 1, so that the consolidated loan list shows both), a working-capital
-- loan in force with an instalment due today, an approved loan, and a group loan in force of four
-- members of the group MUJERES DE TEMIXCO. The products are the institution's (CENTRO's demo).
-- The loans the branch disbursed are left approved here: its cash desk disburses them and takes
-- their payments, each on its day, in sur/0500 (their clients' accounts are opened there).
INSERT INTO prestamo (sucursalid, producto, gestor, usuario, grupo, integrante, cliente, estatus, finalidad, clasificacion,
                      condicionpago, clave, noamortizaciones, tasanormal, tasamoratoria, fechaentrega, fechavencimiento,
                      fechaprimerpago, fechaautorizacion, fechadispersion, expedientecompleto, periododias, reciprocidad,
                      calificacionscoring, ciclo, calificacionburo, promotor, monto, fecha, nosolicitud, tipointegrante)
SELECT s.id, l.producto, 'GSU', 'GSU', 1, 0, l.cliente, 1, pr.finalidad, pr.clasificacion, 1,
       l.clave,
       l.plazo, pr.tasanormal, pr.tasamoratoria, l.fecha + 3, l.fecha + 3 + l.periodo * l.plazo, l.fecha + 3 + l.periodo,
       CASE WHEN l.estatus > 1 THEN l.fecha + 1 END, NULL, l.estatus > 1,
       l.periodo, round(l.monto * 0.10, 2), 600, 1, 650, 'GSU', l.monto, l.fecha, l.n, 4
  FROM (VALUES (1, 'IND', '', 17, 1, 12, 30, 8000.00,
                coalesce((SELECT fecha FROM centro.prestamo WHERE prestamoid = 1), current_date)),
               (2, 'CAP', 'CAP000001', 18, 3, 16, 7, 12000.00, current_date - 31),
               (3, 'IND', 'IND000001', 19, 2, 12, 15, 6000.00, current_date - 5)
       ) AS l(n, producto, clave, cliente, estatus, plazo, periodo, monto, fecha)
  JOIN productoa pr ON pr.clave = l.producto
 CROSS JOIN sucursal s
 WHERE s.clave = 'SUR'
 ORDER BY l.n;

INSERT INTO prestamo (sucursalid, producto, gestor, usuario, grupo, integrante, cliente, estatus, finalidad, clasificacion,
                      condicionpago, clave, noamortizaciones, tasanormal, tasamoratoria, fechaentrega, fechavencimiento,
                      fechaprimerpago, fechaautorizacion, fechadispersion, expedientecompleto, periododias, reciprocidad,
                      calificacionscoring, ciclo, calificacionburo, promotor, monto, fecha, nosolicitud, tipointegrante,
                      articulo, noserie, factura)
SELECT s.id, 'GRP', 'GSU', 'GSU', i.grupo, i.id, i.cliente, 2, 1, 2, 4, 'GRP000001-' || i.numero, 16, 60, 120,
       current_date - 47, current_date - 47 + 16 * 7, current_date - 40, current_date - 49, NULL, true, 7,
       (ARRAY[300, 200, 250, 150])[i.numero], 560, 1, 650, 'GSU', (ARRAY[3000, 2500, 2000, 2500])[i.numero],
       current_date - 50, 4, i.numero, '', '', ''
  FROM integrante i JOIN grupo g ON g.id = i.grupo CROSS JOIN sucursal s
 WHERE s.clave = 'SUR' AND g.nombre = 'MUJERES DE TEMIXCO' AND i.numero <= 4
 ORDER BY i.numero;

-- Schedules. The working-capital loan's fourth instalment falls due today; its schedule is
-- numbered so that this instalment has the id of one of CENTRO's instalments due today (when the
-- numbers allow it), so that a day's consolidated collection shows one id in both branches.
SELECT pgeneraamortizaciones(ARRAY[1, 3]);
SELECT setval(pg_get_serial_sequence('amortizacion', 'amortizacionid'), c.id - 4)
  FROM (SELECT min(a.amortizacionid) AS id FROM centro.amortizacion a JOIN centro.prestamo p ON p.prestamoid = a.prestamoid
         WHERE a.fecha = current_date AND p.estatus IN (3, 4)) c
 WHERE c.id - 4 >= (SELECT coalesce(max(amortizacionid), 0) FROM amortizacion);
SELECT pgeneraamortizaciones(ARRAY[2]);
SELECT pgeneraamortizaciones(ARRAY(SELECT prestamoid FROM prestamo WHERE grupo <> 1 ORDER BY prestamoid));
UPDATE prestamo SET estatus = 2 WHERE prestamoid > 1;
