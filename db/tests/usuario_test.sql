-- Users: the login role, the user row and its series, the permissions and the permission check,
-- and who may change them.
BEGIN;
SELECT plan(54);

SELECT is(ARRAY(SELECT f FROM unnest(ARRAY[
    'iusuarioenpostgres(text,text,text,text)', 'iusuarioenpostgresc(text,text,text,text)',
    'uusuarioenpostgres(text,text,text,text)', 'uusuarioenpostgresc(text,text,text,text)',
    'iusuario(text,integer,integer,integer,text,text,text,integer)', 'iusuarioc(text,integer,integer,integer,text,text,text,integer)',
    'uusuario(text,integer,integer,integer,text,text,text,integer)', 'uusuarioc(text,integer,integer,integer,text,text,text,integer)',
    'susuario(text)', 'fbuscaserie(text)', 'fseriesiguiente()', 'ffacturasiguiente(text)', 'smodulo(integer)',
    'ipermisomodulo(text,integer,integer)', 'ipermisomodulo(text)', 'ipermisomoduloc(text)',
    'upermisomodulo(integer,integer)', 'dpermisomodulo(integer)', 'spermisomodulo(text)', 'fpermisomodulo(text,integer)'
  ]) AS f WHERE to_regprocedure('public.' || f) IS NULL), '{}'::text[], 'every function the records call exists');

SELECT is(ARRAY(SELECT unnest(ARRAY[101, 102, 103, 104, 106, 107, 108, 109, 200, 201, 202, 203, 204, 205, 300, 301, 302,
    303, 304, 305, 306, 307, 308, 309, 310, 311, 312, 313, 315, 316, 317, 400, 401, 402, 403, 500, 501, 502, 503, 504,
    505, 506, 600, 601, 602, 603, 606, 608, 609, 610, 611, 612, 613, 614, 615, 616, 617, 618, 619, 620, 621, 622, 623,
    635, 636, 637, 700, 701, 702, 800, 801, 802, 803, 804, 805, 806, 807, 1100, 1101, 1102, 1103, 1104, 1105, 1106,
    1107, 1108]) EXCEPT SELECT id FROM smodulo(NULL)), '{}'::int[], 'every module a command or a tool checks is seeded');
SELECT results_eq($$SELECT id, departamento, nombre::text, menu FROM smodulo(1100)$$,
                  $$VALUES (1100, 9, 'Parámetros de prevención', 11)$$, 'a module with its department and tab');
SELECT ok(NOT has_table_privilege('zafre_usuarios', t, 'SELECT') AND NOT has_table_privilege('zafre_usuarios', t, 'UPDATE'),
          'users cannot touch ' || t) FROM unnest(ARRAY['public.usuario', 'public.permisomodulo', 'public.modulo', 'public.sucursal']) t;

-- The login role.
SELECT lives_ok($$SELECT iusuarioenpostgresc('TAP_USUARIO', interno.fsecretoscram('secreto''1'), 'zafre', 'centro')$$, 'a login role is created');
SELECT ok(EXISTS (SELECT 1 FROM pg_authid a WHERE a.rolname = 'TAP_USUARIO' AND a.rolcanlogin AND NOT a.rolsuper
                   AND NOT a.rolcreaterole AND a.rolpassword LIKE 'SCRAM-SHA-256$%'), 'able to log in, with a hashed password');
SELECT ok(pg_has_role('TAP_USUARIO', 'zafre_usuarios', 'MEMBER'), 'in the group of the system''s users');
SELECT throws_ok($$SELECT iusuarioenpostgres('TAP_USUARIO', interno.fsecretoscram('x'), 'zafre', 'centro')$$, 'P0001',
                 'Ya existe en el servidor un usuario llamado "TAP_USUARIO": elija otro nombre', 'a name twice is refused');
SELECT throws_like($$SELECT iusuarioenpostgres('pg_tap', interno.fsecretoscram('x'), 'zafre', 'centro')$$, '%está reservado%', 'a reserved name');
SELECT throws_like($$SELECT iusuarioenpostgres('mal nombre', interno.fsecretoscram('x'), 'zafre', 'centro')$$, '%no es válido%', 'a name with blanks');
SELECT throws_ok($$SELECT iusuarioenpostgres('TAP_OTRO', '', 'zafre', 'centro')$$, 'P0001',
                 'No se ha especificado el Password', 'a password is required');
CREATE ROLE tap_ajeno LOGIN;
SELECT throws_like($$SELECT uusuarioenpostgres('tap_ajeno', interno.fsecretoscram('x'), 'zafre', 'centro')$$,
                   '%no es un usuario del sistema%', 'a role outside the system is never changed');
