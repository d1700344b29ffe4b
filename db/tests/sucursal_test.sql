-- Branches: the shared row, the schema each branch gets, what a delete refuses, the folios.
BEGIN;
SELECT plan(43);

SELECT has_function('public', 'isucursalc', ARRAY['integer', 'integer', 'integer', 'integer', 'text', 'text', 'text',
  'text', 'text', 'text', 'text', 'integer', 'text', 'text', 'text', 'text', 'text', 'integer', 'integer', 'numeric',
  'numeric', 'numeric', 'numeric', 'numeric', 'numeric', 'text', 'numeric']);
SELECT has_function('public', 'usucursalc', ARRAY['integer', 'integer', 'integer', 'integer', 'integer', 'text', 'text',
  'text', 'text', 'text', 'text', 'text', 'integer', 'text', 'text', 'text', 'text', 'text', 'integer', 'integer',
  'numeric', 'numeric', 'numeric', 'numeric', 'numeric', 'numeric', 'text', 'numeric']);
SELECT has_function('public', 'dsucursalc', ARRAY['integer']);
SELECT has_function('public', 'ssucursal', ARRAY['integer']);
SELECT has_function('public', 'ssucursal', ARRAY['text']);
SELECT has_function('public', 'utransaccionid', ARRAY['integer']);

