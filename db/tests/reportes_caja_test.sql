-- The cash count and the cash-desk reports over one teller's day registered through the real
-- engine: cash and transfer deposits, a withdrawal paid with change, a disbursement, a loan
-- payment with interest and IVA, a folio cancelled the same day and one of the day before
-- cancelled today. The count's identities hold, the earlier day's count does not move, the
-- analytic of the two days is the sum of their counts; then the filters, the statistics and the
-- statement.
BEGIN;
SELECT plan(43);

CREATE FUNCTION tap.al_confirmar_corte() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  SET CONSTRAINTS foliocaja_cierre, abonoamortizacion_bonificacion IMMEDIATE;
  SET CONSTRAINTS foliocaja_cierre, abonoamortizacion_bonificacion DEFERRED;
END;
$$;

DO $$ BEGIN
  PERFORM iproductopc('ZKA', '2101-01', '', '', '5101', '', '', 1, '', 'AHORRO CORTE', 1, 1, 1, 0, 0, 0, 2.0, 0, 0,
                      100, 0, 0, 0, '2101-02', '');
  PERFORM iproductoac('ZKP', '1301', '1401', '', '', '', '', '', '2301', '', '4101', '4103', '', '', '', '', '', '', '',
                      '', '', '', '', 0, 0, 3, 5, 1, '', 2, 'CREDITO CORTE', 36.0, 72.0, 2, 90, 1, 0, 0, 0.0, 0, 0, 0,
                      0, 0, 1, 1);
END $$;

-- Client 1's account and an approved loan promoted by PR1.
CREATE TEMP TABLE k (nombre text PRIMARY KEY, id bigint);
INSERT INTO k VALUES
  ('A', icontrato(1, 'ADM', 'ZKA', 0, 1, 'ADM', 0, 0, (current_date - 1)::text, (current_date - 1)::text, 0, 2, 0,
                  (current_date - 1)::text, 0, 0, 0, 1)),
  ('L', iprestamo('ZKP', 'GES', 'ADM', 1, 0, 1, 2, 1, 1, 1, 'ZKP-CORTE-1', 12, 36.0, 72.0, (current_date - 3)::text,
                  (current_date + 165)::text, (current_date + 11)::text, 0, 14, 0, 0, 0, 0.0, 650.0, 0, 0, '', 0, 0,
                  '', 0.0, 1, 0, 'PR1', 6000, (current_date - 5)::text, 990771, 4, '', '', ''));
CREATE FUNCTION pg_temp.k(p text) RETURNS bigint LANGUAGE sql AS $$ SELECT id FROM k WHERE nombre = p $$;

-- A folio of CJ1: its movements (DE/RE amount into A, DI the loan, AB instalment 1) and its
-- count lines (instrument, pieces), registered and closed. Returns the folio.
CREATE FUNCTION pg_temp.folio(p_fecha date, p_movs text[], p_importes numeric[], p_lineas numeric[][])
RETURNS bigint LANGUAGE plpgsql AS $$
DECLARE
  v_folio bigint := utransaccionid(1);
  v_a record;
  v_iva numeric;
  v_valor numeric;
