-- Administration: the password change judged by the server, the password the user editor starts
-- from, and the client-key lookups.
BEGIN;
SELECT plan(27);

SELECT is(ARRAY(SELECT f FROM unnest(ARRAY['ucambiopassword(integer,text,text,text,text)', 'susuariopassword(text)',
    'fbuscaclavecliente(integer)', 'fclientexclave(text)']) AS f WHERE to_regprocedure('public.' || f) IS NULL),
  '{}'::text[], 'every function the dialogs call exists');
SELECT ok(has_function_privilege('zafre_usuarios', 'public.ucambiopassword(integer,text,text,text,text)', 'EXECUTE'),
          'the users may call the password change');
SELECT ok(NOT has_function_privilege('zafre_usuarios', 'interno.fsecretocoincide(text,text)', 'EXECUTE')
          AND NOT has_function_privilege('zafre_usuarios', 'interno.fsecretoprefijo(text)', 'EXECUTE'),
          'but not the readers of the secrets');
SELECT ok((SELECT bool_and(r.rolsuper) FROM pg_proc p JOIN pg_roles r ON r.oid = p.proowner
            WHERE p.oid IN ('interno.fsecretocoincide(text,text)'::regprocedure, 'interno.fsecretoprefijo(text)'::regprocedure)),
          'which belong to the superuser, the only one who may read them');

-- A user of the system whose password the server set from a text given in SQL.
DO $$ BEGIN
  PERFORM iusuarioenpostgres('TAP_PW', 'clave-vieja', 'zafre', 'centro');
  PERFORM iusuario('TQ1', 1, 0, 3, '1101', 'TAP_PW', 'USUARIO DE CONTRASEÑA', 0);
  PERFORM iusuarioenpostgres('TAP_PW2', 'peñasco', 'zafre', 'centro');
  PERFORM iusuario('TQ2', 1, 0, 3, '1101', 'TAP_PW2', 'OTRO USUARIO', 0);
  -- The password change is module 109, which every department holds.
  PERFORM ipermisomodulo('TQ1', 109, 1);
  PERFORM ipermisomodulo('TQ2', 109, 1);
END $$;

SELECT ok(interno.fpasswordcorrecto('TAP_PW', 'clave-vieja'), 'the secret derived again from the password is the server''s');
SELECT ok(NOT interno.fpasswordcorrecto('TAP_PW', 'clave-viejo'), 'another password is not');
SELECT ok(NOT interno.fpasswordcorrecto('TAP_PW', ''), 'nor an empty one');
SELECT ok(interno.fpasswordcorrecto('TAP_PW2', 'peñasco'), 'an ñ given in SQL is judged as the server derived it');
SELECT ok(NOT interno.fpasswordcorrecto('TAP_NADIE', 'x'), 'a role that does not exist has no password');
SELECT is(interno.fsecretoprefijo('TAP_PW'),
          (SELECT split_part(rolpassword, '$', 1) || '$' || split_part(rolpassword, '$', 2) FROM pg_authid WHERE rolname = 'TAP_PW'),
          'the public part of a secret is its mechanism, iterations and salt');
SELECT isnt(interno.fsecretoscram('x'), interno.fsecretoscram('x'), 'each new secret has its own salt');

-- The change, as the user of the session.
CREATE FUNCTION pg_temp.cambia(p_usuario text, p_serie text, p_actual text, p_nueva text, p_confirmacion text)
RETURNS text LANGUAGE plpgsql AS $$
DECLARE
  v_mensaje text := 'aceptado';
BEGIN
  EXECUTE format('SET SESSION AUTHORIZATION %I', p_usuario);
  BEGIN
    PERFORM ucambiopassword(1, p_serie, p_actual, p_nueva, p_confirmacion);
  EXCEPTION WHEN OTHERS THEN
    v_mensaje := SQLERRM;
  END;
  RESET SESSION AUTHORIZATION;
  RETURN v_mensaje;
END;
$$;

SELECT is(pg_temp.cambia('TAP_PW', 'TQ1', 'equivocada', 'nueva-1', 'nueva-1'),
          'La Contraseña actual no es correcta: escríbala de nuevo', 'a wrong current password is refused');
