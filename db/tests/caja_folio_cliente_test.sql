-- The client a cash-desk folio is registered for: a group's payment is taken for the client the
-- teller looked up, while each movement is a member's; the folio, its receipts and the group's
-- guarantee slip name that client. And the dates no calendar has, refused by the cash desk's
-- writers, called by a user of the system holding their modules.
BEGIN;
SELECT plan(9);

-- The demo's group loan GRP000001: members 41 to 44, each with a member loan in force. The
-- teller looks up client 41; member 43 leaves a guarantee in a "RP" account of its own, and its
-- deposit is registered before the payments (as the cart does).
CREATE TEMP TABLE g AS
  SELECT s.* FROM scalculopagogrupo(41, 'GRP000001-1') s;
CREATE TEMP TABLE rp AS
  SELECT icontrato(1, 'ADM', 'RP', 0, 43, 'ADM', 0, 0, current_date::text, current_date::text, 0, 0, 0,
                   current_date::text, 0, 0, 0, 1) AS id;
CREATE TEMP TABLE n AS SELECT utransaccionid(1) AS folio;
CREATE TEMP TABLE garantia AS SELECT fdeposito((SELECT folio FROM n), 43, 3, (SELECT id FROM rp), 'ADM', current_date::text, 'RP', 75, 0, 'GARANTIA');
CREATE TEMP TABLE abonos AS SELECT fabonoprestamo((SELECT folio FROM n), g.clienteid, g.integrante, 0, g.prestamoid, 'ADM', current_date::text,
                      g.capital, g.interes, g.moratorio, g.iva, g.subtotal, g.subtotal, 0)
  FROM g ORDER BY g.integrante;

SELECT is((SELECT count(*)::integer FROM g), 4, 'the group loan has four members paying');
SELECT is(ufoliocliente((SELECT folio FROM n), 'ADM', 41), 1, 'the folio is named for the client looked up');
SELECT is((SELECT clienteid FROM foliocaja WHERE folio = (SELECT folio FROM n)), 41,
          'and carries it, not the member of its first movement');
SELECT ok((SELECT r FROM rfichaprestamot((SELECT folio FROM n), 'ADM') r) ~ 'CLIENTE: CEN000041\r\n'
          AND (SELECT r FROM rfichaprestamot((SELECT folio FROM n), 'ADM') r) ~ 'CLIENTE: CEN000043',
          'the payments'' receipt is headed by the client looked up, each member named on its line');
SELECT ok((SELECT r FROM rfoliogarantiagrupot((SELECT folio FROM n), 'ADM') r) ~ 'CLIENTE: CEN000041\r\n',
          'and so is the group''s guarantee slip');

-- What may not be named: a client with nothing in the folio nor in its group, one that does not
-- exist, a folio this transaction is not registering.
CREATE FUNCTION pg_temp.error(p_sql text) RETURNS text LANGUAGE plpgsql AS $$
BEGIN
  -- The refusal a call gets ('aceptado' when it is accepted), the call undone.
  BEGIN
    EXECUTE p_sql;
    RAISE EXCEPTION 'aceptado';
  EXCEPTION WHEN OTHERS THEN
    RETURN SQLERRM;
  END;
END;
$$;
SELECT results_eq($$
  SELECT pg_temp.error(format(v.llamada, (SELECT folio FROM n))) FROM (VALUES
    (1, 'SELECT ufoliocliente(%s, ''ADM'', 6)'),
    (2, 'SELECT ufoliocliente(%s, ''ADM'', 999999)'),
    (3, 'SELECT ufoliocliente(%s + 1000000, ''ADM'', 41)')) v(caso, llamada) ORDER BY v.caso$$,
  $$SELECT format(e, (SELECT folio FROM n)) FROM (VALUES
    (1, 'El folio %s no tiene movimientos del cliente 6 ni de su grupo'),
    (2, 'El cliente 999999 no existe'),
    (3, 'El folio ' || ((SELECT folio FROM n) + 1000000) || ' no está en registro por la serie ADM: sólo se nombra el cliente del folio que se registra'))
    v(caso, e) ORDER BY v.caso$$,
  'a folio is named only for a client of its movements or of their group, and only while it is registered');
SELECT is((SELECT clienteid FROM foliocaja WHERE folio = (SELECT folio FROM n)), 41, 'the refusals changed nothing');

-- A date no calendar has, at each writer of the cash desk, from a user of the system holding
-- their modules: refused by the field's name, nothing written.
DO $$ BEGIN
  PERFORM iusuarioenpostgres('TAP_FOLIOCLIENTE', interno.fsecretoscram('foliocliente'), 'zafre', 'centro');
  PERFORM iusuario('TFC', 1, 0, 3, '1101', 'TAP_FOLIOCLIENTE', 'USUARIO DE FOLIOS', 0);
  INSERT INTO permisomodulo (serie, modulo, permitido) VALUES ('TFC', 301, 1), ('TFC', 312, 1), ('TFC', 316, 1);
END $$;
CREATE FUNCTION pg_temp.como(p_sql text) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
  v_mensaje text;
BEGIN
  -- The refusal the test's user gets for a call ('aceptado' when it is accepted), the call undone.
  SET SESSION AUTHORIZATION "TAP_FOLIOCLIENTE";
  v_mensaje := pg_temp.error(p_sql);
  RESET SESSION AUTHORIZATION;
  RETURN v_mensaje;
END;
$$;
CREATE TEMP VIEW escrito AS
  SELECT (SELECT count(*) FROM movimiento) AS movimiento, (SELECT count(*) FROM abono) AS abono,
         (SELECT count(*) FROM foliocaja) AS foliocaja, (SELECT count(*) FROM autorizacion) AS autorizacion,
         (SELECT sum(saldo) FROM contrato) AS saldo;
CREATE TEMP TABLE antes AS SELECT * FROM escrito;
CREATE TEMP TABLE fecha (funcion text, llamada text, campo text);
INSERT INTO fecha VALUES
  ('fdeposito', $$SELECT fdeposito(1, 6, 0, 1, 'TFC', '2031-02-31', 'AA', 100, 0, '')$$, 'fecha del depósito'),
  ('fretiro', $$SELECT fretiro(1, 6, 0, 1, 'TFC', '2031-02-31', 'AA', 100, 0, '', '')$$, 'fecha del retiro'),
  ('fabonoprestamo', $$SELECT fabonoprestamo(1, 6, 0, 0, 6, 'TFC', '2031-02-31', 100, 0, 0, 0, 100, 100, 0)$$,
   'fecha del abono'),
  ('iautorizacion', $$SELECT iautorizacion(0, 'TFC', '31/02/2031', 0, 0, 1, 'RETIRO', 0)$$,
   'fecha de la autorización');
SELECT results_eq(
  $$SELECT funcion, pg_temp.como(llamada) FROM fecha ORDER BY funcion$$,
  $$SELECT funcion, format('La %s (%s) no es una fecha válida', campo,
                          CASE WHEN funcion = 'iautorizacion' THEN '31/02/2031' ELSE '2031-02-31' END)
      FROM fecha ORDER BY funcion$$,
  'the 31st of February is refused by every writer of the cash desk');
SELECT is((SELECT row_to_json(e)::text FROM escrito e), (SELECT row_to_json(a)::text FROM antes a),
          'and nothing was written');

SELECT * FROM finish();
ROLLBACK;
