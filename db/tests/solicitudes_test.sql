BEGIN;
SELECT plan(32);

-- Fixture: the demo branch, one client without loans (58) whose history we write, another
-- without any (87), and a product of our own for the status moves.
SET LOCAL search_path = public, centro, tap;
DO $$ BEGIN PERFORM iproductoac('ZSL', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '',
                   0, 0, 3, 5, 1, '', 2, 'PRUEBA SOLICITUDES', 36.0, 72.0, 0, 90, 1, 0, 0, 0.0, 0,
                   0, 0, 0, 0, 1, 1); END $$;

-- A loan row as the branch keeps it, with a status of our choosing (the writers' rules aside).
CREATE FUNCTION pg_temp.prestamo(p_cliente integer, p_estatus integer) RETURNS integer LANGUAGE sql AS $$
  INSERT INTO prestamo (sucursalid, producto, gestor, grupo, cliente, estatus, finalidad, clasificacion, condicionpago,
                        noamortizaciones, tasanormal, tasamoratoria, fechaentrega, fechavencimiento, fechaprimerpago,
                        periododias, promotor, monto, fecha, nosolicitud)
  VALUES (1, 'ZSL', 'CO1', 1, p_cliente, p_estatus, 1, 1, 1, 6, 36, 72, current_date - 900, current_date + 30,
          current_date - 800, 30, 'PR1', 600, current_date - 900, 990000 + p_cliente)
  RETURNING prestamoid;
$$;
-- One instalment of 100 + 10 due some days from today, paid in full some days after it (null: unpaid).
CREATE FUNCTION pg_temp.cuota(p_prestamo integer, p_n integer, p_vence integer, p_pagada integer)
RETURNS void LANGUAGE sql AS $$
  INSERT INTO amortizacion (prestamoid, noamortizacion, fecha, saldo, capital, interesnormal, iva, total,
                            pagocapital, pagointeres, fechapago)
  VALUES (p_prestamo, p_n, current_date + p_vence, 0, 100, 10, 0, 110,
          CASE WHEN p_pagada IS NULL THEN 0 ELSE 100 END, CASE WHEN p_pagada IS NULL THEN 0 ELSE 10 END,
          current_date + p_vence + p_pagada);
$$;

------------------------------------------------------------------------------------------------
-- Cycle, scoring and bureau rating from the client's history.

CREATE TEMP TABLE historia AS SELECT pg_temp.prestamo(58, 3) AS vigente, pg_temp.prestamo(58, 6) AS liquidado,
                                     pg_temp.prestamo(58, 5) AS cancelado, pg_temp.prestamo(58, 1) AS solicitud;
DO $$ BEGIN PERFORM pg_temp.cuota(vigente, 1, -800, 200),  -- older than 24 months: not counted
       pg_temp.cuota(vigente, 2, -400, 0),    -- on time
       pg_temp.cuota(vigente, 3, -200, -3),   -- early
       pg_temp.cuota(vigente, 4, -100, 45),   -- 45 days late
       pg_temp.cuota(vigente, 5, -10, NULL),  -- due ten days ago, unpaid
       pg_temp.cuota(vigente, 6, 20, NULL)    -- not due yet
  FROM historia;
  -- A cancelled loan's instalments are no history.
  PERFORM pg_temp.cuota(cancelado, 1, -50, 80) FROM historia;
END $$;

SELECT is(fcicloprestamo(58), 3, 'the cycle counts the disbursed loans (in force, paid off), plus one');
SELECT is(fcicloprestamo(87), 1, 'a client without loans is in cycle 1');
SELECT is(fcalificacionscoring(58), 575, 'scoring: 2 of the 4 instalments due in 24 months paid on time gives 300 + 275');
SELECT is(fcalificacionscoring(87), 0, 'scoring without history is 0');
SELECT is(fcalificacionburo(58), 3, 'the bureau rating takes the worst lateness of the year (45 days)');
SELECT is(fcalificacionburo(87), 1, 'a client without history has rating 1');

-- The bureau scale, one instalment paid some days late (or unpaid for some days).
CREATE TEMP TABLE escala (dias, pagada, calificacion) AS VALUES
  (0, true, 1), (1, true, 2), (29, true, 2), (30, true, 3), (59, true, 3), (60, true, 4), (89, true, 4),
  (90, true, 5), (200, true, 5), (29, false, 2), (95, false, 5);
CREATE FUNCTION pg_temp.buro(p_dias integer, p_pagada boolean) RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_id integer;
BEGIN
  DELETE FROM prestamo WHERE cliente = 87;
  v_id := pg_temp.prestamo(87, 3);
  IF p_pagada THEN
    PERFORM pg_temp.cuota(v_id, 1, -300, p_dias);
  ELSE
    PERFORM pg_temp.cuota(v_id, 1, -p_dias, NULL);
  END IF;
  RETURN fcalificacionburo(87);
END;
$$;
SELECT is_empty($$SELECT dias, pagada, calificacion, pg_temp.buro(dias, pagada) FROM escala
                   WHERE pg_temp.buro(dias, pagada) <> calificacion$$, 'the bureau scale: 1 none, 2 to 29, 3 to 59, 4 to 89, 5 beyond');
DELETE FROM prestamo WHERE cliente = 87;

-- Reciprocity: the amount over the product's "tantos", less the client's savings in the
-- product's reciprocity savings product.
UPDATE productoa SET tantos = 10, cuentareciprocidad = 'AA' WHERE clave = 'ZSL';
UPDATE contrato SET saldo = 0 WHERE clienteid = 1 AND producto = 'AA';
UPDATE contrato SET saldo = 500 WHERE contratoid = (SELECT min(contratoid) FROM contrato WHERE clienteid = 1 AND producto = 'AA');
CREATE TEMP TABLE reciprocidad (producto, cliente, monto, esperada) AS VALUES
  ('ZSL', 'CEN000001', 8000.00, 300.00),   -- 800 required, 500 held
  ('ZSL', 'CEN000001', 5000.00, 0.00),     -- 500 required, 500 held
  ('ZSL', 'CEN000001', 3000.00, 0.00),     -- never below 0
  ('ZSL', 'CEN000001', 8000.05, 300.01),   -- rounded to cents
  ('ZSL', 'CEN000087', 8000.00, 800.00),   -- a client without savings
  ('zsl', '', 8000.00, 800.00),            -- no client yet
  ('IND', 'CEN000001', 8000.00, 0.00);     -- a product without "tantos"
UPDATE productoa SET tantos = 0 WHERE clave = 'IND';
SELECT is_empty($$SELECT r.*, freciprocidadsolicitud(r.producto, r.cliente, r.monto) FROM reciprocidad r
                   WHERE freciprocidadsolicitud(r.producto, r.cliente, r.monto) <> r.esperada$$,
                'reciprocity, case by case');

------------------------------------------------------------------------------------------------
-- Status moves through the writer, with the loan key.

CREATE FUNCTION pg_temp.nuevo(p_estatus integer, p_clave text, p_grupo integer DEFAULT 1, p_cliente integer DEFAULT 87,
                              p_monto numeric DEFAULT 1000, p_nosolicitud integer DEFAULT 880001)
RETURNS integer LANGUAGE sql AS $$
  SELECT iprestamo('ZSL', 'CO1', coalesce((SELECT u.serie::text FROM susuario(NULL) u WHERE upper(u.usuarioid) = upper(session_user::text)), 'ADM'), p_grupo, 0, p_cliente, p_estatus, 1, 1, 1, p_clave, 12, 36.0, 72.0,
                   '2024-03-01', '2024-08-16', '2024-03-15', 0, 14, 0, 0, 0, 0.0, 0, 0, 0, '', 0, 0, '', 0.0, 1, 0,
                   'PR1', p_monto, '2024-02-28', p_nosolicitud, 4, 'ARTÍCULO "EL BUENO"', '', '');
$$;
\ir apoyo/cambia_prestamo.sql

CREATE TEMP TABLE l AS SELECT pg_temp.nuevo(1, '') AS a;
SELECT lives_ok($$SELECT pg_temp.cambia((SELECT a FROM l), 2, 'ZSL000001')$$, 'an application is authorised with its key');
SELECT is((SELECT clave::text FROM prestamo WHERE prestamoid = (SELECT a FROM l)), 'ZSL000001', 'which it takes');
SELECT throws_ok($$SELECT pg_temp.cambia((SELECT a FROM l), 2, 'ZSL000002')$$, 'P0001',
                 'El préstamo ya tiene el No. de Prestamo ZSL000001: no puede cambiarse por ZSL000002',
                 'a key once given cannot change');
SELECT lives_ok($$SELECT pg_temp.cambia((SELECT a FROM l), 5, 'ZSL000001')$$, 'the loan is cancelled with its key');
SELECT is((SELECT (estatus, clave::text) FROM prestamo WHERE prestamoid = (SELECT a FROM l)), (5, 'ZSL000001'::text),
          'and the cancelled loan keeps its key');
SELECT throws_ok($$SELECT pg_temp.cambia((SELECT a FROM l), 2, 'ZSL000001')$$, 'P0001',
                 'El estatus del préstamo no puede pasar de CANCELADO a AUTORIZADO', 'a cancelled loan stays cancelled');
DELETE FROM prestamo WHERE prestamoid = (SELECT a FROM l);

-- Authorising a group loan takes module 505, also when the writer is called directly. The
-- user holds the loans' module 501 only. Both are users of the system: a loan is recorded under
-- the caller's own series.
DO $$ BEGIN
  PERFORM iusuarioenpostgres('tap_sin505', interno.fsecretoscram('x'), 'zafre', 'centro');
  PERFORM iusuario('TS5', 1, 0, 3, '1101', 'tap_sin505', 'SIN EL 505', 0);
  PERFORM ipermisomodulo('TS5', 501, 1);
  PERFORM iusuarioenpostgres('tap_con505', interno.fsecretoscram('x'), 'zafre', 'centro');
  PERFORM iusuario('TC5', 1, 0, 3, '1101', 'tap_con505', 'CON EL 505', 0);
  PERFORM ipermisomodulo('TC5', 501, 1), ipermisomodulo('TC5', 505, 1);
END $$;
CREATE FUNCTION pg_temp.como(p_usuario text, p_sql text) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
  v_mensaje text := 'aceptado';
BEGIN
  EXECUTE format('SET SESSION AUTHORIZATION %I', p_usuario);
  BEGIN
    EXECUTE p_sql;
  EXCEPTION WHEN OTHERS THEN
    v_mensaje := SQLERRM;
  END;
  RESET SESSION AUTHORIZATION;
  RETURN v_mensaje;
END;
$$;
GRANT USAGE ON SCHEMA tap TO tap_sin505, tap_con505;
CREATE TEMP TABLE g AS SELECT pg_temp.nuevo(1, '', 3, 17, 1000, 880002) AS a;
GRANT SELECT ON g TO tap_sin505, tap_con505;
CREATE TEMP TABLE autorizacion (usuario, sentencia, resultado) AS VALUES
  ('tap_sin505', 'SELECT pg_temp.cambia((SELECT a FROM g), 2, ''ZSL000009-1'')',
   'No tiene acceso a la opción !!! (autorizar un préstamo grupal requiere el módulo 505)'),
  ('tap_sin505', 'SELECT pg_temp.nuevo(2, ''ZSL000008-1'', 3, 18, 1000, 880003)',
   'No tiene acceso a la opción !!! (autorizar un préstamo grupal requiere el módulo 505)'),
  ('tap_sin505', 'SELECT pg_temp.nuevo(2, ''ZSL000007'', 1, 18, 1000, 880004)', 'aceptado'),
  ('tap_con505', 'SELECT pg_temp.cambia((SELECT a FROM g), 2, ''ZSL000009-1'')', 'aceptado');
GRANT EXECUTE ON FUNCTION pg_temp.cambia(integer, integer, text), pg_temp.nuevo(integer, text, integer, integer, numeric, integer)
  TO tap_sin505, tap_con505;
SELECT is_empty($$SELECT a.*, pg_temp.como(a.usuario, 'SET search_path = public, centro, tap, pg_temp; ' || a.sentencia) AS obtenido
                    FROM autorizacion a
                   WHERE pg_temp.como(a.usuario, 'SET search_path = public, centro, tap, pg_temp; ' || a.sentencia) <> a.resultado$$,
                'group loans are authorised only with module 505; individual ones need only 501');
RESET search_path;
SET LOCAL search_path = public, centro, tap;

------------------------------------------------------------------------------------------------
-- The schedule as the tables read it, and the group application's sum of its members'.

CREATE TEMP TABLE m AS
  SELECT pg_temp.nuevo(1, '', 3, 17, 1000, 880010) AS a, pg_temp.nuevo(1, '', 3, 18, 500, 880010) AS b,
         pg_temp.nuevo(1, '', 3, 19, 2500, 880010) AS c;
SELECT results_eq($$SELECT noamortizacion, saldo, capital, interes, iva, total, fecha FROM samortizacion((SELECT a FROM m), 0)$$,
                  $$SELECT noamortizacion, saldo, capital, interesnormal, iva, total, to_char(fecha, 'DD/MM/YYYY')
                      FROM samortizaciones((SELECT a FROM m)) ORDER BY noamortizacion$$,
                  'samortizacion is the stored schedule, the due date as dd/mm/yyyy');
SELECT is((SELECT array_agg(fecha ORDER BY noamortizacion) FROM samortizacion((SELECT a FROM m), 0))
            [1:1] || (SELECT array_agg(fecha ORDER BY noamortizacion) FROM samortizacion((SELECT a FROM m), 0))[12:12],
          ARRAY['15/03/2024', '16/08/2024'], '12 instalments of 14 days from 2024-03-01: first 15/03, last 16/08');
SELECT throws_ok($$SELECT * FROM samortizacion((SELECT a FROM m), 1)$$, 'P0001',
                 'Tabla de amortización 1 desconocida: sólo existe la tabla 0 (la registrada)', 'only table 0 exists');
SELECT results_eq($$SELECT noamortizacion, capital, interes, iva, total FROM samortizaciongrupal(3, 880010)$$,
                  $$SELECT a.noamortizacion, sum(a.capital), sum(a.interesnormal), sum(a.iva), sum(a.total)
                      FROM amortizacion a WHERE a.prestamoid IN (SELECT a FROM m UNION SELECT b FROM m UNION SELECT c FROM m)
                     GROUP BY 1 ORDER BY 1$$,
                  'the group schedule sums the members'' instalments');
SELECT is((SELECT sum(capital) FROM samortizaciongrupal(3, 880010)), 4000.00, 'and its principal is the application''s');
SELECT results_eq($$SELECT numero, clave, monto, articulo FROM sintegrantesprestamo(3, 880010)$$,
                  $$VALUES (1, 'CEN000017', 1000.00, 'ARTÍCULO "EL BUENO"'), (2, 'CEN000018', 500.00, 'ARTÍCULO "EL BUENO"'),
                           (3, 'CEN000019', 2500.00, 'ARTÍCULO "EL BUENO"')$$,
                  'the members of the application by member number, with their articles');
SELECT is((SELECT (prestamo, nombre, monto, noamortizaciones, periododias, plazo)::text FROM sgeneralesprestamog(880010)),
          '("","EL PROGRESO",4000.00,12,14,168)', 'the group heading sums the amounts and shares the terms');
SELECT is((SELECT (clave, nombre, monto, tasanormal, plazo)::text FROM sgeneralesprestamo((SELECT a FROM m))),
          '(CEN000017,"PEÑA MARTÍNEZ ESTHER",1000.00,36.0000,168)', 'an individual heading');
SELECT is((SELECT id FROM fbuscaintegranteid(3, 18)), (SELECT id FROM integrante WHERE grupo = 3 AND cliente = 18),
          'the member id of a client in a group');
SELECT is_empty($$SELECT * FROM fbuscaintegranteid(3, 87)$$, 'none for a client outside the group');

------------------------------------------------------------------------------------------------
-- The loan list and the guarantors' keys.

SELECT results_eq($$SELECT prestamoid, clasificacion FROM sprestamogrid(1, 2024, 2) WHERE nosolicitud = 880010$$,
                  $$SELECT unnest(ARRAY[a, b, c]), 'GRUPAL' FROM m$$, 'each member of a group application is a GRUPAL row');
SELECT is((SELECT count(*)::integer FROM sprestamogrid(0, 2024, 2)),
          (SELECT sum(n)::integer FROM (SELECT DISTINCT ON (r.esquema) (SELECT count(*) FROM sprestamogrid(r.sucursal, 2024, 2)) n
                                          FROM interno.fsucursalesregistradas() r
                                         WHERE r.esquema IN (SELECT interno.fesquemassucursal())) x),
          'branch 0 reads every branch');
SELECT throws_ok($$SELECT * FROM sprestamogrid(1, 2024, 13)$$, 'P0001',
                 'El periodo 13 no es válido: los periodos son los meses, de 1 a 12', 'a month that does not exist is refused');
SELECT is((SELECT count(*)::integer FROM sprestamogrid(1, 2024, 3) WHERE nosolicitud = 880010), 0,
          'nor are the loans of one month in the next');
INSERT INTO aval (empresaid, prestamoid, clienteid, tipoviviendaid, nombre, paterno)
VALUES (1, (SELECT a FROM m), 0, 1, 'SIN', 'CLAVE'), (1, (SELECT a FROM m), 19, 1, 'CON', 'CLAVE');
SELECT results_eq($$SELECT clave, nombre FROM savalesgrid((SELECT a FROM m))$$,
                  $$VALUES ('', 'SIN CLAVE'), ('CEN000019', 'CON CLAVE')$$,
                  'the guarantors'' keys, by guarantor id, blank for one who is not a client');

------------------------------------------------------------------------------------------------
-- The forms: the loan's branch when 0 is sent.

SELECT matches(fpagareindividual((SELECT a FROM m), 0, 1), '/T \(acreedor\) /V \(CAJA POPULAR ZAFRE',
               'a promissory note names the loan''s branch when the branch sent is 0');
SELECT matches(fsolicitudgrupal(880010), '/T \(articulo1\) /V <FEFF', 'the group application carries the articles');
SELECT * FROM finish();
ROLLBACK;
