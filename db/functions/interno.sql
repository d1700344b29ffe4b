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
  v_f regprocedure;
BEGIN
  -- Every function in public runs as its owner and only the system's users may call it.
  FOR v_f IN SELECT p.oid::regprocedure
               FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
              WHERE n.nspname = 'public' AND p.proowner = 'zafre_owner'::regrole LOOP
    EXECUTE format('ALTER FUNCTION %s SECURITY DEFINER', v_f);
    EXECUTE format('REVOKE ALL ON FUNCTION %s FROM PUBLIC', v_f);
    EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO zafre_usuarios', v_f);
  END LOOP;
END;
$$;
