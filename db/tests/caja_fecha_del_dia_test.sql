-- The cash desk registers today's movements only: a deposit, withdrawal, disbursement or loan
-- payment a teller sends with another date is refused, whatever folio it goes under, and leaves
-- nothing written; a payment dated back would settle less default interest than the day owes,
-- a deposit dated back would earn the days it was not there. The server's administrator, who
-- loads past history, may still date a movement back. The teller is the demo's CAJERO (series
-- CJ1), logged in as the program does.
BEGIN;
SELECT plan(19);

\ir apoyo/folios.sql

-- Runs a folio's statements in order as a demo user logged in with his series (the server's
-- administrator, postgres, logs in to nothing), then closes the folio as its commit would;
-- returns the folio's number. A refusal aborts the caller's subtransaction, and with it the
-- user's session authorization and everything the statements wrote.
CREATE FUNCTION pg_temp.como(p_rol text, p_serie text, p_sentencias text[]) RETURNS bigint LANGUAGE plpgsql AS $$
DECLARE
  v_sentencia text;
BEGIN
  EXECUTE format('SET SESSION AUTHORIZATION %I', p_rol);
  IF p_serie IS NOT NULL AND flogin(1, p_serie) <> 1 THEN
    RAISE EXCEPTION 'el sistema no aceptó la sesión de %', p_rol;
  END IF;
  PERFORM set_config('prueba.folio', utransaccionid(1)::text, true);
  FOREACH v_sentencia IN ARRAY p_sentencias LOOP
    EXECUTE v_sentencia;
  END LOOP;
  RESET SESSION AUTHORIZATION;
  PERFORM tap.al_confirmar_prestamos();
  RETURN current_setting('prueba.folio')::bigint;
END;
$$;

-- What the cash desk has written: folios, movements, payments, count lines, balances, the
-- instalments' payments and the loans' statuses.
CREATE FUNCTION pg_temp.huella() RETURNS text LANGUAGE sql AS $$
  SELECT concat_ws('|', (SELECT count(*) FROM foliocaja), (SELECT count(*) FROM movimiento), (SELECT count(*) FROM abono),
                   (SELECT count(*) FROM tabulacion), (SELECT sum(saldo) FROM contrato),
                   (SELECT sum(pagocapital + pagointeres + pagomoratorio + pagoiva) FROM amortizacion),
                   (SELECT sum(interesmoratorio) FROM amortizacion), (SELECT string_agg(estatus::text, ',' ORDER BY prestamoid) FROM prestamo));
$$;

-- The demo's data: client 24's "AA" account and its loan IND000010, overdue, whose oldest unpaid
-- instalment owes default interest today; client 8's authorised loan IND000002 and "AA" account.
CREATE TEMP TABLE d AS
SELECT (SELECT c.contratoid FROM contrato c WHERE c.clienteid = 24 AND c.producto = 'AA') AS ahorro24,
       (SELECT p.prestamoid FROM prestamo p WHERE p.clave = 'IND000010') AS vencido,
       (SELECT c.contratoid FROM contrato c WHERE c.clienteid = 8 AND c.producto = 'AA') AS ahorro8,
       (SELECT p.prestamoid FROM prestamo p WHERE p.clave = 'IND000002') AS autorizado,
       (SELECT p.monto FROM prestamo p WHERE p.clave = 'IND000002') AS monto;
CREATE TEMP TABLE cuota AS
SELECT a.* FROM amortizacion a
 WHERE a.prestamoid = (SELECT vencido FROM d) AND a.pagocapital = 0 ORDER BY a.noamortizacion LIMIT 1;
SELECT ok((SELECT s.interesmoratorio - s.pagomoratorio FROM interno.famortizacionesal((SELECT vencido FROM d), current_date) s
            WHERE s.amortizacionid = (SELECT amortizacionid FROM cuota)) > 0,
          'the overdue instalment owes default interest today');

-- One folio of each writer, by the date its movement is given ($1): the movement, what goes with
-- it, the count of its cash.
CREATE TEMP TABLE folio (escrito text, sentencias text[]);
INSERT INTO folio
SELECT 'deposit', ARRAY[
  format($$SELECT fdeposito(current_setting('prueba.folio')::bigint, 24, 0, %s, 'CJ1', $1, 'AA', 100, 0, 'DEPOSITO')$$,
         d.ahorro24),
  $$SELECT itabulacion(1, 15, 1, 100, 100, '', '', '', current_setting('prueba.folio')::bigint)$$]
  FROM d
UNION ALL
SELECT 'withdrawal', ARRAY[
  format($$SELECT fretiro(current_setting('prueba.folio')::bigint, 24, 0, %s, 'CJ1', $1, 'AA', 100, 0, 'RETIRO', '')$$,
         d.ahorro24),
  $$SELECT itabulacion(1, 15, -1, 100, -100, '', '', '', current_setting('prueba.folio')::bigint)$$]
  FROM d
