-- Authorisations: granted under a key the server makes, found by id or by the key a teller
-- types, spent once, removed only while unused.
BEGIN;
SELECT plan(30);

SELECT has_function('public', 'iautorizacion',
                    ARRAY['bigint', 'text', 'text', 'numeric', 'numeric', 'integer', 'text', 'integer']);
SELECT has_function('public', 'sautorizacion', ARRAY['bigint']);
SELECT has_function('public', 'sautorizacion', ARRAY['text']);
SELECT has_function('public', 'uautorizacionestatus', ARRAY['bigint', 'text']);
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

SELECT throws_ok($$SELECT uautorizacionestatus(0)$$, 'P0001', 'La autorización 0 no existe',
                 'an authorisation that does not exist is not spent');
SELECT throws_ok($$SELECT uautorizacionestatus((SELECT id FROM a), (SELECT clave FROM autorizacion
                                                                    WHERE autorizacionid = (SELECT id FROM a)))$$,
                 'P0001',
                 format('La autorización %s bonifica intereses sin ser de un préstamo: no hay abono que pueda usarla',
                        (SELECT id FROM a)),
                 'nor one that rebates interest without a loan: no payment can use it');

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

-- The first instalment of a loan that owes 2.00 of interest or more, as it is now.
CREATE FUNCTION pg_temp.cuota(p_prestamo integer) RETURNS amortizacion LANGUAGE sql AS $$
  SELECT * FROM amortizacion WHERE prestamoid = p_prestamo AND interesnormal - pagointeres >= 2
   ORDER BY noamortizacion LIMIT 1;
$$;
-- A payment in the folio of the interest an instalment owes, less p_normal rebated, as the
-- individual payment window sends it (no table read: a teller may call it). Returns its id.
CREATE FUNCTION pg_temp.paga(p_folio bigint, p_a amortizacion, p_cliente integer, p_serie text, p_normal numeric)
RETURNS bigint LANGUAGE plpgsql AS $$
DECLARE
  v_interes numeric := p_a.interesnormal - p_a.pagointeres - p_normal;
  v_id bigint;
BEGIN
  v_id := fabonoprestamo(p_folio, p_cliente, 0, 0, p_a.prestamoid, p_serie, current_date::text, 0, v_interes, 0, 0,
                         v_interes, v_interes, 0);
  PERFORM uamortizacion(p_a.amortizacionid, p_a.pagocapital, p_a.interesnormal, p_a.pagomoratorio, p_a.pagoiva,
                        p_a.pagoivamoratorio, p_a.bonificacionnormal + p_normal, p_a.bonificacionmoratoria);
  RETURN v_id;
END;
$$;

-- p_autorizacion: the authorisation the case grants (its loan, whether it allows "RP", whether
-- it rebates interest); p_como: how the teller uses it ('tecleada' typed, 'minusculas' typed in
-- lower case between blanks, 'no tecleada' not typed, 'gastada' spent beforehand by what it
-- authorises and not typed, 'gastada y tecleada').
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
      -- Spent beforehand by what it authorises: a payment of the loan rebating its interest, or an
      -- earlier withdrawal of the folio that typed its key.
      IF p_como LIKE 'gastada%' AND p_autorizacion = 'bonificacion' THEN
        PERFORM pg_temp.paga(v_folio, pg_temp.cuota((SELECT propio FROM pr)), 6, 'ADM', 50);
        PERFORM uautorizacionestatus(v_a, v_clave);
        SET CONSTRAINTS autorizacion_uso IMMEDIATE;
        SET CONSTRAINTS autorizacion_uso DEFERRED;
      ELSIF p_como LIKE 'gastada%' THEN
        PERFORM fretiro(v_folio, p_cliente, 0, (SELECT id FROM ct WHERE cliente = p_cliente AND producto = p_producto),
                        'ADM', current_date::text, p_producto, p_importe, 0, '', v_clave);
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

