-- The ledger's rules: a sound chart of accounts, periods opened and closed in order with their
-- balances kept, vouchers numbered without gaps, refused when they do not balance or when their
-- period is closed, cancelled and copied. Branch 9001 of the demo schema, years 2050-2051.
BEGIN;
SELECT plan(84);

-- tap.sucursalprueba(ids…): throwaway branches whose books the session's schema keeps.
\ir apoyo/sucursal_prueba.sql
SELECT tap.sucursalprueba(9001);

-- Commit-time checks fire here instead of at a COMMIT the test never reaches.
CREATE FUNCTION tap.al_confirmar(p_sql text) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  EXECUTE p_sql;
  SET CONSTRAINTS ALL IMMEDIATE;
  SET CONSTRAINTS ALL DEFERRED;
END;
$$;

CREATE FUNCTION tap.partidas(VARIADIC p text[]) RETURNS tpartidapoliza[] LANGUAGE sql AS $$
  SELECT array_agg(ROW(p[i], p[i + 1]::numeric, p[i + 2]::numeric, '', '')::tpartidapoliza ORDER BY i)
    FROM generate_series(1, array_length(p, 1), 3) i;
$$;

CREATE FUNCTION tap.saldo(p_cuenta text, p_ejercicio integer, p_periodo integer) RETURNS numeric LANGUAGE sql AS $$
  SELECT saldofinal FROM fsaldosperiodo(9001, p_ejercicio, p_periodo) WHERE cuenta = p_cuenta::char(40);
$$;

-- ---------------------------------------------------------------------------------------------
-- Chart of accounts
-- ---------------------------------------------------------------------------------------------
SELECT lives_ok($$SELECT * FROM icatalogo('T900      ','<NINGUNA>','PRUEBAS    ',0,0,0,0,1,CURRENT_DATE)$$,
                'a root account is added the way the client sends it (padded, "<NINGUNA>")');
SELECT lives_ok($$SELECT * FROM icatalogo('T900-01','T900','DETALLE',0,0,1,0,1,CURRENT_DATE)$$, 'and a posting account below it');
SELECT results_eq($$SELECT cuenta::text, btrim(cuentapadre), nombre::text, nivel FROM scatalogo('T900-01')$$,
                  $$VALUES ('T900-01', 'T900', 'DETALLE', 2)$$, 'the level follows the tree');
SELECT is((SELECT cuentapadre::text FROM scatalogo('T900')), '<NINGUNA>', 'a root reads "<NINGUNA>" as its parent');
SELECT is((SELECT octet_length(cuenta) FROM scatalogo('T900') c), 40, 'account numbers come back blank-padded to 40');

SELECT throws_ok($$SELECT icatalogo('T900-01-A','T900-01','BAJO AFECTABLE',0,0,1,0,1,CURRENT_DATE)$$, 'P0001',
                 'La cuenta T900-01 es afectable y no puede acumular otras cuentas: elija una cuenta acumulable',
                 'a posting account is a leaf');
SELECT throws_ok($$SELECT icatalogo('T9 00','<NINGUNA>','CON ESPACIO',0,0,0,0,1,CURRENT_DATE)$$, 'P0001',
                 'El número de cuenta "T9 00" no puede llevar espacios', 'an account number has no blanks');
SELECT throws_ok($$SELECT icatalogo('T900','<NINGUNA>','OTRA',0,0,0,0,1,CURRENT_DATE)$$, 'P0001',
                 'La cuenta T900 ya existe en el catálogo', 'an account is added once');
SELECT throws_ok($$SELECT icatalogo('T901','T999','SIN PADRE',0,0,1,0,1,CURRENT_DATE)$$, 'P0001',
                 'La cuenta acumuladora T999 no existe en el catálogo', 'its parent must exist');
SELECT throws_ok($$SELECT ucatalogo('T900','<NINGUNA>','PRUEBAS',0,0,1,0,1,CURRENT_DATE)$$, 'P0001',
                 'La cuenta T900 tiene subcuentas: una cuenta afectable no puede tenerlas',
                 'an account with subaccounts cannot become a posting one');