BEGIN
  FOR i IN 1 .. cardinality(p_movs) LOOP
    CASE p_movs[i]
      WHEN 'DE' THEN PERFORM fdeposito(v_folio, 1, 0, pg_temp.k('A'), 'CJ1', p_fecha::text, 'ZKA', p_importes[i], 0,
                                       'DEPOSITO CORTE');
      WHEN 'RE' THEN PERFORM fretiro(v_folio, 1, 0, pg_temp.k('A'), 'CJ1', p_fecha::text, 'ZKA', p_importes[i], 0, '');
      WHEN 'DI' THEN PERFORM fdispersacredito(v_folio, 1, 0, pg_temp.k('A'), 'CJ1', p_fecha::text, '00', 0, 0,
                                              pg_temp.k('L'), 6000);
      WHEN 'AB' THEN
        SELECT * INTO v_a FROM amortizacion WHERE prestamoid = pg_temp.k('L') AND noamortizacion = 1;
        v_iva := round(v_a.interesnormal * 0.16, 4);
        PERFORM fabonoprestamo(v_folio, 1, 0, 0, pg_temp.k('L'), 'CJ1', p_fecha::text, v_a.capital, v_a.interesnormal,
                               0, v_iva, v_a.capital + v_a.interesnormal + round(v_iva, 2),
                               v_a.capital + v_a.interesnormal + round(v_iva, 2), 77);
        SELECT * INTO v_a FROM amortizacion WHERE prestamoid = pg_temp.k('L') AND noamortizacion = 1;
        PERFORM uamortizacion(v_a.amortizacionid, v_a.capital, v_a.interesnormal, 0, v_a.pagoiva, v_a.pagoivamoratorio,
                              0, 0);
    END CASE;
  END LOOP;
  FOR i IN 1 .. coalesce(array_length(p_lineas, 1), 0) LOOP
    v_valor := CASE WHEN p_lineas[i][1] = 15 THEN p_lineas[i][3]
                    ELSE (SELECT importe FROM instrumento WHERE id = p_lineas[i][1]::integer) END;
    PERFORM itabulacion(1, p_lineas[i][1]::integer, p_lineas[i][2], v_valor, p_lineas[i][2] * v_valor, '', '', '',
                        v_folio);
  END LOOP;
  PERFORM tap.al_confirmar_corte();
  RETURN v_folio;
END;
$$;

-- Yesterday: a cash deposit, and a transfer deposit that is cancelled today.
CREATE TEMP TABLE f (nombre text PRIMARY KEY, folio bigint);
INSERT INTO f VALUES ('Y1', pg_temp.folio(current_date - 1, '{DE}', '{500}', '{{2,1,0}}'));
INSERT INTO f VALUES ('Y2', pg_temp.folio(current_date - 1, '{DE}', '{300}', '{{15,1,300}}'));
-- Today: 1,000.00 in notes and 250.00 by transfer; 150.00 withdrawn against a note of 200 with 50
-- of change; the disbursement; the payment by transfer; a deposit cancelled at once.
INSERT INTO f VALUES ('T1', pg_temp.folio(current_date, '{DE,DE}', '{1000,250}', '{{2,2,0},{15,1,250}}'));
INSERT INTO f VALUES ('T2', pg_temp.folio(current_date, '{RE}', '{150}', '{{3,-1,0},{5,1,0}}'));
INSERT INTO f VALUES ('T3', pg_temp.folio(current_date, '{DI}', '{6000}', '{}'));
INSERT INTO f VALUES ('T4', pg_temp.folio(current_date, '{AB}', '{0}',
                                          ARRAY[[15, 1, (SELECT capital + interesnormal + round(interesnormal * 0.16, 2)
                                                           FROM amortizacion WHERE prestamoid = pg_temp.k('L')
                                                            AND noamortizacion = 1)]]));
INSERT INTO f VALUES ('T5', pg_temp.folio(current_date, '{DE}', '{200}', '{{3,1,0}}'));
CREATE FUNCTION pg_temp.f(p text) RETURNS bigint LANGUAGE sql AS $$ SELECT folio FROM f WHERE nombre = p $$;

-- Yesterday's count as it stood before today's cancellation of Y2.
CREATE TEMP TABLE ayer AS
  SELECT 'R' AS parte, to_jsonb(r) AS fila FROM rcortecajaresumen(1, (current_date - 1)::text, 'CJ1') r
  UNION ALL SELECT 'T', to_jsonb(t) FROM rcortecajatabulacion(1, (current_date - 1)::text, 'CJ1') t
  UNION ALL SELECT 'D', to_jsonb(d) FROM rcortecajadetalle(1, (current_date - 1)::text, 'CJ1') d;

INSERT INTO f VALUES ('C5', fcancelafolio(current_date::text, 'CJ1', pg_temp.f('T5'), 'ERROR DE CAPTURA', 'CJ1'));
INSERT INTO f VALUES ('C2', fcancelafolio((current_date - 1)::text, 'CJ1', pg_temp.f('Y2'), 'DEVOLUCION', 'CJ1'));

-- What the day's folios moved in the cash account, in the books of every branch the report reads
-- (for 0 every branch: the demo has two).
CREATE FUNCTION pg_temp.caja(p_sucursal integer, p_fecha date, p_serie text) RETURNS numeric
LANGUAGE plpgsql AS $$
DECLARE
  v_esquema text;
  v_parte numeric;
  v_total numeric := 0;
