-- Users of the system: the login role each one connects with, the user row with its series code,
-- the module permissions and the permission check. Users, permissions and modules are shared by
-- every branch, so each "c" writer and its plain twin do the same thing.
--
-- Login roles. No password travels in a statement: the program sends the SCRAM-SHA-256 verifier it
-- computed itself, and the server stores it as it comes. The data's owner (zafre_owner) has no
-- CREATEROLE; the functions that create or alter a login role belong to zafre_roles, a role with
-- CREATEROLE and nothing else, which nobody logs in as and no other role is a member of.
--
-- What PostgreSQL 15 leaves to a user: any login role may change its own password with
-- ALTER ROLE <itself> PASSWORD '...' (and set defaults of the ordinary settings of its own sessions
-- with ALTER ROLE <itself> SET ...), whatever the owner of the data says. No grant, revoke or event
-- trigger can prevent it (event triggers do not fire for roles), and the only hook on passwords
-- (check_password_hook) needs a module loaded at server start, which sees the password or its
-- verifier but not through which function it comes. So a user may bypass the rules of
-- ucambiopassword for his own password only: he is logged in with the current one already, and
-- no other attribute (LOGIN, CREATEROLE, memberships, VALID UNTIL, the name) can be changed
-- without CREATEROLE.

CREATE OR REPLACE FUNCTION interno.fexigepermiso(p_modulo integer, p_accion text) RETURNS void
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- Lets the call go on only for the server's administrator or a user granted the module.
  IF EXISTS (SELECT 1 FROM pg_roles r WHERE r.rolname = session_user AND r.rolsuper) THEN
    RETURN;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM public.usuario u
                   JOIN public.permisomodulo p ON p.serie = u.serie
                  WHERE interno.fmismologin(u.usuarioid, session_user)
                    AND u.usuarioid = session_user AND p.modulo = p_modulo AND p.permitido = 1) THEN
    RAISE EXCEPTION 'No tiene permiso para %: pida al administrador el acceso a la opción %', p_accion, p_modulo;
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION interno.frolusuario(p_login text) RETURNS text
LANGUAGE sql STABLE AS $$
  -- The login role of a user: the stored name when the user exists under any spelling of it.
  SELECT coalesce((SELECT u.usuarioid::text FROM public.usuario u WHERE interno.fmismologin(u.usuarioid, btrim(p_login))),
                  btrim(p_login));
$$;

CREATE OR REPLACE FUNCTION interno.fvalidaverificador(p_verificador text) RETURNS void
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  -- A password reaches the server only as the SCRAM-SHA-256 verifier the program computed from it;
  -- anything else (a password in clear from an old program) is refused and never stored.
  IF coalesce(p_verificador, '') = '' THEN
    RAISE EXCEPTION 'No se ha especificado el Password';
  END IF;
  IF p_verificador !~ '^SCRAM-SHA-256\$[0-9]+:[A-Za-z0-9+/]+=*\$[A-Za-z0-9+/]+=*:[A-Za-z0-9+/]+=*$' THEN
    RAISE EXCEPTION 'La contraseña no llegó cifrada: el programa debe enviar su verificador SCRAM-SHA-256, nunca la contraseña; actualice el programa';
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fvalidalogin(p_login text, p_password text) RETURNS void
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  -- What a login role needs: a usable name and the verifier of its password.
  IF btrim(coalesce(p_login, '')) = '' THEN
    RAISE EXCEPTION 'No se ha especificado el UsuarioID';
  END IF;
  IF btrim(p_login) !~ '^[[:alpha:]][[:alnum:]_.-]{0,19}$' THEN
    RAISE EXCEPTION 'El nombre de usuario "%" no es válido: hasta 20 letras, dígitos, punto, guion o guion bajo, empezando con una letra', left(btrim(p_login), 40);
  END IF;
  IF lower(btrim(p_login)) LIKE 'pg\_%' OR lower(btrim(p_login)) LIKE 'zafre\_%'
     OR lower(btrim(p_login)) IN ('public', 'postgres') THEN
    RAISE EXCEPTION 'El nombre de usuario "%" está reservado por el sistema: elija otro', btrim(p_login);
  END IF;
  PERFORM interno.fvalidaverificador(p_password);
END;
$$;

