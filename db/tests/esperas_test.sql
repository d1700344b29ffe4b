-- The watcher of lock waits over real sessions of the demo's users (flogin first, as the program
-- does), opened beside the test's own: it follows a wait to the sessions that hold what it waits
-- for, those of a row several share included, and ends them one after another, never the session
-- that waits nor a superuser's; it counts short holds within the minute; and a writer refused at
-- the bound names the holders of the row. The looks are kept to the test's own waiting sessions.
BEGIN;
SELECT plan(18);
CREATE EXTENSION IF NOT EXISTS dblink SCHEMA tap;

CREATE TEMP TABLE sesion (nombre text PRIMARY KEY, pid integer);
CREATE FUNCTION pg_temp.abre(p_nombre text, p_login text, p_serie text) RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_pid integer;
BEGIN
  -- A user's session logged in as the program does, its idle limit off, its server process noted.
  PERFORM tap.dblink_connect(p_nombre, format('host=%s port=%s dbname=%s user=%s options=''-c search_path=public,centro''',
                                              split_part(current_setting('unix_socket_directories'), ',', 1),
                                              current_setting('port'), current_database(), p_login));
  PERFORM tap.dblink_exec(p_nombre, 'SET idle_in_transaction_session_timeout = 0');
  IF p_serie IS NOT NULL THEN
    PERFORM * FROM tap.dblink(p_nombre, format('SELECT flogin(1, %L)', p_serie)) t(r integer);
  END IF;
  SELECT t.p INTO v_pid FROM tap.dblink(p_nombre, 'SELECT pg_backend_pid()') t(p integer);
  INSERT INTO sesion VALUES (p_nombre, v_pid);
  RETURN v_pid;
END;
$$;
CREATE FUNCTION pg_temp.pid(p_nombre text) RETURNS integer LANGUAGE sql AS $$ SELECT pid FROM sesion WHERE nombre = p_nombre $$;
CREATE FUNCTION pg_temp.viva(p_nombre text) RETURNS boolean LANGUAGE plpgsql AS $$
BEGIN
  PERFORM pg_stat_clear_snapshot();
  RETURN EXISTS (SELECT 1 FROM pg_stat_activity a WHERE a.pid = pg_temp.pid(p_nombre));
END;
$$;
CREATE FUNCTION pg_temp.espera(p_nombre text) RETURNS boolean LANGUAGE plpgsql AS $$
DECLARE
  i integer;
BEGIN
  -- True once the session waits for a lock (up to 5 seconds).
  FOR i IN 1 .. 50 LOOP
    IF EXISTS (SELECT 1 FROM pg_locks l WHERE l.pid = pg_temp.pid(p_nombre) AND NOT l.granted) THEN
      RETURN true;
    END IF;
    PERFORM pg_sleep(0.1);
  END LOOP;
  RETURN false;
END;
$$;
CREATE FUNCTION pg_temp.vivas() RETURNS bigint LANGUAGE plpgsql AS $$
BEGIN
  PERFORM pg_stat_clear_snapshot();
  RETURN (SELECT count(*) FROM sesion s JOIN pg_stat_activity a ON a.pid = s.pid);
END;
$$;
CREATE FUNCTION pg_temp.vigila(p_nombres text[], p_terminar integer DEFAULT 1, p_veces integer DEFAULT 10)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_estado jsonb := '{}';
  v_solo integer[] := ARRAY(SELECT s.pid FROM sesion s WHERE s.nombre = ANY (p_nombres));
  v_vivas bigint := pg_temp.vivas();
  i integer;
BEGIN
  -- Looks of the watcher with no bound, kept to the given sessions' waits, until it has ended
  -- p_terminar sessions or none of them waits any more (p_veces looks at most, a fifth of a second
  -- apart); how many looks it took.
  FOR i IN 1 .. p_veces LOOP
    v_estado := interno.fvigilaesperas(v_estado, '0 seconds', v_solo);
    PERFORM pg_sleep(0.2);
    IF pg_temp.vivas() <= v_vivas - p_terminar
       OR NOT EXISTS (SELECT 1 FROM pg_locks l WHERE l.pid = ANY (v_solo) AND NOT l.granted) THEN
      RETURN i;
    END IF;
  END LOOP;
  RETURN p_veces;
END;
$$;
CREATE FUNCTION pg_temp.resultado(p_nombre text) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
  v text;
BEGIN
  -- What the statement sent to a session answered (or its error); the connection is then free.
  SELECT t.r::text INTO v FROM tap.dblink_get_result(p_nombre) t(r boolean);
  PERFORM * FROM tap.dblink_get_result(p_nombre) t(r boolean);
  RETURN v;
EXCEPTION WHEN OTHERS THEN
  RETURN 'ERROR: ' || SQLERRM;
END;
$$;
CREATE FUNCTION pg_temp.en_log(p_texto text) RETURNS boolean LANGUAGE plpgsql AS $$
DECLARE
  i integer;
