-- Lock waits: the watcher that ends whoever keeps the users waiting too long (run every second by
-- scripts/vigia), and the writers' refusal at the later bound when nobody ended the holder.
--
-- One rule for every lock the server has (a row, a row several sessions share, a foreign key's
-- share lock, a table, an advisory lock): the server's own lock table says who waits since when
-- and who is in his way. A wait is followed to its root (a session in the way that is not itself
-- waiting for a lock); a root that is a user's session is ended once someone has waited for it
-- for the bound without a break, or once it has kept others waiting for the bound in total within
-- the last minute (short holds taken again and again). A waiting session is never ended for what
-- it waits on, and a superuser's session never: behind it the writer is refused at the users'
-- lock_timeout (interno.fesperaacotada), naming it.

CREATE OR REPLACE FUNCTION interno.fnombrefila(p_tabla regclass, p_fila tid) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_tabla text;
  v_nombre text;
  v_llave text;
BEGIN
  -- A row as an administrator knows it, by its table and place: a contract by its product and
  -- number, a loan by its key, a ledger account by its number...; any other by its table and
  -- primary key. The row's last committed version is read (the holder's changes are not seen).
  SELECT c.relname INTO v_tabla FROM pg_class c WHERE c.oid = p_tabla;
  EXECUTE format(CASE v_tabla
      WHEN 'contrato' THEN 'SELECT ''el contrato '' || rtrim(t.producto) || '' '' || lpad(t.nocontrato::text, 6, ''0'') FROM %s t WHERE t.ctid = $1'
      WHEN 'prestamo' THEN 'SELECT ''el préstamo '' || coalesce(nullif(btrim(t.clave), ''''), t.prestamoid::text) FROM %s t WHERE t.ctid = $1'
      WHEN 'amortizacion' THEN 'SELECT format(''la amortización %%s del préstamo %%s'', t.noamortizacion, t.prestamoid) FROM %s t WHERE t.ctid = $1'
      WHEN 'foliocaja' THEN 'SELECT ''el folio '' || t.folio FROM %s t WHERE t.ctid = $1'
      WHEN 'autorizacion' THEN 'SELECT ''la autorización de retiro '' || t.autorizacionid FROM %s t WHERE t.ctid = $1'
      WHEN 'catalogo' THEN 'SELECT ''la cuenta '' || btrim(t.cuenta) || '' del catálogo'' FROM %s t WHERE t.ctid = $1'
      WHEN 'sucursal' THEN 'SELECT ''la sucursal '' || btrim(t.clave) FROM %s t WHERE t.ctid = $1'
      WHEN 'periodo' THEN 'SELECT format(''el periodo %%s/%%s'', lpad(t.periodo::text, 2, ''0''), t.ejercicio) FROM %s t WHERE t.ctid = $1'
      WHEN 'poliza' THEN 'SELECT format(''la póliza %%s'', t.id) FROM %s t WHERE t.ctid = $1'
      WHEN 'usuario' THEN 'SELECT format(''la numeración de las facturas de la serie %%s'', btrim(t.serie)) FROM %s t WHERE t.ctid = $1'
      WHEN 'consecutivopoliza' THEN 'SELECT format(''la numeración de las pólizas de tipo %%s de %%s/%%s de la sucursal %%s'', t.tipo, lpad(t.mes::text, 2, ''0''), t.ejercicio, t.sucursal) FROM %s t WHERE t.ctid = $1'
      WHEN 'consecutivocontrato' THEN 'SELECT ''la numeración de los contratos de la sucursal'' FROM %s t WHERE t.ctid = $1'
      WHEN 'contadorcliente' THEN 'SELECT CASE WHEN t.concepto LIKE ''CLAVE %%'' THEN ''las claves de cliente de la sucursal '' || substr(t.concepto, 7)
                                               WHEN t.concepto = ''SOLICITUD'' THEN ''la numeración de las solicitudes de clientes de la sucursal''
                                               ELSE ''la numeración de '' || btrim(t.concepto) END FROM %s t WHERE t.ctid = $1'
      ELSE 'SELECT NULL::text FROM %s t WHERE t.ctid = $1' END, p_tabla)
    INTO v_nombre USING p_fila;
  IF v_nombre IS NOT NULL THEN
    RETURN v_nombre;
  END IF;
  -- Any other row: its table and primary key.
  SELECT string_agg(quote_ident(a.attname), ' || '', '' || ' ORDER BY k.n) INTO v_llave
    FROM pg_index i CROSS JOIN LATERAL unnest(i.indkey) WITH ORDINALITY k(attnum, n)
    JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = k.attnum
   WHERE i.indrelid = p_tabla AND i.indisprimary;
  IF v_llave IS NOT NULL THEN
    EXECUTE format('SELECT %s::text FROM %s t WHERE t.ctid = $1', v_llave, p_tabla) INTO v_nombre USING p_fila;
  END IF;
  RETURN format('%s (%s)', p_tabla, coalesce(v_nombre, p_fila::text));
END;
$$;

DROP FUNCTION IF EXISTS interno.fnombreespera(integer);
CREATE OR REPLACE FUNCTION interno.fnombreespera(p_pid integer, p_tenedor integer) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v record;
  v_nombre text;
BEGIN
  -- What the session p_pid waits for from the session p_tenedor, as an administrator knows it:
  -- the row it is after (the tuple it waits for, or holds while it waits for the transactions
  -- that have the row, one after another when several share it), the table, the writers' lock of
  -- a counter; a new row of a table both write (two writers of the same new key: the first
  -- voucher of a month, the first client key of a branch), which nobody else sees yet.
  SELECT l.* INTO v FROM pg_locks l
   WHERE l.pid = p_pid AND NOT l.granted
   ORDER BY l.locktype = 'tuple' DESC LIMIT 1;
  IF NOT FOUND THEN
    RETURN 'nada';
  END IF;
  IF v.locktype = 'transactionid' THEN
    SELECT l.* INTO v FROM pg_locks l
     WHERE l.pid = p_pid AND l.granted AND l.locktype = 'tuple'
       AND l.database = (SELECT d.oid FROM pg_database d WHERE d.datname = current_database())
     LIMIT 1;
    IF NOT FOUND THEN
      SELECT CASE WHEN bool_or(c.relname = 'consecutivopoliza') THEN 'la numeración de las pólizas de un mes que comienza'
                  WHEN bool_or(c.relname = 'contadorcliente') THEN 'las claves de cliente de la sucursal (o la numeración de sus solicitudes), que comienza'
                  ELSE 'una fila nueva de ' || string_agg(DISTINCT l.relation::regclass::text, ', ') END
        INTO v_nombre
        FROM pg_locks l JOIN pg_class c ON c.oid = l.relation AND c.relkind IN ('r', 'p')
       WHERE l.pid = p_pid AND l.granted AND l.locktype = 'relation' AND l.mode = 'RowExclusiveLock'
         AND EXISTS (SELECT 1 FROM pg_locks h
                      WHERE h.pid = p_tenedor AND h.granted AND h.locktype = 'relation' AND h.relation = l.relation
                        AND h.mode = 'RowExclusiveLock');
      RETURN coalesce(v_nombre, 'lo que su transacción escribe');
    END IF;
  END IF;
  IF v.locktype = 'tuple' THEN
    BEGIN
      RETURN interno.fnombrefila(v.relation, format('(%s,%s)', v.page, v.tuple)::tid);
    EXCEPTION WHEN OTHERS THEN
      RETURN format('una fila de %s', v.relation::regclass);
    END;
  ELSIF v.locktype = 'relation' THEN
    RETURN format('la tabla %s', v.relation::regclass);
  ELSIF v.locktype = 'advisory' AND v.objsubid = 2 THEN
    -- The writers' locks (interno.fcandado): the numbering of a branch's loan applications, or
    -- its ledger periods.
    SELECT CASE WHEN v.classid = hashtext('solicitudes ' || b.esquema)::oid AND v.objid = 0
                THEN 'la numeración de las solicitudes de préstamo de la sucursal ' || b.clave
                ELSE format('los periodos contables de la sucursal %s', v.objid) END INTO v_nombre
      FROM (SELECT btrim(s.clave) AS clave, e.esquema FROM public.sucursal s
              JOIN interno.fesquemassucursal() e(esquema) ON e.esquema = lower(btrim(s.clave))) b
     WHERE v.classid IN (hashtext('solicitudes ' || b.esquema)::oid, hashtext('periodo ' || b.esquema)::oid)
     LIMIT 1;
    RETURN coalesce(v_nombre, format('el candado (%s, %s)', v.classid, v.objid));
  END IF;
  RETURN format('un candado de tipo %s', v.locktype);
END;
$$;

DROP FUNCTION IF EXISTS interno.fvigilaesperas(jsonb, interval);
CREATE OR REPLACE FUNCTION interno.fvigilaesperas(p_estado jsonb DEFAULT '{}', p_cota interval DEFAULT '10 seconds',
                                                  p_solo integer[] DEFAULT NULL)
RETURNS jsonb
LANGUAGE plpgsql AS $$
DECLARE
  v_ahora timestamptz := clock_timestamp();
  v_paso interval;
  v_esperas jsonb;
  v_raices jsonb := '{}';
  v_r record;
  v_clave text;
  v_cuentas jsonb;
  v_total interval;
  v_quienes text;
  v_que text;
BEGIN
  -- One look of the watcher at the server's lock table, given what the last look left
  -- (p_estado: its moment, since when each waiting session waits without a break, what each root
  -- kept others waiting within the last minute); returns what this one leaves for the next. Ends
  -- the users' sessions that kept someone waiting p_cota without a break, or in total within the
  -- last minute, each with one line in the server's log. p_solo, when given, keeps the look to
  -- the waits of those sessions, followed through any other (a test's own).
  v_paso := least(v_ahora - coalesce(to_timestamp((p_estado->>'t')::double precision), v_ahora - interval '1 second'),
                  interval '2 seconds');
  PERFORM pg_stat_clear_snapshot();
  -- Who waits for a lock, since when: one that waited at the last look for the same thing (the
  -- row whose turn it holds while the transactions that have it end one after another, when
  -- several share it; else the same lock) in the same statement waits since then.
  SELECT coalesce(jsonb_object_agg(w.pid::text, jsonb_build_object(
           'q', w.cual,
           'desde', extract(epoch FROM least(w.desde,
                      CASE WHEN p_estado->'esperas'->(w.pid::text)->>'q' = w.cual
                           THEN to_timestamp((p_estado->'esperas'->(w.pid::text)->>'desde')::double precision) END)))), '{}')
    INTO v_esperas
    FROM (SELECT l.pid, min(coalesce(l.waitstart, v_ahora)) AS desde,
                 extract(epoch FROM a.query_start) || ' '
                   || coalesce((SELECT format('tuple %s %s %s', t.relation, t.page, t.tuple) FROM pg_locks t
                                 WHERE t.pid = l.pid AND t.granted AND t.locktype = 'tuple' LIMIT 1),
                               min(concat_ws(' ', l.locktype, l.relation, l.page, l.tuple, l.transactionid, l.classid,
                                             l.objid, l.objsubid, l.virtualxid))) AS cual
            FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid
           WHERE NOT l.granted AND a.datname = current_database()
             -- The load looks after its own waits (scripts/db): a wait behind it ends there.
             AND a.application_name IS DISTINCT FROM 'zafre_carga'
           GROUP BY l.pid, a.query_start) w;
  FOR v_r IN
    WITH RECURSIVE
    espera AS (
      SELECT e.key::integer AS pid, to_timestamp((e.value->>'desde')::double precision) AS desde
        FROM jsonb_each(v_esperas) e),
    camino AS (
      -- Each wait followed through whoever is in its way, up to a session that waits for nothing.
      SELECT e.pid AS espera, e.pid AS actual, NULL::integer AS anterior, ARRAY[e.pid] AS visto FROM espera e
       WHERE p_solo IS NULL OR e.pid = ANY (p_solo)
      UNION ALL
      SELECT c.espera, b.pid, c.actual, c.visto || b.pid
        FROM camino c CROSS JOIN LATERAL unnest(pg_blocking_pids(c.actual)) b(pid)
       WHERE c.actual IN (SELECT e.pid FROM espera e) AND NOT b.pid = ANY (c.visto))
    SELECT c.actual AS pid, a.usename, a.backend_start, a.xact_start,
           coalesce(u.rolsuper, true) OR a.backend_type IS DISTINCT FROM 'client backend'
             OR a.datname IS DISTINCT FROM current_database()
             OR NOT pg_has_role(a.usesysid, 'zafre_usuarios', 'MEMBER') AS intocable,
           max(v_ahora - e.desde) AS mayor,
           array_agg(DISTINCT c.anterior) AS directos
      FROM camino c JOIN espera e ON e.pid = c.espera
      JOIN pg_stat_activity a ON a.pid = c.actual
      LEFT JOIN pg_roles u ON u.oid = a.usesysid
     WHERE c.actual NOT IN (SELECT e2.pid FROM espera e2)
     GROUP BY c.actual, a.usename, a.backend_start, a.xact_start, a.backend_type, a.datname, a.usesysid, u.rolsuper
  LOOP
    -- What it kept others waiting within the last minute: this look counts the time since the
    -- last one, or the longest wait for it when shorter.
    v_clave := v_r.pid || ' ' || extract(epoch FROM v_r.backend_start);
    v_cuentas := coalesce((SELECT jsonb_agg(x) FROM jsonb_array_elements(p_estado->'raices'->v_clave) x
                            WHERE (x->>0)::double precision > extract(epoch FROM v_ahora) - 60), '[]')
                 || jsonb_build_array(jsonb_build_array(extract(epoch FROM v_ahora), extract(epoch FROM least(v_paso, v_r.mayor))));
    SELECT sum((x->>1)::double precision) * interval '1 second' INTO v_total FROM jsonb_array_elements(v_cuentas) x;
    v_raices := v_raices || jsonb_build_object(v_clave, v_cuentas);
    CONTINUE WHEN v_r.intocable OR (v_r.mayor < p_cota AND v_total < p_cota);
    SELECT string_agg(DISTINCT interno.fnombreespera(d, v_r.pid), ', '),
           string_agg(format('lo esperaba %s (sesión %s) desde hacía %s s', a.usename, d,
                             to_char(extract(epoch FROM v_ahora - to_timestamp((v_esperas->(d::text)->>'desde')::double precision)),
                                     'FM9999990.0')), '; ' ORDER BY d)
      INTO v_que, v_quienes
      FROM unnest(v_r.directos) d JOIN pg_stat_activity a ON a.pid = d;
    IF pg_terminate_backend(v_r.pid) THEN
      RAISE LOG 'Sesión % del usuario % terminada por el vigilante de esperas: tenía %, en una transacción abierta desde las %; %; en el último minuto hizo esperar % s',
        v_r.pid, v_r.usename, coalesce(v_que, 'lo que otros esperaban'), to_char(v_r.xact_start, 'HH24:MI:SS "del" DD/MM/YYYY'),
        coalesce(v_quienes, 'lo esperaban otras sesiones'), to_char(extract(epoch FROM v_total), 'FM9999990.0');
    END IF;
  END LOOP;
  -- Roots that keep nobody waiting at this look keep what they did within the minute.
  SELECT v_raices || coalesce(jsonb_object_agg(t.k, t.x), '{}') INTO v_raices
    FROM (SELECT r.key AS k, (SELECT jsonb_agg(y) FROM jsonb_array_elements(r.value) y
                               WHERE (y->>0)::double precision > extract(epoch FROM v_ahora) - 60) AS x
            FROM jsonb_each(coalesce(p_estado->'raices', '{}')) r
           WHERE NOT v_raices ? r.key) t
   WHERE t.x IS NOT NULL;
  RETURN jsonb_build_object('t', extract(epoch FROM v_ahora), 'esperas', v_esperas, 'raices', v_raices);
END;
$$;