UNION ALL
SELECT 'disbursement', ARRAY[
  format($$SELECT fdispersacredito(current_setting('prueba.folio')::bigint, 8, 0, %s, 'CJ1', $1, 'AA', 0, 0, %s, %s)$$,
         d.ahorro8, d.autorizado, d.monto)]
  FROM d
UNION ALL
SELECT 'payment', ARRAY[
  format($$SELECT fabonoprestamo(current_setting('prueba.folio')::bigint, 24, 0, 0, %s, 'CJ1', $1, %s, %s, 0, %s, %s, %s, 0)$$,
         c.prestamoid, c.capital, c.interesnormal, c.iva, c.capital + c.interesnormal + c.iva,
         c.capital + c.interesnormal + c.iva),
  format($$SELECT uamortizacion(%s, %s, %s, 0, %s, 0, 0, 0)$$, c.amortizacionid, c.capital, c.interesnormal, c.iva),
  format($$SELECT itabulacion(1, 15, 1, %s, %s, '', '', '', current_setting('prueba.folio')::bigint)$$,
         c.capital + c.interesnormal + c.iva, c.capital + c.interesnormal + c.iva)]
  FROM cuota c;

-- The folio's statements with its date in place.
CREATE FUNCTION pg_temp.fechado(p_escrito text, p_fecha date) RETURNS text[] LANGUAGE sql AS $$
  SELECT array_agg(replace(s, '$1', quote_literal(to_char(p_fecha, 'YYYY-MM-DD'))) ORDER BY n)
    FROM folio f, unnest(f.sentencias) WITH ORDINALITY u(s, n) WHERE f.escrito = p_escrito;
$$;

-- Dated back by the teller: yesterday, and the payment on the instalment's own due date (the
-- default interest it would have erased). Each refused with both dates, nothing written.
CREATE TEMP TABLE atrasado (escrito text, fecha date, que text);
INSERT INTO atrasado VALUES
  ('deposit',      current_date - 1, 'fecha del depósito'),
  ('withdrawal',   current_date - 1, 'fecha del retiro'),
  ('disbursement', current_date - 1, 'fecha de la dispersión'),
  ('payment',      current_date - 1, 'fecha del abono'),
  ('payment',      (SELECT fecha FROM cuota), 'fecha del abono');
CREATE TEMP TABLE antes AS SELECT pg_temp.huella() AS h;
SELECT throws_ok(format('SELECT pg_temp.como(%L, %L, %L)', 'CAJERO', 'CJ1', pg_temp.fechado(a.escrito, a.fecha)),
                 'P0001',
                 format('La %s (%s) no es la de hoy (%s): los movimientos de caja se registran con la fecha del día del servidor; revise la fecha del equipo y vuelva a registrar la operación',
                        a.que, to_char(a.fecha, 'DD/MM/YYYY'), to_char(current_date, 'DD/MM/YYYY')),
                 format('a %s dated %s by the teller is refused naming both dates', a.escrito,
                        CASE WHEN a.fecha = current_date - 1 THEN 'yesterday' ELSE 'on the instalment''s due date' END))
  FROM atrasado a;
SELECT is(session_user::text, 'postgres', 'the refusals leave the test''s own session');
SELECT is(pg_temp.huella(), (SELECT h FROM antes), 'and nothing of them is written');

-- Nor under a folio its cash count opened: the count line has no date, the movement brings it.
SELECT throws_ok(format('SELECT pg_temp.como(%L, %L, %L)', 'CAJERO', 'CJ1', ARRAY[
  $$SELECT itabulacion(1, 15, 1, 100, 100, '', '', '', current_setting('prueba.folio')::bigint)$$,
  format($$SELECT fdeposito(current_setting('prueba.folio')::bigint, 24, 0, %s, 'CJ1', %L, 'AA', 100, 0, 'DEPOSITO')$$,
         (SELECT ahorro24 FROM d), current_date - 1)]),
  'P0001',
  format('La fecha del depósito (%s) no es la de hoy (%s): los movimientos de caja se registran con la fecha del día del servidor; revise la fecha del equipo y vuelva a registrar la operación',
         to_char(current_date - 1, 'DD/MM/YYYY'), to_char(current_date, 'DD/MM/YYYY')),
  'a deposit dated back under a folio its cash count opened is refused');
SELECT is(pg_temp.huella(), (SELECT h FROM antes), 'and nothing of it is written');

-- Dated today by the teller: each registered, under a folio of today.
CREATE TEMP TABLE hoy AS
SELECT f.escrito, pg_temp.como('CAJERO', 'CJ1', pg_temp.fechado(f.escrito, current_date)) AS folio
  FROM folio f;
SELECT results_eq(
  $$SELECT h.escrito, f.fecha, f.serie::text, f.poliza IS NOT NULL FROM hoy h JOIN foliocaja f USING (folio) ORDER BY h.escrito$$,
  $$VALUES ('deposit', current_date, 'CJ1', true), ('disbursement', current_date, 'CJ1', true),
           ('payment', current_date, 'CJ1', true), ('withdrawal', current_date, 'CJ1', true)$$,
  'a deposit, a withdrawal, a disbursement and a payment dated today by the teller are registered and closed');
