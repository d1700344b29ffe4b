-- Loan servicing and collections: what a loan owes at a date, its amortisation table, the group
-- controls, the collection alert and the reassignment of a portfolio. A small portfolio of
-- product TCOB (default interest 36% a year over 360 days, 0.1% a day; IVA charged), collector
-- TCO, promoter TCP, dated from today D:
--   X (TCOB01) three instalments of 1,000 + 100 + IVA 16 due D-40, D-10 and D+5; the first partly
--     paid on its day (400 of principal, its interest and IVA), the other two unpaid;
--   M1, M2 (TCOB02, TCOB03) one group application, each one instalment of 500 + 50 + IVA 8 due D+5
--     and another due D+12; M1 paid its first instalment in advance;
--   Y (TCOB04) one instalment of 300 due 5 March 2024, unpaid.
BEGIN;
SELECT plan(47);

SELECT has_function('public', f, a)
  FROM (VALUES ('fgrupoxclave', ARRAY['bigint']), ('fconsultaprestamos', ARRAY['text']),
               ('fconsultaprestamosgrupales', ARRAY['bigint']), ('sconsultasaldod', ARRAY['bigint', 'text']),
               ('sconsultasaldod', ARRAY['bigint', 'text', 'bigint']), ('fgrupoprestamo', ARRAY['bigint']),
               ('fconsultaamortizacion', ARRAY['bigint']), ('fconsultaamortizaciongrupal', ARRAY['bigint']),
               ('scalculoabonod', ARRAY['bigint', 'text']), ('scalculoabonodgrupal', ARRAY['bigint', 'text']),
               ('sgeneralesprestamoindividual', ARRAY['bigint']), ('sgeneralesprestamogrupalcontrol', ARRAY['bigint']),
               ('scontrolpagosgrupal', ARRAY['bigint']), ('scontrolahorro', ARRAY['bigint']),
               ('ralerta', ARRAY['text', 'text']), ('pcambiapromotorcartera', ARRAY['text', 'text'])) f(f, a);

\ir apoyo/abonos.sql
INSERT INTO productoa (clave, finalidad, tipotablaamortizacion, descripcion, tasanormal, tasamoratoria, diastraspaso,
                       aplicaiva, formulamoratorio, clasificacion, ctaactivoreserva, ctaactivovigente, ctaactivovencida,
                       ctainteresnormal, ctainteresmoratorio, ctapasivoiva)
VALUES ('TCOB', 1, 1, 'COBRANZA DE PRUEBA', 40, 36, 90, true, 3, 1, '1309TB', '1301', '1401', '4101', '4103', '2301');
INSERT INTO grupo (sucursal, nombre, horapago) VALUES (1, 'GRUPO TCOB', '09:30');
INSERT INTO cliente (sucursal, promotor, medioentero, motivoingreso, tipocliente, tipopersona, estatus, clave, nombre,
                     paterno)
SELECT 1, 'TCP', 1, 1, 1, 1, 2, 'TCOB0' || n, 'CLIENTE ' || n, 'COBRANZA' FROM generate_series(1, 4) n;

CREATE TEMP TABLE l (letra text, clave text, n integer, capital numeric, interes numeric, iva numeric, primera date,
                     periodo integer, grupo boolean, prestamoid integer);
INSERT INTO l VALUES ('X', 'TCOB01', 3, 1000, 100, 16, current_date - 40, 30, false),
                     ('M1', 'TCOB02', 2, 500, 50, 8, current_date + 5, 7, true),
                     ('M2', 'TCOB03', 2, 500, 50, 8, current_date + 5, 7, true),
                     ('Y', 'TCOB04', 1, 300, 0, 0, date '2024-03-05', 30, false);
UPDATE l SET periodo = 30 WHERE letra = 'X';
WITH p AS (
  INSERT INTO prestamo (sucursalid, producto, gestor, usuario, grupo, integrante, cliente, estatus, finalidad,
                        clasificacion, condicionpago, clave, noamortizaciones, tasanormal, tasamoratoria, fechaentrega,
                        fechavencimiento, fechaprimerpago, fechadispersion, periododias, promotor, monto, fecha,
                        nosolicitud, reciprocidad)
  SELECT 1, 'TCOB', 'TCO', 'TCP', CASE WHEN l.grupo THEN (SELECT id FROM grupo WHERE nombre = 'GRUPO TCOB') ELSE 1 END,
         CASE l.letra WHEN 'M1' THEN 1 WHEN 'M2' THEN 2 ELSE 0 END,
         (SELECT id FROM cliente WHERE cliente.clave = l.clave), 3, 1, 1, 1, 'P' || l.clave, l.n, 40, 36,
         l.primera - l.periodo, l.primera + l.periodo * (l.n - 1), l.primera, l.primera - l.periodo, l.periodo, 'TCP',
         l.capital * l.n, l.primera - l.periodo - 2, CASE WHEN l.grupo THEN 99101 ELSE 99100 + length(l.letra) + ascii(l.letra) END,
         50
    FROM l
  RETURNING prestamoid, clave)
