-- The age and the RFC/CURP root read a birth date as the client file stores it: a date the file
-- would refuse (blank, impossible, outside 1900..2100) gives no age (0) and no root (refused with
-- the date reader's words), the same texts whichever of the two reads it.
BEGIN;
SELECT plan(30);

SELECT hasnt_function('interno', 'ffechaomision', ARRAY['text'], 'one date reader: the lenient second one is gone');

-- Ages counted here from today's date, not by the server's age function.
CREATE TEMP TABLE fecha (caso text, texto text, edad integer);
INSERT INTO fecha VALUES
  ('year-month-day, thirty years ago', to_char(current_date - interval '30 years', 'YYYY-MM-DD'), 30),
  ('with blanks around', ' ' || to_char(current_date - interval '40 years', 'YYYY-MM-DD') || ' ', 40),
  ('month and day of one digit', (extract(year FROM current_date)::integer - 51) || '-1-1', 51),
  ('29 February of a leap year', '2000-02-29',
   (extract(year FROM current_date)::integer - 2000)
   - CASE WHEN to_char(current_date, 'MM-DD') < '02-29' THEN 1 ELSE 0 END),
  ('the first admitted day', '1900-01-01', extract(year FROM current_date)::integer - 1900),
  ('blank', '', 0),
  ('only blanks', '   ', 0),
  ('no text', NULL, 0),
  ('the zero date', '0000-00-00', 0),
  ('30 February', '2001-02-30', 0),
  ('31 February', '2020-02-31', 0),
  ('29 February of a common year', '2021-02-29', 0),
  ('month 13', '1990-13-01', 0),
  ('day first, as the form never sends it', '17/05/1990', 0),
  ('31/02/2020', '31/02/2020', 0),
  ('not a date', 'AYER', 0),
  ('before 1900', '1850-01-01', 0),
  ('the last day before 1900', '1899-12-31', 0),
  ('year 1', '0001-01-01', 0),
  ('tomorrow', to_char(current_date + 1, 'YYYY-MM-DD'), 0);

SELECT is(fedad(texto), edad, 'age: ' || caso) FROM fecha;

-- The root takes the date of the texts that give an age (or would, but for being later than today)
-- and refuses the others.
SELECT is(fcurprfc('PÉREZ', 'LÓPEZ', 'JUAN', texto), 'PELJ' || to_char(d, 'YYMMDD'), 'root: ' || caso)
  FROM (VALUES ('year-month-day', '1990-05-17', date '1990-05-17'),
               ('with blanks around', ' 1985-12-01 ', date '1985-12-01'),
               ('month and day of one digit', '1975-6-5', date '1975-06-05'),
               ('the first admitted day', '1900-01-01', date '1900-01-01')) AS t(caso, texto, d);
SELECT throws_ok(format('SELECT fcurprfc(%L, %L, %L, %L)', 'PÉREZ', 'LÓPEZ', 'JUAN', texto), 'P0001', mensaje,
                 'no root: ' || caso)
  FROM (VALUES ('blank', '', 'No ha especificado la fecha de nacimiento'),
               ('31 February', '2020-02-31', 'La fecha de nacimiento (2020-02-31) no es una fecha válida'),
               ('day first', '31/02/2020', 'La fecha de nacimiento (31/02/2020) no es una fecha válida'),
               ('before 1900', '1850-01-01',
                'La fecha de nacimiento (1850-01-01) está fuera de las fechas admitidas: escriba una fecha entre 1900 y 2100'),
               ('year 1', '0001-01-01',
                'La fecha de nacimiento (0001-01-01) está fuera de las fechas admitidas: escriba una fecha entre 1900 y 2100'))
       AS t(caso, texto, mensaje);

SELECT * FROM finish();
ROLLBACK;
