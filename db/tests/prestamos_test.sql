BEGIN;
SELECT plan(106);

-- Fixture: a client file of our own ahead of the branch's on the path, non-working days of a
-- branch no one uses, and three products, one per amortisation-table kind.
CREATE SCHEMA prueba_prestamos;
CREATE TABLE prueba_prestamos.cliente (clienteid integer PRIMARY KEY, sucursalid integer NOT NULL);
INSERT INTO prueba_prestamos.cliente VALUES (9001, 1), (9002, 1), (9003, 97);
GRANT USAGE ON SCHEMA prueba_prestamos TO zafre_owner;
GRANT SELECT ON prueba_prestamos.cliente TO zafre_owner;
SET LOCAL search_path = public, prueba_prestamos, centro, tap;
INSERT INTO sucursal (id, estado, municipio, colonia, nombre, esquema, homoclave) OVERRIDING SYSTEM VALUE
SELECT 97, 17, 17007, 65, 'PRUEBA PRESTAMOS', 'prueba_prestamos_97', 'P97'
 WHERE NOT EXISTS (SELECT 1 FROM sucursal WHERE id = 97);
INSERT INTO inhabil (sucursal, fecha, concepto) VALUES
  (97, '2031-01-15', 'UNO'), (97, '2031-01-16', 'DOS'), (97, '2031-03-01', 'TRES');

CREATE FUNCTION pg_temp.producto(p_clave text, p_tipotabla integer, p_iva integer, p_minimo numeric, p_maximo numeric)
RETURNS text LANGUAGE sql AS $$
  SELECT iproductoac(p_clave, '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '',
                     0, 0, 3, 5, 1, '', p_tipotabla, 'PRUEBA ' || p_clave, 36.0, 72.0, 2, 90, p_iva, 0, 0, 0.0, 0,
                     p_minimo, p_maximo, 0, 0, 1, 1);
$$;
DO $$ BEGIN
  PERFORM pg_temp.producto('ZTP', 2, 1, 1000, 50000);
  PERFORM pg_temp.producto('ZTG', 1, 0, 0, 0);
  PERFORM pg_temp.producto('ZTC', 3, 0, 0, 0);
END $$;

-- A loan as the loan dialog sends it: 14-day period, first payment one period after delivery.
CREATE FUNCTION pg_temp.nuevo(p_producto text, p_cliente integer, p_estatus integer, p_monto numeric,
                              p_n integer, p_entrega date, p_nosolicitud integer, p_clave text,
                              p_grupo integer DEFAULT 1, p_periodo integer DEFAULT 14)
RETURNS integer LANGUAGE sql AS $$
  SELECT iprestamo(p_producto, 'GES', 'USU', p_grupo, 0, p_cliente, p_estatus, 1, 1, 1, p_clave, p_n, 36.0, 72.0,
                   p_entrega::text, (p_entrega + p_periodo * p_n)::text, (p_entrega + p_periodo)::text, 0, p_periodo,
                   0, 0, 0, 0.0, 650.0, 0, 0, '', 0, 0, '', 0.0, 1, 0, 'PRO', p_monto, p_entrega::text,
                   p_nosolicitud, 4, '', '', '');
$$;

-- The loan written back as it reads, with a new status, key, amount and promoter.
CREATE FUNCTION pg_temp.cambia(p_id integer, p_estatus integer, p_clave text, p_monto numeric DEFAULT NULL,
                               p_promotor text DEFAULT NULL)
RETURNS integer LANGUAGE sql AS $$
  SELECT uprestamo(p.prestamoid, p.producto, p.gestor, p.usuario, p.grupo, p.integrante, p.cliente, p_estatus,
                   p.finalidad, p.condicionpago, p.moneda, p_clave, p.noamortizaciones, p.tasanormal,
                   p.tasamoratoria, p.fechaentrega::text, p.fechavencimiento::text, p.fechaprimerpago::text,
                   p.expedientecompleto, p.periododias, p.meses, p.diapago, p.quincenal, p.reciprocidad,
                   p.calificacionscoring, p.pagosgracia, p.reestructura, p.claveorigen, p.prestamoorigen,
                   p.aplicaseguro, p.observaciones, p.montoseguro, p.ciclo, p.calificacionburo,
                   coalesce(p_promotor, p.promotor), coalesce(p_monto, p.monto), p.fecha::text, p.nosolicitud,
                   p.tipointegrante, p.articulo, p.noserie, p.factura)
    FROM sprestamo(p_id::bigint) p;
$$;

------------------------------------------------------------------------------------------------
-- The engine, case by case, against figures computed here independently.

CREATE TEMP TABLE caso (id, nombre, metodo, monto, tasa, n, periodo, primer, gracia, iva, sucursal) AS VALUES
  (1,  'semanal, pagos iguales',          'P', 5000.00::numeric, 48.0::numeric, 16, 7,  date '2031-02-03', 0, 16.0::numeric, 1),
  (2,  'catorcenal, capital igual',       'C', 12000.00, 30.0, 10, 14, date '2031-02-14', 0, 0.0,  1),
  (3,  'mensual, interes global',         'G', 10000.00, 24.0, 12, 30, date '2031-03-05', 0, 16.0, 1),
  (4,  'quincenal, pagos iguales con IVA','P', 7500.00,  60.0, 24, 15, date '2031-02-16', 0, 16.0, 1),
  (5,  'tasa cero, pagos iguales',        'P', 1000.00,  0.0,  7,  30, date '2031-02-01', 0, 16.0, 1),
  (6,  'tasa cero, interes global',       'G', 100.00,   0.0,  3,  30, date '2031-02-01', 0, 0.0,  1),
  (7,  'centavos que no dividen',         'C', 100.01,   10.0, 3,  30, date '2031-02-01', 0, 0.0,  1),
  (8,  'pagos de gracia',                 'P', 5000.00,  36.0, 10, 14, date '2031-02-02', 2, 0.0,  1),
  (9,  'cruza dias inhabiles',            'P', 3000.00,  36.0, 6,  7,  date '2031-01-01', 0, 0.0,  97),
  (10, 'un solo pago',                    'G', 2500.00,  36.0, 1,  30, date '2031-02-01', 0, 16.0, 1),
  (11, 'semanal de un año',               'P', 20000.00, 45.0, 52, 7,  date '2031-02-03', 0, 16.0, 1),
  (12, 'monto chico, muchos pagos',       'C', 0.05,     12.0, 10, 7,  date '2031-02-03', 0, 0.0,  1);

