-- A loan's credit-bureau account is one number in every file it is in, its branch's and that of
-- every branch, and no other loan of the institution has it: the bureau knows a loan by its
-- grantor and account, and merges what shares them. The demo's CENTRO and SUR and a third branch,
-- NORTE, whose loan key CAP000001 is SUR's too; each file read by its branch's manager, and the
-- file of every branch by the administrator, each logged in as the program logs in.
BEGIN;
SELECT plan(7);

\ir apoyo/solo_demo.sql
\ir apoyo/norte.sql

-- Each branch and the user who reads its file.
CREATE TEMP TABLE lector AS
SELECT s.id, btrim(s.clave) AS clave, lower(btrim(s.esquema)) AS esquema, l.rol, l.serie
  FROM sucursal s
  JOIN (VALUES ('CENTRO', 'ADMIN', 'ADM'), ('SUR', 'GERENTESUR', 'GSU'), ('NORTE', 'GERENTENORTE', 'GNO')) l(clave, rol, serie)
    ON l.clave = btrim(s.clave);

-- The bureau file of a branch (0: every branch) as a user logged into his own branch reads it,
-- a row a JSON object; a refusal reaches the caller.
CREATE FUNCTION pg_temp.extracto(p_rol text, p_sucursal integer) RETURNS jsonb[] LANGUAGE plpgsql AS $$
DECLARE
  v_lector record;
  v_ruta text := current_setting('search_path');
  v_filas jsonb[];
BEGIN
  SELECT * INTO v_lector FROM lector WHERE rol = p_rol;
  EXECUTE format('SET SESSION AUTHORIZATION %I', p_rol);
  IF flogin(v_lector.id, v_lector.serie) <> 1 THEN
    RAISE EXCEPTION 'el sistema no aceptó la sesión de %', p_rol;
  END IF;
  PERFORM set_config('search_path', format('public, %I', v_lector.esquema), true);
  SELECT coalesce(array_agg(to_jsonb(b) ORDER BY b.cuentaactual), '{}') INTO v_filas
    FROM rburocredito(p_sucursal, current_date::text) b;
  RESET SESSION AUTHORIZATION;
  PERFORM set_config('search_path', v_ruta, true);
  RETURN v_filas;
END;
$$;

-- Each branch's own file, and the file of every branch ('*').
CREATE TEMP TABLE archivo AS
SELECT l.clave AS archivo, f AS fila
  FROM lector l CROSS JOIN LATERAL unnest(pg_temp.extracto(l.rol, l.id)) f
UNION ALL
SELECT '*', f FROM unnest(pg_temp.extracto('ADMIN', 0)) f;
-- A row without the control totals, which are its file's.
CREATE FUNCTION pg_temp.cuenta(p jsonb) RETURNS jsonb LANGUAGE sql AS $$
  SELECT p - ARRAY['totalsaldosactuales', 'totalsaldosvencidos', 'totalelementosnombrereportados',
                   'totalelementosdireccionreportados', 'totalelementosempleoreportados',
                   'totalelementoscuentareportados']
$$;

SELECT ok((SELECT count(DISTINCT l.clave) FROM lector l
            WHERE EXISTS (SELECT 1 FROM archivo a WHERE a.archivo = l.clave)) = 3
          AND EXISTS (SELECT 1 FROM sur.prestamo WHERE clave = 'CAP000001' AND estatus IN (3, 4))
          AND EXISTS (SELECT 1 FROM norte.prestamo WHERE clave = 'CAP000001' AND estatus IN (3, 4)),
          'the three branches report loans, and SUR and NORTE each a loan keyed CAP000001');

-- Every row of a file names its loan: its branch's key, "-" and the loan key, reported with that
-- loan's borrower, in the branch's own file as in that of every branch.
CREATE FUNCTION pg_temp.prestamos(p_esquema text) RETURNS TABLE (clave text, rfc text, paterno text)
LANGUAGE plpgsql AS $$
BEGIN
  RETURN QUERY EXECUTE format($q$SELECT p.clave::text, coalesce(k.rfc, '')::text, coalesce(k.paterno, '')::text
                                   FROM %1$I.prestamo p JOIN %1$I.cliente k ON k.id = p.cliente
                                  WHERE p.clave <> ''$q$, p_esquema);
