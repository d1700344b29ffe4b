-- GRANDE's loan payments are written set-based by bench/gen.sql; this replays a sample of its
-- loans' payments through the cash desk's writers (utransaccionid, fabonoprestamo, uamortizacion
-- with its trigger fregistraaplicacion), one loan's payments in the order of their dates, inside
-- a transaction that is rolled back, and fails if the payments, what each applied to each
-- instalment (abonoamortizacion) or the instalments and loans differ from what gen wrote.
-- Run by bench/gen as the server's superuser:  psql -f bench/comprueba-abonos.sql
\set ON_ERROR_STOP on
SET client_min_messages = warning;
BEGIN;
SET LOCAL search_path = grande, public;

-- Up to 60 loans with payments, of every status that has them (in force, overdue, paid off),
-- individual and group members, spread over the branch.
CREATE TEMP TABLE cmuestra ON COMMIT DROP AS
SELECT prestamoid, estatus FROM (
  SELECT p.prestamoid, p.estatus, row_number() OVER (PARTITION BY p.estatus, p.grupo > 1 ORDER BY hashint4(p.prestamoid), p.prestamoid) AS n
    FROM prestamo p WHERE EXISTS (SELECT 1 FROM abono b WHERE b.prestamoid = p.prestamoid)) x
 WHERE n <= 10;

-- What gen wrote: each payment by its loan and place in the loan's order, what it applied, the
-- instalments and the loans.
CREATE TEMP TABLE cabono ON COMMIT DROP AS
SELECT b.prestamoid, row_number() OVER (PARTITION BY b.prestamoid ORDER BY b.fecha, b.abonoid) AS k, b.abonoid, b.folio,
       b.serie, b.fecha, b.clienteid, b.auxiliar, b.auxiliar2, b.estatusprestamo, b.capital, b.interesnormal,
       b.interesmoratorio, b.iva, b.total, b.pagado, b.estatus
  FROM abono b WHERE b.prestamoid IN (SELECT prestamoid FROM cmuestra);
CREATE FUNCTION pg_temp.estado() RETURNS TABLE (fila text) LANGUAGE sql AS $$
  SELECT format('abono %s/%s: %s', b.prestamoid, row_number() OVER (PARTITION BY b.prestamoid ORDER BY b.fecha, b.abonoid),
                (b.serie, b.fecha, b.clienteid, b.auxiliar, b.auxiliar2, b.estatusprestamo, b.capital, b.interesnormal,
                 b.interesmoratorio, b.iva, b.total, b.pagado, b.estatus))
    FROM abono b WHERE b.prestamoid IN (SELECT prestamoid FROM cmuestra)
  UNION ALL
  SELECT format('aplicación %s/%s/%s: %s', b.prestamoid, b.k, a.noamortizacion,
                (x.pagocapital, x.pagointeres, x.pagoiva, x.pagomoratorio, x.pagoivamoratorio, x.bonificacionnormal,
                 x.bonificacionmoratoria, x.interesmoratorio, x.fechamoratorio))
    FROM (SELECT b.*, row_number() OVER (PARTITION BY b.prestamoid ORDER BY b.fecha, b.abonoid) AS k FROM abono b
           WHERE b.prestamoid IN (SELECT prestamoid FROM cmuestra)) b
    JOIN abonoamortizacion x ON x.abonoid = b.abonoid JOIN amortizacion a ON a.amortizacionid = x.amortizacionid
  UNION ALL
  SELECT format('amortización %s/%s: %s', a.prestamoid, a.noamortizacion,
                (a.pagocapital, a.pagointeres, a.pagoiva, a.pagomoratorio, a.pagoivamoratorio, a.bonificacionnormal,
                 a.bonificacionmoratoria, a.interesmoratorio, a.fechamoratorio, a.fechapago))
    FROM amortizacion a WHERE a.prestamoid IN (SELECT prestamoid FROM cmuestra)
  UNION ALL
  SELECT format('préstamo %s: %s', p.prestamoid, (p.estatus, p.fechaliquidacion))
    FROM prestamo p WHERE p.prestamoid IN (SELECT prestamoid FROM cmuestra);
$$;
CREATE TEMP TABLE cantes ON COMMIT DROP AS SELECT * FROM pg_temp.estado();
CREATE TEMP TABLE cgenerado ON COMMIT DROP AS
SELECT x.* FROM abonoamortizacion x WHERE x.abonoid IN (SELECT abonoid FROM cabono);