BEGIN
  FOREACH v_esquema IN ARRAY interno.fesquemasreporte(p_sucursal) LOOP
    EXECUTE format($q$SELECT coalesce(sum(m.cargo - m.abono), 0)
                        FROM %1$I.foliocaja x JOIN %1$I.movipoliza m ON m.poliza = x.poliza
                       WHERE x.fecha = $1 AND ($2 IN ('', '<TODOS>') OR x.serie = upper($2))
                         AND m.cuenta = (SELECT cuentacaja FROM %1$I.parametrocaja)$q$, v_esquema)
      INTO v_parte USING p_fecha, p_serie;
    v_total := v_total + v_parte;
  END LOOP;
  RETURN v_total;
END;
$$;

-- The day's identities, for yesterday and today, one branch and every branch, one series and all.
CREATE FUNCTION pg_temp.cuadre(p_sucursal integer, p_fecha date, p_serie text)
RETURNS TABLE (instrumentos numeric, resumen numeric, detalle numeric, caja numeric)
LANGUAGE sql AS $$
  SELECT (SELECT coalesce(sum(total), 0) FROM rcortecajatabulacion(p_sucursal, p_fecha::text, p_serie)),
         (SELECT coalesce(sum(saldo), 0) FROM rcortecajaresumen(p_sucursal, p_fecha::text, p_serie) WHERE tp <> 'DI'),
         (SELECT coalesce(sum(deposito - retiro), 0) FROM rcortecajadetalle(p_sucursal, p_fecha::text, p_serie)
           WHERE tp <> 'DI'),
         pg_temp.caja(p_sucursal, p_fecha, p_serie)
$$;
SELECT ok(c.instrumentos = c.resumen AND c.resumen = c.detalle AND c.detalle = c.caja,
          format('%s, %s, series %s: instruments %s = summary %s = detail %s = cash account %s', x.sucursal,
                 CASE WHEN x.fecha = current_date THEN 'today' ELSE 'yesterday' END, quote_literal(x.serie),
                 c.instrumentos, c.resumen, c.detalle, c.caja))
  FROM (VALUES (1, current_date, 'CJ1'), (1, current_date - 1, 'CJ1'), (0, current_date, ''),
               (1, current_date, '<TODOS>'), (1, current_date, 'cj1')) AS x(sucursal, fecha, serie)
 CROSS JOIN LATERAL pg_temp.cuadre(x.sucursal, x.fecha, x.serie) c;

-- Today's folios of the fixture in the count: amounts, signs and kinds.
SELECT results_eq(
  format($q$SELECT tp, folio, deposito, retiro, interes > 0, iva > 0, total, left(concepto, 25)
              FROM rcortecajadetalle(1, current_date::text, 'CJ1')
             WHERE folio::bigint IN (%s) ORDER BY folio::bigint, tp$q$,
         (SELECT string_agg(folio::text, ',') FROM f WHERE nombre LIKE 'T%' OR nombre LIKE 'C%')),
  format($q$VALUES ('DE', '%1$s', 1000.00, 0.00, false, false, 1000.00, 'DEPOSITO CORTE'),
                   ('DE', '%1$s', 250.00, 0.00, false, false, 250.00, 'DEPOSITO CORTE'),
                   ('RE', '%2$s', 0.00, 150.00, false, false, -150.00, ''),
                   ('DI', '%3$s', 6000.00, 0.00, false, false, 6000.00, 'DISPERSION DEL PRESTAMO Z'),
                   ('AB', '%4$s', %5$s, 0.00, true, true, %5$s, 'ABONO AL PRESTAMO ZKP-COR'),
                   ('DE', '%6$s', 200.00, 0.00, false, false, 200.00, 'DEPOSITO CORTE'),
                   ('DE', '%7$s', -200.00, 0.00, false, false, -200.00, 'CANCELACION DEL FOLIO ' || '%6$s'),
                   ('DE', '%8$s', -300.00, 0.00, false, false, -300.00, 'CANCELACION DEL FOLIO ' || '%9$s')$q$,
         pg_temp.f('T1'), pg_temp.f('T2'), pg_temp.f('T3'), pg_temp.f('T4'),
         (SELECT total FROM abono WHERE folio = pg_temp.f('T4')), pg_temp.f('T5'), pg_temp.f('C5'), pg_temp.f('C2'),
         pg_temp.f('Y2')),
  'each movement once under its folio; a cancellation takes the cancelled rows back under the cancelling folio');
