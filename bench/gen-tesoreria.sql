-- The treasury of the synthetic branch GRANDE (run by bench/gen after gen.sql, with the same escala
-- and semilla, and before the year closes of gen-contabilidad.sql): 20 checkbooks on the two bank
-- accounts of the chart and 120,000 bank movements at full size over the 36 periods, each booked by
-- its two-line voucher (the bank line and its counterpart), 70 % of them reconciled. Cheques take
-- their checkbook's numbers in date order.
--
-- gen.sql has closed the first 35 periods already, and their kept balances must include the new
-- lines: those periods are reopened through the server from the last to the first (which drops
-- what their closes kept) and closed again in order.
\set ON_ERROR_STOP 1
SET client_min_messages = warning;
SET search_path = grande, public;

\set inicio '''2023-12-01'''
\set fin '''2026-11-30'''
SELECT id AS sucursal FROM public.sucursal WHERE clave = 'GRANDE' \gset
SELECT greatest(round(120000 * :escala), 200)::int AS nbancos \gset

SELECT format($f$CREATE FUNCTION pg_temp.az(n bigint, k integer) RETURNS double precision
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
  'SELECT (hashint8extended(n * 1013 + k, %s) & 2147483647)::float8 / 2147483648'$f$, :semilla) \gexec

\echo 'gen: chequeras'
INSERT INTO chequera (sucursal, cuenta, nocuenta, banco, fechainicio, saldoinicial, nocheque)
SELECT :sucursal, CASE WHEN k <= 10 THEN '1102-01' ELSE '1102-02' END, '70' || lpad(k::text, 8, '0'),
       (ARRAY['BANCO NACIONAL', 'BANCO DEL SURESTE', 'BANCO DEL BAJÍO', 'BANCO DE OCCIDENTE'])[1 + k % 4],
       :inicio::date, 250000 + 10000 * k, 0
  FROM generate_series(1, 20) k
 ORDER BY k;

\echo 'gen: movimientos bancarios'
-- Half cheques, three in ten deposits, one in ten commissions, one in ten transfers; a deposit is
-- cash taken to the bank, the others are paid from it (deposits are larger, so balances grow).
CREATE TEMP TABLE gbanco AS
SELECT x.*, p.id AS periodo,
       CASE WHEN x.tipo = 'CH'
            THEN row_number() OVER (PARTITION BY x.chequera, x.tipo = 'CH' ORDER BY x.fecha, x.v) ELSE 0 END AS cheque
  FROM (SELECT y.*, round((50 + pg_temp.az(y.v, 3) * CASE WHEN y.tipo = 'DE' THEN 75000 ELSE 30000 END)::numeric, 2) AS importe
          FROM (SELECT v, :inicio::date + floor(pg_temp.az(v, 1) * (:fin::date - :inicio::date + 1))::int AS fecha,
                       ch.id AS chequera, ch.cuenta AS banco,
                       (ARRAY['CH', 'CH', 'CH', 'CH', 'CH', 'DE', 'DE', 'DE', 'CO', 'TR'])[1 + floor(pg_temp.az(v, 2) * 10)::int] AS tipo,
                       pg_temp.az(v, 4) < 0.7 AS conciliado
                  FROM generate_series(1, :nbancos) v
                  JOIN chequera ch ON ch.id = (SELECT min(id) FROM chequera) + (v - 1) % 20) y) x
  JOIN periodo p ON p.sucursal = :sucursal AND x.fecha BETWEEN p.fechainicio AND p.fechafin AND p.periodo <> 13;

-- The server refuses a cheque above its checkbook's balance: a checkbook whose movements, in the
-- order they are registered, would leave it short opens with what it lacks, in thousands.
UPDATE chequera ch SET saldoinicial = ch.saldoinicial + ceil(-(ch.saldoinicial + x.minimo) / 1000) * 1000
  FROM (SELECT s.chequera, min(s.saldo) AS minimo
          FROM (SELECT b.chequera, sum(CASE WHEN b.tipo = 'DE' THEN b.importe ELSE -b.importe END)
                                     OVER (PARTITION BY b.chequera ORDER BY b.fecha, b.v) AS saldo
                  FROM gbanco b) s
         GROUP BY s.chequera) x
 WHERE x.chequera = ch.id AND ch.saldoinicial + x.minimo < 0;

-- The vouchers continue each period's numbering of their type.
CREATE TEMP TABLE gbpol AS
SELECT b.*, CASE WHEN b.tipo = 'DE' THEN 'I' ELSE 'E' END AS tipopoliza,
       coalesce((SELECT max(z.numero) FROM poliza z WHERE z.periodo = b.periodo AND z.tipo = CASE WHEN b.tipo = 'DE' THEN 'I' ELSE 'E' END), 0)
         + row_number() OVER (PARTITION BY b.periodo, b.tipo = 'DE' ORDER BY b.fecha, b.v) AS numero,
       CASE b.tipo WHEN 'DE' THEN '1101-01' WHEN 'CO' THEN '5301' ELSE '5402' END AS contra,
       CASE b.tipo WHEN 'DE' THEN 'DEPÓSITO DE EFECTIVO EN BANCO' WHEN 'CO' THEN 'COMISIÓN BANCARIA'
                   WHEN 'TR' THEN 'PAGO POR TRANSFERENCIA' ELSE 'PAGO CON CHEQUE' END AS concepto,
       CASE b.tipo WHEN 'DE' THEN 'CAJA POPULAR' WHEN 'CO' THEN 'BANCO'
                   ELSE (ARRAY['PAPELERÍA Y CONSUMIBLES SA', 'INMOBILIARIA DEL CENTRO', 'SERVICIOS DE LIMPIEZA MORELOS',
                               'TELEFONÍA DEL SUR', 'SEGUROS DEL CENTRO SA', 'COMERCIALIZADORA PEÑA'])[1 + b.v % 6] END AS beneficiario
  FROM gbanco b;

