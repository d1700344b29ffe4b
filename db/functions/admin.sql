-- Administration: the password change of the session's user, the password the user editor
-- starts from, and the client-key lookups of the editors.
--
-- Passwords. The server keeps only a SCRAM-SHA-256 secret of each login role's password (salt,
-- iterations and two keys derived from the password), never the password. The program sends
-- passwords in ISO-8859-1 when it logs in, so the secret of a password the program sets is
-- derived from those bytes; a password typed with ñ or accents then logs in as typed.

-- Reading the secrets -------------------------------------------------------------------------
-- pg_authid is the superuser's: the two functions that look at it belong to the superuser that
-- loads the database, call nothing outside pg_catalog and give away nothing secret: the salt and
-- iteration count (which the server sends to anyone who starts a login) and a yes or a no.

RESET ROLE;

CREATE OR REPLACE FUNCTION interno.fsecretoprefijo(p_rol text) RETURNS text
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
  -- The public part of a role's secret: "SCRAM-SHA-256$<iterations>:<salt>", or "md5" for an
  -- old MD5 secret; null for a role without a password.
  SELECT CASE WHEN a.rolpassword LIKE 'SCRAM-SHA-256$%:%$%:%' THEN split_part(a.rolpassword, '$', 1) || '$' || split_part(a.rolpassword, '$', 2)
              WHEN a.rolpassword LIKE 'md5%' THEN 'md5' END
    FROM pg_catalog.pg_authid a WHERE a.rolname = p_rol;
$$;

CREATE OR REPLACE FUNCTION interno.fsecretocoincide(p_rol text, p_secreto text) RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
  -- Whether a secret computed from a typed password is the one the role has.
  SELECT coalesce((SELECT a.rolpassword = p_secreto FROM pg_catalog.pg_authid a WHERE a.rolname = p_rol), false);
$$;

CREATE OR REPLACE FUNCTION interno.fhuellasecreto(p_rol text) RETURNS text
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
  -- A fingerprint of a role's secret (SHA-256 of it): tells whether the secret is still the one
  -- the system set, and says nothing of it. Null for a role without a password.
  SELECT encode(sha256(convert_to(a.rolpassword, 'UTF8')), 'hex') FROM pg_catalog.pg_authid a WHERE a.rolname = p_rol;
$$;

