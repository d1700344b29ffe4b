-- Authorisations of the cash desk: a supervisor grants an interest rebate on a loan, or a
-- withdrawal that needs approval, under a key the server makes; a teller spends it once, only
-- with the operation it authorises (the payment rebating its loan's interest, or the withdrawal).

CREATE OR REPLACE FUNCTION interno.fclaveautorizacion() RETURNS text
LANGUAGE plpgsql VOLATILE AS $$
DECLARE
  -- Forty bits from the server's cryptographic source: the first five bytes of a random UUID,
  -- which are all random (its version and variant bits come later). random() is not such a
  -- source: whoever saw a few keys could foretell the next ones.
  v_bits bigint := ('x' || encode(substr(uuid_send(gen_random_uuid()), 1, 5), 'hex'))::bit(40)::bigint;
  v_clave text := '';
BEGIN
  -- Eight characters a teller can read back without doubt (no O, 0, I or 1), five bits each.
  -- (PL/pgSQL, as the readers below: a SQL body is planned again at every call.)
  FOR v_i IN 0 .. 7 LOOP
    v_clave := v_clave || substr('ABCDEFGHJKLMNPQRSTUVWXYZ23456789', 1 + ((v_bits >> (5 * v_i)) & 31)::integer, 1);
  END LOOP;
  RETURN v_clave;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fclaveequivocada(p_que text, p_clave text) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_sentencia text := current_setting('log_min_error_statement');
  v_detalle text := current_setting('log_error_verbosity');
BEGIN
  -- Leaves in the server's log a key typed that opens no authorisation, after a pause of a
  -- second: who typed it, from where, for what and what he typed. The teller is refused in a
  -- transaction that is rolled back, so only the log keeps it; the administrator reads there who
  -- tries keys. The pause is taken under a lock of the user's own, held to the end of the
  -- transaction (or of the block that catches the refusal), so that his sessions pause one after
  -- another: a user tries at most one wrong key a second however many sessions he opens, and
  -- writes at most a line a second here. No other user waits for that lock; a clerk who mistypes
  -- a key waits the one second, and the right key then goes through at once.
  PERFORM pg_advisory_xact_lock(hashtext('clave de autorización equivocada'),
                                hashtext(upper(session_user::text COLLATE "default")));
  PERFORM pg_sleep(1);
  -- The line alone: the statement that led here and its calls are the user's, of any length.
  PERFORM set_config('log_min_error_statement', 'panic', true), set_config('log_error_verbosity', 'terse', true);
  RAISE LOG 'Clave de autorización equivocada: el usuario % (serie %), desde %, tecleó "%" para %',
    session_user, coalesce(btrim((SELECT u.serie FROM public.usuario u WHERE interno.fmismologin(u.usuarioid, session_user)
                                  LIMIT 1)), '?'),
    coalesce(host(inet_client_addr()), 'el servidor'), left(coalesce(p_clave, ''), 40), p_que;
  PERFORM set_config('log_min_error_statement', v_sentencia, true), set_config('log_error_verbosity', v_detalle, true);
END;
$$;

CREATE OR REPLACE FUNCTION public.iautorizacion(p_prestamoid bigint, p_serie text, p_fecha text,
                                                p_interesnormal numeric, p_interesmoratorio numeric,
                                                p_permiteretiro integer, p_motivo text, p_estatus integer)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_serie text;
  v_fecha date;
  v_motivo text := rtrim(left(btrim(coalesce(p_motivo, '')), 23));
  v_normal numeric := round(coalesce(p_interesnormal, 0), 2);
  v_moratorio numeric := round(coalesce(p_interesmoratorio, 0), 2);
  v_id integer;
BEGIN
  -- Grants an authorisation, not yet used, under a new key; returns its id. A loan of 0 stands
  -- for an authorisation that is not tied to a loan (a withdrawal).
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['serie', 'fecha', 'motivo'], ARRAY[p_serie, p_fecha, p_motivo]);
  PERFORM interno.flargo(btrim(p_motivo), 'el motivo', 23);
  PERFORM interno.fmonto(p_interesnormal, 'el interés normal a bonificar', true),
          interno.fmonto(p_interesmoratorio, 'el interés moratorio a bonificar', true);
  v_serie := interno.fseriepropia(p_serie, 316, 'otorgar autorizaciones');
  IF v_motivo = '' THEN
    RAISE EXCEPTION 'No ha especificado el motivo';
  END IF;
  v_fecha := interno.fleefecha(p_fecha, 'fecha de la autorización', 'DD/MM/AAAA');
  IF coalesce(p_prestamoid, 0) < 0 OR (p_prestamoid > 0 AND NOT EXISTS (SELECT 1 FROM prestamo
                                                                         WHERE prestamoid = p_prestamoid)) THEN
    RAISE EXCEPTION 'El préstamo % no existe', p_prestamoid;
  ELSIF v_normal < 0 OR v_moratorio < 0 THEN
    RAISE EXCEPTION 'Los intereses que se autoriza bonificar no pueden ser negativos';
  ELSIF coalesce(p_estatus, 0) <> 0 THEN
    RAISE EXCEPTION 'Una autorización nueva no puede registrarse como usada';
  END IF;
  LOOP
    BEGIN
      INSERT INTO autorizacion (prestamoid, serie, fecha, interesnormal, interesmoratorio, permiteretiro, motivo,
                                estatus, clave)
      VALUES (coalesce(p_prestamoid, 0), v_serie, v_fecha, v_normal, v_moratorio,
              (coalesce(p_permiteretiro, 0) <> 0)::integer, v_motivo, 0, interno.fclaveautorizacion())
      RETURNING autorizacionid INTO v_id;
      RETURN v_id;
    EXCEPTION WHEN unique_violation THEN
      -- a key some authorisation already has: draw another
    END;
  END LOOP;
