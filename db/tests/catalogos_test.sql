-- The small catalogues of the reference caches that no other area keeps: their select functions,
-- their rows, and that what points to them finds them.
BEGIN;
SELECT plan(14);

SELECT has_function('public', f, ARRAY['integer'])
  FROM unnest(ARRAY['sregion', 'sdepartamento', 'stipoasentamiento', 'scalificacionburo']) f;
SELECT results_eq($$SELECT id FROM sdepartamento(NULL)$$, $$VALUES (1), (2), (3), (4), (5), (6), (7), (8), (9), (11)$$,
                  'the departments the modules are given by default, 11 for all of them');
SELECT is(ARRAY(SELECT DISTINCT departamento FROM smodulo(NULL) EXCEPT SELECT id FROM sdepartamento(NULL)), '{}'::int[],
          'every module''s department is in the catalogue');
SELECT results_eq($$SELECT id, descripcion::text FROM stipoasentamiento(9)$$, $$VALUES (9, 'COLONIA')$$,
                  'the settlement type the colonia editor stores');
SELECT is(ARRAY(SELECT DISTINCT tipo FROM centro.colonia EXCEPT SELECT id FROM stipoasentamiento(NULL)), '{}'::int[],
          'every colonia of the demo branch has its settlement type');
SELECT is(ARRAY(SELECT region FROM ssucursal(NULL::integer) WHERE region <> 0 EXCEPT SELECT id FROM sregion(NULL)),
          '{}'::int[], 'every branch''s region is in the catalogue');
SELECT results_eq($$SELECT id, descripcion::text FROM scalificacionburo(1)$$, $$VALUES (1, 'CUENTA AL CORRIENTE')$$,
                  'one bureau rating by its id');
SELECT is((SELECT count(*)::int FROM sregion(NULL)), (SELECT count(*)::int FROM region), 'all the regions with null');
SELECT is((SELECT array_agg(id) FROM sregion(NULL)), (SELECT array_agg(id ORDER BY id) FROM region), 'in id order');
SELECT ok(NOT has_table_privilege('zafre_usuarios', t, 'SELECT'), 'users cannot read ' || t || ' directly')
  FROM unnest(ARRAY['public.region', 'public.departamento']) t;

SELECT * FROM finish();
ROLLBACK;