CREATE TEMP TABLE tabla AS
  SELECT r.*, c.nombre, c.metodo, c.monto AS m, c.n, c.periodo, c.primer, c.gracia AS g, c.iva AS tasaiva,
         c.sucursal, c.tasa / 100 * c.periodo / 360 AS i
    FROM fcalculaamortizacion(ARRAY(SELECT ROW(c.id, c.monto, c.tasa, c.n, c.periodo, c.metodo, c.primer, c.sucursal,
                                               c.iva, 360, c.gracia)::condicioncredito FROM caso c)) r
    JOIN caso c ON c.id = r.id;

SELECT is_empty($$SELECT c.nombre FROM caso c
                   WHERE (SELECT count(*) FROM tabla t WHERE t.id = c.id) <> c.n
                      OR (SELECT count(DISTINCT t.noamortizacion) FROM tabla t WHERE t.id = c.id) <> c.n$$,
                'every case has one row per instalment');
SELECT is_empty($$SELECT c.nombre FROM caso c WHERE (SELECT sum(t.capital) FROM tabla t WHERE t.id = c.id) <> c.monto$$,
                'the principal of the instalments adds up to the amount to the cent');
SELECT is_empty($$SELECT t.nombre, t.noamortizacion FROM tabla t
                   WHERE t.saldo <> t.m - (SELECT sum(u.capital) FROM tabla u WHERE u.id = t.id AND u.noamortizacion <= t.noamortizacion)
                      OR (t.noamortizacion = t.n AND t.saldo <> 0)$$,
                'the balance is what is left after each instalment, 0 after the last');
SELECT is_empty($$SELECT t.nombre, t.noamortizacion FROM tabla t
                   WHERE t.interesnormal <> round(CASE WHEN t.metodo = 'G' THEN t.m
                                                       ELSE t.saldo + t.capital END * t.i, 2)$$,
                'interest is the periodic rate on the balance before the instalment (flat: on the amount)');
SELECT is_empty($$SELECT t.nombre, t.noamortizacion FROM tabla t
                   WHERE t.metodo = 'P' AND t.noamortizacion > t.g AND t.noamortizacion < t.n
                     AND t.capital + t.interesnormal
                         <> round(CASE WHEN t.i = 0 THEN t.m / (t.n - t.g)
                                       ELSE t.m * t.i / (1 - (1 + t.i) ^ (-(t.n - t.g))) END, 2)$$,
                'equal payments: principal plus interest is the annuity, rounded to cents');
SELECT is_empty($$SELECT t.nombre, t.noamortizacion FROM tabla t
                   WHERE t.metodo IN ('C', 'G') AND t.noamortizacion > t.g AND t.noamortizacion < t.n
                     AND t.capital <> least(round(t.m / (t.n - t.g), 2), t.saldo + t.capital)$$,
                'equal principal and flat: the same principal every instalment but the last');
SELECT is_empty($$SELECT t.nombre, t.noamortizacion FROM tabla t WHERE t.noamortizacion <= t.g AND t.capital <> 0$$,
                'grace instalments pay interest only');
SELECT is_empty($$SELECT t.nombre, t.noamortizacion FROM tabla t
                   WHERE t.iva <> round(t.interesnormal * t.tasaiva / 100, 2)
                      OR t.total <> t.capital + t.interesnormal + t.iva$$,
                'IVA is the rate on the interest; the total adds the three');
SELECT is_empty($$SELECT t.nombre, t.noamortizacion FROM tabla t
                   WHERE t.sucursal <> 97 AND t.fecha <> t.primer + (t.noamortizacion - 1) * t.periodo$$,
                'weekly, fortnightly and monthly instalments fall one period apart');
SELECT results_eq($$SELECT fecha FROM tabla WHERE id = 9 ORDER BY noamortizacion$$,
                  $$VALUES (date '2031-01-01'), ('2031-01-08'), ('2031-01-17'), ('2031-01-22'), ('2031-01-29'), ('2031-02-05')$$,
                  'a due date on a run of non-working days moves to the first working day after it');
-- Runs of non-working days longer than a period: each instalment still falls due on a date of
-- its own, after the previous one and on a working day.
INSERT INTO inhabil (sucursal, fecha, concepto)
SELECT 97, d::date, 'EMPUJE' FROM generate_series(date '2032-04-02', '2032-04-04', '1 day') d
UNION ALL SELECT 97, d::date, 'EMPUJE' FROM generate_series(date '2032-06-07', '2032-06-16', '1 day') d
UNION ALL VALUES (97, date '2032-08-02', 'EMPUJE'), (97, '2032-08-04', 'EMPUJE');
CREATE TEMP TABLE empuje (id, nombre, n, periodo, primer, fechas) AS VALUES
  (21, 'diario, tres inhabiles seguidos', 5, 1, date '2032-04-01',
   ARRAY[date '2032-04-01', '2032-04-05', '2032-04-06', '2032-04-07', '2032-04-08']),
  (22, 'semanal, diez inhabiles seguidos', 5, 7, date '2032-06-02',
   ARRAY[date '2032-06-02', '2032-06-17', '2032-06-18', '2032-06-23', '2032-06-30']),
  (23, 'el dia siguiente tambien es inhabil', 4, 1, date '2032-08-01',
   ARRAY[date '2032-08-01', '2032-08-03', '2032-08-05', '2032-08-06']);
SELECT is_empty($$SELECT e.nombre, array_agg(r.fecha ORDER BY r.noamortizacion)
                    FROM empuje e
                    JOIN fcalculaamortizacion(ARRAY(SELECT ROW(e.id, 1000.00, 36.0, e.n, e.periodo, 'P', e.primer, 97,
                                                               0.0, 360, 0)::condicioncredito FROM empuje e)) r
                      ON r.id = e.id
                   GROUP BY e.id, e.nombre, e.fechas
                  HAVING array_agg(r.fecha ORDER BY r.noamortizacion) <> e.fechas$$,
                'a run of non-working days never puts two instalments on one date');