UPDATE l SET prestamoid = p.prestamoid FROM p WHERE p.clave = 'P' || l.clave;
INSERT INTO amortizacion (prestamoid, noamortizacion, fecha, saldo, capital, interesnormal, iva, total)
SELECT l.prestamoid, k, l.primera + l.periodo * (k - 1), l.capital * (l.n - k), l.capital, l.interes, l.iva,
       l.capital + l.interes + l.iva
  FROM l, generate_series(1, l.n) k;
UPDATE amortizacion SET fecha = current_date + 5 WHERE prestamoid = (SELECT prestamoid FROM l WHERE letra = 'X') AND noamortizacion = 3;
UPDATE prestamo SET fechavencimiento = current_date + 5 WHERE prestamoid = (SELECT prestamoid FROM l WHERE letra = 'X');
-- The two payments, at the cash desk on their days.
SELECT tap.abona((SELECT prestamoid FROM l WHERE letra = 'X'), 1, current_date - 40, 400, 100, 0, 16);
SELECT tap.abona((SELECT prestamoid FROM l WHERE letra = 'M1'), 1, current_date - 1, 500, 50, 0, 8);
CREATE TEMP TABLE t AS SELECT interno.ftasaivasucursal(1) AS iva;

-- The inquiry's lists.
SELECT results_eq($$SELECT referencia::text, saldo FROM fconsultaprestamos(' tcob01 ')$$,
                  $$VALUES ('PTCOB01', 2600.00)$$, 'a client key in lower case finds the loans; the balance is the unpaid principal');
SELECT results_eq($$SELECT prestamoid, nosolicitud, saldo FROM fconsultaprestamosgrupales((SELECT id FROM grupo WHERE nombre = 'GRUPO TCOB'))$$,
                  $$SELECT min(prestamoid), 99101, 1500.00 FROM l WHERE grupo$$,
                  'a group application goes by its lowest member loan and sums what its members owe');
SELECT results_eq($$SELECT c.clave::text, x.prestamoid, x.referencia::text, x.saldo
                      FROM (VALUES ('TCOB02'), ('TCOB03'), ('TCOB04')) c(clave)
                     CROSS JOIN LATERAL fconsultaprestamos(c.clave) x ORDER BY 1$$,
                  $$SELECT l.clave, l.prestamoid, 'P' || l.clave, v.saldo
                      FROM (VALUES ('M1', 500.00), ('M2', 1000.00), ('Y', 300.00)) v(letra, saldo)
                      JOIN l ON l.letra = v.letra ORDER BY 1$$,
                  'a group member''s own inquiry lists only its member loan, with what that loan owes');
SELECT results_eq($$SELECT nombre::text FROM fgrupoprestamo((SELECT prestamoid FROM l WHERE letra = 'M2'))$$,
                  $$VALUES ('GRUPO TCOB')$$, 'a member loan names its group');
SELECT is_empty($$SELECT * FROM fgrupoprestamo((SELECT prestamoid FROM l WHERE letra = 'X'))$$,
                'an individual loan has no group');

-- The amortisation table: days past due 40, two instalments overdue, default interest by the
-- shared rule.
SELECT results_eq($$SELECT noamortizacion, estatus, dias, capital - pagocapital, moratorio
                      FROM fconsultaamortizacion((SELECT prestamoid FROM l WHERE letra = 'X'))$$,
  $$VALUES (1, 'VENCIDA', 40, 600.00, interno.fmoratorio(600, 36, current_date - 40, current_date, 360)),
           (2, 'VENCIDA', 10, 1000.00, interno.fmoratorio(1000, 36, current_date - 10, current_date, 360)),
           (3, 'PENDIENTE', 0, 1000.00, 0::numeric)$$,
  'an instalment partly paid 40 days ago and one due 10 days ago are overdue with their default interest; the next is pending');
SELECT results_eq($$SELECT noamortizacion, estatus, capital, pagocapital, fechapago, dias
                      FROM fconsultaamortizaciongrupal((SELECT prestamoid FROM l WHERE letra = 'M2'))$$,
  $$VALUES (1, 'PENDIENTE', 1000.00, 500.00, current_date - 1, 0), (2, 'PENDIENTE', 1000.00, 0.00, NULL, 0)$$,
  'the group table sums its members whichever member loan is asked');
