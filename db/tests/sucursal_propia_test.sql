-- Writers, counters and single-branch readers that work on the session's books, given a branch whose
-- books are another schema's: refused with the branch's name, nothing written and no counter moved;
-- the session's own branch (and one whose books its schema keeps) still passes. The demo's CENTRO
-- (id 1, schema centro) is the session; SUR (id 2, schema sur) keeps its own books.
BEGIN;
SELECT plan(33);

\ir apoyo/sucursal_prueba.sql
SELECT tap.sucursalprueba(777);

-- What a refused call must leave as it was: both branches' clients, client counters and loans, the
-- cash-desk folios, and CENTRO's voucher lines, contracts and voucher counters. Plain SQL over the
-- tables.
CREATE FUNCTION pg_temp.huella() RETURNS text LANGUAGE sql AS $$
  SELECT concat_ws(' | ',
    (SELECT md5(string_agg(c::text, ',' ORDER BY c.id)) FROM centro.cliente c),
    (SELECT md5(string_agg(c::text, ',' ORDER BY c.id)) FROM sur.cliente c),
    (SELECT string_agg(k.concepto || '=' || k.ultimo, ',' ORDER BY k.concepto) FROM centro.contadorcliente k),
    (SELECT string_agg(k.concepto || '=' || k.ultimo, ',' ORDER BY k.concepto) FROM sur.contadorcliente k),
    (SELECT string_agg(s.id || '=' || s.ultimatransaccion, ',' ORDER BY s.id) FROM public.sucursal s),
    (SELECT count(*) || '/' || coalesce(max(f.folio), 0) FROM public.foliotransaccion f),
    (SELECT md5(string_agg(m::text, ',' ORDER BY m.id)) FROM centro.movipoliza m),
    (SELECT md5(string_agg(c::text, ',' ORDER BY c.contratoid)) FROM centro.contrato c),
    (SELECT md5(coalesce(string_agg(c::text, ',' ORDER BY c::text), '')) FROM centro.consecutivopoliza c),
    (SELECT count(*) FROM centro.prestamo), (SELECT count(*) FROM sur.prestamo));
$$;

-- A client file of the test, as the editor sends it, for the branch given.
CREATE FUNCTION pg_temp.nuevo(p_sucursal integer, p_estatus integer) RETURNS integer LANGUAGE sql AS $$
  SELECT icliente(p_sucursal, 'PRU', 'USU', 1, 2, 17003, 17, 1, 1, 1, 1, 1, p_estatus, 5, 65, 17007, 17, 9, 2, 0, 0,
                  0, 0, 0, '2030-05-10', '', 'ÁNGELA', 'PROPIA', 'NÚÑEZ', '', '', '', '', '1985-02-28', 45, 'RFC1',
                  'CURP1', 'IFE1', '', 'CALLE', '12', '', '', '', 6000, 1, '', 0, 0, 0, 0, '', '', '', '', 0, 1, 0,
                  '', '', '', '', '', '', 'PADIC', 'MADIC', 'NADIC', 0, 0, 0, 0);
$$;
CREATE FUNCTION pg_temp.cambia(p_id integer, p_sucursal integer) RETURNS integer LANGUAGE sql AS $$
  SELECT ucliente(p_id, p_sucursal, 'PRU', 'USU', 1, 2, 17003, 17, 1, 1, 1, 1, 1, c.estatus, 5, 65, 17007, 17, 9, 2, 0,
                  0, 0, 0, 0, '2030-05-10', c.clave, 'ÁNGELA', 'PROPIA', 'NÚÑEZ', '', '', '', '', '1985-02-28', 45,
                  'RFC1', 'CURP1', 'IFE1', '', 'CALLE', '12', '', '', '', 6000, 1, '', 0, 0, 0, 0, '', '', '', '', 0,
                  0, 0, '', '', '', '', '', '', 0, 'PADIC', 'MADIC', 'NADIC', 0, 0, 0, 0)
    FROM cliente c WHERE c.id = p_id;
$$;

-- A manual voucher of CENTRO this month with one line: what the voucher-line writers are given.
CREATE TEMP TABLE pz AS
  SELECT f.id AS periodo,
         ipoliza(1, 'ADM', f.id, current_date, 'D', 0, 0, 'P', 'PRUEBA DE SUCURSAL') AS poliza,
         (SELECT btrim(m.cuenta) FROM movipoliza m WHERE m.cargo > 0 ORDER BY m.id LIMIT 1) AS cuenta
    FROM fperiodoid(1, extract(year FROM current_date)::integer, extract(month FROM current_date)::integer) f;
CREATE TEMP TABLE mp AS
  SELECT imovipoliza(1, z.periodo, z.poliza, z.cuenta, 10, 0, '', '', 0) AS linea FROM pz z;

-- The session's own branch keeps its path.
SELECT ok(pg_temp.nuevo(1, 2) > 0, 'CENTRO registers an active client of CENTRO');
SELECT matches((SELECT clave::text FROM cliente WHERE id = (SELECT max(id) FROM cliente)), '^CEN\d{6}$',
               'with a key of CENTRO, drawn from CENTRO''s counter');
CREATE TEMP TABLE propio AS SELECT max(id) AS id FROM cliente;
SELECT matches(fclaveclientesiguiente(1), '^CEN\d{6}$', 'CENTRO draws its own next key');
SELECT matches(fclaveclientesiguiente(777), '^P777\d{6}$', 'and a branch whose books CENTRO''s schema keeps draws its own');