SELECT is(pg_temp.cambia('TAP_PW', 'TQ1', '', 'nueva-1', 'nueva-1'),
          'No ha especificado la Contraseña actual', 'an empty current password is refused');
SELECT is(pg_temp.cambia('TAP_PW', 'TQ1', 'clave-vieja', 'nueva-1', 'nueva-2'),
          'La Contraseña nueva y su confirmación no coinciden: escríbalas de nuevo', 'two different new entries are refused');
SELECT is(pg_temp.cambia('TAP_PW', 'TQ1', 'clave-vieja', '', ''),
          'No ha especificado la Contraseña nueva', 'an empty new password is refused');
SELECT is(pg_temp.cambia('TAP_PW', 'TQ2', 'peñasco', 'robada', 'robada'),
          'Solo puede cambiar su propia contraseña: la serie TQ2 es del usuario TAP_PW2', 'nobody changes another user''s');
SELECT is(pg_temp.cambia('TAP_PW', 'ZZ9', 'clave-vieja', 'x', 'x'), 'No existe el usuario con la serie ZZ9',
          'a series without user');
SELECT ok(interno.fpasswordcorrecto('TAP_PW', 'clave-vieja') AND interno.fpasswordcorrecto('TAP_PW2', 'peñasco'),
          'after the refusals both passwords are as they were');

SELECT is(pg_temp.cambia('TAP_PW', 'TQ1 ', 'clave-vieja', 'clave''nueva', 'clave''nueva'), 'aceptado',
          'the right current password and two equal new ones change it');
SELECT ok(interno.fpasswordcorrecto('TAP_PW', 'clave''nueva') AND NOT interno.fpasswordcorrecto('TAP_PW', 'clave-vieja'),
          'the role now has the new password and not the old one');
SELECT is(pg_temp.cambia('TAP_PW2', 'TQ2', 'peñasco', 'señal', 'señal'), 'aceptado', 'a new password with ñ');
SELECT ok(interno.fsecretocoincide('TAP_PW2', (SELECT split_part(rolpassword, '$', 1) || '$' || split_part(rolpassword, '$', 2)
            || '$' || interno.fscramclaves('\x7365f1616c'::bytea, decode(split_part(split_part(rolpassword, '$', 2), ':', 2), 'base64'),
                                           4096) FROM pg_authid WHERE rolname = 'TAP_PW2')),
          'is derived from its ISO-8859-1 bytes, those the program logs in with');

-- The password the user editor starts from.
SELECT results_eq($$SELECT password FROM susuariopassword('TQ1')$$, $$VALUES ('')$$,
                  'a user of the system gets an empty password: the server has none to give');
SELECT is((SELECT count(*)::int FROM susuariopassword('ZZ9')), 0, 'a series without user gets no row');

-- Client keys of the session's branch.
SELECT results_eq($$SELECT clave::text FROM fbuscaclavecliente((SELECT min(id) FROM cliente WHERE btrim(clave) <> ''))$$,
                  $$SELECT clave::text FROM cliente WHERE id = (SELECT min(id) FROM cliente WHERE btrim(clave) <> '')$$,
                  'the key of a client by its id');
SELECT results_eq($$SELECT f.id, f.nombre, f.estatus::text
                      FROM fclientexclave(lower(' ' || (SELECT clave FROM cliente WHERE btrim(clave) <> '' ORDER BY id LIMIT 1) || ' ')) f$$,
                  $$SELECT c.id, concat_ws(' ', c.paterno, nullif(c.materno, ''), c.nombre), e.descripcion::text
                      FROM cliente c JOIN estatuscliente e ON e.id = c.estatus
                     WHERE btrim(c.clave) <> '' ORDER BY c.id LIMIT 1$$,
                  'a key in any case finds its client: id, full name and status');
SELECT is((SELECT count(*)::int FROM fclientexclave('') ) + (SELECT count(*)::int FROM fclientexclave('NO-EXISTE')), 0,
          'an empty or unknown key finds nobody');

SELECT * FROM finish();
ROLLBACK;
