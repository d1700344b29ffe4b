-- The demo loans' payments as the cash desk registers them. The schedules of the demo loans were
-- written paid (each instalment on its due date) with no payment behind them, so a report of a
-- past date found nothing paid. Here each of those payments becomes what the teller would have
-- left that day: a folio of the branch dated the payment's day, its `abono` with the split, the
-- cash count, and the journal voucher the folio's closing writes; the instalments are paid in the
-- same step, oldest first. A payment dated where the books take no voucher (before they begin, or
-- in a period closed since) gets its folio and `abono` but no voucher: its folio closes with none.
DO $$
DECLARE
  v_sucursal constant integer := 1;
  v_pago record;
  v_folio bigint;
  v_libros boolean;
BEGIN
  -- The instalments paid with no payment behind them: the oldest ones of each loan, up to what
  -- its schedule has paid beyond its registered payments; they are unpaid again, to be paid below.
  CREATE TEMP TABLE demo_pago ON COMMIT DROP AS
  SELECT a.amortizacionid, a.prestamoid, p.cliente, a.fechapago AS fecha, a.capital, a.interesnormal, a.iva
    FROM (SELECT a.*, sum(a.pagocapital) OVER (PARTITION BY a.prestamoid ORDER BY a.noamortizacion) AS hasta
            FROM amortizacion a) a
    JOIN prestamo p ON p.prestamoid = a.prestamoid
   WHERE p.nosolicitud <= 35 AND a.pagocapital > 0 AND a.pagocapital = a.capital AND a.fechapago IS NOT NULL
     AND a.hasta <= (SELECT sum(x.pagocapital) FROM amortizacion x WHERE x.prestamoid = a.prestamoid)
                    - coalesce((SELECT sum(b.capital) FROM abono b WHERE b.prestamoid = a.prestamoid AND b.estatus = 1), 0);
  UPDATE amortizacion a SET pagocapital = 0, pagointeres = 0, pagoiva = 0, fechapago = NULL
    FROM demo_pago d WHERE a.amortizacionid = d.amortizacionid;

  -- One folio per loan and day, in the order they happened.
  FOR v_pago IN SELECT d.prestamoid, d.cliente, d.fecha, sum(d.capital) AS capital, sum(d.interesnormal) AS interes,
                       sum(d.iva) AS iva, array_agg(d.amortizacionid) AS amortizaciones
                  FROM demo_pago d GROUP BY d.prestamoid, d.cliente, d.fecha ORDER BY d.fecha, d.prestamoid LOOP
    v_libros := EXISTS (SELECT 1 FROM periodo o WHERE o.sucursal = v_sucursal AND o.estatus = 1
                          AND o.ejercicio = extract(year FROM v_pago.fecha) AND o.periodo = extract(month FROM v_pago.fecha));
    v_folio := utransaccionid(v_sucursal);
    IF NOT v_libros THEN
      ALTER TABLE foliocaja DISABLE TRIGGER foliocaja_cierre;
    END IF;
    INSERT INTO foliocaja (folio, sucursal, serie, fecha, clienteid)
    VALUES (v_folio, v_sucursal, 'CJ1', v_pago.fecha, v_pago.cliente);
    INSERT INTO abono (folio, serie, fecha, clienteid, prestamoid, estatusprestamo, capital, interesnormal,
                       interesmoratorio, iva, total, pagado)
    VALUES (v_folio, 'CJ1', v_pago.fecha, v_pago.cliente, v_pago.prestamoid, 3, v_pago.capital, v_pago.interes, 0,
            v_pago.iva, v_pago.capital + v_pago.interes + v_pago.iva, interno.fpagadoprestamo(v_pago.prestamoid));
    UPDATE amortizacion a SET pagocapital = a.capital, pagointeres = a.interesnormal, fechapago = v_pago.fecha
     WHERE a.amortizacionid = ANY (v_pago.amortizaciones);
    PERFORM itabulacion(v_sucursal, 15, 1, v_pago.capital + v_pago.interes + v_pago.iva,
                        v_pago.capital + v_pago.interes + v_pago.iva, '', '', '', v_folio);
    IF v_libros THEN
      -- The folio closes now, as its own commit would have closed it: the count against its
      -- movements, the instalments against the payment (their IVA recorded), the voucher.
      SET CONSTRAINTS foliocaja_cierre IMMEDIATE;
      SET CONSTRAINTS foliocaja_cierre DEFERRED;
    ELSE
      ALTER TABLE foliocaja ENABLE TRIGGER foliocaja_cierre;
      UPDATE amortizacion a SET pagoiva = a.iva WHERE a.amortizacionid = ANY (v_pago.amortizaciones);
      UPDATE foliocaja f SET poliza = 0 WHERE f.folio = v_folio;
      UPDATE public.foliotransaccion r SET utilizado = true WHERE r.sucursal = v_sucursal AND r.folio = v_folio;
    END IF;
  END LOOP;
END $$;
