-- Authorisations: granted under a key the server makes, found by id or by the key a teller
-- types, spent once, removed only while unused.
BEGIN;
SELECT plan(28);

SELECT has_function('public', 'iautorizacion',
                    ARRAY['bigint', 'text', 'text', 'numeric', 'numeric', 'integer', 'text', 'integer']);
SELECT has_function('public', 'sautorizacion', ARRAY['bigint']);
SELECT has_function('public', 'sautorizacion', ARRAY['text']);
SELECT has_function('public', 'uautorizacionestatus', ARRAY['bigint']);
SELECT has_function('public', 'dautorizacion', ARRAY['bigint']);

CREATE TEMP TABLE a AS
  SELECT iautorizacion(0, 'ADM', '15/03/2031', 1250.506, 0, 1, 'REBAJA POR PRONTO PAGO', 0) AS id;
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
   'El interés normal a bonificar no puede ser negativo (-1.00)'),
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

-- The withdrawal rule: from "AA" above the branch's most (5,000.00 here) or from "RP" while the
-- client has a loan in force, fretiro takes the authorisation whose key the teller typed: a
-- withdrawal authorisation not yet used (for "RP" one that allows it, never one for another
-- client's loan nor one that rebates interest), spends it and binds it to the movement. Client 6
-- has a loan in force, client 2 none. Each case runs alone and is undone.
UPDATE sucursal SET retiromaximo = 5000 WHERE id = 1;
DO $$ BEGIN
  PERFORM iproductopc('ZTA', '2101-01', '', '', '5101', '', '', 1, '', 'AHORRO DE PRUEBA', 1, 1, 1, 0, 0, 0, 2.0, 0, 0,
                      0, 0, 0, 0, '2101-02', '');
END $$;
CREATE TEMP TABLE ct (cliente integer, producto text, id integer);
INSERT INTO ct SELECT c, p, icontrato(1, 'ADM', p, 0, c, 'ADM', 0, 0, current_date::text, current_date::text, 0, 0, 0,
                                      current_date::text, 0, 0, 0, 1)
  FROM (VALUES (6, 'AA'), (6, 'RP'), (6, 'ZTA'), (2, 'RP')) v(c, p);
UPDATE contrato SET saldo = 30000 WHERE contratoid IN (SELECT id FROM ct);
CREATE TEMP TABLE pr AS SELECT
  (SELECT prestamoid FROM prestamo WHERE cliente = 6 AND estatus IN (3, 4) LIMIT 1) AS propio,
  (SELECT prestamoid FROM prestamo WHERE cliente <> 6 LIMIT 1) AS otro;

-- p_autorizacion: the authorisation the case grants (its loan, whether it allows "RP", whether
-- it rebates interest); p_como: how the teller uses it ('tecleada' typed, 'minusculas' typed in
-- lower case between blanks, 'no tecleada' not typed, 'gastada' spent beforehand through
-- uautorizacionestatus and not typed, 'gastada y tecleada').
CREATE FUNCTION pg_temp.retira(p_cliente integer, p_producto text, p_importe numeric, p_autorizacion text,
                               p_como text, p_veces integer) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
  v_folio bigint := utransaccionid(1);
  v_a integer;
  v_clave text := '';
  v_m bigint;
BEGIN
  -- One withdrawal (or p_veces in one folio) with the authorisation the case prepares; 'ok' when
  -- it registers and the authorisation typed is spent by it and bound to it. Everything is undone.
  BEGIN
    IF p_autorizacion <> 'ninguna' THEN
      v_a := iautorizacion(CASE p_autorizacion WHEN 'propio' THEN (SELECT propio FROM pr)
                                               WHEN 'bonificacion' THEN (SELECT propio FROM pr)
                                               WHEN 'otro' THEN (SELECT otro FROM pr) ELSE 0 END,
                           'ADM', to_char(current_date, 'DD/MM/YYYY'),
                           CASE WHEN p_autorizacion = 'bonificacion' THEN 50 ELSE 0 END, 0,
                           CASE WHEN p_autorizacion IN ('libre', 'bonificacion') THEN 0 ELSE 1 END, 'RETIRO', 0);
      SELECT clave INTO v_clave FROM autorizacion WHERE autorizacionid = v_a;
      IF p_como LIKE 'gastada%' THEN
        PERFORM uautorizacionestatus(v_a);
      END IF;
    END IF;
    FOR i IN 1 .. p_veces LOOP
      v_m := fretiro(v_folio, p_cliente, 0, (SELECT id FROM ct WHERE cliente = p_cliente AND producto = p_producto),
                     'ADM', current_date::text, p_producto, p_importe, 0, '',
                     CASE WHEN p_como IN ('tecleada', 'gastada y tecleada') THEN v_clave
                          WHEN p_como = 'minusculas' THEN ' ' || lower(v_clave) || ' ' ELSE '' END);
    END LOOP;
    IF p_como IN ('tecleada', 'minusculas')
       AND (SELECT ROW(movimientoid, estatus, usuariouso) FROM autorizacion WHERE autorizacionid = v_a)
           IS DISTINCT FROM ROW(v_m, 1, session_user::text COLLATE "default") THEN
      RAISE EXCEPTION 'la autorización no quedó gastada y ligada al retiro';
    END IF;
    RAISE EXCEPTION 'ok';
  EXCEPTION WHEN raise_exception THEN
    RETURN replace(SQLERRM, coalesce(nullif(v_clave, ''), '-'), '<clave>');
  END;
END;
$$;

CREATE TEMP TABLE retiro (caso integer, cliente integer, producto text, importe numeric, autorizacion text,
                          como text, veces integer, esperado text);
INSERT INTO retiro VALUES
  (1,  6, 'AA',  5000.00,  'ninguna',      '',                   1, 'ok'),
  (2,  6, 'AA',  5000.01,  'ninguna',      '',                   1,
   'El retiro requiere autorización: capture la clave de una autorización de retiro'),
  (3,  6, 'AA',  5000.01,  'libre',        'tecleada',           1, 'ok'),
  (4,  6, 'AA',  5000.01,  'libre',        'minusculas',         1, 'ok'),
  (5,  6, 'AA',  5000.01,  'libre',        'no tecleada',        1,
   'El retiro requiere autorización: capture la clave de una autorización de retiro'),
  (6,  6, 'AA',  5000.01,  'libre',        'gastada',            1,
   'El retiro requiere autorización: capture la clave de una autorización de retiro'),
  (7,  6, 'AA',  5000.01,  'libre',        'gastada y tecleada', 1,
   'El retiro requiere autorización: la autorización <clave> ya fue utilizada'),
  (8,  6, 'AA',  5000.01,  'libre',        'tecleada',           2,
   'El retiro requiere autorización: la autorización <clave> ya fue utilizada'),
  (9,  6, 'AA',  21000.00, 'bonificacion', 'gastada',            1,
   'El retiro requiere autorización: capture la clave de una autorización de retiro'),
  (10, 6, 'AA',  5000.01,  'bonificacion', 'tecleada',           1,
   'El retiro requiere autorización: la autorización <clave> es de una bonificación de intereses, no de un retiro'),
  (11, 2, 'RP',  100.00,   'ninguna',      '',                   1, 'ok'),
  (12, 6, 'RP',  0.01,     'ninguna',      '',                   1,
   'El retiro requiere autorización: capture la clave de una autorización de retiro'),
  (13, 6, 'RP',  100.00,   'libre',        'tecleada',           1,
   'El retiro requiere autorización: la autorización <clave> no permite el retiro de reciprocidad'),
  (14, 6, 'RP',  100.00,   'retiro',       'tecleada',           1, 'ok'),
  (15, 6, 'RP',  100.00,   'otro',         'tecleada',           1,
   'El retiro requiere autorización: la autorización <clave> es de un préstamo de otro cliente'),
  (16, 6, 'RP',  100.00,   'propio',       'tecleada',           1, 'ok'),
  (17, 6, 'ZTA', 9000.00,  'ninguna',      '',                   1, 'ok'),
  (18, 6, 'AA',  5000.01,  'otro',         'tecleada',           1,
   'El retiro requiere autorización: la autorización <clave> es de un préstamo de otro cliente');
SELECT results_eq(
  $$SELECT caso, pg_temp.retira(cliente, producto, importe, autorizacion, como, veces) FROM retiro ORDER BY caso$$,
  $$SELECT caso, esperado FROM retiro ORDER BY caso$$,
  'a withdrawal needs the typed key of a withdrawal authorisation exactly as the window''s rule says, spent once');
SELECT throws_ok($$SELECT fretiro(utransaccionid(1), 6, 0, (SELECT id FROM ct WHERE cliente = 6 AND producto = 'AA'),
                                  'ADM', current_date::text, 'AA', 6000, 0, '', 'NOEXISTE')$$,
                 'El retiro requiere autorización: no existe la clave de autorización NOEXISTE',
                 'a key no authorisation has is refused');
SELECT is((SELECT count(*)::integer FROM autorizacion WHERE movimientoid IS NOT NULL), 0,
          'nothing of the cases is left behind');
SELECT is((SELECT saldo FROM contrato WHERE contratoid = (SELECT id FROM ct WHERE cliente = 6 AND producto = 'AA')),
          30000.00, 'a refused withdrawal leaves the balance');

SELECT * FROM finish();
ROLLBACK;