SELECT is((SELECT interes + moratorio + iva + (SELECT capital FROM abono WHERE folio = pg_temp.f('T4'))
             FROM rcortecajadetalle(1, current_date::text, 'CJ1') WHERE folio = pg_temp.f('T4')::text),
          (SELECT total FROM abono WHERE folio = pg_temp.f('T4')),
          'the payment''s interest, moratory and IVA are its split');
SELECT is((SELECT count(*)::int FROM rcortecajadetalle(1, current_date::text, 'CJ1') d
            JOIN foliocaja x ON x.folio = d.folio::bigint
            JOIN poliza z ON z.id = x.poliza
           WHERE d.poliza <> z.tipo || z.numero),
          0, 'every row carries its folio''s voucher');
SELECT results_eq(
  $$SELECT instrumento, cantidad, total FROM rcortecajatabulacion(1, current_date::text, 'CJ1')
     WHERE instrumento IN ('BILLETE DE 500', 'BILLETE DE 50')$$,
  $$SELECT i.nombre::text, sum(t.cantidad), sum(t.importe) FROM tabulacion t JOIN instrumento i ON i.id = t.instrumento
     JOIN foliocaja x ON x.folio = t.transaccion
     WHERE x.fecha = current_date AND x.serie = 'CJ1' AND i.nombre IN ('BILLETE DE 500', 'BILLETE DE 50')
     GROUP BY i.id, i.nombre ORDER BY i.id$$,
  'pieces and amount per instrument, received less paid out');
SELECT is((SELECT row(deposito, retiro, saldo)::text FROM rcortecajaresumen(1, current_date::text, 'CJ1') WHERE tp = 'DI'),
          (SELECT row(sum(deposito), 0.00, sum(deposito))::text FROM movimiento m JOIN foliocaja x ON x.folio = m.folio
            WHERE x.fecha = current_date AND x.serie = 'CJ1' AND m.tipo = 'DI' AND x.foliocancelado IS NULL),
          'the disbursements are one kind of their own');

-- Yesterday's count does not move when one of its folios is cancelled today.
SELECT set_eq($$SELECT parte, fila FROM ayer$$,
              $$SELECT 'R', to_jsonb(r) FROM rcortecajaresumen(1, (current_date - 1)::text, 'CJ1') r
                UNION ALL SELECT 'T', to_jsonb(t) FROM rcortecajatabulacion(1, (current_date - 1)::text, 'CJ1') t
                UNION ALL SELECT 'D', to_jsonb(d) FROM rcortecajadetalle(1, (current_date - 1)::text, 'CJ1') d$$,
              'an earlier day''s count never changes');

-- The analytic of a range is the sum of its days.
SELECT set_eq(
  $$SELECT tp, descripcion, deposito, retiro, saldo FROM ranaliticomovsresumen(1, (current_date - 1)::text, current_date::text, 'CJ1')$$,
  $$SELECT tp, min(descripcion) AS d, sum(deposito) AS de, sum(retiro) AS re, sum(saldo) AS sa
      FROM (SELECT * FROM rcortecajaresumen(1, (current_date - 1)::text, 'CJ1')
            UNION ALL SELECT * FROM rcortecajaresumen(1, current_date::text, 'CJ1')) d GROUP BY tp$$,
  'the summary of two days is the sum of their summaries');
SELECT set_eq(
  $$SELECT instrumento, cantidad, total FROM ranaliticomovstabulacion(1, (current_date - 1)::text, current_date::text, 'CJ1')$$,
  $$SELECT instrumento, sum(cantidad) AS c, sum(total) AS t
      FROM (SELECT * FROM rcortecajatabulacion(1, (current_date - 1)::text, 'CJ1')
            UNION ALL SELECT * FROM rcortecajatabulacion(1, current_date::text, 'CJ1')) d GROUP BY instrumento$$,
  'and so are the instruments');