SELECT throws_ok($$SELECT ucatalogo('T900','T900-01','PRUEBAS',0,0,0,0,1,CURRENT_DATE)$$, 'P0001', NULL,
                 'an account cannot accumulate into its own subaccount');
SELECT lives_ok($$SELECT icatalogo('T902','<NINGUNA>','OTRA RAÍZ',0,0,0,0,1,CURRENT_DATE);
                  SELECT ucatalogo('T900','T902','PRUEBAS MOVIDAS',0,0,0,0,1,CURRENT_DATE)$$, 'an account moves to another parent');
SELECT results_eq($$SELECT btrim(cuenta), nivel FROM scatalogo(NULL) WHERE cuenta::text LIKE 'T90%' ORDER BY 1$$,
                  $$VALUES ('T900', 2), ('T900-01', 3), ('T902', 1)$$, 'and its whole branch of the tree follows it');
SELECT is((SELECT count(*)::int FROM scatalogolike('pruebas mov')), 1, 'the account search matches names in any case');
SELECT is((SELECT count(*)::int FROM scatalogolike('T90')), 3, 'and numbers by their beginning');
SELECT is((SELECT array_agg(btrim(cuenta) ORDER BY cuenta) FROM (
             SELECT cuenta FROM scatalogolike('T9_') UNION ALL SELECT cuenta FROM scatalogolike('%MOVIDAS')
             UNION ALL SELECT cuenta FROM scatalogolike('  detalle ')) x),
          ARRAY['T900-01'], '% and _ are searched as typed, and blanks around the text do not count');
-- Texts of one or two characters take the search without the indexes: the same matches.
SELECT is((SELECT array_agg(btrim(cuenta) ORDER BY cuenta) FROM (
             SELECT cuenta FROM scatalogolike('T9') UNION ALL SELECT cuenta FROM scatalogolike(' vi ')) x
            WHERE cuenta::text LIKE 'T9%'),
          ARRAY['T900', 'T900', 'T900-01', 'T902'], 'a short text finds numbers by their beginning and names in any case');
SELECT throws_ok($$SELECT dcatalogoc('T900')$$, 'P0001', 'La cuenta T900 tiene subcuentas: borre primero sus subcuentas',
                 'an account with subaccounts is not deleted');

-- The "c" twins reach every branch schema; the plain ones only the session's.
SET ROLE zafre_owner;
SELECT interno.fcreaesquemasucursal('prueba_contab') \g /dev/null
RESET ROLE;
SELECT ok('prueba_contab' IN (SELECT interno.fesquemassucursal()), 'a second branch, with its chart');
SELECT is(icatalogoc('T950','<NINGUNA>','EN TODAS',0,0,1,0,1,CURRENT_DATE), (SELECT count(*)::int FROM interno.fesquemassucursal()),
          'icatalogoc writes every branch');
SELECT is((SELECT count(*)::int FROM prueba_contab.catalogo WHERE cuenta = 'T950'), 1, 'the other branch has the account');
SELECT lives_ok($$SELECT ucatalogoc('T950','<NINGUNA>','CAMBIADA EN TODAS',0,0,1,0,1,CURRENT_DATE)$$, 'ucatalogoc changes it');
SELECT is((SELECT nombre::text FROM prueba_contab.catalogo WHERE cuenta = 'T950'), 'CAMBIADA EN TODAS', 'in every branch');
SELECT lives_ok($$SELECT icatalogo('T951','<NINGUNA>','SOLO AQUÍ',0,0,1,0,1,CURRENT_DATE)$$, 'icatalogo writes the session''s branch');
SELECT is((SELECT count(*)::int FROM prueba_contab.catalogo WHERE cuenta = 'T951'), 0, 'and no other');
SELECT is(dcatalogoc('T950'), (SELECT count(*)::int FROM interno.fesquemassucursal()), 'dcatalogoc deletes it from every branch');
SELECT throws_ok($$SELECT dcatalogoc('T950')$$, 'P0001', 'La cuenta T950 no existe en el catálogo', 'a missing account is said so');