SET session_replication_role = replica;
INSERT INTO poliza (sucursal, serie, periodo, fecha, tipo, numero, numerointerno, tipointerno, concepto, estatus, fechaalta)
SELECT :sucursal, 'GZZ', g.periodo, g.fecha, g.tipopoliza, g.numero, g.numero, 'P', g.concepto || ' ' || g.v, 1,
       g.fecha + time '12:00' + (g.v % 300) * interval '1 second'
  FROM gbpol g
 ORDER BY g.fecha, g.v;

CREATE TEMP TABLE gbid AS
SELECT z.id AS poliza, g.* FROM poliza z JOIN gbpol g ON g.periodo = z.periodo AND g.tipopoliza = z.tipo AND g.numero = z.numero;

-- The bank line first (debited by a deposit, credited otherwise), then its counterpart.
INSERT INTO movipoliza (sucursal, periodo, poliza, cuenta, cargo, abono, referencia, concepto, origen)
SELECT :sucursal, g.periodo, g.poliza, l.cuenta, l.cargo, l.abono,
       CASE WHEN g.tipo = 'CH' THEN 'CH-' || lpad(g.cheque::text, 6, '0') ELSE 'REF ' || g.v END, g.concepto, 0
  FROM gbid g
 CROSS JOIN LATERAL (VALUES (1, g.banco, CASE WHEN g.tipo = 'DE' THEN g.importe ELSE 0 END,
                                         CASE WHEN g.tipo = 'DE' THEN 0 ELSE g.importe END),
                            (2, g.contra::char(40), CASE WHEN g.tipo = 'DE' THEN 0 ELSE g.importe END,
                                                    CASE WHEN g.tipo = 'DE' THEN g.importe ELSE 0 END)) l(n, cuenta, cargo, abono)
 ORDER BY g.poliza, l.n;

INSERT INTO movibanco (sucursal, serie, fecha, periodo, poliza, chequera, movcargo, movabono, conciliado, cheque,
                       referencia, nodocumento, beneficiario, tipo, fechaconciliado)
SELECT :sucursal, 'GZZ', g.fecha, g.periodo, g.poliza, g.chequera,
       CASE WHEN g.tipo = 'DE' THEN m.id ELSE 0 END, CASE WHEN g.tipo = 'DE' THEN 0 ELSE m.id END,
       CASE WHEN g.conciliado THEN 1 ELSE 0 END, g.cheque, 'REF ' || g.v,
       CASE WHEN g.tipo = 'CH' THEN 'CH-' || lpad(g.cheque::text, 6, '0') ELSE 'DOC ' || g.v END,
       g.beneficiario, g.tipo, CASE WHEN g.conciliado THEN g.fecha + 3 END
  FROM gbid g
  JOIN movipoliza m ON m.poliza = g.poliza AND m.cuenta = g.banco
 ORDER BY g.fecha, g.v;

UPDATE chequera ch SET nocheque = x.ultimo
  FROM (SELECT chequera, max(cheque) AS ultimo FROM movibanco GROUP BY chequera) x
 WHERE x.chequera = ch.id;

INSERT INTO consecutivopoliza (sucursal, tipo, ejercicio, mes, ultimo)
SELECT :sucursal, z.tipo, p.ejercicio, p.periodo, max(z.numero)
  FROM poliza z JOIN periodo p ON p.id = z.periodo GROUP BY z.tipo, p.ejercicio, p.periodo
ON CONFLICT (sucursal, tipo, ejercicio, mes) DO UPDATE SET ultimo = greatest(consecutivopoliza.ultimo, excluded.ultimo);
RESET session_replication_role;

\echo 'gen: cierre de periodos con los movimientos bancarios'
DO $$
DECLARE
  v_s integer := (SELECT id FROM public.sucursal WHERE clave = 'GRANDE');
  v_cerrados integer[] := ARRAY(SELECT clave FROM periodo WHERE sucursal = v_s AND estatus = 0 ORDER BY clave);
  v_k integer;
BEGIN
  -- Reopened from the last closed period to the first, then closed again in order.
  FOREACH v_k IN ARRAY ARRAY(SELECT c FROM unnest(v_cerrados) c ORDER BY c DESC) LOOP
    PERFORM pabreperiodo(v_s, v_k / 100, v_k % 100, 'GZZ');
  END LOOP;
  FOREACH v_k IN ARRAY v_cerrados LOOP
    PERFORM pcierraperiodo(v_s, v_k / 100, v_k % 100, 'GZZ');
  END LOOP;
END $$;
SET search_path = grande, public;
VACUUM (ANALYZE) chequera, movibanco, poliza, movipoliza, saldo, saldoresumen, periodo, consecutivopoliza;

-- What was written, free of ids: the same scale and seed must give it again.
SELECT md5(string_agg(x.t, ',' ORDER BY x.t)) AS huella
  FROM (SELECT format('%s|%s|%s|%s|%s|%s|%s|%s', ch.nocuenta, b.fecha, b.tipo, b.nodocumento, b.conciliado, z.tipo,
                      z.numero, m.cargo - m.abono) AS t
          FROM movibanco b JOIN chequera ch ON ch.id = b.chequera JOIN poliza z ON z.id = b.poliza
          JOIN movipoliza m ON m.id = b.movcargo + b.movabono) x \gset
\echo 'gen: huella de la tesorería' :huella
