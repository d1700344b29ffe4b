BEGIN;
SELECT plan(39);

-- A small branch month: clients with their contracts and cash operations in 2030 (the demo branch
-- has none then), rates that change within the range, U = 1,000.00 dollars.
DELETE FROM tipocambio;
INSERT INTO tipocambio VALUES ('2030-01-02', 20), ('2030-02-10', 18);
UPDATE parametropld SET montousd = 1000, claveorgano = 'ORG;1', claveentidad = 'ENT|2'
 WHERE id = (SELECT min(id) FROM parametropld);

CREATE FUNCTION pg_temp.cliente(p_clave text, p_nombre text, p_paterno text, p_materno text, p_rfc text,
                                p_persona integer DEFAULT 1) RETURNS integer LANGUAGE sql AS $$
  INSERT INTO cliente (sucursal, promotor, medioentero, motivoingreso, tipocliente, tipopersona, estatus, clave,
                       nombre, paterno, materno, rfc, razonsocial, estadonacimiento, calle, noexterior, celular)
  VALUES (1, 'PR1', 1, 1, 1, p_persona, 1, p_clave, p_nombre, p_paterno, p_materno, p_rfc,
          CASE WHEN p_persona = 2 THEN p_nombre ELSE '' END, 9, 'REFORMA;NORTE', '12', '5551234567')
  RETURNING id;
$$;
-- A deposit of cash under its own folio (estatus 0: a cancelled folio) by a teller.
CREATE FUNCTION pg_temp.deposito(p_clave text, p_fecha date, p_monto numeric, p_serie text DEFAULT 'CJ1',
                                 p_estatus integer DEFAULT 1) RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v_cliente integer := (SELECT id FROM cliente WHERE clave = p_clave);
  v_contrato integer;
  v_folio bigint := (SELECT coalesce(max(folio), 0) + 1 FROM foliocaja);
BEGIN
  SELECT contratoid INTO v_contrato FROM contrato WHERE clienteid = v_cliente;
  IF v_contrato IS NULL THEN
    INSERT INTO contrato (sucursalid, promotor, producto, clienteid, nocontrato, fecha, vencimiento, ultimopagointeres, estatus)
    VALUES (1, 'PR1', (SELECT min(clave) FROM productop), v_cliente, 900000 + v_cliente, '2030-01-01', '2030-12-31',
            '2030-01-01', (SELECT min(estatuscontratoid) FROM estatuscontrato))
    RETURNING contratoid INTO v_contrato;
  END IF;
  INSERT INTO foliocaja (folio, sucursal, serie, fecha, clienteid, estatus) VALUES (v_folio, 1, p_serie, p_fecha, v_cliente, p_estatus);
  INSERT INTO movimiento (folio, serie, fecha, tipo, clienteid, contratoid, producto, cuenta, deposito, efectivo, saldo)
  VALUES (v_folio, p_serie, p_fecha, 'DE', v_cliente, v_contrato, (SELECT producto FROM contrato WHERE contratoid = v_contrato),
          '2101', p_monto, p_monto, p_monto);
END;
$$;

SELECT pg_temp.cliente('T-UMBRAL', 'ANA', 'LIMITE', 'EXACTO', '');
SELECT pg_temp.cliente('T-CENTAVO', 'LUIS', 'CENTAVO', 'ARRIBA', '');
SELECT pg_temp.cliente('T-TASA', 'EVA', 'TASA', 'DELDIA', '');
SELECT pg_temp.cliente('T-MES', 'RAUL', 'PARTIDO', 'ENMES', '');
SELECT pg_temp.cliente('T-DOSMESES', 'IRMA', 'PARTIDO', 'ENDOS', '');
SELECT pg_temp.cliente('T-CANCELADO', 'OSCAR', 'FOLIO', 'CANCELADO', '');
SELECT pg_temp.cliente('T-LISTA', 'José', 'Núñez', '', '');
SELECT pg_temp.cliente('T-RFC', 'OTRO', 'NOMBRE', 'DISTINTO', 'RFCX800101AB1');
SELECT pg_temp.cliente('T-CAJERO', 'CARLOS', 'CAJERO', 'PROPIO', '');
SELECT pg_temp.cliente('T-MORAL', 'ÑANDÚ DEL SUR SA', '', '', '', 2);
UPDATE usuario SET cliente = (SELECT id FROM cliente WHERE clave = 'T-CAJERO') WHERE serie = 'CJ1';
INSERT INTO listapld (lista, nombre, paterno, materno, rfc) VALUES (1, 'JOSE', 'NUNEZ', '', ''),
                                                               (2, 'PERSONA', 'EXPUESTA', 'RFC', 'rfcx800101ab1');