BEGIN
  -- The server's log holds the line (its own process writes it a moment later: a few tries).
  FOR i IN 1 .. 50 LOOP
    IF EXISTS (SELECT 1 FROM pg_ls_dir(current_setting('log_directory')) f
                WHERE strpos(pg_read_file(current_setting('log_directory') || '/' || f), p_texto) > 0) THEN
      RETURN true;
    END IF;
    PERFORM pg_sleep(0.2);
  END LOOP;
  RETURN false;
END;
$$;

-- The demo's first savings contract of CENTRO's first client, and another of the same product.
CREATE TEMP TABLE cuenta AS
SELECT c.contratoid, c.clienteid, c.producto, rtrim(c.producto) || ' ' || lpad(c.nocontrato::text, 6, '0') AS nombre,
       row_number() OVER (ORDER BY c.clienteid, c.contratoid) AS n
  FROM centro.contrato c JOIN public.productop p ON p.clave = c.producto
 WHERE p.clasificacion = 1 AND c.estatus = 1
 ORDER BY c.clienteid, c.contratoid LIMIT 2;
CREATE FUNCTION pg_temp.deposito(p_n integer) RETURNS text LANGUAGE sql AS $$
  SELECT format('SELECT fdeposito(utransaccionid(1), %s, 0, %s, ''CJ1'', current_date::text, %L, 100, 0, ''DEPOSITO'') IS NULL',
                c.clienteid, c.contratoid, c.producto) FROM cuenta c WHERE c.n = p_n
$$;

-- 1. Two promoters add a beneficiary to the same contract and stay idle: its row is shared by both
--    (a multixact), so that the row itself names neither. A teller's deposit waits for them.
SELECT pg_temp.abre('pr1', 'PROMOTOR1', 'PR1'), pg_temp.abre('pr2', 'PROMOTOR2', 'PR2'), pg_temp.abre('caj', 'CAJERO', 'CJ1');
SELECT tap.dblink_exec('pr1', 'BEGIN'), tap.dblink_exec('pr2', 'BEGIN'), tap.dblink_exec('caj', 'BEGIN');
SELECT * FROM tap.dblink('pr1', format('SELECT ibeneficiario(%s, ''ANA'', ''LOPEZ'', '''', 1, ''HIJA'')', (SELECT contratoid FROM cuenta WHERE n = 1))) t(r integer);
SELECT * FROM tap.dblink('pr2', format('SELECT ibeneficiario(%s, ''EVA'', ''LOPEZ'', '''', 1, ''HIJA'')', (SELECT contratoid FROM cuenta WHERE n = 1))) t(r integer);

SELECT is(interno.ftenedoresfilas('centro.contrato', ARRAY(SELECT c.ctid FROM centro.contrato c WHERE c.contratoid = (SELECT contratoid FROM cuenta WHERE n = 1))),
          ARRAY(SELECT pid FROM sesion WHERE nombre IN ('pr1', 'pr2') ORDER BY pid),
          'a row two sessions share names both of them as its holders');

SELECT tap.dblink_send_query('caj', pg_temp.deposito(1));
SELECT ok(pg_temp.espera('caj'), 'the teller''s deposit waits for the promoters');
SELECT cmp_ok(pg_temp.vigila(ARRAY['caj'], 2), '<=', 5, 'the watcher frees the row, one holder after the other');
SELECT ok(NOT pg_temp.viva('pr1') AND NOT pg_temp.viva('pr2'), 'both promoters'' sessions are ended');
SELECT ok(pg_temp.viva('caj'), 'the teller who waited is not');
SELECT is(pg_temp.resultado('caj'), 'false', 'and his deposit is served');
SELECT ok(pg_temp.en_log(format('Sesión %s del usuario PROMOTOR1 terminada por el vigilante de esperas: tenía el contrato %s, en una transacción abierta desde las',
                                pg_temp.pid('pr1'), (SELECT nombre FROM cuenta WHERE n = 1))),
          'the server''s log names the promoter ended and the contract he had');
SELECT ok(pg_temp.en_log(format('lo esperaba CAJERO (sesión %s) desde hacía', pg_temp.pid('caj'))),
          'and the teller who waited for it');
SELECT tap.dblink_exec('caj', 'ROLLBACK');

