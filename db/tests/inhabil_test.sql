BEGIN;
SELECT plan(7);

-- Days belong to existing branches: the demo branch 1 and a second one made here.
INSERT INTO sucursal (id, estado, municipio, colonia, nombre, esquema, homoclave) OVERRIDING SYSTEM VALUE
SELECT 2, 1, 1, 1, 'PRUEBA', 'prueba_inhabil', 'PIN' WHERE NOT EXISTS (SELECT 1 FROM sucursal WHERE id = 2);

SELECT has_function('public', 'iinhabil', ARRAY['integer', 'text', 'text']);
SELECT lives_ok($$SELECT iinhabil(1, '2030-12-25', 'NAVIDAD')$$, 'a day is registered');
SELECT results_eq($$SELECT sucursal, fecha, concepto::text FROM sinhabil((SELECT max(id) FROM inhabil))$$,
                  $$VALUES (1, date '2030-12-25', 'NAVIDAD')$$, 'and read back by id');
SELECT throws_ok($$SELECT iinhabil(1, '2030-12-25', 'OTRA')$$, 'P0001', NULL, 'the same day twice is refused');
SELECT lives_ok($$SELECT iinhabil(2, '2030-12-25', 'NAVIDAD')$$, 'another branch may have the same day');
SELECT is((SELECT uinhabil(max(id), 2, '2030-12-24', 'NOCHEBUENA') FROM inhabil) > 0, true, 'a day is changed');
SELECT is((SELECT count(*)::int FROM inhabil WHERE fecha = '2030-12-24' AND concepto = 'NOCHEBUENA'), 1, 'with its new date');

SELECT * FROM finish();
ROLLBACK;
