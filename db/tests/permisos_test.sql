-- The module check of every function a user of the system may execute, generated over pg_proc:
-- a function added later is covered without touching this file.
BEGIN;
SELECT plan(10);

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
  ('sfuncionmodulo'),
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
SELECT is(ARRAY(SELECT format('%s: %s', e.oid::regprocedure, otorgados)
                  FROM ejecutables e
                  JOIN interno.funcionmodulo f ON f.funcion = e.funcion
                 CROSS JOIN LATERAL (SELECT ARRAY(SELECT a.grantee::regrole::text
                                                    FROM pg_proc p, aclexplode(p.proacl) a
                                                   WHERE p.oid = e.oid AND a.privilege_type = 'EXECUTE'
                                                     AND a.grantee <> p.proowner
                                                   ORDER BY 1) AS otorgados,
                                            CASE WHEN f.modulos = '{}' THEN ARRAY['zafre_usuarios']
                                                 ELSE ARRAY(SELECT quote_ident(interno.frolmodulo(m))
                                                              FROM unnest(f.modulos) m ORDER BY 1) END AS esperados) x
                 WHERE otorgados IS DISTINCT FROM esperados ORDER BY 1),
          '{}'::text[], 'and is executable by the roles of its modules only, and by nobody else');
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
BEGIN
  EXECUTE format('SELECT * FROM %s(%s)', p_oid::regproc,
                 (SELECT string_agg(CASE y.typcategory WHEN 'N' THEN '0' WHEN 'S' THEN '''''' WHEN 'D' THEN '''2000-01-01'''
                                                    WHEN 'B' THEN 'false' WHEN 'A' THEN '''{}''' ELSE 'NULL' END
                                   || '::' || format_type(t, NULL), ', ' ORDER BY o)
                    FROM unnest((SELECT p.proargtypes::oid[] FROM pg_proc p WHERE p.oid = p_oid)) WITH ORDINALITY a(t, o)
                    JOIN pg_type y ON y.oid = a.t));
  RETURN false;
EXCEPTION WHEN insufficient_privilege THEN
  GET STACKED DIAGNOSTICS v_mensaje = MESSAGE_TEXT;
  RETURN v_mensaje = format('permission denied for function %s', (SELECT p.proname FROM pg_proc p WHERE p.oid = p_oid));
WHEN OTHERS THEN
  RETURN false;
END;
$$;

SET SESSION AUTHORIZATION "TAP_SINMODULO";
SELECT set_config('tap.abiertas', ARRAY(SELECT DISTINCT e.funcion FROM ejecutables e WHERE NOT pg_temp.rechazada(e.oid)
                                       ORDER BY 1)::text, false),
       set_config('tap.usuarios', (ARRAY(SELECT serie::text FROM susuario(NULL))
                                   || ARRAY(SELECT serie::text FROM spermisomodulo(NULL)))::text, false) \g /dev/null
RESET SESSION AUTHORIZATION;
SELECT is(current_setting('tap.abiertas')::text[], ARRAY(SELECT i.funcion FROM inofensivas i ORDER BY 1),
          'a user with no module is refused by every function but the harmless readers');
SELECT is(current_setting('tap.usuarios')::text[], '{TS0}'::text[],
          'and reads no other user and no permission but its own');

