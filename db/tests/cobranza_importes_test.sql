-- Money that must agree on every path: what a loan owes against the schedule shown above it,
-- the paid mark of a collection item, the cash collateral of the overdue portfolio and of the
-- loan analytic, and the key of a cancelled loan. A small portfolio of product TIMP (IVA charged
-- at the branch's rate), D = today:
--   A (TIMP01) three instalments of 1,000 at a default rate of 18.054% a year: the first two
--     overdue by 20 and 10 days, with 10.03 and 5.02 (5.015 rounded half up) of default interest
--     (their IVA at 16% is 1.6048 and 0.8032: a cent apart rounded one by one or once over both),
--     the third due D+10; two pledges as liquid guarantee of one savings
--     contract declared at 9,999 each, the contract holding 300 deposited at D-5;
--   B (TIMP02) one instalment of 0.50 due D-1, paid whole.
BEGIN;
SELECT plan(11);

\ir apoyo/abonos.sql
INSERT INTO productoa (clave, finalidad, tipotablaamortizacion, descripcion, tasanormal, tasamoratoria, diastraspaso,
                       aplicaiva, formulamoratorio, clasificacion, ctaactivoreserva, ctaactivovigente, ctaactivovencida,
                       ctainteresnormal, ctainteresmoratorio, ctapasivoiva)
VALUES ('TIMP', 1, 1, 'IMPORTES DE PRUEBA', 40, 36, 90, true, 3, 1, '1309TI', '1301', '1401', '4101', '4103', '2301');
INSERT INTO cliente (sucursal, promotor, medioentero, motivoingreso, tipocliente, tipopersona, estatus, clave, nombre,
                     paterno)
SELECT 1, 'TIP', 1, 1, 1, 1, 2, 'TIMP0' || n, 'CLIENTE ' || n, 'IMPORTES' FROM generate_series(1, 2) n;
CREATE TEMP TABLE l (letra text, clave text, monto numeric, prestamoid integer);
INSERT INTO l VALUES ('A', 'TIMP01', 3000), ('B', 'TIMP02', 0.50);
WITH p AS (
  INSERT INTO prestamo (sucursalid, producto, gestor, usuario, grupo, cliente, estatus, finalidad, clasificacion,
                        condicionpago, clave, noamortizaciones, tasanormal, tasamoratoria, fechaentrega, fechavencimiento,
                        fechaprimerpago, fechadispersion, periododias, promotor, monto, fecha, nosolicitud)
  SELECT 1, 'TIMP', 'CO1', 'TIP', 1, (SELECT id FROM cliente WHERE cliente.clave = l.clave), 3, 1, 1, 1, 'P' || l.clave,
         CASE l.letra WHEN 'A' THEN 3 ELSE 1 END, 40, 18.054, current_date - 40, current_date + 10, current_date - 20,
         current_date - 40, 10, 'TIP', l.monto, current_date - 41, 97000 + ascii(l.letra)
    FROM l
  RETURNING prestamoid, clave)
UPDATE l SET prestamoid = p.prestamoid FROM p WHERE p.clave = 'P' || l.clave;
INSERT INTO amortizacion (prestamoid, noamortizacion, fecha, saldo, capital, interesnormal, iva, total)
SELECT l.prestamoid, k, current_date + (ARRAY[-20, -10, 10])[k], 3000 - 1000 * k, 1000, 0, 0, 1000
  FROM l, generate_series(1, 3) k WHERE l.letra = 'A';
INSERT INTO amortizacion (prestamoid, noamortizacion, fecha, saldo, capital, interesnormal, iva, total)
SELECT l.prestamoid, 1, current_date - 1, 0, 0.50, 0, 0, 0.50 FROM l WHERE l.letra = 'B';
SELECT tap.abona((SELECT prestamoid FROM l WHERE letra = 'B'), 1, current_date - 1, 0.50, 0);
INSERT INTO contrato (sucursalid, promotor, producto, clienteid, nocontrato, fecha, vencimiento, ultimopagointeres, estatus)
SELECT 1, 'TIP', (SELECT min(clave) FROM productop), p.cliente, 970001, current_date - 60, current_date + 300,
       current_date - 60, (SELECT min(estatuscontratoid) FROM estatuscontrato)
  FROM l JOIN prestamo p ON p.prestamoid = l.prestamoid WHERE l.letra = 'A';
INSERT INTO movimiento (folio, serie, fecha, tipo, clienteid, contratoid, producto, cuenta, deposito, retiro, efectivo,
                        saldo, estatus)
SELECT 970000001, 'TIP', current_date - 5, 'DE', k.clienteid, k.contratoid, k.producto, '2101', 300, 0, 0, 300, 1
  FROM contrato k WHERE k.nocontrato = 970001;
INSERT INTO garantia (prestamoid, tipo, contrato, valorcomercial)
SELECT l.prestamoid, t, (SELECT contratoid FROM contrato WHERE nocontrato = 970001), 9999
  FROM l, (VALUES (2), (4)) g(t) WHERE l.letra = 'A';

-- What is owed against the schedule shown above it.
CREATE TEMP TABLE tabla AS
SELECT sum(t.capital - t.pagocapital) AS capital, sum(t.moratorio - t.pagomoratorio) AS moratorio,
       sum(t.iva - t.pagoiva) AS iva
  FROM fconsultaamortizacion((SELECT prestamoid FROM l WHERE letra = 'A')) t
 WHERE t.fecha <= current_date;
SELECT results_eq($$SELECT capital, moratorio, iva, total
                      FROM scalculoabonod((SELECT prestamoid FROM l WHERE letra = 'A'), to_char(current_date, 'DD/MM/YYYY'))$$,
                  $$SELECT capital, moratorio, iva, capital + moratorio + iva FROM tabla$$,
                  'what a loan owes today is the sum of what its schedule shows still owed of the instalments due');
SELECT is((SELECT x.ivamoratorio FROM interno.fposicionprestamos('centro', current_date) x
            WHERE x.prestamoid = (SELECT prestamoid FROM l WHERE letra = 'A')),
          (SELECT iva FROM tabla),
          'the portfolios'' position charges the same IVA of default interest, rounded instalment by instalment');
SELECT is((SELECT iva FROM tabla), round(10.03 * interno.ftasaivasucursal(1) / 100, 2)
                                   + round(5.02 * interno.ftasaivasucursal(1) / 100, 2),
          'the IVA of the default interest is rounded instalment by instalment');

-- The paid mark of a collection item.
SELECT results_eq($$SELECT clave, estatus FROM rgestion(0, (current_date - 20)::text, current_date::text, 'TIMP01',
                                                        'TIMP02', 'TIMP', '', '')
                     ORDER BY clave, fecha$$,
                  $$VALUES ('TIMP01', '0'), ('TIMP01', '0'), ('TIMP02', '1')$$,
                  'an instalment paid whole is marked paid whatever its amount, one under 1.00 too');
SELECT results_eq($$SELECT count(*)::integer FROM rgestion(0, (current_date - 20)::text, current_date::text, 'TIMP01',
                                                           'TIMP02', 'TIMP', 'PAGADO', '')$$,
                  $$VALUES (1)$$, 'and the paid ones are what the PAGADO filter keeps');

-- The cash collateral: the pledged contract's balance at the date, once.
SELECT is((SELECT garantia FROM rcarteravencida(0, current_date::text, 'TIMP01', 'TIMP01', -1, 'TIMP', '')), 300.00,
          'the overdue portfolio values the collateral by the pledged savings'' balance, the contract counted once');
SELECT is((SELECT garantia FROM rcarteravencida(0, (current_date - 6)::text, 'TIMP01', 'TIMP01', -1, 'TIMP', '')), 0.00,
          'before the deposit the pledged savings covered nothing');
SELECT is((SELECT a.garantialiquida FROM ranaliticocreditos(1, extract(year FROM current_date)::integer,
                                                           extract(month FROM current_date)::integer) a
            WHERE a.credito = 'PTIMP01'),
          (SELECT r.garantia::text FROM rcarteravencida(0, (date_trunc('month', current_date) + interval '1 month - 1 day')::date::text,
                                                        'TIMP01', 'TIMP01', -1, 'TIMP', '') r),
          'the loan analytic values it as the overdue portfolio does at its date, not by the value declared');

-- An authorised loan cancelled before anything rests on it gives its key up, and the key is never
-- handed out again.
WITH p AS (
  INSERT INTO prestamo (sucursalid, producto, gestor, usuario, grupo, cliente, estatus, finalidad, clasificacion,
                        condicionpago, clave, noamortizaciones, tasanormal, tasamoratoria, fechaentrega, fechavencimiento,
                        fechaprimerpago, fechaautorizacion, periododias, promotor, monto, fecha, nosolicitud)
  SELECT 1, 'TIMP', 'CO1', 'TIP', 1, (SELECT id FROM cliente WHERE clave = 'TIMP02'), 2, 1, 1, 1, 'TIMP00007', 2, 40, 36,
         current_date + 1, current_date + 21, current_date + 11, current_date, 10, 'TIP', 2000, current_date, 97100
  RETURNING prestamoid)
INSERT INTO l SELECT 'C', 'TIMP02', 2000, prestamoid FROM p;
CREATE TEMP TABLE cancelado AS
SELECT pgeneraamortizaciones(ARRAY[(SELECT prestamoid FROM l WHERE letra = 'C')]),
       uprestamo(p.prestamoid, p.producto, p.gestor, p.usuario, p.grupo, p.integrante, p.cliente, 5,
                 p.finalidad, p.condicionpago, p.moneda, '', p.noamortizaciones, p.tasanormal,
                 p.tasamoratoria, p.fechaentrega::text, p.fechavencimiento::text, p.fechaprimerpago::text,
                 p.expedientecompleto, p.periododias, p.meses, p.diapago, p.quincenal, p.reciprocidad,
                 p.calificacionscoring, p.pagosgracia, p.reestructura, p.claveorigen, p.prestamoorigen,
                 p.aplicaseguro, p.observaciones, p.montoseguro, p.ciclo, p.calificacionburo,
                 p.promotor, p.monto, p.fecha::text, p.nosolicitud, p.tipointegrante, p.articulo, p.noserie, p.factura)
  FROM sprestamo((SELECT prestamoid FROM l WHERE letra = 'C')::bigint) p;
SELECT results_eq($$SELECT estatus, clave::text, clavecancelada::text, fprestamosiguiente(1, 'TIMP')
                      FROM prestamo WHERE prestamoid = (SELECT prestamoid FROM l WHERE letra = 'C')$$,
                  $$VALUES (5, '', 'TIMP00007', 'TIMP00008')$$,
                  'a loan cancelled with an empty key gives it up, and the next loan takes the following one');

-- A date that does not exist, given to the loan writers by a user holding their modules: refused
-- with the field's name, and nothing written.
DO $$ BEGIN
  PERFORM iusuarioenpostgres('TAP_IMPORTES', interno.fsecretoscram('importes'), 'zafre', 'centro');
  PERFORM iusuario('TI1', 1, 0, 3, '1101', 'TAP_IMPORTES', 'USUARIO DE IMPORTES', 0);
  INSERT INTO permisomodulo (serie, modulo, permitido)
  SELECT DISTINCT 'TI1', m, 1 FROM interno.funcionmodulo f CROSS JOIN unnest(f.modulos) m
   WHERE f.funcion IN ('iprestamo', 'uprestamo');
END $$;
CREATE FUNCTION pg_temp.como(p_sql text) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
  v_mensaje text := 'aceptado';
BEGIN
  SET SESSION AUTHORIZATION "TAP_IMPORTES";
  BEGIN
    EXECUTE p_sql;
  EXCEPTION WHEN OTHERS THEN
    v_mensaje := SQLERRM;
  END;
  RESET SESSION AUTHORIZATION;
  RETURN v_mensaje;
END;
$$;
CREATE TEMP TABLE fecha_mala (campo text, iprestamo text[], uprestamo text[]);
INSERT INTO fecha_mala VALUES
  ('fecha de la solicitud', ARRAY['2026-03-01', '2026-03-15', '2026-02-31'], ARRAY['2026-03-01', '2026-03-15', '2026-02-31']),
  ('fecha de entrega', ARRAY['2026-02-31', '2026-03-15', '2026-02-28'], ARRAY['2026-02-31', '2026-03-15', '2026-02-28']),
  ('fecha del primer pago', ARRAY['2026-03-01', '2026-02-31', '2026-02-28'], ARRAY['2026-03-01', '2026-02-31', '2026-02-28']);
CREATE TEMP VIEW escrito AS
  SELECT (SELECT count(*) FROM prestamo) AS prestamos, (SELECT count(*) FROM amortizacion) AS amortizaciones,
         (SELECT string_agg(concat_ws(':', fecha, fechaentrega, fechaprimerpago), ',') FROM prestamo
           WHERE prestamoid = (SELECT prestamoid FROM l WHERE letra = 'C')) AS cambiado;
CREATE TEMP TABLE antes AS SELECT * FROM escrito;
CREATE TEMP TABLE respuesta AS
SELECT f.campo, 'iprestamo' AS funcion,
       pg_temp.como(format($q$SELECT iprestamo('IND', 'CO1', 'TI1', 1, 0, 2, 1, 1, 1, 1, '', 12, 36, 72, %L, '2026-08-16',
                                             %L, 0, 14, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, '', 0, 1, 0, 'PR1', 1000, %L,
                                             990001, 4, '', '', '')$q$,
                           f.iprestamo[1], f.iprestamo[2], f.iprestamo[3])) AS mensaje
  FROM fecha_mala f
UNION ALL
SELECT f.campo, 'uprestamo',
       pg_temp.como(format($q$SELECT uprestamo(%s, 'IND', 'CO1', 'TI1', 1, 0, 2, 1, 1, 1, 1, '', 12, 36, 72, %L,
                                             '2026-08-16', %L, 0, 14, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, '', 0, 1, 0,
                                             'PR1', 1000, %L, 990001, 4, '', '', '')$q$,
                           (SELECT min(prestamoid) FROM prestamo WHERE estatus = 1 AND grupo = 1),
                           f.uprestamo[1], f.uprestamo[2], f.uprestamo[3]))
  FROM fecha_mala f;
SELECT is_empty($$SELECT funcion, campo, mensaje FROM respuesta
                   WHERE mensaje NOT LIKE 'La ' || campo || ' (2026-02-31) no es una fecha válida'$$,
                'the 31st of February is refused by the loan writers, naming the date''s field');
SELECT is((SELECT row_to_json(e)::text FROM escrito e), (SELECT row_to_json(a)::text FROM antes a),
          'and the refused calls wrote nothing');

SELECT * FROM finish();
ROLLBACK;