CREATE OR REPLACE FUNCTION interno.fexigeusuariosistema(p_rol text) RETURNS void
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- Only the login roles of the system's users may be changed by its functions: members of
  -- zafre_usuarios without any power over the server.
  IF EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = p_rol AND (rolsuper OR rolcreaterole OR rolreplication OR rolbypassrls))
     OR NOT EXISTS (SELECT 1 FROM pg_catalog.pg_auth_members m
                     WHERE m.member = (SELECT r.oid FROM pg_catalog.pg_roles r WHERE r.rolname = p_rol)
                       AND m.roleid = 'zafre_usuarios'::regrole) THEN
    RAISE EXCEPTION 'El usuario "%" del servidor no es un usuario del sistema: no puede cambiarse desde aquí', p_rol;
  END IF;
END;
$$;

-- What zafre_roles needs from the owner's objects to judge a call: the module check and the
-- helpers above, the users and their permissions.
GRANT USAGE ON SCHEMA public, interno TO zafre_roles;
GRANT SELECT ON public.usuario, public.permisomodulo, public.modulo TO zafre_roles;
GRANT EXECUTE ON FUNCTION interno.fexigepermiso(integer, text), interno.frolusuario(text), interno.fmismologin(text, text),
  interno.fvalidaverificador(text), interno.fvalidalogin(text, text), interno.fexigeusuariosistema(text),
  interno.frolmodulo(integer) TO zafre_roles;

-- The two functions that create or alter login roles belong to zafre_roles, run as it and may be
-- called only by the owner's functions. The administrator who loads the database makes them (an
-- installation made before zafre_roles existed had them owned by zafre_owner: they move here).
RESET ROLE;

CREATE OR REPLACE FUNCTION interno.fguardahuella(p_rol text) RETURNS void
LANGUAGE sql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  -- Keeps the fingerprint of the secret the system has just set for a login role.
  INSERT INTO interno.huellasecreto AS h (rol, huella) VALUES (p_rol, interno.fhuellasecreto(p_rol))
  ON CONFLICT (rol) DO UPDATE SET huella = excluded.huella, fecha = now();
$$;

CREATE OR REPLACE FUNCTION interno.fcreaalteralogin(p_login text, p_password text, p_crear boolean) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_rol text := interno.frolusuario(p_login);
  v_existe boolean;
  v_otro text;
BEGIN
  -- Creates (or, when p_crear is false, creates or changes) the login role of a user of the
  -- system, member of zafre_usuarios, with the verifier of its password. Roles outside the
  -- system are refused; the caller needs module 102. A login name is one whatever its case, as
  -- the login looks it up in capitals: a role whose name differs only by case is another spelling
  -- of the same user, refused naming it.
  PERFORM interno.fexigepermiso(102, CASE WHEN p_crear THEN 'dar de alta usuarios' ELSE 'modificar usuarios' END);
  PERFORM interno.fvalidalogin(v_rol, p_password);
  SELECT r.rolname INTO v_otro FROM pg_roles r
   WHERE interno.fmismologin(r.rolname, v_rol) AND r.rolname <> v_rol ORDER BY r.oid LIMIT 1;
  IF FOUND THEN
    RAISE EXCEPTION 'Ya existe en el servidor un usuario llamado "%", que sólo difiere de "%" por mayúsculas: elija otro nombre',
      v_otro, v_rol;
  END IF;
  SELECT true INTO v_existe FROM pg_roles WHERE rolname = v_rol;
  IF coalesce(v_existe, false) THEN
    IF p_crear THEN
      RAISE EXCEPTION 'Ya existe en el servidor un usuario llamado "%": elija otro nombre', v_rol;
    END IF;
    PERFORM interno.fexigeusuariosistema(v_rol);
    EXECUTE format('ALTER ROLE %I LOGIN PASSWORD %L', v_rol, p_password);
  ELSE
    EXECUTE format('CREATE ROLE %I LOGIN PASSWORD %L IN ROLE zafre_usuarios', v_rol, p_password);
  END IF;
  PERFORM interno.fguardahuella(v_rol);
  PERFORM interno.fsincronizamodulos(v_rol);
  RETURN 1;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fcrearolmodulo(p_modulo integer) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_rol text := interno.frolmodulo(p_modulo);