SELECT results_eq(
  $$SELECT * FROM ranaliticomovsdetalle(1, (current_date - 1)::text, current_date::text, 'CJ1')$$,
  $$SELECT tp, clave, serie, folio, factura, poliza, deposito, retiro, interes, moratorio, iva, isr, ide, total
      FROM (SELECT 1 AS dia, * FROM rcortecajadetalle(1, (current_date - 1)::text, 'CJ1')
            UNION ALL SELECT 2, * FROM rcortecajadetalle(1, current_date::text, 'CJ1')) d$$,
  'and the detail is theirs one after the other');
SELECT throws_ok($$SELECT * FROM ranaliticomovsdetalle(1, current_date::text, (current_date - 1)::text, '')$$, 'P0001',
                 format('La fecha inicial (%s) es posterior a la final (%s)', to_char(current_date, 'DD/MM/YYYY'),
                        to_char(current_date - 1, 'DD/MM/YYYY')),
                 'a range the other way round is refused');

-- The previous remittance: always one row.
SELECT is((SELECT remesa FROM fremesaanterior(1, (current_date + 1)::text, 'CJ1')),
          (SELECT sum(total) FROM rcortecajatabulacion(1, current_date::text, 'CJ1')
            WHERE instrumento NOT IN ('TRANSFERENCIA', 'CHEQUE')),
          'the remittance is the notes and coins of the series'' last earlier day');
SELECT results_eq($$SELECT * FROM fremesaanterior(1, current_date::text, 'ZZ9')$$, $$VALUES (0.00::numeric)$$,
                  'a series without an earlier day remits 0.00');

-- A second branch whose schema holds one folio of today: branch 0 reads both.
CREATE SCHEMA tap_corte;
CREATE TABLE tap_corte.version_esquema (version text PRIMARY KEY);
CREATE TABLE tap_corte.foliocaja (LIKE centro.foliocaja INCLUDING DEFAULTS);
CREATE TABLE tap_corte.movimiento (LIKE centro.movimiento INCLUDING DEFAULTS);
CREATE TABLE tap_corte.abono (LIKE centro.abono INCLUDING DEFAULTS);
CREATE TABLE tap_corte.tabulacion (LIKE centro.tabulacion INCLUDING DEFAULTS);
CREATE TABLE tap_corte.poliza (LIKE centro.poliza INCLUDING DEFAULTS);
CREATE TABLE tap_corte.cliente (LIKE centro.cliente INCLUDING DEFAULTS);
CREATE TABLE tap_corte.prestamo (LIKE centro.prestamo INCLUDING DEFAULTS);
CREATE TABLE tap_corte.contrato (LIKE centro.contrato INCLUDING DEFAULTS);
CREATE TABLE tap_corte.autorizacion (LIKE centro.autorizacion INCLUDING DEFAULTS);
CREATE TABLE tap_corte.grupo (LIKE centro.grupo INCLUDING DEFAULTS);
INSERT INTO tap_corte.foliocaja (folio, sucursal, serie, fecha, clienteid, poliza, estatus)
VALUES (1, 96, 'CJ1', current_date, 0, 0, 1), (2, 96, 'CJ1', current_date, 0, 0, 0);
INSERT INTO tap_corte.movimiento (movimientoid, folio, serie, fecha, tipo, clienteid, contratoid, producto, cuenta, deposito,
                                  retiro, saldo)
VALUES (1, 1, 'CJ1', current_date, 'DE', 0, 1, 'ZKA', '2101-01', 75.25, 0, 75.25),
       (2, 2, 'CJ1', current_date, 'DE', 0, 1, 'ZKA', '2101-01', 10, 0, 85.25);
INSERT INTO tap_corte.tabulacion (id, sucursal, instrumento, cantidad, valor, importe, transaccion)
VALUES (1, 96, 15, 1, 75.25, 75.25, 1), (2, 96, 15, 1, 10, 10, 2);
INSERT INTO tap_corte.contrato (contratoid, sucursalid, promotor, producto, clienteid, nocontrato, fecha, vencimiento,
                                ultimopagointeres, estatus, saldo)