SELECT results_eq($$SELECT l.letra, x.* FROM l CROSS JOIN LATERAL interno.ftablaprestamos(ARRAY[l.prestamoid]) x
                     ORDER BY 1, 2$$,
                  $$SELECT l.letra, x.* FROM l CROSS JOIN LATERAL interno.ftablaprestamos(ARRAY[l.prestamoid, 0]) x
                     ORDER BY 1, 2$$,
  'a loan''s table read alone is the one its rows give when summed as members (paid, overdue, pending, old)');

-- What is owed at a date.
SELECT results_eq($$SELECT dia, a.capital, a.interes, a.moratorio, a.iva, a.total
                      FROM (VALUES (-10), (0), (5)) d(dia)
                     CROSS JOIN LATERAL scalculoabonod((SELECT prestamoid FROM l WHERE letra = 'X'),
                                                       (current_date + d.dia)::text) a ORDER BY dia$$,
  $$SELECT dia, c, i, m, round(v + m * t.iva / 100, 2), c + i + m + round(v + m * t.iva / 100, 2)
      FROM t, (VALUES (-10, 1600.00, 100.00, 18.00, 16.00), (0, 1600.00, 100.00, 34.00, 16.00),
                      (5, 2600.00, 200.00, 42.00, 32.00)) v(dia, c, i, m, v) ORDER BY dia$$,
  'owed at a date: the instalments due by then, default interest of the overdue ones, IVA on interest and default interest');
SELECT results_eq($$SELECT interes, moratorio FROM scalculoabonod((SELECT prestamoid FROM l WHERE letra = 'X'),
                                                                   to_char(current_date, 'DD/MM/YYYY'))$$,
  $$SELECT s.interes, s.moratorio FROM sconsultasaldoprestamos((SELECT cliente FROM prestamo WHERE clave = 'PTCOB01'),
                                                                to_char(current_date, 'DD/MM/YYYY')) s$$,
  'at today the interest and default interest are the cash desk''s');
SELECT results_eq($$SELECT capital, moratorio FROM scalculoabonod((SELECT prestamoid FROM l WHERE letra = 'X'),
                                                                   current_date::text)$$,
  $$SELECT sum(s.capital - s.pagocapital), sum(s.interesmoratorio - s.pagomoratorio)
      FROM samortizaciones((SELECT prestamoid FROM l WHERE letra = 'X')) s WHERE s.fecha <= current_date$$,
  'and the principal due and default interest are what the cash desk''s schedule shows');
SELECT results_eq($$SELECT capital, interes, moratorio, iva
                      FROM scalculoabonodgrupal((SELECT prestamoid FROM l WHERE letra = 'M1'), (current_date + 5)::text)$$,
  $$VALUES (500.00, 50.00, 0.00, 8.00)$$, 'the group owes what its members owe: M1 paid its instalment in advance');
SELECT throws_ok($$SELECT * FROM scalculoabonod(1, '31/02/2026')$$, 'P0001',
                 'La fecha de cálculo (31/02/2026) no es una fecha válida', 'an impossible date is refused');

-- The payment controls of a group.
SELECT results_eq($$SELECT nombre, monto, pago, sem1, sem2, sem3 FROM scontrolpagosgrupal((SELECT prestamoid FROM l WHERE letra = 'M2'))$$,
  $$VALUES ('VENCIMIENTO', '', '', to_char(current_date + 5, 'DD/MM/YYYY'), to_char(current_date + 12, 'DD/MM/YYYY'), ''),
           ('TOTAL GRUPO', '', '', '1116.00', '1116.00', ''),
           ('CLIENTE 2 COBRANZA', '1000.00', '558.00', '558.00', '0.00', ''),
           ('CLIENTE 3 COBRANZA', '1000.00', '558.00', '0.00', '0.00', '')$$,
  'the group payment control: due dates, the group''s totals, then what each member paid of each instalment');
SELECT results_eq($$SELECT grupo, integrantes, monto, capital FROM sgeneralesprestamogrupalcontrol((SELECT prestamoid FROM l WHERE letra = 'M1'))$$,
  $$VALUES ('GRUPO TCOB', '2', '2000.00', '2000.00')$$, 'the group heading sums its members');
SELECT results_eq($$SELECT nombre, prestamo, monto, grupo FROM sgeneralesprestamoindividual((SELECT prestamoid FROM l WHERE letra = 'X'))$$,
  $$VALUES ('CLIENTE 1 COBRANZA', 'PTCOB01', '3000.00', '')$$, 'the individual heading');
SELECT is((SELECT count(*)::integer FROM scontrolahorro((SELECT prestamoid FROM l WHERE letra = 'M1'))), 2,
          'the consignment control has a row per member');

