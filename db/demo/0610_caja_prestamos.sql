-- Loans at the cash desk's demo: besides the individual loans already authorised and waiting for
-- their disbursement (VIV000001 of client 7, IND000002 of client 8, ...), the group of clients 41
-- to 44 has a second group loan authorised (GRP000002-1 to -4), which CAJERO disburses into each
-- member's "AA" account from the key of any member; and ADMIN granted a rebate of 50.00 of normal
-- interest on IND000001 of client 6, whose key CAJERO types at the individual payment.
INSERT INTO prestamo (sucursalid, producto, gestor, usuario, grupo, integrante, cliente, estatus, finalidad, clasificacion,
                      condicionpago, clave, noamortizaciones, tasanormal, tasamoratoria, fechaentrega, fechavencimiento,
                      fechaprimerpago, fechaautorizacion, expedientecompleto, periododias, reciprocidad,
                      calificacionscoring, ciclo, calificacionburo, promotor, monto, fecha, nosolicitud, tipointegrante,
                      articulo, noserie, factura)
SELECT 1, 'GRP', 'CO1', 'ADM', i.grupo, i.id, 40 + m, 2, 1, 2, 4, 'GRP000002-' || m, 16, 60, 120, current_date,
       current_date + 16 * 7, current_date + 7, current_date - 1, true, 7,
       (ARRAY[800, 600, 700, 500])[m], 560 + 20 * m, 3, 645 + 5 * m, 'PR1', (ARRAY[4000, 3000, 3500, 2500])[m],
       current_date - 3, (SELECT max(nosolicitud) + 1 FROM prestamo), m, '', '', ''
  FROM generate_series(1, 4) AS m
  JOIN integrante i ON i.cliente = 40 + m;
SELECT pgeneraamortizaciones(ARRAY(SELECT prestamoid FROM prestamo WHERE clave LIKE 'GRP000002-%'));

SELECT iautorizacion((SELECT prestamoid FROM prestamo WHERE clave = 'IND000001'), 'ADM',
                     to_char(current_date, 'DD/MM/YYYY'), 50, 0, 0, 'BONIFICACION DEMO', 0);
