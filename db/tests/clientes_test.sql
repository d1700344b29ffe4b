BEGIN;
SELECT plan(155);

-- tap.sucursalprueba(ids…): throwaway branches whose books the session's schema keeps.
\ir apoyo/sucursal_prueba.sql
SELECT tap.sucursalprueba(777);
UPDATE public.sucursal SET homoclave = 'TST' WHERE id = 777;

-- A client file of branch 777 (homoclave TST) with what the tests vary.
INSERT INTO homoclavesucursal (sucursal, homoclave) VALUES (777, 'TST');
CREATE FUNCTION pg_temp.nuevo(p_estatus integer, p_clave text, p_paterno text, p_promotor text DEFAULT 'PRU',
                              p_tipocliente integer DEFAULT 1, p_fecha text DEFAULT '2030-05-10',
                              p_nosolicitud integer DEFAULT 0)
RETURNS integer LANGUAGE sql AS $$
  SELECT icliente(777, p_promotor, 'USU', 1, 2, 17003, 17, 1, 1, 1, p_tipocliente, 1, p_estatus, 5, 65, 17007, 17, 9, 2, 0, 0,
                  0, 0, p_nosolicitud, p_fecha, p_clave, 'ÁNGELA', p_paterno, 'NÚÑEZ', '5551', '5552', '5553', '5554',
                  '1985-02-28', 45, 'RFC1', 'CURP1', 'IFE1', 'a@b.mx', 'CALLE', '12', 'B', 'ENTRE', 'REF', 6000, 1,
                  '3 AÑOS', 1234.567, 10, 20, 2, '3, 5', '', '', '', 100, 1, 1, 'HT', 'HD', 'PUESTO', '', 'OBS', '',
                  'PADIC', 'MADIC', 'NADIC', 1, 2, 3, 4);
$$;
-- The same file changed by ucliente: status, key and reason of removal.
CREATE FUNCTION pg_temp.cambia(p_id integer, p_estatus integer, p_clave text, p_motivobaja integer DEFAULT 0)
RETURNS integer LANGUAGE sql AS $$
  SELECT ucliente(p_id, 777, 'PRU', 'USU', 1, 2, 17003, 17, 1, 1, 1, 1, 1, p_estatus, 5, 65, 17007, 17, 9, 2, 0, 0, 0, 0, 0,
                  '2030-05-10', p_clave, 'ÁNGELA', 'PAZ', 'NÚÑEZ', '', '', '', '', '1985-02-28', 45, 'RFC1', 'CURP1',
                  'IFE1', '', 'CALLE', '12', '', '', '', 6000, 1, '', 0, 0, 0, 0, '', '', '', '', 0, 0, 0, '', '', '',
                  '', '', '', p_motivobaja, 'PADIC', 'MADIC', 'NADIC', 0, 0, 0, 0);
$$;

-- Functions the client calls, with the argument types its statements resolve to.
SELECT has_function('public', 'scliente', ARRAY['integer']);
SELECT has_function('public', 'scliente', ARRAY['text']);
SELECT has_function('public', 'scliente', ARRAY['integer', 'integer']);
SELECT has_function('public', 'fnosolicitudsiguiente', ARRAY[]::text[]);
SELECT has_function('public', 'fclaveclientesiguiente', ARRAY['integer']);
SELECT has_function('public', 'fultimomotivobajaid', ARRAY['integer']);
SELECT has_function('public', 'ifoto', ARRAY['oid', 'integer']);
SELECT is((SELECT pronargs::int FROM pg_proc WHERE proname = 'icliente'), 71, 'icliente takes 71 arguments');
SELECT is((SELECT pronargs::int FROM pg_proc WHERE proname = 'ucliente'), 73, 'ucliente takes 73 arguments');

-- Catalogues answer the loaders' null.
SELECT ok((SELECT count(*) FROM sestatuscliente(NULL)) = 4 AND (SELECT count(*) FROM spersona(NULL)) > 1
          AND (SELECT count(*) FROM stipocliente(NULL)) > 0 AND (SELECT count(*) FROM sestadocivil(NULL)) > 1
          AND (SELECT count(*) FROM sregimenbienes(NULL)) > 1 AND (SELECT count(*) FROM snivelestudio(NULL)) > 0
          AND (SELECT count(*) FROM stipoVivienda(NULL)) > 0 AND (SELECT count(*) FROM smotivoingreso(NULL)) > 0
          AND (SELECT count(*) FROM smotivobaja(NULL)) > 0 AND (SELECT count(*) FROM smedioseentero(NULL)) > 0,
          'every client catalogue has its rows');
SELECT results_eq($$SELECT id, descripcion::text FROM sestatuscliente(2)$$, $$VALUES (2, 'ACTIVO')$$,
                  'a catalogue entry by id');

-- Insert and the three selects.
SELECT ok(pg_temp.nuevo(1, ' ', 'PAZ') > 0, 'an application is registered');
SELECT results_eq($$SELECT clave::text, estatus, nombre::text, paterno::text, nombreadicional::text,
                           paternoadicional::text, maternoadicional::text, ingresomensual, gastorenta, fechasolicitud
                      FROM scliente((SELECT max(id) FROM cliente))$$,
                  $$VALUES (' ', 1, 'ÁNGELA', 'PAZ', 'NADIC', 'PADIC', 'MADIC', 1234.57::numeric, 4.00::numeric,
                            date '2030-05-10')$$,
                  'read back by id with the additional names in their columns and amounts in cents');
SELECT is((SELECT count(*)::int FROM scliente((SELECT max(id) FROM cliente)) AS c), 1, 'one row');
SELECT is((SELECT count(*)::int FROM pg_attribute WHERE attrelid = 'public.tcliente'::regclass AND attnum > 0),
          72, 'the row has 72 columns');
SELECT is((SELECT count(*)::int FROM scliente(' ')), 0, 'the blank key of applications finds nobody');
SELECT is((SELECT count(*)::int FROM scliente('NO-EXISTE')), 0, 'an unknown key finds nothing');
SELECT is((SELECT count(*)::int FROM scliente('5')), 0, 'a quoted number is a key, not an id');
SELECT results_eq($$SELECT estatus FROM clienteestatus WHERE cliente = (SELECT max(id) FROM cliente)$$,
                  $$VALUES (1)$$, 'the opening status goes to the history');

SELECT ok(pg_temp.nuevo(2, '', 'ORTIZ') > 0, 'an active client without a key is registered');
SELECT matches((SELECT clave::text FROM cliente WHERE id = (SELECT max(id) FROM cliente)), '^TST\d{6}$',
               'and gets a key of its branch');
SELECT is((SELECT paterno::text FROM scliente((SELECT clave::text FROM cliente WHERE id = (SELECT max(id) FROM cliente)))),
          'ORTIZ', 'found by its key');

SELECT ok((SELECT count(*) FROM scliente(2030, 5) WHERE promotor = 'PRU') = 2
          AND (SELECT count(*) FROM scliente(2030, 0) WHERE promotor = 'PRU') = 2
          AND (SELECT count(*) FROM scliente(2030, 6) WHERE promotor = 'PRU') = 0
          AND (SELECT count(*) FROM scliente(2030, 13)) = 0,
          'the list of a month, of a whole year (month 0), and nothing for a month out of range');

-- Keys and application numbers.
SELECT throws_ok($$SELECT pg_temp.nuevo(2, (SELECT clave::text FROM cliente WHERE id = (SELECT max(id) FROM cliente)), 'X')$$,
                 'P0001', NULL, 'a key already given is refused');
SELECT lives_ok($$UPDATE contadorcliente SET ultimo = 40 WHERE concepto = 'CLAVE 777'$$, 'counter moved');
SELECT ok(pg_temp.nuevo(2, 'TST000041', 'A MANO') > 0, 'a key typed by hand');
SELECT is(fclaveclientesiguiente(777), 'TST000042', 'the next key skips the one typed by hand');
SELECT isnt(fclaveclientesiguiente(777), 'TST000042', 'and a key is never handed out twice');
SELECT throws_ok($$SELECT fclaveclientesiguiente(9999)$$, 'P0001',
                 'La sucursal 9999 no existe en el catálogo de sucursales: elija una sucursal registrada',
                 'a branch not in the branch catalogue gets no key');
