-- A wrong authorisation key costs its teller a second: every way a key is tried refuses a wrong
-- one (or finds nothing) only after the pause, his sessions pause one after another, and each try
-- leaves one short line in the server's log, so that neither guessing nor the log runs faster
-- than a try a second. A clerk who mistypes once waits that second, and the right key then goes
-- through at once. The demo teller CAJERO (series CJ1), logged in as the program does.
BEGIN;
SELECT plan(12);
CREATE EXTENSION IF NOT EXISTS dblink SCHEMA tap;

-- What the server has written to its log: the size of its files, and their text.
CREATE FUNCTION pg_temp.tamanolog() RETURNS bigint LANGUAGE sql AS $$
  SELECT coalesce(sum((pg_stat_file(current_setting('log_directory') || '/' || f)).size), 0)::bigint
    FROM pg_ls_dir(current_setting('log_directory')) f;
$$;
CREATE FUNCTION pg_temp.textolog() RETURNS text LANGUAGE sql AS $$
  SELECT string_agg(pg_read_file(current_setting('log_directory') || '/' || f), '' ORDER BY f)
    FROM pg_ls_dir(current_setting('log_directory')) f;
$$;
-- Lines of the log that carry a text.
CREATE FUNCTION pg_temp.lineas(p_texto text) RETURNS bigint LANGUAGE sql AS $$
  SELECT count(*) FROM regexp_split_to_table(pg_temp.textolog(), E'\n') l WHERE strpos(l, p_texto) > 0;
$$;

