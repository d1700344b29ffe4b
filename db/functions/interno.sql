-- Loader and schema plumbing. Lives in "interno", which no user of the system may use.

CREATE OR REPLACE FUNCTION interno.faplicamigraciones(p_esquema text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_m record;
  v_n integer := 0;
  v_hecha boolean;
  v_ruta text := current_setting('search_path');
BEGIN
  -- Applies to one branch schema, in version order, the branch migrations it does not have yet.
  EXECUTE format('CREATE TABLE IF NOT EXISTS %I.version_esquema (
                    version text PRIMARY KEY, aplicada timestamptz NOT NULL DEFAULT now())', p_esquema);
  FOR v_m IN SELECT m.version, m.sql FROM interno.migracion_sucursal m ORDER BY m.version LOOP
    EXECUTE format('SELECT EXISTS (SELECT 1 FROM %I.version_esquema WHERE version = $1)', p_esquema)
      INTO v_hecha USING v_m.version;
    CONTINUE WHEN v_hecha;
    PERFORM set_config('search_path', format('%I, public', p_esquema), true);
    EXECUTE v_m.sql;
    PERFORM set_config('search_path', v_ruta, true);
    EXECUTE format('INSERT INTO %I.version_esquema(version) VALUES ($1)', p_esquema) USING v_m.version;
    v_n := v_n + 1;
  END LOOP;
  RETURN v_n;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fcreaesquemasucursal(p_esquema text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  -- Creates a branch's schema (the branch key in lower case) with every branch table.
  IF p_esquema IS NULL OR p_esquema !~ '^[a-z][a-z0-9_]{0,49}$' THEN
    RAISE EXCEPTION 'El esquema "%" no es válido: use letras minúsculas, dígitos y _', p_esquema;
  END IF;
  EXECUTE format('CREATE SCHEMA IF NOT EXISTS %I', p_esquema);
  EXECUTE format('REVOKE ALL ON SCHEMA %I FROM PUBLIC', p_esquema);
  PERFORM interno.faplicamigraciones(p_esquema);
END;
$$;

CREATE OR REPLACE FUNCTION interno.fpermisosfunciones() RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_f record;
  v_rol text;
  v_modulo integer;
  -- The institution's clock: the zone (and date style) the server is configured with for this
  -- database, as the loader's session finds them. A user's session may set its own, even keep one
  -- with ALTER ROLE; every function the user reaches runs on the institution's, so "today" and
  -- every date the server stamps or turns into text are the institution's whatever the caller set.
  v_reloj text := format('SET timezone = %L SET datestyle = %L', current_setting('TimeZone'),
                         current_setting('DateStyle'));
BEGIN
  -- Every function in public runs as its owner and may be executed only by the roles of its
  -- modules (interno.funcionmodulo): by every user of the system when the list is empty, by
  -- nobody when the function has no row. Run after every load, once db/seed/permisos.sql is in.
  FOR v_f IN SELECT p.oid::regprocedure AS firma, p.proname::text AS nombre, p.prorettype = 'trigger'::regtype AS disparador,
                    f.modulos,
                    ARRAY(SELECT a.grantee::regrole::text FROM aclexplode(p.proacl) a
                           WHERE a.grantee <> 0 AND a.grantee <> p.proowner) AS otorgados
               FROM pg_proc p
               JOIN pg_namespace n ON n.oid = p.pronamespace
               LEFT JOIN interno.funcionmodulo f ON f.funcion = p.proname::text
              WHERE n.nspname = 'public' AND p.proowner = 'zafre_owner'::regrole LOOP
    EXECUTE format('ALTER FUNCTION %s SECURITY DEFINER %s', v_f.firma, v_reloj);
    EXECUTE format('REVOKE ALL ON FUNCTION %s FROM PUBLIC', v_f.firma);
    FOREACH v_rol IN ARRAY v_f.otorgados LOOP
      EXECUTE format('REVOKE ALL ON FUNCTION %s FROM %s', v_f.firma, v_rol);
    END LOOP;
    CONTINUE WHEN v_f.disparador OR v_f.modulos IS NULL;
    IF v_f.modulos = '{}' THEN
      EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO zafre_usuarios', v_f.firma);
    END IF;
    FOREACH v_modulo IN ARRAY v_f.modulos LOOP
      PERFORM interno.fcrearolmodulo(v_modulo);
      EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO %I', v_f.firma, interno.frolmodulo(v_modulo));
    END LOOP;
  END LOOP;
  -- The checks that wait for the commit run after the writer's function has returned, in the
  -- caller's settings: every trigger function takes the institution's clock too (a branch made
  -- later fires the same functions).
  FOR v_f IN SELECT p.oid::regprocedure AS firma FROM pg_proc p
              WHERE p.prorettype = 'trigger'::regtype AND p.proowner = 'zafre_owner'::regrole LOOP
    EXECUTE format('ALTER FUNCTION %s %s', v_f.firma, v_reloj);
  END LOOP;
  -- And every user's login role holds the roles of its modules as they are now.
  PERFORM interno.fsincronizamodulos(u.usuarioid) FROM public.usuario u;
END;
$$;