SELECT results_eq($$SELECT capital, interesnormal FROM tabla WHERE id = 5 ORDER BY noamortizacion$$,
                  $$VALUES (142.86, 0.00), (142.86, 0.00), (142.86, 0.00), (142.86, 0.00), (142.86, 0.00),
                           (142.86, 0.00), (142.84, 0.00)$$,
                  'a 0 rate gives no interest and the last instalment takes the rounding');
SELECT results_eq($$SELECT capital FROM tabla WHERE id = 12 ORDER BY noamortizacion$$,
                  $$VALUES (0.01), (0.01), (0.01), (0.01), (0.01), (0.00), (0.00), (0.00), (0.00), (0.00)$$,
                  'an amount smaller than its instalments is paid off and never overpaid');

-- Figures worked out by hand.
SELECT results_eq(
  $$SELECT noamortizacion, saldo, capital, interesnormal FROM fcalculaamortizacion(
      ARRAY[ROW(1, 1000, 36, 4, 30, 'P', '2031-02-01', 1, 0, 360, 0)::condicioncredito]) ORDER BY 1$$,
  $$VALUES (1, 760.97, 239.03, 30.00), (2, 514.77, 246.20, 22.83), (3, 261.18, 253.59, 15.44), (4, 0.00, 261.18, 7.84)$$,
  'equal payments of 269.03 on 1,000.00 at 3% a period');
SELECT results_eq(
  $$SELECT capital, interesnormal FROM fcalculaamortizacion(
      ARRAY[ROW(1, 1000, 36, 4, 30, 'C', '2031-02-01', 1, 0, 360, 0)::condicioncredito]) ORDER BY noamortizacion$$,
  $$VALUES (250.00, 30.00), (250.00, 22.50), (250.00, 15.00), (250.00, 7.50)$$,
  'equal principal on 1,000.00 at 3% a period');
SELECT results_eq(
  $$SELECT capital, interesnormal, iva, total FROM fcalculaamortizacion(
      ARRAY[ROW(1, 1000, 36, 3, 30, 'G', '2031-02-01', 1, 16, 360, 0)::condicioncredito]) ORDER BY noamortizacion$$,
  $$VALUES (333.33, 30.00, 4.80, 368.13), (333.33, 30.00, 4.80, 368.13), (333.34, 30.00, 4.80, 368.14)$$,
  'flat interest with IVA on 1,000.00 at 3% a period');
SELECT results_eq(
  $$SELECT capital, interesnormal FROM fcalculaamortizacion(
      ARRAY[ROW(1, 1200, 36, 4, 30, 'C', '2031-02-01', 1, 0, 360, 1)::condicioncredito]) ORDER BY noamortizacion$$,
  $$VALUES (0.00, 36.00), (400.00, 36.00), (400.00, 24.00), (400.00, 12.00)$$,
  'one grace instalment, then equal principal over the other three');
SELECT results_eq(
  $$SELECT interesnormal FROM fcalculaamortizacion(
      ARRAY[ROW(1, 1000, 36.5, 2, 30, 'G', '2031-02-01', 1, 0, 365, 0)::condicioncredito]) ORDER BY noamortizacion$$,
  $$VALUES (30.00), (30.00)$$,
  'a 365-day formula divides the yearly rate by 365');
SELECT is_empty($$SELECT * FROM fcalculaamortizacion(ARRAY[
                   ROW(1, 0, 36, 4, 30, 'P', '2031-02-01', 1, 0, 360, 0)::condicioncredito,
                   ROW(2, 1000, 36, 0, 30, 'P', '2031-02-01', 1, 0, 360, 0)::condicioncredito,
                   ROW(3, 1000, 36, 4, 0, 'P', '2031-02-01', 1, 0, 360, 0)::condicioncredito,
                   ROW(4, 1000, 36, 4, 30, 'P', '2031-02-01', 1, 0, 360, 4)::condicioncredito])$$,
                'no amount, instalments or period (or all of them grace) gives no schedule');

------------------------------------------------------------------------------------------------
-- A loan gets the simulator's schedule; numbers; the client's branch.

SELECT is(fnosolicitudprestamosiguiente(1), (SELECT coalesce(max(nosolicitud), 0) + 1 FROM prestamo),
          'the next application number is one above the highest');
SELECT is(fprestamosiguiente(1, 'ztp'), 'ZTP000001', 'the first key of a product is its key and number 1 in nine characters');
SELECT throws_ok($$SELECT fprestamosiguiente(1, 'NOES')$$, 'P0001', 'El producto NOES no existe', 'no key for an unknown product');

CREATE TEMP TABLE l AS SELECT
  pg_temp.nuevo('ZTP', 9001, 2, 10000, 12, '2031-03-03', 900001, 'ZTP000001') AS a,
  pg_temp.nuevo('ZTG', 9003, 1, 5000, 6, '2031-01-01', 900002, '', 1, 7) AS b;

SELECT is(fprestamosiguiente(1, 'ZTP'), 'ZTP000002', 'a key taken is not offered again');
SELECT results_eq(
  $$SELECT noamortizacion, fecha, saldo, capital, interesnormal, iva, total FROM samortizaciones((SELECT a FROM l))$$,
  $$SELECT * FROM fsimuladorprestamo(1, 'ZTP', 10000, 12, 14, '2031-03-03', 36)$$,
  'a loan gets the schedule the simulator shows for the same terms');
SELECT is((SELECT fechavencimiento FROM sprestamo((SELECT a FROM l))),
          (SELECT max(fecha) FROM samortizaciones((SELECT a FROM l))), 'the maturity is the last due date');
SELECT results_eq($$SELECT p.sucursalid, a.fecha FROM sprestamo((SELECT b FROM l)) p
                      JOIN samortizaciones((SELECT b FROM l)) a ON a.noamortizacion = 2$$,
                  $$VALUES (97, date '2031-01-17')$$,
                  'a loan belongs to its client''s branch, whose non-working days move its dates');