BEGIN
  -- Creates the role of a module in this database when it is missing: nobody logs in as it.
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = v_rol) THEN
    EXECUTE format('CREATE ROLE %I NOLOGIN', v_rol);
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fsincronizamodulos(p_login text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_rol record;
  v_m record;
BEGIN
  -- Makes the login role of a user (any spelling of its name) a member of exactly the roles of
  -- the modules its series holds in this database: of none once the user is gone. Roles that are
  -- not plain users of the system are left as they are.
  FOR v_rol IN SELECT r.oid, r.rolname FROM pg_roles r
                WHERE interno.fmismologin(r.rolname, btrim(p_login)) AND r.rolcanlogin
                  AND NOT (r.rolsuper OR r.rolcreaterole OR r.rolreplication OR r.rolbypassrls)
                  AND EXISTS (SELECT 1 FROM pg_auth_members a
                               WHERE a.member = r.oid AND a.roleid = 'zafre_usuarios'::regrole) LOOP
    FOR v_m IN SELECT k.modulo, k.deseado, interno.frolmodulo(k.modulo) AS rol
                 FROM (SELECT x.modulo, bool_or(x.deseado) AS deseado
                         FROM (SELECT m.id AS modulo, false AS deseado FROM public.modulo m
                               UNION ALL
                               SELECT p.modulo, p.permitido = 1
                                 FROM public.usuario u JOIN public.permisomodulo p ON p.serie = u.serie
                                WHERE interno.fmismologin(u.usuarioid, v_rol.rolname)) x
                        GROUP BY x.modulo) k
                WHERE k.deseado IS DISTINCT FROM EXISTS (
                        SELECT 1 FROM pg_auth_members a JOIN pg_roles g ON g.oid = a.roleid
                         WHERE a.member = v_rol.oid AND g.rolname = interno.frolmodulo(k.modulo)) LOOP
      IF v_m.deseado THEN
        PERFORM interno.fcrearolmodulo(v_m.modulo);
        EXECUTE format('GRANT %I TO %I', v_m.rol, v_rol.rolname);
      ELSE
        EXECUTE format('REVOKE %I FROM %I', v_m.rol, v_rol.rolname);
      END IF;
    END LOOP;
  END LOOP;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fcambiapasswordpropio(p_verificador text) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  -- Sets the verifier of the session's own login role, when it is a user of the system.
  PERFORM interno.fexigeusuariosistema(session_user);
  PERFORM interno.fvalidaverificador(p_verificador);
  EXECUTE format('ALTER ROLE %I PASSWORD %L', session_user, p_verificador);
  PERFORM interno.fguardahuella(session_user);
  RETURN 1;
END;
$$;

ALTER FUNCTION interno.fcreaalteralogin(text, text, boolean) OWNER TO zafre_roles;
ALTER FUNCTION interno.fcambiapasswordpropio(text) OWNER TO zafre_roles;
ALTER FUNCTION interno.fcrearolmodulo(integer) OWNER TO zafre_roles;
ALTER FUNCTION interno.fguardahuella(text) OWNER TO zafre_roles;
REVOKE ALL ON FUNCTION interno.fguardahuella(text) FROM PUBLIC;
ALTER FUNCTION interno.fsincronizamodulos(text) OWNER TO zafre_roles;
REVOKE ALL ON FUNCTION interno.fcrearolmodulo(integer), interno.fsincronizamodulos(text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION interno.fcrearolmodulo(integer), interno.fsincronizamodulos(text) TO zafre_owner;
REVOKE ALL ON FUNCTION interno.fcreaalteralogin(text, text, boolean), interno.fcambiapasswordpropio(text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION interno.fcreaalteralogin(text, text, boolean), interno.fcambiapasswordpropio(text) TO zafre_owner;

SET ROLE zafre_owner;

-- A user's login role follows its series' modules as they change.
CREATE OR REPLACE FUNCTION interno.tpermisomodulo() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM interno.fsincronizamodulos(u.usuarioid) FROM public.usuario u
    WHERE u.serie IN (CASE WHEN TG_OP <> 'INSERT' THEN OLD.serie END, CASE WHEN TG_OP <> 'DELETE' THEN NEW.serie END);
  RETURN NULL;
END;
$$;

CREATE OR REPLACE FUNCTION interno.tusuariomodulos() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP <> 'INSERT' THEN
    PERFORM interno.fsincronizamodulos(OLD.usuarioid);
  END IF;
  IF TG_OP <> 'DELETE' THEN
    PERFORM interno.fsincronizamodulos(NEW.usuarioid);
  END IF;
  RETURN NULL;
END;
$$;

CREATE OR REPLACE TRIGGER permisomodulo_roles AFTER INSERT OR UPDATE OR DELETE ON public.permisomodulo
  FOR EACH ROW EXECUTE FUNCTION interno.tpermisomodulo();
CREATE OR REPLACE TRIGGER usuario_roles AFTER INSERT OR UPDATE OF usuarioid, serie OR DELETE ON public.usuario
  FOR EACH ROW EXECUTE FUNCTION interno.tusuariomodulos();

-- The database and branch arguments say where the editor runs; a login role belongs to the
-- whole server and the group already lets it connect, so they need nothing more.
CREATE OR REPLACE FUNCTION public.iusuarioenpostgres(p_login text, p_password text, p_bd text, p_esquema text)
RETURNS integer LANGUAGE plpgsql AS $$
BEGIN
  -- Creates the login role of a new user with its password.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(
    ARRAY['login', 'password', 'bd', 'esquema'],
    ARRAY[p_login, p_password, p_bd, p_esquema]);
  RETURN interno.fcreaalteralogin(p_login, p_password, true);
END;
$$;

CREATE OR REPLACE FUNCTION public.iusuarioenpostgresc(p_login text, p_password text, p_bd text, p_esquema text)
RETURNS integer LANGUAGE plpgsql AS $$
BEGIN
  -- The same as iusuarioenpostgres: the role serves every branch.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(
    ARRAY['login', 'password', 'bd', 'esquema'],
    ARRAY[p_login, p_password, p_bd, p_esquema]);
  RETURN interno.fcreaalteralogin(p_login, p_password, true);
END;
$$;

CREATE OR REPLACE FUNCTION public.uusuarioenpostgres(p_login text, p_password text, p_bd text, p_esquema text)
RETURNS integer LANGUAGE plpgsql AS $$
BEGIN
  -- Sets the password of a user's login role, creating the role when it is missing.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(
    ARRAY['login', 'password', 'bd', 'esquema'],
    ARRAY[p_login, p_password, p_bd, p_esquema]);
  RETURN interno.fcreaalteralogin(p_login, p_password, false);
END;
$$;

CREATE OR REPLACE FUNCTION public.uusuarioenpostgresc(p_login text, p_password text, p_bd text, p_esquema text)
RETURNS integer LANGUAGE plpgsql AS $$
BEGIN
  -- The same as uusuarioenpostgres: the role serves every branch.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(
    ARRAY['login', 'password', 'bd', 'esquema'],
    ARRAY[p_login, p_password, p_bd, p_esquema]);
  RETURN interno.fcreaalteralogin(p_login, p_password, false);
END;
$$;

CREATE OR REPLACE FUNCTION interno.fescribeusuario(
  p_nuevo boolean, p_serie text, p_sucursal integer, p_cliente integer, p_departamento integer,
  p_cuenta text, p_usuarioid text, p_nombre text, p_folio integer)
RETURNS text LANGUAGE plpgsql AS $$
DECLARE
  -- A series is kept as interno.fclave makes it: ' ab' and 'AB' are one series.
  v_serie text := interno.fclave(coalesce(p_serie, ''));
  -- The user's ledger account, as the chart keeps account numbers.
  v_cuenta text := interno.fclave(coalesce(p_cuenta, ''));
  v_actual record;
  v_otro text;
BEGIN
  -- Inserts (p_nuevo) or changes the user row of a series.
  PERFORM interno.fnonulos(ARRAY['la sucursal', 'el usuario del servidor'],
                           ARRAY[p_sucursal IS NULL, p_usuarioid IS NULL]);
  IF v_serie = '' THEN
    RAISE EXCEPTION 'No se ha especificado la Serie';
  END IF;
  IF length(v_serie) > 3 THEN
    RAISE EXCEPTION 'La serie "%" es demasiado larga: tiene a lo más tres caracteres', interno.fcita(v_serie);
  END IF;
  PERFORM interno.fsucursalexistente(p_sucursal);
  IF coalesce(p_departamento, 0) <= 0 THEN
    RAISE EXCEPTION 'No se ha especificado el Departamento';
  END IF;
  IF btrim(coalesce(p_nombre, '')) = '' THEN
    RAISE EXCEPTION 'No se ha especificado el nombre del Usuario';
  END IF;
  IF coalesce(p_folio, 0) < 0 THEN
    RAISE EXCEPTION 'No se ha especificado el Folio';
  END IF;
  SELECT u.serie, u.usuarioid INTO v_actual FROM public.usuario u WHERE upper(btrim(u.serie)) = v_serie FOR UPDATE;
  IF p_nuevo THEN
    IF FOUND THEN
      RAISE EXCEPTION 'La serie % ya está asignada al usuario %', v_serie, v_actual.usuarioid;
    END IF;
    IF v_serie ~ '\s' THEN
      RAISE EXCEPTION 'La serie "%" no puede llevar espacios: escríbala sin ellos', v_serie;
    END IF;
    SELECT u.serie INTO v_otro FROM public.usuario u WHERE interno.fmismologin(u.usuarioid, btrim(p_usuarioid));
    IF FOUND THEN
      RAISE EXCEPTION 'El usuario % ya está registrado con la serie %', btrim(p_usuarioid), v_otro;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = btrim(p_usuarioid)) THEN
      RAISE EXCEPTION 'No existe en el servidor el usuario "%": cree primero su acceso', btrim(p_usuarioid);
    END IF;
    INSERT INTO public.usuario (serie, sucursal, cliente, departamento, cuenta, usuarioid, nombre, folio)
    VALUES (v_serie, p_sucursal, coalesce(p_cliente, 0), p_departamento, v_cuenta,
            btrim(p_usuarioid), btrim(p_nombre), coalesce(p_folio, 0));
  ELSE
    IF NOT FOUND THEN
      RAISE EXCEPTION 'No existe el usuario con la serie %', interno.fcita(v_serie);
    END IF;
    IF NOT interno.fmismologin(v_actual.usuarioid, btrim(coalesce(p_usuarioid, ''))) THEN
      RAISE EXCEPTION 'El nombre de usuario de la serie % es % y no puede cambiarse', v_serie, v_actual.usuarioid;
    END IF;
    UPDATE public.usuario
       SET sucursal = p_sucursal, cliente = coalesce(p_cliente, 0), departamento = p_departamento,
           cuenta = v_cuenta, nombre = btrim(p_nombre), folio = coalesce(p_folio, 0)
     WHERE serie = v_actual.serie;
  END IF;
  RETURN v_serie;
END;
$$;

CREATE OR REPLACE FUNCTION public.iusuario(p_serie text, p_sucursal integer, p_cliente integer, p_departamento integer,
                                           p_cuenta text, p_usuarioid text, p_nombre text, p_folio integer)
RETURNS text LANGUAGE plpgsql AS $$
BEGIN
  -- Registers the user row of a new user; its login role must exist already.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(
    ARRAY['serie', 'cuenta', 'usuarioid', 'nombre'],
    ARRAY[p_serie, p_cuenta, p_usuarioid, p_nombre]);
  RETURN interno.fescribeusuario(true, p_serie, p_sucursal, p_cliente, p_departamento, p_cuenta, p_usuarioid, p_nombre, p_folio);
END;
$$;

CREATE OR REPLACE FUNCTION public.iusuarioc(p_serie text, p_sucursal integer, p_cliente integer, p_departamento integer,
                                            p_cuenta text, p_usuarioid text, p_nombre text, p_folio integer)
RETURNS text LANGUAGE plpgsql AS $$
BEGIN
  -- The same as iusuario: users are shared by every branch.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(
    ARRAY['serie', 'cuenta', 'usuarioid', 'nombre'],
    ARRAY[p_serie, p_cuenta, p_usuarioid, p_nombre]);
  RETURN interno.fescribeusuario(true, p_serie, p_sucursal, p_cliente, p_departamento, p_cuenta, p_usuarioid, p_nombre, p_folio);
END;
$$;

CREATE OR REPLACE FUNCTION public.uusuario(p_serie text, p_sucursal integer, p_cliente integer, p_departamento integer,
                                           p_cuenta text, p_usuarioid text, p_nombre text, p_folio integer)
RETURNS text LANGUAGE plpgsql AS $$
BEGIN
  -- Changes the user row of a series; the login name stays as it was.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(
    ARRAY['serie', 'cuenta', 'usuarioid', 'nombre'],
    ARRAY[p_serie, p_cuenta, p_usuarioid, p_nombre]);
  RETURN interno.fescribeusuario(false, p_serie, p_sucursal, p_cliente, p_departamento, p_cuenta, p_usuarioid, p_nombre, p_folio);
END;
$$;

CREATE OR REPLACE FUNCTION public.uusuarioc(p_serie text, p_sucursal integer, p_cliente integer, p_departamento integer,
                                            p_cuenta text, p_usuarioid text, p_nombre text, p_folio integer)
RETURNS text LANGUAGE plpgsql AS $$
BEGIN
  -- The same as uusuario: users are shared by every branch.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(
    ARRAY['serie', 'cuenta', 'usuarioid', 'nombre'],
    ARRAY[p_serie, p_cuenta, p_usuarioid, p_nombre]);
  RETURN interno.fescribeusuario(false, p_serie, p_sucursal, p_cliente, p_departamento, p_cuenta, p_usuarioid, p_nombre, p_folio);
END;
$$;

CREATE OR REPLACE FUNCTION public.susuario(p_serie text)
RETURNS TABLE (serie bpchar, sucursal integer, cliente integer, departamento integer, cuenta varchar,
               usuarioid varchar, nombre varchar, folio integer)
LANGUAGE sql STABLE AS $$
  -- One user by series, or every user (null) in series order. The password is never returned.
  -- The whole row of the session's own user, or of any user with module 102 (users); a user
  -- holding some other module gets the others' series, branch and name only (the program's
  -- selectors of promoters and users), the rest blank; a user with no module, only its own row.
  WITH yo AS MATERIALIZED (
    SELECT s.serie,
           EXISTS (SELECT 1 FROM pg_roles r WHERE r.rolname = session_user AND r.rolsuper)
             OR EXISTS (SELECT 1 FROM public.permisomodulo p
                         WHERE p.serie = s.serie AND p.modulo = 102 AND p.permitido = 1) AS todo,
           EXISTS (SELECT 1 FROM public.permisomodulo p WHERE p.serie = s.serie AND p.permitido = 1) AS nombres
      FROM (SELECT interno.fserieusuario() AS serie) s)
  SELECT u.serie, u.sucursal, v.cliente, v.departamento, v.cuenta, v.usuarioid, u.nombre, v.folio
    FROM public.usuario u
   CROSS JOIN yo
   CROSS JOIN LATERAL (SELECT yo.todo OR u.serie = yo.serie AS completo) c
   CROSS JOIN LATERAL (SELECT CASE WHEN c.completo THEN u.cliente ELSE 0 END AS cliente,
                              CASE WHEN c.completo THEN u.departamento ELSE 0 END AS departamento,
                              CASE WHEN c.completo THEN u.cuenta ELSE '' END AS cuenta,
                              CASE WHEN c.completo THEN u.usuarioid ELSE '' END AS usuarioid,
                              CASE WHEN c.completo THEN u.folio ELSE 0 END AS folio) v
   WHERE (p_serie IS NULL OR u.serie = rtrim(p_serie)::bpchar) AND (c.completo OR yo.nombres)
   ORDER BY u.serie;
