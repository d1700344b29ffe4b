-- Companies of a branch: their writers, what they refuse and what keeps them from being removed.
BEGIN;
SELECT plan(24);

SELECT has_function('public', 'iempresa',
                    ARRAY['integer', 'integer', 'integer', 'text', 'text', 'text', 'text', 'text', 'text', 'integer']);
SELECT has_function('public', 'uempresa',
                    ARRAY['integer', 'integer', 'integer', 'integer', 'text', 'text', 'text', 'text', 'text', 'text', 'integer']);
SELECT has_function('public', 'dempresa', ARRAY['integer']);
SELECT has_function('public', 'sempresa', ARRAY['integer']);

-- A colonia of the capital and one of another municipality to build companies on.
CREATE TEMP TABLE dato (que text PRIMARY KEY, id integer);
INSERT INTO dato SELECT 'colonia', min(coloniaid) FROM colonia WHERE municipioid = 17007 AND nombrecolonia = 'CENTRO';
INSERT INTO dato SELECT 'otra', min(coloniaid) FROM colonia WHERE municipioid = 17011;
INSERT INTO dato SELECT 'empresa', iempresa(17, 17007, (SELECT id FROM dato WHERE que = 'colonia'), 'PANADERÍA LA ESPIGA',
                                           'AV. MORELOS', '10', 'A', 'ABASOLO Y RAYÓN', 'PORTÓN VERDE', 62000);

SELECT ok((SELECT id FROM dato WHERE que = 'empresa') > 0, 'iempresa answers the new id');
SELECT results_eq($$SELECT * FROM sempresa((SELECT id FROM dato WHERE que = 'empresa'))$$,
                  $$SELECT (SELECT id FROM dato WHERE que = 'empresa'), 17, 17007, (SELECT id FROM dato WHERE que = 'colonia'),
                           'PANADERÍA LA ESPIGA'::varchar, 'AV. MORELOS'::varchar, '10'::varchar, 'A'::varchar,
                           'ABASOLO Y RAYÓN'::varchar, 'PORTÓN VERDE'::varchar, 62000$$,
                  'sempresa reads the eleven columns in order');
SELECT results_eq($$SELECT empresaid FROM sempresa(NULL)$$, $$SELECT empresaid FROM empresa ORDER BY empresaid$$,
                  'sempresa(null) lists every company in id order');

SELECT is(uempresa((SELECT id FROM dato WHERE que = 'empresa'), 17, 17007, (SELECT id FROM dato WHERE que = 'colonia'),
                   'PANADERÍA LA ESPIGA DE ORO', 'AV. MORELOS SUR', '12', '', '', '', 62000),
          (SELECT id FROM dato WHERE que = 'empresa'), 'uempresa answers the id');
SELECT results_eq($$SELECT nombreempresa::text, calle::text, noexterior::text, nointerior::text, entrecalles::text
                      FROM sempresa((SELECT id FROM dato WHERE que = 'empresa'))$$,
                  $$VALUES ('PANADERÍA LA ESPIGA DE ORO', 'AV. MORELOS SUR', '12', '', '')$$, 'and changes the company');

-- What is refused, in the order the editor checks it, then what only the server can tell.
SELECT throws_ok(format('SELECT iempresa(%s, %s, %s, %L, %L, %L, %L, %L, %L, 62000)',
                        t.e, t.m, coalesce(d.id, t.c::int), t.n, t.k, t.x, '', '', ''), 'P0001', t.msg, t.msg)
  FROM (VALUES
    (1, 0, 0, '0', 'X', 'X', 'X', 'No ha especificado el Estado'),
    (2, 17, 0, 'colonia', 'X', 'X', 'X', 'No ha especificado el Municipio'),
    (3, 17, 17007, '0', 'X', 'X', 'X', 'No ha especificado la Colonia'),
    (4, 17, 17007, 'colonia', '', 'X', 'X', 'No ha especificado el nombre del Empresa'),
    (5, 17, 17007, 'colonia', 'X', ' ', 'X', 'No ha especificado la Calle'),
    (6, 17, 17007, 'colonia', 'X', 'X', '', 'No ha especificado el No. Exterior'),
    (7, 15, 17007, 'colonia', 'X', 'X', 'X', 'El municipio no pertenece al estado elegido: elija de nuevo el municipio y la colonia'),
    (8, 17, 17007, 'otra', 'X', 'X', 'X', 'La colonia no pertenece al municipio elegido: elija de nuevo la colonia'),
    (9, 17, 17999, 'colonia', 'X', 'X', 'X', 'El municipio 17999 no existe en el catálogo de la sucursal')
  ) AS t(orden, e, m, c, n, k, x, msg)
  LEFT JOIN dato d ON d.que = t.c
 ORDER BY t.orden;
SELECT throws_ok($$SELECT uempresa(-5, 17, 17007, (SELECT id FROM dato WHERE que = 'colonia'), 'X', 'X', 'X', '', '', '', 62000)$$,
                 'P0001', 'La empresa -5 no existe', 'updating a company that is not there says so');

SELECT throws_ok($$SELECT iempresa(17, 17007, (SELECT id FROM dato WHERE que = 'colonia'), 'EMPRESA LARGA',
                                   repeat('C', 90), '10', '', '', '', 62000)$$, 'P0001',
                 'Escriba la calle en no más de 80 caracteres: el texto escrito tiene 90',
                 'a text longer than its column is refused with the field and its limit, not cut');

-- Removal.
SELECT throws_ok($$DELETE FROM centro.colonia WHERE coloniaid = (SELECT id FROM dato WHERE que = 'colonia')$$, 'P0001',
                 'No se puede eliminar la colonia CENTRO: hay empresas registradas en ella', 'a colonia with companies stays');
CREATE TABLE centro.prueba_empleo (empresaid integer REFERENCES centro.empresa (empresaid));
INSERT INTO centro.prueba_empleo SELECT id FROM dato WHERE que = 'empresa';
SELECT throws_ok($$SELECT dempresa((SELECT id FROM dato WHERE que = 'empresa'))$$, 'P0001',
                 'No se puede eliminar la empresa PANADERÍA LA ESPIGA DE ORO: hay clientes o avales que la tienen registrada',
                 'a company that others name stays');
DELETE FROM centro.prueba_empleo;
SELECT is(dempresa((SELECT id FROM dato WHERE que = 'empresa')), (SELECT id FROM dato WHERE que = 'empresa'),
          'dempresa answers the id');
SELECT is((SELECT count(*)::int FROM sempresa((SELECT id FROM dato WHERE que = 'empresa'))), 0, 'and the company is gone');

SELECT * FROM finish();
ROLLBACK;