-- The loans as they were before their first payment: in force, nothing paid; their periods open.
SET LOCAL session_replication_role = replica;
DELETE FROM abonoamortizacion WHERE abonoid IN (SELECT abonoid FROM cabono);
DELETE FROM abono WHERE prestamoid IN (SELECT prestamoid FROM cmuestra);
UPDATE amortizacion SET pagocapital = 0, pagointeres = 0, pagoiva = 0, pagomoratorio = 0, pagoivamoratorio = 0,
                        bonificacionnormal = 0, bonificacionmoratoria = 0, interesmoratorio = 0, fechamoratorio = NULL,
                        fechapago = NULL
 WHERE prestamoid IN (SELECT prestamoid FROM cmuestra);
UPDATE prestamo SET estatus = 3, fechaliquidacion = NULL WHERE prestamoid IN (SELECT prestamoid FROM cmuestra);
UPDATE periodo SET estatus = 1 WHERE sucursal = (SELECT id FROM public.sucursal WHERE clave = 'GRANDE');
SET LOCAL session_replication_role = origin;

-- Each payment as the individual payment dialog sends it: a folio, the payment with its split,
-- then its instalment's new cumulative amounts.
DO $$
DECLARE
  v_s integer := (SELECT id FROM public.sucursal WHERE clave = 'GRANDE');
  v_b record;
  v_a record;
  v_folio bigint;
BEGIN
  FOR v_b IN SELECT * FROM cabono ORDER BY prestamoid, k LOOP
    v_folio := utransaccionid(v_s);
    PERFORM fabonoprestamo(v_folio, v_b.clienteid, 0, 0, v_b.prestamoid, v_b.serie, v_b.fecha::text, v_b.capital,
                           v_b.interesnormal, v_b.interesmoratorio, v_b.iva, v_b.total, v_b.total, 0);
    -- The instalments the generated payment paid, with what it applied to each.
    FOR v_a IN SELECT a.amortizacionid, a.pagocapital + x.pagocapital AS pc, a.pagointeres + x.pagointeres AS pi,
                      a.pagomoratorio + x.pagomoratorio AS pm, a.pagoiva + x.pagoiva AS pv,
                      a.pagoivamoratorio + x.pagoivamoratorio AS pvm, a.bonificacionnormal + x.bonificacionnormal AS bn,
                      a.bonificacionmoratoria + x.bonificacionmoratoria AS bm
                 FROM cgenerado x JOIN amortizacion a ON a.amortizacionid = x.amortizacionid
                WHERE x.abonoid = v_b.abonoid ORDER BY a.noamortizacion LOOP
      PERFORM uamortizacion(v_a.amortizacionid, v_a.pc, v_a.pi, v_a.pm, v_a.pv, v_a.pvm, v_a.bn, v_a.bm);
    END LOOP;
  END LOOP;
END $$;

-- The overdue loans went overdue after their payments: the transfer is no payment's doing.
UPDATE prestamo p SET estatus = m.estatus FROM cmuestra m WHERE m.prestamoid = p.prestamoid AND m.estatus = 4;

SET LOCAL client_min_messages = notice;
DO $$
DECLARE
  v_n integer;
  v_ej text;
BEGIN
  SELECT count(*), string_agg(fila, E'\n' ORDER BY fila) FILTER (WHERE r <= 6) INTO v_n, v_ej
    FROM (SELECT fila, row_number() OVER (ORDER BY fila) AS r
            FROM ((SELECT 'gen:       ' || fila FROM cantes EXCEPT ALL SELECT 'gen:       ' || fila FROM pg_temp.estado())
                  UNION ALL
                  (SELECT 'escritores: ' || fila FROM pg_temp.estado() EXCEPT ALL SELECT 'escritores: ' || fila FROM cantes)) d(fila)) z;
  IF v_n > 0 THEN
    RAISE EXCEPTION E'gen: % filas de los abonos de GRANDE no son las que escriben los escritores de caja; por ejemplo:\n%', v_n, v_ej;
  END IF;
  RAISE NOTICE 'gen: los abonos de % préstamos de muestra (% abonos) son los que escriben los escritores de caja',
    (SELECT count(*) FROM cmuestra), (SELECT count(*) FROM cabono);
END $$;
ROLLBACK;
