-- Session opening: checks the client makes right after connecting.

CREATE OR REPLACE FUNCTION public.serverdate(p_fecha text) RETURNS integer
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- 1 when the workstation's date (year-month-day) is the server's date, 0 otherwise.
  RETURN CASE WHEN p_fecha ~ '^\d{4}-\d{2}-\d{2}$' AND p_fecha = to_char(current_date, 'YYYY-MM-DD')
              THEN 1 ELSE 0 END;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fparametrosesion(p_sucursal integer)
RETURNS public.parametrosesion LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_p public.parametrosesion;
BEGIN
  -- The session parameters of a branch (its own row, or the one of every branch); the branch
  -- must exist, since the login goes on with the branch of the settings.
  IF NOT EXISTS (SELECT 1 FROM public.sucursal s WHERE s.id = p_sucursal) THEN
    RAISE EXCEPTION 'No existe la sucursal indicada en las Preferencias: verifique la clave de la sucursal';
  END IF;
  SELECT p.* INTO v_p FROM public.parametrosesion p
   WHERE p.sucursal IN (p_sucursal, 0)
   ORDER BY p.sucursal DESC
   LIMIT 1;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Faltan los parámetros de sesión del servidor: avise al administrador del sistema';
  END IF;
  RETURN v_p;
END;
$$;

CREATE OR REPLACE FUNCTION public.fversionvalida(p_sucursal integer, p_version text) RETURNS integer
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_minima text := (interno.fparametrosesion(p_sucursal)).versionminima;
BEGIN
  -- 1 when the branch accepts this client version (it is not older than the branch's oldest
  -- accepted one, comparing number by number), 0 otherwise.
  IF coalesce(p_version, '') !~ '^[0-9]+(\.[0-9]+)*$' THEN
    RETURN 0;
  END IF;
  RETURN CASE WHEN string_to_array(p_version, '.')::numeric[] >= string_to_array(v_minima, '.')::numeric[]
              THEN 1 ELSE 0 END;
END;
$$;