SELECT pg_temp.deposito('T-UMBRAL', '2030-01-05', 20000.00);       -- 1,000.00 dollars: at U
SELECT pg_temp.deposito('T-CENTAVO', '2030-01-05', 20000.20);      -- 1,000.01 dollars
SELECT pg_temp.deposito('T-TASA', '2030-02-10', 18000.18);         -- 1,000.01 at that day's 18 (900.01 at 20)
SELECT pg_temp.deposito('T-MES', '2030-01-10', 12000);             -- 600 + 600 in January
SELECT pg_temp.deposito('T-MES', '2030-01-20', 12000);
SELECT pg_temp.deposito('T-DOSMESES', '2030-01-31', 12000);        -- 600 in January, 666.67 in February
SELECT pg_temp.deposito('T-DOSMESES', '2030-02-11', 12000);
SELECT pg_temp.deposito('T-CANCELADO', '2030-01-06', 90000, 'CJ1', 0);
-- Its cancellation the next day: a folio in force that pays the cash back.
INSERT INTO foliocaja (folio, sucursal, serie, fecha, clienteid, foliocancelado)
SELECT (SELECT max(folio) + 1 FROM foliocaja), 1, 'CJ1', '2030-01-07', m.clienteid, m.folio
  FROM movimiento m JOIN cliente k ON k.id = m.clienteid WHERE k.clave = 'T-CANCELADO';
INSERT INTO movimiento (folio, serie, fecha, tipo, clienteid, contratoid, producto, cuenta, retiro, efectivo, saldo)
SELECT f.folio, 'CJ1', f.fecha, 'RE', m.clienteid, m.contratoid, m.producto, m.cuenta, m.deposito, m.efectivo, 0
  FROM movimiento m JOIN foliocaja f ON f.foliocancelado = m.folio JOIN cliente k ON k.id = m.clienteid
 WHERE k.clave = 'T-CANCELADO';
SELECT pg_temp.deposito('T-LISTA', '2030-01-07', 100);
SELECT pg_temp.deposito('T-RFC', '2030-01-08', 200);
SELECT pg_temp.deposito('T-CAJERO', '2030-01-09', 300, 'CJ1');    -- the teller registers their own deposit
SELECT pg_temp.deposito('T-CAJERO', '2030-01-09', 400, 'ADM');    -- registered by someone else: no rule
SELECT pg_temp.deposito('T-MORAL', '2030-01-12', 25000);

-- The table of rule cases: every alert of the range, by client key.
SELECT results_eq(
  $$SELECT clave, movimiento, fecha, monto FROM sanalisisalertas(1, '2030-01-01', '2030-02-28') ORDER BY 1, 2, 3$$,
  $$VALUES ('T-CAJERO', 'PREOCUPANTE: OPERACION PROPIA', '09/01/2030', '300.00'),
           ('T-CENTAVO', 'RELEVANTE', '05/01/2030', '20,000.20'),
           ('T-LISTA', 'INUSUAL: PERSONA EN LISTA OFAC', '07/01/2030', '100.00'),
           ('T-MES', 'INUSUAL: FRACCIONADA EN EL MES', '10/01/2030', '12,000.00'),
           ('T-MES', 'INUSUAL: FRACCIONADA EN EL MES', '20/01/2030', '12,000.00'),
           ('T-MORAL', 'RELEVANTE', '12/01/2030', '25,000.00'),
           ('T-RFC', 'INUSUAL: PERSONA EN LISTA PEP', '08/01/2030', '200.00'),
           ('T-TASA', 'RELEVANTE', '10/02/2030', '18,000.18')$$,
  'at U nothing, a cent above relevant at the day''s rate; a month''s split deposits unusual, across two months not; '
  'a cancelled folio never, nor the folio that cancels it; José Núñez as JOSE NUNEZ and an RFC on a list; a teller''s own deposit worrying');