$$;

CREATE OR REPLACE FUNCTION public.fbuscaserie(p_login text) RETURNS TABLE (serie bpchar)
LANGUAGE sql STABLE AS $$
  -- The series of the user who logs in with this name; no row when there is none, or when it is
  -- another user's and the session may not read users (module 102).
  SELECT u.serie FROM public.usuario u WHERE u.usuarioid = p_login AND interno.fveusuario(u.serie);
$$;

CREATE OR REPLACE FUNCTION public.fseriesiguiente() RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_serie text;
BEGIN
  -- The first free series code, counting 001, 002, ... 009, 00A ... 00Z, 010 ... ZZZ.
  PERFORM interno.fsesion();
  SELECT c.codigo INTO v_serie
    FROM (SELECT n, substr(d, n / 1296 % 36 + 1, 1) || substr(d, n / 36 % 36 + 1, 1) || substr(d, n % 36 + 1, 1) AS codigo
            FROM generate_series(1, 46655) AS n, (SELECT '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ'::text AS d) AS x) c
   WHERE NOT EXISTS (SELECT 1 FROM public.usuario u WHERE u.serie = c.codigo::bpchar)
   ORDER BY c.n
   LIMIT 1;
  IF v_serie IS NULL THEN
    RAISE EXCEPTION 'Ya no hay series libres para un usuario nuevo';
  END IF;
  RETURN v_serie;
