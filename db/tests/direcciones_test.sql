-- Address catalogues: states, municipalities, colonias, localities and occupations; the writers
-- that reach every branch and those that stay in the session's branch.
BEGIN;
SELECT plan(58);

-- What the client calls, with its arguments.
SELECT has_function('public', 'sestado', ARRAY['integer']);
SELECT has_function('public', 'smunicipio', ARRAY['integer']);
SELECT has_function('public', 'scolonia', ARRAY['integer']);
SELECT has_function('public', 'slocalidad', ARRAY['integer']);
SELECT has_function('public', 'socupacion', ARRAY['integer']);
SELECT has_function('public', f, ARRAY['integer', 'integer', 'text', 'integer'])
  FROM unnest(ARRAY['icolonia', 'icoloniac']) f;
SELECT has_function('public', f, ARRAY['integer', 'integer', 'integer', 'text', 'integer'])
  FROM unnest(ARRAY['ucolonia', 'ucoloniac']) f;
SELECT has_function('public', f, ARRAY['integer', 'text']) FROM unnest(ARRAY['imunicipio', 'imunicipioc']) f;
SELECT has_function('public', f, ARRAY['integer', 'integer', 'text']) FROM unnest(ARRAY['umunicipio', 'umunicipioc']) f;

-- Catalogues every installation has.
SELECT is((SELECT count(*)::int FROM sestado(NULL)), 32, 'the 32 states are there');
SELECT results_eq($$SELECT estadoid, clave::text, nombreestado::text FROM sestado(NULL) WHERE estadoid IN (9, 16, 19, 31)$$,
                  $$VALUES (9, 'CDMX', 'CIUDAD DE MÉXICO'), (16, 'MICH', 'MICHOACÁN DE OCAMPO'),
                           (19, 'NL', 'NUEVO LEÓN'), (31, 'YUC', 'YUCATÁN')$$,
                  'states keep their accents');
SELECT results_eq($$SELECT * FROM sestado(17)$$, $$SELECT 17, 'MOR'::varchar, 'MORELOS'::varchar$$,
                  'one state by id, columns id, key, name');
SELECT is((SELECT count(*)::int FROM smunicipio(17)), 36, 'the demo branch has the municipalities of its region');
SELECT is((SELECT count(*)::int FROM smunicipio(0)), 0, 'state 0 lists nothing');
SELECT results_eq($$SELECT municipioid FROM smunicipio(17)$$,
                  $$SELECT municipioid FROM smunicipio(17) ORDER BY municipioid$$, 'municipalities come in id order');
SELECT ok((SELECT count(*) FROM scolonia(17007)) >= 50, 'the capital has its colonias');
SELECT is((SELECT count(*)::int FROM scolonia(17007) WHERE coalesce(codigopostal, 0) NOT BETWEEN 62000 AND 62999
                                                        OR tipo <> 9 OR municipioid <> 17007), 0,
          'every colonia of the capital carries its type, municipality and postal code');
SELECT ok((SELECT count(*) FROM slocalidad(NULL)) >= 36, 'the branch has localities');
SELECT results_eq($$SELECT estadoid, municipioid, clave::text, ambito FROM slocalidad(NULL) WHERE nombrelocalidad = 'CUERNAVACA'$$,
                  $$VALUES (17, 17007, '0001', 1)$$, 'a locality carries its state, municipality, key and kind');
SELECT ok((SELECT count(*) FROM socupacion(NULL)) >= 5, 'occupations are there');
SELECT is((SELECT nombreocupacion::text FROM socupacion(12)), 'SERVIDOR PÚBLICO', 'one occupation by id');

-- A second branch, made inside this transaction by the owner of the system's tables.
SET LOCAL ROLE zafre_owner;
DO $$ BEGIN PERFORM interno.fcreaesquemasucursal('pruebadir'); END $$;
RESET ROLE;
SELECT ok('pruebadir' IN (SELECT interno.fesquemassucursal()), 'a second branch schema is made');
SELECT is((SELECT count(*)::int FROM pruebadir.municipio), 36, 'and receives the catalogue of the region');

