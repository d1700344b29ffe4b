-- The shared helpers: the date reader, the amount in words, the FDF builder, the quoting of a
-- text in a message, and their grants.
BEGIN;
SELECT plan(71);

-- Dates the reader accepts: (text, form asked for, blank allowed, date expected).
SELECT is(interno.fleefecha(t, 'fecha de prueba', f, o), d, format('%L as %s gives %s', t, coalesce(f, 'either form'), d))
  FROM (VALUES ('15/03/2024', NULL, false, date '2024-03-15'),
               ('2024-03-15', NULL, false, date '2024-03-15'),
               (' 2024-03-15 ', 'AAAA-MM-DD', false, date '2024-03-15'),
               ('15/03/2024', 'DD/MM/AAAA', false, date '2024-03-15'),
               ('29/02/2024', NULL, false, date '2024-02-29'),
               ('2024-02-29', NULL, false, date '2024-02-29'),
               ('1/5/2026', NULL, false, date '2026-05-01'),
               ('2026-5-1', NULL, false, date '2026-05-01'),
               ('31/12/1999', NULL, false, date '1999-12-31'),
               ('', NULL, true, NULL::date),
               ('   ', 'AAAA-MM-DD', true, NULL),
               (NULL, NULL, true, NULL),
               ('0000-00-00', 'AAAA-MM-DD', true, NULL)) AS c(t, f, o, d);

-- Texts it refuses, with the message the user reads: (text, form asked for, message).
SELECT throws_ok(format('SELECT interno.fleefecha(%L, %L, %L)', t, 'fecha de prueba', f), 'P0001', m,
                 format('%L as %s is refused', t, coalesce(f, 'either form')))
  FROM (VALUES ('29/02/2023', NULL, 'La fecha de prueba (29/02/2023) no es una fecha válida'),
               ('2023-02-29', NULL, 'La fecha de prueba (2023-02-29) no es una fecha válida'),
               ('31/04/2024', NULL, 'La fecha de prueba (31/04/2024) no es una fecha válida'),
               ('2024-13-01', NULL, 'La fecha de prueba (2024-13-01) no es una fecha válida'),
               ('2024-00-10', NULL, 'La fecha de prueba (2024-00-10) no es una fecha válida'),
               ('00/01/2024', NULL, 'La fecha de prueba (00/01/2024) no es una fecha válida'),
               ('0000-01-01', NULL, 'La fecha de prueba (0000-01-01) no es una fecha válida'),
               ('mañana', NULL, 'La fecha de prueba (mañana) no es una fecha válida'),
               ('2024/03/15', NULL, 'La fecha de prueba (2024/03/15) no es una fecha válida'),
               ('15-03-2024', NULL, 'La fecha de prueba (15-03-2024) no es una fecha válida'),
               ('15/03/24', NULL, 'La fecha de prueba (15/03/24) no es una fecha válida'),
               ('2024-03-15 10:00', NULL, 'La fecha de prueba (2024-03-15 10:00) no es una fecha válida'),
               ('March 15, 2024', NULL, 'La fecha de prueba (March 15, 2024) no es una fecha válida'),
               ('١٥/٠٣/٢٠٢٤', NULL, 'La fecha de prueba (١٥/٠٣/٢٠٢٤) no es una fecha válida'),
               ('15/03/2024', 'AAAA-MM-DD', 'La fecha de prueba (15/03/2024) no es una fecha válida'),
               ('2024-03-15', 'DD/MM/AAAA', 'La fecha de prueba (2024-03-15) no es una fecha válida'),
               ('', NULL, 'No ha especificado la fecha de prueba'),
               ('0000-00-00', 'AAAA-MM-DD', 'La fecha de prueba (0000-00-00) no es una fecha válida'),
               ('2024-03-15', 'YYYY/MM/DD', 'La forma de fecha "YYYY/MM/DD" no existe: use DD/MM/AAAA o AAAA-MM-DD'))
       AS c(t, f, m);

SELECT throws_ok($$SELECT interno.fleefecha('2024-02-30', 'fecha de nacimiento', 'AAAA-MM-DD', true, 'La %s "%s" no sirve')$$,
                 'P0001', 'La fecha de nacimiento "2024-02-30" no sirve', 'a caller may word the refusal its own way');