SELECT ok(pg_temp.nuevo(1, ' ', 'ALTO', 'PRU', 1, '2030-05-10', 987654) > 0, 'an application number typed by hand');
SELECT ok(fnosolicitudsiguiente() > 987654, 'the next application number is above every number in use');

-- Validation with the editors' texts.
SELECT throws_ok($$SELECT pg_temp.nuevo(1, ' ', 'X', '')$$, 'P0001', 'No ha especificado el Promotor',
                 'no promoter');
SELECT throws_ok($$SELECT pg_temp.nuevo(1, ' ', 'X', 'PRU', 99)$$, 'P0001',
                 'No existe el Tipo de Cliente con el número 99', 'an unknown client type');
SELECT throws_ok($$SELECT pg_temp.nuevo(3, ' ', 'X')$$, 'P0001', NULL, 'a new file cannot start removed');
SELECT throws_ok($$SELECT pg_temp.nuevo(1, ' ', 'X', 'PRU', 1, '2030-02-30')$$, 'P0001',
                 'La fecha de solicitud "2030-02-30" no es una fecha válida (año-mes-día)', 'an impossible date');
SELECT is((SELECT fechasolicitud FROM cliente WHERE id = pg_temp.nuevo(1, ' ', 'CERO', 'PRU', 1, '0000-00-00')),
          NULL, 'the zero date of an empty picker is stored as no date');

-- The checks of a file, first refusal first: a table of files that each break one rule (or two,
-- where the order decides), beside the text the editor shows.
CREATE FUNCTION pg_temp.valida(p_tipopersona integer DEFAULT 1, p_estatus integer DEFAULT 1, p_paterno text DEFAULT 'PAZ',
                               p_nombre text DEFAULT 'ANA', p_tipocliente integer DEFAULT 1,
                               p_medioentero integer DEFAULT 1, p_estadocivil integer DEFAULT 1,
                               p_tipovivienda integer DEFAULT 1, p_motivobaja integer DEFAULT 0,
                               p_conyuge integer DEFAULT 0) RETURNS void LANGUAGE sql AS $$
  SELECT interno.fvalidacliente((SELECT min(id) FROM cliente), 1, 'PRU', p_medioentero, 1, p_tipovivienda, 1,
                                p_estadocivil, p_tipocliente, p_tipopersona, p_estatus, 1, p_conyuge, p_nombre,
                                p_paterno, '', p_motivobaja);