VALUES (1, 96, 'PR1', 'ZKA', 1, 1, current_date, current_date, current_date, 1, 85.25);
INSERT INTO tap_corte.autorizacion (autorizacionid, prestamoid, serie, fecha, motivo, clave)
VALUES (1, 0, 'ADM', current_date, 'OTRA SUCURSAL', 'X1');
INSERT INTO sucursal (id, estado, municipio, colonia, nombre, esquema, homoclave) OVERRIDING SYSTEM VALUE
SELECT 96, 17, 17007, 65, 'PRUEBA CORTE', 'tap_corte', 'P96' WHERE NOT EXISTS (SELECT 1 FROM sucursal WHERE id = 96);
GRANT USAGE ON SCHEMA tap_corte TO zafre_owner;
GRANT SELECT ON ALL TABLES IN SCHEMA tap_corte TO zafre_owner;

-- The filters, one case a row: what each report gives for each choice.
CREATE TEMP TABLE filtro (caso text, consulta text, esperado text);
INSERT INTO filtro VALUES
  ('branch 0 adds the other branch''s deposits',
   $$SELECT sum(deposito) FROM rcortecajaresumen(0, current_date::text, 'CJ1') WHERE tp = 'ZKA'$$,
   $$SELECT sum(deposito) + 85.25 FROM rcortecajaresumen(1, current_date::text, 'CJ1') WHERE tp = 'ZKA'$$),
  ('the other branch alone',
   $$SELECT count(*) FROM rcortecajadetalle(96, current_date::text, '')$$, $$SELECT 2$$),
  ('an empty series is every series',
   $$SELECT count(*) FROM rcortecajadetalle(1, current_date::text, '')$$,
   $$SELECT sum((SELECT count(*) FROM rcortecajadetalle(1, current_date::text, s.serie)))
       FROM (SELECT DISTINCT serie::text FROM foliocaja WHERE fecha = current_date) s$$),
  ('a series in lower case is that series',
   $$SELECT count(*) FROM rcortecajadetalle(1, current_date::text, 'cj1')$$,
   $$SELECT count(*) FROM rcortecajadetalle(1, current_date::text, 'CJ1')$$),
  ('folios in force',
   format($$SELECT string_agg(folio::text, ',' ORDER BY folio) FROM rfolios(1, (current_date - 1)::text, current_date::text, 'CJ1', 1)
            WHERE folio IN (%s)$$, (SELECT string_agg(folio::text, ',') FROM f)),
   format($$SELECT %L$$, (SELECT string_agg(folio::text, ',' ORDER BY folio) FROM f WHERE nombre NOT IN ('Y2', 'T5')))),
  ('cancelled folios, with the cancellation''s concept',
   $$SELECT string_agg(concepto, ',' ORDER BY folio) FROM rfolios(1, (current_date - 1)::text, current_date::text, 'cj1', 2)
      WHERE fecha >= current_date - 1 AND concepto IN ('DEVOLUCION', 'ERROR DE CAPTURA')$$,
   $$SELECT 'DEVOLUCION,ERROR DE CAPTURA'$$),
  ('any other status is every folio',
   $$SELECT count(*) FROM rfolios(1, (current_date - 1)::text, current_date::text, 'CJ1', -1)$$,
   $$SELECT count(*) FROM foliocaja WHERE fecha BETWEEN current_date - 1 AND current_date AND serie = 'CJ1' AND poliza IS NOT NULL$$),
  ('a folio''s amount is the net it counted',
   format($$SELECT string_agg(monto::text, ',' ORDER BY folio) FROM rfolios(1, current_date::text, current_date::text, '', 0)
            WHERE folio IN (%s, %s, %s)$$, pg_temp.f('T1'), pg_temp.f('T2'), pg_temp.f('T3')),
   $$SELECT '1250.00,-150.00,0'$$),
  ('branch 0 lists the other branch''s folios too',
   $$SELECT count(*) FROM rfolios(0, current_date::text, current_date::text, 'CJ1', 2)$$,
   $$SELECT count(*) + 1 FROM rfolios(1, current_date::text, current_date::text, 'CJ1', 2)$$),
  ('authorisations of the loans of a promoter',
   format($$SELECT string_agg(concat_ws('/', clave, prestamo, ordinario, retiro, motivo, autorizo), ',')
              FROM rautorizaciones(1, current_date::text, current_date::text, 'pr1') WHERE prestamo = 'ZKP-CORTE-1'$$),
   $$SELECT 'CEN000001/ZKP-CORTE-1/40.00/SI/PRUEBA CORTE/ADM'$$),
  ('another promoter''s authorisations are left out',
   $$SELECT count(*) FROM rautorizaciones(1, current_date::text, current_date::text, 'PR2') WHERE prestamo = 'ZKP-CORTE-1'$$,
   $$SELECT 0$$),
  ('every promoter for <TODOS> and for nothing chosen',
   $$SELECT (SELECT count(*) FROM rautorizaciones(1, current_date::text, current_date::text, '<TODOS>'))
            - (SELECT count(*) FROM rautorizaciones(1, current_date::text, current_date::text, ''))$$, $$SELECT 0$$),
  ('authorisations dated out of the range are left out',
   $$SELECT count(*) FROM rautorizaciones(1, (current_date + 1)::text, (current_date + 9)::text, '')$$, $$SELECT 0$$),
  ('branch 0 lists the other branch''s authorisations',
   $$SELECT count(*) FROM rautorizaciones(0, current_date::text, current_date::text, '') WHERE motivo = 'OTRA SUCURSAL'$$,
   $$SELECT 1$$),
  ('an authorisation without a loan names the client of the movement it was used on',
   $$SELECT string_agg(concat_ws('/', clave, prestamo, grupo, retiro), ',')
       FROM rautorizaciones(1, current_date::text, current_date::text, '') WHERE motivo = 'SIN PRESTAMO'$$,
   $$SELECT 'CEN000001///NO'$$);