SELECT results_eq($$SELECT prestamoid FROM sprestamo('ztp000001')$$, $$SELECT a FROM l$$, 'a loan is found by its key');
SELECT ok((SELECT a FROM l) IN (SELECT prestamoid FROM sprestamo(2031, 3)), 'and among the loans of its month');
SELECT is_empty($$SELECT * FROM sprestamo(2031, 13)$$, 'a month that does not exist has no loans');
SELECT results_eq($$SELECT amortizacionespagadas, diasatraso, saldocapital, expedientecompleto, quincenal
                      FROM sprestamo((SELECT a FROM l))$$,
                  $$VALUES (0, 0, 10000.00, 0, 0)$$, 'computed columns of a new loan; yes/no columns as 1 or 0');
SELECT throws_ok($$SELECT pg_temp.nuevo('ZTP', 9002, 1, 2000, 12, '2031-03-03', 900001, '')$$, 'P0001',
                 'El No. de Solicitud 900001 ya pertenece a otra solicitud; guarde nuevamente para tomar otro número',
                 'an application number already taken is refused');
SELECT throws_ok($$SELECT pg_temp.nuevo('ZTP', 9002, 2, 2000, 12, '2031-03-03', 900003, 'ZTP000001')$$, 'P0001',
                 'El No. de Prestamo ZTP000001 ya pertenece a otro préstamo; guarde nuevamente para tomar otro número',
                 'a loan key already taken is refused');
SELECT lives_ok($$SELECT pg_temp.nuevo('ZTC', 9001, 2, 800, 4, '2031-03-03', 900004, 'ZTC000001-1', 55),
                         pg_temp.nuevo('ZTC', 9002, 2, 900, 4, '2031-03-03', 900004, 'ZTC000001-2', 55)$$,
                'the members of a group share their application number');

-- What a loan needs, and the server's answer to each gap.
CREATE TEMP TABLE falta (nombre, sql, mensaje) AS VALUES
  ('sin cliente', $$SELECT pg_temp.nuevo('ZTP', 0, 1, 2000, 12, '2031-03-03', 900010, '')$$, 'No ha especificado el cliente'),
  ('cliente desconocido', $$SELECT pg_temp.nuevo('ZTP', 12345, 1, 2000, 12, '2031-03-03', 900010, '')$$, 'El cliente 12345 no existe'),
  ('sin producto', $$SELECT pg_temp.nuevo('', 9001, 1, 2000, 12, '2031-03-03', 900010, '')$$, 'No ha especificado el Producto'),
  ('sin monto', $$SELECT pg_temp.nuevo('ZTP', 9001, 1, 0, 12, '2031-03-03', 900010, '')$$, 'No ha especificado el monto del préstamo'),
  ('sin amortizaciones', $$SELECT pg_temp.nuevo('ZTP', 9001, 1, 2000, 0, '2031-03-03', 900010, '')$$, 'No ha especificado el No. de Amortizaciones'),
  ('sin periodo', $$SELECT pg_temp.nuevo('ZTP', 9001, 1, 2000, 12, '2031-03-03', 900010, '', 1, 0)$$, 'No ha especificado el Periodo de Pago'),
  ('sin solicitud', $$SELECT pg_temp.nuevo('ZTP', 9001, 1, 2000, 12, '2031-03-03', 0, '')$$, 'No ha especificado el No. de Solicitud'),
  ('autorizado sin clave', $$SELECT pg_temp.nuevo('ZTP', 9001, 2, 2000, 12, '2031-03-03', 900010, '')$$, 'No ha especificado el No. de Prestamo'),
  ('nace vigente', $$SELECT pg_temp.nuevo('ZTP', 9001, 3, 2000, 12, '2031-03-03', 900010, 'X')$$, 'Un préstamo nuevo sólo puede registrarse como SOLICITUD o AUTORIZADO'),
  ('bajo el minimo', $$SELECT pg_temp.nuevo('ZTP', 9001, 1, 999.99, 12, '2031-03-03', 900010, '')$$, 'El monto 999.99 está fuera de los límites del producto PRUEBA ZTP (de 1,000.00 a 50,000.00)'),
  ('sobre el maximo', $$SELECT pg_temp.nuevo('ZTP', 9001, 1, 50000.01, 12, '2031-03-03', 900010, '')$$, 'El monto 50,000.01 está fuera de los límites del producto PRUEBA ZTP (de 1,000.00 a 50,000.00)');
SELECT throws_ok(f.sql, 'P0001', f.mensaje, f.nombre) FROM falta f;

------------------------------------------------------------------------------------------------
-- Status rules: 1 -> 2 or 7, 2 -> 5; nothing else through the loan's writers.

CREATE TEMP TABLE transicion (desde, hacia, permitida) AS VALUES
  (1, 2, true), (1, 7, true), (2, 5, true), (1, 1, true), (2, 2, true),
  (1, 5, false), (2, 1, false), (2, 7, false), (7, 1, false), (5, 2, false), (3, 5, false), (3, 6, false), (6, 3, false);
CREATE TEMP TABLE resultado (desde integer, hacia integer, permitida boolean, obtenida boolean);
CREATE FUNCTION pg_temp.prueba_transicion(p_desde integer, p_hacia integer) RETURNS boolean LANGUAGE plpgsql AS $$
DECLARE
  v_id integer;
BEGIN
  v_id := pg_temp.nuevo('ZTP', 9001, 2, 2000, 12, '2031-03-03', 910000 + p_desde * 10 + p_hacia, 'ZTP9' || p_desde || p_hacia);
  UPDATE prestamo SET estatus = p_desde WHERE prestamoid = v_id;
  PERFORM pg_temp.cambia(v_id, p_hacia, CASE WHEN p_hacia = 2 THEN 'ZTP9' || p_desde || p_hacia ELSE '' END);
  RETURN (SELECT estatus = p_hacia FROM prestamo WHERE prestamoid = v_id);
EXCEPTION WHEN raise_exception THEN
  RETURN false;
