-- Amounts in words and FDF strings over awkward inputs: every form, cheque and promissory note
-- writes them, so each case below is the exact text they gave before they were made cheaper.
BEGIN;
SELECT plan(81);

-- Amounts in words: zero and cents, rounding to the cent, the short forms (UN, VEINTIÚN, CIEN),
-- exact thousands and millions (DE PESOS) and the largest amount that can be written.
SELECT is(interno.fimporteletra(c.importe), c.letra, format('%s in words', c.importe))
  FROM (VALUES
               (0, 'CERO PESOS 00/100 M.N.'),
               (0.004, 'CERO PESOS 00/100 M.N.'),
               (0.005, 'CERO PESOS 01/100 M.N.'),
               (0.01, 'CERO PESOS 01/100 M.N.'),
               (0.5, 'CERO PESOS 50/100 M.N.'),
               (0.99, 'CERO PESOS 99/100 M.N.'),
               (1, 'UN PESO 00/100 M.N.'),
               (1.5, 'UN PESO 50/100 M.N.'),
               (1.995, 'DOS PESOS 00/100 M.N.'),
               (2, 'DOS PESOS 00/100 M.N.'),
               (15, 'QUINCE PESOS 00/100 M.N.'),
               (16, 'DIECISÉIS PESOS 00/100 M.N.'),
               (21, 'VEINTIÚN PESOS 00/100 M.N.'),
               (21.21, 'VEINTIÚN PESOS 21/100 M.N.'),
               (30, 'TREINTA PESOS 00/100 M.N.'),
               (31, 'TREINTA Y UN PESOS 00/100 M.N.'),
               (99, 'NOVENTA Y NUEVE PESOS 00/100 M.N.'),
               (100, 'CIEN PESOS 00/100 M.N.'),
               (101, 'CIENTO UN PESOS 00/100 M.N.'),
               (115, 'CIENTO QUINCE PESOS 00/100 M.N.'),
               (121, 'CIENTO VEINTIÚN PESOS 00/100 M.N.'),
               (200, 'DOSCIENTOS PESOS 00/100 M.N.'),
               (500, 'QUINIENTOS PESOS 00/100 M.N.'),
               (999.99, 'NOVECIENTOS NOVENTA Y NUEVE PESOS 99/100 M.N.'),
               (1000, 'MIL PESOS 00/100 M.N.'),
               (1001, 'MIL UN PESOS 00/100 M.N.'),
               (1021, 'MIL VEINTIÚN PESOS 00/100 M.N.'),
               (1100, 'MIL CIEN PESOS 00/100 M.N.'),
               (2000, 'DOS MIL PESOS 00/100 M.N.'),
               (21000, 'VEINTIÚN MIL PESOS 00/100 M.N.'),
               (21021, 'VEINTIÚN MIL VEINTIÚN PESOS 00/100 M.N.'),
               (100000, 'CIEN MIL PESOS 00/100 M.N.'),
               (101000, 'CIENTO UN MIL PESOS 00/100 M.N.'),
               (121121.21, 'CIENTO VEINTIÚN MIL CIENTO VEINTIÚN PESOS 21/100 M.N.'),
               (999999, 'NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE PESOS 00/100 M.N.'),
               (999999.995, 'UN MILLÓN DE PESOS 00/100 M.N.'),
               (1000000, 'UN MILLÓN DE PESOS 00/100 M.N.'),
               (1000001, 'UN MILLÓN UN PESOS 00/100 M.N.'),
               (1001000, 'UN MILLÓN MIL PESOS 00/100 M.N.'),
               (1500000.50, 'UN MILLÓN QUINIENTOS MIL PESOS 50/100 M.N.'),
               (2000000, 'DOS MILLONES DE PESOS 00/100 M.N.'),
               (21000000, 'VEINTIÚN MILLONES DE PESOS 00/100 M.N.'),
               (100000000, 'CIEN MILLONES DE PESOS 00/100 M.N.'),
               (1000000000, 'MIL MILLONES DE PESOS 00/100 M.N.'),
               (1000001000, 'MIL MILLONES MIL PESOS 00/100 M.N.'),
               (1001000000, 'MIL UN MILLONES DE PESOS 00/100 M.N.'),
               (2000000000, 'DOS MIL MILLONES DE PESOS 00/100 M.N.'),
               (21021021021.21, 'VEINTIÚN MIL VEINTIÚN MILLONES VEINTIÚN MIL VEINTIÚN PESOS 21/100 M.N.'),
               (100000000000, 'CIEN MIL MILLONES DE PESOS 00/100 M.N.'),
               (999999999999.99, 'NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE MILLONES NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE PESOS 99/100 M.N.'),
               (999999999999.994, 'NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE MILLONES NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE PESOS 99/100 M.N.')
       ) AS c(importe, letra);