INSERT INTO autorizacion (prestamoid, serie, fecha, interesnormal, permiteretiro, motivo, clave)
VALUES (pg_temp.k('L'), 'ADM', current_date, 40, 1, 'PRUEBA CORTE', 'ZKCORTE1');
INSERT INTO autorizacion (prestamoid, serie, fecha, motivo, clave, movimientoid)
SELECT 0, 'ADM', current_date, 'SIN PRESTAMO', 'ZKCORTE2', max(movimientoid) FROM movimiento WHERE folio = pg_temp.f('T1');
CREATE FUNCTION pg_temp.valor(p_consulta text) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
  v text;
BEGIN
  EXECUTE p_consulta INTO v;
  RETURN v;
END;
$$;
SELECT is(pg_temp.valor(consulta), pg_temp.valor(esperado), caso) FROM filtro;

-- A folio in force is named by what it moved, each kind once and in alphabetical order: today's
-- folios of one kind, and one of the other branch a month ago with two deposits, an investment and
-- a loan payment.
INSERT INTO tap_corte.foliocaja (folio, sucursal, serie, fecha, clienteid, poliza, estatus)
VALUES (3, 96, 'CJ2', current_date - 30, 0, 0, 1);
INSERT INTO tap_corte.movimiento (movimientoid, folio, serie, fecha, tipo, clienteid, contratoid, producto, cuenta, deposito,
                                  retiro, saldo)
VALUES (3, 3, 'CJ2', current_date - 30, 'IN', 0, 2, 'ZKA', '2101-01', 0, 10, 0),
       (4, 3, 'CJ2', current_date - 30, 'DE', 0, 2, 'ZKA', '2101-01', 5, 0, 5),
       (5, 3, 'CJ2', current_date - 30, 'DE', 0, 2, 'ZKA', '2101-01', 5, 0, 10);
INSERT INTO tap_corte.abono (abonoid, folio, serie, fecha, clienteid, prestamoid, estatusprestamo, capital, interesnormal,
                             interesmoratorio, iva, total, pagado)
VALUES (1, 3, 'CJ2', current_date - 30, 0, 1, 3, 10, 0, 0, 0, 10, '{}');
SELECT results_eq(
  format($q$SELECT concepto FROM rfolios(96, (current_date - 30)::text, (current_date - 30)::text, '', 1)
            UNION ALL
            SELECT concepto FROM (SELECT concepto FROM rfolios(1, current_date::text, current_date::text, 'CJ1', 1)
                                   WHERE folio IN (%s) ORDER BY folio) t$q$,
         (SELECT string_agg(folio::text, ',') FROM f WHERE nombre IN ('T1', 'T2', 'T3', 'T4'))),
  $$VALUES ('ABONO Y DEPOSITO Y INVERSION'), ('DEPOSITO'), ('RETIRO'), ('DISPERSION'), ('ABONO')$$,
  'a folio''s concept names each kind it moved once, alphabetically');