-- ---------------------------------------------------------------------------------------------
-- Periods
-- ---------------------------------------------------------------------------------------------
SELECT lives_ok($$SELECT * FROM pabreperiodo(9001, 2050, 11, 'TST')$$, 'the first period of a branch may be any month');
SELECT throws_ok($$SELECT pabreperiodo(9001, 2051, 2, 'TST')$$, 'P0001',
                 'Los periodos se abren en orden: el siguiente periodo a abrir es 12/2050', 'the next ones open in order');
SELECT lives_ok($$SELECT pabreperiodo(9001, 2050, 12, 'TST'); SELECT pabreperiodo(9001, 2051, 1, 'TST');
                  SELECT pabreperiodo(9001, 2051, 2, 'TST')$$, 'across the year end');
SELECT throws_ok($$SELECT pabreperiodo(9001, 2050, 12, 'TST')$$, 'P0001', 'El periodo 12/2050 ya está abierto',
                 'an open period is not opened twice');
SELECT results_eq($$SELECT periodoid > 0, estatus FROM speriodos(2050, 12) WHERE sucursal = 9001$$,
                  $$VALUES (true, 1)$$, 'the period list shows the branch''s period open');
SELECT results_eq($$SELECT periodoid, estatus FROM speriodos(2052, 1) WHERE sucursal = 9001$$,
                  $$VALUES (0, 0)$$, 'and a month not opened with no period');

-- Vouchers: November 2050 gets the first ones.
SELECT is(fnopolizasiguiente(9001, 'D', 2050, 11), 1, 'the first number of a series is 1');
SELECT is(fregistrapoliza(9001, '2050-11-03', 'D', 'APORTACIÓN', 'TST',
                          tap.partidas('1101-01', '1000', '0', '3101', '0', '1000')) > 0, true, 'a balanced voucher is written');
SELECT is(fnopolizasiguiente(9001, 'Diario', 2050, 11), 2, 'the series moves on');
SELECT is(fnopolizasiguiente(9001, 'E', 2050, 11), 1, 'each type has its own series');
SELECT is(fnopolizasiguiente(9001, 'D', 2050, 12), 1, 'and each month');
SELECT throws_ok($$SELECT fnopolizasiguiente(9001, 'X', 2050, 11)$$, 'P0001', NULL, 'an unknown type is refused');

-- The client's own sequence: header, lines one by one, the balance check.
CREATE TEMP TABLE pz AS
  SELECT ipoliza(9001, 'TST', (SELECT id FROM fperiodoid(9001, 2050, 11)), '2050-11-05', 'D', 2, 2, 'P', 'DEPÓSITO') AS id;
SELECT is((SELECT numero FROM spoliza((SELECT id FROM pz))), 2, 'ipoliza takes the proposed number');
SELECT lives_ok($$SELECT imovipoliza(9001, 0, (SELECT id FROM pz), '1101-01', 100.000000, 0.000000, 'R', 'C', 0);
                  SELECT imovipoliza(9001, 0, (SELECT id FROM pz), '2101-01', 0.000000, 100.010000, 'R', 'C', 0)$$,
                'lines are added');
SELECT is(fcuadrada((SELECT id FROM pz)), 0, 'a voucher off by one cent does not balance');
SELECT throws_ok($$SELECT tap.al_confirmar('SELECT 1')$$, 'P0001',
                 'No puede registrarse una poliza descuadrada: la póliza D-2 tiene cargos 100.00 y abonos 100.01',
                 'and cannot be committed, whoever wrote it');
SELECT lives_ok($$SELECT umovipoliza((SELECT min(id) FROM movipoliza WHERE poliza = (SELECT id FROM pz)), 9001, 0,
                  (SELECT id FROM pz), '1101-01', 100.01, 0, 'R', 'C', 0)$$, 'a line is corrected');
