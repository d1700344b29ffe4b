-- Collection work: the collection items and their cards, the expected collection and the overdue
-- portfolio. A small portfolio of product TGES (default interest 36% a year over 360 days, IVA on
-- it at the branch's rate), promoter TGP, D = today:
--   A (TGES01) three instalments of 1,000 + 100 + IVA 16 due D-40, D-10 and D+5; of the first,
--     400 of principal, its interest and its IVA paid at D-35; a savings contract of its client is
--     pledged as liquid guarantee (and, once more, as a mortgage, which is no cash collateral):
--     500 deposited at D-50, 3,000 at D-15, and a withdrawal of 100 at D-12 later cancelled;
--   B (TGES02, TGES03) a group application of two members, one instalment each of 500 + 50 + 8
--     due D+5; the second member paid it whole at D-1.
BEGIN;
SELECT plan(21);

SELECT has_function('public', 'rgestion', ARRAY['integer', 'text', 'text', 'text', 'text', 'text', 'text', 'text']);
SELECT has_function('public', 'fcedulacobranza', ARRAY['integer', 'integer']);
SELECT has_function('public', 'rcobranzaesperada',
                    ARRAY['integer', 'text', 'text', 'text', 'text', 'integer', 'text', 'text', 'integer']);
SELECT has_function('public', 'rcarteravencida', ARRAY['integer', 'text', 'text', 'text', 'integer', 'text', 'text']);

\ir apoyo/abonos.sql
INSERT INTO productoa (clave, finalidad, tipotablaamortizacion, descripcion, tasanormal, tasamoratoria, diastraspaso,
                       aplicaiva, formulamoratorio, clasificacion, ctaactivoreserva, ctaactivovigente, ctaactivovencida,
                       ctainteresnormal, ctainteresmoratorio, ctapasivoiva)
VALUES ('TGES', 1, 1, 'GESTION DE PRUEBA', 40, 36, 90, true, 3, 1, '1309TG', '1301', '1401', '4101', '4103', '2301');
INSERT INTO grupo (sucursal, nombre, horapago) VALUES (1, 'GRUPO TGES', '09:30');
INSERT INTO cliente (sucursal, promotor, medioentero, motivoingreso, tipocliente, tipopersona, estatus, clave, nombre,
                     paterno, calle)
SELECT 1, 'TGP', 1, 1, 1, 1, 2, 'TGES0' || n, 'CLIENTE ' || n, 'GESTION', 'CALLE ' || n FROM generate_series(1, 3) n;

CREATE TEMP TABLE l (letra text, clave text, monto numeric, n integer, capital numeric, interes numeric, iva numeric,
                     primera integer, grupo boolean, prestamoid integer);
INSERT INTO l VALUES ('A', 'TGES01', 3000, 3, 1000, 100, 16, -40, false),
                     ('B2', 'TGES02', 500, 1, 500, 50, 8, 5, true), ('B3', 'TGES03', 500, 1, 500, 50, 8, 5, true);
WITH p AS (
  INSERT INTO prestamo (sucursalid, producto, gestor, usuario, grupo, cliente, estatus, finalidad, clasificacion,
                        condicionpago, clave, noamortizaciones, tasanormal, tasamoratoria, fechaentrega, fechavencimiento,
                        fechaprimerpago, fechadispersion, periododias, promotor, monto, fecha, nosolicitud)
  SELECT 1, 'TGES', 'CO1', 'TGP', CASE WHEN l.grupo THEN (SELECT id FROM grupo WHERE nombre = 'GRUPO TGES') ELSE 1 END,
         (SELECT id FROM cliente WHERE cliente.clave = l.clave), 3, 1, 1, 1, 'P' || l.clave, l.n, 40, 36,
         current_date - 70, current_date + 5, current_date + l.primera, current_date - 70, 30, 'TGP', l.monto,
         current_date - 72, CASE WHEN l.grupo THEN 98001 ELSE 98000 END
    FROM l
  RETURNING prestamoid, clave)
UPDATE l SET prestamoid = p.prestamoid FROM p WHERE p.clave = 'P' || l.clave;
INSERT INTO amortizacion (prestamoid, noamortizacion, fecha, saldo, capital, interesnormal, iva, total)
SELECT l.prestamoid, k, CASE WHEN l.n = 1 THEN current_date + 5 ELSE current_date + (ARRAY[-40, -10, 5])[k] END,
       l.monto - l.capital * k, l.capital, l.interes, l.iva, l.capital + l.interes + l.iva
  FROM l, generate_series(1, l.n) k;
-- The payments, at the cash desk on their days (A's five days late, without its default interest).
SELECT tap.abona((SELECT prestamoid FROM l WHERE letra = 'A'), 1, current_date - 35, 400, 100, 0, 16);
SELECT tap.abona((SELECT prestamoid FROM l WHERE letra = 'B3'), 1, current_date - 1, 500, 50, 0, 8);
-- The pledged savings.
INSERT INTO contrato (sucursalid, promotor, producto, clienteid, nocontrato, fecha, vencimiento, ultimopagointeres, estatus)
SELECT 1, 'TGP', (SELECT min(clave) FROM productop), p.cliente, 980001, current_date - 60, current_date + 300,
       current_date - 60, (SELECT min(estatuscontratoid) FROM estatuscontrato)
  FROM l JOIN prestamo p ON p.prestamoid = l.prestamoid WHERE l.letra = 'A';
INSERT INTO movimiento (folio, serie, fecha, tipo, clienteid, contratoid, producto, cuenta, deposito, retiro, efectivo,
                        saldo, estatus)
SELECT 980000010 + v.n, 'TGP', current_date + v.dia, v.tipo, k.clienteid, k.contratoid, k.producto, '2101', v.dep, v.ret,
       0, 0, v.estatus
  FROM contrato k, (VALUES (1, -50, 'DE', 500, 0, 1), (2, -15, 'DE', 3000, 0, 1), (3, -12, 'RE', 0, 100, 0),
                           (4, -30, 'DE', 700, 0, 0), (5, -25, 'RE', 0, 700, 1))
                     v(n, dia, tipo, dep, ret, estatus)
 WHERE k.nocontrato = 980001;
-- The deposit of folio 980000014 was cancelled by folio 980000015, which took the money back.
INSERT INTO foliocaja (folio, sucursal, serie, fecha, poliza, estatus, foliocancelacion, foliocancelado)
VALUES (980000014, 1, 'TGP', current_date - 30, 0, 0, 980000015, NULL),
       (980000015, 1, 'TGP', current_date - 25, 0, 1, NULL, 980000014);
INSERT INTO garantia (prestamoid, tipo, contrato)
SELECT l.prestamoid, t, (SELECT contratoid FROM contrato WHERE nocontrato = 980001)
  FROM l, (VALUES (2), (8)) g(t) WHERE l.letra = 'A';

-- The overdue portfolio.
CREATE TEMP TABLE v AS
SELECT d.dia, r.* FROM (VALUES (0), (-20)) d(dia)
 CROSS JOIN LATERAL rcarteravencida(0, (current_date + d.dia)::text, '', '', -1, 'TGES', '') r;
SELECT results_eq($$SELECT dia, clave, atraso, amortizacionesvencidas, saldo, capitalvencido, interesvencido, ivavencido
                      FROM v ORDER BY dia DESC$$,
  $$VALUES (0, 'TGES01', 40, 2, 2600.00, 1600.00, 100.00, 16.00),
           (-20, 'TGES01', 20, 1, 2600.00, 600.00, 0.00, 0.00)$$,
  'today the partly paid first instalment is 40 days overdue with the second beside it; twenty days earlier only the first was');
SELECT is((SELECT totalpago FROM v WHERE dia = 0),
          -- At 0.1% a day: the first instalment's 1,000 for the 5 days to its payment and the 600 left
          -- for 35 days since, and the second's 1,000 for 10 days.
          (SELECT 1600 + 100 + 16 + m + round(m * interno.ftasaivasucursal(1) / 100, 2)
             FROM (SELECT 5.00 + 21.00 + 10.00 AS m) x),
          'the payment due adds to the overdue instalments the default interest of each and its IVA');
SELECT results_eq($$SELECT dia, garantia, capitalriesgo FROM v ORDER BY dia DESC$$,
  $$VALUES (0, 2600.00, 0.00), (-20, 500.00, 2100.00)$$,
  'the collateral is the pledged savings'' balance at the date, counted once, without the cancelled withdrawal nor the cancelled deposit and its reversal, and up to the loan''s balance');
SELECT is((SELECT count(*)::integer FROM rcarteravencida(0, current_date::text, '', '', -1, 'TGES', '') r
            WHERE r.clave IN ('TGES02', 'TGES03')), 0, 'a loan with nothing overdue is not in the overdue portfolio');
SELECT is((SELECT count(*)::integer FROM rcarteravencida(0, (current_date - 45)::text, '', '', -1, 'TGES', '')), 0,
          'before its first due date a loan is not overdue');
SELECT results_eq($$SELECT count(*)::integer FROM rcarteravencida(0, current_date::text, 'TGES02', 'TGES03', -1, '<TODOS>', 'TGP')$$,
  $$VALUES (0)$$, 'the key range leaves out the keys outside it');

-- The expected collection.
CREATE TEMP TABLE e AS
SELECT * FROM rcobranzaesperada(0, '', '', (current_date - 40)::text, (current_date + 5)::text, -1, 'TGES', '', 0);
SELECT results_eq($$SELECT clave, fecha - current_date, monto, capital, interes, pagototal, pagado, diferencia
                      FROM e ORDER BY clave, fecha$$,
  $$VALUES ('TGES01', -40, 3000.00, 1000.00, 100.00, 1116.00, 516.00, 600.00),
           ('TGES01', -10, 3000.00, 1000.00, 100.00, 1116.00, 0.00, 1116.00),
           ('TGES01', 5, 3000.00, 1000.00, 100.00, 1116.00, 0.00, 1116.00),
           ('TGES02', 5, 500.00, 500.00, 50.00, 558.00, 0.00, 558.00),
           ('TGES03', 5, 500.00, 500.00, 50.00, 558.00, 558.00, 0.00)$$,
  'a row per instalment due in the period, with what was paid of its total and what is still missing');
SELECT is_empty($$SELECT * FROM e WHERE pagototal <> pagado + diferencia$$, 'expected = paid + difference on every row');
SELECT results_eq($$SELECT clave, nombre, grupo, monto, pagototal, pagado, diferencia
                      FROM rcobranzaesperada(0, '', '', (current_date + 5)::text, (current_date + 5)::text, -1,
                                             'TGES', '<TODOS>', 1)
                     ORDER BY grupo, clave$$,
  $$VALUES ('TGES01', 'CLIENTE 1 GESTION', '', 3000.00, 1116.00, 0.00, 1116.00),
           ('', 'GRUPO TGES', 'GRUPO TGES', 1000.00, 1116.00, 558.00, 558.00)$$,
  'grouped, the members of a group application due the same day are one row under the group''s name');
SELECT throws_ok($$SELECT * FROM rcobranzaesperada(0, '', '', (current_date + 5)::text, current_date::text, -1, '', '', 0)$$,
  'P0001', NULL, 'a period that ends before it starts is refused');

-- The collection items.
CREATE TEMP TABLE g AS
SELECT * FROM rgestion(0, (current_date - 40)::text, (current_date + 5)::text, '', '', 'TGES', '', '');
SELECT results_eq($$SELECT g.clave, g.fecha - current_date, g.grupo, g.hora, g.total, g.estatus,
                           g.id = (SELECT a.amortizacionid FROM amortizacion a JOIN prestamo p ON p.prestamoid = a.prestamoid
                                   JOIN cliente k ON k.id = p.cliente WHERE k.clave = g.clave AND a.fecha = g.fecha)
                      FROM g ORDER BY g.clave, g.fecha$$,
  $$VALUES ('TGES01', -40, '', '', 1116.00, '0', true), ('TGES01', -10, '', '', 1116.00, '0', true),
           ('TGES01', 5, '', '', 1116.00, '0', true), ('TGES02', 5, 'GRUPO TGES', '09:30', 558.00, '0', true),
           ('TGES03', 5, 'GRUPO TGES', '09:30', 558.00, '1', true)$$,
  'an item per instalment due in the period: its id, the group''s payment hour, and its paid mark');
SELECT results_eq($$SELECT (SELECT count(*)::integer FROM rgestion(0, (current_date - 40)::text, (current_date + 5)::text,
                                                             '', '', 'TGES', s, '<TODOS>'))
                      FROM unnest(ARRAY['<TODOS>', 'PAGADO', 'NO PAGADO', 'pagado']) s$$,
  $$VALUES (5), (1), (4), (1)$$, 'the status filter: every item, the paid ones, the others');
SELECT throws_ok($$SELECT * FROM rgestion(0, current_date::text, current_date::text, '', '', '', 'QUIZA', '')$$,
  'P0001', 'El estatus "QUIZA" no es PAGADO, NO PAGADO ni <TODOS>', 'an unknown status is refused, not read as every item');
SELECT throws_ok($$SELECT * FROM rgestion(0, '31/02/2024', current_date::text, '', '', '', '', '')$$,
  'P0001', NULL, 'a date that does not exist is refused');

-- The collection card.
SELECT matches((SELECT fdf FROM fcedulacobranza((SELECT id FROM g WHERE clave = 'TGES02')::integer, 1)),
               '/T \(grupo\) /V \(GRUPO TGES\).*/T \(nombre\) /V \(CLIENTE 2 GESTION\).*/T \(pendiente\) /V \(558.00\)',
               'the card of an item shows its client, group and what is still owed');
-- (Asked with 0, an id other branches also number is refused: sucursales_filas_test.)
SELECT matches((SELECT c.fdf FROM g CROSS JOIN LATERAL fcedulacobranza(g.id::integer, g.sucursal) c
                 WHERE g.clave = 'TGES01' AND g.fecha = current_date - 40),
               '/T \(amortizacion\) /V \(1 DE 3\).*/T \(pendiente\) /V \(600.00\)',
               'the card is read in the branch its collection item names');
SELECT throws_ok($$SELECT * FROM fcedulacobranza(-1, 1)$$, 'P0001', 'No existe la amortización -1 de la cédula de cobranza',
                 'an instalment that does not exist is refused');

SELECT * FROM finish();
ROLLBACK;