END;
$$;

CREATE OR REPLACE FUNCTION public.ffacturasiguiente(p_serie text) RETURNS SETOF integer
LANGUAGE plpgsql AS $$
DECLARE
  v_antes text;
BEGIN
  -- Takes the next invoice number of a series under a row lock, so two registrations never
  -- share one; no row when the series has no user, or is another user's and the session does
  -- not hold the users' module (102). (PL/pgSQL: its plan is kept for the session, where a SQL
  -- body was planned again at every payment.) Drawn in a transaction of its own, whose commit
  -- does not wait for the disk when nothing else was written (interno.fcontadorsinespera).
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['serie'], ARRAY[p_serie]);
  PERFORM interno.fnonulos(ARRAY['la serie'], ARRAY[p_serie IS NULL]);
  PERFORM interno.fcontadorsinespera(1, ARRAY['public.usuario']::regclass[]);
  -- The series' row is taken at once when free; held by another session, it is waited for a
  -- bounded time (interno.fesperaacotada), in a block of its own only then, which takes the row
  -- and changes it together: a row locked in the block and changed after it would keep both
  -- transactions in a multixact at every wait.
  PERFORM 1 FROM public.usuario u WHERE u.serie = rtrim(p_serie)::bpchar AND interno.fveusuario(u.serie)
    FOR NO KEY UPDATE SKIP LOCKED;
  IF FOUND THEN
    RETURN QUERY
    UPDATE public.usuario SET folio = folio + 1
     WHERE serie = rtrim(p_serie)::bpchar AND interno.fveusuario(serie)
    RETURNING folio;
    RETURN;
  END IF;
  v_antes := interno.fesperaacotada();
  BEGIN
    RETURN QUERY
    UPDATE public.usuario SET folio = folio + 1
     WHERE serie = rtrim(p_serie)::bpchar AND interno.fveusuario(serie)
    RETURNING folio;
  EXCEPTION WHEN lock_not_available THEN
    PERFORM interno.fnegadafilas(format('la numeración de las facturas de la serie %s', rtrim(p_serie)), 'public.usuario',
                                 'rtrim(serie) = ANY ($1)', ARRAY[rtrim(p_serie)]);
  END;
  PERFORM set_config('lock_timeout', v_antes, true);
