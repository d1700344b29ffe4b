-- The module check of every function a user of the system may execute, generated over pg_proc:
-- a function added later is covered without touching this file.
BEGIN;
SELECT plan(8);

-- The functions a user of the system may execute: those in public that run as the data's owner
-- (triggers cannot be called).
CREATE TEMP VIEW ejecutables AS
  SELECT p.oid, p.proname::text AS funcion
    FROM pg_proc p
   WHERE p.pronamespace = (SELECT n.oid FROM pg_namespace n WHERE n.nspname = 'public')
     AND p.proowner = (SELECT r.oid FROM pg_roles r WHERE r.rolname = 'zafre_owner')
     AND p.prorettype <> 'trigger'::regtype;
GRANT SELECT ON ejecutables TO zafre_usuarios;

-- Open to every user with no module: the login, its checks and the reference caches.
CREATE TEMP TABLE inofensivas (funcion text PRIMARY KEY);
INSERT INTO inofensivas VALUES
  ('flogin'), ('fversionvalida'), ('serverdate'), ('fbuscaserie'), ('fpermisomodulo'), ('spermisomodulo'),
  ('susuario'), ('scalificacionburo'), ('scatalogo'), ('scatalogolike'), ('schequera'), ('sclasificacioncredito'),
  ('sclasificacionproducto'), ('scliente'), ('scolonia'), ('scondicionpago'), ('sdepartamento'), ('sempresa'),
  ('sestado'), ('sestadocivil'), ('sestatuscliente'), ('sestatuscontrato'), ('sestatusprestamo'), ('sfinalidad'),
  ('sformula'), ('sgrupo'), ('sinhabil'), ('sinstrumento'), ('sintegrante'), ('slocalidad'), ('smedioseentero'),
  ('smodulo'), ('smotivobaja'), ('smotivoingreso'), ('smunicipio'), ('snivelestudio'), ('snivelriesgo'),
  ('socupacion'), ('sparametropld'), ('spersona'), ('sprestamo'), ('sproductoa'), ('sproductop'),
  ('sregimenbienes'), ('sregion'), ('ssucursal'), ('stablon'), ('stipoasentamiento'), ('stipocliente'),
  ('stipogarantia'), ('stipointegrante'), ('stipotablaamortizacion'), ('stipovivienda');
GRANT SELECT ON inofensivas TO zafre_usuarios;

SELECT is(ARRAY(SELECT DISTINCT e.funcion FROM ejecutables e
                 WHERE NOT EXISTS (SELECT 1 FROM interno.funcionmodulo f WHERE f.funcion = e.funcion) ORDER BY 1),
          '{}'::text[], 'every function a user may execute has its modules in db/seed/permisos.sql');
SELECT is(ARRAY(SELECT p.oid::regprocedure::text FROM ejecutables e JOIN pg_proc p ON p.oid = e.oid
                 WHERE position(format('interno.fpermiso(%L', e.funcion) in p.prosrc) = 0 ORDER BY 1),
          '{}'::text[], 'and begins with the check of its own name');
SELECT is(ARRAY(SELECT f.funcion FROM interno.funcionmodulo f WHERE f.modulos = '{}' ORDER BY 1),
          ARRAY(SELECT i.funcion FROM inofensivas i ORDER BY 1),
          'only the harmless readers are open to every user');

-- Two users of the system: one with no module, one that will hold one module at a time.
DO $$ BEGIN
  PERFORM iusuarioenpostgres('TAP_SINMODULO', interno.fsecretoscram('nada'), 'zafre', 'centro');
  PERFORM iusuario('TS0', 1, 0, 3, '1101', 'TAP_SINMODULO', 'USUARIO SIN MODULOS', 0);
  PERFORM iusuarioenpostgres('TAP_UNMODULO', interno.fsecretoscram('uno'), 'zafre', 'centro');
  PERFORM iusuario('TS1', 1, 0, 3, '1101', 'TAP_UNMODULO', 'USUARIO DE UN MODULO', 0);
END $$;

-- Calls a function as the session's user with plain arguments (zero, empty, a date, false, an
-- empty array; null for the rest), so a STRICT one runs too: whether the check refused it.
CREATE FUNCTION pg_temp.rechazada(p_oid oid) RETURNS boolean LANGUAGE plpgsql AS $$
DECLARE
  v_mensaje text;
  v_detalle text;
BEGIN
  EXECUTE format('SELECT * FROM %s(%s)', p_oid::regproc,
                 (SELECT string_agg(CASE y.typcategory WHEN 'N' THEN '0' WHEN 'S' THEN '''''' WHEN 'D' THEN '''2000-01-01'''
                                                    WHEN 'B' THEN 'false' WHEN 'A' THEN '''{}''' ELSE 'NULL' END
                                   || '::' || format_type(t, NULL), ', ' ORDER BY o)
                    FROM unnest((SELECT p.proargtypes::oid[] FROM pg_proc p WHERE p.oid = p_oid)) WITH ORDINALITY a(t, o)
                    JOIN pg_type y ON y.oid = a.t));
  RETURN false;
