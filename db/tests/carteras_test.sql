-- The loan portfolio: the position of a loan at a date rebuilt from its payments in force, and the
-- reports built on it (balances, loans, recoveries, the loan analytic file, the credit-bureau
-- extract). A small portfolio of product TCAR, promoter TCP, dated from B = 120 days ago:
--   A (TCAR01) three instalments of 1,000 + 100 due B+30, B+60, B+90; the first two paid ten days
--     late, each with its 10.00 of default interest; the third unpaid;
--   B (TCAR02) two instalments of 500 + 50 due B+30, B+60; 300 of principal and the interest of
--     the first paid on time;
--   C (TCAR03) one instalment of 800 + 80 due B+30, paid that day: settled;
--   D (TCAR04) two instalments of 600 + 60 due B+30, B+60, both paid on their day, the second in a
--     folio later cancelled (the schedule shows only the first).
-- B and D are members of one group application. The product charges default interest at 36% a
-- year over 360 days (0.1% a day), no IVA, and moves a loan to the overdue portfolio past 25 days.
BEGIN;
SELECT plan(49);

SELECT has_function('public', 'rsaldoprestamos', ARRAY['integer', 'text', 'text', 'text', 'integer', 'text', 'text', 'integer']);
SELECT has_function('public', 'rprestamos', ARRAY['integer', 'text', 'text', 'text', 'text', 'text', 'integer', 'text', 'integer']);
SELECT has_function('public', 'frecuperacionfecha', ARRAY['integer', 'text', 'text', 'text', 'text', 'text', 'integer']);
SELECT has_function('public', 'ranaliticocreditos', ARRAY['integer', 'integer', 'integer']);
SELECT has_function('public', 'rburocredito', ARRAY['integer', 'text']);

-- The demo branch's loans (before the small portfolio is added): their payments are the cash
-- desk's, so the position rebuilt from them at any date is what their schedules show paid by then.
CREATE TEMP TABLE demo AS
SELECT a.prestamoid, a.noamortizacion, a.pagocapital, a.pagointeres, a.fechapago
  FROM amortizacion a JOIN prestamo p ON p.prestamoid = a.prestamoid WHERE p.nosolicitud <= 35;
SELECT ok((SELECT count(*) FROM demo WHERE pagocapital > 0) > 0, 'the demo loans have paid instalments');
SELECT is_empty($$SELECT d.prestamoid, d.noamortizacion FROM demo d
                    JOIN interno.fposicionamortizaciones('centro', current_date) x
                      ON x.prestamoid = d.prestamoid AND x.noamortizacion = d.noamortizacion
                   WHERE (x.pagocapital, x.pagointeres) IS DISTINCT FROM (d.pagocapital, d.pagointeres)$$,
                'today the demo loans'' positions are their stored instalments');
SELECT is_empty($$SELECT f.fin, x.prestamoid
                    FROM (SELECT (date_trunc('month', current_date) - make_interval(months => n) - interval '1 day')::date
                                 AS fin FROM generate_series(0, 14) n) f
                   CROSS JOIN LATERAL interno.fposicionprestamos('centro', f.fin) x
                    JOIN (SELECT DISTINCT prestamoid FROM demo) l ON l.prestamoid = x.prestamoid
                   WHERE x.pagocapital <> (SELECT coalesce(sum(d.pagocapital), 0) FROM demo d
                                            WHERE d.prestamoid = x.prestamoid AND d.fechapago <= f.fin)$$,
                'at past month-ends they hold what their instalments had been paid by then');
SELECT is_empty($$SELECT b.abonoid FROM abono b JOIN prestamo p ON p.prestamoid = b.prestamoid
                    LEFT JOIN foliocaja f ON f.folio = b.folio LEFT JOIN poliza z ON z.id = f.poliza
                   WHERE p.nosolicitud <= 35
                     AND (f.fecha IS DISTINCT FROM b.fecha OR f.poliza IS NULL
                          OR (z.id IS NULL AND EXISTS (SELECT 1 FROM periodo o WHERE o.estatus = 1
                                                          AND o.ejercicio = extract(year FROM b.fecha)
                                                          AND o.periodo = extract(month FROM b.fecha)))
                          OR z.fecha <> b.fecha)$$,
                'each demo payment has its folio of that day and, when that day''s period is open, its voucher');