SELECT is(interno.fimporteletra(NULL), NULL, 'no amount, no words');

-- Amounts that cannot be written, refused with the message the user reads.
SELECT throws_ok(format('SELECT interno.fimporteletra(%s)', c.importe), 'P0001', c.mensaje,
                 format('%s is refused', c.importe))
  FROM (VALUES ('-0.01', 'El importe -0.01 no puede escribirse con letra: debe estar entre 0 y 999,999,999,999.99'),
               ('999999999999.995', 'El importe 999999999999.995 no puede escribirse con letra: debe estar entre 0 y 999,999,999,999.99'),
               ('1000000000000', 'El importe 1000000000000 no puede escribirse con letra: debe estar entre 0 y 999,999,999,999.99'))
       AS c(importe, mensaje);

-- FDF strings: a literal string with \, ( and ) and line ends escaped for plain ASCII, a UTF-16BE
-- hex string otherwise (letters beyond 16 bits as surrogate pairs); NULL and '' fill with nothing.
SELECT is(interno.fcadenafdf(c.texto), c.fdf, format('FDF string of %s', coalesce(to_json(c.texto)::text, 'NULL')))
  FROM (VALUES (NULL, '()'),
               ('', '()'),
               (' ', '( )'),
               ('ABC', '(ABC)'),
               ('José Ñúñez', '<FEFF004A006F007300E9002000D100FA00F10065007A>'),
               ('a(b)c', '(a\(b\)c)'),
               ('a\b', '(a\\b)'),
               (E'l1\nl2\r', '(l1\nl2\r)'),
               ('O''Brien', '(O''Brien)'),
               ('"comillas"', '("comillas")'),
               ('ü€', '<FEFF00FC20AC>'),
               ('日本', '<FEFF65E5672C>'),
               ('😀x', '<FEFFD83DDE000078>'),
               ('ÿ', '<FEFF00FF>'),
               (E'\t', E'(\t)'),
               ('Á(\)', '<FEFF00C10028005C0029>'),
               (E'é\n', '<FEFF00E9000A>'),
               ('100%', '(100%)'),
               ('ÁÉÍÓÚ áéíóú Üü ¿¡', '<FEFF00C100C900CD00D300DA002000E100E900ED00F300FA002000DC00FC002000BF00A1>'),
               ('a😀b€c', '<FEFF0061D83DDE00006220AC0063>')) AS c(texto, fdf);

-- The hex string alone, for ASCII text too.
SELECT is(interno.fcadenafdfhex(c.texto), c.hex, format('hex string of %s', to_json(c.texto)))
  FROM (VALUES ('', '<FEFF>'),
               ('ABC', '<FEFF004100420043>'),
               ('a\b', '<FEFF0061005C0062>'),
               (E'l1\nl2\r', '<FEFF006C0031000A006C0032000D>'),
               ('Á(\)', '<FEFF00C10028005C0029>')) AS c(texto, hex);

-- A whole FDF text: names and values in the order given, escaped each by its own kind, a NULL
-- value as an empty string, whatever the arrays' lower bounds.
SELECT is(interno.ffdf('[0:2]={nombre,monto,vacío}'::text[], ARRAY['Peña (hijo)', 'UN PESO 00/100 M.N.', NULL]),
          E'%FDF-1.2\n1 0 obj\n<< /FDF << /Fields [\n'
          || E'<< /T (nombre) /V <FEFF0050006500F100610020002800680069006A006F0029> >>\n'
          || E'<< /T (monto) /V (UN PESO 00/100 M.N.) >>\n'
          || E'<< /T <FEFF00760061006300ED006F> /V () >>\n'
          || E'] >> >>\nendobj\ntrailer\n<< /Root 1 0 R >>\n%%EOF',
          'a whole FDF text keeps order, kinds of string and NULL values');

SELECT * FROM finish();
ROLLBACK;