REVOKE ALL ON FUNCTION interno.fhuellasecreto(text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION interno.fhuellasecreto(text) TO zafre_owner, zafre_roles;
GRANT SELECT, INSERT, UPDATE ON interno.huellasecreto TO zafre_roles;
-- An installation made before the fingerprints were kept takes its users' secrets as they are.
INSERT INTO interno.huellasecreto (rol, huella)
SELECT r.rolname, interno.fhuellasecreto(r.rolname)
  FROM pg_catalog.pg_roles r JOIN public.usuario u ON u.usuarioid = r.rolname
 WHERE interno.fhuellasecreto(r.rolname) IS NOT NULL
ON CONFLICT (rol) DO NOTHING;

REVOKE ALL ON FUNCTION interno.fsecretoprefijo(text) FROM PUBLIC;
REVOKE ALL ON FUNCTION interno.fsecretocoincide(text, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION interno.fsecretoprefijo(text) TO zafre_owner;
GRANT EXECUTE ON FUNCTION interno.fsecretocoincide(text, text) TO zafre_owner;

SET ROLE zafre_owner;

-- SCRAM-SHA-256 -------------------------------------------------------------------------------

CREATE OR REPLACE FUNCTION interno.fbloqueshmac(p_clave bytea, OUT p_interno bytea, OUT p_externo bytea)
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
  v_clave bytea := p_clave;
  v_i integer;
BEGIN
  -- The two key blocks of HMAC-SHA-256: the key padded to 64 bytes, xor 0x36 and xor 0x5c.
  IF length(v_clave) > 64 THEN
    v_clave := sha256(v_clave);
  END IF;
  IF length(v_clave) < 64 THEN
    v_clave := v_clave || decode(repeat('00', 64 - length(v_clave)), 'hex');
  END IF;
  p_interno := v_clave;
  p_externo := v_clave;
  FOR v_i IN 0..63 LOOP
    p_interno := set_byte(p_interno, v_i, get_byte(v_clave, v_i) # 54);
    p_externo := set_byte(p_externo, v_i, get_byte(v_clave, v_i) # 92);
  END LOOP;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fhmacsha256(p_clave bytea, p_mensaje bytea) RETURNS bytea
LANGUAGE sql IMMUTABLE STRICT AS $$
  -- HMAC-SHA-256 of a message.
  SELECT sha256(b.p_externo || sha256(b.p_interno || p_mensaje)) FROM interno.fbloqueshmac(p_clave) b;
$$;

CREATE OR REPLACE FUNCTION interno.fscramclaves(p_password bytea, p_sal bytea, p_iteraciones integer) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
  v_b record;
  v_u bytea;
  v_acumulado bit(256);
  v_salado bytea;
  v_i integer;
BEGIN
  -- "StoredKey:ServerKey" (base64) of a SCRAM-SHA-256 secret: the salted password is
  -- PBKDF2-HMAC-SHA-256 of the password's bytes with the secret's salt and iterations.
  SELECT * INTO v_b FROM interno.fbloqueshmac(p_password);
  v_u := sha256(v_b.p_externo || sha256(v_b.p_interno || p_sal || '\x00000001'::bytea));
  v_acumulado := ('x' || encode(v_u, 'hex'))::bit(256);
  FOR v_i IN 2..p_iteraciones LOOP
    v_u := sha256(v_b.p_externo || sha256(v_b.p_interno || v_u));
    v_acumulado := v_acumulado # ('x' || encode(v_u, 'hex'))::bit(256);
  END LOOP;
  SELECT decode(string_agg(lpad(to_hex(substring(v_acumulado FROM k * 32 + 1 FOR 32)::integer), 8, '0'), '' ORDER BY k), 'hex')
    INTO v_salado FROM generate_series(0, 7) k;
  RETURN encode(sha256(interno.fhmacsha256(v_salado, convert_to('Client Key', 'UTF8'))), 'base64') || ':' ||
         encode(interno.fhmacsha256(v_salado, convert_to('Server Key', 'UTF8')), 'base64');
END;
$$;

CREATE OR REPLACE FUNCTION interno.fbytespassword(p_password text) RETURNS bytea
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
BEGIN
  -- The bytes the program sends for a password when it logs in: the ISO-8859-1 text.
  RETURN convert_to(p_password, 'LATIN1');
EXCEPTION WHEN untranslatable_character THEN
  RAISE EXCEPTION 'La contraseña tiene caracteres que el sistema no admite: use letras, dígitos y signos comunes';
END;
$$;

CREATE OR REPLACE FUNCTION interno.fsecretoscram(p_password text) RETURNS text
LANGUAGE plpgsql VOLATILE STRICT AS $$
DECLARE
  v_sal bytea := substring(sha256(decode(replace(gen_random_uuid()::text || gen_random_uuid()::text, '-', ''), 'hex')) FROM 1 FOR 16);
BEGIN
  -- A new SCRAM-SHA-256 secret for a password, with a random salt and the server's 4096 iterations.
  RETURN 'SCRAM-SHA-256$4096:' || encode(v_sal, 'base64') || '$' ||
         interno.fscramclaves(interno.fbytespassword(p_password), v_sal, 4096);
END;
$$;

CREATE OR REPLACE FUNCTION interno.fpasswordcorrecto(p_rol text, p_password text) RETURNS boolean
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_prefijo text := interno.fsecretoprefijo(p_rol);
  v_candidatos bytea[];
  v_bytes bytea;
  v_iteraciones integer;
  v_sal bytea;
BEGIN
  -- Whether a typed password is the role's: its secret is derived again from the typed text, as
  -- the program sends it (ISO-8859-1) and as the server derives a password given in SQL (UTF-8).
  IF v_prefijo IS NULL OR coalesce(p_password, '') = '' THEN
    RETURN false;
  END IF;
  BEGIN
    v_candidatos := ARRAY[convert_to(p_password, 'LATIN1')];
  EXCEPTION WHEN untranslatable_character THEN
    v_candidatos := '{}';
  END;
  IF NOT convert_to(normalize(p_password, NFKC), 'UTF8') = ANY (v_candidatos) THEN
    v_candidatos := v_candidatos || convert_to(normalize(p_password, NFKC), 'UTF8');
  END IF;
  IF v_prefijo = 'md5' THEN
    FOREACH v_bytes IN ARRAY v_candidatos LOOP
      IF interno.fsecretocoincide(p_rol, 'md5' || md5(v_bytes || convert_to(p_rol, 'UTF8'))) THEN
        RETURN true;
      END IF;
    END LOOP;
    RETURN false;
  END IF;
  v_iteraciones := split_part(split_part(v_prefijo, '$', 2), ':', 1)::integer;
  v_sal := decode(split_part(split_part(v_prefijo, '$', 2), ':', 2), 'base64');
  FOREACH v_bytes IN ARRAY v_candidatos LOOP
    IF interno.fsecretocoincide(p_rol, v_prefijo || '$' || interno.fscramclaves(v_bytes, v_sal, v_iteraciones)) THEN
      RETURN true;
    END IF;
  END LOOP;
  RETURN false;
END;
$$;

-- The password change ------------------------------------------------------------------------

CREATE OR REPLACE FUNCTION public.ucambiopassword(p_sucursal integer, p_serie text, p_actual text,
                                                  p_nueva text, p_confirmacion text)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_login text;
BEGIN
  -- Changes the password of the session's own login role. No password comes in the statement:
  -- the program proves the current password by logging in with it on a second connection and
  -- sends the SCRAM-SHA-256 verifier of the new one as the new password and as its confirmation;
  -- p_actual keeps its place in the call and is not read.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(
    ARRAY['serie', 'actual', 'nueva', 'confirmacion'],
    ARRAY[p_serie, p_actual, p_nueva, p_confirmacion]);
  PERFORM interno.fnonulos(ARRAY['la sucursal'], ARRAY[p_sucursal IS NULL]);
  PERFORM interno.fsucursalexistente(p_sucursal);
  SELECT u.usuarioid INTO v_login FROM public.usuario u WHERE u.serie = rtrim(coalesce(p_serie, ''))::bpchar;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el usuario con la serie %', interno.fcita(rtrim(coalesce(p_serie, '')));
  END IF;
  IF v_login <> session_user THEN
    RAISE EXCEPTION 'Solo puede cambiar su propia contraseña: la serie % es del usuario %', rtrim(p_serie), v_login;
  END IF;
  PERFORM interno.fexigeusuariosistema(v_login);
  IF coalesce(p_nueva, '') = '' THEN
    RAISE EXCEPTION 'No ha especificado la Contraseña nueva';
  END IF;
  IF p_nueva IS DISTINCT FROM p_confirmacion THEN
    RAISE EXCEPTION 'La Contraseña nueva y su confirmación no coinciden: escríbalas de nuevo';
  END IF;
  RETURN interno.fcambiapasswordpropio(p_nueva);
END;
$$;

CREATE OR REPLACE FUNCTION public.susuariopassword(p_serie text) RETURNS TABLE (password text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The password the user editor starts from. The server keeps no password, only its secret, so
  -- a user of the system gets an empty one: the editor leaves the password as it is while its
  -- field stays empty. No row for a series without user.
  PERFORM interno.fsesion();
  RETURN QUERY SELECT ''::text FROM public.usuario u WHERE u.serie = rtrim(coalesce(p_serie, ''))::bpchar;
END;
$$;

-- Client keys ----------------------------------------------------------------------------------

-- Both run on every opening of a client file and every key typed: PL/pgSQL keeps their plans.
CREATE OR REPLACE FUNCTION public.fbuscaclavecliente(p_id integer) RETURNS TABLE (clave varchar)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The key of a client file of the session's branch; no row for an application without key.
  PERFORM interno.fsesion();
  RETURN QUERY SELECT c.clave FROM cliente c WHERE c.id = p_id AND btrim(c.clave) <> '';
END;
$$;

CREATE OR REPLACE FUNCTION public.fclientexclave(p_clave text)
RETURNS TABLE (id integer, nombre text, estatus varchar)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The client of a key of the session's branch (in any case, without surrounding blanks): its id,
  -- full name (surnames first; a legal person's company name) and status.
  PERFORM interno.fsesion();
  RETURN QUERY
    SELECT c.id, CASE WHEN c.tipopersona = 2 THEN btrim(c.razonsocial)
                      ELSE concat_ws(' ', nullif(btrim(c.paterno), ''), nullif(btrim(c.materno), ''),
                                     nullif(btrim(c.nombre), '')) END,
           e.descripcion
      FROM cliente c
      LEFT JOIN public.estatuscliente e ON e.id = c.estatus
     WHERE c.clave = interno.fclave(p_clave) AND btrim(c.clave) <> '';
END;
$$;