-- Nor may it make large objects (only a client file's photo is one, see db/seed/permisos.sql).
CREATE FUNCTION pg_temp.objetogrande(p_sql text) RETURNS text LANGUAGE plpgsql AS $$
BEGIN
  EXECUTE p_sql;
  RETURN 'creado';
EXCEPTION WHEN insufficient_privilege THEN
  RETURN 'rechazado';
END;
$$;
SET SESSION AUTHORIZATION "TAP_SINMODULO";
SELECT set_config('tap.objetos', ARRAY[pg_temp.objetogrande('SELECT lo_creat(-1)'), pg_temp.objetogrande('SELECT lo_create(0)'),
                                       pg_temp.objetogrande($$SELECT lo_from_bytea(0, '\x00')$$)]::text, false) \g /dev/null
RESET SESSION AUTHORIZATION;
SELECT is(current_setting('tap.objetos'), '{rechazado,rechazado,rechazado}', 'a user with no module creates no large object');

-- For each module of the table, the user granted only that module may execute exactly the
-- functions listed with it (and the harmless ones), and never a step of the server's own writers
-- (no modules): every (function, module) that differs. The
-- grant of the module goes through the permission rows, as the users' editor writes them.
CREATE FUNCTION pg_temp.diferencias() RETURNS SETOF text LANGUAGE plpgsql AS $$
DECLARE
  v_modulo integer;
  v_f record;
  v_paso boolean;
BEGIN
  FOR v_modulo IN SELECT DISTINCT unnest(f.modulos) FROM interno.funcionmodulo f ORDER BY 1 LOOP
    DELETE FROM permisomodulo WHERE serie = 'TS1';
    INSERT INTO permisomodulo (serie, modulo, permitido) VALUES ('TS1', v_modulo, 1);
    FOR v_f IN SELECT e.oid, f.funcion, f.modulos FROM ejecutables e JOIN interno.funcionmodulo f ON f.funcion = e.funcion
                ORDER BY 2 LOOP
      v_paso := has_function_privilege('TAP_UNMODULO', v_f.oid, 'EXECUTE');
      IF v_paso IS DISTINCT FROM coalesce(v_f.modulos = '{}' OR v_modulo = ANY (v_f.modulos), false) THEN
        RETURN NEXT format('%s con el módulo %s: %s', v_f.funcion, v_modulo, CASE WHEN v_paso THEN 'pasa' ELSE 'rechazada' END);
      END IF;
    END LOOP;
  END LOOP;
  -- A module denied again (permitido 0) is taken away at once.
  UPDATE permisomodulo SET permitido = 0 WHERE serie = 'TS1';
  IF pg_has_role('TAP_UNMODULO', interno.frolmodulo(v_modulo), 'MEMBER') THEN
    RETURN NEXT format('el módulo %s negado sigue otorgado', v_modulo);
  END IF;
END;
$$;
SELECT is(ARRAY(SELECT pg_temp.diferencias()), '{}'::text[],
          'a user granted one module reaches exactly the functions of that module');

-- Deny by default, and calls made by a function of the system.
SET ROLE zafre_owner;
CREATE FUNCTION public.tap_interna() RETURNS integer LANGUAGE plpgsql AS $$
BEGIN
  RETURN 1;
END;
$$;
CREATE FUNCTION public.tap_externa() RETURNS integer LANGUAGE plpgsql AS $$
BEGIN
  RETURN public.tap_interna() + 1;
END;
$$;
SELECT interno.fdefinepermiso('tap_externa', ARRAY[301]);
SELECT interno.fpermisosfunciones();
RESET ROLE;
SELECT ipermisomodulo('TS1', 301, 1);
CREATE FUNCTION pg_temp.interna() RETURNS text LANGUAGE plpgsql AS $$
BEGIN
  PERFORM tap_interna();
  RETURN 'aceptado';
EXCEPTION WHEN OTHERS THEN
  RETURN SQLSTATE || ' ' || SQLERRM;
END;
$$;
SET SESSION AUTHORIZATION "TAP_UNMODULO";
SELECT set_config('tap.mensaje', pg_temp.interna(), false), set_config('tap.anidada', tap_externa()::text, false) \g /dev/null
RESET SESSION AUTHORIZATION;
SELECT is(current_setting('tap.mensaje'), '42501 permission denied for function tap_interna',
          'a function with no row in the table is refused');
SELECT is(current_setting('tap.anidada'), '2', 'but a function of the system the user may call reaches it');

-- A user row that moves to another login role takes its modules along: the old one keeps none.
CREATE ROLE "TAP_OTRO" LOGIN IN ROLE zafre_usuarios;
UPDATE usuario SET usuarioid = 'TAP_OTRO' WHERE serie = 'TS1';
SELECT is(ARRAY(SELECT a.member::regrole::text || ' ' || g.rolname FROM pg_auth_members a JOIN pg_roles g ON g.oid = a.roleid
                 WHERE a.member IN ('"TAP_UNMODULO"'::regrole, '"TAP_OTRO"'::regrole) AND g.rolname <> 'zafre_usuarios'
                 ORDER BY 1),
          ARRAY['"TAP_OTRO" ' || interno.frolmodulo(301)], 'the roles of the modules follow the user''s login');

SELECT * FROM finish();
ROLLBACK;