END;
$$;
INSERT INTO resultado SELECT t.desde, t.hacia, t.permitida, pg_temp.prueba_transicion(t.desde, t.hacia) FROM transicion t;
SELECT is_empty($$SELECT * FROM resultado WHERE permitida <> obtenida$$, 'a loan''s status moves only as the rules allow');
SELECT throws_ok($$SELECT pg_temp.cambia((SELECT a FROM l), 1, '')$$, 'P0001',
                 'El estatus del préstamo no puede pasar de AUTORIZADO a SOLICITUD', 'the refusal names both statuses');
SELECT isnt((SELECT fechaautorizacion FROM sprestamo((SELECT a FROM l))), date '1900-01-01',
            'an authorised loan keeps the day it was authorised');

-- Terms: recomputed while in process, locked once disbursed.
SELECT lives_ok($$SELECT pg_temp.cambia((SELECT a FROM l), 2, 'ZTP000001', 12000)$$, 'an approved loan''s amount may change');
SELECT is((SELECT sum(capital) FROM samortizaciones((SELECT a FROM l))), 12000.00, 'and its schedule is computed again');
UPDATE prestamo SET estatus = 3 WHERE prestamoid = (SELECT a FROM l);
SELECT throws_like($$SELECT pg_temp.cambia((SELECT a FROM l), 3, 'ZTP000001', 15000)$$,
                   'El préstamo ZTP000001 está vigente: ya no pueden cambiarse%', 'a disbursed loan keeps its terms');
SELECT lives_ok($$SELECT pg_temp.cambia((SELECT a FROM l), 3, 'ZTP000001', NULL, 'OTR')$$,
                'but may change its promoter');
SELECT is((SELECT promotor::text FROM sprestamo((SELECT a FROM l))), 'OTR', 'which is kept');
SELECT throws_ok($$SELECT dprestamo((SELECT a FROM l))$$, 'P0001',
                 'Sólo pueden eliminarse préstamos en estatus SOLICITUD o AUTORIZADO; éste está VIGENTE',
                 'a disbursed loan cannot be deleted');
SELECT throws_ok($$SELECT pgeneraamortizaciones(ARRAY[(SELECT a FROM l)])$$, 'P0001',
                 'El préstamo ZTP000001 ya no está en trámite: su tabla de amortización no puede recalcularse',
                 'nor its schedule recomputed');

------------------------------------------------------------------------------------------------
-- Guarantors and collateral.

SELECT throws_ok($$SELECT iaval(0, (SELECT b FROM l), 0, 1, 'JUAN', '', '', '', '', '', '', '', 0, '', '', '', '', 0, 0,
                                '', '', 0, 0, 0, '', '', '', '', '')$$,
                 'P0001', 'No ha especificado la empresa', 'a guarantor needs a company');
SELECT throws_ok($$SELECT iaval(1, (SELECT b FROM l), 0, 0, 'JUAN', '', '', '', '', '', '', '', 0, '', '', '', '', 0, 0,
                                '', '', 0, 0, 0, '', '', '', '', '')$$,
                 'P0001', 'No ha especificado el tipo de vivienda', 'and a housing type');
SELECT throws_ok($$SELECT iaval(1, 987654, 0, 1, 'JUAN', '', '', '', '', '', '', '', 0, '', '', '', '', 0, 0,
                                '', '', 0, 0, 0, '', '', '', '', '')$$,
                 'P0001', 'El préstamo 987654 no existe', 'and an existing loan');
SELECT lives_ok($$SELECT iaval(2, (SELECT b FROM l), 9002, 3, 'JOSÉ', 'PÉREZ', 'NÚÑEZ', 'REFORMA', '10', 'B', 'X Y Z',
                                'REJA VERDE', 77, '555-1', '555-2', '555-3', '555-4', 5, 1, '9-18', '19-22', 8000.505,
                                1000, 3500, 'NINGUNA', 'HERMANO', 'ANA', 'RUIZ', 'SOTO')$$, 'a guarantor is registered');
SELECT results_eq($$SELECT empresaid, clienteid, tipoviviendaid, nombre::text, materno::text, coloniaid, tienetrabajo,
                           negociopropio, ingreso, maternoadicional::text FROM savales((SELECT b FROM l))$$,
                  $$VALUES (2, 9002, 3, 'JOSÉ', 'NÚÑEZ', 77, 1, 1, 8000.51, 'SOTO')$$,
                  'a guarantor reads back as written (yes/no as 1 or 0, amounts in cents)');
SELECT lives_ok($$SELECT igarantia((SELECT b FROM l), 7, 0, 5, 'DUEÑO', 'CALLE 1', 'T1', 'R1', 150000, 9, 'NISSAN', 2,
                                    2019, 90000, 'SERIE', 'MOTOR', 'POLIZA', '2030-05-01', '1900-01-01')$$,
                'collateral is registered');
SELECT results_eq($$SELECT tipo, estatus, gradoprelacion, marcaauto::text, fechaavaluo, nomotor::text
                      FROM sgarantias((SELECT b FROM l))$$,
                  $$VALUES (7, 9, 5, 'NISSAN', date '2030-05-01', 'MOTOR')$$,
                  'the fourth argument comes back in column 10 and the tenth in column 4; the engine number last');
SELECT throws_ok($$SELECT uaval((SELECT max(avalid) FROM aval WHERE prestamoid = (SELECT b FROM l)), 2, (SELECT a FROM l),
                                0, 3, 'JOSÉ', '', '', '', '', '', '', '', 0, '', '', '', '', 0, 0, '', '', 0, 0, 0, '', '',
                                '', '', '')$$,
                 'P0001', NULL, 'a guarantor is not moved to another loan');
SELECT throws_ok($$SELECT ugarantia((SELECT max(garantiaid) FROM garantia WHERE prestamoid = (SELECT b FROM l)),
                                    (SELECT a FROM l), 7, 0, 0, '', '', '', '', 0, 0, '', 0, 0, 0, '', '', '',
                                    '1900-01-01', '1900-01-01')$$,
                 'P0001', NULL, 'nor is collateral');
SELECT throws_ok($$SELECT igarantia((SELECT b FROM l), 0, 0, 0, '', '', '', '', 0, 0, '', 0, 0, 0, '', '', '', '1900-01-01', '1900-01-01')$$,
                 'P0001', 'No ha especificado el tipo de garantia', 'collateral needs a type');