-- Who spends an authorisation, as the demo's teller CAJERO (series CJ1, the cash-desk modules):
-- only the operation it authorises, in that operation's transaction. A rebate's is spent with a
-- payment of its own loan (client 6's IND000001) that rebates the interest it grants, one
-- authorisation a payment, with the key the supervisor told him (a teller's call without it is in
-- autorizacion_clave_test); a withdrawal's only by the withdrawal that types its key (above).
-- Each case is one transaction of the teller, checked as its commit checks it and undone.
CREATE TEMP TABLE z (nombre text PRIMARY KEY, id integer);
INSERT INTO z SELECT nombre, iautorizacion(prestamo, 'ADM', to_char(current_date, 'DD/MM/YYYY'), normal, moratorio,
                                          retiro, 'OTRO CAJERO', 0)
  FROM (VALUES ('W', 0, 0, 0, 1), ('WP', (SELECT propio FROM pr), 0, 0, 1), ('N', (SELECT propio FROM pr), 1, 0, 0),
               ('N2', (SELECT propio FROM pr), 1, 0, 0), ('M', (SELECT propio FROM pr), 0, 1, 0))
       v(nombre, prestamo, normal, moratorio, retiro);
-- A text with each {name} of z replaced by that authorisation's id.
CREATE FUNCTION pg_temp.ids(p_texto text) RETURNS text LANGUAGE sql AS $$
  WITH RECURSIVE r(n, t) AS (
    SELECT 0, p_texto
    UNION ALL
    SELECT r.n + 1, replace(r.t, '{' || z.nombre || '}', z.id::text)
      FROM r JOIN (SELECT nombre, id, row_number() OVER (ORDER BY nombre) AS n FROM z) z ON z.n = r.n + 1)
  SELECT t FROM r ORDER BY n DESC LIMIT 1;
$$;

-- p_gasta: the authorisations the teller spends, in order ('N' once, 'N N2' two, 'N N' one twice);
-- p_abono: the payment the transaction registers ('ninguno', 'propio' with a rebate of 1.00 of
-- normal interest, 'propio sin bonificacion', 'otro cliente' a payment of client 12's loan
-- without rebate); p_antes: the authorisations are spent before the payment instead of after
-- it (as case 7 does, so that the commit checks the authorisation before the rebate's amount).
-- 'ok' when the commit's checks pass and each authorisation spent is bound to the payment.
CREATE FUNCTION pg_temp.usa(p_gasta text, p_abono text, p_antes boolean) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
  v_propia amortizacion := pg_temp.cuota((SELECT propio FROM pr));
  v_otra amortizacion := pg_temp.cuota(12);
  v_ids integer[] := ARRAY(SELECT z.id FROM unnest(string_to_array(p_gasta, ' ')) WITH ORDINALITY g(nombre, n)
                            JOIN z USING (nombre) ORDER BY g.n);
  -- and their keys, as the supervisor told them to the teller
  v_claves text[] := ARRAY(SELECT (SELECT a.clave FROM autorizacion a WHERE a.autorizacionid = i)
                             FROM unnest(v_ids) WITH ORDINALITY u(i, n) ORDER BY n);
  v_folio bigint;
  v_abono bigint;
  v_total numeric;
BEGIN
  BEGIN
    SET SESSION AUTHORIZATION "CAJERO";
    v_folio := utransaccionid(1);
    IF p_antes THEN
      FOR i IN 1 .. cardinality(v_ids) LOOP
        PERFORM uautorizacionestatus(v_ids[i], v_claves[i]);
      END LOOP;
    END IF;
    v_abono := CASE p_abono WHEN 'propio' THEN pg_temp.paga(v_folio, v_propia, 6, 'CJ1', 1)
                            WHEN 'propio sin bonificacion' THEN pg_temp.paga(v_folio, v_propia, 6, 'CJ1', 0)
                            WHEN 'otro cliente' THEN pg_temp.paga(v_folio, v_otra, 12, 'CJ1', 0) END;
    IF NOT p_antes THEN
      FOR i IN 1 .. cardinality(v_ids) LOOP
        PERFORM uautorizacionestatus(v_ids[i], v_claves[i]);
      END LOOP;
    END IF;
    v_total := CASE p_abono WHEN 'propio' THEN v_propia.interesnormal - v_propia.pagointeres - 1
                            WHEN 'propio sin bonificacion' THEN v_propia.interesnormal - v_propia.pagointeres
                            WHEN 'otro cliente' THEN v_otra.interesnormal - v_otra.pagointeres END;
    IF v_total IS NOT NULL THEN
      PERFORM itabulacion(1, 15, 1, v_total, v_total, '', '', '', v_folio);
    END IF;
    -- The commit's checks, in the order the transaction gave them work.
    SET CONSTRAINTS ALL IMMEDIATE;
    RESET SESSION AUTHORIZATION;
    IF EXISTS (SELECT 1 FROM autorizacion a
                WHERE a.autorizacionid = ANY (v_ids)
                  AND (a.estatus, a.abonoid, a.usuariouso) IS DISTINCT FROM (1, v_abono, 'CAJERO')) THEN
      RAISE EXCEPTION 'gastada sin quedar ligada al abono';
    END IF;
    RAISE EXCEPTION 'ok';
  EXCEPTION WHEN raise_exception THEN
    RETURN SQLERRM;
  END;
END;
$$;

CREATE TEMP TABLE uso (caso integer, gasta text, abono text, antes boolean, esperado text);
INSERT INTO uso VALUES
  (1,  'W',    'ninguno',                 false,
   'La autorización {W} es de un retiro: sólo la usa el retiro que se registra con su clave'),
  (2,  'N',    'ninguno',                 false,
   'La autorización {N} es de una bonificación del préstamo IND000001: sólo se usa con un abono a ese préstamo que bonifique sus intereses, registrado en la misma operación'),
  (3,  'N',    'otro cliente',            false,
   'La autorización {N} es de una bonificación del préstamo IND000001: sólo se usa con un abono a ese préstamo que bonifique sus intereses, registrado en la misma operación'),
  (4,  'W',    'propio',                  false,
   'La autorización {W} es de un retiro: sólo la usa el retiro que se registra con su clave'),
  (5,  'WP',   'propio',                  false,
   'La autorización {WP} es de un retiro: sólo la usa el retiro que se registra con su clave'),
  (6,  'N',    'propio sin bonificacion', false,
   'La autorización {N} es de una bonificación del préstamo IND000001: sólo se usa con un abono a ese préstamo que bonifique sus intereses, registrado en la misma operación'),
  (7,  'M',    'propio',                  true,
   'La autorización {M} es de una bonificación del préstamo IND000001: sólo se usa con un abono a ese préstamo que bonifique sus intereses, registrado en la misma operación'),
  (8,  'N N2', 'propio',                  false,
   'La autorización {N2} es de una bonificación del préstamo IND000001: sólo se usa con un abono a ese préstamo que bonifique sus intereses, registrado en la misma operación'),
  (9,  'N N',  'propio',                  false, 'La autorización ya fue utilizada: no puede usarse otra vez'),
  (10, 'N',    'propio',                  false, 'ok'),
  (11, 'N',    'propio',                  true,  'ok');
SELECT results_eq(
  $$SELECT caso, pg_temp.usa(gasta, abono, antes) FROM uso ORDER BY caso$$,
  $$SELECT caso, pg_temp.ids(esperado) FROM uso ORDER BY caso$$,
  'a teller spends an authorisation only with the operation it authorises: its own loan''s payment rebating what it grants');
SELECT is((SELECT count(*)::integer FROM autorizacion WHERE autorizacionid IN (SELECT id FROM z) AND estatus = 0), 5,
          'and every authorisation a refusal met is still there to be used');

-- The teller's payment with its rebate, committed: the authorisation reads as used, bound to the
-- payment, and is not spent again nor removed.
CREATE FUNCTION pg_temp.pago() RETURNS bigint LANGUAGE plpgsql AS $$
DECLARE
  v_a amortizacion := pg_temp.cuota((SELECT propio FROM pr));
  v_id integer := (SELECT id FROM z WHERE nombre = 'N');
  v_clave text := (SELECT clave FROM autorizacion WHERE autorizacionid = v_id);
  v_folio bigint;
  v_abono bigint;
BEGIN
  SET SESSION AUTHORIZATION "CAJERO";
  v_folio := utransaccionid(1);
  v_abono := pg_temp.paga(v_folio, v_a, 6, 'CJ1', 1);
  PERFORM uautorizacionestatus(v_id, v_clave);
  PERFORM itabulacion(1, 15, 1, v_a.interesnormal - v_a.pagointeres - 1, v_a.interesnormal - v_a.pagointeres - 1, '',
                      '', '', v_folio);
  SET CONSTRAINTS ALL IMMEDIATE;
  RESET SESSION AUTHORIZATION;
  RETURN v_abono;
END;
$$;
CREATE TEMP TABLE pago AS SELECT pg_temp.pago() AS abono;
SELECT results_eq(
  $$SELECT estatus, abonoid, usuariouso FROM autorizacion WHERE autorizacionid = (SELECT id FROM z WHERE nombre = 'N')$$,
  $$SELECT 1, (SELECT abono FROM pago), 'CAJERO'::text$$,
  'the payment''s commit leaves its authorisation used by the teller and bound to it');
CREATE FUNCTION pg_temp.cajero(p_sql text) RETURNS text LANGUAGE plpgsql AS $$
BEGIN
  -- The teller's refusal of a call ('aceptado' when it goes through), the call undone.
  SET SESSION AUTHORIZATION "CAJERO";
  EXECUTE p_sql;
  RAISE EXCEPTION 'aceptado';
EXCEPTION WHEN OTHERS THEN
  RETURN SQLERRM;
END;
$$;
SELECT is(pg_temp.cajero(format('SELECT uautorizacionestatus(%s, %L)', (SELECT id FROM z WHERE nombre = 'N'),
                                (SELECT clave FROM autorizacion WHERE autorizacionid = (SELECT id FROM z WHERE nombre = 'N')))),
          'La autorización ya fue utilizada: no puede usarse otra vez', 'once used it cannot be used again');
SELECT throws_ok(format('SELECT dautorizacion(%s)', (SELECT id FROM z WHERE nombre = 'N')), 'P0001',
                 'La autorización ya fue utilizada: no puede eliminarse', 'nor removed');

SELECT * FROM finish();
ROLLBACK;