END;
$$;

CREATE OR REPLACE FUNCTION public.smodulo(p_id integer)
RETURNS TABLE (id integer, departamento integer, nombre varchar, menu integer)
LANGUAGE sql STABLE AS $$
  -- One module, or every module (null) in number order.
  SELECT interno.fsesion();
  SELECT m.id, m.departamento, m.nombre, m.menu FROM public.modulo m
   WHERE p_id IS NULL OR m.id = p_id
   ORDER BY m.id;
$$;

CREATE OR REPLACE FUNCTION interno.fusuarioexiste(p_serie text) RETURNS bpchar
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_serie bpchar;
BEGIN
  -- The stored series of a user, or the refusal when the series has no user.
  IF rtrim(coalesce(p_serie, '')) = '' THEN
    RAISE EXCEPTION 'No se ha especificado la Serie.';
  END IF;
  SELECT u.serie INTO v_serie FROM public.usuario u WHERE u.serie = rtrim(p_serie)::bpchar;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el usuario con la serie %', interno.fcita(rtrim(p_serie));
  END IF;
  RETURN v_serie;
END;
$$;

CREATE OR REPLACE FUNCTION public.ipermisomodulo(p_serie text, p_modulo integer, p_permitido integer)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_serie bpchar;
  v_id integer;