-- The statistics at today total the contracts' kept balances; at yesterday, the balances then.
SELECT results_eq(
  $$SELECT registros, saldo FROM restadistico_ctas(1, current_date::text) WHERE producto = 'ZKA'$$,
  $$SELECT count(*), sum(saldo) FROM contrato WHERE producto = 'ZKA'$$,
  'today: the contracts in force and their balances');
SELECT is((SELECT sum(saldo) FROM restadistico_ctas(1, current_date::text)),
          (SELECT sum(saldo) FROM contrato WHERE fecha <= current_date),
          'today''s statistics total every contract''s balance');
SELECT results_eq(
  $$SELECT registros, saldo FROM restadistico_ctas(1, (current_date - 1)::text) WHERE producto = 'ZKA'$$,
  $$VALUES (1::bigint, 800.00::numeric)$$,
  'yesterday: the balance after yesterday''s last movement, whatever came after');
SELECT is((SELECT saldo FROM restadistico_ctas(0, current_date::text) WHERE producto = 'ZKA'),
          (SELECT sum(saldo) + 85.25 FROM contrato WHERE producto = 'ZKA'), 'branch 0 adds the other branch');

-- The account statement: each product's closing is its opening plus deposits less withdrawals.
SELECT ok(bool_and(r.final = r.inicial + r.depositos - r.retiros), 'closing = opening + deposits - withdrawals')
  FROM (SELECT DISTINCT btrim(clave) AS clave FROM cliente WHERE id IN (1, 6, 7, 8)) c
 CROSS JOIN LATERAL interno.redo_ctarama('centro', c.clave, date_trunc('month', current_date)::date,
                                         (date_trunc('month', current_date) + interval '1 month')::date - 1) r
 WHERE r.producto IS NOT NULL;
SELECT results_eq(
  $$SELECT producto, inicial, depositos, retiros, final
      FROM interno.redo_ctarama('centro', 'CEN000001', current_date, current_date) WHERE producto = 'ZKA'$$,
  $$VALUES ('ZKA', 800.00, 1000.00 + 250.00 + 6000.00 + 200.00, 150.00 + 200.00 + 300.00, 7600.00)$$,
  'the day''s movements of the product, the cancellations'' reversals among them, between its two balances');
SELECT ok(fdf LIKE '%FDF-1.2%' AND fdf LIKE '%' || interno.fcadenafdf('INÉS SÁNCHEZ ORDÓÑEZ') || '%'
          AND fdf LIKE '%' || interno.fcadenafdf('ZKA AHORRO CORTE') || '%',
          'the statement''s form carries the accented name and the product')
  FROM redo_cta(1, 'CEN000001', extract(year FROM current_date)::int, extract(month FROM current_date)::int);
SELECT throws_ok($$SELECT * FROM redo_cta(1, 'CEN000001', 2026, 13)$$, 'P0001',
                 'El periodo 13 no es un mes: escriba un número de 1 a 12', 'a period that is not a month');
SELECT throws_ok($$SELECT * FROM redo_cta(1, 'NOEXISTE', 2026, 7)$$, 'P0001', 'No existe el cliente con clave NOEXISTE',
                 'a key nobody has');

-- Who may ask: the cashier holds the cash desk's modules, a promoter none of them.
CREATE FUNCTION pg_temp.como_promotor1_1() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  PERFORM * FROM public.rcortecajaresumen(1, current_date::text, '');
  PERFORM set_config('prueba.corte', 'sin error', true);
EXCEPTION WHEN OTHERS THEN
  PERFORM set_config('prueba.corte', SQLERRM, true);
END
$$;
SET LOCAL SESSION AUTHORIZATION "PROMOTOR1";
SELECT pg_temp.como_promotor1_1() \g /dev/null
RESET SESSION AUTHORIZATION;
SELECT is(current_setting('prueba.corte'), 'permission denied for function rcortecajaresumen',
          'the count asks for its module');

SELECT * FROM finish();
ROLLBACK;
