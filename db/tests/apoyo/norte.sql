-- Included by the tests (\ir) that need a third branch made as a new installation makes one:
-- NORTE, registered through the branch writer (which builds its schema norte), its manager GNO and
-- teller CNO (a client of the branch too), and a first day written from a NORTE session through
-- the server's own writers only: the month before last opened, given the branch's contribution
-- and closed; last month and this one open; four clients with savings deposited at the cash desk
-- (one deposit relevant to the prevention reports, of a client at the highest risk level; one of
-- a client on a watch list, unusual; the teller's own deposit, which she registered, worrying);
-- an investment; a loan approved, disbursed today and its first instalment paid with a rebate its
-- manager authorised, another disbursed three weeks ago and never paid (past due), whose
-- guarantor is the first one's borrower (a common risk); an expense voucher; a checkbook with a
-- deposit and a cheque. Its figures differ from CENTRO's and SUR's (other amounts, other counts) so that a branch
-- counted twice or missed shows. Its loan key CAP000001 is SUR's too (as keys repeat between
-- branches). The roles it creates go with the test's rollback. Leaves the path as it found it.
SELECT isucursalc(
  m.estadoid, m.municipioid, c.coloniaid, 2, 'NORTE', 'localhost', 'zafre', 'norte',
  'AV. MORELOS NORTE', '310', '', c.codigopostal,
  'CAJA POPULAR ZAFRE, S.C. DE A.P. DE R.L. DE C.V.', 'CPZ0503158K2',
  'RAMIRO JIMÉNEZ ORTIZ', 'LETICIA SALAZAR PLIEGO', 'NTE',
  1, 1, 0.15, 16.0, 3.0, 189222.00, 15000.00, 500.00,
  'ESTE COMPROBANTE ES VÁLIDO ÚNICAMENTE CON EL SELLO Y LA FIRMA DEL CAJERO', 20000.00)
  FROM municipio m JOIN colonia c ON c.municipioid = m.municipioid
 WHERE m.estadoid = 17 AND c.coloniaid = (SELECT min(k.coloniaid) FROM colonia k JOIN municipio n ON n.municipioid = k.municipioid
                                           WHERE n.estadoid = 17 AND n.nombremunicipio = 'CUERNAVACA') \g /dev/null

SELECT uusuarioenpostgres('GERENTENORTE', interno.fsecretoscram('zafre-gerente'), current_database(), 'norte'),
       iusuario('GNO', (SELECT id FROM sucursal WHERE clave = 'NORTE'), 0, 1, '1101', 'GERENTENORTE', 'RAMIRO JIMÉNEZ ORTIZ', 0),
       uusuarioenpostgres('CAJERONORTE', interno.fsecretoscram('zafre-cajero'), current_database(), 'norte'),
       iusuario('CNO', (SELECT id FROM sucursal WHERE clave = 'NORTE'), 0, 3, '1101', 'CAJERONORTE', 'SOFÍA PERALTA NORTEÑO', 0)
\g /dev/null
SELECT ipermisomodulo('GNO', m.id, 1) FROM modulo m ORDER BY m.id \g /dev/null
SELECT ipermisomodulo('CNO', m.id, 1) FROM modulo m WHERE m.id = 109 OR m.id BETWEEN 301 AND 315 ORDER BY m.id \g /dev/null

-- A cash-desk folio closes here, as its commit would close it.
\ir folios.sql

-- The path this file found, given back at its end.
CREATE TEMP TABLE norte_ruta AS SELECT current_setting('search_path') AS ruta;
SET LOCAL search_path = public, norte, tap;