SELECT results_eq(
  $$SELECT m.tipo::text, m.fecha, m.deposito, m.retiro FROM movimiento m WHERE m.folio IN (SELECT folio FROM hoy) ORDER BY m.tipo$$,
  format($$VALUES ('DE', current_date, 100.00, 0.00), ('DI', current_date, %s, 0.00), ('RE', current_date, 0.00, 100.00)$$,
         (SELECT monto FROM d)),
  'with their movements of today');
SELECT is((SELECT estatus FROM prestamo WHERE prestamoid = (SELECT autorizado FROM d)), 3, 'the loan disbursed is in force');
SELECT results_eq(
  $$SELECT b.fecha, a.fechapago, a.pagocapital, a.interesmoratorio - a.pagomoratorio > 0
      FROM abono b, amortizacion a
     WHERE b.folio = (SELECT folio FROM hoy WHERE escrito = 'payment') AND a.amortizacionid = (SELECT amortizacionid FROM cuota)$$,
  $$SELECT current_date, current_date, (SELECT capital FROM cuota), true$$,
  'the payment of today pays the instalment and leaves its default interest owed');

-- The server's administrator loads history: a movement of each writer dated back is accepted.
-- A loan's payments keep their order, so the payment goes on a loan not paid since.
CREATE TEMP TABLE historia AS
SELECT f.escrito, pg_temp.como('postgres', NULL, pg_temp.fechado(f.escrito, current_date - 1)) AS folio
  FROM folio f WHERE f.escrito IN ('deposit', 'withdrawal');
SELECT results_eq(
  $$SELECT h.escrito, f.fecha, f.poliza IS NOT NULL FROM historia h JOIN foliocaja f USING (folio) ORDER BY h.escrito$$,
  $$VALUES ('deposit', current_date - 1, true), ('withdrawal', current_date - 1, true)$$,
  'the administrator''s deposit and withdrawal dated yesterday are registered');
-- A second authorised loan and an overdue one of its own, for the administrator's disbursement
-- and payment.
CREATE TEMP TABLE d2 AS
SELECT (SELECT p.prestamoid FROM prestamo p WHERE p.clave = 'CAP000001') AS autorizado,
       (SELECT p.cliente FROM prestamo p WHERE p.clave = 'CAP000001') AS cliente,
       (SELECT p.monto FROM prestamo p WHERE p.clave = 'CAP000001') AS monto,
       (SELECT c.contratoid FROM contrato c JOIN prestamo p ON p.cliente = c.clienteid
         WHERE p.clave = 'CAP000001' AND c.producto = 'AA') AS ahorro;
SELECT lives_ok(format('SELECT pg_temp.como(%L, NULL, %L)', 'postgres', ARRAY[
  format($$SELECT fdispersacredito(current_setting('prueba.folio')::bigint, %s, 0, %s, 'CJ1', %L, 'AA', 0, 0, %s, %s)$$,
         d2.cliente, d2.ahorro, current_date - 1, d2.autorizado, d2.monto)]), 'the administrator''s disbursement dated yesterday is registered')
  FROM d2;
SELECT is((SELECT fechadispersion FROM prestamo WHERE prestamoid = (SELECT autorizado FROM d2)), current_date - 1,
          'and the loan is in force from yesterday');
CREATE TEMP TABLE cuota2 AS
SELECT a.* FROM amortizacion a
 WHERE a.prestamoid = (SELECT p.prestamoid FROM prestamo p WHERE p.clave = 'CAP000005') AND a.pagocapital = 0
 ORDER BY a.noamortizacion LIMIT 1;
SELECT lives_ok(format('SELECT pg_temp.como(%L, NULL, %L)', 'postgres', ARRAY[
  format($$SELECT fabonoprestamo(current_setting('prueba.folio')::bigint, %s, 0, 0, %s, 'CJ1', %L, %s, %s, 0, %s, %s, %s, 0)$$,
         p.cliente, c.prestamoid, c.fecha, c.capital, c.interesnormal, c.iva, c.capital + c.interesnormal + c.iva,
         c.capital + c.interesnormal + c.iva),
  format($$SELECT uamortizacion(%s, %s, %s, 0, %s, 0, 0, 0)$$, c.amortizacionid, c.capital, c.interesnormal, c.iva),
  format($$SELECT itabulacion(1, 15, 1, %s, %s, '', '', '', current_setting('prueba.folio')::bigint)$$,
         c.capital + c.interesnormal + c.iva, c.capital + c.interesnormal + c.iva)]),
  'the administrator''s payment on the instalment''s due date is registered')
  FROM cuota2 c JOIN prestamo p USING (prestamoid);
SELECT results_eq(
  $$SELECT b.fecha, a.pagocapital FROM abono b JOIN amortizacion a USING (prestamoid)
     WHERE a.amortizacionid = (SELECT amortizacionid FROM cuota2) AND b.abonoid = (SELECT max(abonoid) FROM abono)$$,
  $$SELECT fecha, capital FROM cuota2$$,
  'dated on that day');

SELECT * FROM finish();
ROLLBACK;