\ir apoyo/abonos.sql
INSERT INTO productoa (clave, finalidad, tipotablaamortizacion, descripcion, tasanormal, tasamoratoria, diastraspaso,
                       aplicaiva, formulamoratorio, clasificacion, ctaactivoreserva, ctaactivovigente, ctaactivovencida,
                       ctainteresnormal, ctainteresmoratorio, ctapasivoiva)
VALUES ('TCAR', 1, 1, 'CARTERA DE PRUEBA', 40, 36, 25, false, 3, 1, '1309TC', '1301', '1401', '4101', '4103', '2301');
INSERT INTO grupo (sucursal, nombre, horapago) VALUES (1, 'GRUPO TCAR', '10:00');
INSERT INTO cliente (sucursal, promotor, medioentero, motivoingreso, tipocliente, tipopersona, estatus, clave, nombre,
                     paterno, calle)
SELECT 1, 'TCP', 1, 1, 1, 1, 2, 'TCAR0' || n, 'CLIENTE ' || n, 'CARTERA', CASE WHEN n = 1 THEN E'LA|CALLE\r\nUNO' ELSE '' END
  FROM generate_series(1, 4) n;
CREATE TEMP TABLE f (base date);
INSERT INTO f VALUES (current_date - 120);

CREATE TEMP TABLE l (letra text, clave text, estatus integer, monto numeric, n integer, capital numeric, interes numeric,
                     grupo boolean, prestamoid integer);
INSERT INTO l VALUES ('A', 'TCAR01', 3, 3000, 3, 1000, 100, false), ('B', 'TCAR02', 3, 1000, 2, 500, 50, true),
                     ('C', 'TCAR03', 3, 800, 1, 800, 80, false), ('D', 'TCAR04', 3, 1200, 2, 600, 60, true);
WITH p AS (
  INSERT INTO prestamo (sucursalid, producto, gestor, usuario, grupo, cliente, estatus, finalidad, clasificacion,
                        condicionpago, clave, noamortizaciones, tasanormal, tasamoratoria, fechaentrega, fechavencimiento,
                        fechaprimerpago, fechadispersion, periododias, promotor, monto, fecha, nosolicitud)
  SELECT 1, 'TCAR', 'CO1', 'TCP', CASE WHEN l.grupo THEN (SELECT id FROM grupo WHERE nombre = 'GRUPO TCAR') ELSE 1 END,
         (SELECT id FROM cliente WHERE cliente.clave = l.clave), l.estatus, 1, 1, 1, 'P' || l.clave, l.n, 40, 36,
         f.base, f.base + 30 * l.n, f.base + 30, f.base, 30, 'TCP', l.monto, f.base - 2,
         CASE WHEN l.grupo THEN 99001 ELSE 99000 + ascii(l.letra) END
    FROM l, f
  RETURNING prestamoid, clave)
UPDATE l SET prestamoid = p.prestamoid FROM p WHERE p.clave = 'P' || l.clave;
INSERT INTO amortizacion (prestamoid, noamortizacion, fecha, saldo, capital, interesnormal, iva, total)
SELECT l.prestamoid, k, f.base + 30 * k, l.monto - l.capital * k, l.capital, l.interes, 0, l.capital + l.interes
  FROM l, f, generate_series(1, l.n) k;
-- The payments, at the cash desk on their days, in date order; D's second is cancelled.
CREATE TEMP TABLE pago (n integer, letra text, k integer, dia integer, c numeric, i numeric, m numeric, folio bigint);
INSERT INTO pago VALUES (1, 'B', 1, 30, 300, 50, 0), (2, 'C', 1, 30, 800, 80, 0), (3, 'D', 1, 30, 600, 60, 0),
                        (4, 'A', 1, 40, 1000, 100, 10), (5, 'D', 2, 60, 600, 60, 0), (6, 'A', 2, 70, 1000, 100, 10);
DO $$
DECLARE
  v record;
BEGIN
  FOR v IN SELECT * FROM pago ORDER BY n LOOP
    UPDATE pago SET folio = tap.abona((SELECT prestamoid FROM l WHERE letra = v.letra), v.k,
                                      (SELECT base FROM f) + v.dia, v.c, v.i, v.m)
     WHERE n = v.n;
  END LOOP;
