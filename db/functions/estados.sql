-- Financial statements: the trial balance, the account ledger, the auxiliary movements, the
-- chart-of-accounts annexes and the balance sheet (as a form, by fiscal year and by branch).
-- Every figure comes from the kept period balances (fsaldosperiodo) or, by dates, from the last
-- closed period's balances plus the lines since: no statement adds up the books from the start.
-- Branch 0 means every branch, each read in its own schema and added up by account.

-- ---------------------------------------------------------------------------------------------
-- Readers shared by the statements
-- ---------------------------------------------------------------------------------------------

CREATE OR REPLACE FUNCTION interno.fsucursalesestado(p_sucursal integer)
RETURNS TABLE (sucursal integer, esquema text)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_esquema text;
BEGIN
  -- The branches a statement covers, each with the schema of its books: one, or (0) every branch
  -- the books of every branch schema know. One branch is read straight from the branch table
  -- (every statement asks, and a plan kept for the session costs nothing); a branch that table
  -- does not place in a schema of the database gets fesquemadesucursal's answer or refusal. A
  -- branch schema is one with its own migration record (fesquemassucursal's test, asked here of
  -- that one schema by name and the catalogue's index on name and schema in the same statement:
  -- never a pass over the migration records of every branch).
  IF coalesce(p_sucursal, 0) <> 0 THEN
    -- (A subquery of one row, not EXISTS: a semi-join would read every branch's record by name.)
    SELECT lower(btrim(s.esquema::text)) INTO v_esquema FROM public.sucursal s WHERE s.id = p_sucursal
       AND coalesce((SELECT c.relkind = 'r' FROM pg_catalog.pg_class c
                      WHERE c.relname = 'version_esquema'
                        AND c.relnamespace = to_regnamespace(quote_ident(lower(btrim(s.esquema::text))))::oid), false);
    IF v_esquema IS NULL THEN
      v_esquema := interno.fesquemadesucursal(p_sucursal);
    END IF;
    RETURN QUERY SELECT p_sucursal, v_esquema;
    RETURN;
  END IF;
  FOR v_esquema IN SELECT e FROM interno.fesquemassucursal() e LOOP
    RETURN QUERY SELECT b.sucursal, v_esquema FROM interno.fsucursaleslibros(v_esquema) b ORDER BY b.sucursal;
  END LOOP;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fperiodoestado(p_sucursal integer, p_esquema text, p_ejercicio integer,
                                                  p_periodo integer) RETURNS boolean
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_ruta text;
  v_hay boolean;
BEGIN
  -- Whether a branch has opened a period (its books are in p_esquema). Read with that schema on
  -- the path: the plan is kept while the path stays the session's.
  v_ruta := interno.fusaesquema(p_esquema);
  v_hay := EXISTS (SELECT 1 FROM periodo p WHERE p.sucursal = p_sucursal AND p.ejercicio = p_ejercicio
                                              AND p.periodo = p_periodo);
  PERFORM set_config('search_path', v_ruta, true);
  RETURN v_hay;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fsaldossucursales(p_sucursal integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE (cuenta char(40), cuentapadre char(40), nombre varchar, rubro integer, naturaleza integer,
               afectable integer, nivel integer, saldoinicial numeric, cargos numeric, abonos numeric,
               saldofinal numeric)
LANGUAGE plpgsql AS $$
DECLARE
  v_b record;
  v_ruta text;
BEGIN
  -- Each covered branch's balances of a period, one after the other. One branch that has not
  -- opened the period is refused with fsaldosperiodo's message; all branches skip those that
  -- have not. Each branch is read with its own schema on the path.
  FOR v_b IN SELECT * FROM interno.fsucursalesestado(p_sucursal) LOOP
    CONTINUE WHEN p_sucursal = 0 AND NOT interno.fperiodoestado(v_b.sucursal, v_b.esquema, p_ejercicio, p_periodo);
    v_ruta := interno.fusaesquema(v_b.esquema);
    RETURN QUERY SELECT * FROM public.fsaldosperiodo(v_b.sucursal, p_ejercicio, p_periodo);
    PERFORM set_config('search_path', v_ruta, true);
  END LOOP;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fsaldosestado(p_sucursal integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE (cuenta char(40), cuentapadre char(40), nombre varchar, rubro integer, naturaleza integer,
               afectable integer, nivel integer, saldoinicial numeric, cargos numeric, abonos numeric,
               saldofinal numeric)
LANGUAGE sql STABLE AS $$
  -- A period's balances per account of the chart for one branch or every branch added up by
  -- account: opening, debits, credits and closing, balances signed by the account's nature.
  -- SQL, so that it is inlined into the statement that reads it: one branch's call goes straight
  -- to fsaldosperiodo (the other reading is cut off by its condition before it runs), without a
  -- function of its own to start and a copy of every row on the way.
  SELECT * FROM public.fsaldosperiodo(p_sucursal, p_ejercicio, p_periodo) WHERE coalesce(p_sucursal, 0) <> 0
  UNION ALL
  (SELECT s.cuenta, max(s.cuentapadre)::char(40), max(s.nombre)::varchar, max(s.rubro), max(s.naturaleza),
          max(s.afectable), max(s.nivel), sum(s.saldoinicial), sum(s.cargos), sum(s.abonos), sum(s.saldofinal)
     FROM interno.fsaldossucursales(p_sucursal, p_ejercicio, p_periodo) s
    WHERE coalesce(p_sucursal, 0) = 0
    GROUP BY s.cuenta
    ORDER BY s.cuenta COLLATE "C");
$$;

CREATE OR REPLACE FUNCTION interno.fsaldoscerrado(p_periodo integer)
RETURNS TABLE (cuenta char(40), cuentapadre char(40), nombre varchar, rubro integer, naturaleza integer,
               afectable integer, nivel integer, saldoinicial numeric, cargos numeric, abonos numeric,
               saldofinal numeric)
LANGUAGE sql STABLE AS $$
  -- What the close of a period (its id) kept, per account of the chart on the caller's path, as
  -- fsaldosperiodo gives it: the posting accounts' balances and the summary accounts' totals,
  -- balances signed by the account's nature; in no order. SQL, so that it is inlined into the
  -- statement that reads it. The kept figures are in cents already (numeric(16,2), as is the 0.00
  -- of an account without them): the sign is changed rather than multiplied, and nothing rounded.
  SELECT c.cuenta, coalesce(c.cuentapadre, '<NINGUNA>')::char(40), c.nombre, c.rubro::integer,
         c.naturaleza::integer, c.afectable::integer, c.nivel::integer,
         CASE WHEN c.naturaleza = 0 THEN coalesce(r.inicial, s.inicial, 0.00) ELSE -coalesce(r.inicial, s.inicial, 0.00) END,
         coalesce(r.cargos, s.cargos, 0.00), coalesce(r.abonos, s.abonos, 0.00),
         CASE WHEN c.naturaleza = 0 THEN coalesce(r.final, s.final, 0.00) ELSE -coalesce(r.final, s.final, 0.00) END
    FROM catalogo c
    LEFT JOIN saldoresumen r ON r.periodo = p_periodo AND r.cuenta = c.cuenta
    LEFT JOIN saldo s ON s.periodo = p_periodo AND s.cuenta = c.cuenta;
$$;

CREATE OR REPLACE FUNCTION interno.fhojasfechas(p_sucursal integer, p_inicio date, p_fin date)
RETURNS TABLE (cuenta char(40), inicial numeric, cargos numeric, abonos numeric)
LANGUAGE plpgsql AS $$
DECLARE
  v_b record;
  v_ruta text;
BEGIN
  -- Per posting account and covered branch, the balance (debit less credit) the day before
  -- p_inicio and the debits and credits dated from p_inicio to p_fin: the balances kept by the
  -- last closed period that ends before p_inicio, plus the lines in force since.
  FOR v_b IN SELECT * FROM interno.fsucursalesestado(p_sucursal) LOOP
    v_ruta := interno.fusaesquema(v_b.esquema);
    RETURN QUERY
      WITH base AS (
        SELECT p.id, p.clave FROM periodo p
         WHERE p.sucursal = v_b.sucursal AND p.estatus = 0 AND p.fechafin < p_inicio
         ORDER BY p.clave DESC LIMIT 1
      )
      SELECT s.cuenta, s.final, 0::numeric, 0::numeric
        FROM saldo s WHERE s.periodo = (SELECT b.id FROM base b)
      UNION ALL
      SELECT m.cuenta,
             coalesce(sum(m.cargo - m.abono) FILTER (WHERE z.fecha < p_inicio), 0),
             coalesce(sum(m.cargo) FILTER (WHERE z.fecha >= p_inicio), 0),
             coalesce(sum(m.abono) FILTER (WHERE z.fecha >= p_inicio), 0)
        FROM periodo q
        -- Each later period's vouchers up to p_fin, looked up by period and date (OFFSET 0: not
        -- by scanning every voucher dated up to p_fin, which grows with the books' history).
        CROSS JOIN LATERAL (SELECT z.id, z.fecha FROM poliza z
                             WHERE z.periodo = q.id AND z.estatus = 1 AND z.fecha <= p_fin OFFSET 0) z
        -- Each voucher's own lines (OFFSET 0: looked up by voucher, not by scanning all lines).
        CROSS JOIN LATERAL (SELECT * FROM movipoliza l WHERE l.poliza = z.id OFFSET 0) m
       WHERE q.sucursal = v_b.sucursal AND q.clave > coalesce((SELECT b.clave FROM base b), 0)
       GROUP BY m.cuenta;
    PERFORM set_config('search_path', v_ruta, true);
  END LOOP;
END;
$$;

CREATE OR REPLACE FUNCTION interno.flineasestado(p_sucursal integer, p_cuentas char(40)[], p_ejercicio integer,
                                                 p_periodo integer, p_inicio date, p_fin date)
RETURNS TABLE (cuenta char(40), fecha date, serie text, tipo text, numero integer, concepto text,
               cargo numeric, abono numeric, poliza integer, linea integer, sucursal integer)
LANGUAGE plpgsql AS $$
DECLARE
  v_b record;
  v_ruta text;
BEGIN
  -- The voucher lines in force of some accounts in the covered branches: those of one period when
  -- p_periodo is given, else those dated from p_inicio to p_fin. A line without a concept of its
  -- own shows its voucher's. Each branch is read with its own schema on the path; one reading
  -- per case, so that each keeps the plan that suits it. Each line names the branch whose books
  -- hold its voucher: voucher ids repeat between branch schemas.
  FOR v_b IN SELECT * FROM interno.fsucursalesestado(p_sucursal) LOOP
    v_ruta := interno.fusaesquema(v_b.esquema);
    IF p_periodo IS NULL THEN
      RETURN QUERY
      SELECT x.cuenta, x.fecha, x.serie, x.tipo, x.numero, x.concepto, x.cargo, x.abono, x.poliza, x.linea,
             v_b.sucursal
        FROM (SELECT m.cuenta, z.fecha, z.serie::text AS serie, z.tipo::text AS tipo, z.numero,
                     coalesce(nullif(btrim(m.concepto), ''), z.concepto)::text AS concepto, m.cargo, m.abono,
                     z.id AS poliza, m.id AS linea
                FROM poliza z
                JOIN periodo q ON q.id = z.periodo
                -- Each voucher's own lines (OFFSET 0: looked up by voucher, not by scanning all
                -- the lines; the accounts are matched once the lines are read).
                CROSS JOIN LATERAL (SELECT * FROM movipoliza l WHERE l.poliza = z.id OFFSET 0) m
               WHERE q.sucursal = v_b.sucursal AND z.estatus = 1 AND z.fecha BETWEEN p_inicio AND p_fin
              OFFSET 0) x
        JOIN (SELECT DISTINCT u.cuenta FROM unnest(p_cuentas) u(cuenta)) c ON c.cuenta = x.cuenta;
    ELSE
      RETURN QUERY
      SELECT m.cuenta, z.fecha, z.serie::text, z.tipo::text, z.numero,
             coalesce(nullif(btrim(m.concepto), ''), z.concepto)::text, m.cargo, m.abono, z.id, m.id, v_b.sucursal
        FROM periodo q
        JOIN movipoliza m ON m.periodo = q.id
        JOIN poliza z ON z.id = m.poliza AND z.periodo = q.id
        JOIN (SELECT DISTINCT u.cuenta FROM unnest(p_cuentas) u(cuenta)) c ON c.cuenta = m.cuenta
       WHERE q.sucursal = v_b.sucursal AND z.estatus = 1 AND q.ejercicio = p_ejercicio AND q.periodo = p_periodo;
    END IF;
    PERFORM set_config('search_path', v_ruta, true);
  END LOOP;
END;
$$;

CREATE OR REPLACE FUNCTION interno.faperturaperiodo(p_sucursal integer, p_ejercicio integer, p_periodo integer,
                                                    p_cuentas char(40)[])
RETURNS TABLE (id integer, apertura numeric)
LANGUAGE sql STABLE AS $$
  -- One row: a branch's period (its id; NULL when the branch has not opened it) and the balance
  -- (debit less credit) some posting accounts open it with: what the last closed period before it
  -- kept, plus the lines in force since. Read on the caller's path; SQL, so that it is inlined
  -- into the statement that reads it.
  WITH actual AS (
    SELECT p.id, p.clave FROM periodo p WHERE p.sucursal = p_sucursal AND p.ejercicio = p_ejercicio AND p.periodo = p_periodo
  ), base AS (
    SELECT p.id, p.clave FROM periodo p
     WHERE p.sucursal = p_sucursal AND p.estatus = 0 AND p.clave < (SELECT a.clave FROM actual a)
     ORDER BY p.clave DESC LIMIT 1
  )
  SELECT (SELECT a.id FROM actual a),
         coalesce((SELECT sum(s.final) FROM saldo s
                    WHERE s.periodo = (SELECT b.id FROM base b) AND s.cuenta = ANY (p_cuentas)), 0)
       + coalesce((SELECT sum(m.cargo - m.abono)
                     FROM periodo q
                     JOIN movipoliza m ON m.periodo = q.id
                     JOIN poliza z ON z.id = m.poliza AND z.periodo = q.id
                    WHERE q.sucursal = p_sucursal AND z.estatus = 1 AND m.cuenta = ANY (p_cuentas)
                      AND q.clave > coalesce((SELECT b.clave FROM base b), 0)
                      AND q.clave < (SELECT a.clave FROM actual a)), 0);
$$;

CREATE OR REPLACE FUNCTION interno.faperturacuentas(p_sucursal integer, p_ejercicio integer, p_periodo integer,
                                                    p_cuentas char(40)[]) RETURNS numeric
LANGUAGE plpgsql AS $$
DECLARE
  v_b record;
  v_ruta text;
  v_abierto boolean;
  v_parte numeric;
  v_total numeric;
BEGIN
  -- The balance (debit less credit) some posting accounts open a period with in the covered
  -- branches: what the last closed period before it kept, plus the lines in force since. One
  -- branch that has not opened the period is refused; all branches skip those; NULL when none has.
  FOR v_b IN SELECT * FROM interno.fsucursalesestado(p_sucursal) LOOP
    v_ruta := interno.fusaesquema(v_b.esquema);
    SELECT a.id IS NOT NULL, a.apertura INTO v_abierto, v_parte
      FROM interno.faperturaperiodo(v_b.sucursal, p_ejercicio, p_periodo, p_cuentas) a;
    PERFORM set_config('search_path', v_ruta, true);
    IF NOT v_abierto THEN
      IF p_sucursal <> 0 THEN
        RAISE EXCEPTION 'El periodo %/% no ha sido abierto', p_periodo, p_ejercicio;
      END IF;
      CONTINUE;
    END IF;
    v_total := coalesce(v_total, 0) + v_parte;
  END LOOP;
  RETURN v_total;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fcuentaenrango(p_cuenta text, p_inicial text, p_final text) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$
  -- Whether an account falls in a range of account numbers compared character by character; an
  -- empty bound is open, and the accounts below the last one (its number followed by more) count.
  -- SQL, so that it is inlined into the statements that filter thousands of accounts with it.
  SELECT (p_inicial = '' OR p_cuenta COLLATE "C" >= p_inicial COLLATE "C")
     AND (p_final = '' OR p_cuenta COLLATE "C" <= p_final COLLATE "C" OR left(p_cuenta, length(p_final)) = p_final);
$$;

CREATE OR REPLACE FUNCTION interno.flineasbalance(p_sucursal integer, p_ejercicio integer, p_periodo integer,
                                                  p_miles integer, p_estado text DEFAULT 'BALANCE')
RETURNS TABLE (orden integer, etiqueta text, campo text, importe numeric)
LANGUAGE sql STABLE AS $$
  -- Every line of a statement with its closing amount for a period (flineasmovimiento, below, says
  -- how each line adds up). NULL amounts when no covered branch has opened the period. SQL, so
  -- that it is inlined into the statement that reads it.
  SELECT m.orden, m.etiqueta, m.campo, m.final
    FROM interno.flineasmovimiento(p_sucursal, p_ejercicio, p_periodo, p_miles, p_estado) m ORDER BY m.orden;
$$;

-- ---------------------------------------------------------------------------------------------
-- Trial balance and account ledger
-- ---------------------------------------------------------------------------------------------

CREATE OR REPLACE FUNCTION public.sbalanza(p_ejercicio integer, p_periodo integer, p_cuentainicial text,
                                           p_cuentafinal text, p_nivel integer, p_sucursal integer)
RETURNS TABLE (cuenta text, cuentapadre text, marca text, nombre text, saldoinicial numeric, cargos numeric,
               abonos numeric, saldofinal numeric)
LANGUAGE plpgsql SET plan_cache_mode = force_generic_plan AS $$
DECLARE
  v_inicial text := coalesce(interno.fclave(p_cuentainicial), '');
  v_final text := coalesce(interno.fclave(p_cuentafinal), '');
  v_ruta text;
  v_cerrado integer;
BEGIN
  -- The trial balance of a period: every account of the range (down to p_nivel, 0 all levels)
  -- with its opening, debits, credits and closing; root accounts are marked "1", the rows whose
  -- debits and credits make the totals.
  -- A closed period of one branch whose books are the session's own (its schema already leads the
  -- path) is read straight from what its close kept, in this statement: the same rows as
  -- fsaldosperiodo gives, without its copy of every row and a second ordering. Any other case
  -- goes through fsaldosestado (the other reading is cut off by its condition before it runs).
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['cuentainicial', 'cuentafinal'], ARRAY[p_cuentainicial, p_cuentafinal]);
  PERFORM interno.fexigeperiodo(p_sucursal, p_ejercicio, p_periodo);
  IF coalesce(p_sucursal, 0) <> 0 THEN
    v_ruta := interno.fusaesquema((SELECT b.esquema FROM interno.fsucursalesestado(p_sucursal) b));
    IF current_setting('search_path') = v_ruta THEN
      SELECT p.id INTO v_cerrado FROM periodo p
       WHERE p.sucursal = p_sucursal AND p.ejercicio = p_ejercicio AND p.periodo = p_periodo AND p.estatus = 0;
    END IF;
    PERFORM set_config('search_path', v_ruta, true);
  END IF;
  -- Each account's number is trimmed once, for the range and the row (OFFSET 0: kept apart, not
  -- trimmed again at each use). The range is applied to the whole chart's rows: a kept plan told
  -- that it keeps a few accounts would look up each account's kept row one by one.
  RETURN QUERY
  SELECT s.numero, CASE WHEN s.cuentapadre = '<NINGUNA>' THEN '' ELSE btrim(s.cuentapadre) END,
         CASE WHEN s.cuentapadre = '<NINGUNA>' THEN '1' ELSE '0' END, s.nombre::text,
         s.saldoinicial, s.cargos, s.abonos, s.saldofinal
    FROM (SELECT btrim(u.cuenta) AS numero, u.*
            FROM (SELECT * FROM interno.fsaldoscerrado(v_cerrado) k WHERE v_cerrado IS NOT NULL
                  UNION ALL
                  SELECT * FROM interno.fsaldosestado(coalesce(p_sucursal, 0), p_ejercicio, p_periodo) e
                   WHERE v_cerrado IS NULL) u
          OFFSET 0) s
   WHERE interno.fcuentaenrango(s.numero, v_inicial, v_final)
     AND (coalesce(p_nivel, 0) <= 0 OR s.nivel <= p_nivel)
   ORDER BY s.cuenta COLLATE "C";