END;
$$;

CREATE OR REPLACE FUNCTION public.uautorizacionestatus(p_id bigint, p_clave text DEFAULT '')
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_clave text := upper(btrim(coalesce(p_clave, '')));
  v_guardada text;
  v_a record;
BEGIN
  -- Spends a rebate's authorisation in the transaction of the payment of its loan whose rebate it
  -- allows, once, against the key its teller typed (blanks around it and case do not count): ids
  -- are consecutive, and the teller learns the key only from who granted it. A second teller
  -- spending the same key at the same moment waits for the first and is refused. It is bound to
  -- the payment of its loan this transaction registered last (none yet when it is spent before
  -- the payment); when the transaction commits, that payment must rebate interest it grants
  -- (public.fverificausoautorizacion). A withdrawal's authorisation is spent only by the
  -- withdrawal that carries its key (public.fretiro).
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['clave'], ARRAY[p_clave]);
  PERFORM interno.fnonulos(ARRAY['la autorización'], ARRAY[p_id IS NULL]);
  -- The key is compared before the row is locked: a wrong one locks nothing.
  SELECT a.clave INTO v_guardada FROM autorizacion a WHERE a.autorizacionid = p_id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'La autorización % no existe', p_id;
  ELSIF v_clave = '' THEN
    RAISE EXCEPTION 'No ha especificado la clave de la autorización %: capture la que le dio quien la otorgó', p_id;
  ELSIF v_clave IS DISTINCT FROM v_guardada THEN
    PERFORM interno.fclaveequivocada(format('la autorización %s', p_id), p_clave);
    RAISE EXCEPTION 'La clave capturada no es la de la autorización %: verifíquela con quien la otorgó', p_id;
  END IF;
  PERFORM interno.fbloqueafilas('autorizacion', 'autorizacionid', ARRAY[p_id::bigint]);
  SELECT a.autorizacionid, a.prestamoid, a.estatus, a.interesnormal, a.interesmoratorio INTO v_a
    FROM autorizacion a WHERE a.autorizacionid = p_id
     FOR UPDATE;
  IF v_a.estatus <> 0 THEN
    RAISE EXCEPTION 'La autorización ya fue utilizada: no puede usarse otra vez';
  ELSIF v_a.interesnormal = 0 AND v_a.interesmoratorio = 0 THEN
    RAISE EXCEPTION 'La autorización % es de un retiro: sólo la usa el retiro que se registra con su clave', p_id;
  ELSIF v_a.prestamoid = 0 THEN
    RAISE EXCEPTION 'La autorización % bonifica intereses sin ser de un préstamo: no hay abono que pueda usarla', p_id;
  END IF;
  UPDATE autorizacion SET estatus = 1, usuariouso = session_user, fechauso = now(),
         abonoid = (SELECT b.abonoid FROM abono b
                     WHERE b.prestamoid = v_a.prestamoid AND b.estatus = 1 AND b.transaccion = pg_current_xact_id()
                       AND NOT EXISTS (SELECT 1 FROM autorizacion y WHERE y.abonoid = b.abonoid)
                     ORDER BY b.abonoid DESC LIMIT 1)
   WHERE autorizacionid = v_a.autorizacionid;
  RETURN 1;
END;
$$;

CREATE OR REPLACE FUNCTION public.fverificausoautorizacion() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  v_ruta text := interno.frutasucursal(TG_TABLE_SCHEMA);
  v_abono bigint;