SELECT is(fcuadrada((SELECT id FROM pz)), 1, 'debits equal to credits to the cent balance');
SELECT lives_ok($$SELECT tap.al_confirmar('SELECT 1')$$, 'and the voucher commits');
SELECT throws_ok($$SELECT imovipoliza(9001, 0, (SELECT id FROM pz), '1101', 5, 0, '', '', 0)$$, 'P0001',
                 E'La cuenta 1101 no es afectable.\nDebe seleccionar una cuenta afectable.', 'a summary account takes no lines');
SELECT throws_ok($$SELECT upoliza((SELECT id FROM pz), 9001, 'TST', (SELECT id FROM fperiodoid(9001, 2050, 12)),
                  '2050-12-05', 'D', 2, 2, 'P', 'MOVIDA', 'TST')$$, 'P0001',
                 'No puede cambiar el tipo ni el mes de la póliza D-2: cancélela y registre una nueva',
                 'a voucher keeps the month of its number');

-- A proposed number another writer took meanwhile: the voucher gets the next one, no repeat.
CREATE TEMP TABLE tarde AS
  SELECT ipoliza(9001, 'TST', (SELECT id FROM fperiodoid(9001, 2050, 11)), '2050-11-06', 'D', 2, 2, 'P', 'TARDE') AS id;
SELECT is((SELECT numero FROM spoliza((SELECT id FROM tarde))), 3, 'a number already taken is not repeated');
SELECT throws_ok($$SELECT tap.al_confirmar('SELECT 1')$$, 'P0001', 'La póliza D-3 no tiene partidas: capture al menos un cargo y un abono',
                 'a voucher without lines does not commit');

SELECT throws_ok($$SELECT fregistrapoliza(9001, '2050-11-07', 'D', 'DESCUADRADA', 'TST',
                   tap.partidas('1101-01', '10', '0', '3101', '0', '9'))$$, 'P0001',
                 'No puede registrarse una poliza descuadrada: cargos 10.00, abonos 9.00', 'the engines'' writer refuses it too');
SELECT throws_ok($$SELECT fregistrapoliza(9001, '2053-01-07', 'D', 'SIN PERIODO', 'TST',
                   tap.partidas('1101-01', '10', '0', '3101', '0', '10'))$$, 'P0001',
                 'No se encontro el periodo para la fecha especificada, Verifique !!! (07/01/2053)', 'and a date without period');

-- Balances: closing keeps what an open period computes, cancelling leaves them as before.
CREATE TEMP TABLE vivo AS SELECT * FROM fsaldosperiodo(9001, 2050, 11);
SELECT is(tap.saldo('1101-01', 2050, 11), 1100.01, 'an open period adds up its lines');
SELECT is(tap.saldo('1000', 2050, 11), 1100.01, 'summary accounts add up their subaccounts');
SELECT lives_ok($$SELECT pcierraperiodo(9001, 2050, 11, 'TST')$$, 'a period is closed');
SELECT results_eq($$SELECT * FROM fsaldosperiodo(9001, 2050, 11)$$, $$SELECT * FROM vivo$$,
                  'its kept balances are what it added up while open');
-- A period closed before the summary accounts were kept gets them from its posting accounts.
DELETE FROM saldoresumen WHERE periodo = (SELECT id FROM fperiodoid(9001, 2050, 11));
SELECT interno.fguardasaldosresumen((SELECT id FROM fperiodoid(9001, 2050, 11)));
SELECT results_eq($$SELECT * FROM fsaldosperiodo(9001, 2050, 11)$$, $$SELECT * FROM vivo$$,
                  'summary accounts kept afterwards add up the same');
SELECT throws_ok($$SELECT fregistrapoliza(9001, '2050-11-20', 'D', 'TARDE', 'TST', tap.partidas('1101-01', '1', '0', '3101', '0', '1'))$$,
                 'P0001', 'El periodo 11/2050 está cerrado: no se pueden registrar ni modificar pólizas en él',
                 'a closed period takes no voucher');
SELECT throws_ok($$SELECT pcancelapoliza((SELECT id FROM pz), 'TST')$$, 'P0001',
                 'El periodo 11/2050 está cerrado: no se pueden registrar ni modificar pólizas en él',
                 'nor a cancellation of one of its vouchers');