-- Colonias: the "c" family writes every branch under one id, the plain one only the session's.
CREATE TEMP TABLE ids (que text PRIMARY KEY, id integer);
INSERT INTO ids SELECT 'todas', icoloniac(9, 17007, 'LOMAS DEL TEST', 62123);
INSERT INTO ids SELECT 'local', icolonia(9, 17007, 'SOLO CENTRO', 62124);
SELECT ok((SELECT id FROM ids WHERE que = 'todas') > (SELECT max(coloniaid) FROM scolonia(NULL) WHERE coloniaid < 1000000),
          'new ids never clash with the seeded ones');
SELECT results_eq($$SELECT tipo, municipioid, nombrecolonia::text, codigopostal FROM centro.colonia WHERE coloniaid = (SELECT id FROM ids WHERE que = 'todas')
                    UNION ALL
                    SELECT tipo, municipioid, nombrecolonia::text, codigopostal FROM pruebadir.colonia WHERE coloniaid = (SELECT id FROM ids WHERE que = 'todas')$$,
                  $$VALUES (9, 17007, 'LOMAS DEL TEST', 62123), (9, 17007, 'LOMAS DEL TEST', 62123)$$,
                  'icoloniac writes the same row under the same id in every branch');
SELECT is((SELECT count(*)::int FROM centro.colonia WHERE coloniaid = (SELECT id FROM ids WHERE que = 'local')), 1,
          'icolonia writes the session''s branch');
SELECT is((SELECT count(*)::int FROM pruebadir.colonia WHERE coloniaid = (SELECT id FROM ids WHERE que = 'local')), 0,
          'and no other');
SELECT ok((SELECT id FROM ids WHERE que = 'local') <> (SELECT id FROM ids WHERE que = 'todas'), 'each insert has its own id');

SELECT is(ucolonia((SELECT id FROM ids WHERE que = 'todas'), 9, 17007, 'LOMAS DEL TEST CENTRO', 62125),
          (SELECT id FROM ids WHERE que = 'todas'), 'ucolonia answers the id');
SELECT results_eq($$SELECT c.nombrecolonia::text, p.nombrecolonia::text FROM centro.colonia c JOIN pruebadir.colonia p USING (coloniaid)
                     WHERE coloniaid = (SELECT id FROM ids WHERE que = 'todas')$$,
                  $$VALUES ('LOMAS DEL TEST CENTRO', 'LOMAS DEL TEST')$$, 'ucolonia changes only the session''s branch');
SELECT lives_ok($$SELECT ucoloniac((SELECT id FROM ids WHERE que = 'todas'), 9, 17007, 'LOMAS DEL TEST II', 62126)$$,
                'ucoloniac is accepted');
SELECT results_eq($$SELECT c.nombrecolonia::text, c.codigopostal, p.nombrecolonia::text, p.codigopostal
                      FROM centro.colonia c JOIN pruebadir.colonia p USING (coloniaid)
                     WHERE coloniaid = (SELECT id FROM ids WHERE que = 'todas')$$,
                  $$VALUES ('LOMAS DEL TEST II', 62126, 'LOMAS DEL TEST II', 62126)$$, 'ucoloniac changes every branch');
SELECT lives_ok($$SELECT ucoloniac((SELECT id FROM ids WHERE que = 'local'), 9, 17007, 'YA EN TODAS', 62124)$$,
                'ucoloniac of a colonia that only one branch had');
SELECT is((SELECT nombrecolonia::text FROM pruebadir.colonia WHERE coloniaid = (SELECT id FROM ids WHERE que = 'local')),
          'YA EN TODAS', 'gives it to the branches that lacked it');

-- Municipalities, the same two families.
INSERT INTO ids SELECT 'mtodas', imunicipioc(17, 'MUNICIPIO DE PRUEBA');
INSERT INTO ids SELECT 'mlocal', imunicipio(17, 'MUNICIPIO LOCAL');
SELECT results_eq($$SELECT (SELECT count(*)::int FROM centro.municipio WHERE municipioid = i.id),
                           (SELECT count(*)::int FROM pruebadir.municipio WHERE municipioid = i.id)
                      FROM ids i WHERE que IN ('mtodas', 'mlocal') ORDER BY que DESC$$,
                  $$VALUES (1, 1), (1, 0)$$, 'imunicipioc reaches every branch, imunicipio only the session''s');