$$;
SELECT throws_ok(format('SELECT pg_temp.valida(%s)', c.argumentos), 'P0001', c.mensaje, 'refused: ' || c.caso)
  FROM (VALUES
    ('no person type', 'p_tipopersona => 0', 'No ha especificado el Tipo de Persona'),
    ('an unknown person type before a missing surname', 'p_tipopersona => 99, p_paterno => ''''',
     'No existe el Tipo de Persona con el número 99'),
    ('an unknown status', 'p_estatus => 99', 'No existe el Estatus para la Solicitud con el número 99'),
    ('a missing surname before an unknown client type', 'p_paterno => '''', p_tipocliente => 99',
     'No ha especificado el Apellido Paterno'),
    ('no name', 'p_nombre => ''''', 'No ha especificado el Nombre'),
    ('no way of hearing of us', 'p_medioentero => 0', 'No ha especificado el Medio por el que se Entero'),
    ('an unknown marital status', 'p_estadocivil => 99', 'No existe el Estado Civil con el número 99'),
    ('an unknown dwelling', 'p_tipovivienda => 99', 'No existe el Tipo de Vivienda con el número 99'),
    ('a removal with an unknown reason', 'p_estatus => 3, p_motivobaja => 99', 'No existe el Motivo de Baja con el número 99'),
    ('the client as its own spouse', 'p_conyuge => (SELECT min(id) FROM cliente)', 'El cónyuge no puede ser el mismo cliente'),
    ('a spouse nobody is', 'p_conyuge => 999999999', 'El cónyuge (cliente 999999999) no existe')
  ) AS c(caso, argumentos, mensaje);
SELECT lives_ok('SELECT pg_temp.valida(p_estadocivil => 0, p_tipovivienda => 0)',
                'an optional catalogue left unchosen is no refusal');

-- Status changes and the reason of the last removal.
SELECT ok(pg_temp.cambia((SELECT min(id) FROM cliente WHERE promotor = 'PRU' AND paterno = 'PAZ'), 2, ' ') > 0,
          'an application becomes an active client');
SELECT matches((SELECT clave::text FROM cliente WHERE promotor = 'PRU' AND paterno = 'PAZ'), '^TST\d{6}$',
               'and gets its key');
SELECT throws_ok($$SELECT pg_temp.cambia((SELECT id FROM cliente WHERE promotor = 'PRU' AND paterno = 'PAZ'), 4, ' ')$$,
                 'P0001', 'Un expediente en estatus ACTIVO no puede pasar a RECHAZADO', 'an active client is not rejected');
SELECT throws_ok($$SELECT pg_temp.cambia((SELECT id FROM cliente WHERE promotor = 'PRU' AND paterno = 'PAZ'), 3, ' ')$$,
                 'P0001', 'No ha especificado el Motivo de Baja', 'a removal needs its reason');
SELECT ok(pg_temp.cambia((SELECT id FROM cliente WHERE promotor = 'PRU' AND paterno = 'PAZ'), 3, ' ', 4) > 0,
          'a removal with its reason');
SELECT ok(pg_temp.cambia((SELECT id FROM cliente WHERE promotor = 'PRU' AND paterno = 'PAZ'), 2, ' ') > 0,
          'and a re-entry');
SELECT is(fultimomotivobajaid((SELECT id FROM cliente WHERE promotor = 'PRU' AND paterno = 'PAZ')), 4,
          'the reason of the last removal survives the re-entry');
SELECT is(fultimomotivobajaid((SELECT max(id) FROM cliente)), 0, 'a client never removed has reason 0');
SELECT matches((SELECT clave::text FROM cliente WHERE promotor = 'PRU' AND paterno = 'PAZ'), '^TST\d{6}$',
               'a blank key sent by an update does not erase the key');

-- The photo: imported as the role of the photos, then the system's, with no grant to anyone.
SET ROLE zafre_fotos;
SELECT set_config('prueba.foto1', lo_from_bytea(0, '\xffd8ffe001')::text, true),
       set_config('prueba.foto2', lo_from_bytea(0, '\xffd8ffe002')::text, true) \g /dev/null
RESET ROLE;
DO $$ BEGIN PERFORM set_config('prueba.ajena', lo_from_bytea(0, '\x00')::text, true); END $$;
SELECT is(ifoto(current_setting('prueba.foto1')::oid, (SELECT id FROM cliente WHERE promotor = 'PRU' AND paterno = 'PAZ')),
          (SELECT id FROM cliente WHERE promotor = 'PRU' AND paterno = 'PAZ'), 'a photo is linked to its client');
SELECT results_eq($$SELECT lomowner::regrole::text, (SELECT count(*)::int FROM aclexplode(lomacl) a WHERE a.grantee <> lomowner)
                      FROM pg_largeobject_metadata WHERE oid = current_setting('prueba.foto1')::oid$$,
                  $$VALUES ('zafre_owner', 0)$$, 'the system owns it and grants it to nobody');
SELECT is((SELECT objeto FROM sfoto((SELECT id FROM cliente WHERE promotor = 'PRU' AND paterno = 'PAZ'))),
          current_setting('prueba.foto1')::oid, 'sfoto gives the large object');
SELECT is((SELECT count(*)::int FROM sfoto((SELECT max(id) FROM cliente))), 0, 'no row for a client without photo');
SELECT lives_ok($$SELECT ifoto(current_setting('prueba.foto2')::oid, (SELECT id FROM cliente WHERE promotor = 'PRU' AND paterno = 'PAZ'))$$,
                'a new photo replaces the old one');
SELECT is((SELECT count(*)::int FROM pg_largeobject_metadata WHERE oid = current_setting('prueba.foto1')::oid), 0,
          'and frees its large object');
SELECT throws_ok($$SELECT ifoto(4000000000, (SELECT max(id) FROM cliente))$$, 'P0001',
                 'La foto no llegó al servidor: verifique el archivo e inténtelo de nuevo', 'an object that does not exist');
SELECT throws_ok($$SELECT ifoto(current_setting('prueba.ajena')::oid, (SELECT max(id) FROM cliente))$$, 'P0001',
                 NULL, 'an object imported by someone outside the system is refused');
SELECT lives_ok($$SELECT dfoto((SELECT id FROM cliente WHERE promotor = 'PRU' AND paterno = 'PAZ'))$$, 'dfoto');
SELECT ok((SELECT count(*) FROM sfoto((SELECT id FROM cliente WHERE promotor = 'PRU' AND paterno = 'PAZ'))) = 0
          AND NOT EXISTS (SELECT 1 FROM pg_largeobject_metadata WHERE oid = current_setting('prueba.foto2')::oid),
          'removes the link and the large object');

-- Who reaches a photo. Users of the system: one with no module, two of the client files (200),
-- one of the cash desk (301) and one of a module that reads no client (618), and one of the
-- client files of the second branch (SUR).
DO $$ BEGIN
  PERFORM iusuarioenpostgres(u.login, interno.fsecretoscram('foto'), 'zafre', u.esquema),
          iusuario(u.serie, (SELECT s.id FROM sucursal s WHERE s.esquema = u.esquema), 0, 3, '1101', u.login,
                   'USUARIO DE FOTOS', 0)
     FROM (VALUES ('TF0', 'TAP_FOTO0', 'centro'), ('TF2', 'TAP_FOTO200', 'centro'), ('TF5', 'TAP_FOTO200B', 'centro'),
                  ('TF3', 'TAP_FOTO301', 'centro'), ('TF6', 'TAP_FOTO618', 'centro'), ('TF7', 'TAP_FOTOSUR', 'sur')) u(serie, login, esquema);
END $$;
INSERT INTO permisomodulo (serie, modulo, permitido)
VALUES ('TF2', 200, 1), ('TF5', 200, 1), ('TF3', 301, 1), ('TF6', 618, 1), ('TF7', 200, 1);

-- A statement as a user on a branch's books: its first value as text, or the SQLSTATE it was
-- refused with (its message, with p_mensaje).
CREATE FUNCTION pg_temp.como(p_usuario text, p_sql text, p_esquema text DEFAULT 'centro', p_mensaje boolean DEFAULT false)
RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
  v_resultado text;
  v_ruta text := current_setting('search_path');
BEGIN
  EXECUTE format('SET SESSION AUTHORIZATION %I', p_usuario);
  BEGIN
    PERFORM set_config('search_path', 'public, ' || p_esquema, true);
    EXECUTE p_sql INTO v_resultado;
  EXCEPTION WHEN OTHERS THEN
    v_resultado := CASE WHEN p_mensaje THEN SQLERRM ELSE SQLSTATE END;
  END;
  RESET SESSION AUTHORIZATION;
  PERFORM set_config('search_path', v_ruta, true);
  RETURN v_resultado;
END;
$$;
-- A picture imported as the program imports it: by a user, as the role of the photos; p_concede,
-- when given, is what that user grants on it before linking it.
CREATE FUNCTION pg_temp.importa(p_usuario text, p_bytes bytea, p_concede text DEFAULT NULL) RETURNS oid
LANGUAGE plpgsql AS $$
DECLARE
  v_objeto oid;
BEGIN
  EXECUTE format('SET SESSION AUTHORIZATION %I', p_usuario);
  SET ROLE zafre_fotos;
  v_objeto := lo_from_bytea(0, p_bytes);
  IF p_concede IS NOT NULL THEN
    EXECUTE format('GRANT %s ON LARGE OBJECT %s TO zafre_usuarios', p_concede, v_objeto);
  END IF;
  RESET ROLE;
  RESET SESSION AUTHORIZATION;
  RETURN v_objeto;
END;
$$;
-- Two clients' photos linked by a user of the client files: one as the program links it, one
-- whose importer first granted it to every user.
DO $$ BEGIN
  PERFORM set_config('prueba.cliente', (SELECT id FROM cliente WHERE promotor = 'PRU' AND paterno = 'PAZ')::text, true),
          set_config('prueba.otro', (SELECT max(id) FROM cliente)::text, true);
  PERFORM set_config('prueba.foto', pg_temp.importa('TAP_FOTO200', '\xffd8ffe000104a464946')::text, true),
          set_config('prueba.concedida', pg_temp.importa('TAP_FOTO200', '\xffd8ffe0cc', 'SELECT, UPDATE')::text, true);
END $$;
SELECT is(ARRAY[pg_temp.como('TAP_FOTO200', format('SELECT ifoto(%s, %s)', current_setting('prueba.foto'), current_setting('prueba.cliente'))),
                pg_temp.como('TAP_FOTO200', format('SELECT ifoto(%s, %s)', current_setting('prueba.concedida'), current_setting('prueba.otro')))],
          ARRAY[current_setting('prueba.cliente'), current_setting('prueba.otro')],
          'a user of the client files links the pictures he imported');

-- No user reaches a linked photo's large object directly, to read it or to write it: neither one
-- with no module nor one of the client files (who holds the role of the photos).
SELECT is(ARRAY(SELECT format('%s, %s, %s: %s', u.login, o.foto, l.llamada, r.resultado)
                  FROM (VALUES ('TAP_FOTO0'), ('TAP_FOTO200B')) u(login)
                 CROSS JOIN (VALUES ('program''s', current_setting('prueba.foto')),
                                    ('granted by its importer', current_setting('prueba.concedida'))) o(foto, objeto)
                 CROSS JOIN (VALUES ('lo_get', 'SELECT length(lo_get(%s))'),
                                    ('lo_open to read', 'SELECT lo_open(%s, 262144)'),
                                    ('lo_open to write', 'SELECT lo_open(%s, 131072)'),
                                    ('lo_put', 'SELECT lo_put(%s, 0, ''\x00'')'),
                                    ('lo_unlink', 'SELECT lo_unlink(%s)')) l(llamada, sentencia)
                 CROSS JOIN LATERAL (SELECT pg_temp.como(u.login, format(l.sentencia, o.objeto)) AS resultado) r
                 WHERE r.resultado IS DISTINCT FROM '42501'
                 ORDER BY 1),
          '{}'::text[], 'a photo''s large object is refused to every user, read or written');

-- A photo is read through its reader, by the module of the client files; the others (the cash desk
-- included, which shows no photo) are refused.
SELECT is(ARRAY(SELECT format('%s: %s', u.login, pg_temp.como(u.login, format('SELECT encode(imagen, ''hex'') FROM sfotoimagen(%s)', c.cliente)))
                  FROM (VALUES (1, 'TAP_FOTO200'), (2, 'TAP_FOTO301'), (3, 'TAP_FOTO0'), (4, 'TAP_FOTO618')) u(n, login)
                 CROSS JOIN (VALUES (current_setting('prueba.cliente'))) c(cliente)
                 ORDER BY u.n),
          ARRAY['TAP_FOTO200: ffd8ffe000104a464946', 'TAP_FOTO301: 42501', 'TAP_FOTO0: 42501', 'TAP_FOTO618: 42501'],
          'the reader gives the imported bytes to the client files (whose dialog shows the photo), and nothing to the rest');
SELECT is(pg_temp.como('TAP_FOTO200', 'SELECT count(*) FROM sfotoimagen(' ||
                        (SELECT min(c.id) FROM cliente c WHERE NOT EXISTS (SELECT 1 FROM foto f WHERE f.cliente = c.id)) || ')'),
          '0', 'no row for a client without photo');

-- A photo is linked once: the server's own large object, a photo of another branch's client, is
-- not linked again here (its removal here would destroy it there).
DO $$ BEGIN
  PERFORM set_config('prueba.sur', pg_temp.importa('TAP_FOTOSUR', '\xffd8ffe0dd')::text, true);
END $$;
SELECT is(pg_temp.como('TAP_FOTOSUR', format('SELECT ifoto(%s, %s)', current_setting('prueba.sur'), (SELECT min(id) FROM sur.cliente)), 'sur'),
          (SELECT min(id) FROM sur.cliente)::text, 'a photo of a client of the second branch');
SELECT is(ARRAY[pg_temp.como('TAP_FOTO200', format('SELECT ifoto(%s, %s)', current_setting('prueba.sur'), current_setting('prueba.otro'))),
                (SELECT encode(lo_get(f.objeto), 'hex') FROM sur.foto f WHERE f.cliente = (SELECT min(id) FROM sur.cliente))],
          ARRAY['P0001', 'ffd8ffe0dd'], 'is refused to a client of this branch, and stays the second branch''s');
SELECT is(pg_temp.como('TAP_FOTO200', format('SELECT ifoto(%s, %s)', current_setting('prueba.sur'), current_setting('prueba.otro')),
                        'centro', true),
          format('La foto %s ya es de otro cliente', current_setting('prueba.sur')), 'with the words of a photo already linked');

-- An installation whose photos were granted to every user, with a picture imported and never
-- linked: the migration takes the grants away and the picture from the importers.
DO $$ BEGIN
  PERFORM set_config('prueba.huerfana', pg_temp.importa('TAP_FOTO200', '\xffd8ffe0ee')::text, true);
  EXECUTE format('GRANT SELECT ON LARGE OBJECT %s TO zafre_usuarios', current_setting('prueba.foto'));
END $$;
SET ROLE zafre_owner;
\ir ../migrations/public/1593_fotos_solo_por_su_lector.sql
RESET ROLE;
SELECT results_eq(format($$SELECT oid::text, lomowner::regrole::text, (SELECT count(*)::int FROM aclexplode(lomacl) a WHERE a.grantee <> lomowner)
                             FROM pg_largeobject_metadata WHERE oid IN (%s, %s) ORDER BY oid$$,
                         current_setting('prueba.foto'), current_setting('prueba.huerfana')),
                  format($$VALUES (%L, 'zafre_owner', 0), (%L, 'zafre_owner', 0)$$,
                         least(current_setting('prueba.foto')::oid, current_setting('prueba.huerfana')::oid)::text,
                         greatest(current_setting('prueba.foto')::oid, current_setting('prueba.huerfana')::oid)::text),
                  'the migration leaves the photos and the unlinked pictures the server''s, granted to nobody');
SELECT is(ARRAY[pg_temp.como('TAP_FOTO0', format('SELECT length(lo_get(%s))', current_setting('prueba.foto'))),
                pg_temp.como('TAP_FOTO200B', format('SELECT length(lo_get(%s))', current_setting('prueba.huerfana')))],
          ARRAY['42501', '42501'], 'so that no user reads them any more');

-- A client that other records use is not deleted.
SELECT lives_ok($$INSERT INTO tablon (sucursal, serie, cliente, fecha, texto, vigencia, fechavigencia)
                  SELECT 777, 'PRU', id, current_date, 'AVISO', 1, current_date FROM cliente
                   WHERE promotor = 'PRU' AND paterno = 'PAZ'$$, 'a notice for the client');
SELECT throws_like($$DELETE FROM cliente WHERE promotor = 'PRU' AND paterno = 'PAZ'$$,
                   'No se puede borrar el cliente %: todavía lo usan los registros de tablon', 'refused while in use');
SELECT lives_ok($$DELETE FROM cliente WHERE promotor = 'PRU' AND paterno = 'ORTIZ'$$,
                'a client nothing uses can be deleted, with its history');

-- Age: whole years to a day (the server's today for fedad).
SELECT is(interno.fedad(nacimiento, hoy), esperado, caso) FROM (VALUES
  ('birthday today counts', date '1990-05-17', date '2026-05-17', 36),
  ('the day before the birthday', date '1990-05-18', date '2026-05-17', 35),
  ('29 February, on 28 February of a common year', date '2000-02-29', date '2027-02-28', 26),
  ('29 February, on 1 March of a common year', date '2000-02-29', date '2027-03-01', 27),
  ('29 February, on 29 February of a leap year', date '2000-02-29', date '2028-02-29', 28),
  ('born today', date '2026-05-17', date '2026-05-17', 0),
  ('a date after the day', date '2026-05-18', date '2026-05-17', 0)) AS t(caso, nacimiento, hoy, esperado);
SELECT is(fedad(fecha), esperado, caso) FROM (VALUES
  ('thirty years ago today', to_char(current_date - interval '30 years', 'YYYY-MM-DD'), 30),
  ('thirty years ago tomorrow', to_char(current_date + 1 - interval '30 years', 'YYYY-MM-DD'), 29),
  ('tomorrow (future)', to_char(current_date + 1, 'YYYY-MM-DD'), 0),
  ('blank', '', 0),
  ('30 February', '2001-02-30', 0),
  ('not a date', 'AYER', 0),
  ('day first is not the form', '17/05/1990', 0)) AS t(caso, fecha, esperado);

-- The root that RFC and CURP share, from names as typed.
SELECT is(fcurprfc(paterno, materno, nombre, fecha), esperado, caso) FROM (VALUES
  ('plain names with accents', 'PÉREZ', 'LÓPEZ', 'JUAN', '1990-05-17', 'PELJ900517'),
  ('typed in small letters', 'pérez', 'lópez', 'juan', '1990-05-17', 'PELJ900517'),
  ('JOSÉ and a second name', 'GARCÍA', 'HERNÁNDEZ', 'JOSÉ LUIS', '1985-12-01', 'GAHL851201'),
  ('MARÍA with particles before the second name', 'RAMÍREZ', 'SOTO', 'MARÍA DE LOS ÁNGELES', '2001-01-31', 'RASA010131'),
  ('JOSÉ alone is the given name', 'MC GREGOR', 'SMITH', 'JOSÉ', '1975-06-15', 'GESJ750615'),
  ('particles of the surnames left out', 'DE LA FUENTE', 'DEL RÍO', 'ANA', '1970-07-04', 'FURA700704'),
  ('no maternal surname', 'SOTO', '', 'PEDRO', '1999-03-03', 'SOXP990303'),
  ('Ñ is X', 'ÑECO', 'PEÑA', 'LUIS', '1980-10-10', 'XEPL801010'),
  ('an offensive root', 'PUENTES', 'TORRES', 'ANA', '1960-01-02', 'PXTA600102'),
  ('quote and hyphen in a surname', 'O''HIGGINS', 'RUIZ-TAGLE', 'BERNARDO', '2000-02-29', 'OIRB000229'))
  AS t(caso, paterno, materno, nombre, fecha, esperado);
SELECT throws_ok($$SELECT fcurprfc('PÉREZ', 'LÓPEZ', 'JUAN', '')$$, 'P0001',
                 'No ha especificado la fecha de nacimiento', 'a root needs a birth date');

-- The address: a colonia of its municipality, a municipality of its state (ids of the branch's
-- catalogue: colonia 1 is in AMACUZAC, colonia 7 in ATLATLAHUCAN, both of MORELOS).
CREATE FUNCTION pg_temp.domicilio(p_id integer, p_estado integer, p_municipio integer, p_colonia integer)
RETURNS integer LANGUAGE sql AS $$
  SELECT CASE WHEN p_id IS NULL THEN
    icliente(777, 'DOM', 'USU', 1, 2, 0, 0, 0, 0, 0, 1, 1, 1, 1, p_colonia, p_municipio, p_estado, 9, 0, 0, 0,
             0, 0, 0, '2030-05-10', ' ', 'LUZ', 'MORA', '', '', '', '', '', '1985-02-28', 45, 'R', 'C', 'I', '',
             'CALLE', '1', '', '', '', 62640, 0, '', 0, 0, 0, 0, '', '', '', '', 0, 0, 0, '', '', '', '', '', '',
             '', '', '', 0, 0, 0, 0)
  ELSE
    ucliente(p_id, 777, 'DOM', 'USU', 1, 2, 0, 0, 0, 0, 0, 1, 1, 1, 1, p_colonia, p_municipio, p_estado, 9, 0, 0,
             0, 0, 0, 0, '2030-05-10', ' ', 'LUZ', 'MORA', '', '', '', '', '', '1985-02-28', 45, 'R', 'C', 'I', '',
             'CALLE', '1', '', '', '', 62640, 0, '', 0, 0, 0, 0, '', '', '', '', 0, 0, 0, '', '', '', '', '', '', 0,
             '', '', '', 0, 0, 0, 0)
  END;
$$;
SELECT throws_ok($$SELECT pg_temp.domicilio(NULL, 17, 17001, 7)$$, 'P0001',
                 'La colonia CENTRO no pertenece al municipio AMACUZAC: elija de nuevo la colonia',
                 'a new file with a colonia of another municipality');
SELECT throws_ok($$SELECT pg_temp.domicilio(NULL, 9, 17001, 1)$$, 'P0001',
                 format('El municipio AMACUZAC no pertenece al estado %s: elija de nuevo el municipio y la colonia',
                        (SELECT nombreestado FROM public.estado WHERE estadoid = 9)),
                 'a new file with a municipality of another state');
SELECT ok(pg_temp.domicilio(NULL, 17, 17001, 1) > 0, 'a file whose address agrees');
SELECT throws_ok($$SELECT pg_temp.domicilio((SELECT id FROM cliente WHERE promotor = 'DOM'), 9, 17001, 1)$$, 'P0001',
                 NULL, 'a changed state that keeps the old municipality is refused');
SELECT throws_ok($$SELECT pg_temp.domicilio((SELECT id FROM cliente WHERE promotor = 'DOM'), 17, 17002, 1)$$,
                 'P0001', 'La colonia CENTRO no pertenece al municipio ATLATLAHUCAN: elija de nuevo la colonia',
                 'a changed municipality that keeps the old colonia is refused');
SELECT lives_ok($$SELECT pg_temp.domicilio((SELECT id FROM cliente WHERE promotor = 'DOM'), 17, 17002, 7)$$,
                'a new municipality with one of its colonias');
SELECT results_eq($$SELECT estado, municipio, colonia FROM cliente WHERE promotor = 'DOM'$$,
                  $$VALUES (17, 17002, 7)$$, 'only the agreeing address was stored');

-- An update refuses as an insert does, first refusal first: the file's own checks before the
-- address's, whatever the combination.
CREATE FUNCTION pg_temp.cambiado(p_promotor text, p_sucursal integer, p_estadocivil integer, p_clave text,
                                 p_municipio integer, p_colonia integer) RETURNS integer LANGUAGE sql AS $$
  SELECT ucliente((SELECT id FROM cliente WHERE promotor = 'DOM'), p_sucursal, p_promotor, 'USU', 1, 2, 0, 0, 0, 0,
                  p_estadocivil, 1, 1, 1, 1, p_colonia, p_municipio, 17, 9, 0, 0, 0, 0, 0, 0, '2030-05-10', p_clave,
                  'LUZ', 'MORA', '', '', '', '', '', '1985-02-28', 45, 'R', 'C', 'I', '', 'CALLE', '1', '', '', '',
                  62640, 0, '', 0, 0, 0, 0, '', '', '', '', 0, 0, 0, '', '', '', '', '', '', 0, '', '', '', 0, 0, 0, 0);
$$;
SELECT throws_ok(format('SELECT pg_temp.cambiado(%s)', c.argumentos), 'P0001', c.mensaje, 'update refused: ' || c.caso)
  FROM (VALUES
    ('no promoter, with a wrong address', $$' ', 777, 0, ' ', 17002, 1$$, 'No ha especificado el Promotor'),
    ('no branch', $$'DOM', 0, 0, ' ', 17002, 7$$, 'No ha especificado la Sucursal'),
    ('an unknown marital status before a wrong address', $$'DOM', 777, 99, ' ', 17002, 1$$,
     'No existe el Estado Civil con el número 99'),
    ('a key of another client before a wrong address', $$'DOM', 777, 0, 'CEN000041', 17002, 1$$,
     'La clave CEN000041 ya pertenece a otro cliente'),
    ('a wrong address alone', $$'DOM', 777, 0, ' ', 17002, 1$$,
     'La colonia CENTRO no pertenece al municipio ATLATLAHUCAN: elija de nuevo la colonia')
  ) AS c(caso, argumentos, mensaje);
SELECT results_eq($$SELECT promotor::text, estado, municipio, colonia FROM cliente WHERE promotor = 'DOM'$$,
                  $$VALUES ('DOM', 17, 17002, 7)$$, 'a refused update changed nothing');

-- A file saved with the catalogue ids it already holds keeps every other check: the level of
-- schooling and the spouse are looked up, and the address is judged by the catalogue as it is now.
CREATE FUNCTION pg_temp.guardado(p_nombre text, p_nivel integer, p_conyuge integer) RETURNS integer
LANGUAGE sql AS $$
  SELECT ucliente((SELECT id FROM cliente WHERE promotor = 'DOM'), 777, 'DOM', 'USU', 1, 2, 0, 0, 0, 0, 0, 1, 1, 1, 1,
                  7, 17002, 17, 9, p_nivel, p_conyuge, 0, 0, 0, 0, '2030-05-10', ' ', p_nombre, 'MORA', '', '', '', '',
                  '', '1985-02-28', 45, 'R', 'C', 'I', '', 'CALLE', '1', '', '', '', 62640, 0, '', 0, 0, 0, 0, '', '', '',
                  '', 0, 0, 0, '', '', '', '', '', '', 0, '', '', '', 0, 0, 0, 0);
$$;
SELECT throws_ok(format('SELECT pg_temp.guardado(%s)', c.argumentos), 'P0001', c.mensaje, 'kept ids, refused: ' || c.caso)
  FROM (VALUES
    ('no name', $$'', 0, 0$$, 'No ha especificado el Nombre'),
    ('an unknown level of schooling', $$'LUZ', 99, 0$$, 'No existe el Nivel de Estudios con el número 99'),
    ('the client as its own spouse', format($$'LUZ', 0, %s$$, (SELECT id FROM cliente WHERE promotor = 'DOM')),
     'El cónyuge no puede ser el mismo cliente'),
    ('an unknown spouse', $$'LUZ', 0, 2000000000$$, 'El cónyuge (cliente 2000000000) no existe')
  ) AS c(caso, argumentos, mensaje);
UPDATE municipio SET estadoid = 9 WHERE municipioid = 17002;
SELECT throws_ok($$SELECT pg_temp.guardado('LUZ', 0, 0)$$, 'P0001',
                 format('El municipio ATLATLAHUCAN no pertenece al estado %s: elija de nuevo el municipio y la colonia',
                        (SELECT nombreestado FROM public.estado WHERE estadoid = 17)),
                 'kept ids, refused: a municipality the catalogue moved to another state');
UPDATE municipio SET estadoid = 17 WHERE municipioid = 17002;
SELECT lives_ok($$SELECT pg_temp.guardado('LUZ', 0, 0)$$, 'kept ids, saved when all agrees');

-- The eight forms: one FDF row each, the client's name and the branch's; an unknown client said so.
CREATE TEMP TABLE forma (nombre text, llamada text);
INSERT INTO forma VALUES
  ('solicitud', 'fsolicitud(''CEN000041'', 1)'),
  ('garantialiquida', 'rgarantialiquida(41, 1, 1)'),
  ('solicitudprestamoindividual', 'fsolicitudprestamoindividual(41, 1)'),
  ('checklistindividual', 'fchecklistindividual(41, 1)'),
  ('checklistgrupal', 'fchecklistgrupal(41, 1)'),
  ('buro', 'fautorizacionburo(41, 1)'),
  ('verificaciondomicilio', 'fverificaciondomicilio(41, 0)'),
  ('visitaocular', 'fvisitaocular(41, 0)');
CREATE FUNCTION pg_temp.fdf(p_llamada text) RETURNS SETOF text LANGUAGE plpgsql AS $$
BEGIN
  RETURN QUERY EXECUTE 'SELECT fdf FROM ' || p_llamada;
END;
$$;
SELECT results_eq($$SELECT f.nombre, (SELECT count(*) FROM pg_temp.fdf(f.llamada))::int,
                         (SELECT bool_and(x LIKE '%FDF-1.2%/T (nombre) /V %/T (sucursal) /V (CENTRO)%%EOF%')
                            FROM pg_temp.fdf(f.llamada) x)
                    FROM forma f ORDER BY f.nombre$$,
                  $$SELECT f.nombre, 1, true FROM forma f ORDER BY f.nombre$$,
                  'each form is one FDF row with the client and its branch');
SELECT is((SELECT count(*)::int FROM forma f
            WHERE (SELECT x FROM pg_temp.fdf(f.llamada) x) LIKE
                  '%/T (nombre) /V ' || interno.fcadenafdf((SELECT concat_ws(' ', nombre, paterno, materno)
                                                             FROM cliente WHERE id = 41)) || ' %'),
          8, 'the name with its accents in every form');
-- The application prints the sex the file codes (0 a man, 1 a woman); a company has none.
CREATE TEMP TABLE cliente41 AS SELECT sexo, tipopersona, razonsocial FROM cliente WHERE id = 41;
CREATE FUNCTION pg_temp.sexo(p_sexo integer, p_tipopersona integer) RETURNS text LANGUAGE plpgsql AS $$
BEGIN
  UPDATE cliente SET sexo = p_sexo, tipopersona = p_tipopersona, razonsocial = 'EMPRESA' WHERE id = 41;
  RETURN substring((SELECT fdf FROM fsolicitud('CEN000041', 1)) FROM '/T \(sexo\) /V \(([A-Z]*)\)');
END;
$$;
SELECT results_eq($$SELECT pg_temp.sexo(s, t) FROM (VALUES (0, 1, 1), (1, 1, 2), (0, 2, 3)) v(s, t, n) ORDER BY n$$,
                  $$VALUES ('MASCULINO'), ('FEMENINO'), ('')$$, 'the application prints a man, a woman and a company as they are');
UPDATE cliente c SET sexo = o.sexo, tipopersona = o.tipopersona, razonsocial = o.razonsocial FROM cliente41 o WHERE c.id = 41;
SELECT throws_ok($$SELECT * FROM fsolicitud('NADIE', 1)$$, 'P0001', 'No existe el cliente con clave NADIE',
                 'an application for a key nobody has');
CREATE FUNCTION pg_temp.falla(p_llamada text) RETURNS text LANGUAGE plpgsql AS $$
BEGIN
  EXECUTE 'SELECT fdf FROM ' || p_llamada;
  RETURN NULL;
EXCEPTION WHEN raise_exception THEN
  RETURN SQLERRM;
END;
$$;
SELECT results_eq($$SELECT nombre, pg_temp.falla(replace(llamada, '41', '-41')) FROM forma
                     WHERE nombre <> 'solicitud' ORDER BY nombre$$,
                  $$SELECT nombre, 'No existe el cliente -41' FROM forma WHERE nombre <> 'solicitud' ORDER BY nombre$$,
                  'every form of an unknown client is refused by name');
SELECT throws_ok($$SELECT * FROM fvisitaocular(-41, 0)$$, 'P0001', 'No existe el cliente -41',
                 'an unknown client is said so');
-- Branch 0 is the client's own branch.
SELECT ok((SELECT fdf FROM fverificaciondomicilio(41, 0)) LIKE '%/T (sucursal) /V (CENTRO)%', 'branch 0: the client''s');

-- Cash collateral: only reciprocity savings (classification 4) count, with their balances.
SELECT ok((SELECT fdf FROM rgarantialiquida(41, 1, 1)) LIKE
          '%/T (contratos) /V (% RP %$' || (SELECT to_char(sum(k.saldo), 'FM999,999,990.00') FROM contrato k
                                             WHERE k.clienteid = 41 AND k.producto = 'RP') || ')%',
          'the reciprocity contract and its balance');
SELECT ok((SELECT fdf FROM rgarantialiquida(41, 1, 1)) NOT LIKE '%(contratos) /V (% AA %', 'not the plain savings');

-- The loan application: the client's latest loan, in application status or saved straight as
-- authorised (which once printed a blank form).
SELECT ok((SELECT fdf FROM fsolicitudprestamoindividual(p.cliente, 1)) LIKE
          '%/T (nosolicitudprestamo) /V (' || p.nosolicitud || ')%/T (monto) /V ($'
          || to_char(p.monto, 'FM999,999,990.00') || ')%/T (pagos) /V (' || p.noamortizaciones || ')%',
          'the latest loan, status ' || p.estatus)
  FROM (SELECT DISTINCT ON (l.estatus) l.cliente, l.nosolicitud, l.monto, l.noamortizaciones, l.estatus
          FROM prestamo l
         WHERE l.estatus IN (1, 2)
           AND NOT EXISTS (SELECT 1 FROM prestamo q WHERE q.cliente = l.cliente
                             AND (q.fecha, q.prestamoid) > (l.fecha, l.prestamoid))
         ORDER BY l.estatus, l.fecha DESC, l.prestamoid DESC) p;

-- The group checklist: the active group and its active members only.
SELECT lives_ok($$SELECT igrupo(1, 'GRUPO DE LA LISTA', 3, '09:00')$$, 'a group for the checklist');
SELECT lives_ok($$SELECT iintegrante(41, g.id, 1, 1), iintegrante(42, g.id, 2, 1), iintegrante(43, g.id, 3, 0)
                    FROM grupo g WHERE g.nombre = 'GRUPO DE LA LISTA'$$, 'three members, one inactive');
SELECT ok((SELECT fdf FROM fchecklistgrupal(41, 1)) LIKE
          '%/T (nombregrupo) /V (GRUPO DE LA LISTA)%/T (integrantes) /V '
          || interno.fcadenafdf((SELECT string_agg(v.n || '. ' || btrim(c.clave) || ' '
                                                   || concat_ws(' ', c.paterno, c.materno, c.nombre), '; ' ORDER BY v.n)
                                   FROM (VALUES (1, 41), (2, 42)) v(n, id) JOIN cliente c ON c.id = v.id)) || ' %',
          'the group and its active members');

-- Lookup of a key.
SELECT results_eq($$SELECT * FROM fbuscaclienteid('CEN000041')$$, $$VALUES (41)$$, 'the id of a key');
SELECT is_empty($$SELECT * FROM fbuscaclienteid('NADIE') UNION ALL SELECT * FROM fbuscaclienteid(' ')$$,
                'no id for a key nobody has, nor for the blank key');

-- Additions, removals and re-entries: a client of promoter ZQ1 with its history, another rejected,
-- a client of a second branch, and a client type whose position is not its id.
INSERT INTO tipocliente (id, descripcion) VALUES (9, 'TIPO DE PRUEBA');
INSERT INTO cliente (sucursal, promotor, medioentero, motivoingreso, tipocliente, tipopersona, estatus, nombre,
                     paterno, materno, clave, calle, noexterior, colonia, municipio, estado, cp)
SELECT 1, 'ZQ1', c.medioentero, c.motivoingreso, t.tipo, 1, 2, 'JOSÉ', 'PEÑA', 'ÑÚÑEZ', t.clave, 'ÁLAMOS', '5',
       c.colonia, c.municipio, c.estado, 0
  FROM cliente c, (VALUES (9, 'ZQ0001'), (1, 'ZQ0002')) t(tipo, clave) WHERE c.id = 41;
INSERT INTO clienteestatus (cliente, fecha, estatus)
SELECT c.id, e.fecha, e.estatus FROM cliente c,
       (VALUES ('ZQ0001', date '2023-12-31', 1), ('ZQ0001', date '2024-01-10', 2),
               ('ZQ0001', date '2024-02-10', 3), ('ZQ0001', date '2024-03-10', 2),
               ('ZQ0001', date '2024-04-01', 3), ('ZQ0002', date '2024-02-15', 4)) e(clave, fecha, estatus)
 WHERE c.clave = e.clave;
SELECT results_eq($$SELECT clave, nombre, direccion LIKE 'ÁLAMOS 5, COL. %', fecha, tipo, estatus, promotor
                      FROM rabrclientes(1, '2024-01-01', '2024-03-31', 0, 0, 'ZQ1')$$,
                  $$VALUES ('ZQ0001', 'PEÑA ÑÚÑEZ JOSÉ', true, date '2024-01-10', 'TIPO DE PRUEBA', 'ACTIVO', 'ZQ1'),
                           ('ZQ0001', 'PEÑA ÑÚÑEZ JOSÉ', true, date '2024-02-10', 'TIPO DE PRUEBA', 'BAJA', 'ZQ1'),
                           ('ZQ0002', 'PEÑA ÑÚÑEZ JOSÉ', true, date '2024-02-15', 'SOCIO', 'RECHAZADO', 'ZQ1'),
                           ('ZQ0001', 'PEÑA ÑÚÑEZ JOSÉ', true, date '2024-03-10', 'TIPO DE PRUEBA', 'ACTIVO', 'ZQ1')$$,
                  'addition, removal, rejection and re-entry in the range, by date; none outside it');
CREATE TEMP TABLE filtro (caso text, tipo integer, estatus integer, promotor text, filas integer);
INSERT INTO filtro VALUES
  ('type position 5 is id 9', 5, 0, 'ZQ1', 3), ('type position 1 is id 1', 1, -1, 'ZQ1', 1),
  ('type position past the last', 6, 0, 'ZQ1', 0), ('status position 3 is the removals', 0, 3, 'ZQ1', 1),
  ('status position 2 and type 5', 5, 2, 'ZQ1', 2), ('<TODOS> promoters', 5, 0, '<TODOS>', 3),
  ('every promoter when blank', 5, 0, '', 3), ('another promoter', 0, 0, 'ZQ9', 0);
SELECT results_eq($$SELECT caso, (SELECT count(*)::int FROM rabrclientes(1, '2024-01-01', '2024-03-31', f.tipo, f.estatus,
                                                                          f.promotor)) FROM filtro f ORDER BY caso$$,
                  $$SELECT caso, filas FROM filtro ORDER BY caso$$, 'type and status by position; promoter');
SET ROLE zafre_owner;
SELECT interno.fcreaesquemasucursal('prueba_abr') \g /dev/null
RESET ROLE;
INSERT INTO public.sucursal (estado, municipio, colonia, nombre, esquema, homoclave)
SELECT estado, municipio, colonia, 'SUCURSAL ABR', 'prueba_abr', 'ABR' FROM public.sucursal WHERE id = 1;
INSERT INTO prueba_abr.cliente (sucursal, promotor, medioentero, motivoingreso, tipocliente, tipopersona, estatus,
                                nombre, paterno, razonsocial, clave)
SELECT (SELECT id FROM public.sucursal WHERE esquema = 'prueba_abr'), 'ZQ1', medioentero, motivoingreso, 9, 2, 2,
       'REPRESENTANTE', 'LEGAL', 'COMERCIAL DEL NORTE', 'ABR0001' FROM cliente WHERE id = 41;
INSERT INTO prueba_abr.clienteestatus (cliente, fecha, estatus) SELECT id, '2024-01-20', 2 FROM prueba_abr.cliente;
SELECT results_eq($$SELECT clave, nombre FROM rabrclientes(0, '2024-01-01', '2024-01-31', 0, 0, 'ZQ1')$$,
                  $$VALUES ('ZQ0001', 'PEÑA ÑÚÑEZ JOSÉ'), ('ABR0001', 'COMERCIAL DEL NORTE')$$,
                  'branch 0 reads every branch; a legal person by its company name');
SELECT results_eq($$SELECT clave FROM rabrclientes((SELECT id FROM public.sucursal WHERE esquema = 'prueba_abr'),
                                                   '2024-01-01', '2024-01-31', 0, 0, 'ZQ1')$$,
                  $$VALUES ('ABR0001')$$, 'one branch reads its own schema');
SELECT throws_like($$SELECT * FROM rabrclientes(1, '2024-02-31', '2024-03-31', 0, 0, '')$$,
                   'La fecha inicial (2024-02-31) no es una fecha válida', 'a bad start date is said so');
SELECT throws_ok($$SELECT * FROM rabrclientes(1, '2024-03-31', '2024-01-01', 0, 0, 'ZQ1')$$, 'P0001',
                 'La fecha inicial (31/03/2024) es posterior a la final (01/01/2024)', 'an inverted range is refused');

-- A save reads the dates it is sent: what the file holds stays as it is, any other text is read
-- as the insert reads it (blank or zero: no date; an impossible date refused). The stored date
-- 'guardada' replaces the birth date before the save: a date before year 1000 or before Christ
-- is read from its text, never taken as the one held.
CREATE FUNCTION pg_temp.guardafechas(p_guardada date, p_solicitud text, p_nacimiento text)
RETURNS TABLE (solicitud date, nacimiento date) LANGUAGE plpgsql AS $$
DECLARE
  v_id integer := pg_temp.nuevo(1, ' ', 'FECHAS');
BEGIN
  IF p_guardada IS NOT NULL THEN
    UPDATE cliente SET fechanacimiento = p_guardada WHERE id = v_id;
  END IF;
  PERFORM ucliente(v_id, 777, 'PRU', 'USU', 1, 2, 17003, 17, 1, 1, 1, 1, 1, 1, 5, 65, 17007, 17, 9, 2, 0, 0, 0, 0, 0,
                   p_solicitud, ' ', 'ÁNGELA', 'FECHAS', 'NÚÑEZ', '', '', '', '', p_nacimiento, 45, 'RFC1', 'CURP1',
                   'IFE1', '', 'CALLE', '12', '', '', '', 6000, 1, '', 0, 0, 0, 0, '', '', '', '', 0, 0, 0, '', '', '',
                   '', '', '', 0, 'PADIC', 'MADIC', 'NADIC', 0, 0, 0, 0);
  RETURN QUERY SELECT c.fechasolicitud, c.fechanacimiento FROM cliente c WHERE c.id = v_id;
END;
$$;
CREATE TEMP TABLE casofecha (caso text, guardada date, solicitud text, nacimiento text, esolicitud date, enacimiento date);
INSERT INTO casofecha VALUES
  ('the dates it holds', NULL, '2030-05-10', '1985-02-28', '2030-05-10', '1985-02-28'),
  ('a new date', NULL, '2031-01-02', '1986-12-31', '2031-01-02', '1986-12-31'),
  ('spaces around the dates it holds', NULL, ' 2030-05-10', '1985-02-28 ', '2030-05-10', '1985-02-28'),
  ('no leading zeros', NULL, '2030-5-9', '1985-2-3', '2030-05-09', '1985-02-03'),
  ('blank and zero', NULL, '', '0000-00-00', NULL, NULL);
SELECT results_eq($$SELECT c.caso, f.solicitud, f.nacimiento FROM casofecha c,
                           pg_temp.guardafechas(c.guardada, c.solicitud, c.nacimiento) f ORDER BY c.caso$$,
                  $$SELECT caso, esolicitud, enacimiento FROM casofecha ORDER BY caso$$,
                  'a save keeps the dates the file holds and reads any other text');
SELECT throws_ok($$SELECT * FROM pg_temp.guardafechas(NULL, '2030-05-10', '1985-02-30')$$, 'P0001',
                 'La fecha de nacimiento "1985-02-30" no es una fecha válida (año-mes-día)',
                 'a save refuses an impossible date');
-- A date held from before the years the system admits is not written back: the file is saved
-- once the date is put right.
SELECT throws_ok(format('SELECT * FROM pg_temp.guardafechas(%L, ''2030-05-10'', %L)', guardada, texto), 'P0001',
                 format('La fecha de nacimiento (%s) está fuera de las fechas admitidas: escriba una fecha entre 1900 y 2100', texto),
                 'a save refuses a held date ' || caso)
  FROM (VALUES ('before year 1000', '0999-04-05', '0999-04-05'), ('before Christ', '0044-03-15 BC', '0044-03-15'))
       AS c(caso, guardada, texto);

-- A birth date after today is refused by both writers (today itself is a birth date like any other).
CREATE FUNCTION pg_temp.naceel(p_id integer, p_nacimiento date) RETURNS date LANGUAGE plpgsql AS $$
DECLARE
  v_id integer := p_id;
BEGIN
  IF v_id IS NULL THEN
    v_id := icliente(777, 'PRU', 'USU', 1, 2, 17003, 17, 1, 1, 1, 1, 1, 1, 5, 65, 17007, 17, 9, 2, 0, 0, 0, 0, 0,
                     '2030-05-10', ' ', 'ÁNGELA', 'NACE', 'NÚÑEZ', '', '', '', '', to_char(p_nacimiento, 'YYYY-MM-DD'),
                     0, 'RFC1', 'CURP1', 'IFE1', '', 'CALLE', '12', '', '', '', 6000, 1, '', 0, 0, 0, 0, '', '', '', '',
                     0, 0, 0, '', '', '', '', '', '', 'PADIC', 'MADIC', 'NADIC', 0, 0, 0, 0);
  ELSE
    PERFORM ucliente(v_id, 777, 'PRU', 'USU', 1, 2, 17003, 17, 1, 1, 1, 1, 1, 1, 5, 65, 17007, 17, 9, 2, 0, 0, 0, 0, 0,
                     '2030-05-10', ' ', 'ÁNGELA', 'NACE', 'NÚÑEZ', '', '', '', '', to_char(p_nacimiento, 'YYYY-MM-DD'),
                     0, 'RFC1', 'CURP1', 'IFE1', '', 'CALLE', '12', '', '', '', 6000, 1, '', 0, 0, 0, 0, '', '', '', '',
                     0, 0, 0, '', '', '', '', '', '', 0, 'PADIC', 'MADIC', 'NADIC', 0, 0, 0, 0);
  END IF;
  RETURN (SELECT c.fechanacimiento FROM cliente c WHERE c.id = v_id);
END;
$$;
SELECT is(pg_temp.naceel(NULL, current_date), current_date, 'a new file may be born today');
SELECT is(pg_temp.naceel(pg_temp.nuevo(1, ' ', 'NACE'), current_date), current_date, 'a saved file may be born today');
SELECT throws_ok(format('SELECT pg_temp.naceel(%s, %L)', coalesce(id, 'NULL'), current_date + dias), 'P0001',
                 format('La fecha de nacimiento (%s) es posterior a hoy: escriba la fecha en que nació la persona',
                        to_char(current_date + dias, 'DD/MM/YYYY')),
                 format('%s refuses a birth date %s days after today', escritor, dias))
  FROM (VALUES ('icliente', NULL, 1), ('ucliente', pg_temp.nuevo(1, ' ', 'NACE')::text, 1),
               ('icliente', NULL, 3650)) AS c(escritor, id, dias);

-- A save writes the name and the kind of person only when they change: whatever changes, the
-- stored name and the normalised name the watch lists are compared by follow what was sent (a
-- trailing blank is a change; a company is named by its company name).
CREATE FUNCTION pg_temp.guardanombre(p_tipopersona integer, p_nombre text, p_paterno text, p_materno text,
                                     p_razonsocial text)
RETURNS TABLE (tipopersona integer, nombre text, paterno text, materno text, razonsocial text, nombrenormal text)
LANGUAGE plpgsql AS $$
DECLARE
  v_id integer := pg_temp.nuevo(1, ' ', 'NOMBRES');
BEGIN
  PERFORM ucliente(v_id, 777, 'PRU', 'USU', 1, 2, 17003, 17, 1, 1, 1, 1, p_tipopersona, 1, 5, 65, 17007, 17, 9, 2, 0, 0, 0, 0,
                   0, '2030-05-10', ' ', p_nombre, p_paterno, p_materno, '', '', '', '', '1985-02-28', 45, 'RFC1',
                   'CURP1', 'IFE1', '', 'CALLE', '12', '', '', '', 6000, 1, '', 0, 0, 0, 0, '', '', '', '', 0, 0, 0,
                   '', '', '', '', '', p_razonsocial, 0, 'PADIC', 'MADIC', 'NADIC', 0, 0, 0, 0);
  RETURN QUERY SELECT c.tipopersona, c.nombre::text, c.paterno::text, c.materno::text, c.razonsocial::text,
                      c.nombrenormal FROM cliente c WHERE c.id = v_id;
END;
$$;
CREATE TEMP TABLE casonombre (caso text, tipopersona integer, nombre text, paterno text, materno text,
                              razonsocial text, enombre text, ematerno text, enormal text);
INSERT INTO casonombre VALUES
  ('the name it holds', 1, 'ÁNGELA', 'NOMBRES', 'NÚÑEZ', '', 'ÁNGELA', 'NÚÑEZ', 'ANGELA NOMBRES NUNEZ'),
  ('a new surname', 1, 'ÁNGELA', 'PÉREZ', 'NÚÑEZ', '', 'ÁNGELA', 'NÚÑEZ', 'ANGELA PEREZ NUNEZ'),
  ('no second surname', 1, 'ÁNGELA', 'NOMBRES', NULL, '', 'ÁNGELA', '', 'ANGELA NOMBRES'),
  ('a trailing blank', 1, 'ÁNGELA ', 'NOMBRES', 'NÚÑEZ', '', 'ÁNGELA ', 'NÚÑEZ', 'ANGELA NOMBRES NUNEZ'),
  ('a company name on a person', 1, 'ÁNGELA', 'NOMBRES', 'NÚÑEZ', 'Razón  Uno', 'ÁNGELA', 'NÚÑEZ',
   'ANGELA NOMBRES NUNEZ'),
  ('a person become a company', 2, 'ÁNGELA', 'NOMBRES', 'NÚÑEZ', 'Razón  Uno', 'ÁNGELA', 'NÚÑEZ', 'RAZON UNO');
SELECT results_eq($$SELECT c.caso, f.tipopersona, f.nombre, f.paterno, f.materno, f.razonsocial, f.nombrenormal
                      FROM casonombre c,
                           pg_temp.guardanombre(c.tipopersona, c.nombre, c.paterno, c.materno, c.razonsocial) f
                     ORDER BY c.caso$$,
                  $$SELECT caso, tipopersona, enombre, paterno, ematerno, razonsocial, enormal FROM casonombre
                     ORDER BY caso$$,
                  'a save stores the name it is sent and the normalised name follows it');

SELECT * FROM finish();
ROLLBACK;
