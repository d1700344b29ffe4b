-- The readers every user may execute (the program loads them at login) answer a user only with
-- what one of its modules shows: a user with no module reads no client, loan, group, membership,
-- notice, bank account, company, compliance officer, nor another user's series.
BEGIN;
SELECT plan(5);

-- A user with no module, and one that holds one module at a time.
DO $$ BEGIN
  PERFORM iusuarioenpostgres('TAP_LECTOR0', interno.fsecretoscram('nada'), 'zafre', 'centro');
  PERFORM iusuario('TL0', 1, 0, 3, '1101', 'TAP_LECTOR0', 'LECTOR SIN MODULOS', 0);
  PERFORM iusuarioenpostgres('TAP_LECTOR1', interno.fsecretoscram('uno'), 'zafre', 'centro');
  PERFORM iusuario('TL1', 1, 0, 3, '1101', 'TAP_LECTOR1', 'LECTOR DE UN MODULO', 0);
END $$;

-- Each reader with the rows it must not give away, and a module that shows them: the user with
-- no module must read none, the user holding only that module must read them. The arguments are
-- rows of the demo branch.
CREATE TEMP TABLE lecturas (llamada text PRIMARY KEY, modulo integer NOT NULL);
INSERT INTO lecturas
SELECT x.llamada, x.modulo FROM (VALUES
  ('sgrupo(NULL)', 201),
  (format('sgrupo(%s)', (SELECT min(id) FROM grupo)), 800),
  ('sintegrante(NULL)', 201),
  (format('sintegrante(%s)', (SELECT min(id) FROM integrante)), 501),
  ('stablon(NULL)', 802),
  ('schequera(NULL)', 400),
  (format('schequera(%s)', (SELECT min(id) FROM chequera)), 402),
  ('sparametropld(NULL)', 1100),
  ('sempresa(NULL)', 202),
  (format('sempresa(%s)', (SELECT min(empresaid) FROM empresa)), 200),
  (format('scliente(%s)', (SELECT min(id) FROM cliente)), 301),
  (format('scliente(%L)', (SELECT min(clave) FROM cliente WHERE btrim(clave) <> '')), 702),
  (format('scliente(%s, 0)', (SELECT extract(year FROM min(fechasolicitud))::integer FROM cliente)), 200),
  (format('sprestamo(%s::bigint)', (SELECT min(prestamoid) FROM prestamo)), 501),
  (format('sprestamo(%L)', (SELECT min(clave) FROM prestamo WHERE clave <> '')), 800),
  (format('sprestamo(%L) AS p', (SELECT max(clave) FROM prestamo WHERE clave <> '')), 316),
  (format('sprestamo(%s::bigint) AS p', (SELECT max(prestamoid) FROM prestamo)), 309),
  (format('sprestamo(%s, %s)', (SELECT extract(year FROM min(fecha))::integer FROM prestamo),
                               (SELECT extract(month FROM min(fecha))::integer FROM prestamo)), 501),
  (format('fbuscaserie(%L)', 'TAP_LECTOR1'), 102),
  (format('susuario(%L)', 'TL1'), 102),
  (format('spermisomodulo(%L)', 'TL1'), 102),
  (format('fpermisomodulo(%L, 102)', 'TL1'), 102)) x(llamada, modulo);
GRANT SELECT ON lecturas TO zafre_usuarios;

-- The rows a call gives the session's user (fpermisomodulo answers 1 or 0: its 1 is a row).
CREATE FUNCTION pg_temp.filas(p_llamada text) RETURNS bigint LANGUAGE plpgsql AS $$
DECLARE
  v_n bigint;
BEGIN
  IF p_llamada LIKE 'fpermisomodulo(%' THEN
    EXECUTE format('SELECT count(*) FROM %s AS f(permitido) WHERE permitido = 1', p_llamada) INTO v_n;
  ELSE
    EXECUTE format('SELECT count(*) FROM %s', p_llamada) INTO v_n;
  END IF;
  RETURN v_n;
END;
$$;

