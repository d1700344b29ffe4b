BEGIN;
SELECT plan(40);

-- Two clients of the demo branch to make members of.
CREATE FUNCTION pg_temp.cliente(p_n integer) RETURNS integer LANGUAGE sql AS $$
  SELECT id FROM cliente ORDER BY id OFFSET p_n LIMIT 1;
$$;

SELECT has_function('public', 'igrupo', ARRAY['integer', 'text', 'integer', 'text']);
SELECT has_function('public', 'ugrupo', ARRAY['integer', 'integer', 'text', 'integer', 'text']);
SELECT has_function('public', 'iintegrante', ARRAY['integer', 'integer', 'integer', 'integer']);
SELECT has_function('public', 'uintegrante', ARRAY['integer', 'integer', 'integer', 'integer', 'integer']);
SELECT ok((SELECT count(*) FROM stipointegrante(NULL)) > 0, 'member types for the loaders');

-- Groups: validation in the editor's order and with its texts.
SELECT throws_ok($$SELECT igrupo(0, 'LAS ROSAS DE PRUEBA', 0, '10:00')$$, 'P0001', 'No ha especificado la Sucursal',
                 'a group without branch');
SELECT throws_ok($$SELECT igrupo(1, '  ', 0, '10:00')$$, 'P0001', 'No ha especificado el Nombre del Grupo',
                 'a group without name');
SELECT throws_ok($$SELECT igrupo(1, 'LAS ROSAS DE PRUEBA', 0, '')$$, 'P0001', 'No ha especificado la Hora de Pago',
                 'a group without payment hour');
SELECT ok(igrupo(1, 'LAS ROSAS DE PRUEBA', 5, '10:00') > 0, 'a group is registered');
SELECT results_eq($$SELECT sucursal, nombre::text, integrantes, horapago::text
                      FROM sgrupo((SELECT max(id) FROM grupo))$$,
                  $$VALUES (1, 'LAS ROSAS DE PRUEBA', 5, '10:00')$$, 'and read back');
SELECT throws_ok($$SELECT igrupo(1, ' las rosas de prueba', 5, '11:00')$$, 'P0001',
                 'Ya existe un grupo con el nombre las rosas de prueba', 'a second group of the same name is refused');
SELECT is(ugrupo((SELECT max(id) FROM grupo), 1, 'LAS ROSAS DE PRUEBA', 3, '12:30'), (SELECT max(id) FROM grupo),
          'a group keeps its own name on update');
SELECT is((SELECT integrantes FROM sgrupo((SELECT max(id) FROM grupo))), 3, 'with its new member count');
SELECT throws_ok($$SELECT ugrupo(-5, 1, 'OTRO', 5, '10:00')$$, 'P0001', 'El grupo -5 no existe', 'an unknown group');
-- A group without members or with a payment hour that is not a time of day is refused by both writers.
SELECT throws_ok(format('SELECT %s', llamada), 'P0001', mensaje, caso)
  FROM (VALUES
    ('no members', 'igrupo(1, ''SIN INTEGRANTES'', 0, ''10:00'')',
     'El grupo no tiene integrantes: agregue al menos uno con "Nuevo"'),
    ('no members on update', 'ugrupo((SELECT max(id) FROM grupo), 1, ''LAS ROSAS DE PRUEBA'', 0, ''10:00'')',
     'El grupo no tiene integrantes: agregue al menos uno con "Nuevo"'),
    ('an hour past 23', 'igrupo(1, ''A DESHORAS'', 5, ''25:99'')',
     'La hora de pago "25:99" no es una hora válida: escríbala como HH:MM, de 00:00 a 23:59'),
    ('minutes past 59', 'igrupo(1, ''A DESHORAS'', 5, ''10:60'')',
     'La hora de pago "10:60" no es una hora válida: escríbala como HH:MM, de 00:00 a 23:59'),
    ('letters', 'igrupo(1, ''A DESHORAS'', 5, ''DIEZ'')',
     'La hora de pago "DIEZ" no es una hora válida: escríbala como HH:MM, de 00:00 a 23:59'),
    ('a bad hour on update', 'ugrupo((SELECT max(id) FROM grupo), 1, ''LAS ROSAS DE PRUEBA'', 5, ''24:00'')',
     'La hora de pago "24:00" no es una hora válida: escríbala como HH:MM, de 00:00 a 23:59'))
    AS c(caso, llamada, mensaje);
SELECT is((SELECT integrantes || ' ' || horapago FROM grupo WHERE id = (SELECT max(id) FROM grupo)), '3 12:30',
          'a refused update leaves the group as it was');
-- A name and an hour are kept as they were checked, without the blanks around them: a name as
-- long as its column and an hour typed with blanks fit. In the order given, each call with what
-- its group keeps, or its refusal.
CREATE FUNCTION pg_temp.guardado(p_sql text) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
  v_id integer;
BEGIN
  EXECUTE p_sql INTO v_id;
  RETURN (SELECT g.nombre || '|' || g.horapago FROM grupo g WHERE g.id = v_id);
EXCEPTION WHEN OTHERS THEN
  RETURN SQLERRM;
