-- A branch id the branch table does not hold (7777) is refused by every writer and reader that
-- takes one, with one message, and nothing is written: the schema lookup never falls back to the
-- session's branch. Branch 0 keeps meaning every branch where a reader offers it.
BEGIN;
SELECT plan(45);

CREATE TEMP TABLE caso (n serial, llamada text, que text);
INSERT INTO caso (llamada, que) VALUES
  -- ledger
  ($$SELECT pabreperiodo(7777, 2027, 1, 'TST')$$, 'pabreperiodo opens no books for it'),
  ($$SELECT pcierraperiodo(7777, 2027, 1, 'TST')$$, 'pcierraperiodo'),
  ($$SELECT interno.fcierraejerciciosucursal(7777, '3101', 'TST', 2027)$$, 'the year close of one branch'),
  ($$SELECT ptraspasasaldos(7777, '4301', '4302')$$, 'ptraspasasaldos'),
  ($$SELECT fnopolizasiguiente(7777, 'D', 2027, 1)$$, 'fnopolizasiguiente'),
  ($$SELECT fregistrapoliza(7777, current_date, 'D', 'PRUEBA', 'TST',
       ARRAY[ROW('1101-01', 1, 0, '', '')::tpartidapoliza, ROW('3101', 0, 1, '', '')::tpartidapoliza], 0)$$,
   'fregistrapoliza'),
  ($$SELECT ipoliza(7777, 'TST', (SELECT min(id) FROM periodo), current_date, 'D', 0, 0, 'P', 'PRUEBA')$$, 'ipoliza'),
  ($$SELECT upoliza((SELECT min(id) FROM poliza), 7777, 'TST', (SELECT min(id) FROM periodo), current_date, 'D', 0, 0,
                    'P', 'PRUEBA', 'TST')$$, 'upoliza'),
  ($$SELECT imovipoliza(7777, 0, (SELECT min(id) FROM poliza), '1101-01', 1, 0, '', '', 0)$$, 'imovipoliza'),
  ($$SELECT umovipoliza((SELECT min(id) FROM movipoliza), 7777, 0, (SELECT poliza FROM movipoliza ORDER BY id LIMIT 1),
                        '1101-01', 1, 0, '', '', 0)$$, 'umovipoliza'),
  -- treasury
  ($$SELECT ichequera(7777, '1102-01', 'TAP-7777', 'BANCO', current_date, 0, 0, 0, 0)$$, 'ichequera'),
  ($$SELECT uchequera((SELECT min(id) FROM chequera), 7777, '1102-01', 'TAP-7777', 'BANCO', current_date, 0, 0, 0, 0)$$,
   'uchequera'),
  ($$SELECT ipolizamovimiento(7777, 'TST', (SELECT min(id) FROM periodo), current_date, 'E', 0, 0, 'P', 'PRUEBA')$$,
   'ipolizamovimiento'),
  ($$SELECT imovibanco(7777, 0, 0, 'TST', 0, current_date, 0, (SELECT min(id) FROM poliza), (SELECT min(id) FROM chequera),
                       0, 0, '', '', '', 'DE')$$, 'imovibanco'),
  ($$SELECT umovibanco((SELECT min(id) FROM movibanco), 7777, 0, 0, 'TST', 0, current_date, 0, 0, 0, 0, 0, '', '', '', 'DE')$$,
   'umovibanco'),
  -- catalogues and files of a branch
  ($$SELECT iinhabil(7777, '2031-12-25', 'NAVIDAD')$$, 'iinhabil'),
  ($$SELECT uinhabil(coalesce((SELECT min(id) FROM public.inhabil), 1), 7777, '2031-12-25', 'NAVIDAD')$$, 'uinhabil'),
  ($$SELECT itablon(7777, 'ZPR', (SELECT min(id) FROM cliente), '2031-01-01', 'AVISO', 1, '2031-01-02')$$, 'itablon'),
  ($$SELECT utablon(coalesce((SELECT min(id) FROM tablon), 1), 7777, 'ZPR', (SELECT min(id) FROM cliente), '2031-01-01',
                    'AVISO', 1, '2031-01-02')$$, 'utablon'),
  ($$SELECT igrupo(7777, 'GRUPO 7777', 5, '10:00')$$, 'igrupo'),
  ($$SELECT ugrupo((SELECT min(id) FROM grupo), 7777, 'GRUPO 7777', 5, '10:00')$$, 'ugrupo'),
  ($$SELECT iusuario('TZ7', 7777, 0, 1, '', 'TAP_7777', 'OTRO', 0)$$, 'iusuario'),
  ($$SELECT iusuarioc('TZ7', 7777, 0, 1, '', 'TAP_7777', 'OTRO', 0)$$, 'iusuarioc'),
  ($$SELECT uusuario('ZPR', 7777, 0, 1, '', 'zafre_prueba', 'USUARIO DE PRUEBAS', 0)$$, 'uusuario'),
  ($$SELECT uusuarioc('ZPR', 7777, 0, 1, '', 'zafre_prueba', 'USUARIO DE PRUEBAS', 0)$$, 'uusuarioc'),
  ($$SELECT itabulacion(7777, 4, 1, 100, 100, '', '', '', 1)$$, 'itabulacion'),
  ($$SELECT utransaccionid(7777)$$, 'utransaccionid hands out no folio'),
  ($$SELECT fclaveclientesiguiente(7777)$$, 'fclaveclientesiguiente'),
  ($$SELECT fprestamosiguiente(7777, (SELECT min(clave) FROM productoa))$$, 'fprestamosiguiente'),
  ($$SELECT ucambiopassword(7777, 'ZPR', '', 'x', 'x')$$, 'ucambiopassword'),
  -- readers given one branch
  ($$SELECT * FROM fsaldosperiodo(7777, 2026, 1)$$, 'fsaldosperiodo'),
  ($$SELECT * FROM rbalance_sdoperiodo(7777, 2026, 1, 0)$$, 'a statement'),
  ($$SELECT * FROM spolizas(7777, 2026, 0, '', '')$$, 'spolizas'),
  ($$SELECT * FROM smovibanco(7777, 2026, 0, '', '')$$, 'smovibanco'),
  ($$SELECT * FROM rmovstesoreria(2026, 1, '1102-01', 7777)$$, 'rmovstesoreria'),
  ($$SELECT * FROM rcortecajaresumen(7777, '2026-01-01', '')$$, 'a report over the branch schemas'),
  ($$SELECT * FROM sprestamogrid(7777, 2026, 1)$$, 'sprestamogrid'),
  ($$SELECT * FROM ractusuario(7777, '2026-01-01', '2026-01-31', '<TODOS>')$$, 'ractusuario'),
  ($$SELECT * FROM sprocesarvencimientos(7777)$$, 'sprocesarvencimientos'),
  ($$SELECT * FROM fsimuladorprestamo(7777, (SELECT min(clave) FROM productoa), 1000, 12, 0, '2026-01-01', 0)$$,
   'fsimuladorprestamo'),
  ($$SELECT * FROM fsimuladorcaptacion(7777, 'X', 1000, 30, '2026-01-01', 0)$$, 'fsimuladorcaptacion');

