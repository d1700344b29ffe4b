-- The key of an authorisation reaches only a user who grants authorisations (module 316) and the
-- teller he tells it to: no reader hands it to the cash desk, whose teller types it and whose
-- withdrawal the server checks against it. The demo's users, each logged in as the program does:
-- ADMIN grants, CAJERO (series CJ1, the cash desk's modules, not 316) pays out.
BEGIN;
SELECT plan(8);

-- The first cell of a statement of a demo user logged in with his series, as text; the refusal's
-- message when it is refused (and then nothing of it stays).
CREATE FUNCTION pg_temp.como(p_rol text, p_serie text, p_sql text) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
  v text;
BEGIN
  EXECUTE format('SET SESSION AUTHORIZATION %I', p_rol);
  IF flogin(1, p_serie) <> 1 THEN
    RAISE EXCEPTION 'el sistema no aceptó la sesión de %', p_rol;
  END IF;
  EXECUTE format('SELECT (%s)::text', p_sql) INTO v;
  RESET SESSION AUTHORIZATION;
  RETURN v;
EXCEPTION WHEN OTHERS THEN
  RETURN SQLERRM;
END;
$$;

-- An "AA" account of client 6 holding 150,000.00; the branch pays up to 20,000.00 without an
-- authorisation.
CREATE TEMP TABLE ct AS
  SELECT icontrato(1, 'ADM', 'AA', 0, 6, 'ADM', 0, 0, current_date::text, current_date::text, 0, 0, 0,
                   current_date::text, 0, 0, 0, 1) AS id;
UPDATE contrato SET saldo = 150000 WHERE contratoid = (SELECT id FROM ct);
-- The teller's withdrawal of 100,000.00 from it under a folio of his own, with a key.
CREATE FUNCTION pg_temp.retiro(p_clave text) RETURNS text LANGUAGE sql AS $$
  SELECT format('SELECT fretiro(utransaccionid(1), 6, 0, %s, %L, current_date::text, %L, 100000, 0, %L, %L)',
                (SELECT id FROM ct), 'CJ1', 'AA', 'RETIRO MAYOR', p_clave);
$$;

CREATE TEMP TABLE otorgada AS
  SELECT pg_temp.como('ADMIN', 'ADM', $$SELECT iautorizacion(0, 'ADM', to_char(current_date, 'DD/MM/YYYY'), 0, 0, 0,
                                                              'RETIRO MAYOR', 0)$$)::integer AS id;
ALTER TABLE otorgada ADD COLUMN vista text;
UPDATE otorgada SET vista = pg_temp.como('ADMIN', 'ADM', format('SELECT clave FROM sautorizacion(%s::bigint)', id));
SELECT is((SELECT vista FROM otorgada), (SELECT clave::text FROM autorizacion WHERE autorizacionid = (SELECT id FROM otorgada)),
          'the user who grants an authorisation is shown its key');

-- The teller.
SELECT is(pg_temp.como('CAJERO', 'CJ1', format('SELECT coalesce(clave, ''(ninguna)'') FROM sautorizacion(%s::bigint)',
                                                (SELECT id FROM otorgada))),
          '(ninguna)', 'a teller reading a pending authorisation by its id gets no key');
SELECT is(pg_temp.como('CAJERO', 'CJ1', format('SELECT count(a.clave) FROM generate_series(1, %s) i, sautorizacion(i::bigint) a',
                                                (SELECT max(autorizacionid) FROM autorizacion))),
          '0', 'nor the key of any other, pending or used, however he counts the ids');
SELECT is(pg_temp.como('CAJERO', 'CJ1', format('SELECT a.autorizacionid || ''|'' || a.estatus || ''|'' || coalesce(a.clave, ''(ninguna)'')
                                                  FROM sautorizacion(%L) a', ' ' || lower((SELECT vista FROM otorgada)))),
          (SELECT id FROM otorgada) || '|0|(ninguna)',
          'the key he types finds its authorisation, unused, and is not echoed back');
SELECT is(pg_temp.como('CAJERO', 'CJ1',
                       pg_temp.retiro(pg_temp.como('CAJERO', 'CJ1', format('SELECT coalesce(clave, '''') FROM sautorizacion(%s::bigint)',
                                                                           (SELECT id FROM otorgada))))),
          'El retiro requiere autorización: capture la clave de una autorización de retiro',
          'so a withdrawal of five times the limit with the key he read is refused');
SELECT is((SELECT estatus FROM autorizacion WHERE autorizacionid = (SELECT id FROM otorgada)), 0,
          'and the authorisation stays unused');

-- The honest path: the key the supervisor tells him, typed.
SELECT ok(pg_temp.como('CAJERO', 'CJ1', pg_temp.retiro((SELECT vista FROM otorgada))) ~ '^\d+$',
          'the withdrawal with the key the supervisor told him is registered');
SELECT results_eq(
  $$SELECT a.estatus, a.usuariouso::text, m.contratoid, m.retiro FROM autorizacion a JOIN movimiento m USING (movimientoid)
     WHERE a.autorizacionid = (SELECT id FROM otorgada)$$,
  $$SELECT 1, 'CAJERO', (SELECT id FROM ct), 100000.00$$,
  'and spends the authorisation, bound to it');

SELECT * FROM finish();
ROLLBACK;