SELECT lives_ok($$SELECT * FROM sanalisisalertas(1, '2029-12-01', '2030-01-31')$$,
                'a range reaching before the first rate without operations there');
SELECT pg_temp.deposito('T-UMBRAL', '2030-01-01', 10);
SELECT throws_ok($$SELECT * FROM ropi(1, '2030-01-01', '2030-01-31')$$, 'P0001',
                 'No hay tipo de cambio del dólar al 01/01/2030', 'an operation dated before the first rate');
SELECT throws_ok($$SELECT * FROM ropr(1, '2030-01-01', '2030-01-31', 0)$$, 'P0001',
                 'No hay tipo de cambio del dólar al 01/01/2030', 'the relevant report too: never an empty report');
DELETE FROM movimiento WHERE fecha = '2030-01-01';
SELECT lives_ok($$SELECT * FROM ropi(1, '2030-01-01', '2030-01-31')$$, 'the same range once that operation is gone');

-- The relevant report above an amount of its own.
SELECT results_eq($$SELECT monto FROM ropr(1, '2030-01-01', '2030-02-28', 1000.005) ORDER BY folio$$,
                  $$VALUES ('20000.20'), ('25000.00'), ('18000.18')$$, 'relevant above the amount given, by date');
SELECT results_eq($$SELECT count(*)::int FROM ropr(1, '2030-01-01', '2030-02-28', 1250)$$, $$VALUES (0)$$,
                  'nothing above 1,250 dollars');
SELECT results_eq($$SELECT count(*)::int FROM ropr(1, '2030-01-01', '2030-02-28', -5)$$, $$VALUES (3)$$,
                  'an amount of 0 or less is U');

-- The values of a layout line.
SELECT results_eq(
  $$SELECT tipo, periodo, folio, organo, clavesujeto, localidad, sucursal, tipooperacion, instrumento, monto, moneda,
           fecha, nacionalidad, tipopersona, razonsocial, nombre, paterno, domicilio, telefono
      FROM ropr(1, '2030-01-01', '2030-02-28', 0) WHERE monto = '20000.20'$$,
  $$VALUES ('1', '203002', '000001', 'ORG 1', 'ENT 2', '17007', 'CENTRO', '01', '01', '20000.20', '1', '20300105',
            '1', '1', '', 'LUIS', 'CENTAVO', 'REFORMA NORTE 12', '5551234567')$$,
  'a relevant line: codes, period of the end date, numbered, pesos, dates, no separators inside a value');
SELECT results_eq(
  $$SELECT tipopersona, razonsocial, nombre, paterno, materno FROM ropr(1, '2030-01-01', '2030-02-28', 0)
     WHERE monto = '25000.00'$$,
  $$VALUES ('2', 'ÑANDÚ DEL SUR SA', '', '', '')$$, 'a company: its name, no person''s names');
SELECT results_eq(
  $$SELECT tipo, folio, fecha, fechadeteccion, cuenta <> '', consecutivo, cuentarelacionada, titular, descripcion
      FROM ropi(1, '2030-01-01', '2030-01-31') WHERE paterno = 'PARTIDO' ORDER BY folio$$,
  $$VALUES ('2', '000003', '20300110', '20300120', true, '00', '', '', 'OPERACIONES FRACCIONADAS DEL MES QUE SUMAN 1200.00 USD'),
           ('2', '000004', '20300120', '20300120', true, '00', '', '', 'OPERACIONES FRACCIONADAS DEL MES QUE SUMAN 1200.00 USD')$$,
  'split operations: detected the day the sum passed U, each reported');