-- What the writers above could touch, counted before and after.
CREATE FUNCTION tap.filas() RETURNS bigint[] LANGUAGE sql AS $$
  SELECT ARRAY[(SELECT count(*) FROM periodo), (SELECT count(*) FROM poliza), (SELECT count(*) FROM movipoliza),
               (SELECT count(*) FROM consecutivopoliza), (SELECT count(*) FROM chequera), (SELECT count(*) FROM movibanco),
               (SELECT count(*) FROM public.inhabil), (SELECT count(*) FROM tablon), (SELECT count(*) FROM grupo),
               (SELECT count(*) FROM public.usuario), (SELECT count(*) FROM tabulacion),
               (SELECT count(*) FROM public.foliotransaccion), (SELECT count(*) FROM contadorcliente),
               (SELECT sum(ultimatransaccion)::bigint FROM public.sucursal)];
$$;
CREATE TEMP TABLE antes AS SELECT tap.filas() AS filas;

SELECT throws_ok(c.llamada, 'P0001', 'La sucursal 7777 no existe en el catálogo de sucursales: elija una sucursal registrada',
                 c.que || ': a branch not in the branch table is refused')
  FROM caso c ORDER BY c.n;

SELECT is(tap.filas(), (SELECT filas FROM antes), 'nothing was written');
SELECT is(interno.fesquemadesucursal(1), 'centro', 'a registered branch is looked up in its schema');

-- Branch 0 is still every branch for the readers that offer it.
SELECT lives_ok($$SELECT * FROM spolizas(0, 2026, 0, '', ''); SELECT * FROM sprestamogrid(0, 2026, 1);
                  SELECT * FROM sprocesarvencimientos(0);
                  SELECT * FROM rcortecajaresumen(0, '2026-01-01', ''); SELECT * FROM smovibanco(0, 2026, 0, '', '')$$,
                'branch 0 reads every branch');
SELECT throws_ok($$SELECT pabreperiodo(0, 2027, 1, 'TST')$$, 'P0001', 'No ha especificado la sucursal',
                 'a writer needs one branch');

SELECT * FROM finish();
ROLLBACK;
