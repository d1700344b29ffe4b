-- A group's name is kept in capitals whole, accents and Ñ included, whoever calls the writers, and
-- stays a LATIN1 text of its own length (the program reads it in LATIN1; the column holds 50).
BEGIN;
SELECT plan(11);

CREATE FUNCTION pg_temp.guardado(p_id integer) RETURNS text LANGUAGE sql AS $$
  SELECT g.nombre::text FROM grupo g WHERE g.id = p_id;
$$;

SELECT is(pg_temp.guardado(igrupo(1, escrito, 3, '10:00')), guardado, 'new: ' || caso)
  FROM (VALUES ('accents and ñ', ' josé peña núñez ', 'JOSÉ PEÑA NÚÑEZ'),
               ('already in capitals', 'LAS ÁGUILAS', 'LAS ÁGUILAS'),
               ('every small letter of LATIN1', 'àáâãäåæçèéêëìíîïðñòóôõöøùúûüýþ',
                'ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ'),
               ('letters without a LATIN1 capital stay', 'straße ÿ µ', 'STRAßE ÿ µ'),
               ('a name of 50 letters with an ß keeps 50', rpad('groß', 50, 'ü'), 'GROß' || repeat('Ü', 46)))
       AS t(caso, escrito, guardado);
SELECT is((SELECT count(*)::integer FROM grupo WHERE nombre ~ '[^\u0001-\u00ff]'), 0,
          'every name can be read in LATIN1');

SELECT is(pg_temp.guardado(ugrupo((SELECT id FROM grupo WHERE nombre = 'LAS ÁGUILAS'), 1, escrito, 3, '10:00')),
          guardado, 'changed: ' || caso)
  FROM (VALUES ('accents and ñ', 'las águilas de peñón', 'LAS ÁGUILAS DE PEÑÓN')) AS t(caso, escrito, guardado);

-- The same name in other capitals is the same group.
SELECT throws_ok(format('SELECT igrupo(1, %L, 3, %L)', escrito, '10:00'), 'P0001',
                 'Ya existe un grupo con el nombre ' || btrim(escrito), caso)
  FROM (VALUES ('small letters of a name stored in capitals', 'josé peña núñez'),
               ('capitals of a name stored in capitals', 'JOSÉ PEÑA NÚÑEZ'),
               ('mixed', 'José Peña Núñez')) AS t(caso, escrito);
SELECT throws_ok($$SELECT ugrupo((SELECT id FROM grupo WHERE nombre = 'LAS ÁGUILAS DE PEÑÓN'), 1, 'josé peña núñez', 3, '10:00')$$,
                 'P0001', 'Ya existe un grupo con el nombre josé peña núñez', 'nor may another group take it');

SELECT * FROM finish();
ROLLBACK;
