-- Login names kept in capitals whole. Users an earlier version wrote with only a to z in capitals
-- ("PEñA") are renamed by the upgrade, row and login role together, their password and modules
-- kept, and start a session under the new name; roles that are not plain users of the system,
-- whose new name another role has, or in small letters a to z (made by hand), are left alone. A
-- user whose role an administrator renamed by hand (as an earlier upgrade's refusal asked) gets
-- his row renamed after it. The migrations run as the load runs them, as the data's owner.
BEGIN;
SELECT plan(11);

-- Users made by the server's writers as the earlier editor left them.
DO $$ BEGIN
  PERFORM iusuarioenpostgres('TAP_PEñA', interno.fsecretoscram('clave-peña'), 'zafre', 'centro');
  PERFORM iusuario('TQÑ', 1, 0, 3, '1101', 'TAP_PEñA', 'USUARIO DE EÑE', 0);
  PERFORM ipermisomodulo('TQÑ', 109, 1);
  PERFORM ipermisomodulo('TQÑ');
  -- The new name already taken by another role: left as it was.
  PERFORM iusuarioenpostgres('TAP_OCUPADO', interno.fsecretoscram('clave-1'), 'zafre', 'centro');
  PERFORM iusuario('TQO', 1, 0, 3, '1101', 'TAP_OCUPADO', 'OCUPADO', 0);
  -- Renamed by hand, his row left as it was.
  PERFORM iusuarioenpostgres('TAP_GüNTHER', interno.fsecretoscram('clave-günther'), 'zafre', 'centro');
  PERFORM iusuario('TQG', 1, 0, 3, '1101', 'TAP_GüNTHER', 'USUARIO DE DIÉRESIS', 0);
  PERFORM ipermisomodulo('TQG', 109, 1);
  PERFORM ipermisomodulo('TQG');
END $$;
CREATE TEMP TABLE amano AS
  SELECT (SELECT huella FROM interno.huellasecreto WHERE rol = 'TAP_GüNTHER') AS huella,
         ARRAY(SELECT m.roleid::regrole::text FROM pg_auth_members m WHERE m.member = '"TAP_GüNTHER"'::regrole ORDER BY 1) AS grupos;
ALTER ROLE "TAP_GüNTHER" RENAME TO "TAP_GÜNTHER";
UPDATE usuario SET usuarioid = 'TAP_OCUPADó' WHERE serie = 'TQO';
CREATE ROLE "TAP_OCUPADÓ" LOGIN;
-- A role made by hand in small letters, as the tests' own user: not renamed.
CREATE ROLE "tap_maño" LOGIN IN ROLE zafre_usuarios;
INSERT INTO usuario (serie, sucursal, departamento, usuarioid, nombre) VALUES ('TQM', 1, 3, 'tap_maño', 'A MANO');
-- A role of the server's administration named like a user: not renamed.
CREATE ROLE "TAP_ADMIñ" LOGIN CREATEROLE IN ROLE zafre_usuarios;
INSERT INTO usuario (serie, sucursal, departamento, usuarioid, nombre) VALUES ('TQA', 1, 3, 'TAP_ADMIñ', 'ADMINISTRADOR');

CREATE TEMP TABLE antes AS
  SELECT (SELECT rolpassword FROM pg_authid WHERE rolname = 'TAP_PEñA') AS secreto,
         (SELECT huella FROM interno.huellasecreto WHERE rol = 'TAP_PEñA') AS huella,
         ARRAY(SELECT m.roleid::regrole::text FROM pg_auth_members m WHERE m.member = '"TAP_PEñA"'::regrole ORDER BY 1) AS grupos,
         (SELECT json_agg(u ORDER BY u.serie) FROM usuario u WHERE u.serie NOT IN ('TQÑ', 'TQG')) AS otros;

-- The migration as the load runs it: as the data's owner, who may not rename roles.
SET client_min_messages = warning;
SET ROLE zafre_owner;
\ir ../migrations/public/1641_nombres_de_usuario_en_mayusculas.sql
SET ROLE zafre_owner;
\ir ../migrations/public/1642_usuarios_con_su_login_en_mayusculas.sql
RESET ROLE;
RESET client_min_messages;

SELECT is((SELECT usuarioid::text FROM usuario WHERE serie = 'TQÑ'), 'TAP_PEÑA', 'the user''s name is in capitals whole');
SELECT is(ARRAY(SELECT rolname::text FROM pg_roles WHERE rolname IN ('TAP_PEñA', 'TAP_PEÑA')), ARRAY['TAP_PEÑA'],
          'and so is his login role, renamed');
SELECT is((SELECT rolpassword FROM pg_authid WHERE rolname = 'TAP_PEÑA'), (SELECT secreto FROM antes),
          'which keeps its password');
SELECT ok((SELECT huella FROM interno.huellasecreto WHERE rol = 'TAP_PEÑA') = (SELECT huella FROM antes)
          AND interno.fhuellasecreto('TAP_PEÑA') = (SELECT huella FROM antes),
          'and the fingerprint the system keeps of it, under its new name');
SELECT is(ARRAY(SELECT m.roleid::regrole::text FROM pg_auth_members m WHERE m.member = '"TAP_PEÑA"'::regrole ORDER BY 1),
          (SELECT grupos FROM antes), 'and its modules');

-- The renamed user starts a session and calls what his modules allow.
CREATE FUNCTION pg_temp.sesion(p_rol text, p_serie text) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
  v text;
BEGIN
  EXECUTE format('SET SESSION AUTHORIZATION %I', p_rol);
  v := flogin(1, p_serie)::text || ' ' || session_user;
  RESET SESSION AUTHORIZATION;
  RETURN v;
EXCEPTION WHEN OTHERS THEN
  RESET SESSION AUTHORIZATION;
  RETURN SQLERRM;
END;
$$;
SELECT is(pg_temp.sesion('TAP_PEÑA', 'TQÑ'), '1 TAP_PEÑA', 'the renamed user starts a session under his new name');

-- The user renamed by hand: his row takes his role's name, his fingerprint follows, he logs in.
SELECT is((SELECT usuarioid::text FROM usuario WHERE serie = 'TQG'), 'TAP_GÜNTHER',
          'a user whose role was renamed by hand takes its name');
SELECT ok((SELECT huella FROM interno.huellasecreto WHERE rol = 'TAP_GÜNTHER') = (SELECT huella FROM amano)
          AND NOT EXISTS (SELECT 1 FROM interno.huellasecreto WHERE rol = 'TAP_GüNTHER')
          AND (SELECT grupos FROM amano) = ARRAY(SELECT m.roleid::regrole::text FROM pg_auth_members m
                                                 WHERE m.member = '"TAP_GÜNTHER"'::regrole ORDER BY 1),
          'with his fingerprint and his modules');
SELECT is(pg_temp.sesion('TAP_GÜNTHER', 'TQG'), '1 TAP_GÜNTHER', 'and starts a session');

SELECT is((SELECT json_agg(u ORDER BY u.serie) FROM usuario u WHERE u.serie NOT IN ('TQÑ', 'TQG'))::text, (SELECT otros FROM antes)::text,
          'no other user changes: one whose new name another role has, one made by hand, nor the server''s administrator');
SELECT is(ARRAY(SELECT rolname::text FROM pg_roles WHERE rolname IN ('TAP_ADMIñ', 'TAP_OCUPADó', 'TAP_OCUPADÓ', 'TAP_OCUPADO', 'tap_maño', 'TAP_MAÑO')
                   AND rolname <> 'TAP_PEÑA' ORDER BY 1),
          ARRAY['TAP_ADMIñ', 'TAP_OCUPADO', 'TAP_OCUPADÓ', 'tap_maño'], 'nor their roles');

SELECT * FROM finish();
ROLLBACK;