-- A date does not depend on how the session shows dates.
SET LOCAL DateStyle = 'SQL, MDY';
SELECT is(interno.fleefecha('03/04/2024', 'fecha de prueba'), date '2024-04-03', 'day first whatever the DateStyle');
RESET DateStyle;
SELECT throws_ok($$SELECT iinhabil(1, 'pronto', 'X')$$, 'P0001', 'La fecha del día inhábil (pronto) no es una fecha válida',
                 'a non-working day with a text that is not a date gets the clear message');

-- The amount in words, as a cheque writes it.
SELECT is(interno.fimporteletra(v), w, format('%s in words', v))
  FROM (VALUES (0.50, 'CERO PESOS 50/100 M.N.'),
               (1, 'UN PESO 00/100 M.N.'),
               (21, 'VEINTIÚN PESOS 00/100 M.N.'),
               (100, 'CIEN PESOS 00/100 M.N.'),
               (101, 'CIENTO UN PESOS 00/100 M.N.'),
               (115, 'CIENTO QUINCE PESOS 00/100 M.N.'),
               (1000, 'MIL PESOS 00/100 M.N.'),
               (1500.50, 'MIL QUINIENTOS PESOS 50/100 M.N.'),
               (21000, 'VEINTIÚN MIL PESOS 00/100 M.N.'),
               (100000, 'CIEN MIL PESOS 00/100 M.N.'),
               (1000000, 'UN MILLÓN DE PESOS 00/100 M.N.'),
               (2345678.90, 'DOS MILLONES TRESCIENTOS CUARENTA Y CINCO MIL SEISCIENTOS SETENTA Y OCHO PESOS 90/100 M.N.'),
               (21000000, 'VEINTIÚN MILLONES DE PESOS 00/100 M.N.'),
               (1001001.01, 'UN MILLÓN MIL UN PESOS 01/100 M.N.'),
               (999.999, 'MIL PESOS 00/100 M.N.')) AS c(v, w);
SELECT throws_ok($$SELECT interno.fimporteletra(-5)$$, 'P0001', NULL, 'a negative amount is refused');

-- FDF: names and values escaped; letters beyond ASCII as UTF-16BE hex, so the text is ASCII.
SELECT is(interno.ffdf(ARRAY['nombre', 'ruta (b)'], ARRAY['O''Higgins "x"', E'C:\\dir (1)\nfin']),
          E'%FDF-1.2\n1 0 obj\n<< /FDF << /Fields [\n'
          || '<< /T (nombre) /V (O''Higgins "x") >>' || E'\n'
          || '<< /T (ruta \(b\)) /V (C:\\dir \(1\)\nfin) >>' || E'\n'
          || E'] >> >>\nendobj\ntrailer\n<< /Root 1 0 R >>\n%%EOF',
          'the whole FDF of a form, with \, ( and ) escaped in names and values');
SELECT is(interno.fcadenafdf('Ñu (á)€'), '<FEFF00D100750020002800E1002920AC>', 'an accented value becomes a UTF-16BE hex string');
SELECT is(interno.fcadenafdf(E'\U0001F600'), '<FEFFD83DDE00>', 'a letter beyond 16 bits is a surrogate pair');
SELECT is(interno.fcadenafdf(NULL), '()', 'a NULL value fills with nothing');
SELECT is(interno.fcadenafdf(c.texto), c.pdf, 'FDF string of ' || c.caso) FROM (VALUES
  ('Spanish letters', 'ÁÉÍÓÚÑÜ áéíóúñü ¿¡', '<FEFF00C100C900CD00D300DA00D100DC002000E100E900ED00F300FA00F100FC002000BF00A1>'),
  ('the last Latin-1 letter', 'ÿ(', '<FEFF00FF0028>'),
  ('the first letter past Latin-1', 'Āx', '<FEFF01000078>'),
  ('a line break among accents', E'é\n', '<FEFF00E9000A>')) AS c(caso, texto, pdf);
SELECT is(interno.ffdf(ARRAY[]::text[], ARRAY[]::text[]),
          E'%FDF-1.2\n1 0 obj\n<< /FDF << /Fields [\n] >> >>\nendobj\ntrailer\n<< /Root 1 0 R >>\n%%EOF',
          'a form without fields');
