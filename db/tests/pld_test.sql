BEGIN;
SELECT plan(19);

-- A client of the demo branch without a risk level yet.
CREATE FUNCTION pg_temp.cliente() RETURNS integer LANGUAGE sql AS $$
  SELECT min(c.id) FROM cliente c WHERE NOT EXISTS (SELECT 1 FROM clientepld p WHERE p.cliente = c.id);
$$;

SELECT has_function('public', 'iclientepld', ARRAY['integer', 'integer']);
SELECT has_function('public', 'uclientepld', ARRAY['integer', 'integer', 'integer']);
SELECT has_function('public', 'iparametropld', ARRAY['text', 'text', 'text', 'text', 'text', 'text', 'numeric', 'text']);
SELECT results_eq($$SELECT id, descripcion::text FROM snivelriesgo(NULL)$$,
                  $$VALUES (1, 'BAJO'), (2, 'MEDIO'), (3, 'ALTO')$$, 'the risk levels');

SELECT throws_ok($$SELECT iclientepld(0, 1)$$, 'P0001', 'No ha especificado la clave', 'no client');
SELECT throws_ok($$SELECT iclientepld(pg_temp.cliente(), 0)$$, 'P0001', 'No ha especificado el nivel de riesgo',
                 'no level');
SELECT throws_ok($$SELECT iclientepld(pg_temp.cliente(), 9)$$, 'P0001', 'No existe el nivel de riesgo con el número 9',
                 'an unknown level');
SELECT set_config('prueba.cliente', pg_temp.cliente()::text, true) IS NOT NULL AS preparado;
SELECT ok(iclientepld(current_setting('prueba.cliente')::int, 2) > 0, 'a client gets a risk level');
SELECT results_eq($$SELECT cliente, nivelriesgo FROM sclientepld((SELECT max(id) FROM clientepld))$$,
                  $$VALUES (current_setting('prueba.cliente')::int, 2)$$, 'read back');
SELECT throws_like($$SELECT iclientepld(current_setting('prueba.cliente')::int, 3)$$,
                   'El cliente % ya tiene nivel de riesgo registrado: modifique el que tiene',
                   'a second entry for the same client is refused');
SELECT is(uclientepld((SELECT max(id) FROM clientepld), current_setting('prueba.cliente')::int, 3),
          (SELECT max(id) FROM clientepld), 'the level is changed');
SELECT is((SELECT nivelriesgo FROM sclientepld((SELECT max(id) FROM clientepld))), 3, 'to the new one');
SELECT throws_ok($$SELECT uclientepld(-1, current_setting('prueba.cliente')::int, 1)$$, 'P0001', NULL,
                 'an unknown entry');

SELECT throws_ok($$SELECT iparametropld('', 'A', 'B', 'C', 'D', 'E', 1, 'F')$$, 'P0001',
                 'No ha especificado la clave del organismo', 'parameters without the supervisor''s key');
SELECT ok(iparametropld('ORG-PRUEBA', '', '', '', '', '', 10000.000000, '') > 0,
          'parameters with empty agent fields');
SELECT results_eq($$SELECT claveorgano::text, nombreagente::text, montousd FROM sparametropld((SELECT max(id) FROM parametropld))$$,
                  $$VALUES ('ORG-PRUEBA', '', 10000.00::numeric)$$, 'read back');
SELECT lives_ok($$SELECT uparametropld((SELECT max(id) FROM parametropld), 'ORG-PRUEBA', 'JOSÉ ÁNGEL', 'NÚÑEZ', 'PEÑA',
                                       'NUPJ800101AB1', 'NUPJ800101HDFXXX09', 7500.555, 'ENT')$$, 'changed');
SELECT results_eq($$SELECT nombreagente::text, montousd FROM sparametropld((SELECT max(id) FROM parametropld))$$,
                  $$VALUES ('JOSÉ ÁNGEL', 7500.56::numeric)$$, 'with the amount in cents');
SELECT throws_ok($$SELECT uparametropld(-1, 'X', '', '', '', '', '', 1000, '')$$, 'P0001',
                 'No existen los parámetros de prevención -1 que intenta modificar', 'unknown parameters');

SELECT * FROM finish();
ROLLBACK;