SELECT results_eq($$SELECT tipo, nombre, razon FROM ropp(1, '2030-01-01', '2030-01-31')$$,
                  $$VALUES ('3', 'CARLOS', 'OPERACION PREOCUPANTE: EMPLEADO QUE REGISTRA UNA OPERACION PROPIA')$$,
                  'worrying: the teller''s own deposit only');
SELECT is((SELECT count(*)::int FROM json_each_text((SELECT row_to_json(r) FROM ropi(1, '2030-01-01', '2030-01-31') r LIMIT 1))),
          41, 'unusual rows of 41 values');
SELECT is((SELECT count(*)::int FROM json_each_text((SELECT row_to_json(r) FROM ropr(1, '2030-01-01', '2030-01-31', 0) r LIMIT 1))),
          32, 'relevant rows of 32 values');

-- A staff member whose own operations of the month pass U, registered by others.
SELECT pg_temp.deposito('T-CAJERO', '2030-01-25', 20000, 'ADM');
SELECT results_eq($$SELECT fecha, fechadeteccion, descripcion FROM ropp(1, '2030-01-01', '2030-01-31') ORDER BY folio$$,
                  $$VALUES ('20300109', '20300109', 'OPERACION DE EMPLEADO REGISTRADA POR EL MISMO DE 15.00 USD'),
                           ('20300109', '20300125', 'OPERACIONES DE EMPLEADO QUE EN EL MES SUMAN 1035.00 USD'),
                           ('20300125', '20300125', 'OPERACIONES DE EMPLEADO QUE EN EL MES SUMAN 1035.00 USD')$$,
                  'a staff member''s operations adding up to more than U in the month');

-- Each report of one kind gives the alerts of that kind (every rule of it), no more and no fewer.
SELECT results_eq(
  $$SELECT k, fecha, monto::numeric FROM (
      SELECT 1 AS k, fecha, monto FROM ropr(1, '2030-01-01', '2030-02-28', 0)
      UNION ALL SELECT 2, fecha, monto FROM ropi(1, '2030-01-01', '2030-02-28')
      UNION ALL SELECT 3, fecha, monto FROM ropp(1, '2030-01-01', '2030-02-28')) x ORDER BY 1, 2, 3$$,
  $$SELECT CASE WHEN movimiento LIKE 'RELEVANTE%' THEN 1 WHEN movimiento LIKE 'INUSUAL%' THEN 2 ELSE 3 END,
           to_char(to_date(fecha, 'DD/MM/YYYY'), 'YYYYMMDD'), replace(monto, ',', '')::numeric
      FROM sanalisisalertas(1, '2030-01-01', '2030-02-28') ORDER BY 1, 2, 3$$,
  'the relevant, unusual and worrying reports hold the alerts of their kind');

-- Monitoring: clients at the highest risk level or on a list.
INSERT INTO clientepld (cliente, nivelriesgo) SELECT id, 3 FROM cliente WHERE clave = 'T-MES';
INSERT INTO clientepld (cliente, nivelriesgo) SELECT id, 2 FROM cliente WHERE clave = 'T-UMBRAL';
SELECT results_eq($$SELECT clave, nombre, tipooperacion, monto FROM smonitoreooperaciones(1, '2030-01-01', '2030-01-31')$$,
                  $$VALUES ('T-LISTA', 'José Núñez', 'DEPOSITO', '100.00'),
                           ('T-RFC', 'OTRO NOMBRE DISTINTO', 'DEPOSITO', '200.00'),
                           ('T-MES', 'RAUL PARTIDO ENMES', 'DEPOSITO', '12,000.00'),
                           ('T-MES', 'RAUL PARTIDO ENMES', 'DEPOSITO', '12,000.00')$$,
                  'monitoring: the high-risk client and the listed ones, not a medium one');
SELECT is((SELECT count(*)::int FROM smonitoreooperaciones(1, '2030-01-01', '2030-01-31') m
            WHERE m.movimientoid NOT IN (SELECT movimientoid FROM movimiento)), 0, 'monitoring rows carry their movement');