BEGIN
  -- Grants (1) or denies (any other value) a module to a user; a second call for the same
  -- module changes the permission already there.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['serie'], ARRAY[p_serie]);
  PERFORM interno.fnonulos(ARRAY['el módulo', 'si el módulo se permite'],
                           ARRAY[p_modulo IS NULL, p_permitido IS NULL]);
  v_serie := interno.fusuarioexiste(p_serie);
  IF NOT EXISTS (SELECT 1 FROM public.modulo m WHERE m.id = p_modulo) THEN
    RAISE EXCEPTION 'El módulo % no existe en el catálogo de módulos', p_modulo;
  END IF;
  INSERT INTO public.permisomodulo AS p (serie, modulo, permitido)
  VALUES (v_serie, p_modulo, CASE WHEN p_permitido = 1 THEN 1 ELSE 0 END)
  ON CONFLICT (serie, modulo) DO UPDATE SET permitido = excluded.permitido
  RETURNING p.id INTO v_id;
  RETURN v_id;
END;
$$;

CREATE OR REPLACE FUNCTION public.ipermisomodulo(p_serie text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_serie bpchar;
  v_n integer;
BEGIN
  -- Completes a user's permission list: every module without a permission gets one, denied.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['serie'], ARRAY[p_serie]);
  v_serie := interno.fusuarioexiste(p_serie);
  INSERT INTO public.permisomodulo (serie, modulo, permitido)
  SELECT v_serie, m.id, 0 FROM public.modulo m
   WHERE NOT EXISTS (SELECT 1 FROM public.permisomodulo p WHERE p.serie = v_serie AND p.modulo = m.id)
  ON CONFLICT (serie, modulo) DO NOTHING;
  GET DIAGNOSTICS v_n = ROW_COUNT;
  RETURN v_n;
END;
$$;

CREATE OR REPLACE FUNCTION public.ipermisomoduloc(p_serie text) RETURNS integer
LANGUAGE plpgsql AS $$
BEGIN
  -- The same as ipermisomodulo(serie): permissions are shared by every branch.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['serie'], ARRAY[p_serie]);
  RETURN public.ipermisomodulo(p_serie);