END $$;
SELECT tap.cancela(folio) FROM pago WHERE n = 5;
-- A's client pledges as liquid guarantee a savings contract holding 500 since B (declared at
-- more: the reports value it by its balance).
INSERT INTO contrato (sucursalid, promotor, producto, clienteid, nocontrato, fecha, vencimiento, ultimopagointeres, estatus)
SELECT 1, 'TCP', (SELECT min(clave) FROM productop), p.cliente, 990001, f.base, f.base + 400, f.base,
       (SELECT min(estatuscontratoid) FROM estatuscontrato)
  FROM l JOIN prestamo p ON p.prestamoid = l.prestamoid, f WHERE l.letra = 'A';
INSERT INTO movimiento (folio, serie, fecha, tipo, clienteid, contratoid, producto, cuenta, deposito, retiro, efectivo,
                        saldo, estatus)
SELECT 990000101, 'TCP', f.base, 'DE', k.clienteid, k.contratoid, k.producto, '2101', 500, 0, 0, 500, 1
  FROM contrato k, f WHERE k.nocontrato = 990001;
INSERT INTO garantia (prestamoid, tipo, contrato, valorcomercial)
SELECT prestamoid, 2, (SELECT contratoid FROM contrato WHERE nocontrato = 990001), 800 FROM l WHERE letra = 'A';

-- The position at a date.
CREATE TEMP TABLE pos AS
SELECT l.letra, d.dia, x.*
  FROM l CROSS JOIN f CROSS JOIN (VALUES (35), (50), (120)) d(dia)
  JOIN LATERAL interno.fposicionprestamos('centro', f.base + d.dia) x ON x.prestamoid = l.prestamoid;
SELECT results_eq($$SELECT dia, saldo, capitalvencido, interesvencido, moratorio, diasatraso, amortizacionesvencidas, vencida
                      FROM pos WHERE letra = 'A' ORDER BY dia$$,
  $$VALUES (35, 3000.00, 1000.00, 100.00, 5.00, 5, 1, false),
           (50, 2000.00, 0.00, 0.00, 0.00, 0, 0, false),
           (120, 1000.00, 1000.00, 100.00, 30.00, 30, 1, true)$$,
  'a loan paid late: before its first payment five days overdue, between payments current with its default interest settled, today thirty days overdue and past the transfer');
SELECT results_eq($$SELECT dia, saldo, capitalvencido, interesvencido, moratorio, diasatraso, amortizacionesvencidas
                      FROM pos WHERE letra = 'B' ORDER BY dia$$,
  $$VALUES (35, 700.00, 200.00, 0.00, 1.00, 5, 1), (50, 700.00, 200.00, 0.00, 4.00, 20, 1),
           (120, 700.00, 700.00, 50.00, 48.00, 90, 2)$$,
  'a loan partly paid: the unpaid principal of its first instalment stays overdue and accrues default interest from its due date');
SELECT results_eq($$SELECT dia, saldo, diasatraso FROM pos WHERE letra = 'C' ORDER BY dia$$,
  $$VALUES (35, 0.00, 0), (50, 0.00, 0), (120, 0.00, 0)$$, 'a settled loan owes nothing');
SELECT results_eq($$SELECT dia, saldo, capitalvencido, diasatraso FROM pos WHERE letra = 'D' ORDER BY dia$$,
  $$VALUES (35, 600.00, 0.00, 0), (50, 600.00, 0.00, 0), (120, 600.00, 600.00, 60)$$,
  'the payment of a cancelled folio never counts');
SELECT is((SELECT count(*)::integer FROM l, f, interno.fposicionprestamos('centro', f.base - 1) x
            WHERE x.prestamoid = l.prestamoid), 0, 'a loan not yet disbursed has no position');
