-- The treasury across branches: the bank-movement list (and reconciliation) and the treasury
-- report read the books of the branch they are given, whatever the session's branch, and branch 0
-- is every branch schema together; compared with plain SQL over each schema's tables. A bank
-- movement or its voucher written for a branch whose books are another schema is refused.
-- SUR's bank movements are written here from a SUR session through the writers the movement
-- editor calls; CENTRO's are the demo's. The current month.
BEGIN;
SELECT plan(17);

-- The branch schemas the branch table places books in (0: all), read from the catalogue.
CREATE FUNCTION tap.esquemas(p_sucursal integer) RETURNS SETOF text LANGUAGE sql AS $$
  SELECT DISTINCT lower(btrim(s.esquema)) FROM public.sucursal s
   WHERE (p_sucursal = 0 OR s.id = p_sucursal)
     AND EXISTS (SELECT 1 FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
                  WHERE n.nspname = lower(btrim(s.esquema)) AND c.relname = 'version_esquema' AND c.relkind = 'r')
   ORDER BY 1;
$$;

-- The month's bank movements in force of a branch (0 all) as plain SQL over each schema: the bank
-- lines of each one's voucher on its checkbook's account, and the checkbook's opening balance plus
-- its reconciled movements dated before the month.
CREATE FUNCTION tap.listaplana(p_sucursal integer, p_desde date)
RETURNS TABLE (id integer, sucursal integer, debe numeric, haber numeric, conciliado integer, saldoinicial numeric)
LANGUAGE plpgsql AS $$
DECLARE
  v_esquema text;
BEGIN
  FOR v_esquema IN SELECT tap.esquemas(p_sucursal) LOOP
    RETURN QUERY EXECUTE format($q$
      SELECT b.id, b.sucursal,
             coalesce((SELECT sum(m.cargo) FROM %1$I.movipoliza m WHERE m.poliza = b.poliza AND m.cuenta = ch.cuenta), 0),
             coalesce((SELECT sum(m.abono) FROM %1$I.movipoliza m WHERE m.poliza = b.poliza AND m.cuenta = ch.cuenta), 0),
             b.conciliado::integer,
             ch.saldoinicial + coalesce((SELECT sum(m.cargo - m.abono) FROM %1$I.movibanco a
                                           JOIN %1$I.movipoliza m ON m.poliza = a.poliza AND m.cuenta = ch.cuenta
                                          WHERE a.chequera = ch.id AND a.estatus = 1 AND a.conciliado = 1
                                            AND a.fecha < $2), 0)
        FROM %1$I.movibanco b JOIN %1$I.chequera ch ON ch.id = b.chequera
       WHERE b.estatus = 1 AND b.fecha >= $2 AND b.fecha < ($2 + interval '1 month')::date
         AND ($1 = 0 OR b.sucursal = $1)$q$, v_esquema)
      USING p_sucursal, p_desde;
  END LOOP;
END;
$$;

-- The treasury report of a ledger account as plain SQL: the opening balance of the branch's (0
-- every branch's) checkbooks on the account, the month's movements in force, and one running
-- balance through them by date, schema and id.
CREATE FUNCTION tap.aperturaplana(p_sucursal integer, p_desde date, p_cuenta text) RETURNS numeric
LANGUAGE plpgsql AS $$
DECLARE
  v_esquema text;
  v_parte numeric;
  v_total numeric := 0;
BEGIN
  FOR v_esquema IN SELECT tap.esquemas(p_sucursal) LOOP
    EXECUTE format($q$
      SELECT coalesce((SELECT sum(ch.saldoinicial) FROM %1$I.chequera ch
                        WHERE btrim(ch.cuenta) = $3 AND ($1 = 0 OR ch.sucursal = $1)), 0)
             + coalesce((SELECT sum(m.cargo - m.abono) FROM %1$I.chequera ch
                           JOIN %1$I.movibanco b ON b.chequera = ch.id
                           JOIN %1$I.movipoliza m ON m.poliza = b.poliza AND m.cuenta = ch.cuenta
                          WHERE btrim(ch.cuenta) = $3 AND ($1 = 0 OR ch.sucursal = $1)
                            AND b.estatus = 1 AND b.fecha < $2), 0)$q$, v_esquema)
      INTO v_parte USING p_sucursal, p_desde, p_cuenta;
    v_total := v_total + v_parte;
  END LOOP;
  RETURN v_total;