-- Given SUR from CENTRO: refused with SUR's name, nothing written, no counter moved.
CREATE TEMP TABLE antes AS SELECT pg_temp.huella() AS h;
SELECT throws_ok(c.sentencia, 'P0001',
                 'Los datos de la sucursal SUR están en sus propios libros: ábralos en una sesión de esa sucursal',
                 'from CENTRO, refused for SUR: ' || c.caso)
  FROM (VALUES
    ('a new client', $$SELECT pg_temp.nuevo(2, 2)$$),
    ('a new application', $$SELECT pg_temp.nuevo(2, 1)$$),
    ('the next client key', $$SELECT fclaveclientesiguiente(2)$$),
    ('a CENTRO client moved to SUR', $$SELECT pg_temp.cambia((SELECT id FROM propio), 2)$$),
    ('a cash-desk folio', $$SELECT utransaccionid(2)$$),
    ('the next voucher number', $$SELECT fnopolizasiguiente(2, 'D', 2026, 12)$$),
    ('the period of a month', $$SELECT * FROM fperiodoid(2, 2026, 12)$$),
    ('a voucher line', $$SELECT imovipoliza(2, z.periodo, z.poliza, z.cuenta, 5, 0, '', '', 0) FROM pz z$$),
    ('a voucher line changed', $$SELECT umovipoliza(m.linea, 2, z.periodo, z.poliza, z.cuenta, 7, 0, '', '', 0) FROM pz z, mp m$$),
    ('the next loan key', $$SELECT fprestamosiguiente(2, (SELECT min(clave) FROM productoa))$$),
    ('the next loan application number', $$SELECT fnosolicitudprestamosiguiente(2)$$),
    ('a loan contract', $$SELECT * FROM fcontratoindividual((SELECT min(prestamoid) FROM prestamo), 2, 1)$$),
    ('a promissory note', $$SELECT * FROM fpagareindividual((SELECT min(prestamoid) FROM prestamo), 2, 1)$$),
    ('a group contract', $$SELECT * FROM fcontratogrupal(2, 0, (SELECT min(nosolicitud) FROM prestamo WHERE grupo <> 1))$$),
    ('a group promissory note', $$SELECT * FROM fpagaregrupal(2, 0, (SELECT min(nosolicitud) FROM prestamo WHERE grupo <> 1))$$),
    ('the investments due', $$SELECT * FROM sprocesarvencimientos(2)$$),
    ('a contract changed', $$SELECT ucontrato(c.contratoid, 2, 'ADM', c.productopid, 0, c.clienteid, 'ADM', 0, c.nocontrato,
                                               c.fecha::text, c.vencimiento::text, c.monto, round(c.tasa, 2),
                                               c.accionvencimiento, c.ultimopagointeres::text, 0, c.plazo, c.cuentaeje,
                                               c.estatuscontratoid)
                              FROM scontrato((SELECT min(contratoid) FROM contrato)) c$$)
  ) AS c(caso, sentencia);
SELECT is(pg_temp.huella(), (SELECT h FROM antes), 'nothing was written and no counter moved');
SELECT is((SELECT sucursal FROM cliente WHERE id = (SELECT id FROM propio)), 1, 'the CENTRO client stays in CENTRO');
SELECT is((SELECT count(*)::int FROM (SELECT k.clave FROM (SELECT clave FROM centro.cliente UNION ALL
                                                             SELECT clave FROM sur.cliente) k
                                      WHERE btrim(k.clave) <> '' GROUP BY k.clave HAVING count(*) > 1) d),
          0, 'no client key is held in both branches');

-- A folio is drawn only for the session's own branch: from SUR, CENTRO's counter is refused and
-- SUR's draws; from CENTRO, its own and a branch whose books CENTRO's schema keeps.
SET LOCAL search_path = public, sur, tap;
CREATE TEMP TABLE folios AS
  SELECT (SELECT ultimatransaccion FROM public.sucursal WHERE id = 1) AS centro,
         (SELECT ultimatransaccion FROM public.sucursal WHERE id = 2) AS sur,
         (SELECT count(*) FROM public.foliotransaccion) AS registrados;
SELECT throws_ok($$SELECT utransaccionid(1)$$, 'P0001',
                 'Los datos de la sucursal CENTRO están en sus propios libros: ábralos en una sesión de esa sucursal',
                 'from SUR, CENTRO''s folio is refused');
SELECT is((SELECT ultimatransaccion FROM public.sucursal WHERE id = 1), (SELECT centro FROM folios),
          'CENTRO''s counter does not move');
SELECT is((SELECT count(*) FROM public.foliotransaccion), (SELECT registrados FROM folios),
          'and no folio is registered as not used');
SELECT is(utransaccionid(2), (SELECT sur + 1 FROM folios), 'from SUR, SUR draws its next folio');
SELECT results_eq($$SELECT sucursal, folio FROM public.foliotransaccion ORDER BY sorteo DESC LIMIT 1$$,
                  $$SELECT 2, sur + 1 FROM folios$$, 'registered under SUR');
SELECT matches(fclaveclientesiguiente(2), '^SUR\d{6}$', 'from SUR, SUR draws its own client key');
SELECT throws_ok($$SELECT fclaveclientesiguiente(1)$$, 'P0001',
                 'Los datos de la sucursal CENTRO están en sus propios libros: ábralos en una sesión de esa sucursal',
                 'and CENTRO''s is refused');
SET LOCAL search_path = public, centro, tap;
SELECT is(utransaccionid(1), (SELECT centro + 1 FROM folios), 'from CENTRO, CENTRO draws its next folio');
SELECT is(utransaccionid(777), 1::bigint, 'and a branch whose books CENTRO''s schema keeps draws its own counter''s');

SELECT * FROM finish();
ROLLBACK;
