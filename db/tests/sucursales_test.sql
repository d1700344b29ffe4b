-- Several branches in one database: every reader and writer that takes a branch, over three
-- branches whose data differ (the demo's CENTRO and SUR, whose ids repeat CENTRO's, and NORTE, made
-- here as a new installation makes a branch: apoyo/norte.sql). Each call is made for each branch
-- and for every branch (0), from a session of each of the three, and checked against the tables
-- themselves, never against the function's own answers. Every consolidated reader that takes
-- arguments is called with a second set too, one that reaches its other paths (a level or an
-- account range, thousands, a past month or day, a client-key range, a span that does not start in
-- January, a grouping flag or a filter), and checked the same way (0's figures held to its
-- branches' own calls with that set where no template is written for it):
--   - each branch's call gives the same rows from every session, and its rows are its own (their
--     keys are found in its own schema);
--   - each branch's figures (the count of rows and the money of a column, numeric or text) equal a
--     plain-SQL template over its schema, and those of 0 equal the templates of the three schemas
--     added up, from every session: a branch missed or counted twice shows, and so does an empty
--     result where the tables hold rows;
--   - the fixture holds rows of at least two branches for every consolidated figure (else the
--     case proves nothing and fails);
--   - a reader given a branch answers for it; only a form of the session's books may refuse
--     another schema's branch, and then with the message that says so (never rows of the session);
--   - a writer given another schema's branch writes in that branch's books or is refused, writing
--     nothing in the session's; a folio is drawn only for the session's own branch.
-- The consolidated loan list and collection items name each row's branch ("consolidado
-- distingue"), each item's card is read in its row's branch ("cedulas del consolidado"), and the
-- credit-bureau extract of every branch gives every account once. Row by row, for 0:
--   - a report of one running balance (treasury, ledger) gives each row of its branch's report,
--     its balances that row's plus the other branches' at that point (their openings from their
--     tables);
--   - the loan analytic file names on each row the branch whose books hold the loan;
--   - readers whose 0 is not a sum of one figure (the trial balance between dates, the figures'
--     validation, the account statement, the collection card) give the rows their branches' rows
--     make: each account's or line's amounts added up, the one branch's statement or card, the
--     refusal of an instalment id several branches hold;
--   - every consolidated reader, every column of every row: a table names each column and how 0
--     makes it of its branches' rows (summed, carried, the row's own, the file's, numbered or
--     computed by 0 itself), and 0's rows are those its branches' rows make that way, one row of 0
--     per key (a key's line given once per branch is a fault, not a sum to make);
--   - a statement in thousands gives each amount of its call in units, in thousands, for each
--     branch and for 0.
BEGIN;

-- The demo's two branches and the third of this test, alone.
\ir apoyo/solo_demo.sql

\ir apoyo/norte.sql

-- The branches, each with its manager's series (the series its writers are called with).
CREATE TEMP TABLE suc AS
  SELECT s.id, lower(btrim(s.esquema)) AS esquema,
         CASE s.clave WHEN 'CENTRO' THEN 'ADM' WHEN 'SUR' THEN 'GSU' ELSE 'GNO' END AS serie
    FROM sucursal s
   WHERE lower(btrim(s.esquema)) IN (SELECT interno.fesquemassucursal());
CREATE TEMP TABLE ruta AS SELECT current_setting('search_path') AS ruta;
-- The month and year the calls read (this one); their second set, last month (anio1, mes1) and
-- the month before (anio2, mes2: NORTE's closed month), and the last day before today with loan
-- payments at the cash desk, in force and with their voucher, in two branches at least (dia), and
-- the last one on which two branches at least counted cash in folios with their voucher, notes and
-- coins adding up to something (a withdrawal's change given back can leave a day's count at 0.00)
-- (diaremesa).
CREATE TEMP TABLE hoy AS
  SELECT extract(year FROM current_date)::integer AS anio, extract(month FROM current_date)::integer AS mes,
         extract(year FROM current_date - interval '1 month')::integer AS anio1,
         extract(month FROM current_date - interval '1 month')::integer AS mes1,
         extract(year FROM current_date - interval '2 month')::integer AS anio2,
         extract(month FROM current_date - interval '2 month')::integer AS mes2,
         NULL::date AS dia, NULL::date AS diaremesa;

-- The months the second set reads (every branch's books hold them: NORTE's month before last is
-- closed) get a voucher of adjustments (kind D) in each branch where they are open: cash received
-- as interest and interest owed to savers, other amounts in each branch. The demo's and NORTE's
-- own movements lie at days from today that do not follow months, so without it a month two back
-- may hold no voucher of a kind or no line of an account in a branch. SUR's interest is charged to
-- savings, not received in cash: on the days its own cash lines miss the month before last, the
-- auxiliary ledger of cash has a branch with a balance and no line in it. Written through the
-- server's writers, in each branch's books, as its manager.
DO $$
DECLARE
  v_s record;
  v_m record;
  v_estatus integer;
BEGIN
  FOR v_s IN SELECT * FROM suc ORDER BY id LOOP
    PERFORM set_config('search_path', format('public, %I, tap', v_s.esquema), true);
    FOR v_m IN SELECT h.anio2 AS anio, h.mes2 AS mes, 1 AS k FROM hoy h
               UNION ALL SELECT h.anio1, h.mes1, 2 FROM hoy h LOOP
      EXECUTE format('SELECT p.estatus FROM %I.periodo p WHERE p.sucursal = $1 AND p.ejercicio = $2 AND p.periodo = $3',
                     v_s.esquema) INTO v_estatus USING v_s.id, v_m.anio, v_m.mes;
      CONTINUE WHEN v_estatus IS DISTINCT FROM 1;
      PERFORM fregistrapoliza(v_s.id, make_date(v_m.anio, v_m.mes, 20), 'D', 'AJUSTES DEL MES', v_s.serie,
        ARRAY[ROW(CASE WHEN v_s.esquema = 'sur' THEN '2101-01' ELSE '1101-01' END, 310 * v_s.id + 40 * v_m.k, 0, '',
                  'INTERESES COBRADOS'),
              ROW('4101', 0, 310 * v_s.id + 40 * v_m.k, '', 'INTERESES ORDINARIOS'),
              ROW('5101', 75 * v_s.id + 12 * v_m.k, 0, '', 'INTERESES DEL MES'),
              ROW('2101-01', 0, 75 * v_s.id + 12 * v_m.k, '', 'CAPITALIZACIÓN A CUENTAS')]::tpartidapoliza[]);
    END LOOP;
  END LOOP;
  PERFORM set_config('search_path', (SELECT ruta FROM ruta), true);
END;
$$;
-- The last day before today on which two branches at least have folios with their voucher that
-- meet p_folios (a join and a condition) and, as a day of each branch, p_dia.
CREATE FUNCTION pg_temp.diacaja(p_folios text, p_dia text) RETURNS date LANGUAGE plpgsql AS $$
DECLARE
  v_dia date;
BEGIN
  EXECUTE (SELECT 'SELECT max(x.fecha) FROM (SELECT f.fecha FROM ('
                  || string_agg(format('SELECT k.fecha, %1$L AS esquema FROM %1$I.foliocaja k ' || p_folios
                                       || ' AND k.poliza IS NOT NULL AND k.fecha < current_date GROUP BY k.fecha HAVING '
                                       || p_dia, s.esquema),
                                ' UNION ALL ')
                  || ') f GROUP BY f.fecha HAVING count(*) >= 2) x'
             FROM suc s) INTO v_dia;
  RETURN v_dia;
END;
$$;
UPDATE hoy SET dia = pg_temp.diacaja('JOIN %1$I.abono a ON a.folio = k.folio WHERE a.estatus = 1 AND k.estatus = 1', 'true'),
               diaremesa = pg_temp.diacaja('JOIN %1$I.tabulacion t ON t.transaccion = k.folio
                                            JOIN instrumento i ON i.id = t.instrumento AND i.importe > 0 WHERE true',
                                           'sum(t.importe) <> 0');

-- The lines in force of a schema's vouchers, with their period, for the ledger's templates.
CREATE FUNCTION pg_temp.lineas(p_esquema text)
RETURNS TABLE (cuenta text, cargo numeric, abono numeric, ejercicio integer, periodo integer, fecha date, tipo text)
LANGUAGE plpgsql AS $$
BEGIN
  RETURN QUERY EXECUTE format($q$
    SELECT btrim(m.cuenta), m.cargo, m.abono, q.ejercicio, q.periodo::integer, z.fecha, z.tipo::text
      FROM %1$I.movipoliza m JOIN %1$I.poliza z ON z.id = m.poliza JOIN %1$I.periodo q ON q.id = z.periodo
     WHERE z.estatus = 1$q$, p_esquema);
END;
$$;
-- The bank movements in force of a schema's checkbooks of an account (1102-01 unless named) with
-- their voucher's amounts on it, and the opening of the month: the checkbooks' own balance and
-- every movement in force before the month.
CREATE FUNCTION pg_temp.movsbanco(p_esquema text, p_cuenta text DEFAULT '1102-01')
RETURNS TABLE (fecha date, cargo numeric, abono numeric)
LANGUAGE plpgsql AS $$
BEGIN
  RETURN QUERY EXECUTE format($q$
    SELECT b.fecha, i.cargo, i.abono
      FROM %1$I.movibanco b JOIN %1$I.chequera ch ON ch.id = b.chequera
     CROSS JOIN LATERAL (SELECT sum(m.cargo) AS cargo, sum(m.abono) AS abono FROM %1$I.movipoliza m
                          WHERE m.poliza = b.poliza AND m.cuenta = ch.cuenta) i
     WHERE b.estatus = 1 AND btrim(ch.cuenta) = $1$q$, p_esquema) USING p_cuenta;
END;
$$;
CREATE FUNCTION pg_temp.aperturabanco(p_esquema text, p_cuenta text DEFAULT '1102-01') RETURNS numeric LANGUAGE plpgsql AS $$
DECLARE
  v numeric;
BEGIN
  EXECUTE format('SELECT coalesce(sum(ch.saldoinicial), 0) FROM %I.chequera ch WHERE btrim(ch.cuenta) = $1', p_esquema)
    INTO v USING p_cuenta;
  RETURN v + (SELECT coalesce(sum(b.cargo - b.abono), 0) FROM pg_temp.movsbanco(p_esquema, p_cuenta) b
               WHERE b.fecha < date_trunc('month', current_date));
END;
$$;
-- Up to the end of this month (earlier years' closes included).
CREATE FUNCTION pg_temp.hasta(p_ejercicio integer, p_periodo integer) RETURNS boolean LANGUAGE sql AS $$
  SELECT p_ejercicio < h.anio OR (p_ejercicio = h.anio AND p_periodo <= h.mes) FROM hoy h
$$;
-- A field's amount in a form's FDF text ("1,234.50").
CREATE FUNCTION pg_temp.campo(p_fdf text, p_campo text) RETURNS numeric LANGUAGE sql AS $$
  SELECT replace((regexp_match(p_fdf, '/T \(' || p_campo || '\) /V \(([-0-9.,]+)\)'))[1], ',', '')::numeric
$$;
-- A text amount of a report ("1,234.50", "1234.50").
CREATE FUNCTION pg_temp.importe(p text) RETURNS numeric LANGUAGE sql AS $$
  SELECT nullif(replace(btrim(p), ',', ''), '')::numeric
$$;

-- The operations the prevention rules examine, read from a schema's tables: the cash of deposits,
-- withdrawals and investments and the loan payments of folios in force (a cancelled folio's
-- movements and their reversal out), each in dollars at its day's rate, with what the rules ask
-- of its client: on a watch list (name, alias or RFC), at the highest risk level, a staff member
-- of the branch, and the operation registered under their own series.
CREATE FUNCTION pg_temp.operaciones(p_esquema text)
RETURNS TABLE (fecha date, monto numeric, usd numeric, clienteid integer, enlista boolean, riesgo boolean,
               empleado boolean, propia boolean)
LANGUAGE plpgsql AS $$
BEGIN
  RETURN QUERY EXECUTE format($q$
    SELECT x.fecha, x.monto,
           round(x.monto / (SELECT t.pesospordolar FROM tipocambio t WHERE t.fecha <= x.fecha ORDER BY t.fecha DESC LIMIT 1), 2),
           x.clienteid::integer,
           EXISTS (SELECT 1 FROM listapld l
                    WHERE k.nombrenormal IN (nullif(l.nombrenormal, ''), nullif(l.aliasnormal1, ''), nullif(l.aliasnormal2, ''))
                       OR (btrim(k.rfc) <> '' AND upper(btrim(k.rfc)) = upper(btrim(l.rfc)))),
           coalesce(pl.nivelriesgo = (SELECT max(n.id) FROM nivelriesgo n), false),
           EXISTS (SELECT 1 FROM usuario u WHERE u.cliente = x.clienteid AND u.sucursal = s.id),
           EXISTS (SELECT 1 FROM usuario u WHERE u.cliente = x.clienteid AND u.sucursal = s.id AND rtrim(u.serie) = rtrim(x.serie))
      FROM (SELECT m.fecha, m.efectivo AS monto, m.clienteid, m.serie FROM %1$I.movimiento m
             WHERE m.tipo IN ('DE', 'RE', 'IN') AND m.estatus = 1 AND m.efectivo > 0
               AND EXISTS (SELECT 1 FROM %1$I.foliocaja k WHERE k.folio = m.folio AND k.estatus <> 0)
               AND NOT EXISTS (SELECT 1 FROM %1$I.foliocaja k WHERE k.folio = m.folio AND k.foliocancelado IS NOT NULL)
            UNION ALL
            SELECT a.fecha, a.total, a.clienteid, a.serie FROM %1$I.abono a
             WHERE a.estatus = 1 AND EXISTS (SELECT 1 FROM %1$I.foliocaja k WHERE k.folio = a.folio AND k.estatus <> 0)) x
      JOIN %1$I.cliente k ON k.id = x.clienteid
      LEFT JOIN %1$I.clientepld pl ON pl.cliente = k.id
     CROSS JOIN (SELECT b.id FROM sucursal b WHERE lower(btrim(b.esquema)) = %1$L) s$q$, p_esquema);
END;
$$;
-- Each operation of the last 400 days with the rules it meets (U the parameters' dollars):
-- relevant above U; unusual, a month of the client's operations none above U adding up to more
-- (the month read whole), or a client on a list; worrying, a staff member's own operation that
-- they registered, or their others of a month adding up to more than U.
CREATE FUNCTION pg_temp.alertas(p_esquema text)
RETURNS TABLE (monto numeric, relevante boolean, fraccionada boolean, lista boolean, propia boolean, sumapersonal boolean)
LANGUAGE sql AS $$
  WITH o AS (SELECT * FROM pg_temp.operaciones(p_esquema)),
  u AS (SELECT p.montousd FROM parametropld p ORDER BY p.id LIMIT 1),
  g AS (SELECT o.clienteid, date_trunc('month', o.fecha) AS mes, max(o.usd) AS mayor, sum(o.usd) AS total FROM o GROUP BY 1, 2)
  SELECT o.monto, o.usd > u.montousd, g.mayor <= u.montousd AND g.total > u.montousd, o.enlista, o.propia,
         o.empleado AND NOT o.propia AND g.total > u.montousd
    FROM o JOIN g ON g.clienteid = o.clienteid AND g.mes = date_trunc('month', o.fecha) CROSS JOIN u
   WHERE o.fecha BETWEEN current_date - 400 AND current_date
$$;
-- The opening and closing of rows that carry a running balance (one chain, whatever their order):
-- the balance some row starts from that no row ends at, and the reverse.
CREATE FUNCTION pg_temp.extremo(p_filas jsonb[], p_desde text, p_hasta text) RETURNS numeric LANGUAGE sql AS $$
  SELECT sum(x) FROM (SELECT (f->>p_desde)::numeric FROM unnest(p_filas) f
                      EXCEPT ALL SELECT (f->>p_hasta)::numeric FROM unnest(p_filas) f) e(x)
$$;
-- The rows of a report of one block of statement lines per active branch (in the order of the
-- branch list) that are the given branch's block; 0, every block.
CREATE FUNCTION pg_temp.bloque(p_llamada text, p_estado text, p_sucursal integer)
RETURNS TABLE (etiqueta text, importe numeric) LANGUAGE plpgsql AS $$
BEGIN
  RETURN QUERY EXECUTE format($q$
    SELECT r.etiqueta, r.importe FROM %s WITH ORDINALITY r(etiqueta, importe, n)
     WHERE $1 = 0 OR $1 = (SELECT s.id FROM (SELECT s.id, row_number() OVER () AS k FROM ssucursal(NULL::integer) s
                                             WHERE s.estatus = 1) s
                            WHERE s.k = (r.n - 1) / (SELECT count(*) FROM estadolinea l WHERE l.estado = $2) + 1)$q$, p_llamada)
    USING p_sucursal, p_estado;
END;
$$;

-- The rows of a report of the same statement lines month after month, each with its block's
-- number (1 the first month): a line of a month is told from the same line of another.
CREATE FUNCTION pg_temp.meses(p_llamada text, p_estado text) RETURNS TABLE (mes bigint, etiqueta text, importe numeric)
LANGUAGE plpgsql AS $$
BEGIN
  RETURN QUERY EXECUTE format($q$
    SELECT (r.n - 1) / (SELECT count(*) FROM estadolinea l WHERE l.estado = $1) + 1, r.etiqueta, r.importe
      FROM %s WITH ORDINALITY r(etiqueta, importe, n)$q$, p_llamada) USING p_estado;
END;
$$;

-- Every line of a financial statement (by its label, in label order) from the debit-less-credit
-- amounts of some accounts, as the statement's catalogue of addends says: an account group adds
-- the accounts below it, signed by the nature of their top account, a total adds its lines,
-- each addend with its sign.
CREATE FUNCTION pg_temp.estado(p_estado text, p_cuentas text[], p_netos numeric[]) RETURNS numeric[]
LANGUAGE plpgsql AS $$
DECLARE
  v jsonb := '{}';
  v_orden integer;
  v_importe numeric;
BEGIN
  FOR v_orden IN SELECT l.orden FROM estadolinea l WHERE l.estado = p_estado ORDER BY l.orden LOOP
    SELECT coalesce(sum(s.signo * CASE WHEN s.cuenta IS NULL THEN (v->>s.linea::text)::numeric ELSE
             (SELECT coalesce(sum(n.neto), 0) FROM unnest(p_cuentas, p_netos) n(cuenta, neto)
               WHERE n.cuenta LIKE rtrim(s.cuenta, '0') || '%')
             * (SELECT CASE WHEN k.naturaleza = 0 THEN 1 ELSE -1 END FROM catalogo k
                 WHERE btrim(k.cuenta) = left(s.cuenta, 1) || '000') END), 0)
      INTO v_importe FROM estadosumando s WHERE s.estado = p_estado AND s.orden = v_orden;
    v := v || jsonb_build_object(v_orden::text, v_importe);
  END LOOP;
  RETURN ARRAY(SELECT (v->>l.orden::text)::numeric FROM estadolinea l WHERE l.estado = p_estado ORDER BY l.etiqueta, l.orden);
END;
$$;
-- The measure of the same lines: each label's amounts added up, in label order.
CREATE FUNCTION pg_temp.medidaestado(p_estado text) RETURNS text LANGUAGE sql AS $$
  SELECT string_agg(format('sum((f->>''importe'')::numeric) FILTER (WHERE f->>''etiqueta'' = %L)', l.etiqueta), ', '
                    ORDER BY l.etiqueta, l.orden)
    FROM estadolinea l WHERE l.estado = p_estado
$$;
-- Each account of a schema's catalogue with itself and every account above it (and its nature).
CREATE FUNCTION pg_temp.arriba(p_esquema text) RETURNS TABLE (cuenta text, ancestro text, naturaleza integer)
LANGUAGE plpgsql AS $$
BEGIN
  RETURN QUERY EXECUTE format($q$
    WITH RECURSIVE a (cuenta, ancestro, padre, naturaleza) AS (
      SELECT btrim(c.cuenta), btrim(c.cuenta), btrim(c.cuentapadre), c.naturaleza::integer FROM %1$I.catalogo c
      UNION ALL
      SELECT a.cuenta, btrim(p.cuenta), btrim(p.cuentapadre), p.naturaleza::integer
        FROM a JOIN %1$I.catalogo p ON btrim(p.cuenta) = a.padre)
    SELECT a.cuenta, a.ancestro, a.naturaleza FROM a$q$, p_esquema);
END;
$$;
-- The measure of the sources and uses form: each group's source less its use, in label order.
CREATE FUNCTION pg_temp.medidaorigen() RETURNS text LANGUAGE sql AS $$
  SELECT string_agg(format('sum(pg_temp.campo(f #>> ''{}'', %L) - pg_temp.campo(f #>> ''{}'', %L))',
                           l.campo || '_origen', l.campo || '_aplicacion'), ', ' ORDER BY l.etiqueta, l.orden)
    FROM estadolinea l WHERE l.estado = 'ORIGEN'
$$;
-- The amounts of a statement's lines given in the lines' order, each with its line's label.
CREATE FUNCTION pg_temp.lineasestado(p_llamada text, p_estado text) RETURNS TABLE (etiqueta text, importe numeric)
LANGUAGE plpgsql AS $$
BEGIN
  RETURN QUERY EXECUTE format($q$
    SELECT l.etiqueta::text, r.importe FROM %s WITH ORDINALITY r(importe, n)
      JOIN (SELECT e.etiqueta, row_number() OVER (ORDER BY e.orden) AS n FROM estadolinea e WHERE e.estado = $1) l ON l.n = r.n$q$,
    p_llamada) USING p_estado;
END;
$$;

-- A SUR borrower who owes on a loan stands guarantor of another loan of the branch (a common risk
-- there too), registered from a SUR session as the guarantor editor does.
SET LOCAL search_path = public, sur, tap;
SELECT iaval(iempresa(c.estado, c.municipio, c.colonia, 'ABARROTES LA SUREÑA', 'CALLE', '8', '', '', '', c.cp),
             (SELECT p.prestamoid FROM prestamo p WHERE p.clave = 'CAP000001'), c.id, 1, c.nombre, c.paterno, c.materno,
             'CALLE', '8', '', '', '', 0, '', '', '', '', 1, 0, '', '', 6500, 0, 0, '', 'VECINA', '', '', '')
  FROM cliente c WHERE c.clave = 'SUR000009' \g /dev/null
SELECT set_config('search_path', (SELECT ruta FROM ruta), true) \g /dev/null

-- NORTE keeps a checkbook on 1102-02 as well (CENTRO's holds the demo's cheque CH-000501 there):
-- the treasury report of an account other than 1102-01 has rows of two branches, deposits and
-- withdrawals. Written from a NORTE session as the movement editor writes each movement: its
-- voucher, then the movement on the voucher's bank line.
SET LOCAL search_path = public, norte, tap;
DO $$
DECLARE
  v_n integer := (SELECT id FROM suc WHERE esquema = 'norte');
  v_ch integer;
  v_poliza integer;
BEGIN
  v_ch := ichequera(v_n, '1102-02', 'NTE-0002-88', 'BANCO DEL BAJÍO', date_trunc('month', current_date)::date,
                    8000.00, 0, 0, 0);
  v_poliza := fregistrapoliza(v_n, current_date, 'I', 'TRASPASO A LA CUENTA DE INVERSIÓN', 'GNO',
    ARRAY[ROW('1102-02', 3275.40, 0, '', 'DEPOSITO'), ROW('1101-01', 0, 3275.40, '', 'DEPOSITO')]::tpartidapoliza[]);
  PERFORM imovibanco(v_n, 0, 0, 'GNO', 0, current_date, 0, v_poliza, v_ch,
                     (SELECT min(m.id) FROM movipoliza m WHERE m.poliza = v_poliza AND m.cuenta = '1102-02'), 0,
                     '', 'FICHA 5120', 'SUCURSAL NORTE', 'DE');
  v_poliza := fregistrapoliza(v_n, current_date, 'E', 'PAGO DE MANTENIMIENTO', 'GNO',
    ARRAY[ROW('5402', 1890.25, 0, '', 'MANTENIMIENTO'), ROW('1102-02', 0, 1890.25, '', 'CHEQUE')]::tpartidapoliza[]);
  PERFORM imovibanco(v_n, 0, 0, 'GNO', 0, current_date, 0, v_poliza, v_ch, 0,
                     (SELECT min(m.id) FROM movipoliza m WHERE m.poliza = v_poliza AND m.cuenta = '1102-02'),
                     '', 'CH-' || lpad(fchequesiguiente(v_ch)::text, 6, '0'), 'MANTENIMIENTO DEL NORTE', 'CH');
END;
$$;
SELECT set_config('search_path', (SELECT ruta FROM ruta), true) \g /dev/null

-- The reader a case names (that of a report read by branch blocks or by keys, too).
CREATE FUNCTION pg_temp.nombre(p_llamada text) RETURNS text LANGUAGE sql AS $$
  SELECT split_part(regexp_replace(p_llamada, '^pg_temp\.(bloque|lineasestado|meses|porclave)\(''', ''), '(', 1)
$$;
-- The calls: %1$s is the branch. pertenencia, the check of a branch's rows:
--   cliente      its "clave" is a client key of that branch;
--   prestamo     its "prestamo" is a loan key of that branch, of the client of its "clave";
--   prestamoid   its "prestamoid" is a loan of that branch, of the client of its "clave";
--   amortizacion its "id" is an instalment of that branch, of a loan of the client of its "clave";
--   ''           none beyond the template (a line without a client key is not checked).
-- otra: what the call does given a branch whose books are another schema than the session's:
--   'lee'     answers for that branch, as from its own session (a reader);
--   'sesion'  may refuse, saying the branch's data are in its own books (a form of the session's
--             books); it never answers with other rows than that branch's own session gives.
-- segunda: the reader's second set of arguments, one that reaches its other paths (a level or an
-- account range, thousands, a past month or day, a client-key range, a span that does not start
-- in January, a grouping flag, a status or kind filter; never a teller's or promoter's series,
-- which are one branch's): a case of its own (juego 2) with the first's checks and measure, its
-- figures held to its branches' own calls with that set. %2$s in it is the unit of a statement:
-- 0 (units) for every check but one, 1 (thousands) for that one, which holds each call in
-- thousands to the same call in units (the amounts added up in units and then rounded, as 0's
-- are, are not its branches' rounded amounts added up).
-- consolidado: whether 0 (every branch) is a case, whose figures are the templates added up.
-- medida: the figures of the rows f (jsonb) as a list of numbers; plantilla: the same figures by
-- plain SQL over a branch's schema (%1$I; %2$s its id), one row of a numeric array. A NULL sum is 0.
-- plantilla0: a branch's part in 0's figures where its own call cannot show it, by plain SQL as
-- plantilla (a report of one running balance lists no row for a branch without a line in its span,
-- so that branch's call shows no opening, while 0's balances hold that branch's); NULL, plantilla's.
-- que, sinfiltro, ramas: of a filter's case (juego 3, below): the filter it names, the same call
-- without it, and how many branches the fixture gives rows with it.
CREATE TEMP TABLE caso (n serial, llamada text, segunda text, pertenencia text, otra text, consolidado boolean, medida text,
                        plantilla text, juego integer NOT NULL DEFAULT 1, plantilla0 text, que text, sinfiltro text,
                        ramas integer NOT NULL DEFAULT 2);
INSERT INTO caso (llamada, segunda, pertenencia, otra, consolidado, medida, plantilla) VALUES
  -- The month of yesterday, when CENTRO's and SUR's first loans were applied for (on the first
  -- of a month this month has none of them).
  ($$sprestamogrid(%1$s, extract(year FROM current_date - 1)::integer, extract(month FROM current_date - 1)::integer)$$,
   $$sprestamogrid(%1$s, (SELECT anio1 FROM hoy), (SELECT mes1 FROM hoy))$$,
   'prestamoid', 'lee', true, $$count(*), sum((f->>'monto')::numeric)$$,
   $$SELECT ARRAY[count(*), sum(p.monto)] FROM %1$I.prestamo p
      WHERE date_trunc('month', p.fecha) = date_trunc('month', current_date - 1)$$),
  ($$rgestion(%1$s, (current_date - 60)::text, (current_date + 60)::text, '', '', '', '', '')$$,
   $$rgestion(%1$s, (current_date - 400)::text, (current_date + 60)::text, 'CEN000020', 'SUR000011', '', 'NO PAGADO', '')$$,
   'amortizacion', 'lee', true, $$count(*), sum((f->>'total')::numeric)$$,
   $$SELECT ARRAY[count(*), sum(a.total)] FROM %1$I.amortizacion a JOIN %1$I.prestamo p ON p.prestamoid = a.prestamoid
      WHERE a.fecha BETWEEN current_date - 60 AND current_date + 60 AND p.estatus IN (3, 4)$$),
  ($$rprestamos(%1$s, (current_date - 400)::text, current_date::text, '', '', '', 0, '', 0)$$,
   $$rprestamos(%1$s, (current_date - 400)::text, (current_date - 10)::text, 'CEN000020', 'SUR000011', '', 3, '', 1)$$,
   'prestamo', 'lee', true, $$count(*), sum((f->>'monto')::numeric)$$,
   $$SELECT ARRAY[count(*), sum(p.monto)] FROM %1$I.prestamo p WHERE p.fecha BETWEEN current_date - 400 AND current_date$$),
  ($$rsaldoprestamos(%1$s, '', '', current_date::text, 0, '', '', 0)$$,
   $$rsaldoprestamos(%1$s, 'CEN000020', 'SUR000011', (current_date - 10)::text, 0, '', '', 1)$$,
   'prestamo', 'lee', true, $$sum((f->>'saldo')::numeric) FILTER (WHERE btrim(f->>'prestamo') <> '')$$,
   $$SELECT ARRAY[sum(p.monto - (SELECT coalesce(sum(a.pagocapital), 0) FROM %1$I.amortizacion a
                                  WHERE a.prestamoid = p.prestamoid))]
       FROM %1$I.prestamo p WHERE p.estatus IN (3, 4)$$),
  ($$rcarteravencida(%1$s, current_date::text, '', '', 0, '', '')$$,
   $$rcarteravencida(%1$s, (current_date - 10)::text, 'CEN000020', 'SUR000011', 1, '', '')$$,
   'prestamoid', 'lee', true, $$count(*), sum((f->>'capitalvencido')::numeric)$$,
   $$SELECT ARRAY[count(DISTINCT a.prestamoid), sum(a.capital - a.pagocapital)]
       FROM %1$I.amortizacion a JOIN %1$I.prestamo p ON p.prestamoid = a.prestamoid
      WHERE p.estatus IN (3, 4) AND a.fecha < current_date AND a.capital > a.pagocapital$$),
  ($$rcobranzaesperada(%1$s, '', '', (current_date - 60)::text, (current_date + 60)::text, 0, '', '', 0)$$,
   $$rcobranzaesperada(%1$s, 'CEN000020', 'SUR000011', (current_date - 90)::text, (current_date + 30)::text, 0, '', '', 1)$$,
   'cliente', 'lee', true, $$count(*), sum((f->>'capital')::numeric)$$,
   $$SELECT ARRAY[count(*), sum(a.capital)] FROM %1$I.amortizacion a JOIN %1$I.prestamo p ON p.prestamoid = a.prestamoid
      WHERE a.fecha BETWEEN current_date - 60 AND current_date + 60 AND p.estatus IN (3, 4)$$),
  ($$frecuperacionfecha(%1$s, (current_date - 400)::text, current_date::text, '', '', '', 0)$$,
   $$frecuperacionfecha(%1$s, (current_date - 400)::text, current_date::text, 'CEN000020', 'SUR000011', '', 1)$$,
   'cliente', 'lee', true, $$count(*), sum((f->>'capital')::numeric)$$,
   $$SELECT ARRAY[count(*), sum(b.capital)] FROM %1$I.abono b
      WHERE b.estatus = 1 AND b.fecha BETWEEN current_date - 400 AND current_date$$),
  ($$rabrclientes(%1$s, (current_date - 400)::text, current_date::text, 0, 0, '')$$,
   $$rabrclientes(%1$s, (current_date - 400)::text, (current_date - 10)::text, 1, 0, '')$$,
   'cliente', 'lee', true, $$count(*)$$,
   $$SELECT ARRAY[count(*)] FROM %1$I.clienteestatus e WHERE e.estatus <> 1 AND e.fecha BETWEEN current_date - 400 AND current_date$$),
  ($$rinversiones(%1$s, (current_date - 400)::text, (current_date + 400)::text, '', '', '', 0, '')$$,
   $$rinversiones(%1$s, (current_date - 400)::text, (current_date + 400)::text, 'CEN000020', 'SUR000011', '', 1, '')$$,
   'cliente', 'lee', true, $$count(*), sum((f->>'monto')::numeric)$$,
   $$SELECT ARRAY[count(*), sum(k.monto)] FROM %1$I.contrato k JOIN productop d ON d.clave = k.producto
      WHERE d.clasificacion = 2 AND k.fecha BETWEEN current_date - 400 AND current_date + 400$$),
  ($$rsaldosinversiones(%1$s, current_date::text, '', '', '', '')$$,
   $$rsaldosinversiones(%1$s, current_date::text, 'CEN000020', 'SUR000011', '', '')$$,
   'cliente', 'lee', true, $$count(*), sum((f->>'monto')::numeric)$$,
   $$SELECT ARRAY[count(*), sum(k.monto)] FROM %1$I.contrato k JOIN productop d ON d.clave = k.producto
      WHERE d.clasificacion = 2 AND k.estatus = 1$$),
  ($$rsaldomovimientos(%1$s, '', '', 0, extract(year FROM current_date)::integer,
                       extract(month FROM current_date)::integer, NULL, NULL, '')$$,
   $$rsaldomovimientos(%1$s, 'CEN000020', 'SUR000011', 1, (SELECT anio1 FROM hoy), (SELECT mes1 FROM hoy), 400, 6000, '')$$,
   'cliente', 'lee', true, $$sum((f->>'saldofinal')::numeric), sum((f->>'depositos')::numeric)$$,
   $$SELECT ARRAY[sum(m.deposito - m.retiro), sum(m.deposito) FILTER (WHERE m.fecha >= date_trunc('month', current_date))]
       FROM %1$I.movimiento m WHERE m.estatus = 1 AND m.fecha < (date_trunc('month', current_date) + interval '1 month')::date
        AND NOT EXISTS (SELECT 1 FROM %1$I.foliocaja k WHERE k.folio = m.folio AND k.foliocancelado IS NOT NULL)$$),
  ($$rpartesocial(%1$s, extract(year FROM current_date)::integer, extract(month FROM current_date)::integer, 0, 0)$$,
   $$rpartesocial(%1$s, (SELECT anio1 FROM hoy), (SELECT mes1 FROM hoy), 1, 0)$$,
   'cliente', 'lee', true, $$sum((f->>'saldofinal')::numeric)$$,
   $$SELECT ARRAY[sum(k.saldo)] FROM %1$I.contrato k WHERE k.producto = 'PS'$$),
  ($$rautorizaciones(%1$s, (current_date - 30)::text, current_date::text, '')$$,
   $$rautorizaciones(%1$s, current_date::text, (current_date + 30)::text, '')$$,
   'cliente', 'lee', true, $$count(*), sum((f->>'ordinario')::numeric)$$,
   $$SELECT ARRAY[count(*), sum(z.interesnormal)] FROM %1$I.autorizacion z WHERE z.fecha BETWEEN current_date - 30 AND current_date$$),
  ($$rcortecajadetalle(%1$s, current_date::text, '')$$,
   $$rcortecajadetalle(%1$s, (SELECT dia FROM hoy)::text, '')$$, '', 'lee', true,
   $$count(*) FILTER (WHERE f->>'tp' = 'AB'), sum((f->>'total')::numeric) FILTER (WHERE f->>'tp' = 'AB'),
     sum((f->>'retiro')::numeric) FILTER (WHERE f->>'tp' = 'RE')$$,
   $$SELECT ARRAY[(SELECT count(*) FROM %1$I.abono b WHERE b.estatus = 1 AND b.fecha = current_date AND NOT EXISTS (SELECT 1 FROM %1$I.foliocaja k WHERE k.folio = b.folio AND (k.foliocancelado IS NOT NULL OR k.estatus <> 1))),
                  (SELECT sum(b.total) FROM %1$I.abono b WHERE b.estatus = 1 AND b.fecha = current_date AND NOT EXISTS (SELECT 1 FROM %1$I.foliocaja k WHERE k.folio = b.folio AND (k.foliocancelado IS NOT NULL OR k.estatus <> 1))),
                  (SELECT sum(m.retiro) FROM %1$I.movimiento m WHERE m.tipo = 'RE' AND m.estatus = 1 AND m.fecha = current_date
                      AND NOT EXISTS (SELECT 1 FROM %1$I.foliocaja k WHERE k.folio = m.folio AND (k.foliocancelado IS NOT NULL OR k.estatus <> 1)))]$$),
  ($$rcortecajaresumen(%1$s, current_date::text, '')$$,
   $$rcortecajaresumen(%1$s, (SELECT dia FROM hoy)::text, '')$$, '', 'lee', true,
   $$sum((f->>'deposito')::numeric) FILTER (WHERE f->>'tp' = 'AB'), sum((f->>'retiro')::numeric)$$,
   $$SELECT ARRAY[(SELECT sum(b.total) FROM %1$I.abono b WHERE b.estatus = 1 AND b.fecha = current_date AND NOT EXISTS (SELECT 1 FROM %1$I.foliocaja k WHERE k.folio = b.folio AND (k.foliocancelado IS NOT NULL OR k.estatus <> 1))),
                  (SELECT sum(m.retiro) FROM %1$I.movimiento m WHERE m.estatus = 1 AND m.fecha = current_date
                      AND NOT EXISTS (SELECT 1 FROM %1$I.foliocaja k WHERE k.folio = m.folio AND (k.foliocancelado IS NOT NULL OR k.estatus <> 1)))]$$),
  ($$rcortecajatabulacion(%1$s, current_date::text, '')$$,
   $$rcortecajatabulacion(%1$s, (SELECT dia FROM hoy)::text, '')$$, '', 'lee', true,
   $$sum((f->>'total')::numeric)$$,
   $$SELECT ARRAY[sum(t.importe)] FROM %1$I.tabulacion t JOIN %1$I.foliocaja k ON k.folio = t.transaccion
      WHERE k.fecha = current_date$$),
  ($$ranaliticomovsdetalle(%1$s, (current_date - 400)::text, current_date::text, '')$$,
   $$ranaliticomovsdetalle(%1$s, (current_date - 60)::text, (SELECT dia FROM hoy)::text, '')$$, '', 'lee', true,
   $$count(*) FILTER (WHERE f->>'tp' = 'AB'), sum((f->>'total')::numeric) FILTER (WHERE f->>'tp' = 'AB'),
     sum((f->>'retiro')::numeric) FILTER (WHERE f->>'tp' = 'RE')$$,
   $$SELECT ARRAY[(SELECT count(*) FROM %1$I.abono b WHERE b.estatus = 1 AND b.fecha BETWEEN current_date - 400 AND current_date AND NOT EXISTS (SELECT 1 FROM %1$I.foliocaja k WHERE k.folio = b.folio AND (k.foliocancelado IS NOT NULL OR k.estatus <> 1))),
                  (SELECT sum(b.total) FROM %1$I.abono b WHERE b.estatus = 1 AND b.fecha BETWEEN current_date - 400 AND current_date AND NOT EXISTS (SELECT 1 FROM %1$I.foliocaja k WHERE k.folio = b.folio AND (k.foliocancelado IS NOT NULL OR k.estatus <> 1))),
                  (SELECT sum(m.retiro) FROM %1$I.movimiento m WHERE m.tipo = 'RE' AND m.estatus = 1 AND m.fecha BETWEEN current_date - 400 AND current_date
                      AND NOT EXISTS (SELECT 1 FROM %1$I.foliocaja k WHERE k.folio = m.folio AND (k.foliocancelado IS NOT NULL OR k.estatus <> 1)))]$$),
  ($$ranaliticomovsresumen(%1$s, (current_date - 400)::text, current_date::text, '')$$,
   $$ranaliticomovsresumen(%1$s, (current_date - 60)::text, (SELECT dia FROM hoy)::text, '')$$, '', 'lee', true,
   $$sum((f->>'deposito')::numeric) FILTER (WHERE f->>'tp' = 'AB'), sum((f->>'retiro')::numeric)$$,
   $$SELECT ARRAY[(SELECT sum(b.total) FROM %1$I.abono b WHERE b.estatus = 1 AND b.fecha BETWEEN current_date - 400 AND current_date AND NOT EXISTS (SELECT 1 FROM %1$I.foliocaja k WHERE k.folio = b.folio AND (k.foliocancelado IS NOT NULL OR k.estatus <> 1))),
                  (SELECT sum(m.retiro) FROM %1$I.movimiento m WHERE m.estatus = 1 AND m.fecha BETWEEN current_date - 400 AND current_date
                      AND NOT EXISTS (SELECT 1 FROM %1$I.foliocaja k WHERE k.folio = m.folio AND (k.foliocancelado IS NOT NULL OR k.estatus <> 1)))]$$),
  ($$ranaliticomovstabulacion(%1$s, (current_date - 400)::text, current_date::text, '')$$,
   $$ranaliticomovstabulacion(%1$s, (current_date - 60)::text, (SELECT dia FROM hoy)::text, '')$$, '', 'lee', true,
   $$sum((f->>'total')::numeric)$$,
   $$SELECT ARRAY[sum(t.importe)] FROM %1$I.tabulacion t JOIN %1$I.foliocaja k ON k.folio = t.transaccion
      WHERE k.fecha BETWEEN current_date - 400 AND current_date$$),
  ($$rtabulacion(%1$s, current_date::text, '')$$,
   $$rtabulacion(%1$s, (SELECT dia FROM hoy)::text, '')$$, '', 'lee', true,
   $$count(*), sum((f->>'total')::numeric)$$,
   $$SELECT ARRAY[count(*), sum(t.importe)] FROM %1$I.tabulacion t JOIN %1$I.foliocaja k ON k.folio = t.transaccion
      WHERE k.fecha = current_date$$),
  ($$rfolios(%1$s, (current_date - 400)::text, current_date::text, '', 0)$$,
   $$rfolios(%1$s, (current_date - 60)::text, current_date::text, '', 1)$$, '', 'lee', true,
   $$count(*)$$,
   $$SELECT ARRAY[count(*)] FROM %1$I.foliocaja k WHERE k.fecha BETWEEN current_date - 400 AND current_date$$),
  ($$restadistico_ctas(%1$s, current_date::text)$$,
   $$restadistico_ctas(%1$s, (current_date - 10)::text)$$, '', 'lee', true,
   $$sum((f->>'registros')::numeric), sum((f->>'saldo')::numeric)$$,
   $$SELECT ARRAY[count(*), sum(k.saldo)] FROM %1$I.contrato k WHERE k.estatus = 1$$),
  ($$rburocredito(%1$s, current_date::text)$$,
   $$rburocredito(%1$s, (current_date - 10)::text)$$, '', 'lee', true,
   $$count(*), sum(pg_temp.importe(f->>'creditomaximo'))$$,
   $$SELECT ARRAY[count(*), sum(round(p.monto))]
       FROM %1$I.prestamo p WHERE p.estatus IN (3, 4)$$),
  -- The cash desk's work of each user and day: how many movements and payments, and how much.
  ($$ractusuario(%1$s, (current_date - 30)::text, current_date::text, '')$$,
   $$ractusuario(%1$s, (current_date - 60)::text, (current_date - 1)::text, '')$$, '', 'lee', true,
   $$sum((regexp_match(f->>'actividad', ': ([0-9]+)'))[1]::numeric)
      FILTER (WHERE f->>'actividad' ~ '^(DEPÓSITOS|RETIROS|INVERSIONES|DISPERSIONES DE PRÉSTAMOS|PAGOS DE PRÉSTAMOS):'),
     sum(pg_temp.importe((regexp_match(f->>'actividad', ' POR ([0-9,.]+)$'))[1]))
      FILTER (WHERE f->>'actividad' ~ '^(DEPÓSITOS|RETIROS|INVERSIONES|DISPERSIONES DE PRÉSTAMOS|PAGOS DE PRÉSTAMOS):')$$,
   $$SELECT ARRAY[(SELECT count(*) FROM %1$I.movimiento m JOIN %1$I.foliocaja k ON k.folio = m.folio
                    WHERE m.fecha BETWEEN current_date - 30 AND current_date)
                  + (SELECT count(*) FROM %1$I.abono a JOIN %1$I.foliocaja k ON k.folio = a.folio
                      WHERE a.fecha BETWEEN current_date - 30 AND current_date),
                  (SELECT coalesce(sum(m.deposito + m.retiro), 0) FROM %1$I.movimiento m JOIN %1$I.foliocaja k ON k.folio = m.folio
                    WHERE m.fecha BETWEEN current_date - 30 AND current_date)
                  + (SELECT coalesce(sum(a.total), 0) FROM %1$I.abono a JOIN %1$I.foliocaja k ON k.folio = a.folio
                      WHERE a.fecha BETWEEN current_date - 30 AND current_date)]$$),
  -- Per client who owes on more than one loan as borrower or guarantor, what those loans owe:
  -- the amount less the principal of payments in force.
  ($$rriesgocomun(%1$s, (current_date - 400)::text, current_date::text)$$, NULL, '', 'lee', true,
   $$count(*), sum(pg_temp.importe(f->>'monto'))$$,
   $$WITH p AS (SELECT p.prestamoid, p.cliente, p.monto - coalesce((SELECT sum(a.capital) FROM %1$I.abono a
                                                                     WHERE a.prestamoid = p.prestamoid AND a.estatus = 1
                                                                       AND a.fecha <= current_date
                                                                       AND EXISTS (SELECT 1 FROM %1$I.foliocaja k
                                                                                    WHERE k.folio = a.folio AND k.estatus <> 0)), 0) AS saldo
                  FROM %1$I.prestamo p WHERE p.estatus IN (3, 4, 6) AND p.fechaentrega <= current_date),
         r AS (SELECT p.cliente, p.prestamoid FROM p
               UNION SELECT v.clienteid, v.prestamoid FROM %1$I.aval v JOIN p ON p.prestamoid = v.prestamoid WHERE v.clienteid > 0)
    SELECT ARRAY[count(*), sum(x.saldo)]
      FROM (SELECT r.cliente, sum(p.saldo) AS saldo FROM r JOIN p ON p.prestamoid = r.prestamoid WHERE p.saldo > 0
             GROUP BY r.cliente HAVING count(*) > 1) x$$),
  -- One row per operation and rule it meets.
  ($$sanalisisalertas(%1$s, (current_date - 400)::text, current_date::text)$$,
   $$sanalisisalertas(%1$s, (current_date - 90)::text, current_date::text)$$, '', 'lee', true,
   $$count(*), sum(pg_temp.importe(f->>'monto')), count(*) FILTER (WHERE f->>'movimiento' LIKE 'PREOCUPANTE%')$$,
   $$SELECT ARRAY[sum(r.n), sum(r.n * a.monto), sum((a.propia::integer + a.sumapersonal::integer))]
       FROM pg_temp.alertas(%1$L) a
      CROSS JOIN LATERAL (SELECT a.relevante::integer + a.fraccionada::integer + a.lista::integer + a.propia::integer
                                 + a.sumapersonal::integer AS n) r$$),
  -- The cash operations of clients at the highest risk level or on a watch list.
  ($$smonitoreooperaciones(%1$s, (current_date - 400)::text, current_date::text)$$,
   $$smonitoreooperaciones(%1$s, (current_date - 90)::text, current_date::text)$$, '', 'lee', true,
   $$count(*), sum(pg_temp.importe(f->>'monto'))$$,
   $$SELECT ARRAY[count(*), sum(o.monto)] FROM pg_temp.operaciones(%1$L) o
      WHERE (o.riesgo OR o.enlista) AND o.fecha BETWEEN current_date - 400 AND current_date$$),
  -- The unusual operations: one line per operation, whatever rules of the kind it meets.
  ($$ropi(%1$s, (current_date - 400)::text, current_date::text)$$,
   $$ropi(%1$s, (current_date - 90)::text, current_date::text)$$, '', 'lee', true,
   $$count(*), sum(pg_temp.importe(f->>'monto'))$$,
   $$SELECT ARRAY[count(*), sum(a.monto)] FROM pg_temp.alertas(%1$L) a WHERE a.fraccionada OR a.lista$$),
  -- The worrying operations: one line per operation, whatever rules of the kind it meets.
  ($$ropp(%1$s, (current_date - 400)::text, current_date::text)$$,
   $$ropp(%1$s, (current_date - 120)::text, current_date::text)$$, '', 'lee', true,
   $$count(*), sum(pg_temp.importe(f->>'monto'))$$,
   $$SELECT ARRAY[count(*), sum(a.monto)] FROM pg_temp.alertas(%1$L) a WHERE a.propia OR a.sumapersonal$$),
  -- The relevant operations: the cash of deposits, withdrawals and investments and the loan
  -- payments of folios in force above the prevention parameters' dollars at the day's rate.
  ($$ropr(%1$s, (current_date - 400)::text, current_date::text, 0)$$,
   $$ropr(%1$s, (current_date - 30)::text, current_date::text, 100)$$, '', 'lee', true,
   $$count(*), sum(pg_temp.importe(f->>'monto'))$$,
   $$SELECT ARRAY[count(*), sum(x.monto)]
       FROM (SELECT m.fecha, m.efectivo AS monto, m.folio FROM %1$I.movimiento m
              WHERE m.tipo IN ('DE', 'RE', 'IN') AND m.estatus = 1 AND m.efectivo > 0
             UNION ALL
             SELECT a.fecha, a.total, a.folio FROM %1$I.abono a WHERE a.estatus = 1) x
      WHERE x.fecha BETWEEN current_date - 400 AND current_date
        AND EXISTS (SELECT 1 FROM %1$I.foliocaja k WHERE k.folio = x.folio AND k.estatus <> 0)
        AND x.monto / (SELECT t.pesospordolar FROM tipocambio t WHERE t.fecha <= x.fecha ORDER BY t.fecha DESC LIMIT 1)
            > (SELECT p.montousd FROM parametropld p ORDER BY p.id LIMIT 1)$$),
  ($$spolizas(%1$s, extract(year FROM current_date)::integer, extract(month FROM current_date)::integer, '', '')$$,
   $$spolizas(%1$s, (SELECT anio2 FROM hoy), (SELECT mes2 FROM hoy), '', 'D')$$,
   '', 'lee', true, $$count(*)$$,
   $$SELECT ARRAY[count(*)] FROM %1$I.poliza z JOIN %1$I.periodo q ON q.id = z.periodo, hoy h
      WHERE q.ejercicio = h.anio AND q.periodo = h.mes$$),
  ($$rdiario(%1$s, (current_date - 400)::text, current_date::text, '<TODOS>', '')$$,
   $$rdiario(%1$s, (current_date - 60)::text, (current_date - 1)::text, 'D', '')$$, '', 'lee', true,
   $$count(*), sum((f->>'debe')::numeric), sum((f->>'haber')::numeric)$$,
   $$SELECT ARRAY[count(*), sum(l.cargo), sum(l.abono)] FROM pg_temp.lineas(%1$L) l
      WHERE l.fecha BETWEEN current_date - 400 AND current_date$$),
  ($$smovibanco(%1$s, extract(year FROM current_date)::integer, 0, '', '')$$,
   $$smovibanco(%1$s, (SELECT anio FROM hoy), (SELECT mes FROM hoy), '', '')$$, '', 'lee', true,
   $$count(*), sum((f->>'debe')::numeric), sum((f->>'haber')::numeric)$$,
   $$SELECT ARRAY[count(*), sum(i.cargo), sum(i.abono)]
       FROM %1$I.movibanco b JOIN %1$I.chequera ch ON ch.id = b.chequera JOIN %1$I.periodo q ON q.id = b.periodo
       CROSS JOIN LATERAL (SELECT sum(m.cargo) AS cargo, sum(m.abono) AS abono FROM %1$I.movipoliza m
                            WHERE m.poliza = b.poliza AND m.cuenta = ch.cuenta) i, hoy h
      WHERE b.estatus = 1 AND q.ejercicio = h.anio$$),
  ($$rmovstesoreria(extract(year FROM current_date)::integer, extract(month FROM current_date)::integer, '1102-01', %1$s)$$, NULL,
   '', 'lee', true,
   $$count(*), sum((f->>'depositos')::numeric), sum((f->>'retiros')::numeric),
     pg_temp.extremo($1, 'saldoinicial', 'saldofinal'), pg_temp.extremo($1, 'saldofinal', 'saldoinicial')$$,
   -- (Its opening and closing only where the month has movements: see plantilla0.)
   $$SELECT ARRAY[count(*), sum(b.cargo), sum(b.abono), CASE WHEN count(*) > 0 THEN pg_temp.aperturabanco(%1$L) END,
                  CASE WHEN count(*) > 0 THEN pg_temp.aperturabanco(%1$L) + sum(b.cargo - b.abono) END]
       FROM pg_temp.movsbanco(%1$L) b WHERE date_trunc('month', b.fecha) = date_trunc('month', current_date)$$),
  ($$sbalanza(extract(year FROM current_date)::integer, extract(month FROM current_date)::integer, '', '', 0, %1$s)$$,
   $$sbalanza((SELECT anio2 FROM hoy), (SELECT mes2 FROM hoy), '1000', '2999', 2, %1$s)$$,
   '', 'lee', true,
   $$sum((f->>'cargos')::numeric) FILTER (WHERE coalesce(f->>'cuentapadre', '') IN ('', '<NINGUNA>')),
     sum((f->>'saldofinal')::numeric) FILTER (WHERE f->>'cuenta' = '1100')$$,
   $$SELECT ARRAY[sum(l.cargo) FILTER (WHERE (l.ejercicio, l.periodo) = (h.anio, h.mes)),
                  sum(l.cargo - l.abono) FILTER (WHERE l.cuenta LIKE '11%%' AND pg_temp.hasta(l.ejercicio, l.periodo))]
       FROM pg_temp.lineas(%1$L) l, hoy h$$),
  ($$ssaldoctas(extract(year FROM current_date)::integer, extract(month FROM current_date)::integer, '', '', 0, %1$s)$$,
   $$ssaldoctas((SELECT anio2 FROM hoy), (SELECT mes2 FROM hoy), '1000', '2999', 2, %1$s)$$,
   '', 'lee', true,
   $$sum((f->>'saldofinal')::numeric) FILTER (WHERE f->>'cuenta' = '1100'),
     sum((f->>'saldofinal')::numeric) FILTER (WHERE f->>'cuenta' = '2100')$$,
   $$SELECT ARRAY[sum(l.cargo - l.abono) FILTER (WHERE l.cuenta LIKE '11%%'), sum(l.abono - l.cargo) FILTER (WHERE l.cuenta LIKE '21%%')]
       FROM pg_temp.lineas(%1$L) l WHERE pg_temp.hasta(l.ejercicio, l.periodo)$$),
  ($$fsaldosperiodo(%1$s, extract(year FROM current_date)::integer, extract(month FROM current_date)::integer)$$, NULL,
   '', 'lee', false,
   $$sum((f->>'cargos')::numeric) FILTER (WHERE btrim(f->>'cuenta') = '1000'),
     sum((f->>'saldofinal')::numeric) FILTER (WHERE btrim(f->>'cuenta') = '1100')$$,
   $$SELECT ARRAY[sum(l.cargo) FILTER (WHERE l.cuenta LIKE '1%%' AND (l.ejercicio, l.periodo) = (h.anio, h.mes)),
                  sum(l.cargo - l.abono) FILTER (WHERE l.cuenta LIKE '11%%' AND pg_temp.hasta(l.ejercicio, l.periodo))]
       FROM pg_temp.lineas(%1$L) l, hoy h$$),
  ($$restadoentidad(%1$s, extract(year FROM current_date)::integer, extract(month FROM current_date)::integer)$$,
   $$restadoentidad(%1$s, (SELECT anio2 FROM hoy), (SELECT mes2 FROM hoy))$$,
   '', 'lee', true,
   $$sum((f->>'cargos')::numeric) FILTER (WHERE f->>'cuenta' = '1000'),
     sum((f->>'abonos')::numeric) FILTER (WHERE f->>'cuenta' = '1000')$$,
   $$SELECT ARRAY[sum(l.cargo), sum(l.abono)] FROM pg_temp.lineas(%1$L) l, hoy h
      WHERE l.cuenta LIKE '1%%' AND (l.ejercicio, l.periodo) = (h.anio, h.mes)$$),
  ($$rlibrodemayor(%1$s, '', '', extract(year FROM current_date)::integer, 1, extract(month FROM current_date)::integer)$$,
   $$rlibrodemayor(%1$s, '1000', '5999', (SELECT anio2 FROM hoy), greatest((SELECT mes2 FROM hoy), 2), CASE WHEN (SELECT anio1 FROM hoy) = (SELECT anio2 FROM hoy) THEN (SELECT mes1 FROM hoy) ELSE 12 END)$$,
   '', 'lee', true,
   $$sum((f->>'saldo')::numeric) FILTER (WHERE f->>'cuenta' = '1100')$$,
   $$SELECT ARRAY[sum(l.cargo - l.abono)] FROM pg_temp.lineas(%1$L) l
      WHERE l.cuenta LIKE '11%%' AND pg_temp.hasta(l.ejercicio, l.periodo)$$),
  ($$rvalidacioncifras(%1$s, extract(year FROM current_date)::integer, extract(month FROM current_date)::integer)$$,
   $$rvalidacioncifras(%1$s, (SELECT anio1 FROM hoy), (SELECT mes1 FROM hoy))$$,
   '', 'lee', true,
   $$sum((f->>'periodo6')::numeric) FILTER (WHERE f->>'concepto' = 'INGRESOS POR INTERESES')$$,
   $$SELECT ARRAY[sum(l.abono - l.cargo)] FROM pg_temp.lineas(%1$L) l, hoy h
      WHERE l.cuenta LIKE '41%%' AND (l.ejercicio, l.periodo) = (h.anio, h.mes)$$),
  ($$fbalance(extract(year FROM current_date)::integer, extract(month FROM current_date)::integer, %1$s, 0)$$,
   $$fbalance((SELECT anio2 FROM hoy), (SELECT mes2 FROM hoy), %1$s, %2$s)$$,
   '', 'lee', true,
   $$sum(pg_temp.campo(f #>> '{}', 'disponibilidades')), sum(pg_temp.campo(f #>> '{}', 'captacion'))$$,
   $$SELECT ARRAY[sum(l.cargo - l.abono) FILTER (WHERE l.cuenta LIKE '11%%'), sum(l.abono - l.cargo) FILTER (WHERE l.cuenta LIKE '21%%')]
       FROM pg_temp.lineas(%1$L) l WHERE pg_temp.hasta(l.ejercicio, l.periodo)$$),
  ($$fedoresultados(extract(year FROM current_date)::integer, extract(month FROM current_date)::integer, %1$s, 0)$$,
   $$fedoresultados((SELECT anio1 FROM hoy), (SELECT mes1 FROM hoy), %1$s, %2$s)$$,
   '', 'lee', true,
   $$sum(pg_temp.campo(f #>> '{}', 'totalingresos_acumulado')), sum(pg_temp.campo(f #>> '{}', 'totalegresos_mes'))$$,
   $$SELECT ARRAY[sum(l.abono - l.cargo) FILTER (WHERE l.cuenta LIKE '4%%' AND pg_temp.hasta(l.ejercicio, l.periodo)),
                  sum(l.cargo - l.abono) FILTER (WHERE l.cuenta LIKE '5%%' AND (l.ejercicio, l.periodo) = (h.anio, h.mes))]
       FROM pg_temp.lineas(%1$L) l, hoy h$$),
  ($$rrazones(%1$s, extract(year FROM current_date)::integer, extract(month FROM current_date)::integer, 0)$$,
   $$rrazones(%1$s, (SELECT anio2 FROM hoy), (SELECT mes2 FROM hoy), %2$s)$$,
   '', 'lee', true,
   $$sum(pg_temp.campo(f #>> '{}', 'disponibilidades')), sum(pg_temp.campo(f #>> '{}', 'activo'))$$,
   $$SELECT ARRAY[sum(l.cargo - l.abono) FILTER (WHERE l.cuenta LIKE '11%%'), sum(l.cargo - l.abono) FILTER (WHERE l.cuenta LIKE '1%%')]
       FROM pg_temp.lineas(%1$L) l WHERE pg_temp.hasta(l.ejercicio, l.periodo)$$),
  -- The movements of the posting accounts between two dates and each account's totals row.
  ($$rauxiliarmovant(%1$s, '', '', (current_date - 400)::text, current_date::text, 0)$$,
   $$rauxiliarmovant(%1$s, '1100', '5999', (current_date - 60)::text, (current_date - 1)::text, 0)$$, '', 'lee', true,
   $$count(*) FILTER (WHERE f->>'concepto' NOT LIKE 'TOTALES%'),
     sum((f->>'cargo')::numeric) FILTER (WHERE f->>'concepto' NOT LIKE 'TOTALES%'),
     sum((f->>'abono')::numeric) FILTER (WHERE f->>'concepto' NOT LIKE 'TOTALES%'),
     sum((f->>'cargo')::numeric) FILTER (WHERE f->>'concepto' LIKE 'TOTALES%'),
     sum((f->>'saldofinal')::numeric) FILTER (WHERE f->>'concepto' LIKE 'TOTALES%' AND f->>'cuenta' LIKE '11%'),
     sum((f->>'saldoinicial')::numeric) FILTER (WHERE f->>'concepto' LIKE 'TOTALES%' AND f->>'cuenta' LIKE '21%'),
     sum((f->>'saldofinal')::numeric - (f->>'saldoinicial')::numeric) FILTER (WHERE f->>'concepto' NOT LIKE 'TOTALES%'),
     sum((f->>'saldoinicial')::numeric) FILTER (WHERE f->>'concepto' LIKE 'TOTALES%'),
     sum((f->>'saldofinal')::numeric) FILTER (WHERE f->>'concepto' LIKE 'TOTALES%')$$,
   $$SELECT ARRAY[count(*) FILTER (WHERE l.fecha BETWEEN current_date - 400 AND current_date),
                  sum(l.cargo) FILTER (WHERE l.fecha BETWEEN current_date - 400 AND current_date),
                  sum(l.abono) FILTER (WHERE l.fecha BETWEEN current_date - 400 AND current_date),
                  sum(l.cargo) FILTER (WHERE l.fecha BETWEEN current_date - 400 AND current_date),
                  sum(l.cargo - l.abono) FILTER (WHERE l.cuenta LIKE '11%%' AND l.fecha <= current_date),
                  sum(l.abono - l.cargo) FILTER (WHERE l.cuenta LIKE '21%%' AND l.fecha < current_date - 400),
                  sum(CASE WHEN c.naturaleza = 0 THEN 1 ELSE -1 END * (l.cargo - l.abono))
                    FILTER (WHERE l.fecha BETWEEN current_date - 400 AND current_date),
                  sum(CASE WHEN c.naturaleza = 0 THEN 1 ELSE -1 END * (l.cargo - l.abono)) FILTER (WHERE l.fecha < current_date - 400),
                  sum(CASE WHEN c.naturaleza = 0 THEN 1 ELSE -1 END * (l.cargo - l.abono)) FILTER (WHERE l.fecha <= current_date)]
       FROM pg_temp.lineas(%1$L) l JOIN %1$I.catalogo c ON btrim(c.cuenta) = l.cuenta$$),
  -- The month's lines of an account and those below it, with the running balance.
  ($$sauxiliar(extract(year FROM current_date)::integer, extract(month FROM current_date)::integer, '1100', %1$s)$$,
   $$sauxiliar((SELECT anio2 FROM hoy), (SELECT mes2 FROM hoy), '1101', %1$s)$$,
   '', 'lee', true,
   $$count(*), sum((f->>'cargo')::numeric), sum((f->>'abono')::numeric),
     pg_temp.extremo($1, 'saldoinicial', 'saldofinal'), pg_temp.extremo($1, 'saldofinal', 'saldoinicial')$$,
   -- (Its opening and closing only where the month has lines: see plantilla0.)
   $$SELECT ARRAY[count(*) FILTER (WHERE (l.ejercicio, l.periodo) = (h.anio, h.mes)),
                  sum(l.cargo) FILTER (WHERE (l.ejercicio, l.periodo) = (h.anio, h.mes)),
                  sum(l.abono) FILTER (WHERE (l.ejercicio, l.periodo) = (h.anio, h.mes)),
                  CASE WHEN bool_or((l.ejercicio, l.periodo) = (h.anio, h.mes)) THEN
                    sum(l.cargo - l.abono) FILTER (WHERE pg_temp.hasta(l.ejercicio, l.periodo) AND (l.ejercicio, l.periodo) <> (h.anio, h.mes)) END,
                  CASE WHEN bool_or((l.ejercicio, l.periodo) = (h.anio, h.mes)) THEN
                    sum(l.cargo - l.abono) FILTER (WHERE pg_temp.hasta(l.ejercicio, l.periodo)) END]
       FROM pg_temp.lineas(%1$L) l, hoy h WHERE l.cuenta LIKE '11%%'$$),
  -- Each account's movement in the month and balance at its end.
  ($$ranexosdelcatalogo(%1$s, '', '', extract(year FROM current_date)::integer, extract(month FROM current_date)::integer)$$,
   $$ranexosdelcatalogo(%1$s, '1000', '2999', (SELECT anio2 FROM hoy), (SELECT mes2 FROM hoy))$$,
   '', 'lee', true,
   $$sum((f->>'mensual')::numeric) FILTER (WHERE f->>'cuenta' = '1100'),
     sum((f->>'acumulado')::numeric) FILTER (WHERE f->>'cuenta' = '1100'),
     sum((f->>'mensual')::numeric) FILTER (WHERE f->>'cuenta' = '2100'),
     sum((f->>'acumulado')::numeric) FILTER (WHERE f->>'cuenta' = '2100'),
     sum((f->>'mensual')::numeric) FILTER (WHERE f->>'tipo' = 'A'),
     sum((f->>'acumulado')::numeric) FILTER (WHERE f->>'cuenta' = '5402'),
     sum((f->>'mensual')::numeric), sum((f->>'acumulado')::numeric)$$,
   $$SELECT ARRAY[sum(l.cargo - l.abono) FILTER (WHERE l.cuenta LIKE '11%%' AND (l.ejercicio, l.periodo) = (h.anio, h.mes)),
                  sum(l.cargo - l.abono) FILTER (WHERE l.cuenta LIKE '11%%' AND pg_temp.hasta(l.ejercicio, l.periodo)),
                  sum(l.abono - l.cargo) FILTER (WHERE l.cuenta LIKE '21%%' AND (l.ejercicio, l.periodo) = (h.anio, h.mes)),
                  sum(l.abono - l.cargo) FILTER (WHERE l.cuenta LIKE '21%%' AND pg_temp.hasta(l.ejercicio, l.periodo)),
                  sum(CASE WHEN c.naturaleza = 0 THEN 1 ELSE -1 END * (l.cargo - l.abono))
                    FILTER (WHERE (l.ejercicio, l.periodo) = (h.anio, h.mes)),
                  sum(l.cargo - l.abono) FILTER (WHERE l.cuenta = '5402' AND pg_temp.hasta(l.ejercicio, l.periodo)),
                  (SELECT sum(CASE WHEN a.naturaleza = 0 THEN 1 ELSE -1 END * (x.cargo - x.abono))
                     FROM pg_temp.lineas(%1$L) x JOIN pg_temp.arriba(%1$L) a ON a.cuenta = x.cuenta
                    WHERE (x.ejercicio, x.periodo) = (SELECT d.anio, d.mes FROM hoy d)),
                  (SELECT sum(CASE WHEN a.naturaleza = 0 THEN 1 ELSE -1 END * (x.cargo - x.abono))
                     FROM pg_temp.lineas(%1$L) x JOIN pg_temp.arriba(%1$L) a ON a.cuenta = x.cuenta
                    WHERE pg_temp.hasta(x.ejercicio, x.periodo))]
       FROM pg_temp.lineas(%1$L) l JOIN %1$I.catalogo c ON btrim(c.cuenta) = l.cuenta, hoy h$$),
  -- The balance sheet of the year's first period (of the branches that opened it).
  ($$rbalancexejercicio(%1$s, extract(year FROM current_date)::integer, 0)$$,
   $$rbalancexejercicio(%1$s, extract(year FROM current_date)::integer, %2$s)$$, '', 'lee', true,
   pg_temp.medidaestado('BALANCE'),
   $$SELECT pg_temp.estado('BALANCE', array_agg(l.cuenta), array_agg(l.cargo - l.abono))
       FROM pg_temp.lineas(%1$L) l, hoy h
      WHERE (l.ejercicio < h.anio OR (l.ejercicio, l.periodo) = (h.anio, 1))
        AND EXISTS (SELECT 1 FROM %1$I.periodo q WHERE (q.ejercicio, q.periodo) = (h.anio, 1))$$),
  -- The other periods of the balance sheet by year (amounts alone, in the lines' order): this month's.
  ($$pg_temp.lineasestado('rbalance_sdoperiodo(%1$s, extract(year FROM current_date)::integer,
                                               extract(month FROM current_date)::integer, 0)', 'BALANCE')$$,
   $$pg_temp.lineasestado('rbalance_sdoperiodo(%1$s, (SELECT anio2 FROM hoy), (SELECT mes2 FROM hoy), %2$s)', 'BALANCE')$$, '', 'lee', true,
   pg_temp.medidaestado('BALANCE'),
   $$SELECT pg_temp.estado('BALANCE', array_agg(l.cuenta), array_agg(l.cargo - l.abono))
       FROM pg_temp.lineas(%1$L) l WHERE pg_temp.hasta(l.ejercicio, l.periodo)$$),
  -- The income statement of the year: each month, then the year's total (the months again).
  ($$pg_temp.meses('redoresultados_ej(%1$s, extract(year FROM current_date)::integer, 0)', 'RESULTADOS')$$,
   $$pg_temp.meses('redoresultados_ej(%1$s, extract(year FROM current_date)::integer, %2$s)', 'RESULTADOS')$$, '', 'lee', true,
   pg_temp.medidaestado('RESULTADOS'),
   $$SELECT ARRAY(SELECT 2 * x FROM unnest(pg_temp.estado('RESULTADOS', array_agg(l.cuenta), array_agg(l.cargo - l.abono))) x)
       FROM pg_temp.lineas(%1$L) l, hoy h WHERE l.ejercicio = h.anio AND l.periodo BETWEEN 1 AND 12$$),
  -- The balance sheet and the income statement of the month by branch: one block each.
  ($$pg_temp.bloque('rbalancexsuc(extract(year FROM current_date)::integer, extract(month FROM current_date)::integer, 0)',
                    'BALANCE', %1$s)$$,
   $$pg_temp.bloque('rbalancexsuc((SELECT anio2 FROM hoy), (SELECT mes2 FROM hoy), %2$s)', 'BALANCE', %1$s)$$, '', 'lee', true,
   pg_temp.medidaestado('BALANCE'),
   $$SELECT pg_temp.estado('BALANCE', array_agg(l.cuenta), array_agg(l.cargo - l.abono))
       FROM pg_temp.lineas(%1$L) l WHERE pg_temp.hasta(l.ejercicio, l.periodo)$$),
  ($$pg_temp.bloque('redoresultados_suc(extract(year FROM current_date)::integer, extract(month FROM current_date)::integer, 0)',
                    'RESULTADOS', %1$s)$$,
   $$pg_temp.bloque('redoresultados_suc((SELECT anio1 FROM hoy), (SELECT mes1 FROM hoy), %2$s)', 'RESULTADOS', %1$s)$$, '', 'lee', true,
   pg_temp.medidaestado('RESULTADOS'),
   $$SELECT pg_temp.estado('RESULTADOS', array_agg(l.cuenta), array_agg(l.cargo - l.abono))
       FROM pg_temp.lineas(%1$L) l, hoy h WHERE (l.ejercicio, l.periodo) = (h.anio, h.mes)$$),
  -- Sources and uses: a group's source less its use is what it fell since the year began.
  ($$rorigen_aplicacion(%1$s, extract(year FROM current_date)::integer, extract(month FROM current_date)::integer, 0)$$,
   $$rorigen_aplicacion(%1$s, (SELECT anio2 FROM hoy), (SELECT mes2 FROM hoy), %2$s)$$,
   '', 'lee', true,
   pg_temp.medidaorigen(),
   $$SELECT ARRAY(SELECT -x FROM unnest(pg_temp.estado('ORIGEN', array_agg(l.cuenta), array_agg(l.cargo - l.abono))) x)
       FROM pg_temp.lineas(%1$L) l, hoy h WHERE l.ejercicio = h.anio AND l.periodo <= h.mes$$),
  -- The loans open at the month's end: amount and principal owed.
  ($$ranaliticocreditos(%1$s, extract(year FROM current_date)::integer, extract(month FROM current_date)::integer)$$,
   $$ranaliticocreditos(%1$s, (SELECT anio1 FROM hoy), (SELECT mes1 FROM hoy))$$,
   '', 'lee', true,
   $$count(*), sum(pg_temp.importe(f->>'monto')),
     sum(pg_temp.importe(f->>'capitalvigente') + pg_temp.importe(f->>'capitalvencido'))$$,
   $$SELECT ARRAY[count(*), sum(p.monto), sum(p.monto - coalesce(b.capital, 0))]
       FROM %1$I.prestamo p
       LEFT JOIN LATERAL (SELECT sum(a.capital) AS capital FROM %1$I.abono a
                           WHERE a.prestamoid = p.prestamoid AND a.estatus = 1
                             AND NOT EXISTS (SELECT 1 FROM %1$I.foliocaja k WHERE k.folio = a.folio AND k.estatus = 0)) b ON true
      WHERE p.estatus IN (3, 4, 6) AND coalesce(p.fechadispersion, p.fechaentrega) <= (date_trunc('month', current_date) + interval '1 month - 1 day')::date
        AND p.monto > coalesce(b.capital, 0)$$),
  ($$fautorizacionburo(1, %1$s)$$, NULL, '', 'sesion', false, $$count(*)$$, $$SELECT ARRAY[count(*)] FROM %1$I.cliente c WHERE c.id = 1$$),
  ($$fchecklistindividual(1, %1$s)$$, NULL, '', 'sesion', false, $$count(*)$$, $$SELECT ARRAY[count(*)] FROM %1$I.cliente c WHERE c.id = 1$$),
  ($$fchecklistgrupal(1, %1$s)$$, NULL, '', 'sesion', false, NULL, NULL),
  ($$fsolicitudprestamoindividual(1, %1$s)$$, NULL, '', 'sesion', false, $$count(*)$$,
   $$SELECT ARRAY[count(*)] FROM %1$I.cliente c WHERE c.id = 1$$),
  ($$fverificaciondomicilio(1, %1$s)$$, NULL, '', 'sesion', false, $$count(*)$$, $$SELECT ARRAY[count(*)] FROM %1$I.cliente c WHERE c.id = 1$$),
  ($$fvisitaocular(1, %1$s)$$, NULL, '', 'sesion', false, $$count(*)$$, $$SELECT ARRAY[count(*)] FROM %1$I.cliente c WHERE c.id = 1$$),
  ($$rgarantialiquida(1, %1$s, 1)$$, NULL, '', 'sesion', false, NULL, NULL),
  ($$fcedulacobranza((SELECT min(id)::integer FROM rgestion(%1$s, current_date::text, (current_date + 60)::text,
                                                             '', '', '', '', '')), %1$s)$$, NULL, '', 'lee', false, NULL, NULL),
  -- The trial balance between two dates: the debits of the range, and the balance before and at its end.
  ($$sbalanza((current_date - 400)::text, current_date::text, '', '', 0, %1$s)$$,
   $$sbalanza((current_date - 60)::text, (current_date - 1)::text, '1000', '2999', 2, %1$s)$$, '', 'lee', true,
   $$sum((f->>'cargos')::numeric) FILTER (WHERE f->>'marca' = '1'),
     sum((f->>'saldoinicial')::numeric) FILTER (WHERE f->>'cuenta' = '1100'),
     sum((f->>'saldofinal')::numeric) FILTER (WHERE f->>'cuenta' = '1100')$$,
   $$SELECT ARRAY[sum(l.cargo) FILTER (WHERE l.fecha BETWEEN current_date - 400 AND current_date),
                  sum(l.cargo - l.abono) FILTER (WHERE l.cuenta LIKE '11%%' AND l.fecha < current_date - 400),
                  sum(l.cargo - l.abono) FILTER (WHERE l.cuenta LIKE '11%%' AND l.fecha <= current_date)]
       FROM pg_temp.lineas(%1$L) l$$),
  -- The cash (notes and coins) of the counts of today's folios with a voucher: today is the last
  -- day with folios before tomorrow.
  ($$fremesaanterior(%1$s, (current_date + 1)::text, '')$$,
   $$fremesaanterior(%1$s, ((SELECT diaremesa FROM hoy) + 1)::text, '')$$, '', 'lee', true,
   $$sum((f #>> '{}')::numeric)$$,
   $$SELECT ARRAY[sum(t.importe)] FROM %1$I.foliocaja k JOIN %1$I.tabulacion t ON t.transaccion = k.folio
       JOIN instrumento i ON i.id = t.instrumento AND i.importe > 0
      WHERE k.poliza IS NOT NULL
        AND k.fecha = (SELECT max(d.fecha) FROM %1$I.foliocaja d WHERE d.poliza IS NOT NULL AND d.fecha <= current_date)$$);

-- The second sets, each a case of its own; the templates of some (by the start of their call).
INSERT INTO caso (llamada, pertenencia, otra, consolidado, medida, juego)
SELECT c.segunda, c.pertenencia, c.otra, c.consolidado, c.medida, 2 FROM caso c WHERE c.segunda IS NOT NULL ORDER BY c.n;
UPDATE caso c SET plantilla = p.plantilla
  FROM (VALUES
    -- The trial balance of the month before last down to the second level, accounts 1000 to 2999.
    ('sbalanza((SELECT anio2',
     $$SELECT ARRAY[sum(l.cargo) FILTER (WHERE (l.ejercicio, l.periodo) = (h.anio2, h.mes2) AND left(l.cuenta, 1) IN ('1', '2')),
                    sum(l.cargo - l.abono) FILTER (WHERE l.cuenta LIKE '11%%' AND (l.ejercicio, l.periodo) <= (h.anio2, h.mes2))]
         FROM pg_temp.lineas(%1$L) l, hoy h$$),
    ('fbalance((SELECT anio2',
     $$SELECT ARRAY[sum(l.cargo - l.abono) FILTER (WHERE l.cuenta LIKE '11%%'), sum(l.abono - l.cargo) FILTER (WHERE l.cuenta LIKE '21%%')]
         FROM pg_temp.lineas(%1$L) l, hoy h WHERE (l.ejercicio, l.periodo) <= (h.anio2, h.mes2)$$),
    ('fedoresultados((SELECT anio1',
     $$SELECT ARRAY[sum(l.abono - l.cargo) FILTER (WHERE l.cuenta LIKE '4%%' AND (l.ejercicio, l.periodo) <= (h.anio1, h.mes1)),
                    sum(l.cargo - l.abono) FILTER (WHERE l.cuenta LIKE '5%%' AND (l.ejercicio, l.periodo) = (h.anio1, h.mes1))]
         FROM pg_temp.lineas(%1$L) l, hoy h$$),
    -- The lines of 1101 of the month before last (its opening and closing only where it has some).
    ('sauxiliar((SELECT anio2',
     $$SELECT ARRAY[count(*) FILTER (WHERE (l.ejercicio, l.periodo) = (h.anio2, h.mes2)),
                    sum(l.cargo) FILTER (WHERE (l.ejercicio, l.periodo) = (h.anio2, h.mes2)),
                    sum(l.abono) FILTER (WHERE (l.ejercicio, l.periodo) = (h.anio2, h.mes2)),
                    CASE WHEN bool_or((l.ejercicio, l.periodo) = (h.anio2, h.mes2)) THEN
                      sum(l.cargo - l.abono) FILTER (WHERE (l.ejercicio, l.periodo) < (h.anio2, h.mes2)) END,
                    CASE WHEN bool_or((l.ejercicio, l.periodo) = (h.anio2, h.mes2)) THEN
                      sum(l.cargo - l.abono) FILTER (WHERE (l.ejercicio, l.periodo) <= (h.anio2, h.mes2)) END]
         FROM pg_temp.lineas(%1$L) l, hoy h WHERE l.cuenta LIKE '1101%%'$$),
    -- The ledger from a month after January: the balance at the end of its last month.
    ('rlibrodemayor(%1$s, ''1000''',
     $$SELECT ARRAY[sum(l.cargo - l.abono)] FROM pg_temp.lineas(%1$L) l, hoy h
        WHERE l.cuenta LIKE '11%%' AND (l.ejercicio, l.periodo) <= (h.anio2, CASE WHEN h.anio1 = h.anio2 THEN h.mes1 ELSE 12 END)$$)
  ) p(inicio, plantilla)
 WHERE c.juego = 2 AND starts_with(c.llamada, p.inicio);
-- A branch's part in 0 where its call cannot show it: the reports of one running balance, whose
-- opening and closing in 0 hold every branch's balance, with lines in the span or not.
UPDATE caso c SET plantilla0 = p.plantilla0
  FROM (VALUES
    ('rmovstesoreria(', 1,
     $$SELECT ARRAY[count(*), sum(b.cargo), sum(b.abono), pg_temp.aperturabanco(%1$L),
                    pg_temp.aperturabanco(%1$L) + coalesce(sum(b.cargo - b.abono), 0)]
         FROM pg_temp.movsbanco(%1$L) b WHERE date_trunc('month', b.fecha) = date_trunc('month', current_date)$$),
    ('sauxiliar(', 1,
     $$SELECT ARRAY[count(*) FILTER (WHERE (l.ejercicio, l.periodo) = (h.anio, h.mes)),
                    sum(l.cargo) FILTER (WHERE (l.ejercicio, l.periodo) = (h.anio, h.mes)),
                    sum(l.abono) FILTER (WHERE (l.ejercicio, l.periodo) = (h.anio, h.mes)),
                    sum(l.cargo - l.abono) FILTER (WHERE pg_temp.hasta(l.ejercicio, l.periodo) AND (l.ejercicio, l.periodo) <> (h.anio, h.mes)),
                    sum(l.cargo - l.abono) FILTER (WHERE pg_temp.hasta(l.ejercicio, l.periodo))]
         FROM pg_temp.lineas(%1$L) l, hoy h WHERE l.cuenta LIKE '11%%'$$),
    ('sauxiliar(', 2,
     $$SELECT ARRAY[count(*) FILTER (WHERE (l.ejercicio, l.periodo) = (h.anio2, h.mes2)),
                    sum(l.cargo) FILTER (WHERE (l.ejercicio, l.periodo) = (h.anio2, h.mes2)),
                    sum(l.abono) FILTER (WHERE (l.ejercicio, l.periodo) = (h.anio2, h.mes2)),
                    sum(l.cargo - l.abono) FILTER (WHERE (l.ejercicio, l.periodo) < (h.anio2, h.mes2)),
                    sum(l.cargo - l.abono) FILTER (WHERE (l.ejercicio, l.periodo) <= (h.anio2, h.mes2))]
         FROM pg_temp.lineas(%1$L) l, hoy h WHERE l.cuenta LIKE '1101%%'$$)
  ) p(inicio, juego, plantilla0)
 WHERE c.juego = p.juego AND starts_with(c.llamada, p.inicio);
-- Every filter each consolidated reader takes, each a case of its own (juego 3) with the first
-- set's checks and measure: 0 called with the filter is held, figure by figure and row by row, to
-- its branches' calls with the same filter. llamada: the call, %1$s the branch and %2$s the
-- filter's argument; con, that argument (SQL); sin, the argument that leaves the filter out (the
-- fixture must give 0 other rows without it, or the case proves nothing). A teller's series, a
-- promoter or a checkbook is one branch's: 0 with it gives that branch's rows (ramas 1), the
-- other branches' calls none.
CREATE TEMP TABLE filtro (llamada text, que text, con text, sin text, ramas integer NOT NULL DEFAULT 2);
INSERT INTO filtro (llamada, que, con, sin, ramas) VALUES
  -- A teller's series: CENTRO's teller, who works every day at the cash desk.
  ($$rcortecajadetalle(%1$s, current_date::text, %2$s)$$, 'a teller''s series', $$'CJ1'$$, $$''$$, 1),
  ($$rcortecajaresumen(%1$s, current_date::text, %2$s)$$, 'a teller''s series', $$'CJ1'$$, $$''$$, 1),
  ($$rcortecajatabulacion(%1$s, current_date::text, %2$s)$$, 'a teller''s series', $$'CJ1'$$, $$''$$, 1),
  ($$rtabulacion(%1$s, current_date::text, %2$s)$$, 'a teller''s series', $$'CJ1'$$, $$''$$, 1),
  ($$ranaliticomovsdetalle(%1$s, (current_date - 60)::text, current_date::text, %2$s)$$, 'a teller''s series', $$'CJ1'$$, $$''$$, 1),
  ($$ranaliticomovsresumen(%1$s, (current_date - 60)::text, current_date::text, %2$s)$$, 'a teller''s series', $$'CJ1'$$, $$''$$, 1),
  ($$ranaliticomovstabulacion(%1$s, (current_date - 60)::text, current_date::text, %2$s)$$, 'a teller''s series', $$'CJ1'$$, $$''$$, 1),
  ($$rfolios(%1$s, (current_date - 60)::text, current_date::text, %2$s, 0)$$, 'a teller''s series', $$'CJ1'$$, $$''$$, 1),
  ($$fremesaanterior(%1$s, (current_date + 1)::text, %2$s)$$, 'a teller''s series', $$'CJ1'$$, $$''$$, 1),
  ($$ractusuario(%1$s, (current_date - 30)::text, current_date::text, %2$s)$$, 'a teller''s series', $$'CJ1'$$, $$''$$, 1),
  ($$spolizas(%1$s, extract(year FROM current_date)::integer, extract(month FROM current_date)::integer, %2$s, '')$$,
   'a teller''s series', $$'CJ1'$$, $$''$$, 1),
  ($$rdiario(%1$s, (current_date - 30)::text, current_date::text, '<TODOS>', %2$s)$$, 'a teller''s series', $$'CJ1'$$, $$''$$, 1),
  ($$smovibanco(%1$s, extract(year FROM current_date)::integer, 0, %2$s, '')$$, 'a series', $$'ADM'$$, $$''$$, 1),
  -- A checkbook (its account number): CENTRO's second one.
  ($$smovibanco(%1$s, extract(year FROM current_date)::integer, 0, '', %2$s)$$, 'a checkbook', $$'9876543210'$$, $$''$$, 1),
  -- A promoter: CENTRO's first (its loans and clients), the manager's (its contracts).
  ($$rgestion(%1$s, (current_date - 60)::text, (current_date + 60)::text, '', '', '', '', %2$s)$$, 'a promoter', $$'PR1'$$, $$''$$, 1),
  ($$rprestamos(%1$s, (current_date - 400)::text, current_date::text, '', '', '', 0, %2$s, 0)$$, 'a promoter', $$'PR1'$$, $$''$$, 1),
  ($$rsaldoprestamos(%1$s, '', '', current_date::text, 0, '', %2$s, 0)$$, 'a promoter', $$'PR1'$$, $$''$$, 1),
  ($$rcarteravencida(%1$s, current_date::text, '', '', 0, '', %2$s)$$, 'a promoter', $$'PR1'$$, $$''$$, 1),
  ($$rcobranzaesperada(%1$s, '', '', (current_date - 60)::text, (current_date + 60)::text, 0, '', %2$s, 0)$$,
   'a promoter', $$'PR1'$$, $$''$$, 1),
  ($$frecuperacionfecha(%1$s, (current_date - 400)::text, current_date::text, '', '', %2$s, 0)$$, 'a promoter', $$'PR1'$$, $$''$$, 1),
  ($$rabrclientes(%1$s, (current_date - 400)::text, current_date::text, 0, 0, %2$s)$$, 'a promoter', $$'PR1'$$, $$''$$, 1),
  ($$rautorizaciones(%1$s, (current_date - 400)::text, current_date::text, %2$s)$$, 'a promoter', $$'PR1'$$, $$''$$, 1),
  ($$rinversiones(%1$s, (current_date - 400)::text, (current_date + 400)::text, '', '', '', 0, %2$s)$$, 'a promoter', $$'ADM'$$, $$''$$, 1),
  ($$rsaldosinversiones(%1$s, current_date::text, '', '', '', %2$s)$$, 'a promoter', $$'ADM'$$, $$''$$, 1),
  -- A loan classification (the group loans', held by CENTRO and SUR; CENTRO's alone are past due).
  ($$rsaldoprestamos(%1$s, '', '', current_date::text, %2$s, '', '', 0)$$, 'a classification', '2', '0', 2),
  ($$rcarteravencida(%1$s, current_date::text, '', '', %2$s, '', '')$$, 'a classification', '2', '0', 1),
  ($$rcobranzaesperada(%1$s, '', '', (current_date - 60)::text, (current_date + 60)::text, %2$s, '', '', 0)$$,
   'a classification', '2', '0', 2),
  -- A product.
  ($$rgestion(%1$s, (current_date - 60)::text, (current_date + 60)::text, '', '', %2$s, '', '')$$, 'a product', $$'IND'$$, $$''$$, 2),
  ($$rprestamos(%1$s, (current_date - 400)::text, current_date::text, '', '', %2$s, 0, '', 0)$$, 'a product', $$'IND'$$, $$''$$, 2),
  ($$rsaldoprestamos(%1$s, '', '', current_date::text, 0, %2$s, '', 0)$$, 'a product', $$'IND'$$, $$''$$, 2),
  ($$rcarteravencida(%1$s, current_date::text, '', '', 0, %2$s, '')$$, 'a product', $$'IND'$$, $$''$$, 2),
  ($$rcobranzaesperada(%1$s, '', '', (current_date - 60)::text, (current_date + 60)::text, 0, %2$s, '', 0)$$,
   'a product', $$'IND'$$, $$''$$, 2),
  ($$rsaldomovimientos(%1$s, '', '', 0, extract(year FROM current_date)::integer, extract(month FROM current_date)::integer,
                       NULL, NULL, %2$s)$$, 'a product', $$'AA'$$, $$''$$, 2),
  -- A client status.
  ($$rabrclientes(%1$s, (current_date - 400)::text, current_date::text, 0, %2$s, '')$$, 'a status', '2', '0', 2),
  -- A past end date (the investments of a month ago are CENTRO's alone).
  ($$rgestion(%1$s, (current_date - 400)::text, %2$s, '', '', '', '', '')$$, 'a past end date',
   $$(current_date - 30)::text$$, $$(current_date + 60)::text$$, 2),
  ($$rcobranzaesperada(%1$s, '', '', (current_date - 400)::text, %2$s, 0, '', '', 0)$$, 'a past end date',
   $$(current_date - 30)::text$$, $$(current_date + 60)::text$$, 2),
  ($$frecuperacionfecha(%1$s, (current_date - 400)::text, %2$s, '', '', '', 0)$$, 'a past end date',
   $$(SELECT dia FROM hoy)::text$$, $$current_date::text$$, 2),
  ($$rinversiones(%1$s, (current_date - 400)::text, %2$s, '', '', '', 0, '')$$, 'a past end date',
   $$(current_date - 30)::text$$, $$(current_date + 400)::text$$, 1),
  ($$rsaldosinversiones(%1$s, %2$s, '', '', '', '')$$, 'a past end date', $$(current_date - 30)::text$$, $$current_date::text$$, 1),
  ($$rautorizaciones(%1$s, (current_date - 400)::text, %2$s, '')$$, 'a past end date', $$(current_date - 1)::text$$,
   $$current_date::text$$, 1),
  ($$rfolios(%1$s, (current_date - 60)::text, %2$s, '', 0)$$, 'a past end date', $$(SELECT dia FROM hoy)::text$$, $$current_date::text$$, 2),
  ($$ranaliticomovsdetalle(%1$s, (current_date - 60)::text, %2$s, '')$$, 'a past end date',
   $$(SELECT dia FROM hoy)::text$$, $$current_date::text$$, 2),
  -- The journal over a span whose first day holds lines (a day of payments at the cash desk of
  -- two branches), and up to a past day that holds lines (the same day).
  ($$rdiario(%1$s, %2$s, current_date::text, '<TODOS>', '')$$, 'a span from a day with lines',
   $$(SELECT dia FROM hoy)::text$$, $$((SELECT dia FROM hoy) + 1)::text$$, 2),
  ($$rdiario(%1$s, ((SELECT dia FROM hoy) - 60)::text, %2$s, '<TODOS>', '')$$, 'a past end date',
   $$(SELECT dia FROM hoy)::text$$, $$current_date::text$$, 2),
  -- An account other than 1102-01: CENTRO's and NORTE's second checkbooks, deposits and cheques.
  ($$rmovstesoreria(extract(year FROM current_date)::integer, extract(month FROM current_date)::integer, %2$s, %1$s)$$,
   'another account', $$'1102-02'$$, $$'1102-01'$$, 2);
INSERT INTO caso (llamada, pertenencia, otra, consolidado, medida, juego, que, sinfiltro, ramas)
SELECT format(f.llamada, '%1$s', f.con), c.pertenencia, c.otra, c.consolidado, c.medida, 3, f.que,
       format(f.llamada, '%1$s', f.sin), f.ramas
  FROM filtro f JOIN caso c ON c.juego = 1 AND pg_temp.nombre(c.llamada) = pg_temp.nombre(f.llamada)
 ORDER BY c.n, f.que;
-- A case as the tests name it: its reader, and which set of arguments (a filter's, by the filter).
CREATE FUNCTION pg_temp.titulo(p_llamada text, p_juego integer) RETURNS text LANGUAGE sql AS $$
  SELECT pg_temp.nombre(p_llamada) || CASE WHEN p_juego = 2 THEN ' (second arguments)'
                                           WHEN p_juego = 3 THEN (SELECT ' (' || c.que || ')' FROM caso c
                                                                   WHERE c.llamada = p_llamada AND c.juego = 3)
                                           ELSE '' END
$$;

-- The rows of a call as JSON, read from a session of a branch (its schema first on the path).
-- A refusal is one row: {"sesion": …} when it says the branch's data are in its own books,
-- {"error": …} for any other.
CREATE FUNCTION pg_temp.filas(p_llamada text, p_esquema text) RETURNS jsonb[]
LANGUAGE plpgsql AS $$
DECLARE
  v_filas jsonb[];
BEGIN
  PERFORM set_config('search_path', format('public, %I, tap', p_esquema), true);
  EXECUTE format('SELECT coalesce(array_agg(to_jsonb(r) ORDER BY to_jsonb(r)::text), ''{}'') FROM %s r', p_llamada)
    INTO v_filas;
  PERFORM set_config('search_path', (SELECT ruta FROM ruta), true);
  RETURN v_filas;
EXCEPTION WHEN others THEN
  PERFORM set_config('search_path', (SELECT ruta FROM ruta), true);
  IF SQLERRM LIKE '%están en sus propios libros: ábralos en una sesión de esa sucursal' THEN
    RETURN ARRAY[jsonb_build_object('sesion', SQLERRM)];
  END IF;
  RETURN ARRAY[jsonb_build_object('error', SQLERRM)];
END;
$$;

-- The rows of a branch's call that are not of that branch, by the check named.
CREATE FUNCTION pg_temp.ajenas(p_filas jsonb[], p_esquema text, p_pertenencia text) RETURNS jsonb[]
LANGUAGE plpgsql AS $$
DECLARE
  v_ajenas jsonb[];
BEGIN
  EXECUTE format(CASE p_pertenencia
    WHEN 'cliente' THEN $q$SELECT array_agg(f) FROM unnest($1) f
      WHERE NOT EXISTS (SELECT 1 FROM %1$I.cliente c WHERE btrim(c.clave) = btrim(f->>'clave'))$q$
    WHEN 'prestamo' THEN $q$SELECT array_agg(f) FROM unnest($1) f
      WHERE NOT EXISTS (SELECT 1 FROM %1$I.prestamo p JOIN %1$I.cliente c ON c.id = p.cliente
                         WHERE btrim(p.clave) = btrim(f->>'prestamo') AND btrim(c.clave) = btrim(f->>'clave'))$q$
    WHEN 'prestamoid' THEN $q$SELECT array_agg(f) FROM unnest($1) f
      WHERE NOT EXISTS (SELECT 1 FROM %1$I.prestamo p JOIN %1$I.cliente c ON c.id = p.cliente
                         WHERE p.prestamoid = (f->>'prestamoid')::integer AND btrim(c.clave) = btrim(f->>'clave'))$q$
    WHEN 'amortizacion' THEN $q$SELECT array_agg(f) FROM unnest($1) f
      WHERE NOT EXISTS (SELECT 1 FROM %1$I.amortizacion a JOIN %1$I.prestamo p ON p.prestamoid = a.prestamoid
                          JOIN %1$I.cliente c ON c.id = p.cliente
                         WHERE a.amortizacionid = (f->>'id')::bigint AND btrim(c.clave) = btrim(f->>'clave'))$q$
    ELSE 'SELECT NULL::jsonb[] WHERE $1 IS NOT NULL' END, p_esquema)
    INTO v_ajenas USING ARRAY(SELECT f FROM unnest(p_filas) f WHERE btrim(coalesce(f->>'clave', '')) <> '');
  RETURN coalesce(v_ajenas, '{}');
END;
$$;

-- The figures of a call's rows by the case's measure (NULL for a refusal), and of a schema by its
-- template; a NULL figure (a sum of nothing) is 0.
CREATE FUNCTION pg_temp.medida(p_filas jsonb[], p_medida text) RETURNS numeric[]
LANGUAGE plpgsql AS $$
DECLARE
  v numeric[];
BEGIN
  IF coalesce(p_filas[1] ? 'error' OR p_filas[1] ? 'sesion', false) THEN
    RETURN NULL;
  END IF;
  EXECUTE format('SELECT ARRAY[%s]::numeric[] FROM unnest($1) f', p_medida) INTO v USING p_filas;
  RETURN ARRAY(SELECT coalesce(x, 0) FROM unnest(v) x);
END;
$$;
CREATE FUNCTION pg_temp.plantilla(p_plantilla text, p_esquema text, p_sucursal integer) RETURNS numeric[]
LANGUAGE plpgsql AS $$
DECLARE
  v numeric[];
BEGIN
  EXECUTE format(p_plantilla, p_esquema, p_sucursal) INTO v;
  RETURN ARRAY(SELECT coalesce(x, 0) FROM unnest(v) x);
END;
$$;
CREATE FUNCTION pg_temp.suma(p numeric[], q numeric[]) RETURNS numeric[] LANGUAGE sql AS $$
  SELECT ARRAY(SELECT coalesce(a, 0) + coalesce(b, 0) FROM unnest(p, q) u(a, b))
$$;
CREATE AGGREGATE pg_temp.sumas(numeric[]) (SFUNC = pg_temp.suma, STYPE = numeric[], INITCOND = '{}');

-- Every call for every branch and for 0 (sucursal 0, esquema '*'), from a session of each branch;
-- and each branch's template.
CREATE TEMP TABLE resultado AS
SELECT c.n, b.id AS sucursal, b.esquema, s.esquema AS sesion, pg_temp.filas(format(c.llamada, b.id, 0), s.esquema) AS filas
  FROM caso c
 CROSS JOIN (SELECT id, esquema FROM suc UNION ALL SELECT 0, '*') b
 CROSS JOIN suc s
 WHERE b.id <> 0 OR c.consolidado;
CREATE TEMP TABLE plantilla AS
SELECT c.n, b.id AS sucursal, b.esquema, pg_temp.plantilla(c.plantilla, b.esquema, b.id) AS cifras,
       pg_temp.plantilla(coalesce(c.plantilla0, c.plantilla), b.esquema, b.id) AS cifras0
  FROM caso c CROSS JOIN suc b WHERE c.plantilla IS NOT NULL;

-- The second sets in thousands: each call for each branch from its own session, and for 0 from
-- every session.
CREATE TEMP TABLE enmiles AS
SELECT c.n, b.id AS sucursal, s.esquema AS sesion, pg_temp.filas(format(c.llamada, b.id, 1), s.esquema) AS filas
  FROM caso c
 CROSS JOIN (SELECT id, esquema FROM suc UNION ALL SELECT 0, '*') b
 CROSS JOIN suc s
 WHERE strpos(c.llamada, '%2$s') > 0 AND (b.id = 0 OR b.esquema = s.esquema);

-- The reports of one running balance, read in their order: from 0 (every session) and from each
-- branch's own session. apertura: the opening of a branch's account at the month's start by plain
-- SQL over its schema (%1$I), a template of one figure; of the first set of arguments (juego 1,
-- this month) and of the second (juego 2).
CREATE TEMP TABLE corrido (lector text, juego integer, apertura text);
INSERT INTO corrido VALUES
  ('rmovstesoreria', 1, $$SELECT ARRAY[pg_temp.aperturabanco(%1$L)]$$),
  ('rmovstesoreria', 3, $$SELECT ARRAY[pg_temp.aperturabanco(%1$L, '1102-02')]$$),
  ('sauxiliar', 1,
   $$SELECT ARRAY[sum(l.cargo - l.abono)] FROM pg_temp.lineas(%1$L) l, hoy h
      WHERE l.cuenta LIKE '11%%' AND pg_temp.hasta(l.ejercicio, l.periodo) AND (l.ejercicio, l.periodo) <> (h.anio, h.mes)$$),
  ('sauxiliar', 2,
   $$SELECT ARRAY[sum(l.cargo - l.abono)] FROM pg_temp.lineas(%1$L) l, hoy h
      WHERE l.cuenta LIKE '1101%%' AND (l.ejercicio, l.periodo) < (h.anio2, h.mes2)$$);
-- The rows of a call as JSON in the call's own order, read from a session of a branch.
CREATE FUNCTION pg_temp.enorden(p_llamada text, p_esquema text) RETURNS TABLE (k bigint, f jsonb)
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM set_config('search_path', format('public, %I, tap', p_esquema), true);
  RETURN QUERY EXECUTE format('SELECT r.ordinality, to_jsonb(r) - ''ordinality'' FROM %s WITH ORDINALITY r', p_llamada);
  PERFORM set_config('search_path', (SELECT ruta FROM ruta), true);
EXCEPTION WHEN others THEN
  -- (Its refusal is the case of the answers above.)
  PERFORM set_config('search_path', (SELECT ruta FROM ruta), true);
END;
$$;
CREATE TEMP TABLE orden AS
SELECT c.n, b.id AS sucursal, s.esquema AS sesion, o.k, o.f
  FROM caso c JOIN corrido x ON x.lector = pg_temp.nombre(c.llamada) AND x.juego = c.juego
 CROSS JOIN (SELECT id, esquema FROM suc UNION ALL SELECT 0, '*') b
 CROSS JOIN suc s
 CROSS JOIN LATERAL pg_temp.enorden(format(c.llamada, b.id, 0), s.esquema) o
 WHERE b.id = 0 OR b.esquema = s.esquema;
CREATE TEMP TABLE apertura AS
SELECT c.n, s.id AS sucursal, (pg_temp.plantilla(x.apertura, s.esquema, s.id))[1] AS saldo
  FROM caso c JOIN corrido x ON x.lector = pg_temp.nombre(c.llamada) AND x.juego = c.juego CROSS JOIN suc s;

-- Every schema's loans: key, client key and the name of the branch whose books hold it.
CREATE FUNCTION pg_temp.prestamos() RETURNS TABLE (credito text, clave text, sucursal text) LANGUAGE plpgsql AS $$
DECLARE
  v_s record;
BEGIN
  FOR v_s IN SELECT s.esquema, btrim(b.nombre) AS nombre FROM suc s JOIN sucursal b ON b.id = s.id LOOP
    RETURN QUERY EXECUTE format('SELECT btrim(p.clave)::text, btrim(c.clave)::text, %L::text
                                  FROM %I.prestamo p JOIN %2$I.cliente c ON c.id = p.cliente', v_s.nombre, v_s.esquema);
  END LOOP;
END;
$$;
CREATE TEMP TABLE prestamos AS SELECT * FROM pg_temp.prestamos();

-- Readers that take 0 for every branch, each 0 row held to the branches' own rows: llamada (%1$s
-- the branch) and segunda, its second set of arguments (a case of its own, juego 2, as the cases
-- above); junta, the rows 0 must give, a query over $1, the rows of every branch (each read from
-- its own session).
CREATE TEMP TABLE junta (n serial, llamada text, segunda text, junta text, juego integer NOT NULL DEFAULT 1);
-- The keys a reader of one row is called with (sucursales: the branches that hold the key, where
-- its answer depends on them), and the call (%%L the key) with each: the key and the call's one
-- text, or its refusal.
CREATE TEMP TABLE clavejunta (lector text, clave text, sucursales text);
CREATE FUNCTION pg_temp.porclave(p_llamada text, p_lector text) RETURNS TABLE (clave text, fila text)
LANGUAGE plpgsql AS $$
DECLARE
  v_clave text;
BEGIN
  FOR v_clave IN SELECT j.clave FROM clavejunta j WHERE j.lector = p_lector ORDER BY j.clave LOOP
    BEGIN
      EXECUTE format('SELECT r FROM %s r', format(p_llamada, v_clave)) INTO fila;
    EXCEPTION WHEN others THEN
      fila := 'rechazo: ' || SQLERRM;
    END;
    clave := v_clave;
    RETURN NEXT;
  END LOOP;
END;
$$;
-- Rows grouped by their other columns, the given ones added up.
CREATE FUNCTION pg_temp.sumadas(p_filas jsonb[], p_columnas text[]) RETURNS SETOF jsonb LANGUAGE sql AS $$
  SELECT g.resto || (SELECT jsonb_object_agg(c, (SELECT sum((f->>c)::numeric) FROM unnest(g.filas) f)) FROM unnest(p_columnas) c)
    FROM (SELECT f - p_columnas AS resto, array_agg(f) AS filas FROM unnest(p_filas) f GROUP BY 1) g
$$;
-- The keys a query gives over each schema (%1$I).
CREATE FUNCTION pg_temp.claves(p_consulta text) RETURNS TABLE (esquema text, clave text) LANGUAGE plpgsql AS $$
DECLARE
  v_esquema text;
BEGIN
  FOR v_esquema IN SELECT s.esquema FROM suc s LOOP
    RETURN QUERY EXECUTE format('SELECT %L::text, btrim(x::text) FROM (' || p_consulta || ') q(x)', v_esquema);
  END LOOP;
END;
$$;
-- An account statement: the client with the most movements this month in each branch.
INSERT INTO clavejunta (lector, clave)
SELECT 'redo_cta', x.clave
  FROM pg_temp.claves($$SELECT k.clave FROM %1$I.movimiento m JOIN %1$I.cliente k ON k.id = m.clienteid
                         WHERE m.fecha >= date_trunc('month', current_date) GROUP BY k.clave ORDER BY count(*) DESC, k.clave LIMIT 1$$) x;
-- A collection card: the last instalment of each branch, with the names of the branches that hold
-- its id (ids repeat between branches).
INSERT INTO clavejunta (lector, clave, sucursales)
SELECT 'fcedulacobranza', u.clave, string_agg(btrim(b.nombre), ', ' ORDER BY btrim(b.nombre))
  FROM (SELECT DISTINCT x.clave FROM pg_temp.claves('SELECT max(a.amortizacionid) FROM %1$I.amortizacion a') x) u
  JOIN pg_temp.claves('SELECT a.amortizacionid FROM %1$I.amortizacion a') t ON t.clave = u.clave
  JOIN suc s ON s.esquema = t.esquema JOIN sucursal b ON b.id = s.id
 GROUP BY u.clave;
INSERT INTO junta (llamada, segunda, junta) VALUES
  -- Each account's amounts added up.
  ($$sbalanza((current_date - 400)::text, current_date::text, '', '', 0, %1$s)$$,
   $$sbalanza((current_date - 60)::text, (current_date - 1)::text, '1000', '2999', 2, %1$s)$$,
   $$SELECT pg_temp.sumadas($1, '{saldoinicial,cargos,abonos,saldofinal}')$$),
  -- Each line's months added up, under its one budget: the variation is the sum's.
  ($$rvalidacioncifras(%1$s, extract(year FROM current_date)::integer, extract(month FROM current_date)::integer)$$,
   $$rvalidacioncifras(%1$s, (SELECT anio2 FROM hoy), (SELECT mes2 FROM hoy))$$,
   $$SELECT f || jsonb_build_object('variacion', (f->>'periodo6')::numeric - (f->>'presupuesto')::numeric)
       FROM pg_temp.sumadas(ARRAY(SELECT f - 'variacion' FROM unnest($1) f),
                            '{periodo1,periodo2,periodo3,periodo4,periodo5,periodo6}') f$$),
  -- A client's statement: that of the branch that holds the client.
  ($$pg_temp.porclave('redo_cta(%1$s, %%L, extract(year FROM current_date)::integer, extract(month FROM current_date)::integer)',
                      'redo_cta')$$,
   $$pg_temp.porclave('redo_cta(%1$s, %%L, (SELECT anio1 FROM hoy), (SELECT mes1 FROM hoy))', 'redo_cta')$$,
   $$SELECT f FROM unnest($1) f WHERE f->>'fila' NOT LIKE 'rechazo: %'$$),
  -- A card: that of the one branch that holds the instalment, or refused when several do.
  ($$pg_temp.porclave('fcedulacobranza(%%L, %1$s)', 'fcedulacobranza')$$, NULL,
   $$SELECT jsonb_build_object('clave', j.clave, 'fila',
              CASE WHEN j.sucursales LIKE '%,%'
                   THEN format('rechazo: La amortización %s está en varias sucursales (%s): pida la cédula con la sucursal del renglón',
                               j.clave, j.sucursales)
                   ELSE (SELECT f->>'fila' FROM unnest($1) f WHERE f->>'clave' = j.clave AND f->>'fila' NOT LIKE 'rechazo: %') END)
       FROM clavejunta j WHERE j.lector = 'fcedulacobranza'$$);
INSERT INTO junta (llamada, junta, juego)
SELECT j.segunda, j.junta, 2 FROM junta j WHERE j.segunda IS NOT NULL ORDER BY j.n;
-- Each call for each branch from its own session, and for 0 from every session.
CREATE TEMP TABLE juntado AS
SELECT j.n, b.id AS sucursal, s.esquema AS sesion, pg_temp.filas(format(j.llamada, b.id), s.esquema) AS filas
  FROM junta j
 CROSS JOIN (SELECT id, esquema FROM suc UNION ALL SELECT 0, '*') b
 CROSS JOIN suc s
 WHERE b.id = 0 OR b.esquema = s.esquema;
-- The rows 0 must give: the case's query over the branches' rows.
CREATE FUNCTION pg_temp.juntas(p_n integer) RETURNS SETOF jsonb LANGUAGE plpgsql AS $$
BEGIN
  RETURN QUERY EXECUTE (SELECT j.junta FROM junta j WHERE j.n = p_n)
    USING ARRAY(SELECT f FROM juntado d, unnest(d.filas) f WHERE d.n = p_n AND d.sucursal <> 0);
END;
$$;

-- Every column of every row 0 gives, held to the branches' rows. A form's text is read as its
-- fields, a lone figure as one column (importe). combina: per reader, the rows it is about (filas,
-- a condition over the row f; NULL every row) and how 0 makes each of their columns:
--   propia   the row's own: each row of 0 is one branch's row, given as that branch gives it;
--   lleva    carried: 0's row joins the branches' rows of the same value (a name, a date, a text);
--   suma     summed over the branches' rows 0's row joins;
--   archivo  the file's, on every row: the branches' files' added up;
--   numera   0's own numbering of its rows, 1 to their count, each once;
--   calculo  0's own, computed (calculo, over $1, 0's row as it should be, and $2, the branches'
--            rows it joins): its name, a ratio of its sums, a line of its own changes;
--   corrido  a running balance, held row by row above.
-- A reader whose rows hold a column "propia" gives the branches' rows one by one; else each row
-- joins the branches' rows by the columns "lleva", and 0 gives one row per value of them: its
-- own rows are never added up before they are compared.
CREATE TEMP TABLE combina (lector text, filas text, modo text, columnas text[], calculo text);
-- The form's header: the name of the whole, its period and unit as the branches'.
CREATE FUNCTION pg_temp.encabezado(p_lector text) RETURNS TABLE (lector text, filas text, modo text, columnas text[], calculo text)
LANGUAGE sql AS $$
  VALUES (p_lector, NULL, 'lleva', '{razonsocial,periodo,miles}'::text[], NULL),
         (p_lector, NULL, 'calculo', '{sucursal}', $c$'CONSOLIDADO'::text$c$)
$$;
-- A figure summed over the branches' rows 0's row joins.
CREATE FUNCTION pg_temp.sumada(p_filas jsonb[], p_columna text) RETURNS numeric LANGUAGE sql AS $$
  SELECT coalesce(sum(pg_temp.importe(f->>p_columna)), 0) FROM unnest(p_filas) f
$$;
-- A ratio of two figures of 0's row as a percentage with two decimals, N/D over a zero.
CREATE FUNCTION pg_temp.razon(p_fila jsonb, p_numerador text, p_denominador text, p_factor numeric) RETURNS text
LANGUAGE sql AS $$
  SELECT CASE WHEN coalesce((p_fila->>p_denominador)::numeric, 0) = 0 THEN 'N/D'
              ELSE to_char(round(100 * (p_fila->>p_numerador)::numeric * p_factor / (p_fila->>p_denominador)::numeric, 2),
                           'FM999,999,990.00') || '%' END
$$;
INSERT INTO combina (lector, filas, modo, columnas, calculo) VALUES
  ('sprestamogrid', NULL, 'propia', '{prestamoid,sucursal,nosolicitud,clave,nombre,fecha,monto,referencia,estatus,clasificacion}', NULL),
  ('rgestion', NULL, 'propia', '{id,sucursal,clave,nombre,grupo,promotor,fecha,hora,estatus,capital,interes,iva,total}', NULL),
  ('rprestamos', NULL, 'propia', '{prestamo,nosolicitud,clave,nombre,promotor,fecha,entrega,vencimiento,estatus,monto}', NULL),
  -- A loan's row; the totals row (no loan) adds up the branches' totals.
  ('rsaldoprestamos', $f$f->>'prestamo' <> ''$f$, 'propia',
   '{prestamo,clave,nombre,grupo,integrantes,producto,promotor,cartera,ciclo,plazo,tasa,entrega,vencimiento,ultimopago,
     ultimaamortizacion,amortizacionesvencidas,diasvencido,monto,saldo,reciprocidad,capitalvencido,interesvencido,ivavencido,
     moratoriovencido,totalvencido,capitalamortizacion,interesamortizacion,ivaamortizacion,totalamortizacion}', NULL),
  ('rsaldoprestamos', $f$f->>'prestamo' = ''$f$, 'lleva',
   '{prestamo,clave,nombre,grupo,producto,promotor,cartera,ciclo,plazo,tasa,entrega,vencimiento,ultimopago,
     ultimaamortizacion,amortizacionesvencidas,diasvencido}', NULL),
  ('rsaldoprestamos', $f$f->>'prestamo' = ''$f$, 'suma',
   '{integrantes,monto,saldo,reciprocidad,capitalvencido,interesvencido,ivavencido,moratoriovencido,totalvencido,
     capitalamortizacion,interesamortizacion,ivaamortizacion,totalamortizacion}', NULL),
  ('rcarteravencida', NULL, 'propia',
   '{prestamoid,prestamo,clienteid,clave,nombre,grupo,promotor,entrega,vencimiento,atraso,amortizacionesvencidas,monto,saldo,
     garantia,capitalriesgo,importeamortizacion,capitalvencido,interesvencido,ivavencido,totalpago}', NULL),
  ('rcobranzaesperada', NULL, 'propia', '{clave,nombre,grupo,promotor,fecha,monto,capital,interes,pagototal,pagado,diferencia}', NULL),
  ('frecuperacionfecha', NULL, 'propia', '{tipo,referencia,clave,nombre,grupo,atraso,monto,capital,interes,moratorio,iva}', NULL),
  ('rabrclientes', NULL, 'propia', '{tipo,clave,nombre,fecha,estatus,promotor,direccion}', NULL),
  ('rinversiones', NULL, 'propia', '{contrato,tp,clave,nombre,promotor,inicio,vencimiento,estatus,tasa,monto}', NULL),
  ('rsaldosinversiones', NULL, 'propia',
   '{contrato,tp,clave,nombre,promotor,inicio,vencimiento,diasp,diast,tasa,monto,montoant,incdec,interesbruto,isr,interesneto,
     esreinversion,contratoant,vencimientoant,ultimopagointeres}', NULL),
  ('rsaldomovimientos', NULL, 'propia', '{clave,nombre,producto,saldoinicial,depositos,retiros,saldofinal}', NULL),
  ('rpartesocial', NULL, 'propia', '{clave,nombre,saldoinicial,depositos,retiros,saldofinal}', NULL),
  ('rautorizaciones', NULL, 'propia', '{prestamo,clave,nombre,grupo,motivo,retiro,autorizo,ordinario,moratorio}', NULL),
  ('rcortecajadetalle', NULL, 'propia',
   '{tp,folio,serie,poliza,factura,clave,concepto,deposito,retiro,interes,moratorio,iva,isr,ide,total}', NULL),
  ('ranaliticomovsdetalle', NULL, 'propia', '{tp,folio,serie,poliza,factura,clave,deposito,retiro,interes,moratorio,iva,isr,ide,total}', NULL),
  ('rtabulacion', NULL, 'propia', '{transaccion,folio,instrumento,banco,cuenta,cheque,valor,cantidad,total}', NULL),
  ('rfolios', NULL, 'propia', '{folio,serie,fecha,clave,concepto,poliza,monto}', NULL),
  ('restadistico_ctas', NULL, 'lleva', '{producto,descripcion}', NULL),
  ('restadistico_ctas', NULL, 'suma', '{registros,saldo}', NULL),
  ('ractusuario', NULL, 'propia', '{fecha,usuario,actividad}', NULL),
  ('rriesgocomun', NULL, 'propia', '{clave,nombre,monto}', NULL),
  ('sanalisisalertas', NULL, 'propia', '{folio,serie,fecha,clave,nombre,monto,movimiento}', NULL),
  ('smonitoreooperaciones', NULL, 'propia', '{movimientoid,clave,nombre,tipooperacion,monto}', NULL),
  ('spolizas', NULL, 'propia', '{id,sucursalid,sucursal,tipo,serie,numero,fecha,concepto}', NULL),
  ('rdiario', NULL, 'propia', '{tipo,serie,numero,fecha,concepto,cuenta,nombre,debe,haber}', NULL),
  ('smovibanco', NULL, 'propia',
   '{id,sucursal,tipo,serie,fecha,nodocumento,referencia,beneficiario,conciliado,saldoinicial,debe,haber}', NULL),
  ('rmovstesoreria', NULL, 'propia', '{fecha,tipomovimiento,movimiento,depositos,retiros}', NULL),
  ('rmovstesoreria', NULL, 'corrido', '{saldoinicial,saldofinal}', NULL),
  ('sauxiliar', NULL, 'propia', '{sucursal,poliza,tipo,serie,numero,fecha,concepto,cargo,abono}', NULL),
  ('sauxiliar', NULL, 'corrido', '{saldoinicial,saldofinal}', NULL),
  ('sbalanza', NULL, 'lleva', '{cuenta,nombre,cuentapadre,marca}', NULL),
  ('sbalanza', NULL, 'suma', '{saldoinicial,cargos,abonos,saldofinal}', NULL),
  ('ssaldoctas', NULL, 'lleva', '{cuenta,nombre}', NULL),
  ('ssaldoctas', NULL, 'suma', '{saldofinal}', NULL),
  ('restadoentidad', NULL, 'lleva', '{cuenta,nombre}', NULL),
  ('restadoentidad', NULL, 'suma', '{cargos,abonos,cargosacumulados,abonosacumulados}', NULL),
  ('rlibrodemayor', NULL, 'lleva', '{cuenta}', NULL),
  ('rlibrodemayor', NULL, 'suma', '{cargos,abonos,cargosacumulados,abonosacumulados,saldo}', NULL),
  -- Each line's months added up under its one budget; the variation is the sum's.
  ('rvalidacioncifras', NULL, 'lleva', '{concepto,presupuesto}', NULL),
  ('rvalidacioncifras', NULL, 'suma', '{periodo1,periodo2,periodo3,periodo4,periodo5,periodo6}', NULL),
  ('rvalidacioncifras', NULL, 'calculo', '{variacion}',
   $c$($1->>'periodo6')::numeric - ($1->>'presupuesto')::numeric$c$),
  ('ranexosdelcatalogo', NULL, 'lleva', '{cuenta,nombre,tipo}', NULL),
  ('ranexosdelcatalogo', NULL, 'suma', '{mensual,acumulado}', NULL),
  ('rbalancexejercicio', NULL, 'lleva', '{etiqueta}', NULL),
  ('rbalancexejercicio', NULL, 'suma', '{importe}', NULL),
  ('rbalance_sdoperiodo', NULL, 'lleva', '{etiqueta}', NULL),
  ('rbalance_sdoperiodo', NULL, 'suma', '{importe}', NULL),
  ('redoresultados_ej', NULL, 'lleva', '{mes,etiqueta}', NULL),
  ('redoresultados_ej', NULL, 'suma', '{importe}', NULL),
  -- One block of lines per branch.
  ('rbalancexsuc', NULL, 'propia', '{etiqueta,importe}', NULL),
  ('redoresultados_suc', NULL, 'propia', '{etiqueta,importe}', NULL),
  ('ranaliticocreditos', NULL, 'propia',
   '{sucursal,credito,clave,nombre,rfc,producto,tipocredito,tipocartera,situacion,clasificacioncontable,tipoacreditado,relacionado,
     tiporelacionado,tipozona,tipopago,frecuenciapago,formaamortizacion,fechaotorgamiento,fechavencimiento,fechavaluacion,
     fechaexigible,fechaamortizacion,fechapagocapital,fechapagointeres,primeranocubierta,plazo,pagosprogramados,reestructuras,
     concursomercantil,diasmora,diasporvencer,tasanormal,tasamoratoria,monto,pagominimo,importeamortizacion,montopagocapital,
     montopagointeres,capitalvigente,capitalvencido,interesesvigente,interesesvencidos,interesesdevengados,interesesorden,
     interesesrefinanciados,interesesmes,comisionesmes,saldoexigible,saldototal,reciprocidad,garantialiquida,garantiahipotecaria,
     otrasgarantias,porcentajeaval,gradoprelacion,porcentajereserva,reservatotal,reservacubierta,reservaexpuesta,
     reservaconstituida}', NULL),
  ('fremesaanterior', NULL, 'suma', '{importe}', NULL);
-- The cash desk's day and the movements of a range: one line per kind of operation, one per
-- instrument of the counts, each the branches' added up.
INSERT INTO combina (lector, filas, modo, columnas, calculo)
SELECT p.prefijo || c.reporte, NULL, c.modo, c.columnas, NULL
  FROM (VALUES ('rcortecaja'), ('ranaliticomovs')) p(prefijo)
 CROSS JOIN (VALUES ('resumen', 'lleva', '{tp,descripcion}'::text[]), ('resumen', 'suma', '{deposito,retiro,saldo}'),
                    ('tabulacion', 'lleva', '{instrumento}'), ('tabulacion', 'suma', '{cantidad,total}')) c(reporte, modo, columnas);
-- The unusual, worrying and relevant operations' files: each operation its branch's; the file
-- numbers its operations.
INSERT INTO combina (lector, filas, modo, columnas, calculo)
SELECT l.lector, NULL, c.modo, c.columnas, NULL
  FROM (VALUES ('ropi'), ('ropp'), ('ropr')) l(lector)
 CROSS JOIN LATERAL (VALUES ('numera', '{folio}'::text[]),
                            ('propia', '{tipo,periodo,organo,sucursal,localidad,clavesujeto,fecha,moneda,monto,
                                         instrumento,tipooperacion,cuenta,actividad,tipopersona,nacionalidad,nombre,paterno,materno,
                                         razonsocial,rfc,curp,fechanacimiento,domicilio,colonia,ciudad,telefono,agente,agentepaterno,
                                         agentematerno,agenterfc,agentecurp}'),
                            ('propia', CASE WHEN l.lector <> 'ropr'
                                            THEN '{fechadeteccion,razon,descripcion,consecutivo,cuentarelacionada,sujetorelacionado,titular,
                                                   titularpaterno,titularmaterno}'::text[] END)) c(modo, columnas)
 WHERE c.columnas IS NOT NULL;
-- The bureau file: each account its branch's, the control totals the file's.
INSERT INTO combina (lector, filas, modo, columnas, calculo) VALUES
  ('rburocredito', NULL, 'archivo',
   '{totalsaldosactuales,totalsaldosvencidos,totalelementosnombrereportados,totalelementosdireccionreportados,
     totalelementosempleoreportados,totalelementoscuentareportados}', NULL),
  ('rburocredito', NULL, 'propia',
   '{claveotorgante,nombreotorgantedcta,fechaextraccion,notaotorgante,identificadordemedio,fechacorte,cuentaactual,
     tiporesponsabilidad,tipocuenta,tipocontrato,clavemoneda,claveunidadmonetaria,numeropagos,frecuenciapagos,montopagar,
     fechaaperturacuenta,fechaultimopago,fechaultimacompra,fechacierrecuenta,fechacontratacion,creditomaximo,saldoactual,
     limitecredito,saldovencido,numeropagosvencidos,pagoactual,historicopagos,claveprevencion,totalpagosreportados,
     claveanteriorotorgante,nombreanteriorotorgante,numerocuentaanterior,valoractivovaluacion,garantia,
     apellidopaterno,apellidomaterno,apellidoadicional,nombres,fechanacimiento,rfc,curp,nacionalidad,residencia,
     numerolicenciaconducir,estadocivil,sexo,claveelectorife,numerodependientes,fechadefuncion,indicadordefuncion,tipopersona,
     direcciondo,coloniapoblaciondo,delegacionmunicipiodo,ciudaddo,estadodo,cpdo,fecharesidencia,numerotelefonodo,
     tipodomicilio,tipoasentamiento,nombreempresa,direccionem,coloniapoblacionem,delegacionmunicipioem,ciudadem,estadoem,
     cpem,numerotelefonoem,extension,fax,puesto,fechacontratacion,claveactualotorgante,salariomensual,fechaultimodiaempleo,
     fechaverificacionempleo,nombreotorgantecc,nombreotorganteenc,domiciliodevolucion}', NULL);
-- The forms: every amount the branches' added up (ratios of 0's sums, sources and uses of its
-- changes), under 0's name.
INSERT INTO combina SELECT * FROM pg_temp.encabezado('fbalance');
INSERT INTO combina SELECT * FROM pg_temp.encabezado('fedoresultados');
INSERT INTO combina SELECT * FROM pg_temp.encabezado('rrazones');
INSERT INTO combina SELECT * FROM pg_temp.encabezado('rorigen_aplicacion');
INSERT INTO combina (lector, filas, modo, columnas, calculo)
SELECT 'fbalance', NULL, 'suma', array_agg(l.campo ORDER BY l.orden), NULL FROM estadolinea l WHERE l.estado = 'BALANCE';
INSERT INTO combina (lector, filas, modo, columnas, calculo)
SELECT 'fedoresultados', NULL, 'suma', array_agg(l.campo || x.sufijo ORDER BY l.orden, x.sufijo DESC), NULL
  FROM estadolinea l CROSS JOIN (VALUES ('_mes'), ('_acumulado')) x(sufijo) WHERE l.estado = 'RESULTADOS';
INSERT INTO combina (lector, filas, modo, columnas, calculo)
SELECT 'rrazones', NULL, 'suma', array_agg(l.campo ORDER BY l.orden), NULL FROM estadolinea l WHERE l.estado = 'RAZONES';
-- The ratios: cash over deposits, equity over assets, past due over the portfolio, the reserve over
-- past due, the result over assets and over equity a year at the pace of the months to the form's
-- (its period, "OCTUBRE 2026").
INSERT INTO combina (lector, filas, modo, columnas, calculo)
SELECT 'rrazones', NULL, 'calculo', ARRAY[r.columna],
       format('pg_temp.razon($1, %L, %L, %s)', r.numerador, r.denominador,
              CASE WHEN r.anual THEN $c$12.0 / array_position(ARRAY['ENERO', 'FEBRERO', 'MARZO', 'ABRIL', 'MAYO', 'JUNIO', 'JULIO',
                                                                  'AGOSTO', 'SEPTIEMBRE', 'OCTUBRE', 'NOVIEMBRE', 'DICIEMBRE'],
                                                            split_part($1->>'periodo', ' ', 1))$c$ ELSE '1' END)
  FROM (VALUES ('liquidez', 'disponibilidades', 'captacion', false), ('capitalizacion', 'capital', 'activo', false),
                      ('morosidad', 'carteravencida', 'carteratotal', false), ('cobertura', 'estimacion', 'carteravencida', false),
                      ('rentabilidadactivo', 'resultado', 'activo', true), ('rentabilidadcapital', 'resultado', 'capital', true)
              ) r(columna, numerador, denominador, anual);
-- Sources and uses: a group's change is the branches' added up (source less use); its source what
-- the whole fell, its use what it grew; the totals those of every group.
INSERT INTO combina (lector, filas, modo, columnas, calculo)
SELECT 'rorigen_aplicacion', NULL, 'calculo', ARRAY[l.campo || x.sufijo],
       format('greatest(%s (pg_temp.sumada($2, %L) - pg_temp.sumada($2, %L)), 0)',
              x.signo, l.campo || '_origen', l.campo || '_aplicacion')
  FROM estadolinea l CROSS JOIN (VALUES ('_origen', ''), ('_aplicacion', '-')) x(sufijo, signo) WHERE l.estado = 'ORIGEN';
INSERT INTO combina (lector, filas, modo, columnas, calculo)
SELECT 'rorigen_aplicacion', NULL, 'calculo', ARRAY['total' || x.lado],
       format('(SELECT sum(greatest(%s (pg_temp.sumada($2, l.campo || ''_origen'') - pg_temp.sumada($2, l.campo || ''_aplicacion'')), 0))
                  FROM estadolinea l WHERE l.estado = ''ORIGEN'')', x.signo)
  FROM (VALUES ('origen', ''), ('aplicacion', '-')) x(lado, signo);
-- The movements of the accounts and each account's totals row.
INSERT INTO combina (lector, filas, modo, columnas, calculo) VALUES
  ('rauxiliarmovant', $f$f->>'concepto' NOT LIKE 'TOTALES%'$f$, 'propia', '{cuenta,tipo,serie,numero,fecha,concepto,cargo,abono}', NULL),
  ('rauxiliarmovant', $f$f->>'concepto' NOT LIKE 'TOTALES%'$f$, 'corrido', '{saldoinicial,saldofinal}', NULL),
  ('rauxiliarmovant', $f$f->>'concepto' LIKE 'TOTALES%'$f$, 'lleva', '{cuenta,tipo,serie,numero,fecha,concepto}', NULL),
  ('rauxiliarmovant', $f$f->>'concepto' LIKE 'TOTALES%'$f$, 'suma', '{saldoinicial,cargo,abono,saldofinal}', NULL);

-- A column of 0's own computed for its row f ($1) from the branches' rows it joins ($2).
CREATE FUNCTION pg_temp.calcular(p_fila jsonb, p_filas jsonb[], p_calculo text) RETURNS jsonb LANGUAGE plpgsql AS $$
DECLARE
  v jsonb;
BEGIN
  EXECUTE format('SELECT to_jsonb(%s)', p_calculo) INTO v USING p_fila, p_filas;
  RETURN v;
END;
$$;
-- A row as its columns: a form's text as its fields, a lone figure as importe.
CREATE FUNCTION pg_temp.campos(p jsonb) RETURNS jsonb LANGUAGE sql AS $$
  SELECT CASE jsonb_typeof(p)
           WHEN 'object' THEN p
           WHEN 'string' THEN (SELECT coalesce(jsonb_object_agg(m[1], m[2]), '{}')
                                 FROM regexp_matches(p #>> '{}', '/T \(([^)]*)\) /V \(((?:[^()\\]|\\.)*)\)', 'g') m)
           ELSE jsonb_build_object('importe', p) END
$$;
-- The columns of a row some are of.
CREATE FUNCTION pg_temp.solo(p jsonb, p_columnas text[]) RETURNS jsonb LANGUAGE sql AS $$
  SELECT p - ARRAY(SELECT jsonb_object_keys(p) EXCEPT SELECT unnest(p_columnas))
$$;
-- A row as compared: its amounts (summed, of the file, or a computed amount) as numbers, without
-- the columns held elsewhere.
CREATE FUNCTION pg_temp.comparable(p jsonb, p_lector text, p_filas text) RETURNS jsonb LANGUAGE sql AS $$
  SELECT (p - coalesce((SELECT array_agg(x) FROM combina c, unnest(c.columnas) x
                         WHERE c.lector = p_lector AND c.filas IS NOT DISTINCT FROM p_filas AND c.modo IN ('numera', 'corrido')), '{}'))
         || coalesce((SELECT jsonb_object_agg(x, coalesce(pg_temp.importe(p->>x), 0))
                        FROM combina c, unnest(c.columnas) x
                       WHERE c.lector = p_lector AND c.filas IS NOT DISTINCT FROM p_filas AND p ? x
                         AND (c.modo IN ('suma', 'archivo')
                              OR (c.modo = 'calculo' AND p->>x ~ '^-?[0-9,]*\.?[0-9]+$'))), '{}')
$$;
-- Every consolidated call's rows as their columns, of each branch from its own session and of 0
-- from every session.
CREATE TEMP TABLE columnas AS
SELECT r.n, pg_temp.nombre(c.llamada) AS lector, r.sucursal, r.sesion, pg_temp.campos(x) AS f
  FROM resultado r JOIN caso c USING (n), unnest(r.filas) x
 WHERE c.consolidado AND (r.sucursal = 0 OR r.sesion = r.esquema) AND NOT (x ? 'error' OR x ? 'sesion');
-- What is wrong in a reader's rows of 0, by its table: the rows 0 gives that its branches' rows do
-- not make and the reverse, a numbering not 1 to the count, a column the table does not name or
-- that the rows do not give.
CREATE FUNCTION pg_temp.combinacion(p_n integer) RETURNS TABLE (sesion text, falla text, fila text) LANGUAGE plpgsql AS $$
DECLARE
  v_lector text := (SELECT pg_temp.nombre(c.llamada) FROM caso c WHERE c.n = p_n);
  v_filas text;
  v_modos jsonb;
  v_llave text[];
BEGIN
  IF NOT EXISTS (SELECT 1 FROM combina c WHERE c.lector = v_lector) THEN
    RETURN QUERY SELECT NULL::text, 'a reader the table does not name', v_lector;
  END IF;
  FOR v_filas IN SELECT DISTINCT c.filas FROM combina c WHERE c.lector = v_lector LOOP
    SELECT jsonb_object_agg(m.modo, m.columnas) INTO v_modos
      FROM (SELECT c.modo, to_jsonb(array_agg(x)) AS columnas FROM combina c, unnest(c.columnas) x
             WHERE c.lector = v_lector AND c.filas IS NOT DISTINCT FROM v_filas GROUP BY c.modo) m;
    v_llave := ARRAY(SELECT jsonb_array_elements_text(coalesce(v_modos->'lleva', '[]')));
    CREATE TEMP TABLE clase ON COMMIT DROP AS SELECT * FROM columnas WHERE false;
    EXECUTE format('INSERT INTO clase SELECT * FROM columnas k WHERE k.n = $1 AND (%s)',
                   coalesce(v_filas, 'true')) USING p_n;
    RETURN QUERY
    WITH
    -- The columns of every row, and those the table names.
    dadas AS (SELECT DISTINCT jsonb_object_keys(k.f) AS columna FROM clase k),
    nombradas AS (SELECT DISTINCT x AS columna FROM combina c, unnest(c.columnas) x
                   WHERE c.lector = v_lector AND c.filas IS NOT DISTINCT FROM v_filas),
    -- The branches' rows as compared, and 0's.
    ramas AS (SELECT k.sucursal, pg_temp.comparable(k.f, v_lector, v_filas) AS f, k.f AS original
                FROM clase k WHERE k.sucursal <> 0),
    cero AS (SELECT k.sesion, pg_temp.comparable(k.f, v_lector, v_filas) AS f, k.f AS original FROM clase k WHERE k.sucursal = 0),
    -- The file's columns: each branch's one value added up.
    archivo AS (SELECT coalesce(jsonb_object_agg(a.columna, a.total), '{}') AS f
                  FROM (SELECT x AS columna, sum(v) AS total
                          FROM jsonb_array_elements_text(coalesce(v_modos->'archivo', '[]')) x
                         CROSS JOIN LATERAL (SELECT DISTINCT r.sucursal, (r.f->>x)::numeric AS v FROM ramas r) s
                         GROUP BY x) a),
    -- The rows 0 must give, and those it gives (joined by the carried columns where none is a row's own).
    debe AS (SELECT s.esquema AS sesion, e.f
               FROM suc s CROSS JOIN LATERAL (
                 SELECT r.f || a.f AS f FROM ramas r, archivo a WHERE v_modos ? 'propia'
                 UNION ALL
                 SELECT g.f || coalesce((SELECT jsonb_object_agg(c.columnas[1], pg_temp.calcular(g.f, g.filas, c.calculo))
                                           FROM combina c
                                          WHERE c.lector = v_lector AND c.filas IS NOT DISTINCT FROM v_filas AND c.modo = 'calculo'), '{}')
                   FROM (SELECT pg_temp.solo(r.f, v_llave)
                                || coalesce((SELECT jsonb_object_agg(x, (SELECT sum((q->>x)::numeric) FROM unnest(array_agg(r.f)) q))
                                               FROM jsonb_array_elements_text(coalesce(v_modos->'suma', '[]')) x), '{}') AS f,
                                array_agg(r.original) AS filas
                           FROM ramas r WHERE NOT v_modos ? 'propia' GROUP BY pg_temp.solo(r.f, v_llave)) g) e),
    -- Each row of 0 as given, never merged with another: one line per key and branch is a fault.
    da AS (SELECT z.sesion, z.f FROM cero z WHERE v_modos ? 'propia'
           UNION ALL
           SELECT z.sesion, pg_temp.solo(z.f, v_llave || ARRAY(SELECT jsonb_array_elements_text(coalesce(v_modos->'calculo', '[]')))
                                              || ARRAY(SELECT jsonb_array_elements_text(coalesce(v_modos->'suma', '[]'))))
             FROM cero z WHERE NOT v_modos ? 'propia'),
    -- The keys 0 must give a row each (joined by the carried columns).
    llaves AS (SELECT count(DISTINCT pg_temp.solo(r.f, v_llave)) AS cuantas FROM ramas r),
    -- 0's numbering.
    numeros AS (SELECT z.sesion, x AS columna, array_agg((z.original->>x)::integer ORDER BY (z.original->>x)::integer) AS numeros
                  FROM cero z, jsonb_array_elements_text(coalesce(v_modos->'numera', '[]')) x GROUP BY 1, 2)
    SELECT x.sesion, x.falla, x.f::text
      FROM ((SELECT d.sesion, 'given by 0, not made by its branches' AS falla, d.f FROM da d
             EXCEPT ALL SELECT e.sesion, 'given by 0, not made by its branches', e.f FROM debe e)
            UNION ALL
            (SELECT e.sesion, 'made by its branches, not given by 0', e.f FROM debe e
             EXCEPT ALL SELECT d.sesion, 'made by its branches, not given by 0', d.f FROM da d)) x
    UNION ALL
    SELECT u.sesion, format('%s numbered %s, not 1 to %s', u.columna, u.numeros, cardinality(u.numeros)), NULL FROM numeros u
     WHERE u.numeros <> ARRAY(SELECT generate_series(1, cardinality(u.numeros)))
    UNION ALL
    SELECT NULL, 'a column the table does not name', d.columna FROM dadas d WHERE d.columna NOT IN (SELECT columna FROM nombradas)
    UNION ALL
    SELECT NULL, 'a column the rows do not give', m.columna FROM nombradas m
     WHERE m.columna NOT IN (SELECT columna FROM dadas) AND EXISTS (SELECT 1 FROM clase)
    UNION ALL
    SELECT z.sesion, format('%s rows of 0 for %s keys of its branches', count(*), min(l.cuantas)), NULL
      FROM cero z CROSS JOIN llaves l WHERE NOT v_modos ? 'propia'
     GROUP BY z.sesion HAVING count(*) <> min(l.cuantas)
    UNION ALL
    SELECT NULL, 'no rows of two branches', v_filas FROM clase
    HAVING count(DISTINCT clase.sucursal) FILTER (WHERE clase.sucursal <> 0) < (SELECT c.ramas FROM caso c WHERE c.n = p_n)
    UNION ALL
    SELECT NULL, 'no rows', v_filas FROM clase HAVING count(*) FILTER (WHERE clase.sucursal <> 0) = 0;
    DROP TABLE clase;
  END LOOP;
END;
$$;

-- Writers given another schema's branch: from a CENTRO session to SUR and to NORTE, and from a
-- NORTE session to CENTRO. %1$s is the branch given, %2$s the session's series. rechazo, the
-- refusal of the check the case is about (NULL: it writes in the given branch's books): %1$s is
-- the given branch's name, %2$s its id, %3$s the session's branch id, %4$s the key of the
-- session's client 1, %5$s the folio the session drew for the call ('libros': the refusal of a
-- writer of the session's books only).
CREATE TEMP TABLE escritura (n serial, llamada text, tabla text, rechazo text);
INSERT INTO escritura (llamada, tabla, rechazo) VALUES
  ($$igrupo(%1$s, 'GRUPO DE PRUEBA ENTRE SUCURSALES', 8, '10:00')$$, 'grupo', 'libros'),
  ($$itablon(%1$s, '%2$s', 1, current_date::text, 'AVISO DE PRUEBA', 1, (current_date + 30)::text)$$, 'tablon', 'libros'),
  ($$ichequera(%1$s, '1102-01', '555000111222' || %1$s, 'BANCO DE PRUEBA', current_date, 0, 0, 0, 0)$$, 'chequera', 'libros'),
  ($$icontrato(%1$s, '%2$s', 'AA', 0, 1, '%2$s', 0, 0, current_date::text, current_date::text, 0, 2.5, 0,
               current_date::text, 0, 0, 0, 1)$$, 'contrato',
   'El cliente %4$s es de la sucursal %3$s, no de la %2$s: abra el contrato en la sucursal del cliente'),
  -- Today's period is open in every branch's books (checked below): the voucher is refused for
  -- its branch, not for a period.
  ($$fregistrapoliza(%1$s, current_date, 'D', 'POLIZA DE PRUEBA ENTRE SUCURSALES', '%2$s',
                     ARRAY[ROW('5402', 10, 0, '', 'PRUEBA'), ROW('1101-01', 0, 10, '', 'PRUEBA')]::tpartidapoliza[])$$,
   'poliza', 'libros'),
  -- The client editor draws the branch's key, then writes the file.
  ($$icliente(%1$s, '%2$s', '%2$s', 1, 2, 17003, 17, 1, 1, 1, 1, 1, 2, 5, 65, 17007, 17, 9, 2, 0, 0, 0, 0, 0,
              current_date::text, fclaveclientesiguiente(%1$s), 'CLIENTE', 'ENTRE', 'SUCURSALES', '', '', '', '',
              '1981-06-15', 45, '', '', '', '', 'CALLE', '12', '', '', '', 62000, 1, '', 0, 0, 0, 0, '', '', '', '',
              0, 0, 0, '', '', '', '', '', '', '', '', '', 0, 0, 0, 0)$$, 'cliente', 'libros'),
  -- The movement editor writes the voucher in the session's books, then the movement on it.
  ($$pg_temp.movimientobanco(%1$s, '%2$s')$$, 'movibanco', 'libros'),
  -- A cash count under a folio the session's teller drew: the count and its folio are one branch's.
  ($$pg_temp.tabulacion(%1$s)$$, 'tabulacion',
   'La tabulación es de la sucursal %2$s y el folio %5$s de la sucursal %3$s'),
  -- A folio of another branch is never drawn (nothing to write: refused).
  ($$utransaccionid(%1$s)$$, NULL, 'libros');
-- libros: the check of a writer of the session's books only.
UPDATE escritura SET rechazo = 'Los datos de la sucursal %1$s están en sus propios libros: ábralos en una sesión de esa sucursal'
 WHERE rechazo = 'libros';
-- The folio each session's teller drew for a cash count, before the call.
CREATE FUNCTION pg_temp.foliodesesion(p_sesion text) RETURNS bigint LANGUAGE plpgsql AS $$
DECLARE
  v_folio bigint;
BEGIN
  PERFORM set_config('search_path', format('public, %I, tap', p_sesion), true);
  v_folio := utransaccionid((SELECT id FROM suc WHERE esquema = p_sesion));
  PERFORM set_config('search_path', (SELECT ruta FROM ruta), true);
  RETURN v_folio;
END;
$$;
CREATE TEMP TABLE foliotabulacion AS
SELECT p.sesion, p.destino, pg_temp.foliodesesion(p.sesion) AS folio
  FROM (VALUES (1, 'centro', 'sur'), (2, 'centro', 'norte'), (3, 'norte', 'centro')) p(orden, sesion, destino)
 ORDER BY p.orden;
CREATE FUNCTION pg_temp.tabulacion(p_sucursal integer) RETURNS bigint LANGUAGE sql AS $$
  SELECT itabulacion(p_sucursal, 15, 1, 250, 250, '', '', '',
                     (SELECT f.folio FROM foliotabulacion f JOIN suc s ON s.esquema = f.destino
                       WHERE f.sesion = interno.fesquemaactual() AND s.id = p_sucursal));
$$;
CREATE FUNCTION pg_temp.movimientobanco(p_sucursal integer, p_serie text) RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_ch record;
  v_poliza integer;
BEGIN
  SELECT * INTO v_ch FROM chequera ORDER BY id LIMIT 1;
  v_poliza := fregistrapoliza((SELECT id FROM suc WHERE esquema = interno.fesquemaactual()), current_date, 'I',
                              'DEPOSITO ENTRE SUCURSALES', p_serie,
                              ARRAY[ROW(btrim(v_ch.cuenta), 10, 0, '', ''), ROW('1101-01', 0, 10, '', '')]::tpartidapoliza[]);
  RETURN imovibanco(p_sucursal, 0, 0, p_serie, 0, current_date, 0, v_poliza, v_ch.id,
                    (SELECT min(m.id) FROM movipoliza m WHERE m.poliza = v_poliza AND m.cuenta = v_ch.cuenta), 0,
                    '', 'FICHA 1', 'ENTRE SUCURSALES', 'DE');
END;
$$;
-- What a writer did: the rows it added to the given branch's table and to the session's, the
-- given branch's folio counter and folios, and whether the given branch's client keys stay unique;
-- or its refusal.
CREATE FUNCTION pg_temp.escribe(p_llamada text, p_tabla text, p_sesion text, p_destino text) RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
  v_cuenta text := format('SELECT ARRAY[(SELECT count(*)::integer FROM %1$I.%3$I), (SELECT count(*)::integer FROM %2$I.%3$I),
                                        (SELECT ultimatransaccion::integer FROM sucursal WHERE lower(btrim(esquema)) = %1$L),
                                        (SELECT count(*)::integer FROM foliotransaccion f JOIN sucursal s ON s.id = f.sucursal
                                          WHERE lower(btrim(s.esquema)) = %1$L)]',
                          p_destino, p_sesion, coalesce(p_tabla, 'version_esquema'));
  v_antes integer[];
  v_despues integer[];
  v_repetidas integer;
BEGIN
  EXECUTE v_cuenta INTO v_antes;
  PERFORM set_config('search_path', format('public, %I, tap', p_sesion), true);
  EXECUTE format('SELECT %s', format(p_llamada, (SELECT id FROM suc WHERE esquema = p_destino),
                                     (SELECT serie FROM suc WHERE esquema = p_sesion)));
  PERFORM set_config('search_path', (SELECT ruta FROM ruta), true);
  EXECUTE v_cuenta INTO v_despues;
  EXECUTE format('SELECT count(nullif(btrim(clave), '''')) - count(DISTINCT nullif(btrim(clave), '''')) FROM %I.cliente',
                 p_destino) INTO v_repetidas;
  RETURN format('%s +%s, %s +%s, folios +%s/+%s%s', upper(p_destino), v_despues[1] - v_antes[1], upper(p_sesion),
                v_despues[2] - v_antes[2], v_despues[3] - v_antes[3], v_despues[4] - v_antes[4],
                CASE WHEN v_repetidas > 0 THEN ', claves repetidas' ELSE '' END);
EXCEPTION WHEN others THEN
  PERFORM set_config('search_path', (SELECT ruta FROM ruta), true);
  RETURN 'rechazada: ' || SQLERRM;
END;
$$;
CREATE TEMP TABLE escrito AS
SELECT e.n, e.llamada, e.tabla, p.sesion, p.destino, pg_temp.escribe(e.llamada, e.tabla, p.sesion, p.destino) AS r,
       e.rechazo
  FROM escritura e
 CROSS JOIN (VALUES (1, 'centro', 'sur'), (2, 'centro', 'norte'), (3, 'norte', 'centro')) p(orden, sesion, destino)
 ORDER BY e.n, p.orden;
-- A schema's periods.
CREATE FUNCTION pg_temp.periodos(p_esquema text) RETURNS SETOF centro.periodo LANGUAGE plpgsql AS $$
BEGIN
  RETURN QUERY EXECUTE format('SELECT * FROM %I.periodo', p_esquema);
END;
$$;
-- Whether today's period is open in a branch's books.
CREATE FUNCTION pg_temp.periodohoy(p_esquema text) RETURNS boolean LANGUAGE sql AS $$
  SELECT EXISTS (SELECT 1 FROM pg_temp.periodos(p_esquema) q JOIN suc s ON s.id = q.sucursal AND s.esquema = p_esquema, hoy h
                  WHERE q.ejercicio = h.anio AND q.periodo = h.mes AND q.estatus = 1);
$$;
-- The key of a schema's client 1.
CREATE FUNCTION pg_temp.clavecliente1(p_esquema text) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
  v text;
BEGIN
  EXECUTE format('SELECT btrim(clave) FROM %I.cliente WHERE id = 1', p_esquema) INTO v;
  RETURN v;
END;
$$;
-- What each case must give: its check's refusal, or one row in the given branch's books and none
-- in the session's. A voucher's case needs today's period open in the given branch's books, so
-- that nothing but its check may refuse it.
ALTER TABLE escrito ADD COLUMN esperado text;
UPDATE escrito e
   SET esperado = CASE
         WHEN e.tabla = 'poliza' AND NOT pg_temp.periodohoy(e.destino) THEN 'the given branch has no open period today'
         WHEN e.rechazo IS NULL THEN format('%s +1, %s +0, folios +0/+0', upper(e.destino), upper(e.sesion))
         ELSE 'rechazada: ' || format(e.rechazo, d.nombre, d.id, s.id,
                                      pg_temp.clavecliente1(e.sesion),
                                      (SELECT f.folio FROM foliotabulacion f WHERE f.sesion = e.sesion AND f.destino = e.destino))
       END
  FROM (SELECT x.id, btrim(x.nombre) AS nombre, lower(btrim(x.esquema)) AS esquema FROM sucursal x) d, suc s
 WHERE d.esquema = e.destino AND s.esquema = e.sesion;

-- Per branch, its closing periods and vouchers of a year: in its own books, and in the session's.
CREATE FUNCTION pg_temp.cierres(p_sesion text, p_anio integer) RETURNS jsonb LANGUAGE plpgsql AS $$
DECLARE
  v jsonb := '{}';
  v_s record;
  v_propios integer;
  v_sesion integer;
  v_sql text := $q$SELECT (SELECT count(*) FROM %1$I.periodo q WHERE q.sucursal = $1 AND q.ejercicio = $2 AND q.periodo = 13)
                        + (SELECT count(*) FROM %1$I.poliza z JOIN %1$I.periodo q ON q.id = z.periodo
                            WHERE z.sucursal = $1 AND q.ejercicio = $2 AND q.periodo = 13)$q$;
BEGIN
  FOR v_s IN SELECT * FROM suc LOOP
    EXECUTE format(v_sql, v_s.esquema) INTO v_propios USING v_s.id, p_anio;
    EXECUTE format(v_sql, p_sesion) INTO v_sesion USING v_s.id, p_anio;
    v := v || jsonb_build_object(v_s.esquema, jsonb_build_object('propios', v_propios, 'sesion', v_sesion));
  END LOOP;
  RETURN v;
END;
$$;
-- The year close, from a NORTE session, once the branches have closed the year's months: each
-- branch's year is closed in its own books (its closing period and voucher there), none in the
-- session's. Years are closed in order, so any earlier year still open (the demo keeps its last
-- year open until the summer) is closed first, the same way; only this year's close is the case.
CREATE FUNCTION pg_temp.cierraejercicio(p_sesion text) RETURNS TABLE (destino text, r text) LANGUAGE plpgsql AS $$
DECLARE
  v_anio integer;
  v_serie text := (SELECT serie FROM suc WHERE esquema = p_sesion);
  v_s record;
  v_mes integer;
  v_antes jsonb;
  v_despues jsonb;
  v_error text;
BEGIN
  PERFORM set_config('search_path', format('public, %I, tap', p_sesion), true);
  FOR v_anio IN SELECT generate_series(least((SELECT min(q.ejercicio) FROM suc s, pg_temp.periodos(s.esquema) q
                                               WHERE q.sucursal = s.id AND q.estatus = 1), h.anio), h.anio)
                  FROM hoy h LOOP
    -- Every month of the year opened and closed in every branch that keeps that year, through the
    -- period writers (a branch whose books start later has none of it).
    FOR v_s IN SELECT * FROM suc s
                WHERE EXISTS (SELECT 1 FROM pg_temp.periodos(s.esquema) q WHERE q.sucursal = s.id AND q.ejercicio = v_anio)
                   OR v_anio = (SELECT anio FROM hoy)
                ORDER BY s.id LOOP
      FOR v_mes IN SELECT generate_series(coalesce((SELECT max(q.periodo) FROM pg_temp.periodos(v_s.esquema) q
                                                     WHERE q.sucursal = v_s.id AND q.ejercicio = v_anio AND q.periodo <= 12), 0) + 1, 12) LOOP
        PERFORM pabreperiodo(v_s.id, v_anio, v_mes, v_serie);
      END LOOP;
      FOR v_mes IN SELECT q.periodo FROM pg_temp.periodos(v_s.esquema) q
                    WHERE q.sucursal = v_s.id AND q.ejercicio = v_anio AND q.estatus = 1 ORDER BY q.periodo LOOP
        PERFORM pcierraperiodo(v_s.id, v_anio, v_mes, v_serie);
      END LOOP;
    END LOOP;
    EXIT WHEN v_anio = (SELECT anio FROM hoy);
    PERFORM pcierraejercicio('3204', v_serie, v_anio);
  END LOOP;
  v_anio := (SELECT anio FROM hoy);
  v_antes := pg_temp.cierres(p_sesion, v_anio);
  BEGIN
    PERFORM pcierraejercicio('3204', v_serie, v_anio);
  EXCEPTION WHEN others THEN
    v_error := SQLERRM;
  END;
  v_despues := pg_temp.cierres(p_sesion, v_anio);
  PERFORM set_config('search_path', (SELECT ruta FROM ruta), true);
  RETURN QUERY
  SELECT s.esquema,
         coalesce('rechazada: ' || v_error,
                  format('%s +%s, %s +%s', upper(s.esquema),
                         (v_despues #>> ARRAY[s.esquema, 'propios'])::integer - (v_antes #>> ARRAY[s.esquema, 'propios'])::integer,
                         upper(p_sesion),
                         (v_despues #>> ARRAY[s.esquema, 'sesion'])::integer - (v_antes #>> ARRAY[s.esquema, 'sesion'])::integer))
    FROM suc s WHERE s.esquema <> p_sesion ORDER BY s.id;
END;
$$;
INSERT INTO escrito (n, llamada, tabla, sesion, destino, r, esperado)
SELECT (SELECT max(n) + 1 FROM escritura), 'pcierraejercicio(''3204'', ''GNO'', <este año>)', 'periodo', 'norte', c.destino, c.r,
       -- its closing period and its voucher
       format('%s +2, NORTE +0', upper(c.destino))
  FROM pg_temp.cierraejercicio('norte') c;

SELECT plan((SELECT 2 * count(*)::integer + count(plantilla)::integer
                    + count(*) FILTER (WHERE plantilla IS NOT NULL OR medida IS NOT NULL)::integer
                    + count(*) FILTER (WHERE consolidado AND medida IS NOT NULL)::integer FROM caso)
            + (SELECT count(*)::integer FROM escrito) + (SELECT count(*)::integer FROM corrido)
            + (SELECT count(*)::integer FROM junta) + (SELECT count(*)::integer FROM caso WHERE consolidado)
            + (SELECT count(*)::integer FROM caso WHERE strpos(llamada, '%2$s') > 0)
            + (SELECT count(sinfiltro)::integer FROM caso) + 7);

-- Each call answers for every branch and for 0 from every session; a form of the session's books
-- may refuse another schema's branch, saying so.
SELECT is_empty(format($q$SELECT r.esquema, r.sesion, r.filas[1]::text FROM resultado r JOIN caso c USING (n)
                           WHERE r.n = %s AND (r.filas[1] ? 'error'
                                  OR (r.filas[1] ? 'sesion' AND (c.otra = 'lee' OR r.sesion = r.esquema OR r.sucursal = 0)))
                           ORDER BY 1, 2$q$, c.n),
                format('%s: answers for every branch%s from every session', pg_temp.titulo(c.llamada, c.juego),
                       CASE WHEN c.consolidado THEN ' and for 0' ELSE '' END))
  FROM caso c ORDER BY c.n;

-- A branch's rows are the same from every session (0's too), and they are that branch's own.
SELECT is_empty(format($q$SELECT r.esquema, r.sesion, 'otras filas' AS falla, cardinality(r.filas)::text, cardinality(p.filas)::text
                            FROM resultado r JOIN resultado p ON p.n = r.n AND p.sucursal = r.sucursal
                                                          AND p.sesion = CASE WHEN r.sucursal = 0 THEN 'centro' ELSE r.esquema END
                           WHERE r.n = %1$s AND r.filas IS DISTINCT FROM p.filas
                             AND NOT coalesce(r.filas[1] ? 'sesion', false)
                          UNION ALL
                          SELECT r.esquema, r.sesion, 'ajena', a::text, NULL
                            FROM resultado r, unnest(pg_temp.ajenas(r.filas, r.esquema, %2$L)) a
                           WHERE r.n = %1$s AND r.sesion = r.esquema AND r.sucursal <> 0
                             AND cardinality(r.filas) > 0 AND NOT r.filas[1] ? 'error' AND NOT r.filas[1] ? 'sesion'
                           ORDER BY 1, 2$q$, c.n, c.pertenencia),
                format('%s: each branch''s rows are its own, the same from every session', pg_temp.titulo(c.llamada, c.juego)))
  FROM caso c ORDER BY c.n;

-- Each branch's figures are its template's over its schema (from its own session).
SELECT is((SELECT jsonb_object_agg(r.esquema, pg_temp.medida(r.filas, c.medida)) FROM resultado r
            WHERE r.n = c.n AND r.sucursal <> 0 AND r.sesion = r.esquema),
          (SELECT jsonb_object_agg(p.esquema, p.cifras) FROM plantilla p WHERE p.n = c.n),
          format('%s: each branch''s figures are those of its own tables', pg_temp.titulo(c.llamada, c.juego)))
  FROM caso c WHERE c.plantilla IS NOT NULL ORDER BY c.n;

-- 0's figures are the three templates added up, from every session.
SELECT is((SELECT jsonb_object_agg(r.sesion, pg_temp.medida(r.filas, c.medida)) FROM resultado r
            WHERE r.n = c.n AND r.sucursal = 0),
          (SELECT jsonb_object_agg(s.esquema, (SELECT pg_temp.sumas(p.cifras0) FROM plantilla p WHERE p.n = c.n)) FROM suc s),
          format('%s: 0 gives the three branches'' tables added up, from every session', pg_temp.titulo(c.llamada, c.juego)))
  FROM caso c WHERE c.consolidado AND c.plantilla IS NOT NULL ORDER BY c.n;

-- A consolidated case with a measure but no template (none today) is held at least to the
-- branches' own calls added up, from every session.
SELECT is((SELECT jsonb_object_agg(r.sesion, pg_temp.medida(r.filas, c.medida)) FROM resultado r
            WHERE r.n = c.n AND r.sucursal = 0),
          (SELECT jsonb_object_agg(s.esquema, (SELECT pg_temp.sumas(pg_temp.medida(r.filas, c.medida)) FROM resultado r
                                                WHERE r.n = c.n AND r.sucursal <> 0 AND r.sesion = r.esquema))
             FROM suc s),
          format('%s: 0 gives the three branches'' calls added up, from every session', pg_temp.titulo(c.llamada, c.juego)))
  FROM caso c WHERE c.consolidado AND c.plantilla IS NULL AND c.medida IS NOT NULL ORDER BY c.n;

-- The fixture gives each figure something to add: rows in at least two branches for a consolidated
-- case, in one at least for the others; by its template, or by its branches' own calls where it
-- has none (a second set of arguments).
CREATE TEMP TABLE cifras AS
SELECT p.n, p.esquema, p.cifras FROM plantilla p
UNION ALL
SELECT r.n, r.esquema, pg_temp.medida(r.filas, c.medida) FROM resultado r JOIN caso c USING (n)
 WHERE c.plantilla IS NULL AND c.medida IS NOT NULL AND r.sucursal <> 0 AND r.sesion = r.esquema;
SELECT ok((SELECT count(*) FROM cifras p WHERE p.n = c.n AND EXISTS (SELECT 1 FROM unnest(p.cifras) x WHERE x <> 0))
            >= CASE WHEN c.consolidado THEN c.ramas ELSE 1 END,
          format('%s: the fixture holds its figures in %s (%s)', pg_temp.titulo(c.llamada, c.juego),
                 CASE WHEN c.consolidado AND c.ramas > 1 THEN 'two branches at least' ELSE 'a branch' END,
                 (SELECT string_agg(p.esquema || ' ' || coalesce(p.cifras::text, 'refused'), ', ' ORDER BY p.esquema)
                    FROM cifras p WHERE p.n = c.n)))
  FROM caso c WHERE c.plantilla IS NOT NULL OR c.medida IS NOT NULL ORDER BY c.n;

-- A filter's case proves something: without the filter 0 gives other rows in the fixture.
SELECT ok(r.filas IS DISTINCT FROM pg_temp.filas(format(c.sinfiltro, 0), 'centro') AND NOT coalesce(r.filas[1] ? 'error', false),
          format('%s: the fixture gives 0 other rows without the filter', pg_temp.titulo(c.llamada, c.juego)))
  FROM caso c JOIN resultado r ON r.n = c.n AND r.sucursal = 0 AND r.sesion = 'centro'
 WHERE c.sinfiltro IS NOT NULL ORDER BY c.n;

-- The demo's second branch repeats ids of the first in these lists (the fixture does what it is for).
SELECT ok((SELECT count(*) FROM resultado r, unnest(r.filas) f
            WHERE r.n = 1 AND r.sucursal = 0 AND r.sesion = 'centro' AND (f->>'prestamoid')::integer = 1) >= 2
          AND (SELECT count(*) FROM resultado r, unnest(r.filas) f
                WHERE r.n = 2 AND r.sucursal = 0 AND r.sesion = 'centro'
                GROUP BY f->>'id' ORDER BY count(*) DESC LIMIT 1) >= 2,
          'the consolidated loan list and collection items hold one id from two branches');

-- Consolidated rows whose ids repeat between branches are told apart by a column naming their branch.
SELECT is_empty($q$SELECT r.n, f->>'prestamoid', f->>'id', count(*)
                     FROM resultado r, unnest(r.filas) f
                    WHERE r.n IN (1, 2) AND r.sucursal = 0 AND r.sesion = 'centro'
                    GROUP BY r.n, f->>'prestamoid', f->>'id', f->>'sucursal'
                   HAVING count(*) > 1$q$,
                'consolidado distingue: the loan list and the collection items tell the branches'' rows apart');

-- A report of one running balance over every branch (0): each row, in the report's order, is a row
-- of its branch's own report (the row without its balances, found in one branch's rows only), and
-- its balances are that row's plus the other branches' at that point: each one's opening at the
-- month's start (from its tables) and its rows above it in the report. By date; every branch's
-- rows are there, of two branches at least.
SELECT is_empty(format($q$
  WITH r AS (SELECT o.sucursal, o.f, o.f - '{saldoinicial,saldofinal}'::text[] AS contenido,
                    row_number() OVER (PARTITION BY o.sucursal, o.f - '{saldoinicial,saldofinal}'::text[] ORDER BY o.k) AS vez
               FROM orden o WHERE o.n = %1$s AND o.sucursal <> 0),
  c AS (SELECT o.sesion, o.k, o.f, o.f - '{saldoinicial,saldofinal}'::text[] AS contenido,
               row_number() OVER (PARTITION BY o.sesion, o.f - '{saldoinicial,saldofinal}'::text[] ORDER BY o.k) AS vez
          FROM orden o WHERE o.n = %1$s AND o.sucursal = 0),
  m AS (SELECT c.*, x.cuantas, x.sucursal, x.antes, x.despues
          FROM c CROSS JOIN LATERAL (SELECT count(*) AS cuantas, min(r.sucursal) AS sucursal,
                                            min((r.f->>'saldoinicial')::numeric) AS antes, min((r.f->>'saldofinal')::numeric) AS despues
                                       FROM r WHERE r.contenido = c.contenido AND r.vez = c.vez) x),
  s AS (SELECT m.*, lag(m.f->>'fecha') OVER w AS fechaanterior,
               (SELECT sum(a.saldo) FROM apertura a WHERE a.n = %1$s AND a.sucursal <> m.sucursal)
               + coalesce(sum(m.despues - m.antes) OVER (w ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0)
               - coalesce(sum(m.despues - m.antes) OVER (PARTITION BY m.sesion, m.sucursal ORDER BY m.k
                                                         ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0) AS otras
          FROM m WINDOW w AS (PARTITION BY m.sesion ORDER BY m.k))
  SELECT s.sesion, s.k, CASE WHEN s.cuantas <> 1 THEN format('a row of %%s branches'' rows', s.cuantas)
                             WHEN s.f->>'fecha' < s.fechaanterior THEN 'out of date order'
                             ELSE format('balances %%s / %%s, its branch''s %%s / %%s and the others'' %%s', s.f->>'saldoinicial',
                                         s.f->>'saldofinal', s.antes, s.despues, s.otras) END AS falla, s.f::text
    FROM s
   WHERE s.cuantas <> 1 OR s.f->>'fecha' < s.fechaanterior
      OR (s.f->>'saldoinicial')::numeric <> s.antes + s.otras OR (s.f->>'saldofinal')::numeric <> s.despues + s.otras
  UNION ALL
  SELECT x.sesion, NULL, 'a branch''s row missing', x.f::text
    FROM (SELECT s.esquema AS sesion, r.contenido, r.vez, r.f FROM suc s, r
          EXCEPT ALL SELECT c.sesion, c.contenido, c.vez, r.f FROM c JOIN r USING (contenido, vez)) x
  UNION ALL
  SELECT s.esquema, NULL, 'rows of fewer than two branches', NULL FROM suc s
   WHERE (SELECT count(DISTINCT m.sucursal) FROM m WHERE m.sesion = s.esquema AND m.cuantas = 1) < 2
   ORDER BY 1, 2, 3$q$, c.n),
  format('%s: each row of 0 is its branch''s, its balances that row''s and the other branches'' at that point, from every session',
         pg_temp.titulo(c.llamada, c.juego)))
  FROM caso c JOIN corrido x ON x.lector = pg_temp.nombre(c.llamada) AND x.juego = c.juego ORDER BY c.n;

-- The loan analytic file names each row's branch: the one whose books hold its loan of its client,
-- for each branch and for 0, from every session.
SELECT is_empty($q$SELECT r.sucursal, r.sesion, f->>'credito', f->>'clave', f->>'sucursal',
                          (SELECT string_agg(p.sucursal, ', ' ORDER BY p.sucursal) FROM prestamos p
                            WHERE p.credito = f->>'credito' AND p.clave = f->>'clave') AS libros
                     FROM resultado r JOIN caso c USING (n), unnest(r.filas) f
                    WHERE c.llamada LIKE 'ranaliticocreditos(%' AND NOT (f ? 'error' OR f ? 'sesion')
                      AND ARRAY[f->>'sucursal'] IS DISTINCT FROM
                          (SELECT array_agg(p.sucursal) FROM prestamos p WHERE p.credito = f->>'credito' AND p.clave = f->>'clave')
                    ORDER BY 1, 2, 3$q$,
                'ranaliticocreditos: each row names the branch whose books hold its loan, for each branch and for 0, from every session');

-- Readers of every branch (0) row by row: 0's rows are those its branches' rows make, from every
-- session.
SELECT is_empty(format($q$SELECT x.sesion, x.falla, x.f::text
                            FROM ((SELECT d.sesion, 'given by 0, not by its branches' AS falla, f
                                     FROM juntado d, unnest(d.filas) f WHERE d.n = %1$s AND d.sucursal = 0
                                   EXCEPT ALL SELECT s.esquema, 'given by 0, not by its branches', f FROM suc s, pg_temp.juntas(%1$s) f)
                                  UNION ALL
                                  (SELECT s.esquema, 'given by its branches, not by 0', f FROM suc s, pg_temp.juntas(%1$s) f
                                   EXCEPT ALL SELECT d.sesion, 'given by its branches, not by 0', f
                                     FROM juntado d, unnest(d.filas) f WHERE d.n = %1$s AND d.sucursal = 0)) x
                           ORDER BY 1, 2, 3$q$, j.n),
                format('%s: 0 gives each row its branches'' rows make, from every session', pg_temp.titulo(j.llamada, j.juego)))
  FROM junta j ORDER BY j.n;
-- The fixture gives them rows of two branches at least, and cards of an instalment one branch
-- holds and of one several do.
SELECT is_empty($q$SELECT pg_temp.nombre(j.llamada), string_agg(DISTINCT d.sucursal::text, ', ')
                     FROM junta j JOIN juntado d ON d.n = j.n AND d.sucursal <> 0
                     LEFT JOIN LATERAL unnest(d.filas) f ON NOT f ? 'error'
                                                      AND (f->>'fila' NOT LIKE 'rechazo: %'
                                                           OR EXISTS (SELECT 1 FROM jsonb_each(f) e
                                                                       WHERE jsonb_typeof(e.value) = 'number' AND (e.value #>> '{}')::numeric <> 0))
                    GROUP BY j.n, j.llamada HAVING count(DISTINCT d.sucursal) FILTER (WHERE f IS NOT NULL) < 2
                   UNION ALL
                   SELECT 'fcedulacobranza', string_agg(j.sucursales, '; ') FROM clavejunta j WHERE j.lector = 'fcedulacobranza'
                   HAVING NOT (bool_or(j.sucursales LIKE '%,%') AND bool_or(j.sucursales NOT LIKE '%,%'))$q$,
                'the fixture gives the readers of 0 rows of two branches at least, and an instalment of one branch and one of several');

-- Every column of every row of 0, from every session, as the table says 0 makes it of its
-- branches' rows.
SELECT is_empty(format('SELECT * FROM pg_temp.combinacion(%s) ORDER BY 1, 2, 3', c.n),
                format('%s: every column of every row of 0 is its branches'' rows'' as the table says, from every session',
                       pg_temp.titulo(c.llamada, c.juego)))
  FROM caso c WHERE c.consolidado ORDER BY c.n;

-- In thousands, every row of 0 and of each branch is its row in units: each amount (a figure of a
-- column the table does not carry) the units' in thousands rounded to the last digit shown, a
-- hundredth of a thousand (0's units are its branches' added up, held above: 0's amount is that
-- sum rounded once, never its branches' rounded amounts added up); every other column the same
-- but the unit's name. Rows alike but for their amounts are paired in the order of their amounts.
CREATE FUNCTION pg_temp.milesfallas(p_n integer) RETURNS TABLE (sucursal integer, sesion text, falla text, fila text)
LANGUAGE sql AS $$
  WITH importes AS (SELECT x FROM caso c JOIN combina k ON k.lector = pg_temp.nombre(c.llamada), unnest(k.columnas) x
                     WHERE c.n = p_n AND k.modo <> 'lleva'),
  filas AS (SELECT m.origen, m.sucursal, m.sesion, f,
                   f - ARRAY(SELECT x FROM importes WHERE f->>x ~ '^-?[0-9,]*\.?[0-9]+$') - 'miles' AS llave,
                   ARRAY(SELECT pg_temp.importe(f->>x) FROM importes WHERE f->>x ~ '^-?[0-9,]*\.?[0-9]+$' ORDER BY x) AS orden
              FROM (SELECT 'miles' AS origen, e.sucursal, e.sesion, e.filas FROM enmiles e WHERE e.n = p_n
                    UNION ALL
                    SELECT 'unidades', r.sucursal, r.sesion, r.filas FROM resultado r
                     WHERE r.n = p_n AND (r.sucursal = 0 OR r.sesion = r.esquema)) m
             CROSS JOIN LATERAL (SELECT pg_temp.campos(x) AS f FROM unnest(m.filas) x) c),
  pares AS (SELECT coalesce(m.sucursal, u.sucursal) AS sucursal, coalesce(m.sesion, u.sesion) AS sesion, m.f AS miles, u.f AS unidades
              FROM (SELECT *, row_number() OVER (PARTITION BY sucursal, sesion, llave ORDER BY orden) AS k FROM filas WHERE origen = 'miles') m
              FULL JOIN (SELECT *, row_number() OVER (PARTITION BY sucursal, sesion, llave ORDER BY orden) AS k FROM filas WHERE origen = 'unidades') u
                ON u.sucursal = m.sucursal AND u.sesion = m.sesion AND u.llave = m.llave AND u.k = m.k)
  SELECT p.sucursal, p.sesion, 'in thousands, no row in units like it', p.miles::text FROM pares p WHERE p.unidades IS NULL
  UNION ALL
  SELECT p.sucursal, p.sesion, 'in units, no row in thousands like it', p.unidades::text FROM pares p WHERE p.miles IS NULL
  UNION ALL
  SELECT p.sucursal, p.sesion, format('%s: %s in thousands, %s in units', i.x, p.miles->>i.x, p.unidades->>i.x), NULL
    FROM pares p, importes i(x)
   WHERE p.miles IS NOT NULL AND p.unidades IS NOT NULL AND p.unidades->>i.x ~ '^-?[0-9,]*\.?[0-9]+$' AND p.miles->>i.x ~ '^-?[0-9,]*\.?[0-9]+$'
     AND pg_temp.importe(p.miles->>i.x) <> round(pg_temp.importe(p.unidades->>i.x) / 1000, 2)
  UNION ALL
  SELECT NULL, NULL, 'no rows in thousands', NULL WHERE NOT EXISTS (SELECT 1 FROM enmiles e, unnest(e.filas) f WHERE e.n = p_n)
$$;
SELECT is_empty(format('SELECT * FROM pg_temp.milesfallas(%s) ORDER BY 1, 2, 3', c.n),
                format('%s: in thousands, each amount of 0 and of each branch is its amount in units in thousands, from every session',
                       pg_temp.titulo(c.llamada, c.juego)))
  FROM caso c WHERE strpos(c.llamada, '%2$s') > 0 ORDER BY c.n;

-- The collection card of each consolidated item is that item's branch's.
CREATE FUNCTION pg_temp.cedulas(p_sucursal integer) RETURNS text[]
LANGUAGE plpgsql AS $$
DECLARE
  v_cedulas text[];
BEGIN
  SELECT array_agg(x.fdf ORDER BY x.fdf) INTO v_cedulas
    FROM rgestion(p_sucursal, current_date::text, current_date::text, '', '', '', '', '') g
   CROSS JOIN LATERAL fcedulacobranza(g.id::integer, coalesce(g.sucursal, p_sucursal)) x;
  RETURN coalesce(v_cedulas, '{}');
END;
$$;
SELECT is(pg_temp.cedulas(0),
          (SELECT coalesce(array_agg(x ORDER BY x), '{}') FROM suc s, unnest(pg_temp.cedulas(s.id)) x),
          'cedulas del consolidado: the cards of the consolidated collection items are their branches''');

-- The credit bureau merges records of one grantor and account, and knows a loan by them: a loan's
-- account is one in its branch's extract and in that of every branch, and no other loan's. Each
-- branch's extract read from its own session, every branch's from CENTRO's; a row without the
-- control totals, which are its file's.
CREATE FUNCTION pg_temp.buro(p_sucursal integer) RETURNS SETOF jsonb LANGUAGE sql AS $$
  SELECT f - ARRAY['totalsaldosactuales', 'totalsaldosvencidos', 'totalelementosnombrereportados',
                   'totalelementosdireccionreportados', 'totalelementosempleoreportados', 'totalelementoscuentareportados']
    FROM resultado r JOIN caso c USING (n), unnest(r.filas) f
   WHERE c.llamada LIKE 'rburocredito(%' AND c.juego = 1 AND r.sucursal = p_sucursal
     AND r.sesion = CASE WHEN p_sucursal = 0 THEN 'centro' ELSE r.esquema END
$$;
-- The keys of a schema's loans in force.
CREATE FUNCTION pg_temp.clavesprestamo(p_esquema text) RETURNS SETOF text LANGUAGE plpgsql AS $$
BEGIN
  RETURN QUERY EXECUTE format('SELECT btrim(p.clave) FROM %I.prestamo p WHERE p.estatus IN (3, 4) AND p.clave <> ''''', p_esquema);
END;
$$;
SELECT is_empty($q$SELECT 'twice in a file' AS falla, x.sucursal, x.f->>'cuentaactual'
                     FROM (SELECT s.id AS sucursal, f FROM (SELECT id FROM suc UNION ALL SELECT 0) s, pg_temp.buro(s.id) f) x
                    GROUP BY x.sucursal, x.f->>'claveotorgante', x.f->>'cuentaactual' HAVING count(*) > 1
                   UNION ALL
                   SELECT 'in two branches'' extracts', min(s.id), f->>'cuentaactual'
                     FROM suc s, pg_temp.buro(s.id) f
                    GROUP BY f->>'claveotorgante', f->>'cuentaactual' HAVING count(DISTINCT s.id) > 1
                   UNION ALL
                   (SELECT 'not in every branch''s as in its own', NULL::integer, f::text FROM suc s, pg_temp.buro(s.id) f
                    EXCEPT ALL SELECT 'not in every branch''s as in its own', NULL, f::text FROM pg_temp.buro(0) f)
                   UNION ALL
                   (SELECT 'not in its branch''s as in every branch''s', 0, f::text FROM pg_temp.buro(0) f
                    EXCEPT ALL SELECT 'not in its branch''s as in every branch''s', 0, f::text FROM suc s, pg_temp.buro(s.id) f)
                   ORDER BY 1, 2, 3$q$,
                'rburocredito: a loan''s account is the same in its branch''s extract and in every branch''s, and no other loan''s');
SELECT ok((SELECT count(DISTINCT s.id) FROM suc s WHERE EXISTS (SELECT 1 FROM pg_temp.buro(s.id))) >= 2
          AND EXISTS (SELECT 1 FROM suc s, pg_temp.clavesprestamo(s.esquema) k GROUP BY k HAVING count(*) > 1),
          'rburocredito: the fixture reports loans of two branches at least, two of them under one loan key');

-- Writers: the given branch's books, or the refusal of the check the case is about; never the
-- session's books, never another's folio.
SELECT is(e.r, e.esperado,
          format('%s: %s from a %s session, %s',
                 replace(replace(split_part(e.llamada, '(', 1), 'pg_temp.movimientobanco', 'imovibanco'),
                         'pg_temp.tabulacion', 'itabulacion'),
                 CASE WHEN e.llamada LIKE 'pcierraejercicio%' THEN 'closing the year of ' ELSE 'given ' END || upper(e.destino),
                 upper(e.sesion),
                 CASE WHEN e.esperado LIKE 'rechazada: %' THEN 'is refused by its check'
                      ELSE 'writes in that branch''s books only' END))
  FROM escrito e ORDER BY e.n, e.sesion DESC, e.destino;

SELECT * FROM finish();
ROLLBACK;