END;
$$;
SELECT is(pg_temp.guardado(c.llamada), c.esperado, c.caso)
  FROM (VALUES
    (1, 'an hour with blanks around it', $$SELECT igrupo(1, 'A LAS NUEVE', 5, ' 09:00 ')$$, 'A LAS NUEVE|09:00'),
    (2, 'a name of 50 letters with blanks around it',
     $$SELECT igrupo(1, ' ' || rpad('GRUPO LARGO ', 50, 'X') || '  ', 5, '9:15')$$, rpad('GRUPO LARGO ', 50, 'X') || '|9:15'),
    (3, 'both changed with blanks around them',
     $$SELECT ugrupo((SELECT max(id) FROM grupo WHERE nombre LIKE '%A LAS NUEVE%'), 1, '  A LAS ONCE ', 5, ' 11:00 ')$$,
     'A LAS ONCE|11:00')
  ) AS c(n, caso, llamada, esperado)
 ORDER BY c.n;

-- Members.
SELECT throws_ok($$SELECT iintegrante(0, (SELECT max(id) FROM grupo), 1, 1)$$, 'P0001',
                 'No ha especificado el cliente del integrante', 'the server decides on a member without client');
SELECT throws_ok($$SELECT iintegrante(-7, (SELECT max(id) FROM grupo), 1, 1)$$, 'P0001', NULL, 'an unknown client');
SELECT throws_ok($$SELECT iintegrante(pg_temp.cliente(0), (SELECT max(id) FROM grupo), 1, 2)$$, 'P0001', NULL,
                 'an active mark other than 0 or 1');
SELECT ok(iintegrante(pg_temp.cliente(0), (SELECT max(id) FROM grupo), 1, 1) > 0
          AND iintegrante(pg_temp.cliente(1), (SELECT max(id) FROM grupo), 2, 1) > 0
          AND iintegrante(pg_temp.cliente(1), (SELECT max(id) FROM grupo), 3, 0) > 0,
          'three members, the same client twice under two numbers');
SELECT results_eq($$SELECT numero, activo FROM sintegrante(NULL) WHERE grupo = (SELECT max(id) FROM grupo)$$,
                  $$VALUES (1, 1), (2, 1), (3, 0)$$, 'read back by group and number');
SELECT lives_ok($$SELECT uintegrante(i.id, i.cliente, i.grupo, i.numero, 0) FROM integrante i
                   WHERE i.grupo = (SELECT max(id) FROM grupo) AND i.numero = 1$$, 'a member is taken out');
SELECT results_eq($$SELECT activo FROM sintegrante((SELECT i.id FROM integrante i
                                                     WHERE i.grupo = (SELECT max(id) FROM grupo) AND i.numero = 1))$$,
                  $$VALUES (0)$$, 'and keeps its number');

-- Deleting: the member list goes with the group; a group other records use stays.
SET ROLE zafre_owner;
CREATE TABLE centro.prestamoprueba (id integer, grupo integer);
INSERT INTO centro.prestamoprueba VALUES (1, (SELECT max(id) FROM grupo));
RESET ROLE;
SELECT throws_like($$SELECT dgrupo((SELECT max(id) FROM grupo))$$,
                   'No se puede borrar el grupo %: todavía lo usan los registros de prestamoprueba',
                   'a group that a loan uses is not deleted');
DELETE FROM centro.prestamoprueba;
SELECT lives_ok($$SELECT dgrupo((SELECT max(id) FROM grupo))$$, 'an unused group is deleted');
SELECT is((SELECT count(*)::int FROM integrante i LEFT JOIN grupo g ON g.id = i.grupo WHERE g.id IS NULL), 0,
          'with its members');
SELECT throws_like($$DELETE FROM cliente WHERE id = (SELECT cliente FROM integrante LIMIT 1)$$,
                   'No se puede borrar el cliente %: todavía lo usan los registros de %',
                   'a member of a group is not deleted');

-- A client active twice in one group is refused; the member list by number, all or the active ones.
SELECT lives_ok($$SELECT igrupo(1, 'GRUPO DE INTEGRANTES', 3, '10:00')$$, 'a group for the member list');
SELECT lives_ok($$SELECT iintegrante(pg_temp.cliente(0), g.id, 1, 1), iintegrante(pg_temp.cliente(1), g.id, 2, 0),
                         iintegrante(pg_temp.cliente(2), g.id, 3, 1)
                    FROM grupo g WHERE g.nombre = 'GRUPO DE INTEGRANTES'$$, 'three members');
SELECT throws_like($$SELECT iintegrante(pg_temp.cliente(0), g.id, 4, 1) FROM grupo g WHERE g.nombre = 'GRUPO DE INTEGRANTES'$$,
                   'El cliente % ya es integrante del grupo %', 'the same client active twice is refused');
SELECT results_eq($$SELECT numero, clave, activo FROM sintegrantesgrupo((SELECT id FROM grupo WHERE nombre = 'GRUPO DE INTEGRANTES'), 0)$$,
                  $$SELECT n, btrim(c.clave)::text, a FROM (VALUES (1, 0, 1), (2, 1, 0), (3, 2, 1)) v(n, k, a)
                      JOIN cliente c ON c.id = pg_temp.cliente(v.k) ORDER BY n$$, 'every member by number');
SELECT results_eq($$SELECT numero FROM sintegrantesgrupo((SELECT id FROM grupo WHERE nombre = 'GRUPO DE INTEGRANTES'), 1)$$,
                  $$VALUES (1), (3)$$, 'the active ones only');

SELECT * FROM finish();
ROLLBACK;
