-- The fiscal-year close and the balance transfer: what the close books and keeps, what it
-- refuses, and a transfer that empties one account into another. Each year-close case has its
-- own year (2060 onwards) and branches of the demo schema numbered from 9101.
BEGIN;
SELECT plan(90);

-- tap.sucursalprueba(ids…): throwaway branches whose books the session's schema keeps.
\ir apoyo/sucursal_prueba.sql
SELECT tap.sucursalprueba(VARIADIC ARRAY(SELECT generate_series(9101, 9199)));

CREATE FUNCTION tap.partidas(VARIADIC p text[]) RETURNS tpartidapoliza[] LANGUAGE sql AS $$
  SELECT array_agg(ROW(p[i], p[i + 1]::numeric, p[i + 2]::numeric, '', '')::tpartidapoliza ORDER BY i)
    FROM generate_series(1, array_length(p, 1), 3) i;
$$;

CREATE FUNCTION tap.saldo(p_sucursal integer, p_cuenta text, p_ejercicio integer, p_periodo integer) RETURNS numeric
LANGUAGE sql AS $$
  SELECT saldofinal FROM fsaldosperiodo(p_sucursal, p_ejercicio, p_periodo) WHERE cuenta = p_cuenta::char(40);
$$;

-- The rows a closed period keeps, posting and summary: a summary row left at zero by a later
-- voucher is the same as none.
CREATE FUNCTION tap.guardado(p_sucursal integer, p_ejercicio integer, p_periodo integer) RETURNS text
LANGUAGE sql AS $$
  SELECT string_agg(format('%s %s %s %s %s %s', x.tabla, btrim(x.cuenta), x.inicial, x.cargos, x.abonos, x.final),
                    ',' ORDER BY x.tabla, x.cuenta)
    FROM periodo q
   CROSS JOIN LATERAL (
          SELECT 's' AS tabla, s.cuenta, s.inicial, s.cargos, s.abonos, s.final FROM saldo s WHERE s.periodo = q.id
          UNION ALL
          SELECT 'r', s.cuenta, s.inicial, s.cargos, s.abonos, s.final FROM saldoresumen s
           WHERE s.periodo = q.id AND (s.inicial <> 0 OR s.cargos <> 0 OR s.abonos <> 0 OR s.final <> 0)) x
   WHERE q.sucursal = p_sucursal AND q.ejercicio = p_ejercicio AND q.periodo = p_periodo;
$$;

-- One case per row: the year's income and expenses, how its books stand when the year is closed,
-- the account the close is asked to use, and the refusal expected (none: the close goes through).
CREATE TEMP TABLE caso (
  n integer, nombre text, ingresos numeric, gastos numeric, diciembre_abierto boolean, cuenta text,
  llamadas integer, enero text, error text);
INSERT INTO caso VALUES
  (1, 'profit',                      3000, 1200, false, '3204',    1, 'abierto', NULL),
  (2, 'loss',                         500, 2000, false, '3204',    1, 'abierto', NULL),
  (3, 'zero result',                  700,  700, false, '3204',    1, 'abierto', NULL),
  (4, 'December open',               3000, 1200, true,  '3204',    1, 'abierto',
      'La sucursal 9154 tiene abierto el periodo 12/2068: ciérrelo antes de cerrar el ejercicio'),
  (5, 'a non-equity account',        3000, 1200, false, '1101-01', 1, 'abierto',
      'La cuenta 1101-01 no es de capital: el resultado del ejercicio se lleva a una cuenta de capital'),
  (6, 'a summary account',           3000, 1200, false, '3200',    1, 'abierto',
      E'La cuenta 3200 no es afectable.\nDebe seleccionar una cuenta afectable.'),
  (7, 'two calls in one transaction',1000,    0, false, '3204',    2, 'abierto', NULL),
  (8, 'next January closed',         2500,  800, false, '3204',    1, 'cerrado', NULL),
  (9, 'no income nor expenses',         0,    0, false, '3204',    1, 'no',      NULL),
  (10, 'December never opened',       3000,    0, NULL,  '3204',    1, 'no',
      'La sucursal 9110 no ha abierto el periodo 12/2080: ábralo y ciérrelo antes de cerrar el ejercicio');