END;
$$;
CREATE FUNCTION tap.mesplano(p_sucursal integer, p_desde date, p_cuenta text)
RETURNS TABLE (esquema text, id integer, fecha date, movimiento text, tipo text, cargo numeric, abono numeric)
LANGUAGE plpgsql AS $$
DECLARE
  v_esquema text;
BEGIN
  FOR v_esquema IN SELECT tap.esquemas(p_sucursal) LOOP
    RETURN QUERY EXECUTE format($q$
      SELECT %1$L::text, b.id, b.fecha, btrim(b.nodocumento || ' ' || b.beneficiario)::text,
             (CASE b.tipo WHEN 'CH' THEN 'CHEQUE' WHEN 'DE' THEN 'DEPOSITO' WHEN 'CO' THEN 'COMISION'
                          ELSE 'TRANSFERENCIA' END)::text,
             coalesce((SELECT sum(m.cargo) FROM %1$I.movipoliza m WHERE m.poliza = b.poliza AND m.cuenta = ch.cuenta), 0),
             coalesce((SELECT sum(m.abono) FROM %1$I.movipoliza m WHERE m.poliza = b.poliza AND m.cuenta = ch.cuenta), 0)
        FROM %1$I.movibanco b JOIN %1$I.chequera ch ON ch.id = b.chequera
       WHERE btrim(ch.cuenta) = $3 AND ($1 = 0 OR ch.sucursal = $1)
         AND b.estatus = 1 AND b.fecha >= $2 AND b.fecha < ($2 + interval '1 month')::date$q$, v_esquema)
      USING p_sucursal, p_desde, p_cuenta;
  END LOOP;
END;
$$;
CREATE FUNCTION tap.reporteplano(p_sucursal integer, p_desde date, p_cuenta text)
RETURNS TABLE (fecha date, movimiento text, tipomovimiento text, saldoinicial numeric, depositos numeric,
               retiros numeric, saldofinal numeric)
LANGUAGE sql AS $$
  SELECT x.fecha, x.movimiento, x.tipo, a.saldo + sum(x.cargo - x.abono) OVER w - x.cargo + x.abono, x.cargo, x.abono,
         a.saldo + sum(x.cargo - x.abono) OVER w
    FROM tap.mesplano(p_sucursal, p_desde, p_cuenta) x
   CROSS JOIN (SELECT tap.aperturaplana(p_sucursal, p_desde, p_cuenta) AS saldo) a
  WINDOW w AS (ORDER BY x.fecha, x.esquema, x.id)
   ORDER BY x.fecha, x.esquema, x.id;
$$;

CREATE TEMP TABLE mes AS SELECT date_trunc('month', current_date)::date AS desde,
                                extract(year FROM current_date)::integer AS anio,
                                extract(month FROM current_date)::integer AS periodo;
CREATE TEMP TABLE suc AS SELECT (SELECT id FROM sucursal WHERE clave = 'CENTRO') AS centro,
                                (SELECT id FROM sucursal WHERE clave = 'SUR') AS sur;

-- SUR's treasury, from a SUR session: a checkbook on the same ledger account as CENTRO's first,
-- and movements the way the movement editor writes them: the voucher's header, its two lines, the
-- balance check, then the movement on the bank line.
SET LOCAL search_path = public, sur, tap;
CREATE FUNCTION tap.editor(p_sucursal integer, p_tipo text, p_importe numeric, p_documento text, p_dia integer)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_sur integer := (SELECT sur FROM suc);
  v_fecha date := least((SELECT desde FROM mes) + p_dia - 1, current_date);
  v_poliza integer;
  v_banco integer;
  v_deposito boolean := p_tipo = 'DE';
