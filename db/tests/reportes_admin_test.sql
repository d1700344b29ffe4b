-- The administration reports: the access log of a user between two dates, the activity of the
-- users computed from what their series wrote (branch 9004 of the demo schema, and a schema that
-- keeps only the cash desk's tables), the sessions open on the database, and the module each
-- one asks for.
BEGIN;
SELECT plan(34);

-- tap.sucursalprueba(ids…): throwaway branches whose books the session's schema keeps.
\ir apoyo/sucursal_prueba.sql
SELECT tap.sucursalprueba(9004);

SELECT has_function('public', 'rlogacceso', ARRAY['text', 'text', 'text']);
SELECT has_function('public', 'ractusuario', ARRAY['integer', 'text', 'text', 'text']);
SELECT has_function('public', 'sconexionesactivas', ARRAY['text']);
SELECT ok((SELECT bool_and(p.prosecdef) FROM pg_proc p
            WHERE p.oid IN ('public.rlogacceso(text,text,text)'::regprocedure,
                            'public.ractusuario(integer,text,text,text)'::regprocedure,
                            'public.sconexionesactivas(text)'::regprocedure)),
          'the reports run as their owner');
SELECT ok(pg_has_role('zafre_owner', 'pg_read_all_stats', 'MEMBER'), 'whose functions read every session''s details');

-- Two users: TQ1 with its user row, TQ2 without one.
INSERT INTO usuario (serie, sucursal, departamento, usuarioid, nombre) VALUES ('TQ1', 1, 1, 'tq_login', 'JOSÉ TAP');
DELETE FROM logacceso WHERE serie IN ('TQ1', 'TQ2');
INSERT INTO logacceso (fecha, serie, usuarioid, sucursal, modulo, descripcion, acceso) VALUES
  ('2024-03-04 23:59:59.9', 'TQ1', 'tq_login', 1, 0, 'INICIO DE SESIÓN', 1),
  ('2024-03-05 08:15:30.7', 'TQ1', 'tq_login', 1, 0, 'INICIO DE SESIÓN', 1),
  ('2024-03-05 09:00:00', 'TQ1', 'tq_login', 1, 102, '', 1),
  ('2024-03-05 09:30:00', 'TQ2', 'tq_otro', 1, 0, 'INICIO DE SESIÓN', 1),
  ('2024-03-05 23:59:59.999', 'TQ1', 'tq_login', 1, 0, 'DEMASIADAS SESIONES (4 ABIERTAS, SE PERMITEN 3)', 0),
  ('2024-03-06 00:00:00', 'TQ1', 'tq_login', 1, 0, 'INICIO DE SESIÓN', 1);

-- The access log
SELECT results_eq($$SELECT usuario, fecha::text, modulo, acceso FROM rlogacceso('TQ1', '2024-03-05', '2024-03-05')$$,
  $$VALUES ('TQ1 JOSÉ TAP', '2024-03-05 08:15:30', 'INICIO DE SESIÓN', 1),
           ('TQ1 JOSÉ TAP', '2024-03-05 09:00:00', '102 Catálogo de usuarios', 1),
           ('TQ1 JOSÉ TAP', '2024-03-05 23:59:59', 'DEMASIADAS SESIONES (4 ABIERTAS, SE PERMITEN 3)', 0)$$,
  'a user''s rows of the days asked for, oldest first, to the second');
SELECT results_eq($$SELECT count(*)::int FROM rlogacceso(' TQ1 ', '2024-03-04', '2024-03-06')$$, $$VALUES (5)$$,
                  'both dates are included; blanks around the series do not count');
SELECT results_eq(format($$SELECT usuario FROM rlogacceso(%L, '2024-03-05', '2024-03-05')
                            WHERE usuario LIKE 'TQ%%' AND modulo LIKE 'INICIO%%'$$, t),
                  $$VALUES ('TQ1 JOSÉ TAP'), ('TQ2 tq_otro')$$,
                  'every user for ' || coalesce(t, 'null') || '; a series without its user row shows its login')
  FROM unnest(ARRAY['<TODOS>', '', NULL]) t;
SELECT throws_ok($$SELECT * FROM rlogacceso('TQ1', '2024-03-06', '2024-03-05')$$, 'P0001',
                 'La fecha inicial (06/03/2024) es posterior a la final (05/03/2024)', 'a period the other way round is refused');
SELECT is_empty($$SELECT * FROM rlogacceso('TQ1X', '2024-03-05', '2024-03-05')$$, 'a longer text is no series');
SELECT throws_ok($$SELECT * FROM rlogacceso('TQ1', '2024-02-30', '2024-03-05')$$, 'P0001',
                 'La fecha inicial (2024-02-30) no es una fecha válida', 'a date that does not exist is refused');
SELECT throws_ok($$SELECT * FROM rlogacceso('TQ1', '2024-03-05', '')$$, 'P0001',
                 'No ha especificado la fecha final', 'and so is a missing one');

-- The activity of branch 9004: vouchers, bank movements, loan applications and client statuses.
SELECT lives_ok($$SELECT pabreperiodo(9004, 2050, 3, 'TST')$$, 'a period for the vouchers');
CREATE TEMP TABLE z AS
SELECT n, fregistrapoliza(9004, '2050-03-10', 'D', 'PÓLIZA ' || n, s, ARRAY[ROW('1102-01', 100, 0, '', '')::tpartidapoliza,
                                                                              ROW('4302', 0, 100, '', '')::tpartidapoliza]) AS id
  FROM (VALUES (1, 'TQ1'), (2, 'TQ1'), (3, 'TQ1'), (4, 'TQ2'), (5, 'TQ1')) v(n, s);
UPDATE poliza SET fechaalta = '2024-03-05 10:00' WHERE id IN (SELECT id FROM z WHERE n IN (1, 2, 3, 4));
SELECT lives_ok(format('SELECT pcancelapoliza(%s, %L)', id, 'TQ1'), 'a voucher cancelled by its user') FROM z WHERE n = 1;
UPDATE poliza SET estatus = 0, usuariocancela = 'TQ_LOGIN', fechacancela = '2024-03-06 12:00' WHERE id = (SELECT id FROM z WHERE n = 2);
UPDATE poliza SET fechacancela = '2024-03-06 09:00' WHERE id = (SELECT id FROM z WHERE n = 1);
INSERT INTO chequera (sucursal, cuenta, nocuenta, banco, fechainicio) VALUES (9004, '1102-01', 'TAP-ACT-9004', 'BANCO', '2050-03-01');
INSERT INTO movibanco (sucursal, serie, fecha, periodo, poliza, chequera, tipo, estatus, usuariocancela, fechacancela)
SELECT 9004, 'TQ2', '2024-03-05', p.periodo, p.id, (SELECT id FROM chequera WHERE nocuenta = 'TAP-ACT-9004'), 'DE',
       CASE WHEN z.n = 3 THEN 0 ELSE 1 END, CASE WHEN z.n = 3 THEN 'tq_login' END,
       CASE WHEN z.n = 3 THEN '2024-03-06 08:00'::timestamptz END
  FROM z JOIN poliza p ON p.id = z.id WHERE z.n IN (3, 4);
INSERT INTO prestamo (sucursalid, producto, gestor, usuario, grupo, cliente, estatus, finalidad, clasificacion, condicionpago,
                      noamortizaciones, tasanormal, tasamoratoria, fechaentrega, fechavencimiento, fechaprimerpago,
                      periododias, promotor, monto, fecha, nosolicitud)
SELECT 9004, 'IND', 'CO1', 'TQ1', 1, 1, 1, 1, 1, 2, 12, 3, 4, '2024-03-08', '2025-03-08', '2024-04-08', 30, 'PR1', m,
       '2024-03-05', 90040 + m::int FROM unnest(ARRAY[12345.60, 1000]) m;
INSERT INTO cliente (sucursal, promotor, medioentero, motivoingreso, tipocliente, tipopersona, estatus, clave, nombre, paterno)
VALUES (9004, 'PR1', 1, 1, 1, 1, 2, 'TAP9004', 'CLIENTE', 'DE PRUEBA');
INSERT INTO clienteestatus (cliente, fecha, estatus, usuario)
SELECT id, '2024-03-05', e, 'TQ1' FROM cliente, unnest(ARRAY[1, 2]) e WHERE clave = 'TAP9004';
-- Another branch's work does not count for branch 9004.
INSERT INTO prestamo (sucursalid, producto, gestor, usuario, grupo, cliente, estatus, finalidad, clasificacion, condicionpago,
                      noamortizaciones, tasanormal, tasamoratoria, fechaentrega, fechavencimiento, fechaprimerpago,
                      periododias, promotor, monto, fecha, nosolicitud)
VALUES (9005, 'IND', 'CO1', 'TQ1', 1, 1, 1, 1, 1, 2, 12, 3, 4, '2024-03-08', '2025-03-08', '2024-04-08', 30, 'PR1', 500,
        '2024-03-05', 90050);

SELECT results_eq($$SELECT fecha::text, usuario, actividad FROM ractusuario(9004, '2024-03-05', '2024-03-06', '<TODOS>')$$,
  $$VALUES ('2024-03-05', 'TQ1 JOSÉ TAP', 'PÓLIZAS REGISTRADAS: 3'),
           ('2024-03-05', 'TQ1 JOSÉ TAP', 'SOLICITUDES DE PRÉSTAMO: 2 POR 13,345.60'),
           ('2024-03-05', 'TQ1 JOSÉ TAP', 'CLIENTES EN ESTATUS SOLICITUD: 1'),
           ('2024-03-05', 'TQ1 JOSÉ TAP', 'CLIENTES EN ESTATUS ACTIVO: 1'),
           ('2024-03-05', 'TQ2', 'PÓLIZAS REGISTRADAS: 1'),
           ('2024-03-05', 'TQ2', 'MOVIMIENTOS BANCARIOS: 2'),
           ('2024-03-06', 'TQ1 JOSÉ TAP', 'PÓLIZAS CANCELADAS: 2'),
           ('2024-03-06', 'TQ1 JOSÉ TAP', 'MOVIMIENTOS BANCARIOS CANCELADOS: 1')$$,
  'by day, user and kind: how many and how much; a cancellation by login counts for its user''s series');
SELECT results_eq($$SELECT actividad FROM ractusuario(9004, '2024-03-06', '2024-03-06', 'TQ1')$$,
  $$VALUES ('PÓLIZAS CANCELADAS: 2'), ('MOVIMIENTOS BANCARIOS CANCELADOS: 1')$$,
  'one user''s rows, the login''s cancellations included');
SELECT is_empty($$SELECT * FROM ractusuario(9004, '2024-03-05', '2024-03-06', 'TQ3')$$, 'a user who did nothing');
SELECT is((SELECT count(*)::int FROM ractusuario(9004, '2024-03-05', '2024-03-06', t)), 8, 'every user for ' || quote_nullable(t))
  FROM unnest(ARRAY['', NULL]) t;
SELECT results_eq($$SELECT actividad FROM ractusuario(0, '2024-03-05', '2024-03-05', 'TQ1') WHERE actividad LIKE 'SOLICITUDES%'$$,
                  $$VALUES ('SOLICITUDES DE PRÉSTAMO: 3 POR 13,845.60')$$, 'every branch together');
SELECT is_empty($$SELECT * FROM ractusuario(9004, '2050-03-10', '2050-03-10', '')$$,
                'vouchers count on the day they were written, not on the date they carry');
SELECT is((SELECT actividad FROM ractusuario(9004, current_date::text, current_date::text, 'TQ1')), 'PÓLIZAS REGISTRADAS: 1',
          'a voucher written now counts today');
SELECT throws_ok($$SELECT * FROM ractusuario(9004, '2024-03-06', '2024-03-05', '')$$, 'P0001',
                 'La fecha inicial (06/03/2024) es posterior a la final (05/03/2024)', 'a period the other way round is refused');
SELECT throws_ok($$SELECT * FROM ractusuario(9004, '05/03/2024', '2024-03-05', '')$$, 'P0001',
                 'La fecha inicial (05/03/2024) no es una fecha válida', 'dates go as year-month-day');

-- A branch whose schema keeps only the cash desk's tables: its deposits, withdrawals, investments,
-- disbursements, loan payments and cancelled folios.
CREATE SCHEMA tap_caja;
CREATE TABLE tap_caja.version_esquema (version text PRIMARY KEY);
CREATE TABLE tap_caja.foliocaja (folio bigint PRIMARY KEY, sucursal integer, estatus smallint, usuariocancela varchar(3),
                                 fechacancela timestamptz);
CREATE TABLE tap_caja.movimiento (folio bigint, serie varchar(3), fecha date, tipo char(2), deposito numeric(14,2),
                                  retiro numeric(14,2));
CREATE TABLE tap_caja.abono (folio bigint, serie varchar(3), fecha date, total numeric(14,2));
INSERT INTO tap_caja.foliocaja VALUES (1, 9006, 1, NULL, NULL), (2, 9006, 0, 'TQ1', '2024-03-05 18:00'), (3, 9007, 1, NULL, NULL);
INSERT INTO tap_caja.movimiento VALUES (1, 'TQ1', '2024-03-05', 'DE', 1000.50, 0), (1, 'TQ1', '2024-03-05', 'DE', 500, 0),
  (2, 'TQ1', '2024-03-05', 'RE', 0, 200), (2, 'TQ1', '2024-03-05', 'IN', 0, 3000), (2, 'TQ1', '2024-03-05', 'DI', 7000, 0),
  (3, 'TQ1', '2024-03-05', 'DE', 99, 0);
INSERT INTO tap_caja.abono VALUES (1, 'TQ1', '2024-03-05', 1234.56);
-- Registered as branch 9006, its folios' branch.
INSERT INTO public.sucursal (id, estado, municipio, colonia, nombre, esquema, homoclave) OVERRIDING SYSTEM VALUE
SELECT 9006, estado, municipio, colonia, 'CAJA', 'tap_caja', 'P9006' FROM public.sucursal ORDER BY id LIMIT 1;
GRANT USAGE ON SCHEMA tap_caja TO zafre_owner;
GRANT SELECT ON ALL TABLES IN SCHEMA tap_caja TO zafre_owner;
SET LOCAL search_path = public, tap_caja, tap;
SELECT results_eq($$SELECT actividad FROM ractusuario(9006, '2024-03-05', '2024-03-05', 'TQ1')$$,
  $$VALUES ('DEPÓSITOS: 2 POR 1,500.50'), ('RETIROS: 1 POR 200.00'), ('INVERSIONES: 1 POR 3,000.00'),
           ('DISPERSIONES DE PRÉSTAMOS: 1 POR 7,000.00'), ('PAGOS DE PRÉSTAMOS: 1 POR 1,234.56'),
           ('FOLIOS DE CAJA CANCELADOS: 1')$$,
  'the cash desk''s tables are read where they exist, by the branch of each folio');
SET LOCAL search_path = public, centro, tap;

-- The sessions open on the database
SELECT ok((SELECT count(*) FROM sconexionesactivas(current_database()) WHERE usename = current_user) >= 1,
          'this session is listed');
SELECT is_empty($$SELECT * FROM sconexionesactivas('postgres')$$, 'another database''s sessions are not');
SELECT is_empty($$SELECT * FROM sconexionesactivas(NULL)$$, 'nor are those of no database');

-- Who may ask: a user granted the module sees every session; the cashier may ask for none.
CREATE FUNCTION pg_temp.como_cajero_2() RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v_llamada text;
BEGIN
  FOREACH v_llamada IN ARRAY ARRAY['rlogacceso(''CJ1'', ''2024-03-05'', ''2024-03-05'')',
                                   'ractusuario(0, ''2024-03-05'', ''2024-03-05'', ''CJ1'')',
                                   'sconexionesactivas(current_database())'] LOOP
    BEGIN
      EXECUTE 'SELECT * FROM public.' || v_llamada;
      PERFORM set_config('prueba.' || left(v_llamada, 4), 'sin error', true);
    EXCEPTION WHEN OTHERS THEN
      PERFORM set_config('prueba.' || left(v_llamada, 4), SQLERRM, true);
    END;
  END LOOP;
END
$$;
CREATE FUNCTION pg_temp.como_admin_1() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  PERFORM set_config('prueba.sesiones', (SELECT count(*) FROM public.sconexionesactivas(current_database())
                                          WHERE usename = 'postgres')::text, true);
END
$$;
SET LOCAL SESSION AUTHORIZATION "ADMIN";
SELECT pg_temp.como_admin_1() \g /dev/null
SET LOCAL SESSION AUTHORIZATION "CAJERO";
SELECT pg_temp.como_cajero_2() \g /dev/null
RESET SESSION AUTHORIZATION;
SELECT ok(current_setting('prueba.sesiones')::int >= 1, 'a user granted the module sees the sessions of other users');
SELECT is(current_setting('prueba.rlog'),
          'permission denied for function rlogacceso',
          'the access log asks for the users'' module');
SELECT is(current_setting('prueba.ract'),
          'permission denied for function ractusuario',
          'the user activity for its own');
SELECT is(current_setting('prueba.scon'),
          'permission denied for function sconexionesactivas',
          'and the active connections for theirs');

SELECT * FROM finish();
ROLLBACK;