SELECT is_empty($$
  SELECT x.prestamoid, x.noamortizacion, x.pagocapital, x.pagointeres, x.pagomoratorio,
         CASE WHEN p.estatus IN (3, 4) THEN x.moratorio ELSE 0 END
    FROM interno.fposicionamortizaciones('centro', current_date) x JOIN prestamo p ON p.prestamoid = x.prestamoid
   WHERE p.producto = 'TCAR'
  EXCEPT
  SELECT s.prestamoid, s.noamortizacion, s.pagocapital, s.pagointeres, s.pagomoratorio,
         CASE WHEN p.estatus IN (3, 4) THEN s.interesmoratorio ELSE 0 END
    FROM prestamo p CROSS JOIN LATERAL samortizaciones(p.prestamoid) s WHERE p.producto = 'TCAR'$$,
  'today the position is what the stored instalments show, default interest included');
SELECT is_empty($$
  SELECT d.dia, x.prestamoid, x.pagocapital, x.moratorio
    FROM f CROSS JOIN (VALUES (35), (50), (75), (120)) d(dia)
   CROSS JOIN LATERAL interno.fposicionprestamos('centro', f.base + d.dia) x
  EXCEPT
  SELECT d.dia, a.prestamoid, sum(a.pagocapital), sum(a.moratorio - a.pagomoratorio)
    FROM f CROSS JOIN (VALUES (35), (50), (75), (120)) d(dia)
   CROSS JOIN LATERAL interno.fposicionamortizaciones('centro', f.base + d.dia) a
   GROUP BY d.dia, a.prestamoid$$,
  'a loan''s principal paid and unpaid default interest are those of its instalments, whatever the date');

-- Loan balances.
CREATE TEMP TABLE s AS SELECT * FROM rsaldoprestamos(0, '', '', current_date::text, -1, 'TCAR', '', 0);
SELECT results_eq($$SELECT clave, saldo, capitalvencido, interesvencido, moratoriovencido, totalvencido, diasvencido,
                           cartera FROM s WHERE clave <> '' ORDER BY clave$$,
  $$VALUES ('TCAR01', 1000.00, 1000.00, 100.00, 30.00, 1130.00, 30, 'VENCIDA'),
           ('TCAR02', 700.00, 700.00, 50.00, 48.00, 798.00, 90, 'VENCIDA'),
           ('TCAR04', 600.00, 600.00, 60.00, 36.00, 696.00, 60, 'VENCIDA')$$,
  'one row per loan open at the cut-off; the settled one is left out');
SELECT results_eq($$SELECT count(*) FILTER (WHERE clave = ''), (array_agg(saldo ORDER BY clave))[1] FROM s$$,
  $$VALUES (1::bigint, 2300.00)$$, 'then one summary row with empty keys');
SELECT is_empty($$
  SELECT sum(monto), sum(capitalamortizacion), sum(interesamortizacion), sum(ivaamortizacion), sum(totalamortizacion),
         sum(saldo), sum(capitalvencido), sum(interesvencido), sum(ivavencido), sum(moratoriovencido),
         sum(totalvencido), sum(reciprocidad), sum(integrantes) FROM s WHERE clave <> ''
  EXCEPT
  SELECT monto, capitalamortizacion, interesamortizacion, ivaamortizacion, totalamortizacion, saldo, capitalvencido,
         interesvencido, ivavencido, moratoriovencido, totalvencido, reciprocidad, integrantes FROM s WHERE clave = ''$$,
  'the summary row holds the sums of the columns');
SELECT results_eq($$SELECT nombre, integrantes, saldo FROM rsaldoprestamos(0, '', '', current_date::text, 0, '<TODOS>', 'TCP', 1)
                     WHERE nombre <> '' ORDER BY nombre$$,
  $$VALUES ('CLIENTE 1 CARTERA', 1, 1000.00), ('GRUPO TCAR', 2, 1300.00)$$,
  'grouping sums the members of a group application into one row under the group''s name');
SELECT results_eq($$SELECT clave, saldo FROM rsaldoprestamos(0, '', '', (current_date - 70)::text, -1, 'TCAR', '', 0)
                     WHERE clave <> '' ORDER BY clave$$,
  $$VALUES ('TCAR01', 2000.00), ('TCAR02', 700.00), ('TCAR04', 600.00)$$, 'a past cut-off shows that day''s balances');
SELECT results_eq($$SELECT clave FROM rsaldoprestamos(0, 'TCAR02', 'TCAR03', current_date::text, -1, 'TCAR', '', 0)
                     WHERE clave <> ''$$, $$VALUES ('TCAR02')$$, 'the key range bounds the rows');