BEGIN
  v_poliza := ipolizamovimiento(v_sur, 'GSU', (SELECT f.id FROM fperiodoid(v_sur, (SELECT anio FROM mes), (SELECT periodo FROM mes)) f),
                                v_fecha, CASE WHEN v_deposito THEN 'I' ELSE 'E' END, 0, 0, 'P', 'TESORERIA SUR ' || p_documento);
  PERFORM imovipoliza(v_sur, 0, v_poliza, CASE WHEN v_deposito THEN '4302' ELSE '5402' END,
                      CASE WHEN v_deposito THEN 0 ELSE p_importe END, CASE WHEN v_deposito THEN p_importe ELSE 0 END, '', '', 0);
  v_banco := imovipoliza(v_sur, 0, v_poliza, '1102-01', CASE WHEN v_deposito THEN p_importe ELSE 0 END,
                         CASE WHEN v_deposito THEN 0 ELSE p_importe END, '', '', 0);
  IF fcuadrada(v_poliza) <> 1 THEN
    RAISE EXCEPTION 'la póliza de % no cuadra', p_documento;
  END IF;
  RETURN imovibanco(p_sucursal, 0, 0, 'GSU', 0, v_fecha, 0, v_poliza, (SELECT id FROM chequera WHERE nocuenta = 'SUR-TAP-1'),
                    CASE WHEN v_deposito THEN v_banco ELSE 0 END, CASE WHEN v_deposito THEN 0 ELSE v_banco END,
                    '', p_documento, 'BENEFICIARIO SUR', p_tipo);
END;
$$;
CREATE TEMP TABLE chsur AS SELECT ichequera((SELECT sur FROM suc), '1102-01', 'SUR-TAP-1', 'BANCO DEL SUR', (SELECT desde FROM mes), 800, 0, 100, 0);
CREATE TEMP TABLE movsur AS
  SELECT tap.editor((SELECT sur FROM suc), 'DE', 5000.25, 'FICHA S1', 1) AS id
  UNION ALL SELECT tap.editor(0, 'CH', 1200.00, 'CH-000101', 2)
  UNION ALL SELECT tap.editor(0, 'CO', 35.50, 'EDO CTA SUR', 3);
CREATE TEMP TABLE conciliado AS SELECT uconciliado(min(id), 1) FROM movsur;
-- The editor's vouchers are numbered as their transaction commits.
SET CONSTRAINTS ALL IMMEDIATE;
SET CONSTRAINTS ALL DEFERRED;

SELECT ok((SELECT count(*) FROM tap.listaplana((SELECT sur FROM suc), (SELECT desde FROM mes))) = 3
          AND (SELECT count(*) FROM tap.listaplana((SELECT centro FROM suc), (SELECT desde FROM mes))) > 0
          AND (SELECT count(*) FROM tap.mesplano((SELECT centro FROM suc), (SELECT desde FROM mes), '1102-01')) > 0,
          'both branches have bank movements this month on the ledger account 1102-01');

-- The list and the reconciliation (smovibanco) and the report (rmovstesoreria) of each branch and
-- of 0, from a session of each branch, against the plain SQL.
CREATE TEMP TABLE caso AS
  SELECT x.sesion, x.nombre, x.sucursal FROM (VALUES ('centro', 'CENTRO', (SELECT centro FROM suc)), ('centro', 'SUR', (SELECT sur FROM suc)),
                                                     ('centro', '0', 0), ('sur', 'CENTRO', (SELECT centro FROM suc)),
                                                     ('sur', 'SUR', (SELECT sur FROM suc)), ('sur', '0', 0)) AS x(sesion, nombre, sucursal);
CREATE FUNCTION tap.ensesion(p_sesion text) RETURNS void LANGUAGE sql AS $$
  SELECT set_config('search_path', format('public, %I, tap', p_sesion), true);
$$;
CREATE FUNCTION tap.lista(p_sesion text, p_sucursal integer)
RETURNS TABLE (id integer, sucursal integer, debe numeric, haber numeric, conciliado integer, saldoinicial numeric)
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM tap.ensesion(p_sesion);
  RETURN QUERY SELECT b.id, b.sucursal, b.debe, b.haber, b.conciliado, b.saldoinicial
                 FROM public.smovibanco(p_sucursal, (SELECT anio FROM mes), (SELECT periodo FROM mes), '', '') b;
END;
$$;
CREATE FUNCTION tap.reporte(p_sesion text, p_sucursal integer)
RETURNS TABLE (fecha date, movimiento text, tipomovimiento text, saldoinicial numeric, depositos numeric,
               retiros numeric, saldofinal numeric)
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM tap.ensesion(p_sesion);
  RETURN QUERY SELECT * FROM public.rmovstesoreria((SELECT anio FROM mes), (SELECT periodo FROM mes), '1102-01', p_sucursal);