SELECT throws_like($$SELECT uusuarioenpostgres('zafre_owner', interno.fsecretoscram('x'), 'zafre', 'centro')$$, '%reservado%',
                   'nor the owner of the system');
SELECT is((SELECT rolpassword FROM pg_authid WHERE rolname = 'tap_ajeno'), NULL, 'whose password stays as it was');

-- The user row.
SELECT lives_ok($$SELECT iusuarioc('TP1', 1, 0, 3, '1101', 'TAP_USUARIO', 'USUARIO DE PRUEBA', 0)$$, 'the user row is registered');
SELECT results_eq($$SELECT serie::text, sucursal, cliente, departamento, cuenta::text, usuarioid::text, nombre::text, folio
                      FROM susuario('TP1 ')$$,
                  $$VALUES ('TP1', 1, 0, 3, '1101', 'TAP_USUARIO', 'USUARIO DE PRUEBA', 0)$$, 'and read back by series');
SELECT is((SELECT serie::text FROM susuario(NULL) WHERE usuarioid = 'TAP_USUARIO'), 'TP1', 'null lists every user');
SELECT is((SELECT serie FROM fbuscaserie('TAP_USUARIO')), 'TP1'::bpchar, 'the login name finds the series');
SELECT is((SELECT count(*)::int FROM fbuscaserie('tap_usuario')), 0, 'only the exact login name does');
SELECT throws_ok($$SELECT iusuario('TP1', 1, 0, 3, '1101', 'TAP_OTRO', 'OTRO', 0)$$, 'P0001',
                 'La serie TP1 ya está asignada al usuario TAP_USUARIO', 'a series twice is refused');
SELECT throws_ok($$SELECT iusuario('TP2', 1, 0, 3, '1101', 'tap_usuario', 'OTRO', 0)$$, 'P0001',
                 'El usuario tap_usuario ya está registrado con la serie TP1', 'a login name twice is refused');
SELECT throws_like($$SELECT iusuario('TP2', 1, 0, 3, '1101', 'TAP_SIN_ROL', 'OTRO', 0)$$,
                   'No existe en el servidor el usuario "TAP_SIN_ROL"%', 'a user row needs its login role');
SELECT throws_like($$SELECT iusuario('TP2', -1, 0, 3, '1101', 'TAP_USUARIO', 'OTRO', 0)$$,
                   'La sucursal -1 no existe en el catálogo de sucursales%', 'and an existing branch');
SELECT lives_ok($$SELECT uusuarioc('TP1', 1, 25, 2, '1102', 'tap_usuario', 'NOMBRE NUEVO', 7)$$,
                'the row changes; the login name may come in another case');
SELECT results_eq($$SELECT cliente, departamento, usuarioid::text, nombre::text, folio FROM susuario('TP1')$$,
                  $$VALUES (25, 2, 'TAP_USUARIO', 'NOMBRE NUEVO', 7)$$, 'and keeps its login name');
SELECT throws_like($$SELECT uusuario('TP1', 1, 0, 3, '1101', 'OTRO_NOMBRE', 'X', 0)$$,
                   '%no puede cambiarse', 'a login name cannot change');
SELECT lives_ok($$SELECT uusuarioenpostgresc('tap_usuario', interno.fsecretoscram('otra'), 'zafre', 'centro')$$,
                'the password of the user''s role changes, under any spelling of its name');
SELECT ok(NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'tap_usuario'), 'no second role is made for it');

-- Series and invoice numbers.
SELECT ok(fseriesiguiente() ~ '^[0-9A-Z]{3}$' AND NOT EXISTS (SELECT 1 FROM susuario(fseriesiguiente())),
          'the next series is a free three-character code');
SELECT is((SELECT f FROM ffacturasiguiente('TP1') f), 8, 'the next invoice number follows the last one');
SELECT is((SELECT f FROM ffacturasiguiente('TP1') f), 9, 'and each call takes a new one');
SELECT is((SELECT count(*)::int FROM ffacturasiguiente('ZZZ')), 0, 'a series without user gets no number');

-- Permissions and the check.
SELECT is(fpermisomodulo('TP1', 301), 0, 'no permission row refuses');
SELECT ok(ipermisomodulo('TP1', 301, 1) > 0, 'a module is granted');
SELECT is(ARRAY[fpermisomodulo('TP1', 301), fpermisomodulo('TP1 ', 301), fpermisomodulo('TP2', 301)], ARRAY[1, 1, 0],
          'the check answers 1 only for that user''s series');
SELECT is(ipermisomodulo('TP1', 301, 2), (SELECT id FROM spermisomodulo('TP1') WHERE moduloid = 301),
          'a second grant of a module changes the row it has');