-- The collection alert.
SELECT results_eq($$SELECT grupo, hora, capital, interes, iva, total FROM ralerta('tco', to_char(current_date + 5, 'DD/MM/YYYY'))$$,
  $$VALUES ('CLIENTE 1 COBRANZA', '', 1000.00, 100.00, 16.00, 1116.00), ('GRUPO TCOB', '09:30', 500.00, 50.00, 8.00, 558.00)$$,
  'a row per group application and per individual loan with what remains of the instalment due that day');
SELECT is((SELECT count(*)::integer FROM ralerta('TCP', to_char(current_date + 5, 'DD/MM/YYYY'))),
          (SELECT count(*)::integer FROM (SELECT * FROM ralerta('TCP', to_char(current_date + 5, 'DD/MM/YYYY'))) r),
          'the count the main window asks is the number of rows the alert shows');
SELECT results_eq($$SELECT d, (SELECT count(*)::integer FROM ralerta('TCO', d)) FROM (VALUES ('05/03/2024'), ('03/05/2024')) v(d)$$,
  $$VALUES ('05/03/2024', 1), ('03/05/2024', 0)$$, '"05/03/2024" is 5 March, whatever the server''s date style');
SELECT results_eq($$SELECT capital, interes, iva, total FROM ralerta('TCO', to_char(current_date - 40, 'DD/MM/YYYY'))$$,
  $$VALUES (600.00, 0.00, 0.00, 600.00)$$, 'an instalment partly paid shows what it still owes');
SELECT throws_ok($$SELECT * FROM ralerta('TCO', '2024-03-05')$$, 'P0001',
                 'La fecha de la alerta (2024-03-05) no es una fecha válida', 'the alert reads its date day first only');

-- The reassignment of a portfolio.
SELECT throws_ok(format('SELECT pcambiapromotorcartera(%L, %L)', o, d), 'P0001', m, m)
  FROM (VALUES ('', 'PR2', 'Seleccione el promotor de origen'), ('PR2', ' ', 'Seleccione el promotor de destino'),
               ('PR2', 'pr2', 'El promotor de origen y el de destino son el mismo (PR2): seleccione otro destino'),
               ('ZZZ', 'PR2', 'El promotor de origen ZZZ no existe'),
               ('PR2', 'ZZZ', 'El promotor de destino ZZZ no existe')) v(o, d, m);
CREATE TEMP TABLE antes AS SELECT prestamoid, promotor, estatus FROM prestamo;
DO $$ BEGIN
  EXECUTE format('CREATE ROLE tap_sin506 LOGIN IN ROLE zafre_usuarios, %I', interno.frolmodulo(800));
  EXECUTE format('CREATE ROLE tap_con506 LOGIN IN ROLE zafre_usuarios, %I', interno.frolmodulo(506));
END $$;
CREATE FUNCTION pg_temp.como(p_usuario text, p_sql text) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
  v_resultado text;
  v_ruta text := current_setting('search_path');
BEGIN
  EXECUTE format('SET SESSION AUTHORIZATION %I', p_usuario);
  BEGIN
    EXECUTE 'SET search_path = public, centro';
    EXECUTE p_sql INTO v_resultado;
  EXCEPTION WHEN OTHERS THEN
    v_resultado := SQLERRM;
  END;
  RESET SESSION AUTHORIZATION;
  PERFORM set_config('search_path', v_ruta, false);
  RETURN v_resultado;
END;
$$;
SELECT matches(pg_temp.como('tap_sin506', 'SELECT pcambiapromotorcartera(''PR3'', ''PR2'')::text'),
               'pcambiapromotorcartera', 'a user without module 506 cannot move a portfolio');
SELECT is(pg_temp.como('tap_con506', 'SELECT pcambiapromotorcartera(''PR3'', ''PR2'')::text'),
          (SELECT count(*)::text FROM antes WHERE promotor = 'PR3' AND estatus IN (3, 4)),
          'with module 506 the loans in force and overdue move and are counted');
SELECT ok((SELECT count(*) FROM antes WHERE promotor = 'PR3' AND estatus IN (3, 4)) > 0, 'the demo promoter had some');
SELECT is_empty($$SELECT a.prestamoid FROM antes a JOIN prestamo p USING (prestamoid)
                   WHERE p.promotor IS DISTINCT FROM CASE WHEN a.promotor = 'PR3' AND a.estatus IN (3, 4) THEN 'PR2'
                                                          ELSE a.promotor END$$,
                'only those move: applications, settled and cancelled loans keep their promoter');

SELECT * FROM finish();
ROLLBACK;
