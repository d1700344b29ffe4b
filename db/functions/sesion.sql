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
    -- No wait of a user's transaction lasts longer than the users' bound, whatever it waits on:
    -- the watcher of lock waits ends whoever kept it waiting 10 seconds; past the bound the
    -- server refuses the wait.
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

-- Waits for what the writers take: bounded at the users' lock_timeout. Whoever keeps a user
-- waiting is ended by the watcher of lock waits well before it (db/functions/esperas.sql); the
-- bound is reached only behind a session the watcher may not end (a superuser's), or when the
-- watcher is not running: then the writer is refused, naming who holds what it waited for.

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
  -- Bounds the lock waits of the rest of the transaction to 20 seconds (a session's own shorter
  -- bound is kept) and returns the session's own. The watcher of lock waits ends the user who
  -- kept it waiting 10 seconds; the bound is what is left when the watcher may not end him (a
  -- superuser) or is not running, so that no user's session waits without end.
  IF v_antes = '0' OR v_antes::interval > interval '20 seconds' THEN
    PERFORM set_config('lock_timeout', '20s', true);
  END IF;
  RETURN v_antes;
END;
$$;

DROP FUNCTION IF EXISTS interno.flimiteinactividad();
DROP FUNCTION IF EXISTS interno.fterminasesion(integer, name, text, timestamptz, interval, text);
DROP FUNCTION IF EXISTS interno.fterminainactivas(text, integer[]);
DROP FUNCTION IF EXISTS interno.fmarcacontador(text);
DROP FUNCTION IF EXISTS interno.frechazaespera(text, text, integer[]);
DROP FUNCTION IF EXISTS interno.frechazaespera(text, text, integer[], text);
DROP FUNCTION IF EXISTS interno.fsostienenfila(xid);
DROP FUNCTION IF EXISTS interno.fsostienenfila(xid, regclass);
DROP FUNCTION IF EXISTS interno.fsostienenfilas(regclass, text, bigint[]);

CREATE OR REPLACE FUNCTION interno.ftenedoresfilas(p_tabla regclass, p_filas tid[]) RETURNS integer[]
LANGUAGE plpgsql AS $$
DECLARE
  v_pids integer[];
BEGIN
  -- The sessions that hold a lock on any of the rows p_filas of p_tabla, those that change them
  -- first, then those that share them (a foreign key's check): every locker of a row several
  -- hold at once, and one that took it in a subtransaction, through the transactions the
  -- server's lock table shows. Read where a writer is refused only: it reads the whole table.
  SELECT array_agg(t.pid ORDER BY t.comparte, t.pid) INTO v_pids
    FROM (SELECT l.pid, bool_and(x.modo LIKE '%Share') AS comparte
            FROM extensiones.pgrowlocks(p_tabla::text) r
           CROSS JOIN LATERAL unnest(r.xids, r.modes) x(xid, modo)
            JOIN pg_locks l ON l.locktype = 'transactionid' AND l.transactionid = x.xid AND l.granted
                           AND l.mode = 'ExclusiveLock'
           WHERE r.locked_row = ANY (p_filas) AND l.pid <> pg_backend_pid()
           GROUP BY l.pid) t;
  RETURN v_pids;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fnegadaespera(p_que text, p_pids integer[]) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  -- Refuses a writer whose bounded wait for p_que ran out (interno.fesperaacotada), naming the
  -- first of the sessions p_pids that hold it and is still there.
  RAISE EXCEPTION 'No se pudo tomar % en % segundos: lo tiene %. Intente de nuevo en unos momentos; si sigue ocupado, pida al administrador que cierre esa sesión',
    p_que, trim_scale(round(extract(epoch FROM current_setting('lock_timeout')::interval), 1)),
    interno.fquiensostiene(p_pids)
    USING ERRCODE = 'lock_not_available';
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
  v_n bigint;
BEGIN
  -- Locks the rows of p_tabla whose p_columna is one of p_ids (a contract, a loan and its
  -- instalments, an authorisation, a folio) until the transaction ends, in the order of their
  -- key, as the writers that change them take them; refused at the bound naming who holds one
  -- (p_que says what is waited for; the rows' names by default).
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
  IF v_n <> 0 THEN
    BEGIN
      EXECUTE format('SELECT 1 FROM %s WHERE %I = ANY ($1) ORDER BY %I FOR UPDATE', p_tabla, p_columna, p_columna)
        USING p_ids;
    EXCEPTION WHEN lock_not_available THEN
      PERFORM interno.fnegadafilas(coalesce(p_que, interno.fnombrefilas(p_tabla, p_ids)), p_tabla,
                                   format('%I = ANY ($1)', p_columna), p_ids);
    END;
  END IF;
  PERFORM set_config('lock_timeout', v_antes, true);
END;
$$;

CREATE OR REPLACE FUNCTION interno.fnegadafilas(p_que text, p_tabla regclass, p_donde text, p_ids anyarray)
RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_filas tid[];
BEGIN
  -- Refuses a writer whose bounded wait for rows of p_tabla ran out (those for which the
  -- condition p_donde holds, given $1 = p_ids), naming who holds them.
  EXECUTE format('SELECT array_agg(t.ctid) FROM %s t WHERE %s', p_tabla, p_donde) INTO v_filas USING p_ids;
  PERFORM interno.fnegadaespera(p_que, interno.ftenedoresfilas(p_tabla, v_filas));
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
    BEGIN
      PERFORM pg_advisory_xact_lock(p_clave1, p_clave2);
    EXCEPTION WHEN lock_not_available THEN
      PERFORM interno.fnegadaespera(p_que, ARRAY(
        SELECT l.pid FROM pg_locks l
         WHERE l.locktype = 'advisory' AND l.granted AND l.objsubid = 2
           AND l.classid = p_clave1::oid AND l.objid = p_clave2::oid AND l.pid <> pg_backend_pid()
           AND l.database = (SELECT d.oid FROM pg_database d WHERE d.datname = current_database())));
    END;
    PERFORM set_config('lock_timeout', v_antes, true);
  END IF;
END;
$$;