SELECT lives_ok($$SELECT icoloniac(9, (SELECT id FROM ids WHERE que = 'mlocal'), 'COLONIA DEL LOCAL', 62200)$$,
                'a colonia of a municipality that only one branch has');
SELECT is((SELECT count(*)::int FROM centro.colonia WHERE nombrecolonia = 'COLONIA DEL LOCAL')
          + 10 * (SELECT count(*)::int FROM pruebadir.colonia WHERE nombrecolonia = 'COLONIA DEL LOCAL'), 1,
          'goes only where its municipality is');
SELECT lives_ok($$SELECT umunicipio((SELECT id FROM ids WHERE que = 'mtodas'), 17, 'SOLO AQUI')$$, 'umunicipio');
SELECT lives_ok($$SELECT umunicipioc((SELECT id FROM ids WHERE que = 'mlocal'), 17, 'PARA TODAS')$$, 'umunicipioc');
SELECT results_eq($$SELECT m.nombremunicipio::text, coalesce(p.nombremunicipio::text, '-') FROM ids i
                      JOIN centro.municipio m ON m.municipioid = i.id
                      LEFT JOIN pruebadir.municipio p ON p.municipioid = i.id
                     WHERE i.que IN ('mtodas', 'mlocal') ORDER BY i.que DESC$$,
                  $$VALUES ('SOLO AQUI', 'MUNICIPIO DE PRUEBA'), ('PARA TODAS', 'PARA TODAS')$$,
                  'umunicipio stays in the session''s branch, umunicipioc reaches every branch');

-- What the writers refuse, and how long texts end up.
SELECT throws_ok(c, 'P0001', m, m) FROM (VALUES
  ($$SELECT icolonia(9, 0, 'X', 62000)$$, 'No ha especificado el Municipio'),
  ($$SELECT icoloniac(9, 17007, 'X', 0)$$, 'No ha especificado el C.P.'),
  ($$SELECT ucolonia(1, 9, 17007, '   ', 62000)$$, 'No ha especificado el Nombre de la Colonia'),
  ($$SELECT icolonia(9, 17999, 'X', 62000)$$, 'El municipio 17999 no existe en el catálogo de la sucursal'),
  ($$SELECT icolonia(9, 17007, 'X', 620001)$$, 'El C.P. 620001 no es válido: tiene más de cinco dígitos'),
  ($$SELECT ucoloniac(999999999, 9, 17007, 'X', 62000)$$, 'La colonia 999999999 no existe en el catálogo de la sucursal'),
  ($$SELECT imunicipioc(0, 'X')$$, 'No ha especificado el Estado'),
  ($$SELECT imunicipio(40, 'X')$$, 'El estado 40 no existe en el catálogo de estados'),
  ($$SELECT umunicipioc(17007, 17, '')$$, 'No ha especificado el Nombre del Municipio'),
  ($$SELECT umunicipio(99999999, 17, 'X')$$, 'El municipio 99999999 no existe en el catálogo de la sucursal')
) AS t(c, m);
SELECT throws_ok($$SELECT icolonia(9, 17007, repeat('Ñ', 100), 62000)$$, 'P0001',
                 'Escriba el nombre de la colonia en no más de 80 caracteres: el texto escrito tiene 100',
                 'a name longer than the column is refused with the field and its limit');

-- Rows still in use are not removed.
SELECT throws_ok($$DELETE FROM centro.municipio WHERE municipioid = 17007$$, 'P0001',
                 'No se puede eliminar el municipio CUERNAVACA: tiene colonias registradas', 'a municipality with colonias stays');
SELECT throws_ok($$DELETE FROM public.estado WHERE estadoid = 17$$, 'P0001',
                 'No se puede eliminar el estado MORELOS: tiene municipios registrados (sucursal CENTRO)',
                 'a state with municipalities stays');
SELECT lives_ok($$DELETE FROM centro.colonia WHERE nombrecolonia = 'COLONIA DEL LOCAL'$$, 'an unused colonia may go');

SELECT * FROM finish();
ROLLBACK;