END;
$$;
CREATE TEMP TABLE prestamo_todas AS
SELECT l.clave AS rama, p.clave, p.rfc, p.paterno FROM lector l CROSS JOIN LATERAL pg_temp.prestamos(l.esquema) p;
SELECT is_empty($$SELECT a.archivo, a.fila->>'cuentaactual' FROM archivo a
                   WHERE NOT EXISTS (SELECT 1 FROM prestamo_todas p
                                      WHERE p.rama || '-' || p.clave = a.fila->>'cuentaactual'
                                        AND (a.archivo = '*' OR a.archivo = p.rama)
                                        AND (p.rfc, p.paterno) = (a.fila->>'rfc', a.fila->>'apellidopaterno'))
                   ORDER BY 1, 2$$,
                'each account is its branch''s key and loan key, with that loan''s borrower, in every file');

SELECT results_eq($$SELECT archivo, fila->>'cuentaactual', fila->>'apellidopaterno' FROM archivo
                     WHERE fila->>'cuentaactual' LIKE '%CAP000001' ORDER BY 1, 2$$,
                  $$VALUES ('*', 'NORTE-CAP000001', 'JIMÉNEZ'), ('*', 'SUR-CAP000001', 'NAVA'),
                           ('NORTE', 'NORTE-CAP000001', 'JIMÉNEZ'), ('SUR', 'SUR-CAP000001', 'NAVA')$$,
                  'SUR''s and NORTE''s CAP000001 are two accounts, each the same in its branch''s file and in every branch''s');

SELECT is_empty($$SELECT fila->>'cuentaactual', string_agg(archivo, ', ' ORDER BY archivo) FROM archivo
                   WHERE archivo <> '*' GROUP BY 1 HAVING count(*) > 1$$,
                'no account is in two branches'' files');

-- The file of every branch is the branches' files together, each row as its branch's file has it.
SELECT is_empty($$(SELECT pg_temp.cuenta(fila) FROM archivo WHERE archivo <> '*'
                   EXCEPT ALL SELECT pg_temp.cuenta(fila) FROM archivo WHERE archivo = '*')
                  UNION ALL
                  (SELECT pg_temp.cuenta(fila) FROM archivo WHERE archivo = '*'
                   EXCEPT ALL SELECT pg_temp.cuenta(fila) FROM archivo WHERE archivo <> '*')$$,
                'a loan is the same row, account included, in its branch''s file and in every branch''s');

-- A loan whose account would not fit the bureau's 25 characters: NORTE's loan keyed with the
-- writer's 20 characters, disbursed today. No file can report it (cut, it could be another
-- loan's account), its branch's no more than every branch's.
DO $$
DECLARE
  v_n integer := (SELECT id FROM lector WHERE clave = 'NORTE');
  v_cli integer := (SELECT id FROM norte.cliente WHERE paterno = 'ARELLANO');
  v_aa integer := (SELECT min(contratoid) FROM norte.contrato WHERE clienteid = v_cli AND producto = 'AA');
  v_id integer;
  v_folio bigint;
BEGIN
  PERFORM set_config('search_path', 'public, norte, tap', true);
  v_id := iprestamo('CAP', 'GNO', 'GNO', 1, 0, v_cli, 2, 1, 1, 1, 'CAP00000000000000002', 10, 30.0, 60.0, current_date::text,
                    (current_date + 70)::text, (current_date + 7)::text, 1, 7, 0, 0, 0, 500.0, 610.0, 0, 0, '', 0, 0, '', 0.0, 1, 0,
                    'GNO', 5000, (current_date - 1)::text, 903, 4, '', '', '');
  PERFORM pgeneraamortizaciones(ARRAY[v_id]);
  v_folio := utransaccionid(v_n);
  PERFORM fdispersacredito(v_folio, v_cli, 0, v_aa, 'CNO', current_date::text, '00', 0, 0, v_id, 5000);
  PERFORM tap.al_confirmar_prestamos();
  PERFORM set_config('search_path', 'public, centro, tap', true);
END $$;
SELECT throws_ok($$SELECT pg_temp.extracto('GERENTENORTE', (SELECT id FROM lector WHERE clave = 'NORTE'))$$, 'P0001',
                 'La cuenta NORTE-CAP00000000000000002 no cabe en los 25 caracteres del campo cuentaactual: es la clave de la sucursal, un guion y el No. de Prestamo en todos los archivos del buró, y cortada podría ser la de otro préstamo; ningún archivo puede reportarla: consulte al administrador del sistema',
                 'a loan whose account does not fit is refused in its branch''s file, saying why');
SELECT throws_ok($$SELECT pg_temp.extracto('ADMIN', 0)$$, 'P0001',
                 'La cuenta NORTE-CAP00000000000000002 no cabe en los 25 caracteres del campo cuentaactual: es la clave de la sucursal, un guion y el No. de Prestamo en todos los archivos del buró, y cortada podría ser la de otro préstamo; ningún archivo puede reportarla: consulte al administrador del sistema',
                 'and in every branch''s');

SELECT * FROM finish();
ROLLBACK;