-- Common risk: a client borrower of one loan and guarantor of another, both outstanding.
CREATE FUNCTION pg_temp.prestamo(p_clave text, p_monto numeric) RETURNS integer LANGUAGE sql AS $$
  INSERT INTO prestamo (sucursalid, producto, gestor, grupo, cliente, estatus, finalidad, clasificacion, condicionpago,
                        noamortizaciones, tasanormal, tasamoratoria, fechaentrega, fechavencimiento, fechaprimerpago,
                        periododias, promotor, monto, fecha, nosolicitud)
  SELECT 1, p.producto, 'PR1', 1, (SELECT id FROM cliente WHERE clave = p_clave), 3, p.finalidad, p.clasificacion,
         p.condicionpago, 10, 1, 1, '2030-01-02', '2030-12-31', '2030-02-01', 30, 'PR1', p_monto, '2030-01-02', 99999
    FROM prestamo p ORDER BY p.prestamoid LIMIT 1
  RETURNING prestamoid;
$$;
SELECT set_config('prueba.p1', pg_temp.prestamo('T-MES', 5000)::text, true) IS NOT NULL AS preparado;
SELECT set_config('prueba.p2', pg_temp.prestamo('T-LISTA', 3000)::text, true) IS NOT NULL AS preparado;
SELECT set_config('prueba.p3', pg_temp.prestamo('T-RFC', 700)::text, true) IS NOT NULL AS preparado;
INSERT INTO aval (empresaid, prestamoid, clienteid, tipoviviendaid)
SELECT 1, current_setting('prueba.p2')::int, id, 1 FROM cliente WHERE clave = 'T-MES';
INSERT INTO aval (empresaid, prestamoid, clienteid, tipoviviendaid)   -- a borrower is not their own second loan
SELECT 1, current_setting('prueba.p3')::int, id, 1 FROM cliente WHERE clave = 'T-RFC';
INSERT INTO foliocaja (folio, sucursal, serie, fecha, estatus) VALUES (990001, 1, 'CJ1', '2030-01-20', 1),
                                                                      (990002, 1, 'CJ1', '2030-01-21', 0);
INSERT INTO abono (folio, serie, fecha, clienteid, prestamoid, estatusprestamo, capital, interesnormal, interesmoratorio,
                   iva, total, pagado)
VALUES (990001, 'CJ1', '2030-01-20', 1, current_setting('prueba.p1')::int, 3, 1000, 0, 0, 0, 1000, '{0,0,0}'),
       (990002, 'CJ1', '2030-01-21', 1, current_setting('prueba.p1')::int, 3, 500, 0, 0, 0, 500, '{0,0,0}');
SELECT results_eq($$SELECT clave, monto FROM rriesgocomun(1, '2030-01-01', '2030-01-31') WHERE clave LIKE 'T-%'$$,
                  $$VALUES ('T-MES', '7,000.00')$$,
                  'borrower and guarantor: both loans'' principal less what folios in force paid by the end date');
SELECT results_eq($$SELECT clave, monto FROM rriesgocomun(1, '2030-01-01', '2030-01-19') WHERE clave LIKE 'T-%'$$,
                  $$VALUES ('T-MES', '8,000.00')$$, 'before the payment, the whole principal');
SELECT results_eq($$SELECT count(*)::int FROM ropr(1, '2030-01-01', '2030-01-31', 0) WHERE tipooperacion = '08'$$,
                  $$VALUES (0)$$, 'a loan payment below the amount is no relevant operation');
SELECT results_eq($$SELECT tipooperacion, cuenta, monto FROM ropr(1, '2030-01-01', '2030-01-31', 40) WHERE tipooperacion = '08'$$,
                  $$SELECT '08', (SELECT coalesce(nullif(btrim(clave), ''), prestamoid::text) FROM prestamo
                                    WHERE prestamoid = current_setting('prueba.p1')::int), '1000.00'$$,
                  'a loan payment: type 08 on the loan''s number, its cancelled twin left out');
-- A payment whose folio is not in the folio register was never registered at the cash desk.
INSERT INTO abono (folio, serie, fecha, clienteid, prestamoid, estatusprestamo, capital, interesnormal, interesmoratorio,
                   iva, total, pagado)
