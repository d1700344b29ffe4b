BEGIN;
SELECT plan(90);

-- A client file of branch 777 (homoclave TST) with what the tests vary.
INSERT INTO homoclavesucursal (sucursal, homoclave) VALUES (777, 'TST');
CREATE FUNCTION pg_temp.nuevo(p_estatus integer, p_clave text, p_paterno text, p_promotor text DEFAULT 'PRU',
                              p_tipocliente integer DEFAULT 1, p_fecha text DEFAULT '2030-05-10',
                              p_nosolicitud integer DEFAULT 0)
RETURNS integer LANGUAGE sql AS $$
  SELECT icliente(777, p_promotor, 'USU', 1, 2, 3, 4, 1, 1, 1, p_tipocliente, 1, p_estatus, 5, 6, 7, 8, 9, 2, 0, 0,
                  0, 0, p_nosolicitud, p_fecha, p_clave, 'ÁNGELA', p_paterno, 'NÚÑEZ', '5551', '5552', '5553', '5554',
                  '1985-02-28', 45, 'RFC1', 'CURP1', 'IFE1', 'a@b.mx', 'CALLE', '12', 'B', 'ENTRE', 'REF', 6000, 1,
                  '3 AÑOS', 1234.567, 10, 20, 2, '3, 5', '', '', '', 100, 1, 1, 'HT', 'HD', 'PUESTO', '', 'OBS', '',
                  'PADIC', 'MADIC', 'NADIC', 1, 2, 3, 4);
$$;
-- The same file changed by ucliente: status, key and reason of removal.
CREATE FUNCTION pg_temp.cambia(p_id integer, p_estatus integer, p_clave text, p_motivobaja integer DEFAULT 0)
RETURNS integer LANGUAGE sql AS $$
  SELECT ucliente(p_id, 777, 'PRU', 'USU', 1, 2, 3, 4, 1, 1, 1, 1, 1, p_estatus, 5, 6, 7, 8, 9, 2, 0, 0, 0, 0, 0,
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
                 'La sucursal 9999 no tiene homoclave: regístrela en el catálogo de sucursales',
                 'a branch without homoclave gets no key');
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

-- The photo: imported as the group of users, then the system's and readable by every user.
SET ROLE zafre_usuarios;
DO $$ BEGIN
  PERFORM set_config('prueba.foto1', lo_from_bytea(0, '\xffd8ffe001')::text, true),
          set_config('prueba.foto2', lo_from_bytea(0, '\xffd8ffe002')::text, true);
END $$;
RESET ROLE;
DO $$ BEGIN PERFORM set_config('prueba.ajena', lo_from_bytea(0, '\x00')::text, true); END $$;
SELECT is(ifoto(current_setting('prueba.foto1')::oid, (SELECT id FROM cliente WHERE promotor = 'PRU' AND paterno = 'PAZ')),
          (SELECT id FROM cliente WHERE promotor = 'PRU' AND paterno = 'PAZ'), 'a photo is linked to its client');
SELECT results_eq($$SELECT lomowner::regrole::text, lomacl::text[] @> ARRAY['zafre_usuarios=r/zafre_owner']
                      FROM pg_largeobject_metadata WHERE oid = current_setting('prueba.foto1')::oid$$,
                  $$VALUES ('zafre_owner', true)$$, 'the system owns it and every user may only read it');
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
                 'La fecha de nacimiento "" no es válida: escríbala como año-mes-día', 'a root needs a birth date');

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

SELECT * FROM finish();
ROLLBACK;