-- The books of a case: November and December of its year with capital, income and expenses
-- (two income accounts, so that the close has several lines), January of the next year as the
-- case says (with income of its own when closed), and December closed unless the case keeps it
-- open (or, NULL, never opens it: November closed, the year's last eleven months look closed).
CREATE FUNCTION tap.libros_cierre(p_sucursal integer, p_anio integer, c caso) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  PERFORM pabreperiodo(p_sucursal, p_anio, 11, 'TST');
  IF c.diciembre_abierto IS NOT NULL THEN
    PERFORM pabreperiodo(p_sucursal, p_anio, 12, 'TST');
  END IF;
  PERFORM fregistrapoliza(p_sucursal, make_date(p_anio, 11, 2), 'I', 'APORTACIÓN', 'TST',
                          tap.partidas('1101-01', '10000', '0', '3101', '0', '10000'));
  IF c.ingresos > 0 THEN
    PERFORM fregistrapoliza(p_sucursal, make_date(p_anio, 11, 20), 'I', 'INTERESES', 'TST',
                            tap.partidas('1101-01', c.ingresos::text, '0', '4101', '0', (c.ingresos - 100)::text,
                                         '4302', '0', '100'));
  END IF;
  IF c.gastos > 0 THEN
    PERFORM fregistrapoliza(p_sucursal, make_date(p_anio, 12, 31), 'E', 'RENTA', 'TST',
                            tap.partidas('5402', c.gastos::text, '0', '1101-01', '0', c.gastos::text));
  END IF;
  PERFORM pcierraperiodo(p_sucursal, p_anio, 11, 'TST');
  IF NOT coalesce(c.diciembre_abierto, true) THEN
    PERFORM pcierraperiodo(p_sucursal, p_anio, 12, 'TST');
  END IF;
  IF c.enero <> 'no' THEN
    PERFORM pabreperiodo(p_sucursal, p_anio + 1, 1, 'TST');
  END IF;
  IF c.enero = 'cerrado' THEN
    PERFORM fregistrapoliza(p_sucursal, make_date(p_anio + 1, 1, 15), 'I', 'INTERESES DE ENERO', 'TST',
                            tap.partidas('1101-01', '300', '0', '4101', '0', '300'));
    PERFORM pcierraperiodo(p_sucursal, p_anio + 1, 1, 'TST');
  END IF;
END;
$$;

CREATE FUNCTION tap.casos_cierre() RETURNS SETOF text LANGUAGE plpgsql AS $$
DECLARE
  c caso;
  v_b integer;
  v_otra integer;
  v_anio integer;
  v_n integer;
  v_cerradas integer;
  v_antes numeric;
  v_enero text;
  v_guardado text;
BEGIN
  FOR c IN SELECT * FROM caso ORDER BY n LOOP
    v_b := 9100 + c.n;
    v_anio := 2060 + 2 * c.n;
    PERFORM tap.libros_cierre(v_b, v_anio, c);
    IF coalesce(c.diciembre_abierto, false) THEN
      -- The branch still open is another one: the call is refused for both.
      v_otra := v_b + 50;
      PERFORM tap.libros_cierre(v_otra, v_anio, c);
      PERFORM pcierraperiodo(v_b, v_anio, 12, 'TST');
    END IF;

    IF c.error IS NOT NULL THEN
      RETURN NEXT throws_ok(format('SELECT pcierraejercicio(%L, %L, %s)', c.cuenta, 'TST', v_anio), 'P0001', c.error,
                            c.nombre || ': the close is refused with its message');
      RETURN NEXT is((SELECT count(*)::int FROM periodo WHERE ejercicio = v_anio AND periodo = 13), 0,
                     c.nombre || ': no branch gets its closing period');
      RETURN NEXT is((SELECT count(*)::int FROM poliza WHERE concepto LIKE 'CIERRE DEL EJERCICIO%' AND fecha = make_date(v_anio, 12, 31)),
                     0, c.nombre || ': and no closing voucher is left');
      CONTINUE;
    END IF;

    v_antes := coalesce(tap.saldo(v_b, c.cuenta, v_anio, 12), 0);
    IF c.enero = 'cerrado' THEN
      v_enero := (SELECT string_agg(format('%s|%s|%s', btrim(cuenta), saldoinicial, saldofinal), ',' ORDER BY cuenta)
                    FROM fsaldosperiodo(v_b, v_anio + 1, 1));
    END IF;
    v_cerradas := 0;
    FOR i IN 1..c.llamadas LOOP
      v_n := pcierraejercicio(c.cuenta, 'TST', v_anio);
      v_cerradas := v_cerradas * 10 + v_n;
    END LOOP;
    RETURN NEXT is(v_cerradas, CASE c.llamadas WHEN 1 THEN 1 ELSE 10 END,
                   c.nombre || ': the branch is closed once, a second call finds nothing to close');
    RETURN NEXT is((SELECT count(*)::int FROM fsaldosperiodo(v_b, v_anio, 13) WHERE rubro IN (3, 4) AND saldofinal <> 0), 0,
                   c.nombre || ': every income and expense account ends the closing period at zero');
    RETURN NEXT is(coalesce(tap.saldo(v_b, c.cuenta, v_anio, 13), 0) - v_antes, c.ingresos - c.gastos,
                   c.nombre || ': the equity account moves by exactly the result');
    RETURN NEXT is((SELECT sum(s.final) FROM saldo s JOIN periodo p ON p.id = s.periodo
                     WHERE p.sucursal = v_b AND p.clave = v_anio * 100 + 13), 0::numeric,
                   c.nombre || ': debits equal credits over all accounts after the close');
    RETURN NEXT is((SELECT string_agg(format('%s %s %s', z.tipo, z.serie, z.concepto), ',') FROM poliza z
                     JOIN periodo p ON p.id = z.periodo WHERE p.sucursal = v_b AND p.periodo = 13),
                   CASE WHEN c.ingresos + c.gastos > 0 THEN 'D TST CIERRE DEL EJERCICIO ' || v_anio END,
                   c.nombre || ': one journal voucher of the series, when there is a result to close');
    RETURN NEXT results_eq(format('SELECT periodo, estatus FROM speriodocierreejercicio(%s) WHERE sucursal = %s', v_anio, v_b),
                           'VALUES (13, 0)', c.nombre || ': the year shows its closing period, closed');
    RETURN NEXT throws_ok(format('SELECT pabreperiodo(%s, %s, 12, %L)', v_b, v_anio, 'TST'), 'P0001',
                          format('El ejercicio %s está cerrado: sus periodos no pueden abrirse ni cerrarse', v_anio),
                          c.nombre || ': a period of the closed year does not reopen');
    IF c.enero = 'no' THEN
      RETURN NEXT throws_ok(format('SELECT pabreperiodo(%s, %s, 2, %L)', v_b, v_anio + 1, 'TST'), 'P0001',
                            format('Los periodos se abren en orden: el siguiente periodo a abrir es 1/%s', v_anio + 1),
                            c.nombre || ': the period after the closing period is January');
      PERFORM pabreperiodo(v_b, v_anio + 1, 1, 'TST');
    END IF;
    RETURN NEXT set_eq(format('SELECT cuenta, saldoinicial FROM fsaldosperiodo(%s, %s, 1)', v_b, v_anio + 1),
                       format('SELECT cuenta, saldofinal FROM fsaldosperiodo(%s, %s, 13)', v_b, v_anio),
                       c.nombre || ': January opens with the closing period''s balances, account by account');
    IF c.enero = 'cerrado' THEN
      -- What January kept while closed, once the close added to it, is what it adds up open again.
      v_enero := (SELECT string_agg(format('%s|%s|%s', btrim(cuenta), saldoinicial, saldofinal), ',' ORDER BY cuenta)
                    FROM fsaldosperiodo(v_b, v_anio + 1, 1));
      v_guardado := tap.guardado(v_b, v_anio + 1, 1);
      PERFORM pabreperiodo(v_b, v_anio + 1, 1, 'TST');
      RETURN NEXT is((SELECT string_agg(format('%s|%s|%s', btrim(cuenta), saldoinicial, saldofinal), ',' ORDER BY cuenta)
                        FROM fsaldosperiodo(v_b, v_anio + 1, 1)), v_enero,
                     c.nombre || ': the closed January''s kept balances, posting and summary, carry the close');
      RETURN NEXT is(tap.saldo(v_b, '4101', v_anio + 1, 1), 300::numeric,
                     c.nombre || ': and its income is its own month''s only');
      PERFORM pcierraperiodo(v_b, v_anio + 1, 1, 'TST');
      RETURN NEXT is(tap.guardado(v_b, v_anio + 1, 1), v_guardado,
                     c.nombre || ': the rows January kept after the close are the rows its own close keeps again');
    END IF;
  END LOOP;
END;
$$;

SELECT * FROM tap.casos_cierre();

SELECT throws_ok($$SELECT fregistrapoliza(9101, '2062-12-31', 'D', 'TARDE', 'TST', tap.partidas('1101-01', '1', '0', '3101', '0', '1'))$$,
                 'P0001', 'El periodo 12/2062 está cerrado: no se pueden registrar ni modificar pólizas en él',
                 'once the year is closed, 31 December takes no voucher');
SELECT throws_ok($$SELECT pcierraperiodo(9101, 2062, 13, 'TST')$$, 'P0001',
                 'El periodo 13 es el del cierre del ejercicio: se abre y se cierra al cerrar el ejercicio',
                 'the closing period is not closed by hand');
SELECT throws_ok($$SELECT pabreperiodo(9101, 2062, 13, 'TST')$$, 'P0001',
                 'El periodo 13 no es válido: los periodos son los meses, de 1 a 12', 'nor opened');
SELECT throws_ok($$SELECT pcierraejercicio('3204', 'TST', 2099)$$, 'P0001',
                 'El ejercicio 2099 no tiene periodos: no hay nada que cerrar', 'a year without periods has nothing to close');
SELECT throws_ok($$SELECT pcierraejercicio('3204', '', 2062)$$, 'P0001', 'No ha especificado la serie', 'the series is required');
SELECT lives_ok($$SET CONSTRAINTS ALL IMMEDIATE$$, 'every voucher the closes wrote balances when committed');
SET CONSTRAINTS ALL DEFERRED;

-- ---------------------------------------------------------------------------------------------
-- Who last changed a voucher
-- ---------------------------------------------------------------------------------------------
CREATE TEMP TABLE pm AS
  SELECT fregistrapoliza(1, current_date, 'D', 'PARA MODIFICAR', 'ZPR', tap.partidas('1101-01', '5', '0', '3101', '0', '5')) AS id;
SELECT is_empty($$SELECT * FROM fultimousuariomodifico((SELECT id FROM pm))$$, 'a voucher never changed has no last modifier');
UPDATE poliza SET usuariomodifico = 'ZPR', fechamodifico = '2026-03-04 10:00' WHERE id = (SELECT id FROM pm);
SELECT results_eq($$SELECT * FROM fultimousuariomodifico((SELECT id FROM pm))$$,
                  $$VALUES ('USUARIO DE PRUEBAS'::text, date '2026-03-04')$$, 'the name of the user of the series and the date');
UPDATE poliza SET usuariomodifico = 'ZZ9' WHERE id = (SELECT id FROM pm);
SELECT results_eq($$SELECT nombre FROM fultimousuariomodifico((SELECT id FROM pm))$$,
                  $$VALUES ('ZZ9'::text)$$, 'a series no user has is shown as it is');

-- ---------------------------------------------------------------------------------------------
-- Balance transfer
-- ---------------------------------------------------------------------------------------------
-- Branch 1's year: the source gets a balance made of an earlier closed month and today's month.
CREATE TEMP TABLE hoy AS SELECT extract(year FROM current_date)::int AS anio, extract(month FROM current_date)::int AS mes;
SELECT fregistrapoliza(1, current_date, 'I', 'OTROS PRODUCTOS', 'ZPR', tap.partidas('1101-01', '250.75', '0', '4302', '0', '250.75')) \g /dev/null
CREATE TEMP TABLE antes AS SELECT cuenta, saldofinal FROM fsaldosperiodo(1, (SELECT anio FROM hoy), (SELECT mes FROM hoy));
CREATE TEMP TABLE tr AS SELECT ptraspasasaldos(1, '4302', '4301') AS id;
SELECT is(tap.saldo(1, '4302', (SELECT anio FROM hoy), (SELECT mes FROM hoy)), 0::numeric, 'the source account ends at zero');
SELECT is(tap.saldo(1, '4301', (SELECT anio FROM hoy), (SELECT mes FROM hoy)),
          (SELECT sum(saldofinal) FROM antes WHERE cuenta IN ('4301', '4302')), 'the target gains its balance');
SELECT results_eq($$SELECT z.tipo::text, z.fecha, z.concepto::text, (SELECT sum(cargo) = sum(abono) FROM movipoliza WHERE poliza = z.id)
                      FROM poliza z WHERE z.id = (SELECT id FROM tr)$$,
                  $$VALUES ('D', current_date, 'TRASPASO DE SALDO DE 4302 A 4301', true)$$,
                  'one balanced journal voucher dated today');
SELECT is((SELECT count(*)::int FROM antes a JOIN fsaldosperiodo(1, (SELECT anio FROM hoy), (SELECT mes FROM hoy)) d USING (cuenta)
            WHERE a.saldofinal <> d.saldofinal AND d.cuenta NOT IN ('4301', '4302', '4300', '4000')), 0,
          'no other account moves');

-- A debit balance moves the other way.
SELECT fregistrapoliza(1, current_date, 'E', 'GASTO', 'ZPR', tap.partidas('5407', '80', '0', '1101-01', '0', '80')) \g /dev/null
CREATE TEMP TABLE antes2 AS SELECT sum(saldofinal) AS s FROM fsaldosperiodo(1, (SELECT anio FROM hoy), (SELECT mes FROM hoy))
                             WHERE cuenta IN ('5407', '5406');
SELECT lives_ok($$SELECT ptraspasasaldos(1, '5407   ', '5406')$$, 'a debit balance is transferred');
SELECT results_eq($$SELECT tap.saldo(1, '5407', (SELECT anio FROM hoy), (SELECT mes FROM hoy)),
                           tap.saldo(1, '5406', (SELECT anio FROM hoy), (SELECT mes FROM hoy))$$,
                  $$SELECT 0::numeric, s FROM antes2$$, 'and the expense account''s balance moves whole');

CREATE TEMP TABLE rechazo (sucursal integer, inicial text, final text, mensaje text, que text);
INSERT INTO rechazo VALUES
  (0,    '4302',    '4301', 'No ha especificado la sucursal', 'branch 0 (the consolidated pick)'),
  (9999, '4302',    '4301', 'La sucursal 9999 no existe en el catálogo de sucursales: elija una sucursal registrada', 'an unknown branch'),
  (1,    '',        '4301', 'No ha especificado la cuenta inicial', 'an empty first account'),
  (1,    '4302',    ' ',    'No ha especificado la cuenta final', 'an empty second account'),
  (1,    'X999',    '4301', 'La cuenta X999 no existe en el catálogo de cuentas', 'an unknown account'),
  (1,    '4300',    '4301', E'La cuenta 4300 no es afectable.\nDebe seleccionar una cuenta afectable.', 'a summary account'),
  (1,    '4301',    '4301', 'La cuenta inicial y la final son la misma (4301): elija dos cuentas distintas', 'equal accounts'),
  (1,    '4302',    '4301', 'La cuenta 4302 no tiene saldo que traspasar', 'a zero balance');
SELECT throws_ok(format('SELECT ptraspasasaldos(%s, %L, %L)', sucursal, inicial, final), 'P0001', mensaje,
                 'a transfer is refused: ' || que)
  FROM rechazo;
UPDATE catalogo SET estatus = 0 WHERE cuenta = '4202';
SELECT throws_ok($$SELECT ptraspasasaldos(1, '4301', '4202')$$, 'P0001', 'La cuenta 4202 está inactiva: no admite movimientos',
                 'a transfer is refused: an inactive account');
UPDATE periodo SET estatus = 0 WHERE sucursal = 1 AND clave >= (SELECT anio * 100 + mes FROM hoy);
SELECT throws_ok($$SELECT ptraspasasaldos(1, '4301', '4302')$$, 'P0001',
                 format('El periodo %s/%s está cerrado: no se pueden registrar ni modificar pólizas en él',
                        (SELECT mes FROM hoy), (SELECT anio FROM hoy)),
                 'a transfer is refused: no open period today');
SELECT lives_ok($$SET CONSTRAINTS ALL IMMEDIATE$$, 'the transfers'' vouchers balance when committed');

SELECT * FROM finish();
ROLLBACK;