SELECT is(fpermisomodulo('TP1', 301), 0, 'and any value but 1 denies');
SELECT throws_ok($$SELECT ipermisomodulo('TP1', 99999, 1)$$, 'P0001', 'El módulo 99999 no existe en el catálogo de módulos',
                 'an unknown module');
SELECT throws_ok($$SELECT ipermisomodulo('ZZZ', 301, 1)$$, 'P0001', 'No existe el usuario con la serie ZZZ', 'an unknown user');
SELECT is(ipermisomoduloc('TP1'), (SELECT count(*)::int - 1 FROM modulo),
          'the closing statement gives every other module a denied permission');
SELECT lives_ok($$SELECT upermisomodulo(id, 1) FROM spermisomodulo('TP1') WHERE moduloid = 102$$,
                'a permission is changed by its id');
SELECT is(fpermisomodulo('TP1', 102), 1, 'and grants the module');
SELECT lives_ok($$SELECT dpermisomodulo(id) FROM spermisomodulo('TP1') WHERE moduloid = 102$$, 'a permission is removed');
SELECT is(fpermisomodulo('TP1', 102), 0, 'and the module is refused again');

-- Only a user granted the users' catalogue (102) may change users and permissions.
DO $$ BEGIN
  PERFORM iusuarioenpostgres('TAP_CAJERO', interno.fsecretoscram('caja'), 'zafre', 'centro');
  PERFORM iusuario('TP3', 1, 0, 3, '1101', 'TAP_CAJERO', 'CAJERO DE PRUEBA', 0);
  PERFORM ipermisomodulo('TP3', 301, 1);
  PERFORM ipermisomodulo('TP1', 102, 1);
END $$;
CREATE FUNCTION pg_temp.como_tap_cajero_1() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  PERFORM ipermisomodulo('TP3', 102, 1);
  PERFORM set_config('tap.mensaje', 'aceptado', false);
EXCEPTION WHEN OTHERS THEN PERFORM set_config('tap.mensaje', SQLERRM, false);
END
$$;
SET SESSION AUTHORIZATION "TAP_CAJERO";
SELECT pg_temp.como_tap_cajero_1() \g /dev/null
RESET SESSION AUTHORIZATION;
SELECT is(current_setting('tap.mensaje'),
          'permission denied for function ipermisomodulo',
          'a teller cannot grant himself a module (the program words it from the permission table)');
SELECT is(fpermisomodulo('TP3', 102), 0, 'and has not got it');
CREATE FUNCTION pg_temp.como_tap_usuario_2() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  PERFORM ipermisomodulo('TP3', 302, 1);
  PERFORM set_config('tap.mensaje', 'aceptado', false);
EXCEPTION WHEN OTHERS THEN PERFORM set_config('tap.mensaje', SQLERRM, false);
END
$$;
SET SESSION AUTHORIZATION "TAP_USUARIO";
SELECT pg_temp.como_tap_usuario_2() \g /dev/null
RESET SESSION AUTHORIZATION;
SELECT is(current_setting('tap.mensaje') || fpermisomodulo('TP3', 302), 'aceptado1', 'an administrator can');

-- A teller (301, not 102) reads the others' series, branch and name only, and takes invoice
-- numbers of its own series only.
CREATE FUNCTION pg_temp.como_tap_cajero_3() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  PERFORM set_config('tap.ajeno', (SELECT format('%s|%s|%s|%s|%s|%s|%s', serie, sucursal, cliente, departamento, cuenta,
                                                 usuarioid, folio) FROM susuario('TP1')), false);
  PERFORM set_config('tap.propio', (SELECT usuarioid || '|' || nombre FROM susuario('TP3')), false);
  PERFORM set_config('tap.facturas', format('%s|%s', (SELECT count(*) FROM ffacturasiguiente('TP1')),
                                                     (SELECT f FROM ffacturasiguiente('TP3') f)), false);
END
$$;
SET SESSION AUTHORIZATION "TAP_CAJERO";
SELECT pg_temp.como_tap_cajero_3() \g /dev/null
RESET SESSION AUTHORIZATION;
SELECT is(current_setting('tap.ajeno'), 'TP1|1|0|0|||0', 'another user: series and branch, no login, account or counter');
SELECT is(current_setting('tap.propio'), 'TAP_CAJERO|CAJERO DE PRUEBA', 'its own row whole');
SELECT is(current_setting('tap.facturas'), '0|1', 'no number of another series, the next of its own');
SELECT is((SELECT folio FROM public.usuario WHERE serie = 'TP1'), 9, 'the other series'' counter is untouched');

SELECT * FROM finish();
ROLLBACK;