SELECT throws_ok($$SELECT pcierraperiodo(9001, 2051, 1, 'TST')$$, 'P0001',
                 'Los periodos se cierran en orden: cierre antes el periodo 12/2050', 'periods close in order');

SELECT lives_ok($$SELECT fregistrapoliza(9001, '2051-01-10', 'E', 'GASTO', 'TST', tap.partidas('5402', '40', '0', '1101-01', '0', '40'))$$,
                'January of the next year takes a voucher while December is still open');
SELECT is(tap.saldo('1101-01', 2051, 1), 1060.01, 'its balances start from the last closed period and add the lines since');

CREATE TEMP TABLE antes AS SELECT * FROM fsaldosperiodo(9001, 2051, 2);
CREATE TEMP TABLE pc AS SELECT fregistrapoliza(9001, '2051-02-01', 'I', 'COBRO', 'TST',
                                               tap.partidas('1101-01', '250.50', '0', '4101', '0', '250.50')) AS id;
SELECT is(tap.saldo('1101-01', 2051, 2), 1310.51, 'a voucher moves the balances');
SELECT is(pcancelapoliza((SELECT id FROM pc), 'TST'), 1, 'it is cancelled');
SELECT results_eq($$SELECT * FROM fsaldosperiodo(9001, 2051, 2)$$, $$SELECT * FROM antes$$,
                  'and the balances are as before it');

-- A voucher another area wrote is taken back by that area only: cancelled here too, a cash folio
-- would be reversed twice (here, then at the cash desk).
CREATE TEMP TABLE ajena AS
  SELECT (SELECT poliza FROM foliocaja WHERE foliocancelado IS NULL AND estatus = 1 AND poliza IS NOT NULL
           ORDER BY folio DESC LIMIT 1) AS folio,
         (SELECT poliza FROM foliocaja WHERE foliocancelado IS NOT NULL AND poliza IS NOT NULL
           ORDER BY folio DESC LIMIT 1) AS cancelacion;
SELECT throws_like($$SELECT pcancelapoliza((SELECT folio FROM ajena), 'TST')$$,
                   'La póliza %-% es del folio % de caja: cancele el folio en la caja ("Cancelar Folio"), que cancela también su póliza',
                   'a cash folio''s voucher is cancelled only by cancelling the folio');
SELECT throws_like($$SELECT pcancelapoliza((SELECT cancelacion FROM ajena), 'TST')$$,
                   'La póliza %-% es de la cancelación del folio % de caja (folio %): no puede cancelarse ni modificarse',
                   'nor is the voucher of a folio''s cancellation');
SELECT throws_like($$SELECT upoliza(z.id, z.sucursal, z.serie, z.periodo, z.fecha, z.tipo, z.numero, z.numerointerno,
                                     z.tipointerno, 'OTRO CONCEPTO', 'TST') FROM poliza z WHERE z.id = (SELECT folio FROM ajena)$$,
                   'La póliza %-% es del folio % de caja%', 'nor is its header changed behind the folio');
SELECT is((SELECT estatus FROM poliza WHERE id = (SELECT folio FROM ajena)), 1::smallint, 'and the folio''s voucher stands');

-- A copy is a new voucher in its date's open period, numbered there.
CREATE TEMP TABLE copia AS SELECT pcopiapoliza((SELECT id FROM pc), 'CPY', '2051-02-15') AS id;
SELECT results_eq($$SELECT z.tipo::text, z.numero, z.fecha, z.serie::text, z.concepto::text
                      FROM spoliza((SELECT id FROM copia)) z$$,
                  $$VALUES ('I', 2, date '2051-02-15', 'CPY', 'COBRO')$$, 'a cancelled voucher is copied with a new number');

SELECT lives_ok($$SELECT pcierraperiodo(9001, 2050, 12, 'TST'); SELECT pcierraperiodo(9001, 2051, 1, 'TST')$$,
                'the remaining periods close in order');