SELECT throws_ok($$SELECT igarantia((SELECT b FROM l), 8, 0, 0, '', '', '', '', 0, 0, '', 0, 0, 0, '', '', '', '01/05/2030', '1900-01-01')$$,
                 'P0001', 'La fecha de avalúo (01/05/2030) no es una fecha válida', 'and dates the server can read');
SELECT is(dprestamo((SELECT b FROM l)), (SELECT b FROM l), 'a loan in process is deleted');
SELECT is((SELECT count(*)::integer FROM aval a WHERE a.prestamoid = (SELECT b FROM l))
          + (SELECT count(*)::integer FROM garantia g WHERE g.prestamoid = (SELECT b FROM l))
          + (SELECT count(*)::integer FROM amortizacion m WHERE m.prestamoid = (SELECT b FROM l)), 0,
          'with its guarantors, collateral and schedule');

------------------------------------------------------------------------------------------------
-- Payments on the schedule: never above what is owed; the loan settles when nothing is left.

CREATE TEMP TABLE p AS SELECT pg_temp.nuevo('ZTG', 9001, 2, 1000, 2, current_date - 60, 920001, 'ZTG000001', 1, 30) AS id;
SELECT throws_like($$SELECT uamortizacion(amortizacionid, 1, 0, 0, 0, 0, 0, 0) FROM samortizaciones((SELECT id FROM p)) LIMIT 1$$,
                   'El préstamo ZTG000001 está autorizado: no puede recibir pagos', 'a loan not yet disbursed takes no payments');
UPDATE prestamo SET estatus = 3 WHERE prestamoid = (SELECT id FROM p);
SELECT results_eq($$SELECT noamortizacion, interesmoratorio FROM samortizaciones((SELECT id FROM p))$$,
                  $$SELECT noamortizacion, round(capital * 72.0 / 100 / 360 * greatest(current_date - fecha, 0), 2)
                      FROM amortizacion WHERE prestamoid = (SELECT id FROM p) ORDER BY noamortizacion$$,
                  'default interest accrues on the unpaid principal from the due date at the default rate');
CREATE TEMP TABLE exceso (nombre, pc, pi, pm, pv, pvm, bn, bm) AS VALUES
  ('capital',          1.01, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0),
  ('interes',          0.0, 1.01, 0.0, 0.0, 0.0, 0.0, 0.0),
  ('bonificacion',     0.0, 0.0, 0.0, 0.0, 0.0, 1.01, 0.0),
  ('moratorio',        0.0, 0.0, 1.01, 0.0, 0.0, 0.0, 0.0),
  ('iva',              0.0, 0.0, 0.0, 0.01, 0.0, 0.0, 0.0),
  ('iva de moratorio', 0.0, 0.0, 0.0, 0.0, 0.01, 0.0, 0.0),
  ('negativo',         -0.01, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0);
CREATE TEMP TABLE rechazo (nombre text, rechazado boolean);
CREATE FUNCTION pg_temp.paga_de_mas(e exceso) RETURNS boolean LANGUAGE plpgsql AS $$
DECLARE
  v record;
BEGIN
  SELECT * INTO v FROM samortizaciones((SELECT id FROM p)) WHERE noamortizacion = 1;
  PERFORM uamortizacion(v.amortizacionid,
                        CASE WHEN e.pc < 0 THEN e.pc ELSE v.capital * sign(e.pc) + e.pc - sign(e.pc) END,
                        v.interesnormal * sign(e.pi) + e.pi - sign(e.pi), v.interesmoratorio * sign(e.pm) + e.pm - sign(e.pm),
                        v.iva + e.pv, e.pvm, v.interesnormal * sign(e.bn) + e.bn - sign(e.bn), 0);
  RETURN false;
EXCEPTION WHEN raise_exception THEN
  RETURN true;
END;
$$;
INSERT INTO rechazo SELECT e.nombre, pg_temp.paga_de_mas(e) FROM exceso e;
SELECT is_empty($$SELECT nombre FROM rechazo WHERE NOT rechazado$$,
                'a cent more than the instalment owes, of any kind, is refused');
SELECT lives_ok($$SELECT uamortizacion(amortizacionid, capital, interesnormal, interesmoratorio, iva, 0, interesnormal, 0)
                    FROM samortizaciones((SELECT id FROM p))$$, 'exactly what each instalment owes is accepted');
SELECT results_eq($$SELECT estatus, fechaliquidacion FROM sprestamo((SELECT id FROM p))$$,
                  $$VALUES (6, current_date)$$, 'and the loan is settled');
SELECT results_eq($$SELECT pagada, fechapago FROM samortizaciones((SELECT id FROM p))$$,
                  $$VALUES (1, current_date), (1, current_date)$$, 'each instalment shows it is paid, and when');
SELECT is((SELECT sum(interesmoratorio) FROM amortizacion WHERE prestamoid = (SELECT id FROM p)),
          (SELECT sum(pagomoratorio) FROM amortizacion WHERE prestamoid = (SELECT id FROM p)),
          'the default interest paid is kept with the instalments and stops accruing');
SELECT lives_ok($$SELECT uamortizacion(amortizacionid, 0, 0, pagomoratorio, 0, 0, 0, 0)
                    FROM samortizaciones((SELECT id FROM p)) WHERE noamortizacion = 2$$,
                'a payment taken back');
SELECT is((SELECT estatus FROM sprestamo((SELECT id FROM p))), 3, 'puts the loan back in force');

------------------------------------------------------------------------------------------------
-- The catalogues the loaders read with null.

SELECT results_eq($$SELECT estatusprestamoid FROM sestatusprestamo(null)$$, $$VALUES (1), (2), (3), (4), (5), (6), (7)$$,
                  'the loan statuses the rules rely on');
SELECT results_eq($$SELECT descripcion::text FROM sestatusprestamo(2)$$, $$VALUES ('AUTORIZADO')$$, 'one by id');
SELECT ok((SELECT count(*) FROM sfinalidad(null)) > 0 AND (SELECT count(*) FROM scondicionpago(null)) > 0
          AND (SELECT count(*) FROM sclasificacioncredito(null)) = 2 AND (SELECT count(*) FROM stipogarantia(null)) = 8,
          'purposes, payment conditions, credit classifications and collateral kinds are seeded');