VALUES (990003, 'CJ1', '2030-01-22', 1, current_setting('prueba.p1')::int, 3, 2000, 0, 0, 0, 2000, '{0,0,0}');
SELECT results_eq($$SELECT clave, monto FROM rriesgocomun(1, '2030-01-01', '2030-01-31') WHERE clave LIKE 'T-%'$$,
                  $$VALUES ('T-MES', '7,000.00')$$, 'a payment without a registered folio pays no principal');
SELECT results_eq($$SELECT count(*)::int FROM ropr(1, '2030-01-01', '2030-01-31', 40) WHERE tipooperacion = '08'$$,
                  $$VALUES (1)$$, 'nor is it an operation');
-- A client with two loans delivered, one of them paid off by a folio in force: tied to one loan
-- still owing, so not a common risk once the payment is made.
SELECT set_config('prueba.p4', pg_temp.prestamo('T-CENTAVO', 800)::text, true) IS NOT NULL AS preparado;
SELECT set_config('prueba.p5', pg_temp.prestamo('T-CENTAVO', 400)::text, true) IS NOT NULL AS preparado;
INSERT INTO foliocaja (folio, sucursal, serie, fecha, estatus) VALUES (990004, 1, 'CJ1', '2030-01-23', 1);
INSERT INTO abono (folio, serie, fecha, clienteid, prestamoid, estatusprestamo, capital, interesnormal, interesmoratorio,
                   iva, total, pagado)
VALUES (990004, 'CJ1', '2030-01-23', 1, current_setting('prueba.p4')::int, 3, 800, 0, 0, 0, 800, '{0,0,0}');
SELECT results_eq($$SELECT clave, monto FROM rriesgocomun(1, '2030-01-01', '2030-01-22') WHERE clave LIKE 'T-%'$$,
                  $$VALUES ('T-MES', '7,000.00'), ('T-CENTAVO', '1,200.00')$$, 'two loans owing, largest first');
SELECT results_eq($$SELECT clave, monto FROM rriesgocomun(1, '2030-01-01', '2030-01-31') WHERE clave LIKE 'T-%'$$,
                  $$VALUES ('T-MES', '7,000.00')$$, 'a loan paid off leaves its borrower with one');

-- The watch lists.
SELECT throws_like($$SELECT ilistapld(1, 'jose', ' Nuñez ', '', '', '', '')$$, '% ya está en la lista OFAC',
                   'the same person twice on one list');
SELECT ok(ilistapld(2, 'JOSE', 'NUNEZ', '', '', 'PEPE', '') > 0, 'the same person on another list');
SELECT ok(ilistapld(1, 'PATRICK', 'O''BRIEN', '', '', '', '') > 0, 'a name with a quote');
SELECT results_eq($$SELECT nombre, paterno, alias1, tipolista FROM spersonasexpuestas() WHERE paterno IN ('NUNEZ', 'O''BRIEN')$$,
                  $$VALUES ('JOSE', 'NUNEZ', '', 'OFAC'), ('PATRICK', 'O''BRIEN', '', 'OFAC'), ('JOSE', 'NUNEZ', 'PEPE', 'PEP')$$,
                  'the lists: OFAC for list 1, PEP for the others');
-- The list files number their lists: 1 is OFAC, any other number (0 for a field with no digits, a
-- sign allowed) is a PEP list, kept as read.
SELECT ok(ilistapld(7, 'Fidel', 'Tres', 'Prueba', '', '', 'EL TRES') > 0
          AND ilistapld(0, 'Fidel', 'Cero', '', '', '', '') > 0 AND ilistapld(-3, 'Fidel', 'Menos', '', '', '', '') > 0,
          'lists other than 1 and 2 are loaded');