SELECT throws_ok($$SELECT interno.ffdf(ARRAY['a', 'b'], ARRAY['1'])$$, 'P0001',
                 'El formulario tiene 2 campos y 1 valores: deben ser tantos valores como campos', 'names and values pair up');
SELECT throws_ok($$SELECT interno.ffdf(ARRAY['a', ''], ARRAY['1', '2'])$$, 'P0001',
                 'Un campo del formulario no tiene nombre', 'every field has a name');

-- Messages reach the program in LATIN1 (its connection's encoding): a refusal that quotes a long
-- text cuts it with three dots, and no text of the system's functions holds a letter LATIN1 lacks,
-- which would reach the program as an encoding error instead of the message.
CREATE FUNCTION pg_temp.enlatin1(p_sql text) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
  v_mensaje text := 'aceptado';
BEGIN
  BEGIN
    EXECUTE p_sql;
  EXCEPTION WHEN OTHERS THEN
    v_mensaje := SQLERRM;
  END;
  RETURN convert_from(convert_to(v_mensaje, 'LATIN1'), 'LATIN1');
EXCEPTION WHEN OTHERS THEN
  RETURN SQLERRM;
END;
$$;
SELECT is(pg_temp.enlatin1(c.llamada), c.mensaje, c.caso || ' reads in LATIN1')
  FROM (VALUES
    ('an account with a blank', $$SELECT icatalogo(repeat('1', 41) || ' 2', '', 'CUENTA', 1, 0, 1, 1, 1, current_date)$$,
     'El número de cuenta "' || repeat('1', 40) || '..." no puede llevar espacios'),
    ('a series too long', $$SELECT iusuario(repeat('S', 45), 1, 0, 3, '', 'NADIE', 'NADIE', 0)$$,
     'La serie "' || repeat('S', 40) || '..." es demasiado larga: tiene a lo más tres caracteres'),
    ('a client key nobody has', $$SELECT * FROM fsolicitud(repeat('K', 45), 1)$$,
     'No existe el cliente con clave ' || repeat('K', 40) || '...'),
    ('a loan product nobody has', $$SELECT dproductoac(repeat('P', 45))$$,
     'El producto ' || repeat('P', 40) || '... no existe')) AS c(caso, llamada, mensaje);
SELECT is_empty($$
  SELECT p.oid::regprocedure::text FROM pg_proc p
   WHERE p.pronamespace IN ('public'::regnamespace, 'interno'::regnamespace)
     AND regexp_replace(p.prosrc, '--[^\n]*', '', 'g') ~ '[^\u0001-\u00ff]'$$,
  'no function of the system holds a letter outside LATIN1 but in its comments');

-- Internal helpers: no user of the system may call them; the old date readers are gone.
SELECT ok(NOT bool_or(has_function_privilege('zafre_usuarios', f, 'EXECUTE')), 'users cannot run the shared helpers')
  FROM unnest(ARRAY['interno.fleefecha(text,text,text,boolean,text)', 'interno.fesquemassucursal()',
                    'interno.ffdf(text[],text[])', 'interno.fcadenafdf(text)', 'interno.fimporteletra(numeric)',
                    'interno.fcentenasletra(integer)']::regprocedure[]) f;
SELECT is((SELECT count(*)::int FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
            WHERE n.nspname = 'interno' AND p.proname IN ('ffecha', 'ffechatexto', 'ffechadia', 'ffechacaja')),
          0, 'one date reader is left');

-- The count a folio's commit takes of the rows its transaction wrote reads the session's locks,
-- not every table of the database (every branch's tables, some 2,000 relations in a test cluster
-- and 11,000 for 50 branches): it reads a few pages, and it still counts what was written.
CREATE TABLE pg_temp.tap_escrita (a integer);
\ir apoyo/paginas.sql
SELECT cmp_ok(pg_temp.paginas($$SELECT interno.ffilasescritas(ARRAY['public.sucursal', 'public.foliotransaccion']::regclass[]::oid[])$$),
              '<', 40, 'the rows written are counted in a few pages however many tables the database holds');
INSERT INTO pg_temp.tap_escrita SELECT generate_series(1, 3);
SELECT cmp_ok(interno.ffilasescritas('{}'), '>=', 3::bigint, 'a table written in is counted without being named');

SELECT * FROM finish();
ROLLBACK;