SELECT results_eq($$SELECT t.tipotablaamortizacionid, k.metodo::text
                      FROM stipotablaamortizacion(null) t JOIN tipotablaamortizacion k USING (tipotablaamortizacionid)$$,
                  $$VALUES (1, 'G'), (2, 'P'), (3, 'C')$$, 'the three amortisation-table kinds');

------------------------------------------------------------------------------------------------
-- The simulator shows, for the same terms, the schedule a saved loan gets: one case per row.

CREATE FUNCTION pg_temp.solicitud(p_producto text, p_cliente integer, p_monto numeric, p_tasa numeric, p_n integer,
                                  p_periodo integer, p_entrega date, p_nosolicitud integer)
RETURNS integer LANGUAGE sql AS $$
  SELECT iprestamo(p_producto, 'GES', 'USU', 1, 0, p_cliente, 1, 1, 1, 1, '', p_n, p_tasa, 72.0,
                   p_entrega::text, (p_entrega + p_periodo * p_n)::text, (p_entrega + p_periodo)::text, 0, p_periodo,
                   0, 0, 0, 0.0, 650.0, 0, 0, '', 0, 0, '', 0.0, 1, 0, 'PRO', p_monto, p_entrega::text,
                   p_nosolicitud, 4, '', '', '');
$$;

CREATE TEMP TABLE simulado (id, nombre, producto, cliente, sucursal, monto, tasa, n, periodo, entrega) AS VALUES
  (1, 'pagos iguales semanales con IVA',  'ZTP', 9001, 1,  10000.00::numeric, 36.0::numeric, 12, 7,  date '2031-03-03'),
  (2, 'pagos iguales mensuales',          'ZTP', 9001, 1,  7500.55,  45.5,  6,  30, date '2031-02-10'),
  (3, 'interes global semanal',           'ZTG', 9001, 1,  5000.00,  60.0,  16, 7,  date '2031-02-03'),
  (4, 'interes global mensual',           'ZTG', 9001, 1,  3333.33,  24.0,  5,  30, date '2031-04-01'),
  (5, 'capital igual semanal',            'ZTC', 9001, 1,  1000.01,  30.0,  3,  7,  date '2031-02-03'),
  (6, 'capital igual mensual',            'ZTC', 9001, 1,  10000.00, 36.0,  7,  30, date '2031-02-01'),
  (7, 'tasa cero',                        'ZTP', 9001, 1,  1000.00,  0.0,   7,  30, date '2031-02-01'),
  (8, 'vencimiento en dia inhabil',       'ZTG', 9003, 97, 5000.00,  36.0,  6,  7,  date '2031-01-01'),
  (9, 'centavos que redondean, inhabil',  'ZTC', 9003, 97, 100.01,   10.0,  3,  30, date '2031-01-30');
CREATE TEMP TABLE simulado_prestamo AS
  SELECT s.id, pg_temp.solicitud(s.producto, s.cliente, s.monto, s.tasa, s.n, s.periodo, s.entrega, 910000 + s.id) AS prestamo
    FROM simulado s;

SELECT results_eq(
         format($$SELECT noamortizacion, fecha, saldo, capital, interesnormal, iva, total FROM samortizaciones(%s)
                   ORDER BY noamortizacion$$, p.prestamo),
         format($$SELECT * FROM fsimuladorprestamo(%s, %L, %s, %s, %s, %L, %s)$$,
                s.sucursal, lower(s.producto), s.monto, s.n, s.periodo, s.entrega, s.tasa),
         'simulator = saved loan: ' || s.nombre)
  FROM simulado s JOIN simulado_prestamo p USING (id) ORDER BY s.id;
SELECT is_empty($$SELECT s.nombre FROM simulado s
                   WHERE (SELECT count(*) FROM fsimuladorprestamo(s.sucursal, s.producto, s.monto, s.n, s.periodo,
                                                                  s.entrega::text, s.tasa)) <> s.n
                      OR NOT EXISTS (SELECT 1 FROM fsimuladorprestamo(s.sucursal, s.producto, s.monto, s.n, s.periodo,
                                                                      s.entrega::text, s.tasa) r
                                      WHERE r.fecha > s.entrega + s.periodo * s.n - s.periodo)$$,
                'every case gives one row per instalment, the last one at the end of the term or later');
SELECT results_eq($$SELECT fecha FROM fsimuladorprestamo(97, 'ZTG', 5000, 6, 7, '2031-01-01', 36) WHERE noamortizacion = 2$$,
                  $$VALUES (date '2031-01-17')$$, 'a due date on a non-working day moves to the next working day');

------------------------------------------------------------------------------------------------
-- The investment simulator, against figures worked out by hand: branch 97 withholds 0.6 % a
-- year on what exceeds 5,000.00.

UPDATE sucursal SET tasaisr = 0.6, exentoisr = 5000 WHERE id = 97;
DO $$ BEGIN
  PERFORM iproductopc('ZIM', '2102-01', '', '', '', '', '', 2, '', 'PRUEBA MENSUAL', 0, 1, 0, 0, 1, 0, 12,
                      0, 0, 0, 0, 0, 1, '', '');
  PERFORM iproductopc('ZIV', '2102-01', '', '', '', '', '', 2, '', 'PRUEBA AL VENCIMIENTO', 0, 1, 0, 0, 1, 0, 12,
                      0, 0, 0, 0, 0, 0, '', '');
  PERFORM iproductopc('ZIS', '2102-01', '', '', '', '', '', 2, '', 'PRUEBA SIN ISR', 0, 1, 0, 0, 0, 0, 12,
                      0, 0, 0, 0, 0, 0, '', '');
  PERFORM iproductopc('ZIA', '2101-01', '', '', '', '', '', 1, '', 'PRUEBA A LA VISTA', 1, 1, 1, 0, 0, 0, 2,
                      0, 0, 0, 0, 0, 0, '', '');
END $$;