SELECT results_eq($$SELECT l.lista, p.nombre, p.paterno, p.materno, p.alias2, p.tipolista
                      FROM spersonasexpuestas() p JOIN listapld l ON l.paterno = p.paterno AND l.nombre = p.nombre
                     WHERE p.nombre = 'Fidel' ORDER BY l.lista$$,
                  $$VALUES (-3, 'Fidel', 'Menos', '', '', 'PEP'), (0, 'Fidel', 'Cero', '', '', 'PEP'),
                           (7, 'Fidel', 'Tres', 'Prueba', 'EL TRES', 'PEP')$$,
                  'each kept under its own number and shown as PEP');
SELECT results_eq($$SELECT clave, nombre, nivelriesgo FROM sclientepldgrid(' T-MES ')$$,
                  $$VALUES ('T-MES', 'RAUL PARTIDO ENMES', 'ALTO')$$, 'one client''s risk level by key');

-- The rules over a report's range (March 2030, at 18 pesos a dollar, U = 18,000.00 pesos): the month
-- is read whole whatever the range, the range only chooses which operations are listed; names
-- compared without punctuation and by their aliases; an operation meeting two rules is one line.
SELECT pg_temp.cliente('T-PARTIDO', 'ROSA', 'PARTIDA', 'ENMARZO', '');
SELECT pg_temp.cliente('T-GRANDE', 'HUGO', 'GRANDE', 'PRIMERO', '');
SELECT pg_temp.cliente('T-PUNTO', 'CONSTRUCTORA DEL ÁRBOL, S.A. DE C.V.', '', '', '', 2);
SELECT pg_temp.cliente('T-ALIAS', 'PEDRO', 'ALIAS', 'CONOCIDO', '');
SELECT pg_temp.cliente('T-DOBLE', 'MARTA', 'DOBLE', 'REGLA', '');
INSERT INTO listapld (lista, nombre, paterno, materno, rfc, alias1) VALUES
  (1, 'CONSTRUCTORA DEL ARBOL SA DE CV', '', '', '', ''),
  (2, 'OTRO', 'NOMBRE', 'DE LISTA', '', 'Pedro  Alias-Conocido'),
  (2, 'MARTA', 'DOBLE', 'REGLA', '', '');