CREATE OR REPLACE FUNCTION public.flogin(p_sucursal integer, p_serie text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_usuario public.usuario;
  v_maximas integer := (interno.fparametrosesion(p_sucursal)).sesionesmaximas;
  v_abiertas integer;
  v_acceso integer;
  v_sesion text;
  v_clave text;
BEGIN
  -- Registers a login into a branch: 1 when the user may hold one more session, 0 when the user
  -- already holds as many as the branch allows (and then the session can do nothing more). Writes one access-log row per session (the
  -- client asks twice) and one per refusal. The session is told by the server's own process
  -- and its start, never by a setting the caller controls.
  PERFORM interno.ftextoslatinos(ARRAY['serie'], ARRAY[p_serie]);
  SELECT u.* INTO v_usuario FROM public.usuario u WHERE u.serie = rtrim(coalesce(p_serie, ''))::bpchar;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'El usuario % no está dado de alta en el sistema: verifique con el administrador', session_user;
  END IF;
  IF v_usuario.usuarioid <> session_user THEN
    RAISE EXCEPTION 'La serie % no es la del usuario %', v_usuario.serie, session_user;
  END IF;
  -- A password set outside the system (ALTER ROLE) skipped the rules of its change.
  IF EXISTS (SELECT 1 FROM interno.huellasecreto h
              WHERE h.rol = session_user AND h.huella IS DISTINCT FROM interno.fhuellasecreto(session_user)) THEN
    RAISE EXCEPTION 'La contraseña del usuario % se cambió fuera del sistema: pida al administrador que se la restablezca', session_user;
  END IF;

  -- The user's sessions in this database, this one included. Only the database and the role of
  -- another session are visible to this function, which is all it needs.
  SELECT count(*)::integer INTO v_abiertas
    FROM pg_stat_activity a
   WHERE a.datname = current_database() AND a.usename = session_user;
  v_acceso := CASE WHEN v_abiertas > v_maximas THEN 0 ELSE 1 END;
  SELECT format('%s %s', a.pid, a.backend_start) INTO v_sesion FROM pg_stat_activity a WHERE a.pid = pg_backend_pid();

  -- The session works only once accepted here (interno.fsesion): it gets a key of its own, which
  -- only this function hands out. A refused session keeps none, so it cannot work at all.
  -- The server's list of sessions is kept as first read in the transaction: read afresh, so that
  -- a session that logged in since that read is not taken for a gone one and loses its key.
  PERFORM pg_stat_clear_snapshot();
  DELETE FROM interno.sesion s
   WHERE NOT EXISTS (SELECT 1 FROM pg_stat_activity a WHERE a.pid = s.pid AND a.backend_start = s.inicio)
      OR s.pid = pg_backend_pid();
  IF v_acceso = 1 THEN
    INSERT INTO interno.sesion (pid, inicio, rol, clave)
    SELECT a.pid, a.backend_start, session_user, gen_random_uuid()::text
      FROM pg_stat_activity a WHERE a.pid = pg_backend_pid()
    RETURNING clave INTO v_clave;
  END IF;
  PERFORM set_config('zafre.sesion', coalesce(v_clave, ''), false);

  IF v_acceso = 0 OR NOT EXISTS (SELECT 1 FROM public.logacceso l WHERE l.sesion = v_sesion AND l.acceso = 1) THEN
    INSERT INTO public.logacceso (serie, usuarioid, sucursal, modulo, descripcion, equipo, aplicacion, sesiones, acceso,
                                  sesion)
    VALUES (v_usuario.serie, session_user, p_sucursal, 0,
            CASE WHEN v_acceso = 1 THEN 'INICIO DE SESIÓN'
                 ELSE format('DEMASIADAS SESIONES (%s ABIERTAS, SE PERMITEN %s)', v_abiertas, v_maximas) END,
            coalesce(host(inet_client_addr()), 'local'), left(current_setting('application_name'), 64),
            v_abiertas, v_acceso, v_sesion);
  END IF;
  RETURN v_acceso;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fsesion() RETURNS void
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- Every function a user may call asks this first (but those the login itself needs before it):
  -- the session must be one flogin accepted, holding the key it handed out. Without it a session
  -- that skipped the login worked outside the access log and the session limit, and one the
  -- login refused went on writing. The server's administrator passes: the loaders, maintenance,
  -- and a session opened as administrator that then acts as a user (the tests) are not logins of
  -- the system.
  IF EXISTS (SELECT 1 FROM interno.sesion s
              WHERE s.pid = pg_backend_pid() AND s.clave = current_setting('zafre.sesion', true)
                AND s.rol = session_user) THEN
    -- No wait of a user's transaction lasts longer than the writers' bound, whatever it waits on:
    -- what the writers take is taken through interno.fbloqueafilas and the counters, which end
    -- whoever kept them waiting that long; anything else is refused at the bound by the server.
    PERFORM interno.fesperaacotada();
    RETURN;
  END IF;
  IF EXISTS (SELECT 1 FROM pg_stat_get_activity(pg_backend_pid()) a JOIN pg_roles r ON r.oid = a.usesysid
              WHERE r.rolsuper) THEN
    RETURN;
  END IF;
  RAISE EXCEPTION 'Esta sesión no entró al sistema o el sistema la rechazó: cierre el programa y vuelva a entrar';
END;
$$;

-- Waits for what the writers take one at a time (a counter, a branch's numbering, its periods).

CREATE OR REPLACE FUNCTION interno.fquiensostiene(p_pids integer[]) RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
  v record;
BEGIN
  -- Who holds what a writer waited for: the user of the system behind the first of the server's
  -- sessions p_pids that is still there (its login, series and name, through the sessions the
  -- login accepted), or the login role of a session that is no user's; and since when its
  -- transaction is open. The server's list of sessions is read afresh, not as first read in the
  -- transaction.
  PERFORM pg_stat_clear_snapshot();
  SELECT a.pid, a.usename, a.xact_start, u.serie, u.nombre INTO v
    FROM unnest(p_pids) WITH ORDINALITY p(pid, n)
    JOIN pg_stat_activity a ON a.pid = p.pid
    LEFT JOIN interno.sesion s ON s.pid = a.pid AND s.inicio = a.backend_start
    LEFT JOIN public.usuario u ON interno.fmismologin(u.usuarioid, s.rol::text)
   ORDER BY p.n
   LIMIT 1;
  IF NOT FOUND THEN
    RETURN 'otra sesión, que ya terminó';
  END IF;
  RETURN format('%s, en una transacción abierta desde las %s del %s',
                CASE WHEN v.serie IS NOT NULL
                     THEN format('el usuario %s (serie %s, %s)', v.usename, btrim(v.serie), btrim(v.nombre))
                     ELSE format('la sesión %s de %s', v.pid, v.usename) END,
                to_char(v.xact_start, 'HH24:MI:SS'), to_char(v.xact_start, 'DD/MM/YYYY'));
END;
$$;

CREATE OR REPLACE FUNCTION interno.fesperaacotada() RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
  v_antes text := current_setting('lock_timeout');
BEGIN
  -- Bounds the lock waits of the rest of the transaction to 10 seconds (a session's own shorter
  -- bound is kept) and returns the session's own, which the writer puts back once it holds what
  -- it waited for. What the writers take one at a time (a counter, a branch's numbering) is held
  -- by no honest writer for more than a moment: the program never waits for a person inside a
  -- transaction, so the bound is ample on the busiest day; a session left open while holding it
  -- (idle, or sleeping inside a statement) would otherwise stall every writer behind it.
  IF v_antes = '0' OR v_antes::interval > interval '10 seconds' THEN
    PERFORM set_config('lock_timeout', '10s', true);
  END IF;
  RETURN v_antes;
END;
$$;

CREATE OR REPLACE FUNCTION interno.flimiteinactividad() RETURNS interval
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_valor text;
BEGIN
  -- How long the database lets a session stay idle inside a transaction: its own setting
  -- (ALTER DATABASE ... SET), not the session's, which any user may change for himself. NULL
  -- when the database sets none. A number without a unit is in milliseconds.
  SELECT substr(c, length('idle_in_transaction_session_timeout=') + 1) INTO v_valor
    FROM pg_db_role_setting s
    JOIN pg_database d ON d.oid = s.setdatabase AND d.datname = current_database()
   CROSS JOIN LATERAL unnest(s.setconfig) c
   WHERE s.setrole = 0 AND c LIKE 'idle\_in\_transaction\_session\_timeout=%';
  IF v_valor IS NULL OR v_valor ~ '^0+[a-z]*$' THEN
    RETURN NULL;
  END IF;
  RETURN CASE WHEN v_valor ~ '^[0-9]+$' THEN (v_valor || ' ms')::interval ELSE v_valor::interval END;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fterminasesion(p_pid integer, p_usuario name, p_que text, p_transaccion timestamptz,
                                                  p_limite interval, p_cuanto text) RETURNS boolean
LANGUAGE plpgsql AS $$
BEGIN
  -- Ends the server session p_pid of the login p_usuario, which held p_que for too long
  -- (p_cuanto, longer than p_limite) in its transaction begun at p_transaccion, and writes to the
  -- server log who ended it and why. False when it was not ended: one the owner may not signal
  -- (a superuser's), one still there after 5 seconds, or one already gone (another writer ended
  -- it a moment ago: the caller sees it gone and goes on).
  PERFORM pg_stat_clear_snapshot();
  IF NOT EXISTS (SELECT 1 FROM pg_stat_get_activity(p_pid)) THEN
    RETURN false;
  END IF;
  IF pg_terminate_backend(p_pid, 5000) THEN
    RAISE LOG 'Sesión % del usuario % terminada por el usuario %: tenía % %, en una transacción abierta desde %, y lo hizo esperar más de %',
      p_pid, p_usuario, session_user, p_que, p_cuanto, to_char(p_transaccion, 'HH24:MI:SS "del" DD/MM/YYYY'), p_limite;
    RETURN true;
  END IF;
  RETURN false;
EXCEPTION WHEN insufficient_privilege THEN
  RETURN false;
END;
$$;

DROP FUNCTION IF EXISTS interno.fterminainactivas(text, integer[]);

CREATE OR REPLACE FUNCTION interno.fmarcacontador(p_contador text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  -- Marks the counter p_contador (its table and key, e.g. 'public.sucursal 1') as held by this
  -- transaction since now (the second rounded up: never before the take), for the writers that
  -- wait for it (interno.frechazaespera): a shared advisory lock of the transaction whose key
  -- carries the counter's hash (high half) and the moment (low half, seconds since 1970). Taken
  -- in the (sub)transaction that takes the counter, it goes with it: a released savepoint or a
  -- BEGIN ... EXCEPTION block that ends passes both to the transaction, one rolled back lets go
  -- of both. The server's list of locks then shows every holder by its session, where the row's
  -- xmax may be a subtransaction's id that no lock names. Taken again within the same second it
  -- is the same lock; a user who takes one with an earlier moment only has himself ended sooner.
  PERFORM pg_advisory_xact_lock_shared((hashtext(p_contador)::bigint << 32)
                                       | ceil(extract(epoch FROM clock_timestamp()))::bigint);
END;
$$;

DROP FUNCTION IF EXISTS interno.frechazaespera(text, text, integer[]);

CREATE OR REPLACE FUNCTION interno.frechazaespera(p_que text, p_antes text, p_pids integer[], p_contador text)
RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_cota interval := least(interval '10 seconds', CASE WHEN p_antes = '0' THEN interval '10 seconds'
                                                      ELSE p_antes::interval END);
  v_inicio timestamptz := clock_timestamp() - v_cota;
  -- A row whose lockers it tells (rows are marked by table: interno.fbloqueafilas): those alone.
  v_exactos boolean := coalesce(p_contador LIKE 'filas %' AND cardinality(p_pids) > 0, false);
  v_tenedores integer[];
  v_s record;
  v_terminada boolean := false;
BEGIN
  -- A writer whose bounded wait for p_que ran out (interno.fesperaacotada, whose answer p_antes
  -- is): ends every session that has kept it waiting the whole bound, whatever it is doing (idle,
  -- busy in a statement, never ending its request, taking it again every few seconds), and
  -- returns, for the writer to take p_que again. They are those that hold the counter p_contador
  -- since before the wait began (interno.fmarcacontador: one that took it during the wait, queued
  -- ahead of the writer, is an honest one just served), and those of p_pids, the holders of the
  -- row it waits for, whose transaction began before the wait (the server serves a row's waiters
  -- in their order: none took it from under the writer). Where the row does not tell its lockers
  -- (p_pids empty), the holders of rows of its table since before the wait are taken for them
  -- (p_contador 'filas ...', the mark of interno.fbloqueafilas). No honest writer holds anything
  -- another waits for that long. A superuser's session is not ended (the owner may not signal it):
  -- then the writer is refused, naming the first holder, the oldest take first, and since when. Each session ended is written to the server log. Every writer
  -- calls it in a loop around its take.
  PERFORM pg_stat_clear_snapshot();
  FOR v_s IN SELECT t.pid, t.desde, a.usename, a.xact_start
               FROM (SELECT l.pid, to_timestamp(min(l.objid::bigint)) AS desde
                       FROM pg_locks l
                      WHERE p_contador IS NOT NULL AND NOT v_exactos
                        AND l.locktype = 'advisory' AND l.objsubid = 1 AND l.granted
                        AND l.classid = hashtext(p_contador)::oid AND l.pid <> pg_backend_pid()
                        AND l.database = (SELECT d.oid FROM pg_database d WHERE d.datname = current_database())
                      GROUP BY l.pid) t
               JOIN pg_stat_activity a ON a.pid = t.pid
              ORDER BY t.desde, t.pid LOOP
    v_tenedores := v_tenedores || v_s.pid;
    -- The mark's moment is the second of the take rounded up.
    CONTINUE WHEN v_s.desde > v_inicio + interval '1 second';
    v_terminada := interno.fterminasesion(v_s.pid, v_s.usename, p_que, v_s.xact_start, v_cota,
                                          format('desde hacía %s', date_trunc('second', clock_timestamp() - v_s.desde)))
                   OR v_terminada;
  END LOOP;
  FOR v_s IN SELECT a.pid, a.usename, a.xact_start
               FROM unnest(p_pids) AS p(pid) JOIN pg_stat_activity a ON a.pid = p.pid
              WHERE a.pid <> pg_backend_pid() AND a.xact_start <= v_inicio
                AND NOT a.pid = ANY (coalesce(v_tenedores, '{}'))
              ORDER BY a.xact_start, a.pid LOOP
    v_terminada := interno.fterminasesion(v_s.pid, v_s.usename, p_que, v_s.xact_start, v_cota,
                                          format('desde antes de las %s', to_char(v_inicio, 'HH24:MI:SS')))
                   OR v_terminada;
  END LOOP;
  IF v_terminada THEN
    RETURN;
  END IF;
  -- Nobody holds it any more (another writer behind the same holder ended him a moment ago, or
  -- he just let go): the writer takes it again, a few times at most. The server's list of
  -- sessions is read afresh: as first read here it may still show the one just gone.
  PERFORM pg_stat_clear_snapshot();
  IF NOT EXISTS (SELECT 1 FROM pg_stat_activity a WHERE a.pid = ANY (v_tenedores || p_pids))
     AND coalesce(nullif(current_setting('zafre.reintentos', true), ''), '0')::integer < 3 THEN
    PERFORM set_config('zafre.reintentos',
                       (coalesce(nullif(current_setting('zafre.reintentos', true), ''), '0')::integer + 1)::text, true);
    RETURN;
  END IF;
  RAISE EXCEPTION 'No se pudo tomar % en % segundos: lo tiene %. Intente de nuevo en unos momentos; si sigue ocupado, pida al administrador que cierre esa sesión',
    p_que, trim_scale(round(extract(epoch FROM v_cota), 1)),
    interno.fquiensostiene(v_tenedores || p_pids)
    USING ERRCODE = 'lock_not_available';
END;
$$;

DROP FUNCTION IF EXISTS interno.fsostienenfila(xid);
CREATE OR REPLACE FUNCTION interno.fsostienenfila(p_xmax xid, p_tabla regclass DEFAULT NULL) RETURNS integer[]
LANGUAGE plpgsql AS $$
DECLARE
  v_pids integer[];
BEGIN
  -- The sessions that hold a row of p_tabla whose xmax is p_xmax, as far as the server's locks
  -- show it: the transaction whose own id it is, still running and holding a lock on the table.
  -- A counter's holders are found by their mark (interno.fmarcacontador); this names the others
  -- (one who edits the counter's row for another reason). An xmax of a subtransaction that
  -- ended, or of several lockers at once, shows no session: none is guessed.
  SELECT array_agg(DISTINCT l.pid) INTO v_pids
    FROM pg_locks l
   WHERE l.locktype = 'transactionid' AND l.mode = 'ExclusiveLock' AND l.granted AND l.transactionid = p_xmax
     AND l.pid <> pg_backend_pid()
     AND EXISTS (SELECT 1 FROM pg_locks t WHERE t.pid = l.pid AND t.locktype = 'relation' AND t.relation = p_tabla
                                            AND t.granted);
  RETURN v_pids;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fsostienenfilas(p_tabla regclass, p_columna text, p_ids bigint[]) RETURNS integer[]
LANGUAGE plpgsql AS $$
DECLARE
  v_pids integer[];
BEGIN
  -- The sessions that hold any of the rows of p_tabla whose p_columna is one of p_ids
  -- (interno.fsostienenfila over each row's xmax).
  EXECUTE format('SELECT array_agg(DISTINCT x.pid) FROM %s t CROSS JOIN LATERAL unnest(interno.fsostienenfila(t.xmax, %L::regclass)) x(pid)
                   WHERE t.%I = ANY ($1)', p_tabla, p_tabla, p_columna)
    INTO v_pids USING p_ids;
  RETURN v_pids;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fnombrefilas(p_tabla regclass, p_ids bigint[]) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_nombres text;
BEGIN
  -- The rows a writer waits for as its refusal names them: a contract by its product and number,
  -- a loan by its key, a folio by its number; others by their table and key.
  EXECUTE CASE (SELECT c.relname FROM pg_class c WHERE c.oid = p_tabla)
            WHEN 'contrato' THEN 'SELECT ''el contrato '' || string_agg(rtrim(t.producto) || '' '' || lpad(t.nocontrato::text, 6, ''0''), '', '' ORDER BY t.contratoid)
                                    FROM contrato t WHERE t.contratoid = ANY ($1)'
            WHEN 'prestamo' THEN 'SELECT ''el préstamo '' || string_agg(coalesce(nullif(btrim(t.clave), ''''), t.prestamoid::text), '', '' ORDER BY t.prestamoid)
                                    FROM prestamo t WHERE t.prestamoid = ANY ($1)'
            WHEN 'foliocaja' THEN 'SELECT ''el folio '' || string_agg(t.folio::text, '', '' ORDER BY t.folio) FROM foliocaja t WHERE t.folio = ANY ($1)'
            WHEN 'autorizacion' THEN 'SELECT ''la autorización de retiro'''
            ELSE format('SELECT %L || '' '' || array_to_string($1, '', '')', p_tabla::text) END
    INTO v_nombres USING p_ids;
  RETURN coalesce(v_nombres, p_tabla::text);
END;
$$;

CREATE OR REPLACE FUNCTION interno.fbloqueafilas(p_tabla regclass, p_columna text, p_ids bigint[], p_que text DEFAULT NULL)
RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_antes text := interno.fesperaacotada();
  v_marca text := 'filas ' || p_tabla::oid;
  v_n bigint;
BEGIN
  -- Locks the rows of p_tabla whose p_columna is one of p_ids (a contract, a loan and its
  -- instalments, an authorisation, a folio) until the transaction ends, in the order of their
  -- key, as the writers that change them take them: after the bounded wait for whoever holds one,
  -- who is ended once he has kept the writer waiting the whole bound (interno.frechazaespera), or
  -- refused naming him (p_que says what is waited for; the rows' names by default). Taken in a
  -- block of its own, the lock goes to the transaction when the block ends: the writer's own
  -- statements on the rows then find them its own. The transaction is marked as holding rows of
  -- the table since now (interno.fmarcacontador): a row's locker is not always told by the row
  -- (an update after the lock leaves several lockers in it), the marks tell who has held rows of
  -- the table through the whole wait, which no honest writer does.
  -- Rows nobody holds are taken at once, outside a block of their own: one for every teller's
  -- movement would cost each registration a subtransaction. Only when one is held does the writer
  -- wait for it, in the block that catches the end of the bound. The teller's contracts and loans,
  -- taken at every movement, in statements planned once per session.
  IF p_tabla = 'contrato'::regclass AND p_columna = 'contratoid' THEN
    SELECT (SELECT count(*) FROM (SELECT 1 FROM contrato c WHERE c.contratoid = ANY (p_ids)
                                   ORDER BY c.contratoid FOR UPDATE OF c SKIP LOCKED) t)
           - (SELECT count(*) FROM contrato c WHERE c.contratoid = ANY (p_ids))
      INTO v_n;
  ELSIF p_tabla = 'prestamo'::regclass AND p_columna = 'prestamoid' THEN
    SELECT (SELECT count(*) FROM (SELECT 1 FROM prestamo l WHERE l.prestamoid = ANY (p_ids)
                                   ORDER BY l.prestamoid FOR UPDATE OF l SKIP LOCKED) t)
           - (SELECT count(*) FROM prestamo l WHERE l.prestamoid = ANY (p_ids))
      INTO v_n;
  ELSE
    EXECUTE format('SELECT (SELECT count(*) FROM (SELECT 1 FROM %1$s WHERE %2$I = ANY ($1) ORDER BY %2$I FOR UPDATE SKIP LOCKED) t)
                         - (SELECT count(*) FROM %1$s WHERE %2$I = ANY ($1))', p_tabla, p_columna)
      INTO v_n USING p_ids;
  END IF;
  IF v_n = 0 THEN
    PERFORM interno.fmarcacontador(v_marca);
    PERFORM set_config('lock_timeout', v_antes, true);
    RETURN;
  END IF;
  LOOP
    BEGIN
      EXECUTE format('SELECT 1 FROM %s WHERE %I = ANY ($1) ORDER BY %I FOR UPDATE', p_tabla, p_columna, p_columna)
        USING p_ids;
      PERFORM interno.fmarcacontador(v_marca);
      EXIT;
    EXCEPTION WHEN lock_not_available THEN
      PERFORM interno.frechazaespera(coalesce(p_que, interno.fnombrefilas(p_tabla, p_ids)), v_antes,
                                     interno.fsostienenfilas(p_tabla, p_columna, p_ids), v_marca);
    END;
  END LOOP;
  PERFORM set_config('lock_timeout', v_antes, true);
END;
$$;

CREATE OR REPLACE FUNCTION interno.fcandado(p_clave1 integer, p_clave2 integer, p_que text) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_antes text;
BEGIN
  -- Takes the writers' lock (p_clave1, p_clave2) on p_que until the transaction ends: at once
  -- when free, else after a bounded wait for the writer holding it, or refused naming who holds
  -- it (interno.fesperaacotada).
  IF NOT pg_try_advisory_xact_lock(p_clave1, p_clave2) THEN
    v_antes := interno.fesperaacotada();
    LOOP
      BEGIN
        PERFORM pg_advisory_xact_lock(p_clave1, p_clave2);
        EXIT;
      EXCEPTION WHEN lock_not_available THEN
        PERFORM interno.frechazaespera(p_que, v_antes, NULL, format('candado %s %s', p_clave1, p_clave2));
      END;
    END LOOP;
    PERFORM set_config('lock_timeout', v_antes, true);
  END IF;
  PERFORM interno.fmarcacontador(format('candado %s %s', p_clave1, p_clave2));
END;
$$;