-- 2. A teller whose cart holds one contract and waits for another, held by a promoter: the wait of
--    a second teller behind the first reaches the promoter through him; the watcher ends the
--    promoter only, and both tellers are served.
SELECT pg_temp.abre('pr3', 'PROMOTOR1', 'PR1'), pg_temp.abre('caj2', 'CAJERO', 'CJ1');
SELECT tap.dblink_exec('pr3', 'BEGIN'), tap.dblink_exec('caj', 'BEGIN'), tap.dblink_exec('caj2', 'BEGIN');
SELECT * FROM tap.dblink('pr3', format('SELECT ibeneficiario(%s, ''ANA'', ''LOPEZ'', '''', 1, ''HIJA'')', (SELECT contratoid FROM cuenta WHERE n = 2))) t(r integer);
SELECT * FROM tap.dblink('caj', pg_temp.deposito(1)) t(r boolean);
SELECT tap.dblink_send_query('caj', pg_temp.deposito(2));
SELECT ok(pg_temp.espera('caj'), 'a teller holding one contract waits for another');
SELECT tap.dblink_send_query('caj2', pg_temp.deposito(1));
SELECT ok(pg_temp.espera('caj2'), 'and a second teller waits for him');
SELECT cmp_ok(pg_temp.vigila(ARRAY['caj2']), '<=', 5, 'the watcher follows the second teller''s wait through the first');
SELECT ok(NOT pg_temp.viva('pr3') AND pg_temp.viva('caj') AND pg_temp.viva('caj2'),
          'ending the promoter at the root, not the teller in between');
SELECT is(pg_temp.resultado('caj'), 'false', 'the first teller is served');
SELECT tap.dblink_exec('caj', 'ROLLBACK');
SELECT is(pg_temp.resultado('caj2'), 'false', 'and then the second');
SELECT tap.dblink_exec('caj2', 'ROLLBACK');

-- 3. A superuser's session is never ended: the teller's wait behind it goes on to its bound.
SELECT pg_temp.abre('su', current_user, NULL);
SELECT tap.dblink_exec('su', 'BEGIN');
SELECT * FROM tap.dblink('su', format('SELECT 1 FROM centro.contrato WHERE contratoid = %s FOR UPDATE', (SELECT contratoid FROM cuenta WHERE n = 2))) t(r integer);
SELECT tap.dblink_exec('caj', 'BEGIN');
SELECT tap.dblink_send_query('caj', pg_temp.deposito(2));
SELECT pg_temp.espera('caj');
SELECT pg_temp.vigila(ARRAY['caj'], 1, 3);
SELECT ok(pg_temp.viva('su'), 'a superuser''s session in the way is not ended');
SELECT tap.dblink_exec('su', 'ROLLBACK');
SELECT pg_temp.resultado('caj');
SELECT tap.dblink_exec('caj', 'ROLLBACK');

-- 4. Short holds within the minute add up: a root that kept others waiting 9.8 s earlier in the
--    minute is ended at a short wait; the same 9.8 s longer ago than a minute count for nothing.
CREATE FUNCTION pg_temp.acumulado(p_hace interval) RETURNS boolean LANGUAGE plpgsql AS $$
DECLARE
  v_estado jsonb;
  v_pr integer;
BEGIN
  -- A promoter holding the second contract, a teller's deposit waiting for him, and a look that
  -- finds in what the last one left that the promoter had kept others waiting 9.8 s p_hace ago.
  DELETE FROM sesion WHERE nombre = 'pr4';
  PERFORM tap.dblink_disconnect('pr4') WHERE 'pr4' = ANY (tap.dblink_get_connections());
  v_pr := pg_temp.abre('pr4', 'PROMOTOR2', 'PR2');
  PERFORM tap.dblink_exec('pr4', 'BEGIN');
  PERFORM * FROM tap.dblink('pr4', format('SELECT ibeneficiario(%s, ''ANA'', ''LOPEZ'', '''', 1, ''HIJA'')', (SELECT contratoid FROM cuenta WHERE n = 2))) t(r integer);
  PERFORM tap.dblink_exec('caj', 'BEGIN');
  PERFORM tap.dblink_send_query('caj', pg_temp.deposito(2));
  PERFORM pg_temp.espera('caj');
  PERFORM pg_sleep(0.3);
  PERFORM pg_stat_clear_snapshot();
  SELECT jsonb_build_object('t', extract(epoch FROM clock_timestamp()) - 0.5, 'esperas', '{}'::jsonb,
                            'raices', jsonb_build_object(v_pr || ' ' || extract(epoch FROM a.backend_start),
                                                         jsonb_build_array(jsonb_build_array(extract(epoch FROM clock_timestamp() - p_hace), 9.8))))
    INTO v_estado FROM pg_stat_activity a WHERE a.pid = v_pr;
  PERFORM interno.fvigilaesperas(v_estado, '10 seconds', ARRAY[pg_temp.pid('caj')]);
  PERFORM pg_sleep(0.5);
  RETURN NOT pg_temp.viva('pr4');
END;
$$;
SELECT ok(pg_temp.acumulado('30 seconds'), 'a holder who kept others waiting 10 s in total within the minute is ended');
SELECT ok(pg_temp.en_log(format('Sesión %s del usuario PROMOTOR2 terminada por el vigilante de esperas', pg_temp.pid('pr4'))),
          'and the log says so');
SELECT pg_temp.resultado('caj');
SELECT tap.dblink_exec('caj', 'ROLLBACK');
SELECT ok(NOT pg_temp.acumulado('70 seconds'), 'what he did more than a minute ago does not count');
SELECT tap.dblink_exec('pr4', 'ROLLBACK');
SELECT pg_temp.resultado('caj');
SELECT tap.dblink_exec('caj', 'ROLLBACK');

SELECT tap.dblink_disconnect(c) FROM unnest(tap.dblink_get_connections()) c;
SELECT * FROM finish();
ROLLBACK;