-- On an OFAC list and on a PEP list numbered below 1: the person is reported as OFAC.
SELECT ilistapld(0, 'Constructora del Árbol, S.A. de C.V.', '', '', '', '', '');
SELECT pg_temp.deposito('T-PARTIDO', '2030-03-08', 9900);   -- 550 + 550 dollars, none above U
SELECT pg_temp.deposito('T-PARTIDO', '2030-03-19', 9900);
SELECT pg_temp.deposito('T-GRANDE', '2030-03-05', 19800);   -- 1,100 dollars: the month has one above U
SELECT pg_temp.deposito('T-GRANDE', '2030-03-20', 9900);
SELECT pg_temp.deposito('T-GRANDE', '2030-03-25', 9900);
SELECT pg_temp.deposito('T-PUNTO', '2030-03-12', 100);
SELECT pg_temp.deposito('T-ALIAS', '2030-03-13', 100);
SELECT pg_temp.deposito('T-DOBLE', '2030-03-09', 9900);
SELECT pg_temp.deposito('T-DOBLE', '2030-03-21', 9900);
CREATE TEMP TABLE rango (desde text, hasta text, clave text, fecha text, deteccion text, descripcion text);
INSERT INTO rango VALUES
  ('2030-03-01', '2030-03-31', 'T-PARTIDO', '20300308', '20300319', 'OPERACIONES FRACCIONADAS DEL MES QUE SUMAN 1100.00 USD'),
  ('2030-03-01', '2030-03-31', 'T-PARTIDO', '20300319', '20300319', 'OPERACIONES FRACCIONADAS DEL MES QUE SUMAN 1100.00 USD'),
  ('2030-03-01', '2030-03-31', 'T-PUNTO', '20300312', '20300312', 'OPERACION DE PERSONA EN LISTA OFAC'),
  ('2030-03-01', '2030-03-31', 'T-ALIAS', '20300313', '20300313', 'OPERACION DE PERSONA EN LISTA PEP'),
  ('2030-03-01', '2030-03-31', 'T-DOBLE', '20300309', '20300309',
   'OPERACIONES FRACCIONADAS DEL MES QUE SUMAN 1100.00 USD / OPERACION DE PERSONA EN LISTA PEP'),
  ('2030-03-01', '2030-03-31', 'T-DOBLE', '20300321', '20300321',
   'OPERACIONES FRACCIONADAS DEL MES QUE SUMAN 1100.00 USD / OPERACION DE PERSONA EN LISTA PEP'),
  -- from the 10th: the first deposits are out of the range, not out of the month's sums
  ('2030-03-10', '2030-03-31', 'T-PARTIDO', '20300319', '20300319', 'OPERACIONES FRACCIONADAS DEL MES QUE SUMAN 1100.00 USD'),
  ('2030-03-10', '2030-03-31', 'T-PUNTO', '20300312', '20300312', 'OPERACION DE PERSONA EN LISTA OFAC'),
  ('2030-03-10', '2030-03-31', 'T-ALIAS', '20300313', '20300313', 'OPERACION DE PERSONA EN LISTA PEP'),
  ('2030-03-10', '2030-03-31', 'T-DOBLE', '20300321', '20300321',
   'OPERACIONES FRACCIONADAS DEL MES QUE SUMAN 1100.00 USD / OPERACION DE PERSONA EN LISTA PEP'),
  -- to the 15th: the month's later deposits still make the first ones split
  ('2030-03-01', '2030-03-15', 'T-PARTIDO', '20300308', '20300319', 'OPERACIONES FRACCIONADAS DEL MES QUE SUMAN 1100.00 USD'),
  ('2030-03-01', '2030-03-15', 'T-PUNTO', '20300312', '20300312', 'OPERACION DE PERSONA EN LISTA OFAC'),
  ('2030-03-01', '2030-03-15', 'T-ALIAS', '20300313', '20300313', 'OPERACION DE PERSONA EN LISTA PEP'),
  ('2030-03-01', '2030-03-15', 'T-DOBLE', '20300309', '20300309',
   'OPERACIONES FRACCIONADAS DEL MES QUE SUMAN 1100.00 USD / OPERACION DE PERSONA EN LISTA PEP'),
  -- one day: the split operation of that day only
  ('2030-03-19', '2030-03-19', 'T-PARTIDO', '20300319', '20300319', 'OPERACIONES FRACCIONADAS DEL MES QUE SUMAN 1100.00 USD');
SELECT results_eq(
  format($$SELECT k.clave::text, r.fecha, r.fechadeteccion, r.descripcion
             FROM ropi(1, %L, %L) r JOIN cliente k ON k.clave LIKE 'T-%%'
              AND coalesce(nullif(r.razonsocial, ''), r.nombre || r.paterno) = coalesce(nullif(k.razonsocial::text, ''), k.nombre::text || k.paterno::text)
            WHERE r.fecha >= '20300301' ORDER BY r.folio$$, d.desde, d.hasta),
  format($$SELECT clave, fecha, deteccion, descripcion FROM rango WHERE desde = %L AND hasta = %L ORDER BY fecha, clave$$,
         d.desde, d.hasta),
  format('unusual operations of %s to %s: the month''s rules, the range''s operations, one line each', d.desde, d.hasta))
  FROM (SELECT DISTINCT desde, hasta FROM rango) d ORDER BY d.desde, d.hasta;
SELECT is((SELECT count(*)::int FROM (SELECT fecha, monto, cuenta FROM ropi(1, '2030-03-01', '2030-03-31')
                                       GROUP BY 1, 2, 3 HAVING count(*) > 1) x), 0,
          'no operation appears twice in the layout');
SELECT results_eq($$SELECT razon FROM ropi(1, '2030-03-21', '2030-03-21')$$,
                  $$VALUES ('OPERACION INUSUAL: OPERACIONES MENORES A 1000.00 USD QUE EN EL MES SUMAN 1100.00 USD / '
                            'OPERACION INUSUAL: EL CLIENTE COINCIDE CON LA LISTA PEP')$$,
                  'and its reasons, all of them');

SELECT * FROM finish();
ROLLBACK;