BEGIN
  -- When a transaction that spent a rebate's authorisation commits: a payment of its loan
  -- registered in this same transaction (the one it was bound to when spent, else the first that
  -- no other authorisation holds) rebates interest of a kind it grants; it is bound to it. How
  -- much is rebated against what the loan's authorisations grant is public.fverificabonificacion's
  -- check. Read in the branch whose table fired it.
  SELECT b.abonoid INTO v_abono
    FROM abono b
   WHERE b.prestamoid = NEW.prestamoid AND b.estatus = 1 AND b.transaccion = pg_current_xact_id()
     AND (b.abonoid = NEW.abonoid
          OR (NEW.abonoid IS NULL AND NOT EXISTS (SELECT 1 FROM autorizacion y WHERE y.abonoid = b.abonoid)))
     AND EXISTS (SELECT 1 FROM abonoamortizacion x
                  WHERE x.abonoid = b.abonoid
                    AND ((NEW.interesnormal > 0 AND x.bonificacionnormal > 0)
                         OR (NEW.interesmoratorio > 0 AND x.bonificacionmoratoria > 0)))
   ORDER BY b.abonoid LIMIT 1;
  IF v_abono IS NULL THEN
    RAISE EXCEPTION 'La autorización % es de una bonificación del préstamo %: sólo se usa con un abono a ese préstamo que bonifique sus intereses, registrado en la misma operación',
      NEW.autorizacionid, (SELECT coalesce(nullif(p.clave, ''), p.prestamoid::text) FROM prestamo p
                            WHERE p.prestamoid = NEW.prestamoid);
  ELSIF NEW.abonoid IS NULL THEN
    UPDATE autorizacion SET abonoid = v_abono WHERE autorizacionid = NEW.autorizacionid;
  END IF;
  IF v_ruta IS NOT NULL THEN
    PERFORM set_config('search_path', v_ruta, true);
  END IF;
  RETURN NULL;
END;
$$;

CREATE OR REPLACE FUNCTION public.dautorizacion(p_id bigint)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_estatus integer;
BEGIN
  -- Removes an authorisation that has not been used; 0 when it was not there.
  PERFORM interno.fsesion();
  PERFORM interno.fbloqueafilas('autorizacion', 'autorizacionid', ARRAY[p_id::bigint]);
  SELECT estatus INTO v_estatus FROM autorizacion WHERE autorizacionid = p_id FOR UPDATE;
  IF NOT FOUND THEN
    RETURN 0;
  ELSIF v_estatus <> 0 THEN
    RAISE EXCEPTION 'La autorización ya fue utilizada: no puede eliminarse';
  END IF;
  DELETE FROM autorizacion WHERE autorizacionid = p_id;
  RETURN 1;
END;
$$;

CREATE OR REPLACE FUNCTION public.sautorizacion(p_id bigint)
RETURNS TABLE (autorizacionid integer, prestamoid integer, serie varchar, fecha date, interesnormal numeric,
               interesmoratorio numeric, permiteretiro integer, motivo varchar, estatus integer, clave varchar)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- One authorisation by id. The key comes back only to a user who grants authorisations (the
  -- grant dialog shows it): ids are consecutive, and a teller who read it could authorise
  -- himself; the cash desk keeps the key its teller typed. The two readers are PL/pgSQL: the
  -- cash desk reads an authorisation at every rebate and authorised withdrawal, and a SQL body
  -- that runs as its owner is never inlined, so it was parsed and planned again at every call.
  PERFORM interno.fsesion();
  RETURN QUERY
  SELECT a.autorizacionid, a.prestamoid, a.serie, a.fecha, a.interesnormal, a.interesmoratorio, a.permiteretiro,
         a.motivo, a.estatus, CASE WHEN interno.fvedatosde('{iautorizacion}') THEN a.clave END
    FROM autorizacion a WHERE a.autorizacionid = p_id;
END;
$$;

CREATE OR REPLACE FUNCTION public.sautorizacion(p_clave text)
RETURNS TABLE (autorizacionid integer, prestamoid integer, serie varchar, fecha date, interesnormal numeric,
               interesmoratorio numeric, permiteretiro integer, motivo varchar, estatus integer, clave varchar)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- One authorisation by its key, as the teller types it (blanks around it and case do not count);
  -- the key itself, as by id, only to a user who grants authorisations. A key that finds none is
  -- logged as a wrong try (interno.fclaveequivocada).
  PERFORM interno.fsesion();
  RETURN QUERY
  SELECT a.autorizacionid, a.prestamoid, a.serie, a.fecha, a.interesnormal, a.interesmoratorio, a.permiteretiro,
         a.motivo, a.estatus, CASE WHEN interno.fvedatosde('{iautorizacion}') THEN a.clave END
    FROM autorizacion a WHERE a.clave = upper(btrim(p_clave));
  IF NOT FOUND THEN
    PERFORM interno.fclaveequivocada('buscar una autorización por su clave', p_clave);
  END IF;
END;
$$;