CREATE TEMP TABLE inversion (id, nombre, producto, monto, dias, tasa, esperado) AS VALUES
  (1, 'al vencimiento, sobre el exento', 'ZIV', 10000.00::numeric, 90, 12.0::numeric,
      $$VALUES (date '2031-04-01', 90, 300.00, 7.40, 292.60)$$),
  (2, 'al vencimiento, bajo el exento',  'ZIV', 4000.00, 90, 12.0, $$VALUES (date '2031-04-01', 90, 120.00, 0.00, 120.00)$$),
  (3, 'mensual, plazo de meses justos',  'ZIM', 10000.00, 90, 12.0,
      $$VALUES (date '2031-01-31', 30, 100.00, 2.47, 97.53), (date '2031-03-02', 30, 100.00, 2.47, 97.53),
               (date '2031-04-01', 30, 100.00, 2.47, 97.53)$$),
  (4, 'mensual, resto al vencimiento',   'ZIM', 10000.00, 75, 12.0,
      $$VALUES (date '2031-01-31', 30, 100.00, 2.47, 97.53), (date '2031-03-02', 30, 100.00, 2.47, 97.53),
               (date '2031-03-17', 15, 50.00, 1.23, 48.77)$$),
  (5, 'mensual, bajo el exento',         'ZIM', 5000.00, 30, 12.0, $$VALUES (date '2031-01-31', 30, 50.00, 0.00, 50.00)$$),
  (6, 'producto sin ISR',                'ZIS', 10000.00, 90, 12.0, $$VALUES (date '2031-04-01', 90, 300.00, 0.00, 300.00)$$),
  (7, 'ISR mayor que el interes',        'ZIV', 100000.00, 30, 0.5, $$VALUES (date '2031-01-31', 30, 41.67, 46.85, -5.18)$$),
  (8, 'monto con centavos',              'ZIV', 12345.67, 45, 7.25,
      $$VALUES (date '2031-02-15', 45, 111.88, 5.43, 106.45)$$);
SELECT results_eq(format($$SELECT * FROM fsimuladorcaptacion(97, %L, %s, %s, '2031-01-01', %s)$$,
                         lower(i.producto), i.monto, i.dias, i.tasa),
                  i.esperado, 'investment simulator: ' || i.nombre)
  FROM inversion i ORDER BY i.id;
SELECT is_empty($$SELECT * FROM fsimuladorcaptacion(97, '', 1000, 30, '2031-01-01', 5)
                  UNION ALL SELECT * FROM fsimuladorcaptacion(97, 'ZIV', 1000, 0, '2031-01-01', 5)
                  UNION ALL SELECT * FROM fsimuladorcaptacion(97, 'ZIV', 0, 30, '2031-01-01', 5)$$,
                'no product, no term or no amount: no rows');
SELECT throws_ok($$SELECT * FROM fsimuladorcaptacion(97, 'ZIA', 1000, 30, '2031-01-01', 5)$$, 'P0001',
                 'El producto ZIA (PRUEBA A LA VISTA) no es una inversión a plazo', 'only term investments are simulated');

------------------------------------------------------------------------------------------------
-- The printouts' headers: one row, whatever was typed.

SELECT results_eq($$SELECT * FROM fsimuladorprestamoencabezado('D''ANGELO ÑANDÚ', (SELECT serie FROM usuario ORDER BY serie LIMIT 1),
                                                                'ztp', 10000.5, 12, 14, '2031-03-03', 36)$$,
                  $$SELECT 'D''ANGELO ÑANDÚ', (SELECT nombre::text FROM usuario ORDER BY serie LIMIT 1), 'PRUEBA ZTP',
                           10000.50, 36::numeric, 12, 14, '2031-03-03', 168$$,
                  'loan header: the name as sent, the promoter, the product, the terms and the term in days');
SELECT results_eq($$SELECT * FROM fsimuladorprestamoencabezado('', 'ZZZ', 'NOES', 0, 0, 0, '', 0)$$,
                  $$VALUES ('', '', '', 0.00, 0::numeric, 0, 0, '', 0)$$, 'an unknown promoter and product give empty texts');
SELECT results_eq($$SELECT * FROM fsimuladorcaptacionencabezado('ANA', 'ZZZ', 'ziv', 2500, 90, '2031-01-01', 7.5)$$,
                  $$VALUES ('ANA', '', 'PRUEBA AL VENCIMIENTO', 2500.00, 7.5, 90, '2031-01-01')$$,
                  'investment header: the name, the product''s description and the terms');
SELECT is((SELECT count(*) FROM fsimuladorcaptacionencabezado(NULL, NULL, NULL, NULL, NULL, NULL, NULL)), 1::bigint,
          'a header with nothing typed is still one row');

------------------------------------------------------------------------------------------------
-- The demo loan products post to accounts of the demo chart: each saves again as it reads.

SELECT lives_ok($$SELECT uproductoac(p.clave, p.ctaactivovigente, p.ctaactivovencida, p.ctanordevvig, p.ctanordevven,
                                    p.ctamoradevvig, p.ctamoradevven, p.ctaactivoreserva, p.ctapasivoiva, p.ctapasivoide,
                                    p.ctainteresnormal, p.ctainteresmoratorio, p.ctaintnornocobvig, p.ctaintmornocobvig,
                                    p.ctaintnornocobven, p.ctaintmornocobven, p.ctagastosreserva,
                                    p.ctaordendeudornormal, p.ctaintnorbon, p.ctaintmorbon, p.ctaordenacreedornormal,
                                    p.ctaordenacreedormora, p.ctaordendeudormora, p.formulagastocobranza,
                                    p.formulaseguro, p.formulamoratorio, p.formulainteres, p.finalidad,
                                    p.cuentareciprocidad, p.tipotablaamortizacion, p.descripcion, p.tasanormal,
                                    p.tasamoratoria, p.tantos, p.diastraspaso, p.aplicaiva, p.aplicaseguro, p.aplicaide,
                                    p.porcentajeseguro, p.noavales, p.montoinicial, p.montofinal, p.plazomaximo,
                                    p.cobamortizacioncompleta, p.clasificacion, p.activo)
                    FROM sproductoa(NULL) p WHERE p.clave IN ('IND', 'CAP', 'VIV', 'GRP')$$,
                'the demo loan products save with their 22 accounts');

SELECT * FROM finish();
ROLLBACK;