SELECT is((SELECT count(*)::integer FROM rsaldoprestamos(0, '', '', current_date::text, 2, 'TCAR', '', 0)), 1,
          'the second classification has no loan of the product: only the summary row');
SELECT throws_ok($$SELECT * FROM rsaldoprestamos(0, '', '', '2024-02-30', -1, '', '', 0)$$, 'P0001',
                 'La fecha de corte (2024-02-30) no es una fecha válida', 'a cut-off that does not exist is refused');

-- Loans applied for in a period.
SELECT results_eq($$SELECT clave, prestamo, monto, estatus FROM rprestamos(0, (current_date - 130)::text,
                      current_date::text, '', '', 'TCAR', 0, '', 0) ORDER BY clave$$,
  $$VALUES ('TCAR01', 'PTCAR01', 3000.00, 'VIGENTE'), ('TCAR02', 'PTCAR02', 1000.00, 'VIGENTE'),
           ('TCAR03', 'PTCAR03', 800.00, 'LIQUIDADO'), ('TCAR04', 'PTCAR04', 1200.00, 'VIGENTE')$$,
  'the loans applied for in the period');
SELECT results_eq($$SELECT clave FROM rprestamos(0, (current_date - 130)::text, current_date::text, '', '', 'TCAR', 6,
                                                 '<TODOS>', 0)$$,
  $$VALUES ('TCAR03')$$, 'the status arrives as its position in id order: the sixth is LIQUIDADO');
SELECT is_empty($$SELECT * FROM rprestamos(0, (current_date - 100)::text, current_date::text, '', '', 'TCAR', 0, '', 0)$$,
                'a period after the applications lists none');
SELECT results_eq($$SELECT nombre, monto FROM rprestamos(0, (current_date - 130)::text, current_date::text, '', '', 'TCAR',
                                                         -1, 'TCP', 1) ORDER BY nombre$$,
  $$VALUES ('CLIENTE 1 CARTERA', 3000.00), ('CLIENTE 3 CARTERA', 800.00), ('GRUPO TCAR', 2200.00)$$,
  'grouped, one row per group application');

-- Recoveries.
CREATE TEMP TABLE r AS
SELECT * FROM frecuperacionfecha(0, (current_date - 120)::text, current_date::text, 'TCAR01', 'TCAR04', 'TCP', 0);
SELECT results_eq($$SELECT clave, monto, capital, interes, moratorio, atraso FROM r ORDER BY clave, monto DESC, referencia::bigint$$,
  $$VALUES ('TCAR01', 1110.00, 1000.00, 100.00, 10.00, 10), ('TCAR01', 1110.00, 1000.00, 100.00, 10.00, 10),
           ('TCAR02', 350.00, 300.00, 50.00, 0.00, 0), ('TCAR03', 880.00, 800.00, 80.00, 0.00, 0),
           ('TCAR04', 660.00, 600.00, 60.00, 0.00, 0)$$,
  'the payments in force of the period, with the days from the oldest due date each paid');
SELECT is((SELECT sum(monto) FROM r),
          (SELECT sum(b.total) FROM abono b JOIN foliocaja c ON c.folio = b.folio
            WHERE c.estatus = 1 AND b.folio IN (SELECT folio FROM pago)),
          'the recoveries are the period''s payments in force');
SELECT is((SELECT count(*)::integer FROM frecuperacionfecha(0, (current_date - 75)::text, current_date::text, 'TCAR01',
                                                            'TCAR04', '', 0)), 1, 'the period bounds the payments');
SELECT is((SELECT atraso FROM frecuperacionfecha(0, (current_date - 75)::text, current_date::text, 'TCAR01', 'TCAR01',
                                                 '', 0)), 10,
          'the payments before the period still count: the second payment reached the second instalment');
SELECT results_eq($$SELECT grupo, monto, tipo FROM frecuperacionfecha(0, (current_date - 120)::text, current_date::text,
                                                                      '', '', 'TCP', 1) WHERE grupo <> ''$$,
  $$VALUES ('GRUPO TCAR', 350.00, 'G'), ('GRUPO TCAR', 660.00, 'G')$$,
  'grouped, the shares of one folio stay one row per folio');