-- A branch catalogue that every branch is built with, so that a delete can tell it from data.
INSERT INTO interno.migracion_sucursal (version, sql) VALUES
  ('9999_catalogo_tap', 'CREATE TABLE catalogo_tap (id integer PRIMARY KEY, nombre text);
                         INSERT INTO catalogo_tap VALUES (1, ''UNO''), (2, ''DOS'');');

-- The statement the editor sends, with the key, homoclave and name that vary.
CREATE FUNCTION pg_temp.alta(p_esquema text, p_homoclave text, p_nombre text DEFAULT 'SUCURSAL TAP') RETURNS integer
LANGUAGE sql AS $$
  SELECT isucursalc(17, 17007, 65, 2, p_nombre, 'localhost', 'zafre', p_esquema, 'AV. JUÁREZ', '10', 'B', 6000,
                    'CAJA TAP, S.C.', 'CTA010101AAA', 'GERENTE TAP', 'CONTADOR TAP', p_homoclave, 1, 2,
                    0.15, 16.0, 3.0, 12500.456, 15000.0, 500.0, 'LEYENDA TAP', 20000.0);
$$;

SELECT lives_ok($$SELECT pg_temp.alta('tap_norte', 'TNO')$$, 'a branch is registered');
SELECT ok('tap_norte' IN (SELECT interno.fesquemassucursal()), 'and gets its schema, the key in lower case');
SELECT is((SELECT count(*)::int FROM tap_norte.catalogo_tap), 2, 'built with every branch table and catalogue');

SELECT results_eq(
  $$SELECT nombre::text, esquema::text, clave::text, calle::text, cp, homoclave::text, nivelprudencial,
           tasaisr, tasaiva, exentoisr, partesocial, estatus, ultimatransaccion, retiromaximo
      FROM ssucursal('TAP_NORTE')$$,
  $$VALUES ('SUCURSAL TAP', 'tap_norte', 'TAP_NORTE', 'AV. JUÁREZ', 6000, 'TNO', 2, 0.1500, 16.0000,
            12500.46, 500.00, 1, 0::bigint, 20000.00)$$,
  'read back by its key, money rounded to cents');
SELECT is((SELECT count(*)::int FROM ssucursal('tap_norte')), 1, 'the key is found in any case');
SELECT is((SELECT nombre::text FROM ssucursal((SELECT id FROM sucursal WHERE clave = 'TAP_NORTE'))), 'SUCURSAL TAP',
          'and by its id');
SELECT is((SELECT count(*)::int FROM ssucursal(NULL)), (SELECT count(*)::int FROM sucursal), 'null lists every branch');
SELECT is((SELECT count(*)::int FROM ssucursal('NO_EXISTE')), 0, 'an unknown key gives no row');
SELECT is((SELECT ARRAY[cardinality(proargnames) - 1, array_position(proargnames, 'estatus') - 2,
                         array_position(proargnames, 'retiromaximo') - 2]
             FROM pg_proc WHERE oid = 'ssucursal(integer)'::regprocedure),
          ARRAY[32, 28, 31], 'thirty-two columns: status in column 28, maximum withdrawal in column 31');

-- Refusals with the text the editor shows.
SELECT throws_ok($$SELECT pg_temp.alta('TAP_NORTE', 'TXX')$$, 'P0001',
                 'La sucursal SUCURSAL TAP ya usa el esquema "tap_norte": elija otro', 'a key twice is refused');
SELECT throws_ok($$SELECT pg_temp.alta('tap_sur', 'tno')$$, 'P0001',
                 'La homoclave TNO ya la usa la sucursal SUCURSAL TAP: elija otra', 'a homoclave twice is refused');
SELECT throws_like($$SELECT pg_temp.alta('1malo', 'TMA')$$, 'El esquema "1malo" no es válido%', 'a bad schema name');
SELECT throws_like($$SELECT pg_temp.alta('public', 'TPU')$$, '%está reservado por el sistema%', 'a reserved schema');
SELECT throws_like($$SELECT pg_temp.alta('tap', 'TTA')$$, '%que no es de una sucursal%',
                   'a schema that holds something else is never taken over');
SELECT throws_ok($$SELECT pg_temp.alta('tap_sur', '')$$, 'P0001', 'No ha especificado la Homoclave', 'a homoclave is required');

-- Update: everything but the schema may change; the key in capitals is the same schema.
SELECT lives_ok($$SELECT usucursalc(id, 17, 17007, 65, 2, 'NORTE TAP', 'localhost', 'zafre', 'TAP_NORTE', 'AV. JUÁREZ', '10',
                  'B', 6000, 'CAJA TAP, S.C.', 'CTA010101AAA', 'GERENTE TAP', 'CONTADOR TAP', 'TNO', 1, 2, 0.15, 16.0,
                  3.0, 12500.456, 15000.0, 500.0, 'OTRA LEYENDA', 25000.0) FROM sucursal WHERE clave = 'TAP_NORTE'$$,
                'a branch is changed');
SELECT results_eq($$SELECT nombre::text, leyendarecibo::text, retiromaximo FROM ssucursal('tap_norte')$$,
                  $$VALUES ('NORTE TAP', 'OTRA LEYENDA', 25000.00)$$, 'with its new values');
SELECT throws_like($$SELECT usucursalc(id, 17, 17007, 65, 2, 'NORTE TAP', 'localhost', 'zafre', 'tap_otro', 'C', '1', '', 0,
                     'R', 'RFC', 'G', 'C', 'TNO', 1, 1, 0, 0, 0, 0, 0, 0, '', 0) FROM sucursal WHERE clave = 'TAP_NORTE'$$,
                   'El esquema de una sucursal no puede cambiarse%', 'its schema cannot change');
SELECT throws_ok($$SELECT usucursalc(-5, 9, 15, 1, 2, 'X', 'h', 'd', 'tap_x', 'C', '1', '', 0, 'R', 'RFC', 'G', 'C',
                   'TXY', 1, 1, 0, 0, 0, 0, 0, 0, '', 0)$$, 'P0001', 'La sucursal -5 no existe', 'an unknown branch');

-- Over-long texts are refused with the field and its limit, on registration and on change, and
-- nothing is written; so is an address the catalogues do not hold.
SELECT throws_ok($$SELECT isucursalc(17, 17007, 65, 2, repeat('N', 300), repeat('H', 300), repeat('B', 300), 'tap_larga',
                   repeat('C', 300), repeat('1', 300), repeat('2', 300), 0, repeat('R', 300), repeat('F', 300),
                   repeat('G', 300), repeat('O', 300), 'TLARGA' || repeat('X', 300), 1, 1, 0, 0, 0, 0, 0, 0,
                   repeat('L', 300), 0)$$, 'P0001',
                 'Escriba el nombre en no más de 50 caracteres: el texto escrito tiene 300',
                 'a branch with every text over-long is refused at its first field');
SELECT is((SELECT count(*)::int FROM sucursal WHERE clave = 'TAP_LARGA')
          + (SELECT count(*)::int FROM pg_namespace WHERE nspname = 'tap_larga'), 0, 'and nothing is written');
SELECT throws_ok($$SELECT pg_temp.alta('tap_otra', 'TLARGAX-Y')$$, 'P0001',
                 'Escriba la homoclave en no más de 7 caracteres: el texto escrito tiene 9',
                 'a homoclave longer than its column is refused, not cut');
SELECT throws_ok($$SELECT usucursalc(id, 17, 17007, 65, 2, 'NORTE TAP', 'localhost', 'zafre', 'TAP_NORTE',
                   repeat('C', 81), '10', 'B', 6000, 'CAJA TAP, S.C.', 'CTA010101AAA', 'GERENTE TAP', 'CONTADOR TAP',
                   'TNO', 1, 2, 0.15, 16.0, 3.0, 12500.456, 15000.0, 500.0, 'OTRA LEYENDA', 25000.0)
                   FROM sucursal WHERE clave = 'TAP_NORTE'$$, 'P0001',
                 'Escriba la calle en no más de 80 caracteres: el texto escrito tiene 81',
                 'a change with an over-long street is refused');
SELECT is((SELECT calle::text FROM ssucursal('tap_norte')), 'AV. JUÁREZ', 'and the street stays');
SELECT throws_ok($$SELECT usucursalc(id, 9, 15, 1, 2, 'NORTE TAP', 'localhost', 'zafre', 'TAP_NORTE', 'AV. JUÁREZ',
                   '10', 'B', 6000, 'CAJA TAP, S.C.', 'CTA010101AAA', 'GERENTE TAP', 'CONTADOR TAP', 'TNO', 1, 2,
                   0.15, 16.0, 3.0, 12500.456, 15000.0, 500.0, 'OTRA LEYENDA', 25000.0)
                   FROM sucursal WHERE clave = 'TAP_NORTE'$$, 'P0001',
                 'No existe el municipio 15 en el catálogo de la sucursal: elíjalo de la lista',
                 'a municipality the catalogue does not hold is refused');

-- Folios: consecutive per branch, never shared; drawn in a session of the branch.
SET LOCAL search_path = public, tap_norte, tap;
SELECT is((SELECT array_agg(utransaccionid(s.id) ORDER BY g) FROM sucursal s, generate_series(1, 3) g
            WHERE s.clave = 'TAP_NORTE'), ARRAY[1, 2, 3]::bigint[], 'folios run 1, 2, 3');
SET LOCAL search_path = public, centro, tap;
SELECT is((SELECT ultimatransaccion FROM ssucursal('tap_norte')), 3::bigint, 'the branch keeps the last one');
SELECT throws_ok($$SELECT utransaccionid(-1)$$, 'P0001',
                 'La sucursal -1 no existe en el catálogo de sucursales: elija una sucursal registrada',
                 'an unknown branch gets no folio');

-- Delete: its own catalogues are not data; anything else is, and so are rows elsewhere that use it.
SELECT lives_ok($$SELECT pg_temp.alta('tap_vacia', 'TVA')$$, 'a second branch');
SELECT lives_ok($$SELECT dsucursalc(id) FROM sucursal WHERE clave = 'TAP_VACIA'$$,
                'a branch with only its catalogues is deleted');
SELECT ok(NOT EXISTS (SELECT 1 FROM pg_namespace WHERE nspname IN ('tap_vacia') OR nspname LIKE 'zafre_ref%'),
          'with its schema, and the comparison schema is gone');

UPDATE tap_norte.catalogo_tap SET nombre = 'CAMBIADO' WHERE id = 2;
SELECT throws_ok($$SELECT dsucursalc(id) FROM sucursal WHERE clave = 'TAP_NORTE'$$, 'P0001',
                 'La sucursal NORTE TAP no puede eliminarse: su esquema "tap_norte" todavía tiene datos (catalogo_tap)',
                 'a changed catalogue row is data');
UPDATE tap_norte.catalogo_tap SET nombre = 'DOS' WHERE id = 2;
SET LOCAL ROLE zafre_owner;
CREATE TABLE tap_norte.movimiento_tap (id integer);
INSERT INTO tap_norte.movimiento_tap VALUES (1);
RESET ROLE;
SELECT throws_like($$SELECT dsucursalc(id) FROM sucursal WHERE clave = 'TAP_NORTE'$$,
                   '%todavía tiene datos (movimiento_tap)', 'rows in a branch table refuse the delete');
DELETE FROM tap_norte.movimiento_tap;
INSERT INTO inhabil (sucursal, fecha, concepto) SELECT id, '2031-01-06', 'REYES' FROM sucursal WHERE clave = 'TAP_NORTE';
SELECT throws_ok($$SELECT dsucursalc(id) FROM sucursal WHERE clave = 'TAP_NORTE'$$, 'P0001',
                 'La sucursal NORTE TAP no puede eliminarse: todavía la usan registros de días inhábiles',
                 'a non-working day of the branch refuses the delete');
SELECT ok(EXISTS (SELECT 1 FROM tap_norte.catalogo_tap), 'and nothing of it is lost');
DELETE FROM inhabil WHERE concepto = 'REYES';
SELECT lives_ok($$SELECT dsucursalc(id) FROM sucursal WHERE clave = 'TAP_NORTE'$$, 'once nothing uses it, it goes');
SELECT is((SELECT count(*)::int FROM ssucursal('tap_norte')), 0, 'and is gone');

SELECT * FROM finish();
ROLLBACK;