END;
$$;

CREATE OR REPLACE FUNCTION public.sbalanza(p_fechainicial text, p_fechafinal text, p_cuentainicial text,
                                           p_cuentafinal text, p_nivel integer, p_sucursal integer)
RETURNS TABLE (cuenta text, cuentapadre text, marca text, nombre text, saldoinicial numeric, cargos numeric,
               abonos numeric, saldofinal numeric)
LANGUAGE plpgsql AS $$
DECLARE
  v_inicio date := interno.fleefecha(p_fechainicial, 'fecha inicial');
  v_fin date := interno.fleefecha(p_fechafinal, 'fecha final');
  v_inicial text := coalesce(interno.fclave(p_cuentainicial), '');
  v_final text := coalesce(interno.fclave(p_cuentafinal), '');
BEGIN
  -- The trial balance between two dates (day/month/year or year-month-day): the opening is the
  -- balance the day before the first date, the debits and credits those dated in the range.
  -- Summary accounts are added up along the chart; balances signed by nature, roots marked "1".
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(
    ARRAY['fechainicial', 'fechafinal', 'cuentainicial', 'cuentafinal'],
    ARRAY[p_fechainicial, p_fechafinal, p_cuentainicial, p_cuentafinal]);
  PERFORM interno.frangofechas(v_inicio, v_fin);
  RETURN QUERY
  WITH RECURSIVE hoja AS (
    SELECT h.cuenta, sum(h.inicial) AS inicial, sum(h.cargos) AS cargos, sum(h.abonos) AS abonos
      FROM interno.fhojasfechas(coalesce(p_sucursal, 0), v_inicio, v_fin) h GROUP BY h.cuenta
  ), arriba (hoja, ancestro) AS (
    SELECT h.cuenta, h.cuenta FROM hoja h
    UNION ALL
    SELECT a.hoja, c.cuentapadre::char(40) FROM arriba a JOIN catalogo c ON c.cuenta = a.ancestro
     WHERE c.cuentapadre IS NOT NULL
  ), total AS (
    SELECT a.ancestro AS cuenta, sum(h.inicial) AS inicial, sum(h.cargos) AS cargos, sum(h.abonos) AS abonos
      FROM arriba a JOIN hoja h ON h.cuenta = a.hoja GROUP BY a.ancestro
  )
  SELECT btrim(c.cuenta), coalesce(btrim(c.cuentapadre), ''), CASE WHEN c.cuentapadre IS NULL THEN '1' ELSE '0' END,
         c.nombre::text,
         round(x.signo * coalesce(t.inicial, 0), 2), round(coalesce(t.cargos, 0), 2), round(coalesce(t.abonos, 0), 2),
         round(x.signo * (coalesce(t.inicial, 0) + coalesce(t.cargos, 0) - coalesce(t.abonos, 0)), 2)
    FROM catalogo c
   CROSS JOIN LATERAL (SELECT CASE WHEN c.naturaleza = 0 THEN 1 ELSE -1 END AS signo) x
    LEFT JOIN total t ON t.cuenta = c.cuenta
   WHERE interno.fcuentaenrango(btrim(c.cuenta), v_inicial, v_final)
     AND (coalesce(p_nivel, 0) <= 0 OR c.nivel <= p_nivel)
   ORDER BY c.cuenta COLLATE "C";
END;
$$;

CREATE OR REPLACE FUNCTION public.sauxiliar(p_ejercicio integer, p_periodo integer, p_cuenta text, p_sucursal integer)
RETURNS TABLE (fecha date, serie text, tipo text, numero integer, concepto text, saldoinicial numeric,
               cargo numeric, abono numeric, saldofinal numeric, poliza integer, sucursal integer)
-- Generic plans, here and in the readers it calls: the planner judged each call's own plan
-- cheaper and planned every statement again on every call, which cost several times their run.
LANGUAGE plpgsql SET plan_cache_mode = force_generic_plan AS $$
DECLARE
  -- An account longer than the column's 40 is none the catalogue holds: no row, as for one unknown.
  v_cuenta char(40) := CASE WHEN length(btrim(p_cuenta)) <= 40 THEN interno.fcuenta(p_cuenta) END;
  v_naturaleza integer;
  v_inicial numeric;
  v_cuentas char(40)[];
  v_ruta text;
  v_id integer;
  v_signo integer;
BEGIN
  -- The ledger of an account (with the accounts below it) in a period: its lines in force by
  -- date and voucher, each with the balance before and after it, from the opening the period
  -- keeps; signed by the account's nature. An account without lines gives no row. Each line ends
  -- with its voucher and the branch whose books hold it (voucher ids repeat between branches).
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['cuenta'], ARRAY[p_cuenta]);
  PERFORM interno.fexigeperiodo(p_sucursal, p_ejercicio, p_periodo);
  IF v_cuenta IS NULL THEN
    RETURN;
  END IF;
  SELECT c.naturaleza INTO v_naturaleza FROM catalogo c WHERE c.cuenta = v_cuenta;
  IF NOT FOUND THEN
    RETURN;
  END IF;
  WITH RECURSIVE abajo (cuenta) AS (
    SELECT c.cuenta FROM catalogo c WHERE c.cuenta = v_cuenta
    UNION ALL
    SELECT c.cuenta FROM catalogo c JOIN abajo a ON c.cuentapadre = a.cuenta
  )
  SELECT array_agg(a.cuenta) INTO v_cuentas FROM abajo a;
  -- One branch whose books are the session's own: the opening and the lines in two statements on
  -- the session's path, without the readers below (each with its schema lookups and a copy of
  -- every row); the same figures as they give.
  IF coalesce(p_sucursal, 0) <> 0 THEN
    v_ruta := interno.fusaesquema((SELECT b.esquema FROM interno.fsucursalesestado(p_sucursal) b));
    IF current_setting('search_path') = v_ruta THEN
      SELECT a.id, a.apertura INTO v_id, v_inicial
        FROM interno.faperturaperiodo(p_sucursal, p_ejercicio, p_periodo, v_cuentas) a;
      IF v_id IS NULL THEN
        RAISE EXCEPTION 'El periodo %/% no ha sido abierto', p_periodo, p_ejercicio;
      END IF;
      v_signo := CASE WHEN v_naturaleza = 0 THEN 1 ELSE -1 END;
      v_inicial := v_signo * v_inicial;
      RETURN QUERY
      SELECT x.fecha, x.serie, x.tipo, x.numero, x.concepto, x.saldo - x.efecto, x.cargo, x.abono, x.saldo, x.poliza,
             p_sucursal
        FROM (SELECT z.fecha, z.serie::text AS serie, z.tipo::text AS tipo, z.numero,
                     coalesce(nullif(btrim(m.concepto), ''), z.concepto)::text AS concepto, m.cargo, m.abono,
                     z.id AS poliza, m.id AS linea, v_signo * (m.cargo - m.abono) AS efecto,
                     v_inicial + sum(v_signo * (m.cargo - m.abono))
                                   OVER (ORDER BY z.fecha, z.tipo::text COLLATE "C", z.numero, z.id, m.id
                                         ROWS UNBOUNDED PRECEDING) AS saldo
                FROM movipoliza m
                JOIN poliza z ON z.id = m.poliza AND z.periodo = m.periodo
               WHERE m.periodo = v_id AND z.estatus = 1 AND m.cuenta = ANY (v_cuentas)) x
       ORDER BY x.fecha, x.tipo COLLATE "C", x.numero, x.poliza, x.linea;
      RETURN;
    END IF;
    PERFORM set_config('search_path', v_ruta, true);
  END IF;
  v_inicial := CASE WHEN v_naturaleza = 0 THEN 1 ELSE -1 END
               * interno.faperturacuentas(coalesce(p_sucursal, 0), p_ejercicio, p_periodo, v_cuentas);
  IF v_inicial IS NULL THEN
    RETURN;
  END IF;
  RETURN QUERY
  SELECT x.fecha, x.serie, x.tipo, x.numero, x.concepto, x.saldo - x.efecto, x.cargo, x.abono, x.saldo, x.poliza,
         x.sucursal
    FROM (SELECT l.*, e.efecto,
                 v_inicial + sum(e.efecto) OVER (ORDER BY l.fecha, l.tipo COLLATE "C", l.numero, l.poliza, l.linea
                                                 ROWS UNBOUNDED PRECEDING) AS saldo
            FROM interno.flineasestado(coalesce(p_sucursal, 0), v_cuentas, p_ejercicio, p_periodo, NULL, NULL) l
           CROSS JOIN LATERAL (SELECT CASE WHEN v_naturaleza = 0 THEN 1 ELSE -1 END * (l.cargo - l.abono) AS efecto) e) x
   ORDER BY x.fecha, x.tipo COLLATE "C", x.numero, x.poliza, x.linea;
