-- Rows that carry their branch. A second branch (PRUEBA FILAS, schema prueba_filas) is made here
-- with a copy of one of CENTRO's disbursed loans under the same ids (client, loan, instalments),
-- its client under another key, and CENTRO's periods with the vouchers of CENTRO's latest month
-- (the periods the second branch's): every list that reads several branches must name each row's
-- branch, and a card asked by an instalment id must be that branch's, never the other's. Other
-- branches may be in the database too (they may number their rows alike): the consolidated
-- results are read for these two.
BEGIN;
SELECT plan(15);

SET ROLE zafre_owner;
SELECT interno.fcreaesquemasucursal('prueba_filas') \g /dev/null
RESET ROLE;
INSERT INTO public.sucursal (estado, municipio, colonia, region, nombre, esquema, homoclave, razonsocial)
VALUES (17, 17007, 65, 1, 'PRUEBA FILAS', 'prueba_filas', 'PFI', 'CAJA DE PRUEBA');

-- The loan copied: the one of CENTRO's first instalment of a disbursed loan.
CREATE TEMP TABLE f AS
SELECT (SELECT id FROM public.sucursal WHERE esquema = 'centro') AS centro,
       (SELECT id FROM public.sucursal WHERE esquema = 'prueba_filas') AS otra,
       a.amortizacionid::integer AS amortizacion, p.prestamoid, p.cliente, p.fecha,
       (SELECT btrim(k.clave) FROM centro.cliente k WHERE k.id = p.cliente) AS clave
  FROM centro.amortizacion a JOIN centro.prestamo p ON p.prestamoid = a.prestamoid
 WHERE p.estatus IN (3, 4, 6)
 ORDER BY a.amortizacionid LIMIT 1;
-- A row of CENTRO copied into the second branch under the same id (generated columns left out).
CREATE FUNCTION pg_temp.copia(p_tabla text, p_donde text) RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v_columnas text;
BEGIN
  SELECT string_agg(quote_ident(c.column_name), ', ' ORDER BY c.ordinal_position) INTO v_columnas
    FROM information_schema.columns c
   WHERE c.table_schema = 'centro' AND c.table_name = p_tabla AND c.is_generated = 'NEVER';
  EXECUTE format('INSERT INTO prueba_filas.%1$I (%2$s) OVERRIDING SYSTEM VALUE SELECT %2$s FROM centro.%1$I WHERE %3$s',
                 p_tabla, v_columnas, p_donde);
END;
$$;
SELECT pg_temp.copia(t, c) FROM f, LATERAL (VALUES ('cliente', 'id = ' || f.cliente), ('prestamo', 'prestamoid = ' || f.prestamoid),
                                               ('amortizacion', 'prestamoid = ' || f.prestamoid)) v(t, c) \g /dev/null
UPDATE prueba_filas.cliente SET clave = 'PFILAS01', nombre = 'OTRA', paterno = 'SUCURSAL', materno = '';
UPDATE prueba_filas.prestamo SET sucursalid = (SELECT otra FROM f);

-- The loan list.
SELECT results_eq($$SELECT g.sucursal, g.clave FROM f, sprestamogrid(0, extract(year FROM f.fecha)::integer,
                                                                    extract(month FROM f.fecha)::integer) g
                     WHERE g.prestamoid = f.prestamoid AND g.sucursal IN (f.centro, f.otra) ORDER BY g.sucursal$$,
  $$SELECT f.centro, f.clave FROM f UNION ALL SELECT f.otra, 'PFILAS01' FROM f$$,
  'with every branch, the loan both branches number alike is listed twice, each row naming its own branch');
SELECT results_eq($$SELECT b.rama, (SELECT array_agg(DISTINCT g.sucursal) FROM sprestamogrid(b.rama, extract(year FROM f.fecha)::integer,
                                                                       extract(month FROM f.fecha)::integer) g)
                      FROM f, LATERAL (VALUES (f.centro), (f.otra)) b(rama) ORDER BY b.rama$$,
  $$SELECT b.rama, ARRAY[b.rama] FROM f, LATERAL (VALUES (f.centro), (f.otra)) b(rama) ORDER BY b.rama$$,
  'the list of one branch, the session''s or another, names that branch on every row');

-- The collection items and their cards.
CREATE TEMP TABLE g AS
SELECT r.* FROM f, rgestion(0, (SELECT min(a.fecha) FROM centro.amortizacion a WHERE a.prestamoid = f.prestamoid)::text,
                            (SELECT max(a.fecha) FROM centro.amortizacion a WHERE a.prestamoid = f.prestamoid)::text,
                            '', '', '', '', '') r;
SELECT results_eq($$SELECT g.sucursal, g.clave FROM g, f WHERE g.id = f.amortizacion AND g.sucursal IN (f.centro, f.otra)
                     ORDER BY g.sucursal$$,
  $$SELECT f.centro, f.clave FROM f UNION ALL SELECT f.otra, 'PFILAS01' FROM f$$,
  'with every branch, the instalment both branches number alike is two items, each naming its own branch');
SELECT is((SELECT count(*)::integer FROM g WHERE g.sucursal = (SELECT centro FROM f)),
          (SELECT count(*)::integer FROM f, rgestion(f.centro, (SELECT min(a.fecha) FROM centro.amortizacion a WHERE a.prestamoid = f.prestamoid)::text,
                                                     (SELECT max(a.fecha) FROM centro.amortizacion a WHERE a.prestamoid = f.prestamoid)::text,
                                                     '', '', '', '', '') r),
          'the consolidated items named CENTRO are CENTRO''s own list');
SELECT is_empty($$SELECT 1 FROM g, f WHERE g.sucursal = f.otra AND g.clave <> 'PFILAS01'$$,
                'the second branch''s items are only its own');
SELECT matches((SELECT c.fdf FROM f, fcedulacobranza(f.amortizacion, f.centro) c),
               '/T \(sucursal\) /V \(CENTRO\).*/T \(clave\) /V \(' || (SELECT clave FROM f) || '\)',
               'the card asked with CENTRO is CENTRO''s client''s');
SELECT matches((SELECT c.fdf FROM f, fcedulacobranza(f.amortizacion, f.otra) c),
               '/T \(sucursal\) /V \(PRUEBA FILAS\).*/T \(clave\) /V \(PFILAS01\)',
               'the card asked with the second branch is its client''s');
SELECT throws_like(format('SELECT * FROM fcedulacobranza(%s, 0)', (SELECT amortizacion FROM f)),
  format('La amortización %s está en varias sucursales (%%CENTRO, %%PRUEBA FILAS%%): pida la cédula con la sucursal del renglón',
         (SELECT amortizacion FROM f)),
  'with every branch, an instalment both branches hold is refused, not one of them picked');
INSERT INTO centro.amortizacion (amortizacionid, prestamoid, noamortizacion, fecha, saldo, capital, interesnormal, iva, total)
OVERRIDING SYSTEM VALUE
SELECT 2000000000, a.prestamoid, 99, a.fecha, a.saldo, a.capital, a.interesnormal, a.iva, a.total
  FROM centro.amortizacion a, f WHERE a.amortizacionid = f.amortizacion;
SELECT matches((SELECT c.fdf FROM fcedulacobranza(2000000000, 0) c),
               '/T \(sucursal\) /V \(CENTRO\)', 'with every branch, an instalment only one branch holds is that branch''s');
SELECT throws_ok(format('SELECT * FROM fcedulacobranza(2000000000, %s)', (SELECT otra FROM f)), 'P0001',
  'No existe la amortización 2000000000 de la cédula de cobranza',
  'asked with a branch that does not hold it, an instalment of another branch is not found');

-- The ledger of an account. The second branch's books are CENTRO's periods with the vouchers
-- and lines of one month under the same ids.
CREATE TEMP TABLE x AS
SELECT q.id, q.ejercicio, q.periodo, (SELECT btrim(m.cuenta) FROM centro.movipoliza m WHERE m.periodo = q.id
                                       GROUP BY m.cuenta ORDER BY count(*), m.cuenta LIMIT 1) AS cuenta
  FROM centro.periodo q
 WHERE q.sucursal = (SELECT centro FROM f) AND EXISTS (SELECT 1 FROM centro.movipoliza m WHERE m.periodo = q.id)
 ORDER BY q.ejercicio DESC, q.periodo DESC LIMIT 1;
SELECT pg_temp.copia(v.t, v.c)
  FROM x, f, LATERAL (VALUES ('periodo', 'sucursal = ' || f.centro), ('poliza', 'periodo = ' || x.id),
                             ('movipoliza', 'periodo = ' || x.id)) v(t, c)
\g /dev/null
UPDATE prueba_filas.periodo SET sucursal = (SELECT otra FROM f);
UPDATE prueba_filas.poliza SET sucursal = (SELECT otra FROM f);
SELECT results_eq($$SELECT b.rama, (SELECT array_agg(DISTINCT a.sucursal) FROM sauxiliar(x.ejercicio, x.periodo, x.cuenta, b.rama) a)
                      FROM f, x, LATERAL (VALUES (f.centro), (f.otra)) b(rama) ORDER BY b.rama$$,
  $$SELECT b.rama, ARRAY[b.rama] FROM f, LATERAL (VALUES (f.centro), (f.otra)) b(rama) ORDER BY b.rama$$,
  'the ledger of one branch, the session''s or another, names that branch on every line');
SELECT is((SELECT count(*)::integer FROM f, x, sauxiliar(x.ejercicio, x.periodo, x.cuenta, f.otra)),
          (SELECT count(*)::integer FROM f, x, sauxiliar(x.ejercicio, x.periodo, x.cuenta, f.centro)),
          'the second branch''s ledger has its own copy of every line');
SELECT results_eq($$SELECT a.poliza, array_agg(DISTINCT a.sucursal ORDER BY a.sucursal)
                      FROM x, f, sauxiliar(x.ejercicio, x.periodo, x.cuenta, 0) a
                     WHERE a.sucursal IN (f.centro, f.otra) GROUP BY a.poliza ORDER BY a.poliza$$,
  $$SELECT a.poliza, (SELECT ARRAY[f.centro, f.otra] FROM f) FROM x, f, sauxiliar(x.ejercicio, x.periodo, x.cuenta, f.centro) a
     GROUP BY a.poliza ORDER BY a.poliza$$,
  'with every branch, each voucher both branches number alike is listed under each branch');

-- The session's branch keeps its own rows when another is read.
SELECT is((SELECT interno.fsucursaldeesquema('prueba_filas')), (SELECT otra FROM f), 'a schema names its branch');
SELECT is(interno.fsucursaldeesquema('sin_sucursal'), 0, 'a schema no branch names gives 0');

SELECT * FROM finish();
ROLLBACK;