-- The loan analytic file of this month.
CREATE TEMP TABLE an AS
SELECT * FROM ranaliticocreditos(1, extract(year FROM current_date)::integer, extract(month FROM current_date)::integer)
 WHERE credito LIKE 'PTCAR%';
SELECT results_eq($$SELECT credito FROM an ORDER BY credito$$, $$VALUES ('PTCAR01'), ('PTCAR02'), ('PTCAR04')$$,
                  'the loans open at the period''s last day');
SELECT is_empty($$SELECT credito FROM an a JOIN l ON 'P' || l.clave = a.credito
                   JOIN LATERAL interno.fposicionprestamos('centro',
                          (date_trunc('month', current_date) + interval '1 month - 1 day')::date) x
                     ON x.prestamoid = l.prestamoid
                  WHERE a.capitalvigente::numeric + a.capitalvencido::numeric <> x.saldo$$,
                'current plus overdue principal is the balance');
SELECT is_empty($$SELECT a.credito FROM an a
                   JOIN LATERAL (SELECT b.porcentajereserva FROM bandamora b WHERE b.diasdesde <= a.diasmora::integer
                                  ORDER BY b.diasdesde DESC LIMIT 1) b ON true
                  WHERE a.reservatotal::numeric
                        <> round(least(a.capitalvigente::numeric + a.capitalvencido::numeric, a.garantialiquida::numeric)
                                 * (SELECT porcentajecubierto FROM parametrocartera) / 100, 2)
                           + round((a.capitalvigente::numeric + a.capitalvencido::numeric
                                    - least(a.capitalvigente::numeric + a.capitalvencido::numeric,
                                            a.garantialiquida::numeric)) * b.porcentajereserva / 100, 2)
                     OR a.reservatotal::numeric <> a.reservacubierta::numeric + a.reservaexpuesta::numeric$$,
                'reserve required: covered part at the covered percentage plus the exposed rest at the band''s');
SELECT results_eq($$SELECT garantialiquida, reservacubierta FROM an WHERE credito = 'PTCAR01'$$,
                  $$VALUES ('500.00', '2.50')$$, 'the liquid collateral covers 500 of the loan at 0.5%');
SELECT throws_ok($$SELECT * FROM ranaliticocreditos(1, 2026, 13)$$, 'P0001', 'El periodo 13/2026 no es válido',
                 'a period outside 1 to 12 is refused');
SELECT throws_ok($$SELECT * FROM ranaliticocreditos(1, 1901, 1)$$, 'P0001', 'El periodo 1/1901 no es válido',
                 'and so is one never opened');

-- The credit-bureau extract. The client file codes a man 0 and a woman 1.
UPDATE cliente SET sexo = 0 WHERE clave = 'TCAR01';
UPDATE cliente SET sexo = 1 WHERE clave = 'TCAR02';
-- CENTRO's file: its rows are checked against its own loans (SUR's keys repeat CENTRO's); each
-- account is the branch's key, "-" and the loan key, as in the file of all branches.
CREATE TEMP TABLE bu AS SELECT * FROM rburocredito((SELECT id FROM sucursal WHERE esquema = 'centro'), current_date::text);
SELECT results_eq($$SELECT cuentaactual, sexo FROM bu WHERE cuentaactual IN ('CENTRO-PTCAR01', 'CENTRO-PTCAR02') ORDER BY 1$$,
                  $$VALUES ('CENTRO-PTCAR01', 'M'), ('CENTRO-PTCAR02', 'F')$$, 'a man is reported M and a woman F');
SELECT is((SELECT count(*)::integer FROM json_object_keys((SELECT row_to_json(bu) FROM bu LIMIT 1))), 85,
          'a bureau row has 85 fields');
SELECT results_eq($$SELECT cuentaactual, saldoactual, saldovencido, numeropagosvencidos, pagoactual FROM bu
                     WHERE cuentaactual LIKE 'CENTRO-PTCAR%' ORDER BY 1$$,
  $$VALUES ('CENTRO-PTCAR01', '1130', '1130', '1', '03'), ('CENTRO-PTCAR02', '798', '798', '2', '05'),
           ('CENTRO-PTCAR04', '696', '696', '1', '04')$$,
  'balance, overdue balance, overdue payments and the band''s code in whole pesos; the loan settled months ago is left out');
