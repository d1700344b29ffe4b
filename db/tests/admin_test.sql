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
  PERFORM iusuarioenpostgres('TAP_PW', interno.fsecretoscram('clave-vieja'), 'zafre', 'centro');
  PERFORM iusuario('TQ1', 1, 0, 3, '1101', 'TAP_PW', 'USUARIO DE CONTRASEÑA', 0);
  PERFORM iusuarioenpostgres('TAP_PW2', interno.fsecretoscram('peñasco'), 'zafre', 'centro');
  PERFORM iusuario('TQ2', 1, 0, 3, '1101', 'TAP_PW2', 'OTRO USUARIO', 0);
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

-- The program proves the current password on a second connection and sends only the verifier
-- of the new one, twice; the server never reads a password.
SELECT is(pg_temp.cambia('TAP_PW', 'TQ1', '', 'nueva-1', 'nueva-1'),
          'La contraseña no llegó cifrada: el programa debe enviar su verificador SCRAM-SHA-256, nunca la contraseña; actualice el programa',
          'a new password in clear, as an old program sent it, is refused');
SELECT is(pg_temp.cambia('TAP_PW', 'TQ1', '', interno.fsecretoscram('nueva-1'), interno.fsecretoscram('nueva-1')),
          'La Contraseña nueva y su confirmación no coinciden: escríbalas de nuevo',
          'two verifiers of one password are two entries that differ: the program sends the same one twice');
SELECT is(pg_temp.cambia('TAP_PW', 'TQ1', 'clave-vieja', 'nueva-1', 'nueva-2'),
          'La Contraseña nueva y su confirmación no coinciden: escríbalas de nuevo', 'two different new entries are refused');
SELECT is(pg_temp.cambia('TAP_PW', 'TQ1', 'clave-vieja', '', ''),
          'No ha especificado la Contraseña nueva', 'an empty new password is refused');
SELECT is(pg_temp.cambia('TAP_PW', 'TQ2', '', v, v), 'Solo puede cambiar su propia contraseña: la serie TQ2 es del usuario TAP_PW2',
          'nobody changes another user''s') FROM interno.fsecretoscram('robada') v;
SELECT is(pg_temp.cambia('TAP_PW', 'ZZ9', '', v, v), 'No existe el usuario con la serie ZZ9',
          'a series without user') FROM interno.fsecretoscram('x') v;
SELECT ok(interno.fpasswordcorrecto('TAP_PW', 'clave-vieja') AND interno.fpasswordcorrecto('TAP_PW2', 'peñasco'),
          'after the refusals both passwords are as they were');

SELECT is(pg_temp.cambia('TAP_PW', 'TQ1 ', '', v, v), 'aceptado',
          'the verifier of the new password, as new password and confirmation, changes it') FROM interno.fsecretoscram('clave''nueva') v;
SELECT ok(interno.fpasswordcorrecto('TAP_PW', 'clave''nueva') AND NOT interno.fpasswordcorrecto('TAP_PW', 'clave-vieja'),
          'the role now has the new password and not the old one');
CREATE TEMP TABLE verificador AS SELECT interno.fsecretoscram(convert_from('\x7365f1616c'::bytea, 'LATIN1')) AS v;
SELECT is(pg_temp.cambia('TAP_PW2', 'TQ2', '', v, v), 'aceptado', 'a new password with ñ') FROM verificador;
SELECT is((SELECT rolpassword FROM pg_authid WHERE rolname = 'TAP_PW2'), (SELECT v FROM verificador),
          'the server keeps the verifier exactly as the program sent it');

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