END;
$$;

CREATE OR REPLACE FUNCTION public.upermisomodulo(p_id integer, p_permitido integer) RETURNS integer
LANGUAGE plpgsql AS $$
BEGIN
  -- Grants (1) or denies (any other value) the module of a permission.
  PERFORM interno.fsesion();
  PERFORM interno.fnonulos(ARRAY['el permiso'], ARRAY[p_id IS NULL]);
  UPDATE public.permisomodulo SET permitido = CASE WHEN p_permitido = 1 THEN 1 ELSE 0 END WHERE id = p_id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'El permiso % no existe', p_id;
  END IF;
  RETURN p_id;
END;
$$;

CREATE OR REPLACE FUNCTION public.dpermisomodulo(p_id integer) RETURNS integer
LANGUAGE plpgsql AS $$
BEGIN
  -- Removes a permission: the user no longer has the module.
  PERFORM interno.fsesion();
  DELETE FROM public.permisomodulo WHERE id = p_id;
  RETURN p_id;
END;
$$;

CREATE OR REPLACE FUNCTION public.spermisomodulo(p_serie text)
RETURNS TABLE (id integer, serie bpchar, moduloid integer, permitido integer)
LANGUAGE sql STABLE AS $$
  -- The permissions of a user (every user's with null) in module order.
  SELECT interno.fsesion();
  SELECT p.id, p.serie, p.modulo, p.permitido FROM public.permisomodulo p
   WHERE (p_serie IS NULL OR p.serie = rtrim(p_serie)::bpchar) AND interno.fveusuario(p.serie)
   ORDER BY p.serie, p.modulo;
$$;

CREATE OR REPLACE FUNCTION public.fpermisomodulo(p_serie text, p_modulo integer) RETURNS integer
LANGUAGE sql STABLE AS $$
  -- 1 when the user of the series is granted the module, 0 otherwise.
  SELECT interno.fsesion();
  SELECT CASE WHEN EXISTS (SELECT 1 FROM public.permisomodulo p
                            WHERE p.serie = rtrim(p_serie)::bpchar AND p.modulo = p_modulo AND p.permitido = 1
                              AND interno.fveusuario(p.serie))
              THEN 1 ELSE 0 END;
$$;

CREATE OR REPLACE FUNCTION public.sfuncionmodulo()
RETURNS TABLE (funcion text, modulos text, accion text)
LANGUAGE sql STABLE AS $$
  -- The modules of each function, read by the program when it connects so that it can word the
  -- server's refusal of a function the user may not execute.
  SELECT f.funcion, array_to_string(f.modulos, ', '), f.accion FROM interno.funcionmodulo f ORDER BY f.funcion;
$$;
