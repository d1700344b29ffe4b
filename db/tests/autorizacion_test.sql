-- Authorisations: granted under a key the server makes, found by id or by the key a teller
-- types, spent once, removed only while unused.
BEGIN;
SELECT plan(24);

SELECT has_function('public', 'iautorizacion',
                    ARRAY['bigint', 'text', 'text', 'numeric', 'numeric', 'integer', 'text', 'integer']);
SELECT has_function('public', 'sautorizacion', ARRAY['bigint']);
SELECT has_function('public', 'sautorizacion', ARRAY['text']);
SELECT has_function('public', 'uautorizacionestatus', ARRAY['bigint']);
SELECT has_function('public', 'dautorizacion', ARRAY['bigint']);

CREATE TEMP TABLE a AS
  SELECT iautorizacion(0, 'ADM', '15/03/2031', 1250.506, 0, 1, 'REBAJA POR PRONTO PAGO DE VARIOS MESES', 0) AS id;
SELECT results_eq(
  $$SELECT prestamoid, serie::text, fecha, interesnormal, interesmoratorio, permiteretiro, motivo::text, estatus,
           clave ~ '^[A-HJ-NP-Z2-9]{8}$'
      FROM sautorizacion((SELECT id FROM a))$$,
  $$VALUES (0, 'ADM', date '2031-03-15', 1250.51, 0.00, 1, 'REBAJA POR PRONTO PAGO', 0, true)$$,
  'an authorisation is stored unused under a key of eight unambiguous characters; its date came day first');
SELECT is((SELECT autorizacionid FROM sautorizacion(lower(' ' || (SELECT clave FROM autorizacion
                                                                   WHERE autorizacionid = (SELECT id FROM a)) || ' '))),
          (SELECT id FROM a), 'the key finds it whatever the case and the blanks around it');
SELECT is((SELECT count(*)::integer FROM sautorizacion('NOEXISTE')), 0, 'a key that does not exist finds nothing');

CREATE TEMP TABLE rechazo (caso text, sentencia text, mensaje text);
INSERT INTO rechazo VALUES
  ('no series', $$SELECT iautorizacion(0, '', '15/03/2031', 0, 0, 0, 'X', 0)$$, 'No ha especificado la serie'),
  ('a series no user has', $$SELECT iautorizacion(0, 'ZZZ', '15/03/2031', 0, 0, 0, 'X', 0)$$,
   'La serie ZZZ no es de ningún usuario del sistema'),
  ('no reason', $$SELECT iautorizacion(0, 'ADM', '15/03/2031', 0, 0, 0, '  ', 0)$$, 'No ha especificado el motivo'),
  ('blank date', $$SELECT iautorizacion(0, 'ADM', ' ', 0, 0, 0, 'X', 0)$$,
   'No ha especificado la fecha de la autorización'),
  ('date not day first', $$SELECT iautorizacion(0, 'ADM', '2031-03-15', 0, 0, 0, 'X', 0)$$,
   'La fecha de la autorización (2031-03-15) no es una fecha válida'),
  ('a loan that does not exist', $$SELECT iautorizacion(999999, 'ADM', '15/03/2031', 0, 0, 0, 'X', 0)$$,
   'El préstamo 999999 no existe'),
  ('negative rebate', $$SELECT iautorizacion(0, 'ADM', '15/03/2031', -1, 0, 0, 'X', 0)$$,
   'Los intereses que se autoriza bonificar no pueden ser negativos'),
  ('born used', $$SELECT iautorizacion(0, 'ADM', '15/03/2031', 0, 0, 0, 'X', 1)$$,
   'Una autorización nueva no puede registrarse como usada');
SELECT throws_ok(sentencia, 'P0001', mensaje, 'an authorisation is refused: ' || caso) FROM rechazo ORDER BY caso;

SELECT is(uautorizacionestatus((SELECT id FROM a)), 1, 'an authorisation is spent');
SELECT is((SELECT estatus FROM sautorizacion((SELECT id FROM a))), 1, 'and reads as used');
SELECT throws_ok($$SELECT uautorizacionestatus((SELECT id FROM a))$$, 'P0001',
                 'La autorización ya fue utilizada: no puede usarse otra vez', 'once used it cannot be used again');
SELECT throws_ok($$SELECT dautorizacion((SELECT id FROM a))$$, 'P0001',
                 'La autorización ya fue utilizada: no puede eliminarse', 'nor removed');
SELECT throws_ok($$SELECT uautorizacionestatus(0)$$, 'P0001', 'La autorización 0 no existe',
                 'an authorisation that does not exist is not spent');

CREATE TEMP TABLE muchas AS
  SELECT iautorizacion(0, 'ADM', '15/03/2031', 0, 0, 0, 'LOTE', 0) AS id FROM generate_series(1, 300);
SELECT is((SELECT count(DISTINCT clave)::integer FROM autorizacion WHERE autorizacionid IN (SELECT id FROM muchas)), 300,
          'every authorisation gets a key of its own');
SELECT is(dautorizacion((SELECT min(id) FROM muchas)), 1, 'an unused authorisation is removed');
SELECT is(dautorizacion((SELECT min(id) FROM muchas)), 0, 'and a second removal finds nothing');

SELECT * FROM finish();
ROLLBACK;