DO $$
DECLARE
  v_n integer := (SELECT id FROM sucursal WHERE clave = 'NORTE');
  v_hoy date := current_date;
  v_antes date := (date_trunc('month', current_date) - interval '2 month')::date;
  v_pasado date := (date_trunc('month', current_date) - interval '1 month')::date;
  v_cli integer[] := '{}';
  v_aa integer[] := '{}';
  v_dep numeric[] := ARRAY[1730.00, 2460.00, 3185.00, 4020.00];
  v_nombres text[] := ARRAY['HORACIO', 'ROSALBA', 'EUGENIA', 'SOFÍA'];
  v_paternos text[] := ARRAY['JIMÉNEZ', 'ARELLANO', 'QUIROZ', 'PERALTA'];
  v_id integer;
  v_folio bigint;
  v_pag integer;
  v_cap integer;
  v_ind integer;
  v_a record;
  v_iva numeric;
  v_total numeric;
  v_poliza integer;
  v_ch integer;
  v_fecha date;
  v_aut integer;
  v_notas integer;
BEGIN
  -- The month before last: opened, the branch's contribution, closed with its balances kept; the
  -- last month and this one open.
  PERFORM pabreperiodo(v_n, extract(year FROM v_antes)::integer, extract(month FROM v_antes)::integer, 'GNO');
  PERFORM fregistrapoliza(v_n, v_antes + 1, 'I', 'APORTACIÓN INICIAL DE LA SUCURSAL NORTE', 'GNO',
    ARRAY[ROW('1101-01', 87500, 0, 'ACTA 003', 'FONDO DE LA SUCURSAL NORTE'),
          ROW('3101', 0, 87500, 'ACTA 003', 'PARTES SOCIALES')]::tpartidapoliza[]);
  PERFORM pcierraperiodo(v_n, extract(year FROM v_antes)::integer, extract(month FROM v_antes)::integer, 'GNO');
  PERFORM pabreperiodo(v_n, extract(year FROM v_pasado)::integer, extract(month FROM v_pasado)::integer, 'GNO');
  PERFORM pabreperiodo(v_n, extract(year FROM v_hoy)::integer, extract(month FROM v_hoy)::integer, 'GNO');

  -- Four clients, keys drawn as the client editor draws them.
  FOR i IN 1 .. 4 LOOP
    v_id := icliente(v_n, 'GNO', 'GNO', 1, 2, 17003, 17, 1, 1, 1, 1, 1, 2, 5, 65, 17007, 17, 9, 2, 0, 0,
                     0, 0, fnosolicitudsiguiente(), (v_hoy - 40 - i)::text, fclaveclientesiguiente(v_n),
                     v_nombres[i], v_paternos[i], 'NORTEÑO', '', '', '', '',
                     (date '1970-03-01' + i * 1500)::text, 40, '', '', '', '', 'AV. MORELOS', (100 + i)::text, '', '', '',
                     62000 + i, 1 + i % 2, '', 7000 + 100 * i, 0, 0, 0, '', '', '', '', 0, 0, 0, '', '', '', '', '',
                     '', '', '', '', 0, 0, 0, 0);
    v_cli := v_cli || v_id;
  END LOOP;
  -- The teller's own file, as the user editor links it; ARELLANO at the highest risk level;
  -- QUIROZ on the watch list of politically exposed persons (her deposit unusual).
  PERFORM ilistapld(2, 'Eugenia', 'Quiroz', 'Norteño', '', '', '');
  PERFORM uusuario('CNO', v_n, v_cli[4], 3, '1101', 'CAJERONORTE', 'SOFÍA PERALTA NORTEÑO', 0);
  PERFORM iclientepld(v_cli[2], (SELECT max(r.id) FROM nivelriesgo r));

  -- Each opens a savings account with a deposit at the cash desk, one folio each (the third client
  -- 25 days ago, before the loan disbursed into it).
  FOR i IN 1 .. 4 LOOP
    v_fecha := CASE WHEN i = 3 THEN v_hoy - 25 ELSE v_hoy END;
    v_id := icontrato(v_n, 'GNO', 'AA', 0, v_cli[i], 'GNO', 0, 0, v_fecha::text, v_fecha::text, 0, 2.5, 0, v_fecha::text,
                      0, 0, 0, 1);
    v_aa := v_aa || v_id;
    v_folio := utransaccionid(v_n);
    PERFORM fdeposito(v_folio, v_cli[i], 0, v_id, 'CNO', v_fecha::text, 'AA', v_dep[i], v_dep[i], 'DEPOSITO INICIAL');
    PERFORM itabulacion(v_n, 15, 1, v_dep[i], v_dep[i], '', '', '', v_folio);
    PERFORM tap.al_confirmar_prestamos();
  END LOOP;

  -- An investment of 7,500.00 for 90 days, funded at the cash desk.
  v_pag := icontrato(v_n, 'GNO', 'PAG', 0, v_cli[1], 'GNO', 0, 0, v_hoy::text, (v_hoy + 90)::text, 7500, 6.5, 1,
                     v_hoy::text, 0, 90, 0, 4);
  v_folio := utransaccionid(v_n);
  PERFORM fdeposito(v_folio, v_cli[1], 0, v_pag, 'CNO', v_hoy::text, 'PAG', 7500, 7500);
  PERFORM itabulacion(v_n, 15, 1, 7500, 7500, '', '', '', v_folio);
  PERFORM tap.al_confirmar_prestamos();

  -- A relevant cash deposit in notes into ARELLANO's savings, above the prevention parameters'
  -- dollars at today's rate, so that the branch's prevention reports hold an operation of its own.
  -- Its amount follows the parameters and the rate the database holds today (the benchmarks'
  -- branch raises both): a fixed one fell below them on some days.
  v_notas := ceil((SELECT p.montousd FROM parametropld p ORDER BY p.id LIMIT 1)
                  * (SELECT t.pesospordolar FROM tipocambio t WHERE t.fecha <= v_hoy ORDER BY t.fecha DESC LIMIT 1)
                  * 1.25 / 1000);
  v_folio := utransaccionid(v_n);
  PERFORM fdeposito(v_folio, v_cli[2], 0, v_aa[2], 'CNO', v_hoy::text, 'AA', v_notas * 1000 + 400,
                    v_notas * 1000 + 400, 'DEPOSITO EN EFECTIVO');
  PERFORM itabulacion(v_n, 1, v_notas, 1000, v_notas * 1000, '', '', '', v_folio);
  PERFORM itabulacion(v_n, 3, 2, 200, 400, '', '', '', v_folio);
  PERFORM tap.al_confirmar_prestamos();

  -- A working-capital loan of 9,300.00 to JIMÉNEZ, approved, disbursed into his savings and its
  -- first instalment paid with a rebate of 45.00 of its interest; an individual loan of 4,800.00
  -- to QUIROZ, weekly, disbursed 21 days ago, whose two instalments due since are unpaid.
  v_cap := iprestamo('CAP', 'GNO', 'GNO', 1, 0, v_cli[1], 2, 1, 1, 1, 'CAP000001', 10, 30.0, 60.0, v_hoy::text,
                     (v_hoy + 70)::text, (v_hoy + 7)::text, 1, 7, 0, 0, 0, 930.0, 610.0, 0, 0, '', 0, 0, '', 0.0, 1, 0,
                     'GNO', 9300, (v_hoy - 2)::text, 901, 4, '', '', '');
  v_ind := iprestamo('IND', 'GNO', 'GNO', 1, 0, v_cli[3], 2, 1, 1, 1, 'IND000001', 6, 36.0, 72.0, (v_hoy - 21)::text,
                     (v_hoy + 21)::text, (v_hoy - 14)::text, 1, 7, 0, 0, 0, 480.0, 590.0, 0, 0, '', 0, 0, '', 0.0, 1, 0,
                     'GNO', 4800, (v_hoy - 24)::text, 902, 4, '', '', '');
  PERFORM pgeneraamortizaciones(ARRAY[v_cap, v_ind]);
  PERFORM iaval(iempresa(m.estadoid, m.municipioid, c.coloniaid, 'TALLER MORELOS', 'AV. MORELOS', '90', '', '', '', c.codigopostal),
                v_ind, v_cli[1], 1, v_nombres[1], v_paternos[1], 'NORTEÑO', 'AV. MORELOS', '101', '', '', '', 0, '', '', '',
                '', 1, 0, '', '', 7100, 0, 0, '', 'CONOCIDO', '', '', '')
     FROM municipio m JOIN colonia c ON c.municipioid = m.municipioid
    WHERE m.estadoid = 17 ORDER BY c.coloniaid LIMIT 1;
  v_folio := utransaccionid(v_n);
  PERFORM fdispersacredito(v_folio, v_cli[3], 0, v_aa[3], 'CNO', (v_hoy - 21)::text, '00', 0, 0, v_ind, 4800);
  PERFORM tap.al_confirmar_prestamos();
  v_aut := iautorizacion(v_cap, 'GNO', to_char(v_hoy, 'DD/MM/YYYY'), 45, 0, 0, 'PAGO PUNTUAL', 0);
  v_folio := utransaccionid(v_n);
  PERFORM fdispersacredito(v_folio, v_cli[1], 0, v_aa[1], 'CNO', v_hoy::text, '00', 0, 0, v_cap, 9300);
  PERFORM tap.al_confirmar_prestamos();
  SELECT * INTO v_a FROM amortizacion WHERE prestamoid = v_cap AND noamortizacion = 1;
  v_iva := round((v_a.interesnormal - 45) * 0.16, 2);
  v_total := v_a.capital + v_a.interesnormal - 45 + v_iva;
  v_folio := utransaccionid(v_n);
  PERFORM fabonoprestamo(v_folio, v_cli[1], 0, 0, v_cap, 'CNO', v_hoy::text, v_a.capital, v_a.interesnormal - 45, 0, v_iva,
                         v_total, v_total, 0);
  PERFORM uamortizacion(v_a.amortizacionid, v_a.capital, v_a.interesnormal, 0, v_iva, 0, 45, 0);
  PERFORM uautorizacionestatus(v_aut, (SELECT clave FROM autorizacion WHERE autorizacionid = v_aut));
  PERFORM itabulacion(v_n, 15, 1, v_total, v_total, '', '', '', v_folio);
  PERFORM tap.al_confirmar_prestamos();

  -- This month's rent.
  PERFORM fregistrapoliza(v_n, v_hoy, 'E', 'PAGO DE RENTA DEL LOCAL NORTE', 'GNO',
    ARRAY[ROW('5402', 4270, 0, '', 'RENTA DEL MES'), ROW('1101-01', 0, 4270, '', 'PAGO EN EFECTIVO')]::tpartidapoliza[]);

  -- A checkbook, a deposit of 15,640.00 and a cheque of 2,315.00, as the movement editor writes
  -- each: its voucher, then the movement on the voucher's bank line.
  v_ch := ichequera(v_n, '1102-01', 'NTE-0001-77', 'BANCO DEL NORTE', v_antes, 20000.00, 0, 0, 0);
  v_poliza := fregistrapoliza(v_n, v_hoy, 'I', 'DEPOSITO DEL FONDO A BANCOS', 'GNO',
    ARRAY[ROW('1102-01', 15640, 0, '', 'DEPOSITO'), ROW('1101-01', 0, 15640, '', 'DEPOSITO')]::tpartidapoliza[]);
  PERFORM imovibanco(v_n, 0, 0, 'GNO', 0, v_hoy, 0, v_poliza, v_ch,
                     (SELECT min(m.id) FROM movipoliza m WHERE m.poliza = v_poliza AND m.cuenta = '1102-01'), 0,
                     '', 'FICHA 4410', 'SUCURSAL NORTE', 'DE');
  v_poliza := fregistrapoliza(v_n, v_hoy, 'E', 'PAGO A PROVEEDOR', 'GNO',
    ARRAY[ROW('5402', 2315, 0, '', 'PAPELERIA'), ROW('1102-01', 0, 2315, '', 'CHEQUE')]::tpartidapoliza[]);
  PERFORM imovibanco(v_n, 0, 0, 'GNO', 0, v_hoy, 0, v_poliza, v_ch, 0,
                     (SELECT min(m.id) FROM movipoliza m WHERE m.poliza = v_poliza AND m.cuenta = '1102-01'),
                     '', 'CH-' || lpad(fchequesiguiente(v_ch)::text, 6, '0'), 'PAPELERÍA DEL NORTE', 'CH');
END $$;

SELECT set_config('search_path', (SELECT ruta FROM norte_ruta), true) \g /dev/null