-- What each closed month's year has moved up to it, against its kept months added up (a summary
-- account's total, else the posting account's own): November and December add up, January starts
-- the next year again.
SELECT results_eq(
  format($$SELECT btrim(cuenta), cargos, abonos FROM saldoacumulado
            WHERE periodo = (SELECT id FROM fperiodoid(9001, %1$s, %2$s)) ORDER BY cuenta$$, e, m),
  format($$SELECT btrim(x.cuenta), sum(x.cargos), sum(x.abonos)
             FROM periodo q
            CROSS JOIN LATERAL (SELECT r.cuenta, r.cargos, r.abonos FROM saldoresumen r WHERE r.periodo = q.id
                                UNION ALL
                                SELECT s.cuenta, s.cargos, s.abonos FROM saldo s
                                 WHERE s.periodo = q.id
                                   AND NOT EXISTS (SELECT 1 FROM saldoresumen r WHERE r.periodo = q.id AND r.cuenta = s.cuenta)) x
            WHERE q.sucursal = 9001 AND q.ejercicio = %1$s AND q.periodo <= %2$s
            GROUP BY x.cuenta HAVING sum(x.cargos) <> 0 OR sum(x.abonos) <> 0 ORDER BY x.cuenta$$, e, m),
  format('the close of %s/%s keeps what its year moved up to it', m, e))
  FROM (VALUES (2050, 11), (2050, 12), (2051, 1)) v(e, m);
SELECT throws_ok($$SELECT pabreperiodo(9001, 2050, 12, 'TST')$$, 'P0001',
                 'Los periodos se reabren del último al primero: reabra antes el periodo 1/2051',
                 'only the last closed period reopens');
CREATE TEMP TABLE enero AS SELECT * FROM fsaldosperiodo(9001, 2051, 1);
SELECT lives_ok($$SELECT pabreperiodo(9001, 2051, 1, 'TST')$$, 'the last closed period reopens');
SELECT is((SELECT count(*) FROM saldoresumen WHERE periodo = (SELECT id FROM fperiodoid(9001, 2051, 1))), 0::bigint,
          'reopening drops the summary accounts'' kept balances with the others');
SELECT is((SELECT count(*) FROM saldoacumulado WHERE periodo = (SELECT id FROM fperiodoid(9001, 2051, 1))), 0::bigint,
          'and what its year had moved up to it');
SELECT results_eq($$SELECT * FROM fsaldosperiodo(9001, 2051, 1)$$, $$SELECT * FROM enero$$,
                  'and the period open again adds up what it kept while closed');

-- The voucher list: a month read in its order (date, type, number) with the cancelled marked, the
-- filters by type and series, a whole year in the same order as plain SQL gives it.
SELECT results_eq($$SELECT tipo::text, numero, fecha, concepto FROM spolizas(9001, 2051, 2, '', '')$$,
                  $$VALUES ('I', 1, date '2051-02-01', '*** CANCELADA *** COBRO'), ('I', 2, date '2051-02-15', 'COBRO')$$,
                  'a month lists its vouchers in order, the cancelled one marked');
SELECT results_eq($$SELECT tipo::text, numero, serie::text FROM spolizas(9001, 2051, 0, ' CPY ', 'i')$$,
                  $$VALUES ('I', 2, 'CPY')$$, 'a series and a type narrow the list');
SELECT results_eq($$SELECT id, fecha, tipo, numero FROM spolizas(9001, 2050, 0, '', '<')$$,
                  $$SELECT z.id, z.fecha, z.tipo, z.numero FROM poliza z JOIN periodo q ON q.id = z.periodo
                     WHERE z.sucursal = 9001 AND q.ejercicio = 2050 ORDER BY z.fecha, z.tipo, z.numero$$,
                  'a whole year comes in the same order');
SELECT is_empty($$SELECT * FROM spolizas(9001, 2052, 5, '', '')$$, 'a month without a period lists nothing');
SELECT is(current_setting('enable_sort'), 'on', 'a month''s list leaves the session''s planner settings as they were');

SELECT * FROM finish();
ROLLBACK;
