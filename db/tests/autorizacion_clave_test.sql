-- The key of an authorisation reaches only a user who grants authorisations (module 316) and the
-- teller he tells it to: no reader hands it to the cash desk, whose teller types it and whose
-- withdrawal or rebate the server checks against it. The demo's users, each logged in as the
-- program does: ADMIN grants, CAJERO (series CJ1, the cash desk's modules, not 316) pays out.
BEGIN;
SELECT plan(20);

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

-- An "AA" account of client 6 holding 150,000.00 and the teller's withdrawal of 100,000.00 from it.
\ir apoyo/retiro_mayor.sql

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

-- A rebate: ADMIN grants 1.00 of normal interest on client 6's loan in force; the teller pays an
-- instalment of it rebating that much and spends the authorisation in the same transaction, as the
-- individual payment window does, with the key he typed (NULL: the call by id alone).
CREATE TEMP TABLE cuota AS
  SELECT a.* FROM amortizacion a
   WHERE a.prestamoid = (SELECT prestamoid FROM prestamo WHERE cliente = 6 AND estatus IN (3, 4) ORDER BY prestamoid LIMIT 1)
     AND a.interesnormal - a.pagointeres >= 2
   ORDER BY a.noamortizacion LIMIT 1;
GRANT SELECT ON cuota TO zafre_usuarios;
CREATE TEMP TABLE rebaja AS
  SELECT pg_temp.como('ADMIN', 'ADM', format($$SELECT iautorizacion(%s, 'ADM', to_char(current_date, 'DD/MM/YYYY'), 1, 0,
                                                                    0, 'BONIFICACION', 0)$$,
                                             (SELECT prestamoid FROM cuota)))::integer AS id;
ALTER TABLE rebaja ADD COLUMN dicha text;
UPDATE rebaja SET dicha = pg_temp.como('ADMIN', 'ADM', format('SELECT clave FROM sautorizacion(%s::bigint)', id));
GRANT SELECT ON rebaja TO zafre_usuarios;
CREATE FUNCTION pg_temp.abona(p_clave text) RETURNS bigint LANGUAGE plpgsql AS $$
DECLARE
  v_a cuota := (SELECT c FROM cuota c);
  v_interes numeric := v_a.interesnormal - v_a.pagointeres - 1;
  v_folio bigint := utransaccionid(1);
  v_abono bigint;
BEGIN
  v_abono := fabonoprestamo(v_folio, 6, 0, 0, v_a.prestamoid, 'CJ1', current_date::text, 0, v_interes, 0, 0, v_interes,
                            v_interes, 0);
  PERFORM uamortizacion(v_a.amortizacionid, v_a.pagocapital, v_a.interesnormal, v_a.pagomoratorio, v_a.pagoiva,
                        v_a.pagoivamoratorio, v_a.bonificacionnormal + 1, v_a.bonificacionmoratoria);
  IF p_clave IS NULL THEN
    PERFORM uautorizacionestatus((SELECT id FROM rebaja));
  ELSE
    PERFORM uautorizacionestatus((SELECT id FROM rebaja), p_clave);
  END IF;
  PERFORM itabulacion(1, 15, 1, v_interes, v_interes, '', '', '', v_folio);
  -- The commit's checks of the rebate and of the authorisation spent, named in the branch's
  -- schema, which the teller does not see (the withdrawal above left its folio without a count).
  RESET SESSION AUTHORIZATION;
  SET CONSTRAINTS centro.autorizacion_uso, centro.abonoamortizacion_bonificacion IMMEDIATE;
  SET CONSTRAINTS centro.autorizacion_uso, centro.abonoamortizacion_bonificacion DEFERRED;
  RETURN v_abono;
END;
$$;

CREATE TEMP TABLE gasto (caso text, clave text, esperado text);
INSERT INTO gasto VALUES
  ('by its id alone', NULL,
   'No ha especificado la clave de la autorización {id}: capture la que le dio quien la otorgó'),
  ('with the key he read by its id',
   pg_temp.como('CAJERO', 'CJ1', format('SELECT coalesce(clave, '''') FROM sautorizacion(%s::bigint)', (SELECT id FROM rebaja))),
   'No ha especificado la clave de la autorización {id}: capture la que le dio quien la otorgó'),
  ('with the key of another authorisation', (SELECT vista FROM otorgada),
   'La clave capturada no es la de la autorización {id}: verifíquela con quien la otorgó');
SELECT results_eq(
  $$SELECT caso, pg_temp.como('CAJERO', 'CJ1', format('SELECT pg_temp.abona(%L)', clave)) FROM gasto ORDER BY caso$$,
  $$SELECT caso, replace(esperado, '{id}', (SELECT id FROM rebaja)::text) FROM gasto ORDER BY caso$$,
  'a teller''s payment spending a rebate''s authorisation without the key he was told is refused');
SELECT results_eq(
  $$SELECT a.estatus, a.abonoid, (SELECT x.bonificacionnormal FROM amortizacion x WHERE x.amortizacionid = c.amortizacionid)
      FROM autorizacion a, cuota c WHERE a.autorizacionid = (SELECT id FROM rebaja)$$,
  $$SELECT 0, NULL::bigint, (SELECT bonificacionnormal FROM cuota)$$,
  'and the authorisation stays pending, the instalment not rebated');

-- The honest path: the key the supervisor told him, typed as he may type it.
CREATE TEMP TABLE pagado AS
  SELECT pg_temp.como('CAJERO', 'CJ1', format('SELECT pg_temp.abona(%L)', ' ' || lower((SELECT dicha FROM rebaja)) || ' '))
    AS abono;
SELECT ok((SELECT abono FROM pagado) ~ '^\d+$', 'the payment with its rebate and the key he was told is registered');
SELECT results_eq(
  $$SELECT a.estatus, a.usuariouso::text, a.abonoid::text,
           (SELECT x.bonificacionnormal - c.bonificacionnormal FROM amortizacion x WHERE x.amortizacionid = c.amortizacionid)
      FROM autorizacion a, cuota c WHERE a.autorizacionid = (SELECT id FROM rebaja)$$,
  $$SELECT 1, 'CAJERO', (SELECT abono FROM pagado), 1.00$$,
  'and spends the authorisation, bound to the payment that rebates it');
SELECT is(pg_temp.como('CAJERO', 'CJ1', format('SELECT uautorizacionestatus(%s, %L)', (SELECT id FROM rebaja),
                                               (SELECT dicha FROM rebaja))),
          'La autorización ya fue utilizada: no puede usarse otra vez', 'once, even with its key');

-- Keys from the server's cryptographic source: two drawn in a row from the same seed of random()
-- differ (a seeded random() would draw the same key twice, and whoever saw a few keys could
-- foretell the next), each of eight letters of the alphabet a teller reads back without doubt;
-- so are the keys the writer grants.
CREATE TEMP TABLE sembrada AS
  SELECT i, (SELECT interno.fclaveautorizacion() FROM (SELECT setseed(0.5)) s WHERE i > 0) AS clave FROM generate_series(1, 2) i;
SELECT results_eq($$SELECT count(DISTINCT clave), bool_and(clave ~ '^[A-HJ-NP-Z2-9]{8}$') FROM sembrada$$,
                  $$VALUES (2::bigint, true)$$,
                  'two keys drawn in a row after the same seed differ, each of eight readable letters');
SELECT is((SELECT count(*) FROM autorizacion WHERE clave !~ '^[A-HJ-NP-Z2-9]{8}$'), 0::bigint,
          'every key granted is of eight readable letters');

-- Every wrong key a teller tries leaves its line in the server's log, for the administrator:
-- who, and what he typed for what. The tries above: another authorisation's key for the rebate;
-- below: a key for a withdrawal and a look-up by a key that opens nothing.
UPDATE contrato SET saldo = 150000 WHERE contratoid = (SELECT id FROM ct);
SELECT is(pg_temp.como('CAJERO', 'CJ1', pg_temp.retiro('ZZZZ2222')),
          'El retiro requiere autorización: no existe la clave de autorización ZZZZ2222', 'a withdrawal with a wrong key is refused');
SELECT is(pg_temp.como('CAJERO', 'CJ1', $$SELECT count(*) FROM sautorizacion('qqqq3333')$$), '0',
          'a look-up by a wrong key finds nothing');
-- The log's process writes what it is sent a moment later: read until the last try's line is
-- there (its lines arrive in order), ten seconds at most.
CREATE FUNCTION pg_temp.bitacora() RETURNS text LANGUAGE plpgsql AS $$
DECLARE
  v text;
BEGIN
  FOR i IN 1 .. 100 LOOP
    SELECT string_agg(pg_read_file(current_setting('log_directory') || '/' || f), '' ORDER BY f) INTO v
      FROM pg_ls_dir(current_setting('log_directory')) f;
    EXIT WHEN v LIKE '%tecleó "qqqq3333" para buscar una autorización por su clave%';
    PERFORM pg_sleep(0.1);
  END LOOP;
  RETURN v;
END;
$$;
CREATE TEMP TABLE bitacora AS SELECT pg_temp.bitacora() AS texto;
SELECT ok((SELECT texto FROM bitacora) LIKE format('%%Clave de autorización equivocada: el usuario CAJERO (serie CJ1), desde %%, tecleó "%s" para la autorización %s%%',
                                                    (SELECT vista FROM otorgada), (SELECT id FROM rebaja)),
          'the log names the teller, the key he typed and the authorisation it was tried on');
SELECT ok((SELECT texto FROM bitacora) LIKE '%Clave de autorización equivocada: el usuario CAJERO (serie CJ1), desde %, tecleó "ZZZZ2222" para el retiro del cliente 6%',
          'and the withdrawal''s');
SELECT ok((SELECT texto FROM bitacora) LIKE '%Clave de autorización equivocada: el usuario CAJERO (serie CJ1), desde %, tecleó "qqqq3333" para buscar una autorización por su clave%',
          'and the look-up''s');

SELECT * FROM finish();
ROLLBACK;