SELECT is_empty($$SELECT 1 FROM bu HAVING max(totalsaldosactuales)::bigint <> sum(saldoactual::bigint)
                     OR max(totalsaldosvencidos)::bigint <> sum(saldovencido::bigint)
                     OR max(totalelementoscuentareportados)::bigint <> count(*)
                     OR count(DISTINCT totalsaldosactuales) <> 1$$,
                'every row carries the control totals of the file');
SELECT is((SELECT direcciondo FROM bu WHERE cuentaactual = 'CENTRO-PTCAR01'), 'LA CALLE  UNO',
          'a "|" or a line break in a value becomes a blank');
-- (All branches: the same account.)
SELECT results_eq($$SELECT cuentaactual, fechacierrecuenta FROM rburocredito(0, (current_date - 90)::text)
                     WHERE cuentaactual = 'CENTRO-PTCAR03'$$,
  $$VALUES ('CENTRO-PTCAR03', to_char(current_date - 90, 'DDMMYYYY'))$$, 'a loan settled in the cut-off''s month is reported');

-- The payment history: the band codes of each loan's positions at the last 12 month-ends
-- (those at which it was open or had just been settled), newest first.
CREATE TEMP TABLE hi AS
SELECT z.prestamoid, string_agg((SELECT b.clavepago FROM bandamora b WHERE b.diasdesde <= z.diasatraso
                                  ORDER BY b.diasdesde DESC LIMIT 1), '' ORDER BY f.fin DESC) AS historico
  FROM (SELECT (date_trunc('month', current_date + 1) - make_interval(months => n) - interval '1 day')::date AS fin
          FROM generate_series(0, 11) n) f
 CROSS JOIN LATERAL interno.fposicionprestamos('centro', f.fin) z
 WHERE z.saldo > 0 OR z.fechaultimopago > date_trunc('month', f.fin)
 GROUP BY z.prestamoid;
SELECT is_empty($$SELECT bu.cuentaactual FROM bu JOIN prestamo p ON 'CENTRO-' || p.clave = bu.cuentaactual
                    LEFT JOIN hi ON hi.prestamoid = p.prestamoid
                   WHERE bu.historicopagos IS DISTINCT FROM coalesce(hi.historico, '')$$,
                'the payment history holds the band codes of the positions at the last 12 month-ends');
SELECT ok((SELECT bool_and(length(historicopagos) >= 3) FROM bu WHERE cuentaactual LIKE 'CENTRO-PTCAR%'),
          'the small portfolio''s loans have a history of several month-ends');
-- At past cut-offs (mid-month, with payments after their last month-end and before it) the
-- month-ends are those before the cut-off, and each position counts the payments up to its own.
CREATE TEMP TABLE hc AS
SELECT c.corte, b.cuentaactual, b.historicopagos,
       (SELECT string_agg((SELECT m.clavepago FROM bandamora m WHERE m.diasdesde <= z.diasatraso
                            ORDER BY m.diasdesde DESC LIMIT 1), '' ORDER BY f.fin DESC)
          FROM (SELECT (date_trunc('month', c.corte + 1) - make_interval(months => n) - interval '1 day')::date AS fin
                  FROM generate_series(0, 11) n) f
         CROSS JOIN LATERAL interno.fposicionprestamos('centro', f.fin) z
         WHERE z.prestamoid = p.prestamoid
           AND (z.saldo > 0 OR z.fechaultimopago > date_trunc('month', f.fin))) AS esperado
  FROM (VALUES (current_date - 40), (current_date - 75)) c(corte)
 CROSS JOIN LATERAL rburocredito(0, c.corte::text) b
  JOIN prestamo p ON 'CENTRO-' || p.clave = b.cuentaactual;
SELECT is_empty($$SELECT corte, cuentaactual FROM hc WHERE historicopagos IS DISTINCT FROM coalesce(esperado, '')$$,
                'at a past cut-off the history holds the codes of the positions at the 12 month-ends before it');
SELECT is((SELECT count(DISTINCT corte)::integer FROM hc WHERE cuentaactual LIKE 'CENTRO-PTCAR%' AND historicopagos <> ''), 2,
          'the small portfolio has a history at both past cut-offs');

SELECT * FROM finish();
ROLLBACK;