-- Wrong keys for the demo's first authorisation from real sessions of the teller, each sent as
-- soon as his session has answered the last one (a user sends statements, never a block of his
-- own), for five seconds or ten thousand keys: the tries keep to one a second, and what the log
-- grows by to a line of at most 400 bytes a try (24,000 bytes a minute; 1 KB more for the
-- server's own lines meanwhile). First, while this transaction has tried no key under the
-- teller's name: the pause's lock is held until the transaction that took it ends.
CREATE TEMP TABLE enlace AS
SELECT format('host=%s port=%s dbname=%s user=CAJERO options=''-c search_path=public,centro -c statement_timeout=5s''',
              split_part(current_setting('unix_socket_directories'), ',', 1), current_setting('port'),
              current_database()) AS cadena;
CREATE FUNCTION pg_temp.adivina(p_sesiones text[], p_marca text) RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v_hasta timestamptz := clock_timestamp() + interval '5 seconds';
  v_sentencia text := format('SELECT public.uautorizacionestatus(%s, %%L)::text', (SELECT min(autorizacionid) FROM autorizacion));
  v_n integer := 0;
  v_sesion text;
  v_otra boolean := true;
  v_pendientes boolean := false;
BEGIN
  -- In rounds: each session's answer to its last key (a refusal) is awaited, then its next key
  -- goes; the last round only awaits.
  LOOP
    FOREACH v_sesion IN ARRAY p_sesiones LOOP
      IF v_pendientes THEN
        PERFORM * FROM tap.dblink_get_result(v_sesion, false) AS t(v text);
        PERFORM * FROM tap.dblink_get_result(v_sesion, false) AS t(v text);
      END IF;
      IF v_otra THEN
        v_n := v_n + 1;
        IF tap.dblink_send_query(v_sesion, format(v_sentencia, p_marca || v_n)) <> 1 THEN
          RAISE EXCEPTION 'la sesión % no recibió la clave %', v_sesion, v_n;
        END IF;
      END IF;
    END LOOP;
    EXIT WHEN NOT v_otra;
    v_pendientes := true;
    v_otra := clock_timestamp() < v_hasta AND v_n < 10000;
  END LOOP;
END;
$$;
CREATE TEMP TABLE medida (n integer, marca text, tamano bigint, momento timestamptz);
SELECT tap.dblink_connect('solo', (SELECT cadena FROM enlace));
SELECT * FROM tap.dblink('solo', 'SELECT public.flogin(1, ''CJ1'')::text') AS t(v text);
INSERT INTO medida VALUES (0, 'ZQSOLO', pg_temp.tamanolog(), clock_timestamp());
SELECT pg_temp.adivina('{solo}', 'ZQSOLO');
INSERT INTO medida VALUES (1, 'ZQSOLO', pg_temp.tamanolog(), clock_timestamp());
SELECT tap.dblink_disconnect('solo');
CREATE TEMP VIEW ventana AS
  SELECT a.marca, extract(epoch FROM b.momento - a.momento) AS segundos, b.tamano - a.tamano AS bytes,
         pg_temp.lineas('tecleó "' || a.marca) AS intentos
    FROM medida a JOIN medida b ON b.marca = a.marca AND b.n = a.n + 1;
SELECT ok((SELECT intentos BETWEEN 3 AND floor(segundos) + 1 FROM ventana WHERE marca = 'ZQSOLO'),
          'wrong keys sent as fast as the session answers try one a second');
SELECT cmp_ok((SELECT bytes FROM ventana WHERE marca = 'ZQSOLO'), '<=',
              (SELECT ((floor(segundos) + 1) * 400 + 1024)::bigint FROM ventana WHERE marca = 'ZQSOLO'),
              'and the log grows by at most 400 bytes a second');

-- Three sessions of the same teller guessing at once try no faster than one.
DO $$
BEGIN
  FOR n IN 1 .. 3 LOOP
    PERFORM tap.dblink_connect('s' || n, (SELECT cadena FROM enlace));
    PERFORM * FROM tap.dblink('s' || n, 'SELECT public.flogin(1, ''CJ1'')::text') AS t(v text);
  END LOOP;
  INSERT INTO medida VALUES (0, 'ZQTRES', pg_temp.tamanolog(), clock_timestamp());
  PERFORM pg_temp.adivina('{s1,s2,s3}', 'ZQTRES');
  INSERT INTO medida VALUES (1, 'ZQTRES', pg_temp.tamanolog(), clock_timestamp());
  FOR n IN 1 .. 3 LOOP
    PERFORM tap.dblink_disconnect('s' || n);
  END LOOP;
END $$;
SELECT ok((SELECT intentos BETWEEN 3 AND floor(segundos) + 1 FROM ventana WHERE marca = 'ZQTRES'),
          'three sessions of one teller try one key a second between them');
SELECT cmp_ok((SELECT bytes FROM ventana WHERE marca = 'ZQTRES'), '<=',
              (SELECT ((floor(segundos) + 1) * 400 + 1024)::bigint FROM ventana WHERE marca = 'ZQTRES'),
              'and their log grows no faster');

-- Nor does a statement of a teller's that fails, however long: he is answered, the log is not written.
SELECT tap.dblink_connect('largo', (SELECT cadena FROM enlace));
SELECT * FROM tap.dblink('largo', 'SELECT public.flogin(1, ''CJ1'')::text') AS t(v text);
INSERT INTO medida VALUES (0, 'ZQLARGO', pg_temp.tamanolog(), clock_timestamp());
SELECT tap.dblink_exec('largo', format('SELECT %L::integer', 'ZQLARGO' || repeat('x', 100000)), false);
INSERT INTO medida VALUES (1, 'ZQLARGO', pg_temp.tamanolog(), clock_timestamp());
SELECT tap.dblink_disconnect('largo');
SELECT ok((SELECT bytes < 1024 AND pg_temp.lineas('ZQLARGO') = 0 FROM ventana WHERE marca = 'ZQLARGO'),
          'a failing statement of a user''s session leaves nothing of it in the log');

-- A statement of a demo user logged in with his series in this session: its first cell as text,
-- or the refusal's message, and how long it took.
CREATE FUNCTION pg_temp.como(p_rol text, p_serie text, p_sql text, OUT v text, OUT segundos numeric)
LANGUAGE plpgsql AS $$
DECLARE
  v_desde timestamptz;
BEGIN
  EXECUTE format('SET SESSION AUTHORIZATION %I', p_rol);
  IF flogin(1, p_serie) <> 1 THEN
    RAISE EXCEPTION 'el sistema no aceptó la sesión de %', p_rol;
  END IF;
  v_desde := clock_timestamp();
  BEGIN
    EXECUTE format('SELECT (%s)::text', p_sql) INTO v;
  EXCEPTION WHEN OTHERS THEN
    v := SQLERRM;
  END;
  segundos := extract(epoch FROM clock_timestamp() - v_desde);
  RESET SESSION AUTHORIZATION;
END;
$$;

-- An "AA" account of client 6 holding 150,000.00 and the teller's withdrawal of 100,000.00 from
-- it; a withdrawal authorisation and a rebate's of his loan, granted by ADMIN.
\ir apoyo/retiro_mayor.sql
CREATE TEMP TABLE otorgada AS
  SELECT (pg_temp.como('ADMIN', 'ADM', $$SELECT iautorizacion(0, 'ADM', to_char(current_date, 'DD/MM/YYYY'), 0, 0, 0,
                                                               'RETIRO MAYOR', 0)$$)).v::integer AS retiro,
         (pg_temp.como('ADMIN', 'ADM', format($$SELECT iautorizacion(%s, 'ADM', to_char(current_date, 'DD/MM/YYYY'), 1, 0,
                                                                     0, 'BONIFICACION', 0)$$,
                                              (SELECT prestamoid FROM prestamo WHERE cliente = 6 AND estatus IN (3, 4)
                                                ORDER BY prestamoid LIMIT 1)))).v::integer AS rebaja;
CREATE TEMP TABLE clave AS SELECT clave::text AS retiro FROM autorizacion WHERE autorizacionid = (SELECT retiro FROM otorgada);

-- Every way a teller tries a key: each wrong one answered after the pause, with its message.
CREATE TEMP TABLE intento (caso text PRIMARY KEY, sql text, esperado text);
INSERT INTO intento VALUES
  ('a withdrawal', pg_temp.retiro('ZQWRONG2'),
   'El retiro requiere autorización: no existe la clave de autorización ZQWRONG2'),
  ('a rebate spent by its id', format('SELECT uautorizacionestatus(%s, %L)', (SELECT rebaja FROM otorgada), 'ZQWRONG3'),
   format('La clave capturada no es la de la autorización %s: verifíquela con quien la otorgó', (SELECT rebaja FROM otorgada))),
  ('a look-up by the key', $$SELECT count(*) FROM sautorizacion('ZQWRONG4')$$, '0');
CREATE TEMP TABLE respuesta AS
  SELECT i.caso, r.v, r.segundos FROM intento i, pg_temp.como('CAJERO', 'CJ1', i.sql) r;
SELECT results_eq($$SELECT caso, v FROM respuesta ORDER BY caso$$, $$SELECT caso, esperado FROM intento ORDER BY caso$$,
                  'a wrong key is refused, or finds nothing, in every way a teller tries one');
SELECT is(ARRAY(SELECT caso FROM respuesta WHERE segundos < 0.95 ORDER BY caso), '{}'::text[],
          'and each answer comes after a second''s pause');
SELECT is(pg_temp.lineas('tecleó "ZQWRONG'), 3::bigint, 'each try leaves one line in the log');
SELECT is(pg_temp.lineas('ZQWRONG') - pg_temp.lineas('tecleó "ZQWRONG'), 0::bigint,
          'alone: neither the statement that tried it nor its calls are written with it');

-- The clerk who mistypes the key of the withdrawal once, then types the right one.
CREATE TEMP TABLE cajero AS
  SELECT 1 AS n, r.* FROM pg_temp.como('CAJERO', 'CJ1', $$SELECT count(*) FROM sautorizacion('ZQWRONG5')$$) r;
INSERT INTO cajero SELECT 2, r.* FROM pg_temp.como('CAJERO', 'CJ1', format('SELECT autorizacionid FROM sautorizacion(%L)',
                                                                          lower((SELECT retiro FROM clave))))  r;
INSERT INTO cajero SELECT 3, r.* FROM pg_temp.como('CAJERO', 'CJ1', pg_temp.retiro((SELECT retiro FROM clave))) r;
SELECT is((SELECT v FROM cajero WHERE n = 2), (SELECT retiro FROM otorgada)::text,
          'a clerk who mistyped the key finds the authorisation with the right one');
SELECT ok((SELECT v FROM cajero WHERE n = 3) ~ '^\d+$', 'and registers the withdrawal with it');
SELECT ok((SELECT bool_and(segundos < 0.5) FROM cajero WHERE n > 1), 'both at once after the one pause');

SELECT diag(format('%s: %s tries, %s bytes of log in %s s', marca, intentos, bytes, round(segundos, 1))) FROM ventana ORDER BY marca;

SELECT * FROM finish();
ROLLBACK;