EXCEPTION WHEN OTHERS THEN
  GET STACKED DIAGNOSTICS v_mensaje = MESSAGE_TEXT, v_detalle = PG_EXCEPTION_DETAIL;
  RETURN v_mensaje LIKE 'No tiene acceso a la opción !!!%' OR v_detalle LIKE 'No tiene acceso a la opción !!!%';
END;
$$;

SET SESSION AUTHORIZATION "TAP_SINMODULO";
DO $$ BEGIN
  PERFORM set_config('tap.abiertas', ARRAY(SELECT DISTINCT e.funcion FROM ejecutables e WHERE NOT pg_temp.rechazada(e.oid)
                                            ORDER BY 1)::text, false);
  PERFORM set_config('tap.usuarios', (ARRAY(SELECT serie::text FROM susuario(NULL))
                                      || ARRAY(SELECT serie::text FROM spermisomodulo(NULL)))::text, false);
END $$;
RESET SESSION AUTHORIZATION;
SELECT is(current_setting('tap.abiertas')::text[], ARRAY(SELECT i.funcion FROM inofensivas i ORDER BY 1),
          'a user with no module is refused by every function but the harmless readers');
SELECT is(current_setting('tap.usuarios')::text[], '{TS0}'::text[],
          'and reads no other user and no permission but its own');

-- The check itself, as the session's user, called from a function of the test.
CREATE FUNCTION pg_temp.permitida(p_funcion text) RETURNS boolean LANGUAGE plpgsql SECURITY DEFINER AS $$
BEGIN
  PERFORM interno.fpermiso(p_funcion);
  RETURN true;
EXCEPTION WHEN raise_exception THEN
  RETURN false;
END;
$$;
GRANT EXECUTE ON FUNCTION pg_temp.permitida(text) TO "TAP_UNMODULO";

-- For each module of the table, the user granted only that module passes the check of exactly
-- the functions listed with it (and the harmless ones): every (function, module) that differs.
CREATE FUNCTION pg_temp.diferencias() RETURNS SETOF text LANGUAGE plpgsql AS $$
DECLARE
  v_modulo integer;
  v_tabla interno.funcionmodulo[] := ARRAY(SELECT f FROM interno.funcionmodulo f ORDER BY f.funcion);
  v_f interno.funcionmodulo;
  v_paso boolean;
BEGIN
  FOR v_modulo IN SELECT DISTINCT unnest(f.modulos) FROM interno.funcionmodulo f ORDER BY 1 LOOP
    DELETE FROM permisomodulo WHERE serie = 'TS1';
    INSERT INTO permisomodulo (serie, modulo, permitido) VALUES ('TS1', v_modulo, 1);
    PERFORM set_config('session_authorization', 'TAP_UNMODULO', true);
    FOREACH v_f IN ARRAY v_tabla LOOP
      v_paso := pg_temp.permitida(v_f.funcion);
      IF v_paso IS DISTINCT FROM (v_f.modulos = '{}' OR v_modulo = ANY (v_f.modulos)) THEN
        RETURN NEXT format('%s con el módulo %s: %s', v_f.funcion, v_modulo, CASE WHEN v_paso THEN 'pasa' ELSE 'rechazada' END);
      END IF;
    END LOOP;
    PERFORM set_config('session_authorization', 'postgres', true);
  END LOOP;
END;
$$;
SELECT is(ARRAY(SELECT pg_temp.diferencias()), '{}'::text[],
          'a user granted one module reaches exactly the functions of that module');

-- Deny by default, and calls made by a function of the system.
SET ROLE zafre_owner;
CREATE FUNCTION public.tap_interna() RETURNS integer LANGUAGE plpgsql SECURITY DEFINER AS $$
BEGIN
  PERFORM interno.fpermiso('tap_interna');
  RETURN 1;
END;
$$;
CREATE FUNCTION public.tap_externa() RETURNS integer LANGUAGE plpgsql SECURITY DEFINER AS $$
BEGIN
  PERFORM interno.fpermiso('tap_externa');
  RETURN public.tap_interna() + 1;
END;
$$;
SELECT interno.fdefinepermiso('tap_externa', ARRAY[301]);
RESET ROLE;
GRANT EXECUTE ON FUNCTION public.tap_interna(), public.tap_externa() TO zafre_usuarios;
SELECT ipermisomodulo('TS1', 301, 1);
SET SESSION AUTHORIZATION "TAP_UNMODULO";
DO $$ BEGIN
  PERFORM tap_interna();
  PERFORM set_config('tap.mensaje', 'aceptado', false);
EXCEPTION WHEN OTHERS THEN PERFORM set_config('tap.mensaje', SQLERRM, false);
END $$;
DO $$ BEGIN PERFORM set_config('tap.anidada', tap_externa()::text, false); END $$;
RESET SESSION AUTHORIZATION;
SELECT is(current_setting('tap.mensaje'), 'No tiene acceso a la opción !!! (tap_interna no tiene módulo asignado)',
          'a function with no row in the table is refused');
SELECT is(current_setting('tap.anidada'), '2', 'but a function of the system the user may call reaches it');

SELECT * FROM finish();
ROLLBACK;
