-- The cash count's part of the synthetic branch GRANDE (after bench/gen.sql): a count line for
-- every folio (its net, in notes of 500 and the rest by transfer), 50,000 authorisations at full
-- scale on the loans, one savings folio in 400 cancelled, and one teller's busiest day of 2,000 folios of
-- deposits at the last generated day. Deterministic: it depends only on what gen.sql wrote.
\set ON_ERROR_STOP on
SET search_path = grande, public;
SET session_replication_role = replica;

\echo 'gen: tabulación de cada folio'
CREATE TEMP TABLE gneto AS
SELECT f.folio, coalesce(m.neto, 0) + coalesce(a.neto, 0) AS neto
  FROM foliocaja f
  LEFT JOIN (SELECT folio, sum(deposito - retiro) AS neto FROM movimiento WHERE tipo <> 'DI' GROUP BY folio) m
    ON m.folio = f.folio
  LEFT JOIN (SELECT folio, sum(total) AS neto FROM abono GROUP BY folio) a ON a.folio = f.folio
 WHERE NOT EXISTS (SELECT 1 FROM tabulacion t WHERE t.transaccion = f.folio);
INSERT INTO tabulacion (sucursal, instrumento, cantidad, valor, importe, transaccion)
SELECT (SELECT id FROM public.sucursal WHERE clave = 'GRANDE'), x.instrumento, x.cantidad, x.valor,
       x.cantidad * x.valor, g.folio
  FROM gneto g
 CROSS JOIN LATERAL (VALUES (2, trunc(g.neto / 500), 500.00),
                            (15, sign(g.neto - trunc(g.neto / 500) * 500), abs(g.neto - trunc(g.neto / 500) * 500)))
       AS x(instrumento, cantidad, valor)
 WHERE x.cantidad <> 0
 ORDER BY g.folio, x.instrumento;

\echo 'gen: autorizaciones'
INSERT INTO autorizacion (prestamoid, serie, fecha, interesnormal, interesmoratorio, permiteretiro, motivo, estatus, clave)
SELECT p.prestamoid, 'GZZ', '2023-12-01'::date + (n * 7919) % ('2026-11-30'::date - '2023-12-01'::date + 1),
       round((n % 500)::numeric, 2), round((n % 70)::numeric, 2), (n % 9 = 0)::int,
       (ARRAY['PAGO PUNTUAL', 'BONIFICACION', 'RETIRO DE RECIPROCIDAD', 'ACUERDO DE COBRANZA'])[1 + n % 4], 1,
       'G' || n
  FROM generate_series(1, greatest(round(50000 * :escala)::int, 1)) n
  JOIN (SELECT prestamoid, row_number() OVER (ORDER BY prestamoid) - 1 AS i FROM prestamo) p
    ON p.i = n % (SELECT count(*) FROM prestamo)
 ORDER BY n;

\echo 'gen: folios cancelados'
UPDATE foliocaja SET estatus = 0, usuariocancela = serie, fechacancela = fecha + time '19:00',
                     conceptocancela = 'CANCELACION DE PRUEBA'
 WHERE folio % 400 = 0 AND foliocancelado IS NULL AND NOT EXISTS (SELECT 1 FROM abono a WHERE a.folio = foliocaja.folio);

\echo 'gen: día de 2,000 folios de un cajero'
CREATE TEMP TABLE gdiacajero AS
SELECT (SELECT max(fecha) FROM foliocaja) AS fecha, (SELECT max(serie) FROM foliocaja) AS serie,
       (SELECT max(folio) FROM foliocaja) AS ultimo, (SELECT id FROM public.sucursal WHERE clave = 'GRANDE') AS sucursal,
       (SELECT f.poliza FROM foliocaja f WHERE f.fecha = (SELECT max(fecha) FROM foliocaja) LIMIT 1) AS poliza;
CREATE TEMP TABLE gdep2000 AS
SELECT row_number() OVER (ORDER BY c.contratoid) AS n, c.contratoid, c.clienteid, c.producto, p.ctapasivo AS cuenta, c.saldo
  FROM contrato c JOIN public.productop p ON p.clave = c.producto AND p.clasificacion = 1
 ORDER BY c.contratoid LIMIT 2000;
INSERT INTO foliocaja (folio, sucursal, serie, fecha, clienteid, factura, poliza, estatus, registro)
SELECT d.ultimo + g.n, d.sucursal, d.serie, d.fecha, g.clienteid, 0, d.poliza, 1, d.fecha + time '09:00'
  FROM gdep2000 g CROSS JOIN gdiacajero d ORDER BY g.n;
INSERT INTO movimiento (folio, serie, fecha, tipo, clienteid, contratoid, producto, cuenta, deposito, retiro, efectivo,
                        saldo, concepto)
SELECT d.ultimo + g.n, d.serie, d.fecha, 'DE', g.clienteid, g.contratoid, g.producto, g.cuenta, 500, 0, 500,
       g.saldo + 500, 'DEPOSITO DEL DIA'
  FROM gdep2000 g CROSS JOIN gdiacajero d ORDER BY g.n;
INSERT INTO tabulacion (sucursal, instrumento, cantidad, valor, importe, transaccion)
SELECT d.sucursal, 2, 1, 500, 500, d.ultimo + g.n FROM gdep2000 g CROSS JOIN gdiacajero d ORDER BY g.n;
UPDATE contrato c SET saldo = c.saldo + 500, fechaultimomovimiento = d.fecha
  FROM gdep2000 g CROSS JOIN gdiacajero d WHERE c.contratoid = g.contratoid;
UPDATE public.sucursal s SET ultimatransaccion = d.ultimo + (SELECT count(*) FROM gdep2000) FROM gdiacajero d WHERE s.id = d.sucursal;
RESET session_replication_role;
VACUUM (ANALYZE) foliocaja, movimiento, tabulacion, autorizacion, contrato;