END;
$$;

CREATE OR REPLACE FUNCTION public.rauxiliarmovant(p_sucursal integer, p_cuentainicial text, p_cuentafinal text,
                                                  p_fechainicial text, p_fechafinal text, p_filtro integer)
RETURNS TABLE (cuenta text, fecha date, serie text, tipo text, numero integer, concepto text, saldoinicial numeric,
               cargo numeric, abono numeric, saldofinal numeric)
-- Generic plans, here and in the readers it calls: the report's statement took longer to plan
-- than to run, and each call planned it again. No JIT: the generic plan's estimate over a whole
-- branch's books passes its threshold, and compiling cost more than a month's lines take to read.
LANGUAGE plpgsql SET jit = off SET plan_cache_mode = force_generic_plan AS $$
DECLARE
  v_inicio date := interno.fleefecha(p_fechainicial, 'fecha inicial');
  v_fin date := interno.fleefecha(p_fechafinal, 'fecha final');
  v_inicial text := coalesce(interno.fclave(p_cuentainicial), '');
  v_final text := coalesce(interno.fclave(p_cuentafinal), '');
  v_cuentas char(40)[];
  v_ruta text;
  v_propio boolean := false;
BEGIN
  -- The movements of the posting accounts of a range between two dates, each with the balance
  -- before and after it, and after each account a "TOTALES ..." row with its opening, debits,
  -- credits and closing. Filter 1 keeps the accounts with movements, 2 those with movements and
  -- a closing balance other than zero; any other value keeps all. Signed by each account's nature.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(
    ARRAY['cuentainicial', 'cuentafinal', 'fechainicial', 'fechafinal'],
    ARRAY[p_cuentainicial, p_cuentafinal, p_fechainicial, p_fechafinal]);
  PERFORM interno.frangofechas(v_inicio, v_fin);
  IF v_inicio > v_fin THEN
    RETURN;
  END IF;
  -- One branch whose books are the session's own (its schema already leads the path) is read
  -- here, in the report's statement: the same opening and lines as fhojasfechas and flineasestado
  -- give, without their schema lookups and a copy of every line. Any other case goes through them
  -- (the other reading is cut off by its condition before it runs).
  IF coalesce(p_sucursal, 0) <> 0 THEN
    v_ruta := interno.fusaesquema((SELECT b.esquema FROM interno.fsucursalesestado(p_sucursal) b));
    v_propio := current_setting('search_path') = v_ruta;
    PERFORM set_config('search_path', v_ruta, true);
  END IF;
  IF NOT v_propio THEN
    SELECT array_agg(c.cuenta) INTO v_cuentas FROM catalogo c
     WHERE c.afectable = 1 AND interno.fcuentaenrango(btrim(c.cuenta), v_inicial, v_final);
  END IF;
  -- The lines between the dates are read once, each account's totals row put after its lines:
  -- one ordering gives every running balance, each account's debits and credits, and the rows'
  -- order. The opening is the balance the day before the start: what the last period closed
  -- before it kept, plus the lines in force dated since.
  RETURN QUERY
  WITH base AS (
    SELECT p.id, p.clave FROM periodo p
     WHERE v_propio AND p.sucursal = p_sucursal AND p.estatus = 0 AND p.fechafin < v_inicio
     ORDER BY p.clave DESC LIMIT 1
  ), hoja AS (
    SELECT h.cuenta, h.inicial
      FROM interno.fhojasfechas(coalesce(p_sucursal, 0), v_inicio, v_inicio - 1) h WHERE NOT v_propio
    UNION ALL
    SELECT s.cuenta, s.final FROM saldo s WHERE v_propio AND s.periodo = (SELECT b.id FROM base b)
    UNION ALL
    SELECT m.cuenta, sum(m.cargo - m.abono)
      FROM periodo q
      -- Each later period's vouchers before the start, looked up by period and date, and their
      -- lines by voucher (OFFSET 0: never a scan of every voucher or line).
      CROSS JOIN LATERAL (SELECT z.id FROM poliza z
                           WHERE z.periodo = q.id AND z.estatus = 1 AND z.fecha < v_inicio OFFSET 0) z
      CROSS JOIN LATERAL (SELECT l.cuenta, l.cargo, l.abono FROM movipoliza l WHERE l.poliza = z.id OFFSET 0) m
     WHERE v_propio AND q.sucursal = p_sucursal AND q.clave > coalesce((SELECT b.clave FROM base b), 0)
     GROUP BY m.cuenta
  ), apertura AS (
    SELECT h.cuenta, sum(h.inicial) AS inicial FROM hoja h GROUP BY h.cuenta
  ), linea AS (
    SELECT l.cuenta, l.fecha, l.serie, l.tipo, l.numero, l.concepto, l.cargo, l.abono, l.poliza, l.linea
      FROM interno.flineasestado(coalesce(p_sucursal, 0), v_cuentas, NULL, NULL, v_inicio, v_fin) l WHERE NOT v_propio
    UNION ALL
    -- The branch's own lines: those of accounts out of the range drop at the join with them.
    SELECT m.cuenta, z.fecha, z.serie::text, z.tipo::text, z.numero,
           coalesce(nullif(btrim(m.concepto), ''), z.concepto)::text, m.cargo, m.abono, z.id, m.id
      FROM poliza z
      JOIN periodo q ON q.id = z.periodo
      CROSS JOIN LATERAL (SELECT * FROM movipoliza l WHERE l.poliza = z.id OFFSET 0) m
     WHERE v_propio AND q.sucursal = p_sucursal AND z.estatus = 1 AND z.fecha BETWEEN v_inicio AND v_fin
  ), cuenta AS (
    -- The accounts the report shows: each one's place in its order (its number compared byte by
    -- byte) and its number as shown, once per account, so that the lines are sorted and grouped
    -- by an integer instead of by the padded number. The filters need each account's debits and
    -- credits before its lines: added up here only when a filter asks for them.
    SELECT c.cuenta, row_number() OVER (ORDER BY c.cuenta COLLATE "C") AS n, btrim(c.cuenta) AS texto,
           CASE WHEN c.naturaleza = 0 THEN 1 ELSE -1 END AS signo, coalesce(a.inicial, 0) AS inicial
      FROM catalogo c
      LEFT JOIN apertura a ON a.cuenta = c.cuenta
      LEFT JOIN (SELECT l.cuenta, sum(l.cargo) AS cargos, sum(l.abono) AS abonos FROM linea l
                  WHERE p_filtro IN (1, 2) GROUP BY l.cuenta) t ON t.cuenta = c.cuenta
     WHERE c.afectable = 1 AND interno.fcuentaenrango(btrim(c.cuenta), v_inicial, v_final)
       AND CASE p_filtro WHEN 1 THEN coalesce(t.cargos, 0) <> 0 OR coalesce(t.abonos, 0) <> 0
                         WHEN 2 THEN (coalesce(t.cargos, 0) <> 0 OR coalesce(t.abonos, 0) <> 0)
                                     AND coalesce(a.inicial, 0) + coalesce(t.cargos, 0) - coalesce(t.abonos, 0) <> 0
                         ELSE true END
  ), fila AS (
    SELECT k.n, k.texto, k.signo, k.inicial, 0 AS orden, l.fecha, l.serie, l.tipo, l.numero, l.concepto, l.cargo, l.abono,
           l.poliza, l.linea
      FROM linea l JOIN cuenta k ON k.cuenta = l.cuenta
    UNION ALL
    SELECT k.n, k.texto, k.signo, k.inicial, 1, NULL::date, '', '', NULL::integer, 'TOTALES ... ' || k.texto,
           0::numeric, 0::numeric, NULL::integer, NULL::integer
      FROM cuenta k
  ), x AS (
    -- The totals row comes last in its account: the sums up to it are the account's.
    SELECT f.*, sum(f.cargo - f.abono) OVER w AS neto, sum(f.cargo) OVER w AS cargos, sum(f.abono) OVER w AS abonos
      FROM fila f
    WINDOW w AS (PARTITION BY f.n ORDER BY f.orden, f.fecha, f.tipo COLLATE "C", f.numero, f.poliza, f.linea
                 ROWS UNBOUNDED PRECEDING)
  )
  SELECT x.texto, x.fecha, x.serie, x.tipo, x.numero, x.concepto,
         x.signo * (x.inicial + CASE WHEN x.orden = 0 THEN x.neto - x.cargo + x.abono ELSE 0 END),
         CASE WHEN x.orden = 0 THEN x.cargo ELSE x.cargos END, CASE WHEN x.orden = 0 THEN x.abono ELSE x.abonos END,
         x.signo * (x.inicial + x.neto)
    FROM x
   ORDER BY x.n, x.orden, x.fecha, x.tipo COLLATE "C", x.numero, x.poliza, x.linea;
END;
$$;

CREATE OR REPLACE FUNCTION public.ranexosdelcatalogo(p_sucursal integer, p_cuentainicial text, p_cuentafinal text,
                                                     p_ejercicio integer, p_periodo integer)
RETURNS TABLE (cuenta text, nombre text, tipo text, mensual numeric, acumulado numeric)
LANGUAGE plpgsql SET plan_cache_mode = force_generic_plan AS $$
DECLARE
  v_inicial text := coalesce(interno.fclave(p_cuentainicial), '');
  v_final text := coalesce(interno.fclave(p_cuentafinal), '');
BEGIN
  -- The accounts of a range (an empty bound is open) with their type ("A" posting, "C" summary),
  -- the period's movement (debits less credits) and the balance at its end, signed by nature.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['cuentainicial', 'cuentafinal'], ARRAY[p_cuentainicial, p_cuentafinal]);
  PERFORM interno.fexigeperiodo(p_sucursal, p_ejercicio, p_periodo);
  RETURN QUERY
  SELECT btrim(s.cuenta), s.nombre::text, CASE WHEN s.afectable = 1 THEN 'A' ELSE 'C' END,
         CASE WHEN s.naturaleza = 0 THEN 1 ELSE -1 END * (s.cargos - s.abonos), s.saldofinal
    FROM interno.fsaldosestado(coalesce(p_sucursal, 0), p_ejercicio, p_periodo) s
   WHERE interno.fcuentaenrango(btrim(s.cuenta), v_inicial, v_final)
   ORDER BY s.cuenta COLLATE "C";
END;
$$;

-- ---------------------------------------------------------------------------------------------
-- Balance sheet
-- ---------------------------------------------------------------------------------------------

CREATE OR REPLACE FUNCTION public.fbalance(p_ejercicio integer, p_periodo integer, p_sucursal integer, p_miles integer)
RETURNS TABLE (fdf text)
LANGUAGE plpgsql SET plan_cache_mode = force_generic_plan AS $$
DECLARE
  v_campos text[];
  v_valores text[];
  v_sinimportes boolean;
BEGIN
  -- The balance-sheet form's whole FDF text: the legal name, the branch (or "CONSOLIDADO"), the
  -- period, and each statement line's amount as 1,234.50 (in thousands when p_miles is 1).
  -- The lines come without amounts exactly when no covered branch has opened the period.
  PERFORM interno.fsesion();
  PERFORM interno.fperiodovalido(p_ejercicio, p_periodo);
  SELECT array_agg(l.campo ORDER BY l.orden), array_agg(to_char(l.importe, 'FM999,999,999,990.00') ORDER BY l.orden),
         bool_and(l.importe IS NULL)
    INTO v_campos, v_valores, v_sinimportes
    FROM interno.flineasbalance(coalesce(p_sucursal, 0), p_ejercicio, p_periodo, p_miles) l;
  IF coalesce(v_sinimportes, NOT EXISTS (SELECT 1 FROM interno.fsucursalesestado(coalesce(p_sucursal, 0)) b
                                          WHERE interno.fperiodoestado(b.sucursal, b.esquema, p_ejercicio, p_periodo))) THEN
    RAISE EXCEPTION 'El periodo %/% no ha sido abierto', p_periodo, p_ejercicio;
  END IF;
  RETURN QUERY SELECT interno.ffdf(ARRAY['razonsocial', 'sucursal', 'periodo', 'miles'] || v_campos,
                                   interno.fencabezadoforma(p_sucursal, p_ejercicio, p_periodo, p_miles) || v_valores);
END;
$$;