END;
$$;

SELECT bag_eq(format('SELECT * FROM tap.lista(%L, %s)', c.sesion, c.sucursal),
              format('SELECT * FROM tap.listaplana(%s, %L)', c.sucursal, (SELECT desde FROM mes)),
              format('the bank movements of %s from a %s session are its books'' (0: every branch''s)', c.nombre, c.sesion))
  FROM caso c ORDER BY c.sesion, c.nombre;
SELECT results_eq(format('SELECT * FROM tap.reporte(%L, %s)', c.sesion, c.sucursal),
                  format('SELECT * FROM tap.reporteplano(%s, %L, %L)', c.sucursal, (SELECT desde FROM mes), '1102-01'),
                  format('the treasury report of %s from a %s session: its checkbooks'' opening balance and movements '
                         '(0: every branch''s, one running balance)', c.nombre, c.sesion))
  FROM caso c ORDER BY c.sesion, c.nombre;

-- From a SUR session, a movement or its voucher for CENTRO would land in SUR's books: refused,
-- nothing written.
SET LOCAL search_path = public, sur, tap;
CREATE TEMP TABLE antes AS
  SELECT (SELECT count(*) FROM sur.movibanco) AS movsur, (SELECT count(*) FROM centro.movibanco) AS movcentro,
         (SELECT count(*) FROM sur.poliza) AS polsur,
         (SELECT string_agg(b.id || ':' || b.sucursal, ' ' ORDER BY b.id) FROM sur.movibanco b) AS sucursales;
CREATE TEMP TABLE polizasur AS
  SELECT fregistrapoliza((SELECT sur FROM suc), least((SELECT desde FROM mes) + 4, current_date), 'I', 'OTRO DEPOSITO', 'GSU',
                         ARRAY[ROW('1102-01', 10, 0, '', ''), ROW('4302', 0, 10, '', '')]::tpartidapoliza[]) AS id;
UPDATE antes SET polsur = polsur + 1;
SELECT throws_ok(c.llamada, 'P0001',
                 'Los datos de la sucursal CENTRO están en sus propios libros: ábralos en una sesión de esa sucursal',
                 c.que || ' for CENTRO from a SUR session is refused')
  FROM (VALUES
    ('ipolizamovimiento', format($$SELECT ipolizamovimiento(%s, 'GSU', %s, %L, 'I', 0, 0, 'P', 'DEPOSITO DE OTRA')$$,
                                 (SELECT centro FROM suc),
                                 (SELECT f.id FROM fperiodoid((SELECT sur FROM suc), (SELECT anio FROM mes), (SELECT periodo FROM mes)) f),
                                 current_date)),
    ('imovibanco', format($$SELECT imovibanco(%s, 0, 0, 'GSU', 0, %L, 0, %s, (SELECT id FROM chequera WHERE nocuenta = 'SUR-TAP-1'),
                                              (SELECT min(m.id) FROM movipoliza m WHERE m.poliza = %s AND m.cuenta = '1102-01'),
                                              0, '', 'FICHA S9', 'OTRA', 'DE')$$,
                          (SELECT centro FROM suc), least((SELECT desde FROM mes) + 4, current_date), (SELECT id FROM polizasur),
                          (SELECT id FROM polizasur))),
    ('umovibanco', format($$SELECT umovibanco(%s, %s, 0, 0, 'GSU', 0, %L, 0, 0, 0, 0, 0, '', 'EDO CTA SUR', 'OTRA', 'CO')$$,
                          (SELECT max(id) FROM movsur), (SELECT centro FROM suc),
                          least((SELECT desde FROM mes) + 2, current_date)))
  ) AS c(que, llamada);
SELECT results_eq($$SELECT (SELECT count(*) FROM sur.movibanco), (SELECT count(*) FROM centro.movibanco),
                           (SELECT count(*) FROM sur.poliza),
                           (SELECT string_agg(b.id || ':' || b.sucursal, ' ' ORDER BY b.id) FROM sur.movibanco b)$$,
                  $$SELECT movsur, movcentro, polsur, sucursales FROM antes$$,
                  'and neither branch''s books changed');

SELECT * FROM finish();
ROLLBACK;