-- Every call as the user with no module, then each as the user holding only its module (the
-- permission row written as the users' editor writes it).
CREATE TEMP TABLE leidas (llamada text, modulo integer, filas bigint);
GRANT INSERT ON leidas TO zafre_usuarios;
SET SESSION AUTHORIZATION "TAP_LECTOR0";
INSERT INTO leidas SELECT l.llamada, NULL, pg_temp.filas(l.llamada) FROM lecturas l;
RESET SESSION AUTHORIZATION;
DO $$
DECLARE
  v_l record;
BEGIN
  FOR v_l IN SELECT * FROM lecturas ORDER BY llamada LOOP
    DELETE FROM permisomodulo WHERE serie = 'TL1';
    INSERT INTO permisomodulo (serie, modulo, permitido) VALUES ('TL1', v_l.modulo, 1);
    EXECUTE 'SET SESSION AUTHORIZATION "TAP_LECTOR1"';
    INSERT INTO leidas VALUES (v_l.llamada, v_l.modulo, pg_temp.filas(v_l.llamada));
    EXECUTE 'RESET SESSION AUTHORIZATION';
  END LOOP;
END $$;

SELECT is(ARRAY(SELECT format('%s: %s', llamada, filas) FROM leidas WHERE modulo IS NULL AND filas > 0 ORDER BY 1),
          '{}'::text[], 'a user with no module reads nothing from the readers open to every user');
SELECT is(ARRAY(SELECT format('%s con el módulo %s', llamada, modulo) FROM leidas WHERE modulo IS NOT NULL AND filas = 0
                 ORDER BY 1),
          '{}'::text[], 'a user holding a module that shows the rows reads them');

-- The same user may still log in: its own series, its own user row.
SET SESSION AUTHORIZATION "TAP_LECTOR0";
SELECT NULL FROM set_config('tap.propias', ARRAY(SELECT serie::text FROM fbuscaserie('TAP_LECTOR0')
                                       UNION ALL SELECT serie::text FROM susuario('TL0'))::text, false);
RESET SESSION AUTHORIZATION;
SELECT is(current_setting('tap.propias'), '{TL0,TL0}', 'a user with no module finds its own series and its own row');

-- Every reader open to every user, called with no key as the user with no module: only the
-- reference catalogues answer (and the user's own row). A reader opened later that answers
-- anyone shows here.
CREATE TEMP TABLE abiertas_filas (funcion text, filas bigint);
GRANT INSERT ON abiertas_filas TO zafre_usuarios;
CREATE FUNCTION pg_temp.filas_sin_clave(p_oid oid) RETURNS bigint LANGUAGE plpgsql AS $$
DECLARE
  v_n bigint;
BEGIN
  EXECUTE format('SELECT count(*) FROM %s(%s)', p_oid::regproc,
                 (SELECT string_agg('NULL::' || format_type(t, NULL), ', ' ORDER BY o)
                    FROM unnest((SELECT p.proargtypes::oid[] FROM pg_proc p WHERE p.oid = p_oid)) WITH ORDINALITY a(t, o)))
    INTO v_n;
  RETURN v_n;
EXCEPTION WHEN OTHERS THEN
  RETURN -1;
END;
$$;
CREATE TEMP VIEW abiertas AS
  SELECT p.oid, p.proname::text AS funcion
    FROM pg_proc p JOIN interno.funcionmodulo f ON f.funcion = p.proname::text AND f.modulos = '{}'
   WHERE p.pronamespace = (SELECT n.oid FROM pg_namespace n WHERE n.nspname = 'public')
     AND p.proowner = (SELECT r.oid FROM pg_roles r WHERE r.rolname = 'zafre_owner')
     AND p.prorettype <> 'trigger'::regtype AND p.proretset;
GRANT SELECT ON abiertas TO zafre_usuarios;
SET SESSION AUTHORIZATION "TAP_LECTOR0";
INSERT INTO abiertas_filas SELECT a.funcion, pg_temp.filas_sin_clave(a.oid) FROM abiertas a;
RESET SESSION AUTHORIZATION;
SELECT is(ARRAY(SELECT DISTINCT a.funcion FROM abiertas_filas a WHERE a.filas > 0
                   AND a.funcion <> ALL (ARRAY[
                     'scalificacionburo', 'scatalogo', 'scatalogolike', 'sclasificacioncredito',
                     'sclasificacionproducto', 'scolonia', 'scondicionpago', 'sdepartamento', 'sestado', 'sestadocivil',
                     'sestatuscliente', 'sestatuscontrato', 'sestatusprestamo', 'sfinalidad', 'sformula',
                     'sfuncionmodulo', 'sinhabil', 'sinstrumento', 'slocalidad', 'smedioseentero', 'smodulo',
                     'smotivobaja', 'smotivoingreso', 'smunicipio', 'snivelestudio', 'snivelriesgo', 'socupacion',
                     'spersona', 'sproductoa', 'sproductop', 'sregimenbienes', 'sregion', 'ssucursal',
                     'stipoasentamiento', 'stipocliente', 'stipogarantia', 'stipointegrante', 'stipotablaamortizacion',
                     'stipovivienda', 'susuario'])
                 ORDER BY 1),
          '{}'::text[], 'with no key, only the reference catalogues answer a user with no module');
SELECT is(ARRAY(SELECT funcion FROM abiertas_filas WHERE filas < 0 ORDER BY 1), '{}'::text[],
          'and every open reader runs for it');

SELECT * FROM finish();
ROLLBACK;