CREATE OR REPLACE FUNCTION public.rbalancexejercicio(p_sucursal integer, p_ejercicio integer, p_miles integer)
RETURNS TABLE (etiqueta text, importe numeric)
LANGUAGE plpgsql SET plan_cache_mode = force_generic_plan AS $$
BEGIN
  -- The balance sheet's lines with their amounts for period 1 of a fiscal year (NULL when the
  -- branch has not opened it); rbalance_sdoperiodo gives the other periods in the same order.
  -- A year no covered branch has opened is refused.
  PERFORM interno.fsesion();
  PERFORM interno.fexigeejercicio(p_sucursal, p_ejercicio);
  RETURN QUERY SELECT l.etiqueta, l.importe
    FROM interno.flineasbalance(coalesce(p_sucursal, 0), p_ejercicio, 1, p_miles) l ORDER BY l.orden;
END;
$$;

CREATE OR REPLACE FUNCTION public.rbalance_sdoperiodo(p_sucursal integer, p_ejercicio integer, p_periodo integer,
                                                      p_miles integer)
RETURNS TABLE (importe numeric)
LANGUAGE plpgsql SET plan_cache_mode = force_generic_plan AS $$
BEGIN
  -- One period's amount of each balance-sheet line, in the lines' order (NULL when the branch
  -- has not opened the period; 13 is the year-end close's). A period outside the year is refused.
  PERFORM interno.fsesion();
  PERFORM interno.fperiodovalido(p_ejercicio, p_periodo);
  RETURN QUERY SELECT l.importe
    FROM interno.flineasbalance(coalesce(p_sucursal, 0), p_ejercicio, p_periodo, p_miles) l ORDER BY l.orden;
END;
$$;

CREATE OR REPLACE FUNCTION public.rbalancexsuc(p_ejercicio integer, p_periodo integer, p_miles integer)
RETURNS TABLE (etiqueta text, importe numeric)
LANGUAGE plpgsql SET plan_cache_mode = force_generic_plan AS $$
DECLARE
  v_sucursal integer;
  v_libros boolean;
BEGIN
  -- The balance sheet of each active branch, one block of equal lines after another, branches in
  -- the order of the branch list. A branch whose books are not in this database (its schema is
  -- missing) shows its lines without amounts, as a period it has not opened. A period that no
  -- branch has opened is refused.
  PERFORM interno.fsesion();
  PERFORM interno.fexigeperiodo(0, p_ejercicio, p_periodo);
  FOR v_sucursal, v_libros IN
    SELECT s.id, lower(btrim(s.esquema)) IN (SELECT e FROM interno.fesquemassucursal() e)
      FROM public.ssucursal(NULL::integer) s WHERE s.estatus = 1
  LOOP
    IF v_libros THEN
      RETURN QUERY SELECT l.etiqueta, l.importe
        FROM interno.flineasbalance(v_sucursal, p_ejercicio, p_periodo, p_miles) l ORDER BY l.orden;
    ELSE
      RETURN QUERY SELECT l.etiqueta::text, NULL::numeric FROM public.estadolinea l
       WHERE l.estado = 'BALANCE' ORDER BY l.orden;
    END IF;
  END LOOP;
END;
$$;

-- ---------------------------------------------------------------------------------------------
-- Chart-of-accounts report, journal report and general ledger
-- ---------------------------------------------------------------------------------------------

CREATE OR REPLACE FUNCTION public.rcatalogo(p_cuentainicial text, p_cuentafinal text)
RETURNS TABLE (cuenta text, cuentapadre text, nombre varchar, rubro integer, naturaleza integer,
               afectable integer, nivel integer, estatus integer, fecha date)
LANGUAGE plpgsql STABLE SET plan_cache_mode = force_generic_plan AS $$
DECLARE
  -- A bound is the account a selector's text names (what comes before its first blank).
  v_inicial text := split_part(interno.fclave(coalesce(p_cuentainicial, '')), ' ', 1);
  v_final text := split_part(interno.fclave(coalesce(p_cuentafinal, '')), ' ', 1);
BEGIN
  -- The accounts of a range with scatalogo's columns, in the order of their characters; an
  -- empty bound is open, and the accounts below the last one count. Numbers come without the
  -- blanks that pad them.
  PERFORM interno.fsesion();
  RETURN QUERY
    SELECT interno.fnumerocuenta(c.cuenta), coalesce(interno.fnumerocuenta(c.cuentapadre), '<NINGUNA>'), c.nombre,
           c.rubro::integer, c.naturaleza::integer, c.afectable::integer, c.nivel::integer, c.estatus::integer, c.fecha
      FROM catalogo c
     WHERE interno.fcuentaenrango(interno.fnumerocuenta(c.cuenta), v_inicial, v_final)
     ORDER BY c.cuenta COLLATE "C";
END;
$$;

CREATE OR REPLACE FUNCTION public.rdiario(p_sucursal integer, p_fechainicial text, p_fechafinal text, p_tipo text,
                                          p_serie text)
RETURNS TABLE (numero integer, serie text, tipo text, fecha date, cuenta text, nombre text, debe numeric,
               haber numeric, concepto text)
LANGUAGE plpgsql SET jit = off AS $$
DECLARE
  v_inicio date := interno.fleefecha(p_fechainicial, 'fecha inicial');
  v_fin date := interno.fleefecha(p_fechafinal, 'fecha final');
  v_tipo char(1);
  v_serie text := interno.fclave(coalesce(p_serie, ''));
  v_cuentas char(40)[];
  v_ruta text;
BEGIN
  -- The journal between two dates, one branch or (0) all: the lines of the vouchers in force by
  -- date, type, number and line, with each account's name. Type "<" takes every type; an empty
  -- series every series. A line without a concept of its own shows its voucher's. A start after
  -- the end is refused. Without JIT: a month of lines looks dear enough to the planner to
  -- compile it, and compiling cost more than the reading it would speed up.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(
    ARRAY['fechainicial', 'fechafinal', 'tipo', 'serie'],
    ARRAY[p_fechainicial, p_fechafinal, p_tipo, p_serie]);
  PERFORM interno.frangofechas(v_inicio, v_fin);
  IF left(btrim(coalesce(p_tipo, '')), 1) <> '<' THEN
    v_tipo := interno.ftipopoliza(p_tipo);
  END IF;
  -- One branch whose books are the session's own (its schema already leads the path): its lines
  -- read here in one statement, the same as flineasestado gives, without the list of every
  -- account and a copy of every line on the way. Planned for each call's dates: a plan kept for
  -- any dates guesses one voucher and joins the chart again for each.
  IF coalesce(p_sucursal, 0) <> 0 THEN
    v_ruta := interno.fusaesquema((SELECT b.esquema FROM interno.fsucursalesestado(p_sucursal) b));
    IF current_setting('search_path') = v_ruta THEN
      RETURN QUERY EXECUTE
      $q$SELECT z.numero, z.serie::text, z.tipo::text, z.fecha, interno.fnumerocuenta(m.cuenta), c.nombre::text,
                m.cargo, m.abono, coalesce(nullif(btrim(m.concepto), ''), z.concepto)::text
           FROM poliza z
           JOIN periodo q ON q.id = z.periodo
           -- Each voucher's own lines, joined plainly: planned for the dates, as a plain join it
           -- may be read by parallel workers (a lateral subquery kept it to one process).
           JOIN movipoliza m ON m.poliza = z.id
           JOIN catalogo c ON c.cuenta = m.cuenta
          WHERE q.sucursal = $1 AND z.estatus = 1 AND z.fecha BETWEEN $2 AND $3
            AND ($4 IS NULL OR z.tipo::text = $4) AND ($5 = '' OR z.serie::text = $5)
          ORDER BY z.fecha, z.tipo::text COLLATE "C", z.numero, z.id, m.id$q$
      USING p_sucursal, v_inicio, v_fin, v_tipo::text, v_serie;
      RETURN;
    END IF;
    PERFORM set_config('search_path', v_ruta, true);
  END IF;
  SELECT array_agg(c.cuenta) INTO v_cuentas FROM catalogo c;
  RETURN QUERY
  SELECT l.numero, l.serie, l.tipo, l.fecha, interno.fnumerocuenta(l.cuenta), c.nombre::text, l.cargo, l.abono,
         l.concepto
    FROM interno.flineasestado(coalesce(p_sucursal, 0), v_cuentas, NULL, NULL, v_inicio, v_fin) l
    LEFT JOIN catalogo c ON c.cuenta = l.cuenta
   WHERE (v_tipo IS NULL OR l.tipo = v_tipo) AND (v_serie = '' OR l.serie = v_serie)
   ORDER BY l.fecha, l.tipo COLLATE "C", l.numero, l.poliza, l.linea;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fmayorsucursales(p_sucursal integer, p_ejercicio integer, p_periodoinicial integer,
                                                    p_periodofinal integer)
RETURNS TABLE (cuenta char(40), cargos numeric, abonos numeric, saldo numeric, cargosacumulados numeric,
               abonosacumulados numeric)
LANGUAGE plpgsql SET plan_cache_mode = force_generic_plan AS $$
DECLARE
  v_b record;
  v_ruta text;
  v_cerrados integer[];
  v_abiertos integer[];
  v_abierto boolean;
  v_base integer;
  v_baseclave integer;
  v_final integer;
  v_previo integer;
  v_hay boolean := false;
BEGIN
  -- Per account of the chart and covered branch: the debits and credits of a range of periods of
  -- a fiscal year, the balance at the end of the last one (signed by nature) and the debits and
  -- credits from period 1 to the last one. A closed period gives what its close kept; only the
  -- open periods read their lines. One branch that has not opened the last period is refused
  -- (fsaldosperiodo's message); all branches skip those, and are refused when none has. An open
  -- last period after a closed one of the same year takes its balance from that close's posting
  -- accounts and the lines since, added up the chart here: those lines are read once for both.
  FOR v_b IN SELECT * FROM interno.fsucursalesestado(p_sucursal) LOOP
    CONTINUE WHEN p_sucursal = 0 AND NOT interno.fperiodoestado(v_b.sucursal, v_b.esquema, p_ejercicio, p_periodofinal);
    v_hay := true;
    v_ruta := interno.fusaesquema(v_b.esquema);
    SELECT array_agg(p.id) FILTER (WHERE p.estatus = 0), array_agg(p.id) FILTER (WHERE p.estatus <> 0),
           bool_or(p.periodo = p_periodofinal AND p.estatus <> 0),
           (array_agg(p.id ORDER BY p.clave DESC) FILTER (WHERE p.estatus = 0))[1], max(p.clave) FILTER (WHERE p.estatus = 0),
           min(p.id) FILTER (WHERE p.periodo = p_periodofinal AND p.estatus = 0),
           (array_agg(p.id ORDER BY p.clave DESC) FILTER (WHERE p.periodo < p_periodoinicial))[1]
      INTO v_cerrados, v_abiertos, v_abierto, v_base, v_baseclave, v_final, v_previo
      FROM periodo p WHERE p.sucursal = v_b.sucursal AND p.ejercicio = p_ejercicio AND p.periodo <= p_periodofinal;
    IF v_abiertos IS NULL AND v_final IS NOT NULL THEN
      -- Every period of the year up to the last one closed: the range's debits and credits are what
      -- the year had moved by its last period less what it had moved before its first, as the
      -- closes kept them (saldoacumulado); the balance is what the last period's close kept.
      RETURN QUERY
      SELECT f.cuenta, coalesce(a.cargos, 0) - coalesce(b.cargos, 0), coalesce(a.abonos, 0) - coalesce(b.abonos, 0),
             f.saldofinal, coalesce(a.cargos, 0), coalesce(a.abonos, 0)
        FROM interno.fsaldoscerrado(v_final) f
        LEFT JOIN saldoacumulado a ON a.periodo = v_final AND a.cuenta = f.cuenta
        LEFT JOIN saldoacumulado b ON b.periodo = v_previo AND b.cuenta = f.cuenta;
      PERFORM set_config('search_path', v_ruta, true);
      CONTINUE;
    END IF;
    RETURN QUERY
    WITH RECURSIVE guardado AS (
      -- What the closes kept: the summary accounts' totals, else the posting account's own.
      SELECT k.cuenta, q.periodo >= p_periodoinicial AS enrango, k.cargos, k.abonos, false AS posterior, 0::numeric AS final
        -- Each closed period's kept rows looked up by period (OFFSET 0: the kept plan would read
        -- every period's balances of the books to keep a few).
        FROM (SELECT r.periodo, r.cuenta, r.cargos, r.abonos
                FROM unnest(v_cerrados) AS u(id)
               CROSS JOIN LATERAL (SELECT * FROM saldoresumen x WHERE x.periodo = u.id OFFSET 0) r
              UNION ALL
              SELECT s.periodo, s.cuenta, s.cargos, s.abonos
                FROM unnest(v_cerrados) AS u(id)
               CROSS JOIN LATERAL (SELECT * FROM saldo x WHERE x.periodo = u.id OFFSET 0) s
               WHERE NOT EXISTS (SELECT 1 FROM saldoresumen r
                                  WHERE r.periodo = ANY (v_cerrados) AND r.periodo = s.periodo AND r.cuenta = s.cuenta)) k
        JOIN periodo q ON q.id = k.periodo
    ), hoja AS (
      -- The open periods' lines in force (none read when every period is closed), and the
      -- balances the last close kept when the last period's balance is added up here.
      SELECT m.cuenta::char(40) AS cuenta, q.periodo >= p_periodoinicial AS enrango, sum(m.cargo) AS cargos,
             sum(m.abono) AS abonos, q.clave > v_baseclave AS posterior, 0::numeric AS final
        FROM periodo q
        -- Each open period's own lines (OFFSET 0: looked up by period, whatever the kept plan guesses).
        CROSS JOIN LATERAL (SELECT * FROM movipoliza l WHERE l.periodo = q.id OFFSET 0) m
       WHERE v_abiertos IS NOT NULL AND q.id = ANY (v_abiertos)
         AND m.poliza NOT IN (SELECT z.id FROM poliza z WHERE z.periodo = ANY (v_abiertos) AND z.estatus = 0)
       GROUP BY m.cuenta, q.periodo >= p_periodoinicial, q.clave > v_baseclave
      UNION ALL
      SELECT s.cuenta, NULL, 0, 0, NULL, s.final FROM saldo s WHERE v_abierto AND s.periodo = v_base
    ), arriba (hoja, ancestro) AS (
      SELECT DISTINCT h.cuenta, h.cuenta FROM hoja h
      UNION ALL
      SELECT a.hoja, c.cuentapadre::char(40) FROM arriba a JOIN catalogo c ON c.cuenta = a.ancestro
       WHERE c.cuentapadre IS NOT NULL
    ), movimiento AS (
      SELECT x.cuenta, sum(x.cargos) FILTER (WHERE x.enrango) AS cargos, sum(x.abonos) FILTER (WHERE x.enrango) AS abonos,
             sum(x.cargos) AS cargosacumulados, sum(x.abonos) AS abonosacumulados,
             coalesce(sum(x.final), 0) + coalesce(sum(x.cargos - x.abonos) FILTER (WHERE x.posterior), 0) AS final
        FROM (SELECT g.cuenta, g.enrango, g.cargos, g.abonos, g.posterior, g.final FROM guardado g
              UNION ALL
              SELECT a.ancestro, h.enrango, h.cargos, h.abonos, h.posterior, h.final
                FROM arriba a JOIN hoja h ON h.cuenta = a.hoja) x
       GROUP BY x.cuenta
    )
    SELECT f.cuenta, coalesce(m.cargos, 0), coalesce(m.abonos, 0), f.saldofinal, coalesce(m.cargosacumulados, 0),
           coalesce(m.abonosacumulados, 0)
      FROM public.fsaldosperiodo(v_b.sucursal, p_ejercicio, p_periodofinal) f
      LEFT JOIN movimiento m ON m.cuenta = f.cuenta
     WHERE NOT (v_abierto AND v_base IS NOT NULL)
    UNION ALL
    SELECT c.cuenta, coalesce(m.cargos, 0), coalesce(m.abonos, 0),
           round(CASE WHEN c.naturaleza = 0 THEN 1 ELSE -1 END * coalesce(m.final, 0), 2),
           coalesce(m.cargosacumulados, 0), coalesce(m.abonosacumulados, 0)
      FROM catalogo c
      LEFT JOIN movimiento m ON m.cuenta = c.cuenta
     WHERE v_abierto AND v_base IS NOT NULL;
    PERFORM set_config('search_path', v_ruta, true);
  END LOOP;
  IF NOT v_hay THEN
    RAISE EXCEPTION 'El periodo %/% no ha sido abierto', p_periodofinal, p_ejercicio;
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION public.rlibrodemayor(p_sucursal integer, p_cuentainicial text, p_cuentafinal text,
                                                p_ejercicio integer, p_periodoinicial integer, p_periodofinal integer)
RETURNS TABLE (cuenta text, cargos numeric, abonos numeric, saldo numeric, cargosacumulados numeric,
               abonosacumulados numeric)
LANGUAGE plpgsql SET plan_cache_mode = force_generic_plan AS $$
DECLARE
  v_inicial text := split_part(interno.fclave(coalesce(p_cuentainicial, '')), ' ', 1);
  v_final text := split_part(interno.fclave(coalesce(p_cuentafinal, '')), ' ', 1);
BEGIN
  -- The general ledger: per account of a range (an empty bound is open), one branch or (0) all,
  -- the debits and credits of a range of periods of a fiscal year, the balance at the end of the
  -- last one signed by the account's nature, and the debits and credits from period 1 to it.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['cuentainicial', 'cuentafinal'], ARRAY[p_cuentainicial, p_cuentafinal]);
  IF coalesce(p_periodoinicial, 0) NOT BETWEEN 1 AND 13 OR coalesce(p_periodofinal, 0) NOT BETWEEN 1 AND 13 THEN
    RAISE EXCEPTION 'Los periodos deben estar entre 1 y 13 (13 es el cierre del ejercicio)';
  ELSIF p_periodoinicial > p_periodofinal THEN
    RAISE EXCEPTION 'El periodo inicial (%) es posterior al periodo final (%)', p_periodoinicial, p_periodofinal;
  END IF;
  -- One branch gives one row per account: added up only when every branch is read (the other
  -- reading is cut off by its condition before it runs).
  RETURN QUERY
  SELECT btrim(x.cuenta), x.cargos, x.abonos, x.saldo, x.cargosacumulados, x.abonosacumulados
    FROM (SELECT m.cuenta, round(m.cargos, 2) AS cargos, round(m.abonos, 2) AS abonos, round(m.saldo, 2) AS saldo,
                 round(m.cargosacumulados, 2) AS cargosacumulados, round(m.abonosacumulados, 2) AS abonosacumulados
            FROM interno.fmayorsucursales(p_sucursal, p_ejercicio, p_periodoinicial, p_periodofinal) m
           WHERE coalesce(p_sucursal, 0) <> 0 AND interno.fcuentaenrango(btrim(m.cuenta), v_inicial, v_final)
          UNION ALL
          SELECT m.cuenta, round(sum(m.cargos), 2), round(sum(m.abonos), 2), round(sum(m.saldo), 2),
                 round(sum(m.cargosacumulados), 2), round(sum(m.abonosacumulados), 2)
            FROM interno.fmayorsucursales(0, p_ejercicio, p_periodoinicial, p_periodofinal) m
           WHERE coalesce(p_sucursal, 0) = 0 AND interno.fcuentaenrango(btrim(m.cuenta), v_inicial, v_final)
           GROUP BY m.cuenta) x
   ORDER BY x.cuenta COLLATE "C";
END;
$$;


-- ---------------------------------------------------------------------------------------------
-- Income statement, sources and uses of funds, financial ratios (forms) and account balances
-- ---------------------------------------------------------------------------------------------

CREATE OR REPLACE FUNCTION interno.fsaldoscuentas(p_sucursal integer, p_ejercicio integer, p_periodo integer,
                                                  p_cuentas char(40)[])
RETURNS TABLE (cuenta char(40), cuentapadre char(40), nombre varchar, rubro integer, naturaleza integer,
               afectable integer, nivel integer, saldoinicial numeric, cargos numeric, abonos numeric,
               saldofinal numeric)
LANGUAGE plpgsql SET plan_cache_mode = force_generic_plan AS $$
DECLARE
  v_ruta text;
  v_id integer;
  v_clave integer;
  v_cerrado boolean;
  v_base integer;
  v_baseclave integer;
BEGIN
  -- One branch's balances of a period as fsaldosperiodo gives them, only p_cuentas with amounts
  -- (the others NULL): a statement needs a few accounts, and an open period would otherwise add
  -- up the whole chart from its lines. An open period lists every account of the chart; a closed
  -- one only p_cuentas and the accounts above them (all a statement walks), reading what its
  -- close kept for the asked accounts alone (looked up by period and account): the rest of the
  -- chart was a cost per account for rows nobody reads. A period not opened is refused. Plans
  -- kept for the session: the walk up the chart looks dear to the planner, which would otherwise
  -- plan it again at every call (costing more than running it).
  v_ruta := interno.fusaesquema((SELECT b.esquema FROM interno.fsucursalesestado(p_sucursal) b));
  SELECT p.id, p.clave, p.estatus = 0 INTO v_id, v_clave, v_cerrado FROM periodo p
   WHERE p.sucursal = p_sucursal AND p.ejercicio = p_ejercicio AND p.periodo = p_periodo;
  IF v_cerrado IS NULL THEN
    PERFORM set_config('search_path', v_ruta, true);
    RETURN QUERY SELECT * FROM public.fsaldosperiodo(p_sucursal, p_ejercicio, p_periodo);
    RETURN;
  ELSIF v_cerrado THEN
    -- What the close kept: a summary account's total, else the posting account's balance.
    RETURN QUERY
    SELECT c.cuenta, coalesce(c.cuentapadre, '<NINGUNA>')::char(40), c.nombre, c.rubro::integer,
           c.naturaleza::integer, c.afectable::integer, c.nivel::integer,
           CASE WHEN k.pedida THEN round(k.signo * coalesce(r.inicial, s.inicial, 0), 2) END,
           CASE WHEN k.pedida THEN round(coalesce(r.cargos, s.cargos, 0), 2) END,
           CASE WHEN k.pedida THEN round(coalesce(r.abonos, s.abonos, 0), 2) END,
           CASE WHEN k.pedida THEN round(k.signo * coalesce(r.final, s.final, 0), 2) END
      -- The asked accounts and every account above them, each once, each looked up by its key
      -- (OFFSET 0: never a pass over the whole chart).
      FROM (WITH RECURSIVE arriba (cuenta) AS (
              SELECT u.cuenta FROM unnest(p_cuentas) u(cuenta)
              UNION
              SELECT k.cuentapadre::char(40)
                FROM arriba a CROSS JOIN LATERAL (SELECT x.cuentapadre FROM catalogo x WHERE x.cuenta = a.cuenta OFFSET 0) k
               WHERE k.cuentapadre IS NOT NULL)
            SELECT a.cuenta FROM arriba a) w
     CROSS JOIN LATERAL (SELECT x.* FROM catalogo x WHERE x.cuenta = w.cuenta OFFSET 0) c
      -- (The asked accounts matched by a hash, not each account of the chart compared with each.)
      LEFT JOIN (SELECT DISTINCT u.cuenta FROM unnest(p_cuentas) u(cuenta)) p ON p.cuenta = c.cuenta
     CROSS JOIN LATERAL (SELECT CASE WHEN c.naturaleza = 0 THEN 1 ELSE -1 END AS signo,
                                p.cuenta IS NOT NULL AS pedida) k
      LEFT JOIN (SELECT x.* FROM saldoresumen x WHERE x.periodo = v_id AND x.cuenta = ANY (p_cuentas)) r
             ON r.cuenta = c.cuenta
      LEFT JOIN (SELECT x.* FROM saldo x WHERE x.periodo = v_id AND x.cuenta = ANY (p_cuentas)) s ON s.cuenta = c.cuenta
     ORDER BY c.cuenta COLLATE "C";
    PERFORM set_config('search_path', v_ruta, true);
    RETURN;
  END IF;
  SELECT p.id, p.clave INTO v_base, v_baseclave FROM periodo p
   WHERE p.sucursal = p_sucursal AND p.estatus = 0 AND p.clave < v_clave ORDER BY p.clave DESC LIMIT 1;
  v_baseclave := coalesce(v_baseclave, 0);
  -- Each asked account with every account below it; what the last close kept for those and their
  -- lines in force since (a voucher cancelled in any of those periods leaves its lines out).
  RETURN QUERY
  WITH RECURSIVE baja (cuenta, hoja) AS (
    SELECT DISTINCT u.cuenta, u.cuenta FROM unnest(p_cuentas) u(cuenta)
    UNION ALL
    SELECT b.cuenta, k.cuenta FROM baja b JOIN catalogo k ON k.cuentapadre = b.hoja
  ), periodos AS (
    SELECT q.id FROM periodo q WHERE q.sucursal = p_sucursal AND q.clave <= v_clave AND q.clave > v_baseclave
  ), hoja AS (
    SELECT s.cuenta, s.final AS inicial, 0::numeric AS cargos, 0::numeric AS abonos
      FROM saldo s WHERE s.periodo = v_base AND s.cuenta IN (SELECT b.hoja FROM baja b)
    UNION ALL
    SELECT m.cuenta, coalesce(sum(m.cargo - m.abono) FILTER (WHERE m.periodo <> v_id), 0),
           coalesce(sum(m.cargo) FILTER (WHERE m.periodo = v_id), 0), coalesce(sum(m.abono) FILTER (WHERE m.periodo = v_id), 0)
      FROM movipoliza m
     WHERE m.periodo IN (SELECT id FROM periodos) AND m.cuenta IN (SELECT b.hoja FROM baja b)
       AND m.poliza NOT IN (SELECT z.id FROM poliza z WHERE z.periodo IN (SELECT id FROM periodos) AND z.estatus = 0)
     GROUP BY m.cuenta
  ), total AS (
    SELECT b.cuenta, coalesce(sum(h.inicial), 0) AS inicial, coalesce(sum(h.cargos), 0) AS cargos,
           coalesce(sum(h.abonos), 0) AS abonos
      FROM baja b LEFT JOIN hoja h ON h.cuenta = b.hoja GROUP BY b.cuenta
  )
  SELECT c.cuenta, coalesce(c.cuentapadre, '<NINGUNA>')::char(40), c.nombre, c.rubro::integer,
         c.naturaleza::integer, c.afectable::integer, c.nivel::integer,
         round(CASE WHEN c.naturaleza = 0 THEN 1 ELSE -1 END * t.inicial, 2), round(t.cargos, 2), round(t.abonos, 2),
         round(CASE WHEN c.naturaleza = 0 THEN 1 ELSE -1 END * (t.inicial + t.cargos - t.abonos), 2)
    FROM catalogo c LEFT JOIN total t ON t.cuenta = c.cuenta
   ORDER BY c.cuenta COLLATE "C";
  PERFORM set_config('search_path', v_ruta, true);
END;
$$;

CREATE OR REPLACE FUNCTION interno.flineasmovimiento(p_sucursal integer, p_ejercicio integer, p_periodo integer,
                                                     p_miles integer, p_estado text)
RETURNS TABLE (orden integer, etiqueta text, campo text, inicial numeric, movimiento numeric, final numeric)
LANGUAGE plpgsql SET plan_cache_mode = force_generic_plan AS $$
DECLARE
  v_hay boolean;
BEGIN
  -- Every line of a statement with its opening, the period's movement and its closing: a group
  -- adds its accounts (all that is booked below them) signed by the nature of their top ancestor
  -- and by the line's sign, a total adds its lines. NULL amounts when no covered branch has
  -- opened the period; in thousands when p_miles is 1. Its plans and those of the readers it
  -- calls are kept for the session: planning them again cost more than running them.
  SELECT bool_or(interno.fperiodoestado(b.sucursal, b.esquema, p_ejercicio, p_periodo)) INTO v_hay
    FROM interno.fsucursalesestado(p_sucursal) b;
  IF NOT coalesce(v_hay, false) THEN
    RETURN QUERY SELECT l.orden, l.etiqueta::text, l.campo::text, NULL::numeric, NULL::numeric, NULL::numeric
      FROM public.estadolinea l WHERE l.estado = p_estado ORDER BY l.orden;
    RETURN;
  END IF;
  RETURN QUERY
  WITH RECURSIVE s AS MATERIALIZED (
    -- Debit less credit: the opening, the period's movement and the closing.
    SELECT x.cuenta, x.cuentapadre, x.naturaleza,
           CASE WHEN x.naturaleza = 0 THEN 1 ELSE -1 END * x.saldoinicial AS ini,
           x.cargos - x.abonos AS mov,
           CASE WHEN x.naturaleza = 0 THEN 1 ELSE -1 END * x.saldofinal AS fin
      FROM interno.fsaldosestado(p_sucursal, p_ejercicio, p_periodo) x WHERE coalesce(p_sucursal, 0) = 0
    UNION ALL
    -- One branch: only the statement's accounts get their amounts.
    SELECT x.cuenta, x.cuentapadre, x.naturaleza,
           CASE WHEN x.naturaleza = 0 THEN 1 ELSE -1 END * x.saldoinicial, x.cargos - x.abonos,
           CASE WHEN x.naturaleza = 0 THEN 1 ELSE -1 END * x.saldofinal
      FROM interno.fsaldoscuentas(p_sucursal, p_ejercicio, p_periodo,
                                  ARRAY(SELECT u.cuenta::char(40) FROM public.estadosumando u
                                         WHERE u.estado = p_estado AND u.cuenta IS NOT NULL)) x
     WHERE coalesce(p_sucursal, 0) <> 0
  ), sube (cuenta, actual) AS (
    SELECT DISTINCT u.cuenta::char(40), u.cuenta::char(40) FROM public.estadosumando u
     WHERE u.estado = p_estado AND u.cuenta IS NOT NULL
    UNION ALL
    SELECT su.cuenta, s.cuentapadre::char(40) FROM sube su JOIN s ON s.cuenta = su.actual WHERE s.cuentapadre <> '<NINGUNA>'
  ), grupo AS (
    SELECT su.cuenta, CASE WHEN r.naturaleza = 0 THEN 1 ELSE -1 END AS signo, c.ini, c.mov, c.fin
      FROM sube su
      JOIN s r ON r.cuenta = su.actual AND r.cuentapadre = '<NINGUNA>'
      JOIN s c ON c.cuenta = su.cuenta
  ), expande (orden, cuenta, linea, signo) AS (
    SELECT u.orden, u.cuenta, u.linea, u.signo::integer FROM public.estadosumando u WHERE u.estado = p_estado
    UNION ALL
    SELECT e.orden, u.cuenta, u.linea, e.signo * u.signo
      FROM expande e JOIN public.estadosumando u ON u.estado = p_estado AND u.orden = e.linea
  ), total AS (
    SELECT e.orden, sum(e.signo * g.signo * g.ini) AS ini, sum(e.signo * g.signo * g.mov) AS mov,
           sum(e.signo * g.signo * g.fin) AS fin
      FROM expande e JOIN grupo g ON g.cuenta = e.cuenta::char(40)
     GROUP BY e.orden
  )
  SELECT l.orden, l.etiqueta::text, l.campo::text,
         interno.fenmiles(coalesce(t.ini, 0), p_miles), interno.fenmiles(coalesce(t.mov, 0), p_miles),
         interno.fenmiles(coalesce(t.fin, 0), p_miles)
    FROM public.estadolinea l
    LEFT JOIN total t ON t.orden = l.orden
   WHERE l.estado = p_estado
   ORDER BY l.orden;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fenmiles(p_importe numeric, p_miles integer) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$
  -- An amount of a statement in thousands (two decimals) when p_miles is 1, else as it is.
  SELECT CASE WHEN p_miles = 1 THEN round(p_importe / 1000, 2) ELSE p_importe END;
$$;

CREATE OR REPLACE FUNCTION interno.fimporteforma(p_importe numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  -- An amount as a statement form shows it: 1,234.50, -80.00.
  SELECT to_char(p_importe, 'FM999,999,999,990.00');
$$;

CREATE OR REPLACE FUNCTION interno.fencabezadoforma(p_sucursal integer, p_ejercicio integer, p_periodo integer,
                                                    p_miles integer) RETURNS text[]
LANGUAGE plpgsql AS $$
DECLARE
  v_nombre text;
  v_razon text;
BEGIN
  -- The heading values of a statement form, for its fields razonsocial, sucursal, periodo and
  -- miles: the legal name, the branch (or "CONSOLIDADO"), the month and year, the unit.
  -- Read from the branch table with plans kept for the session (every form asks).
  SELECT s.nombre::text INTO v_nombre FROM public.sucursal s WHERE s.id = p_sucursal;
  SELECT s.razonsocial INTO v_razon FROM public.sucursal s
   WHERE s.id = CASE WHEN coalesce(p_sucursal, 0) = 0
                     THEN (SELECT r.id FROM public.sucursal r
                            WHERE lower(btrim(r.esquema::text)) = interno.fesquemaactual() ORDER BY r.id LIMIT 1)
                     ELSE p_sucursal END;
  RETURN ARRAY[coalesce(v_razon, ''),
               CASE WHEN coalesce(p_sucursal, 0) = 0 THEN 'CONSOLIDADO' ELSE coalesce(v_nombre, p_sucursal::text) END,
               CASE WHEN p_periodo = 13 THEN 'CIERRE ' || p_ejercicio
                    ELSE coalesce(interno.fnombremes(p_periodo), p_periodo::text) || ' ' || p_ejercicio END,
               CASE WHEN p_miles = 1 THEN '(MILES DE PESOS)' ELSE '(PESOS)' END];
END;
$$;

CREATE OR REPLACE FUNCTION interno.fexigeperiodoforma(p_sucursal integer, p_ejercicio integer, p_periodo integer)
RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  -- Refuses a statement form of a period outside the year or that no covered branch has opened.
  PERFORM interno.fexigeperiodo(p_sucursal, p_ejercicio, p_periodo);
END;
$$;

CREATE OR REPLACE FUNCTION public.fedoresultados(p_ejercicio integer, p_periodo integer, p_sucursal integer,
                                                 p_miles integer)
RETURNS TABLE (fdf text)
LANGUAGE plpgsql SET plan_cache_mode = force_generic_plan AS $$
DECLARE
  v_campos text[];
  v_valores text[];
BEGIN
  -- The income statement form's whole FDF text: the heading, and per line the period's movement
  -- (<field>_mes) and the year to date (<field>_acumulado), whose result line is the balance
  -- sheet's; in thousands when p_miles is 1.
  PERFORM interno.fsesion();
  PERFORM interno.fexigeperiodoforma(p_sucursal, p_ejercicio, p_periodo);
  SELECT array_agg(c ORDER BY l.orden, k), array_agg(v ORDER BY l.orden, k) INTO v_campos, v_valores
    FROM interno.flineasmovimiento(coalesce(p_sucursal, 0), p_ejercicio, p_periodo, p_miles, 'RESULTADOS') l
   CROSS JOIN LATERAL (VALUES (1, l.campo || '_mes', interno.fimporteforma(l.movimiento)),
                              (2, l.campo || '_acumulado', interno.fimporteforma(l.final))) x(k, c, v);
  RETURN QUERY SELECT interno.ffdf(ARRAY['razonsocial', 'sucursal', 'periodo', 'miles'] || v_campos,
                                   interno.fencabezadoforma(p_sucursal, p_ejercicio, p_periodo, p_miles) || v_valores);
END;
$$;

CREATE OR REPLACE FUNCTION interno.forigenaplicacion(p_sucursal integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE (orden integer, campo text, cambio numeric)
LANGUAGE plpgsql AS $$
DECLARE
  v_b record;
  v_ruta text;
  v_cierre boolean;
  v_primero integer;
BEGIN
  -- Per line of the sources and uses, its change (debit less credit) from the previous year's
  -- closing to the period's, added over the covered branches: the base is the previous year's
  -- close (period 13) when the branch has one, else the opening of the first period the branch
  -- opened in the year. One branch that has not opened the period is refused; all branches skip it.
  FOR v_b IN SELECT * FROM interno.fsucursalesestado(coalesce(p_sucursal, 0)) LOOP
    CONTINUE WHEN coalesce(p_sucursal, 0) = 0
              AND NOT interno.fperiodoestado(v_b.sucursal, v_b.esquema, p_ejercicio, p_periodo);
    v_ruta := interno.fusaesquema(v_b.esquema);
    v_cierre := EXISTS (SELECT 1 FROM periodo p WHERE p.sucursal = v_b.sucursal AND p.ejercicio = p_ejercicio - 1
                                                   AND p.periodo = 13);
    SELECT min(p.periodo) INTO v_primero FROM periodo p WHERE p.sucursal = v_b.sucursal AND p.ejercicio = p_ejercicio;
    PERFORM set_config('search_path', v_ruta, true);
    RETURN QUERY
    SELECT f.orden, f.campo, f.final - coalesce(b.base, 0)
      FROM interno.flineasmovimiento(v_b.sucursal, p_ejercicio, p_periodo, 0, 'ORIGEN') f
      LEFT JOIN (SELECT x.orden, x.final AS base
                   FROM interno.flineasmovimiento(v_b.sucursal, p_ejercicio - 1, 13, 0, 'ORIGEN') x WHERE v_cierre
                 UNION ALL
                 SELECT x.orden, x.inicial
                   FROM interno.flineasmovimiento(v_b.sucursal, p_ejercicio, coalesce(v_primero, p_periodo), 0, 'ORIGEN') x
                  WHERE NOT v_cierre) b ON b.orden = f.orden;
  END LOOP;
END;
$$;

CREATE OR REPLACE FUNCTION public.rorigen_aplicacion(p_sucursal integer, p_ejercicio integer, p_periodo integer,
                                                     p_miles integer)
RETURNS TABLE (fdf text)
LANGUAGE plpgsql SET plan_cache_mode = force_generic_plan AS $$
DECLARE
  v_campos text[];
  v_valores text[];
BEGIN
  -- The sources and uses form's whole FDF text: per balance-sheet group its source
  -- (<field>_origen: an asset that fell, a liability or equity that grew) and its use
  -- (<field>_aplicacion), and the two totals, which are equal; in thousands when p_miles is 1.
  -- Each amount is rounded once, from pesos: a total in thousands is the total in pesos rounded,
  -- never its rounded lines added up.
  PERFORM interno.fsesion();
  PERFORM interno.fexigeperiodoforma(p_sucursal, p_ejercicio, p_periodo);
  WITH linea AS (
    SELECT o.orden, o.campo, sum(o.cambio) AS cambio
      FROM interno.forigenaplicacion(p_sucursal, p_ejercicio, p_periodo) o GROUP BY o.orden, o.campo
  ), importe AS (
    SELECT l.orden, l.campo, greatest(-l.cambio, 0) AS origen, greatest(l.cambio, 0) AS aplicacion
      FROM linea l
  )
  SELECT array_agg(c ORDER BY i.orden, k) || ARRAY['totalorigen', 'totalaplicacion'],
         array_agg(v ORDER BY i.orden, k)
         || ARRAY[interno.fimporteforma(interno.fenmiles(sum(i.origen) FILTER (WHERE k = 1), p_miles)),
                  interno.fimporteforma(interno.fenmiles(sum(i.aplicacion) FILTER (WHERE k = 1), p_miles))]
    INTO v_campos, v_valores
    FROM importe i
   CROSS JOIN LATERAL (VALUES (1, i.campo || '_origen', interno.fimporteforma(interno.fenmiles(i.origen, p_miles))),
                              (2, i.campo || '_aplicacion', interno.fimporteforma(interno.fenmiles(i.aplicacion, p_miles)))) x(k, c, v);
  RETURN QUERY SELECT interno.ffdf(ARRAY['razonsocial', 'sucursal', 'periodo', 'miles'] || v_campos,
                                   interno.fencabezadoforma(p_sucursal, p_ejercicio, p_periodo, p_miles) || v_valores);
END;
$$;

CREATE OR REPLACE FUNCTION interno.frazon(p_numerador numeric, p_denominador numeric, p_factor numeric DEFAULT 1)
RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  -- A ratio as a percentage with two decimals ("12.50%"), "N/D" when the denominator is zero.
  SELECT CASE WHEN coalesce(p_denominador, 0) = 0 THEN 'N/D'
              ELSE to_char(round(100 * p_numerador * p_factor / p_denominador, 2), 'FM999,999,990.00') || '%' END;
$$;

CREATE OR REPLACE FUNCTION public.rrazones(p_sucursal integer, p_ejercicio integer, p_periodo integer, p_miles integer)
RETURNS TABLE (fdf text)
LANGUAGE plpgsql SET plan_cache_mode = force_generic_plan AS $$
DECLARE
  v_campos text[];
  v_valores text[];
  v_i numeric[];
  v_anual numeric := 12.0 / least(greatest(coalesce(p_periodo, 1), 1), 12);
BEGIN
  -- The financial ratios form's whole FDF text: the amounts divided (in thousands when p_miles
  -- is 1) and the ratios from the period's closing: liquidity (cash and banks / deposits),
  -- capital / assets, past-due / total portfolio, reserve / past-due portfolio, and the return on
  -- assets and on equity annualised from the months run; "N/D" where the denominator is zero.
  PERFORM interno.fsesion();
  PERFORM interno.fexigeperiodoforma(p_sucursal, p_ejercicio, p_periodo);
  SELECT array_agg(l.campo ORDER BY l.orden), array_agg(interno.fimporteforma(interno.fenmiles(l.final, p_miles)) ORDER BY l.orden),
         array_agg(l.final ORDER BY l.orden)
    INTO v_campos, v_valores, v_i
    FROM interno.flineasmovimiento(coalesce(p_sucursal, 0), p_ejercicio, p_periodo, 0, 'RAZONES') l;
  -- v_i: 1 cash and banks, 2 deposits, 3 assets, 4 equity, 5 past due, 6 portfolio, 7 reserve, 8 result.
  RETURN QUERY SELECT interno.ffdf(
    ARRAY['razonsocial', 'sucursal', 'periodo', 'miles'] || v_campos
      || ARRAY['liquidez', 'capitalizacion', 'morosidad', 'cobertura', 'rentabilidadactivo', 'rentabilidadcapital'],
    interno.fencabezadoforma(p_sucursal, p_ejercicio, p_periodo, p_miles) || v_valores
      || ARRAY[interno.frazon(v_i[1], v_i[2]), interno.frazon(v_i[4], v_i[3]), interno.frazon(v_i[5], v_i[6]),
               interno.frazon(v_i[7], v_i[5]), interno.frazon(v_i[8], v_i[3], v_anual),
               interno.frazon(v_i[8], v_i[4], v_anual)]);
END;
$$;

CREATE OR REPLACE FUNCTION public.ssaldoctas(p_ejercicio integer, p_periodo integer, p_cuentainicial text,
                                             p_cuentafinal text, p_nivel integer, p_sucursal integer)
RETURNS TABLE (cuenta text, nombre text, saldofinal numeric)
LANGUAGE plpgsql SET plan_cache_mode = force_generic_plan AS $$
DECLARE
  v_inicial text := coalesce(interno.fclave(p_cuentainicial), '');
  v_final text := coalesce(interno.fclave(p_cuentafinal), '');
  v_ruta text;
  v_id integer;
  v_cerrado boolean;
BEGIN
  -- Every account of a range (down to p_nivel, 0 all levels) with its balance at the close of a
  -- period, signed by its nature, for one branch or every branch added up. One branch's closed
  -- period is read here straight from what its close kept, filtered and ordered once (not a copy
  -- of the whole chart handed up through fsaldosperiodo and sorted again).
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['cuentainicial', 'cuentafinal'], ARRAY[p_cuentainicial, p_cuentafinal]);
  PERFORM interno.fexigeperiodo(p_sucursal, p_ejercicio, p_periodo);
  IF coalesce(p_sucursal, 0) <> 0 THEN
    v_ruta := interno.fusaesquema((SELECT b.esquema FROM interno.fsucursalesestado(p_sucursal) b));
    SELECT p.id, p.estatus = 0 INTO v_id, v_cerrado FROM periodo p
     WHERE p.sucursal = p_sucursal AND p.ejercicio = p_ejercicio AND p.periodo = p_periodo;
    IF v_cerrado THEN
      -- As fsaldoscerrado reads it (a summary account's total, else the posting account's
      -- balance), with the period's kept rows matched by a hash (a plan kept for any range
      -- guessed a few accounts and looked each one up) and each number trimmed once.
      RETURN QUERY
      WITH r AS MATERIALIZED (SELECT x.cuenta, x.final FROM saldoresumen x WHERE x.periodo = v_id),
           s AS MATERIALIZED (SELECT x.cuenta, x.final FROM saldo x WHERE x.periodo = v_id)
      SELECT c.numero, c.nombre::text,
             round(CASE WHEN c.naturaleza = 0 THEN 1 ELSE -1 END * coalesce(r.final, s.final, 0), 2)
        FROM (SELECT k.cuenta, k.nombre, k.naturaleza, btrim(k.cuenta) AS numero FROM catalogo k
               WHERE coalesce(p_nivel, 0) <= 0 OR k.nivel <= p_nivel OFFSET 0) c
        LEFT JOIN r ON r.cuenta = c.cuenta
        LEFT JOIN s ON s.cuenta = c.cuenta
       WHERE interno.fcuentaenrango(c.numero, v_inicial, v_final)
       ORDER BY c.cuenta COLLATE "C";
      PERFORM set_config('search_path', v_ruta, true);
      RETURN;
    END IF;
    PERFORM set_config('search_path', v_ruta, true);
  END IF;
  RETURN QUERY
  SELECT btrim(s.cuenta), s.nombre::text, s.saldofinal
    FROM interno.fsaldosestado(coalesce(p_sucursal, 0), p_ejercicio, p_periodo) s
   WHERE interno.fcuentaenrango(btrim(s.cuenta), v_inicial, v_final)
     AND (coalesce(p_nivel, 0) <= 0 OR s.nivel <= p_nivel)
   ORDER BY s.cuenta COLLATE "C";
END;
$$;


-- ---------------------------------------------------------------------------------------------
-- Income statement by fiscal year and by branch, entity statement and figures validation
-- ---------------------------------------------------------------------------------------------

CREATE OR REPLACE FUNCTION interno.fresultadostotales(p_ordenes integer[], p_importes numeric[])
RETURNS TABLE (orden integer, etiqueta text, importe numeric)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- Every income-statement line in order with its amount, from the amounts of the lines that add
  -- accounts (p_importes[i] belongs to line p_ordenes[i]): a total adds the lines it names, each
  -- with its sign. A line none of whose parts has an amount stays NULL.
  RETURN QUERY
  WITH RECURSIVE propio AS (
    SELECT u.orden, u.importe FROM unnest(p_ordenes, p_importes) AS u(orden, importe)
  ), parte (orden, linea, signo) AS (
    SELECT l.orden, l.orden, 1 FROM public.estadolinea l WHERE l.estado = 'RESULTADOS'
    UNION ALL
    SELECT p.orden, u.linea, p.signo * u.signo
      FROM parte p JOIN public.estadosumando u ON u.estado = 'RESULTADOS' AND u.orden = p.linea AND u.linea IS NOT NULL
  )
  SELECT l.orden, l.etiqueta::text,
         (SELECT sum(p.signo * x.importe) FROM parte p JOIN propio x ON x.orden = p.linea WHERE p.orden = l.orden)
    FROM public.estadolinea l
   WHERE l.estado = 'RESULTADOS'
   ORDER BY l.orden;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fresultadoscuentas(p_sucursal integer, p_ejercicio integer, p_periodo integer,
                                                      p_cuentas char(40)[])
RETURNS TABLE (cuenta char(40), cargos numeric, abonos numeric)
LANGUAGE plpgsql AS $$
DECLARE
  v_b record;
  v_ruta text;
  v_id integer;
  v_clave integer;
  v_base integer;
  v_cerrado boolean;
BEGIN
  -- The debits and credits of a period on some accounts (a summary account with all that is booked
  -- below it), one row per account and covered branch that has opened the period: a closed
  -- period's are what its close kept for those accounts alone; an open one's, its lines so far
  -- (those of vouchers not cancelled), added up from the posting accounts to these accounts only.
  -- Each branch is read with its own schema on the path.
  FOR v_b IN SELECT * FROM interno.fsucursalesestado(p_sucursal) LOOP
    v_ruta := interno.fusaesquema(v_b.esquema);
    SELECT p.id, p.clave, p.estatus = 0 INTO v_id, v_clave, v_cerrado FROM periodo p
     WHERE p.sucursal = v_b.sucursal AND p.ejercicio = p_ejercicio AND p.periodo = p_periodo;
    IF v_cerrado THEN
      RETURN QUERY
      SELECT c.cuenta, coalesce(r.cargos, s.cargos, 0)::numeric, coalesce(r.abonos, s.abonos, 0)::numeric
        FROM unnest(p_cuentas) AS c(cuenta)
        LEFT JOIN saldoresumen r ON r.periodo = v_id AND r.cuenta = c.cuenta
        LEFT JOIN saldo s ON s.periodo = v_id AND s.cuenta = c.cuenta;
    ELSIF v_id IS NOT NULL THEN
      -- A voucher cancelled in any period since the last close leaves its lines out, as in the
      -- balances of the period.
      SELECT coalesce(max(p.clave), 0) INTO v_base FROM periodo p
       WHERE p.sucursal = v_b.sucursal AND p.estatus = 0 AND p.clave < v_clave;
      RETURN QUERY
      WITH RECURSIVE hoja AS (
        SELECT m.cuenta::char(40) AS cuenta, sum(m.cargo) AS cargos, sum(m.abono) AS abonos
          FROM movipoliza m
         WHERE m.periodo = v_id
           AND m.poliza NOT IN (SELECT z.id FROM periodo q JOIN poliza z ON z.periodo = q.id
                                 WHERE q.sucursal = v_b.sucursal AND q.clave <= v_clave AND q.clave > v_base
                                   AND z.estatus = 0)
         GROUP BY m.cuenta
      ), arriba (hoja, ancestro) AS (
        SELECT h.cuenta, h.cuenta FROM hoja h
        UNION ALL
        SELECT a.hoja, c.cuentapadre::char(40) FROM arriba a JOIN catalogo c ON c.cuenta = a.ancestro
         WHERE c.cuentapadre IS NOT NULL
      )
      SELECT c.cuenta, round(coalesce(sum(h.cargos), 0), 2), round(coalesce(sum(h.abonos), 0), 2)
        FROM catalogo c
        LEFT JOIN (arriba a JOIN hoja h ON h.cuenta = a.hoja) ON a.ancestro = c.cuenta
       WHERE c.cuenta = ANY (p_cuentas)
       GROUP BY c.cuenta;
    END IF;
    PERFORM set_config('search_path', v_ruta, true);
  END LOOP;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fresultadosperiodo(p_sucursal integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE (orden integer, etiqueta text, importe numeric)
LANGUAGE plpgsql AS $$
DECLARE
  v_hay boolean;
  v_ordenes integer[];
  v_importes numeric[];
BEGIN
  -- The movement of one period on every income-statement line, in pesos, for one branch or (0)
  -- all: the debits and credits the period's close kept for the statement's accounts (an open
  -- period: its lines so far), an
  -- account counted as credits less debits when it is of credit nature (income), else debits less
  -- credits (expenses). No amounts when no covered branch has opened the period, nor for a NULL
  -- branch (one whose books are not in this database).
  IF p_sucursal IS NOT NULL THEN
    SELECT bool_or(interno.fperiodoestado(b.sucursal, b.esquema, p_ejercicio, p_periodo)) INTO v_hay
      FROM interno.fsucursalesestado(p_sucursal) b;
  END IF;
  IF coalesce(v_hay, false) THEN
    SELECT array_agg(x.orden), array_agg(x.importe) INTO v_ordenes, v_importes
      FROM (SELECT u.orden,
                   coalesce(sum(u.signo * CASE WHEN s.naturaleza = 0 THEN 1 ELSE -1 END * (s.cargos - s.abonos)), 0)
                     AS importe
              FROM public.estadosumando u
              LEFT JOIN (SELECT m.cuenta, max(k.naturaleza) AS naturaleza, sum(m.cargos) AS cargos, sum(m.abonos) AS abonos
                           FROM interno.fresultadoscuentas(p_sucursal, p_ejercicio, p_periodo,
                                  ARRAY(SELECT DISTINCT e.cuenta::char(40) FROM public.estadosumando e
                                         WHERE e.estado = 'RESULTADOS' AND e.cuenta IS NOT NULL)) m
                           JOIN catalogo k ON k.cuenta = m.cuenta
                          GROUP BY m.cuenta) s ON s.cuenta = u.cuenta::char(40)
             WHERE u.estado = 'RESULTADOS' AND u.cuenta IS NOT NULL
             GROUP BY u.orden) x;
  END IF;
  RETURN QUERY SELECT t.orden, t.etiqueta, t.importe FROM interno.fresultadostotales(v_ordenes, v_importes) t;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fresultadosmeses(p_sucursal integer, p_ejercicio integer)
RETURNS TABLE (mes integer, orden integer, etiqueta text, importe numeric)
LANGUAGE plpgsql AS $$
DECLARE
  v_cuentas char(40)[] := ARRAY(SELECT DISTINCT e.cuenta::char(40) FROM public.estadosumando e
                                 WHERE e.estado = 'RESULTADOS' AND e.cuenta IS NOT NULL);
  v_ruta text;
  v_meses integer[];
  v_abiertos integer[];
  v_mes integer;
  v_m integer[];
  v_c char(40)[];
  v_cargos numeric[];
  v_abonos numeric[];
BEGIN
  -- fresultadosperiodo of one branch (not 0) for each month of a fiscal year, the branch's books
  -- read once: what the closes kept for every closed month in one query, then each open month's
  -- lines so far. The accounts' natures are read from the chart on the caller's path, as there.
  v_ruta := interno.fusaesquema((SELECT b.esquema FROM interno.fsucursalesestado(p_sucursal) b));
  SELECT array_agg(p.periodo), array_agg(p.periodo) FILTER (WHERE p.estatus <> 0) INTO v_meses, v_abiertos
    FROM periodo p WHERE p.sucursal = p_sucursal AND p.ejercicio = p_ejercicio AND p.periodo BETWEEN 1 AND 12;
  SELECT array_agg(p.periodo), array_agg(c.cuenta), array_agg(coalesce(r.cargos, s.cargos, 0)::numeric),
         array_agg(coalesce(r.abonos, s.abonos, 0)::numeric)
    INTO v_m, v_c, v_cargos, v_abonos
    FROM periodo p
   CROSS JOIN unnest(v_cuentas) AS c(cuenta)
    -- Looked up by period and account (OFFSET 0: never a reading of every kept balance).
    LEFT JOIN LATERAL (SELECT x.cargos, x.abonos FROM saldoresumen x
                        WHERE x.periodo = p.id AND x.cuenta = c.cuenta OFFSET 0) r ON true
    LEFT JOIN LATERAL (SELECT x.cargos, x.abonos FROM saldo x WHERE x.periodo = p.id AND x.cuenta = c.cuenta OFFSET 0) s ON true
   WHERE p.sucursal = p_sucursal AND p.ejercicio = p_ejercicio AND p.periodo BETWEEN 1 AND 12 AND p.estatus = 0;
  PERFORM set_config('search_path', v_ruta, true);
  FOREACH v_mes IN ARRAY coalesce(v_abiertos, '{}') LOOP
    SELECT v_m || array_agg(v_mes), v_c || array_agg(x.cuenta), v_cargos || array_agg(x.cargos),
           v_abonos || array_agg(x.abonos)
      INTO v_m, v_c, v_cargos, v_abonos
      FROM interno.fresultadoscuentas(p_sucursal, p_ejercicio, v_mes, v_cuentas) x;
  END LOOP;
  RETURN QUERY
  SELECT g.mes, t.orden, t.etiqueta, t.importe
    FROM generate_series(1, 12) AS g(mes)
   CROSS JOIN LATERAL (
           SELECT array_agg(x.orden) AS ordenes, array_agg(x.importe) AS importes
             FROM (SELECT u.orden,
                          coalesce(sum(u.signo * CASE WHEN a.naturaleza = 0 THEN 1 ELSE -1 END * (a.cargos - a.abonos)), 0)
                            AS importe
                     FROM public.estadosumando u
                     LEFT JOIN (SELECT d.cuenta, max(k.naturaleza) AS naturaleza, sum(d.cargos) AS cargos,
                                       sum(d.abonos) AS abonos
                                  FROM unnest(v_m, v_c, v_cargos, v_abonos) AS d(mes, cuenta, cargos, abonos)
                                  JOIN catalogo k ON k.cuenta = d.cuenta
                                 WHERE d.mes = g.mes
                                 GROUP BY d.cuenta) a ON a.cuenta = u.cuenta::char(40)
                    WHERE u.estado = 'RESULTADOS' AND u.cuenta IS NOT NULL AND g.mes = ANY (v_meses)
                    GROUP BY u.orden) x) p
   CROSS JOIN LATERAL interno.fresultadostotales(p.ordenes, p.importes) t;
END;
$$;

CREATE OR REPLACE FUNCTION public.redoresultados_ej(p_sucursal integer, p_ejercicio integer, p_miles integer)
RETURNS TABLE (etiqueta text, importe numeric)
LANGUAGE plpgsql SET plan_cache_mode = force_generic_plan AS $$
BEGIN
  -- The income statement of a fiscal year in thirteen blocks of the same lines: the movement of
  -- each month, January to December, then "CIERRE", the year's total (the sum of the months, what
  -- the year-end close carries to equity). A month no covered branch has opened has no amounts; a
  -- year none has opened is refused.
  PERFORM interno.fsesion();
  PERFORM interno.fexigeejercicio(p_sucursal, p_ejercicio);
  RETURN QUERY
  WITH mes AS MATERIALIZED (
    SELECT g.mes, r.orden, r.etiqueta, r.importe
      FROM generate_series(1, 12) AS g(mes)
     CROSS JOIN LATERAL interno.fresultadosperiodo(coalesce(p_sucursal, 0), p_ejercicio, g.mes) r
     WHERE coalesce(p_sucursal, 0) = 0
    UNION ALL
    -- One branch: its books read once for the twelve months.
    SELECT r.mes, r.orden, r.etiqueta, r.importe FROM interno.fresultadosmeses(p_sucursal, p_ejercicio) r
     WHERE coalesce(p_sucursal, 0) <> 0
  )
  SELECT x.etiqueta, interno.fenmiles(x.importe, p_miles)
    FROM (SELECT m.mes, m.orden, m.etiqueta, m.importe FROM mes m
          UNION ALL
          SELECT 13, m.orden, min(m.etiqueta), sum(m.importe) FROM mes m GROUP BY m.orden) x
   ORDER BY x.mes, x.orden;
END;
$$;

CREATE OR REPLACE FUNCTION public.redoresultados_suc(p_ejercicio integer, p_periodo integer, p_miles integer)
RETURNS TABLE (etiqueta text, importe numeric)
LANGUAGE plpgsql SET plan_cache_mode = force_generic_plan AS $$
BEGIN
  -- The income statement of a period for each active branch, one block of the same lines after
  -- another, in the order of the branch list. A branch whose books are not in this database, or
  -- that has not opened the period, shows its lines without amounts. A period that no branch has
  -- opened is refused.
  PERFORM interno.fsesion();
  PERFORM interno.fexigeperiodo(0, p_ejercicio, p_periodo);
  RETURN QUERY
  SELECT r.etiqueta, interno.fenmiles(r.importe, p_miles)
    FROM public.ssucursal(NULL::integer) WITH ORDINALITY AS s
   CROSS JOIN LATERAL interno.fresultadosperiodo(
           CASE WHEN lower(btrim(s.esquema)) IN (SELECT e FROM interno.fesquemassucursal() e) THEN s.id END,
           p_ejercicio, p_periodo) r
   WHERE s.estatus = 1
   ORDER BY s.ordinality, r.orden;
END;
$$;

CREATE OR REPLACE FUNCTION public.restadoentidad(p_sucursal integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE (cuenta text, nombre text, cargos numeric, abonos numeric, cargosacumulados numeric,
               abonosacumulados numeric)
LANGUAGE plpgsql SET plan_cache_mode = force_generic_plan AS $$
DECLARE
  v_periodos integer[];
  v_b record;
  v_esquema text;
  v_ruta text;
  v_cerrados integer[];
  v_abiertos integer[];
  v_id integer;
BEGIN
  -- Every account of the chart with the debits and credits of a period and those accumulated from
  -- the fiscal year's first period, for one branch or (0) all, summary accounts added up; read
  -- from the kept balances of each period (the open one from its lines). A month before the
  -- chosen one that a covered branch had not opened adds nothing; the chosen one must be open.
  -- The months up to the chosen one that some covered branch opened: one reading per branch, each
  -- with its own schema on the path.
  PERFORM interno.fsesion();
  PERFORM interno.fperiodovalido(p_ejercicio, p_periodo);
  IF least(greatest(coalesce(p_periodo, 0), 0), 13) >= 1 THEN
    FOR v_b IN SELECT * FROM interno.fsucursalesestado(coalesce(p_sucursal, 0)) LOOP
      v_esquema := v_b.esquema;
      v_ruta := interno.fusaesquema(v_b.esquema);
      SELECT array_agg(x.p ORDER BY x.p) INTO v_periodos
        FROM (SELECT u.p FROM unnest(v_periodos) AS u(p)
              UNION
              SELECT p.periodo FROM periodo p
               WHERE p.sucursal = v_b.sucursal AND p.ejercicio = p_ejercicio AND p.periodo BETWEEN 1 AND least(p_periodo, 13)) x;
      PERFORM set_config('search_path', v_ruta, true);
    END LOOP;
  END IF;
  IF v_periodos IS NULL OR NOT p_periodo = ANY (v_periodos) THEN
    RAISE EXCEPTION 'El periodo %/% no ha sido abierto', coalesce(p_periodo::text, ''), coalesce(p_ejercicio::text, '');
  END IF;
  IF coalesce(p_sucursal, 0) <> 0 THEN
    -- One branch: the closed periods' kept balances in one reading, the open ones' from their lines.
    v_ruta := interno.fusaesquema(v_esquema);
    SELECT array_agg(p.id) FILTER (WHERE p.estatus = 0), array_agg(p.periodo) FILTER (WHERE p.estatus <> 0),
           min(p.id) FILTER (WHERE p.periodo = p_periodo)
      INTO v_cerrados, v_abiertos, v_id
      FROM periodo p WHERE p.sucursal = p_sucursal AND p.ejercicio = p_ejercicio AND p.periodo = ANY (v_periodos);
    IF v_abiertos IS NULL THEN
      -- Every month up to the chosen one closed: its own kept figures, and what the year had moved
      -- by it as its close kept it (saldoacumulado).
      RETURN QUERY
      SELECT btrim(c.cuenta), c.nombre::text, coalesce(r.cargos, s.cargos, 0.00), coalesce(r.abonos, s.abonos, 0.00),
             coalesce(a.cargos, 0.00), coalesce(a.abonos, 0.00)
        FROM catalogo c
        LEFT JOIN saldoresumen r ON r.periodo = v_id AND r.cuenta = c.cuenta
        LEFT JOIN saldo s ON s.periodo = v_id AND s.cuenta = c.cuenta
        LEFT JOIN saldoacumulado a ON a.periodo = v_id AND a.cuenta = c.cuenta
       ORDER BY c.cuenta COLLATE "C";
      PERFORM set_config('search_path', v_ruta, true);
      RETURN;
    END IF;
    -- Only the kept rows of those periods are read (by period), a summary account's total before
    -- a posting account's balance, and every account of the chart is listed once with their sums.
    RETURN QUERY
    WITH x AS (
      -- Each closed period's kept rows looked up by period (OFFSET 0: the kept plan would read
      -- every period's balances of the books to keep a few).
      SELECT r.cuenta, q.periodo AS p, r.cargos, r.abonos
        FROM periodo q CROSS JOIN LATERAL (SELECT * FROM saldoresumen l WHERE l.periodo = q.id OFFSET 0) r
       WHERE q.id = ANY (v_cerrados)
      UNION ALL
      SELECT s.cuenta, q.periodo, s.cargos, s.abonos
        FROM periodo q CROSS JOIN LATERAL (SELECT * FROM saldo l WHERE l.periodo = q.id OFFSET 0) s
       WHERE q.id = ANY (v_cerrados)
         -- (Only those periods' summary rows: never every period's of the books.)
         AND NOT EXISTS (SELECT 1 FROM saldoresumen r
                          WHERE r.periodo = ANY (v_cerrados) AND r.periodo = s.periodo AND r.cuenta = s.cuenta)
      UNION ALL
      SELECT f.cuenta, g.p, f.cargos, f.abonos
        FROM unnest(v_abiertos) AS g(p)
       CROSS JOIN LATERAL public.fsaldosperiodo(p_sucursal, p_ejercicio, g.p) f
    ), t AS (
      SELECT x.cuenta, sum(x.cargos) FILTER (WHERE x.p = p_periodo) AS cargos,
             sum(x.abonos) FILTER (WHERE x.p = p_periodo) AS abonos, sum(x.cargos) AS cargosacumulados,
             sum(x.abonos) AS abonosacumulados
        FROM x GROUP BY x.cuenta
    )
    SELECT btrim(c.cuenta), c.nombre::text, round(coalesce(t.cargos, 0), 2), round(coalesce(t.abonos, 0), 2),
           round(coalesce(t.cargosacumulados, 0), 2), round(coalesce(t.abonosacumulados, 0), 2)
      FROM catalogo c LEFT JOIN t ON t.cuenta = c.cuenta
     ORDER BY c.cuenta COLLATE "C";
    PERFORM set_config('search_path', v_ruta, true);
    RETURN;
  END IF;
  RETURN QUERY
  SELECT btrim(s.cuenta), max(s.nombre)::text,
         coalesce(sum(s.cargos) FILTER (WHERE g.p = p_periodo), 0), coalesce(sum(s.abonos) FILTER (WHERE g.p = p_periodo), 0),
         sum(s.cargos), sum(s.abonos)
    FROM unnest(v_periodos) AS g(p)
   CROSS JOIN LATERAL interno.fsaldosestado(coalesce(p_sucursal, 0), p_ejercicio, g.p) s
   GROUP BY s.cuenta
   ORDER BY s.cuenta COLLATE "C";
END;
$$;

CREATE OR REPLACE FUNCTION public.rvalidacioncifras(p_sucursal integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE (concepto text, periodo1 numeric, periodo2 numeric, periodo3 numeric, periodo4 numeric,
               periodo5 numeric, periodo6 numeric, presupuesto numeric, variacion numeric)
LANGUAGE plpgsql SET plan_cache_mode = force_generic_plan AS $$
DECLARE
  v_mes integer;
BEGIN
  -- Per income-statement line the movement of the six months that end at the chosen one (the
  -- earlier ones reaching into the previous fiscal year; a month no covered branch opened has no
  -- figure), the chosen month's budget and the variation: its figure less the budget. A line
  -- without a budget for the month has neither.
  PERFORM interno.fsesion();
  IF p_periodo IS NULL OR p_periodo NOT BETWEEN 1 AND 12 THEN
    RAISE EXCEPTION 'El periodo % no es válido: los periodos son los meses, de 1 a 12', coalesce(p_periodo::text, '');
  ELSIF p_ejercicio IS NULL OR p_ejercicio NOT BETWEEN 1900 AND 9999 THEN
    RAISE EXCEPTION 'El ejercicio % no es válido', coalesce(p_ejercicio::text, '');
  END IF;
  PERFORM interno.fexigeperiodo(p_sucursal, p_ejercicio, p_periodo, false);
  v_mes := p_ejercicio * 12 + p_periodo - 1;
  RETURN QUERY
  WITH cifra AS MATERIALIZED (
    SELECT g.k, r.orden, r.etiqueta, r.importe
      FROM generate_series(1, 6) AS g(k)
     CROSS JOIN LATERAL interno.fresultadosperiodo(coalesce(p_sucursal, 0), (v_mes - 6 + g.k) / 12,
                                                   (v_mes - 6 + g.k) % 12 + 1) r
  )
  SELECT min(c.etiqueta), max(c.importe) FILTER (WHERE c.k = 1), max(c.importe) FILTER (WHERE c.k = 2),
         max(c.importe) FILTER (WHERE c.k = 3), max(c.importe) FILTER (WHERE c.k = 4),
         max(c.importe) FILTER (WHERE c.k = 5), max(c.importe) FILTER (WHERE c.k = 6),
         min(b.importe), max(c.importe) FILTER (WHERE c.k = 6) - min(b.importe)
    FROM cifra c
    LEFT JOIN public.presupuesto b ON b.estado = 'RESULTADOS' AND b.linea = c.orden AND b.ejercicio = p_ejercicio
                                  AND b.mes = p_periodo
   GROUP BY c.orden
   ORDER BY c.orden;
END;
$$;
