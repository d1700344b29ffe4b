-- The cash of a withdrawal is what the folio's count paid out for it, whatever the writer was
-- given (the cash desk's window sends none): the notes and coins counted out less those counted
-- in, never transfers or cheques, given to the folio's withdrawals in their order. The prevention
-- reports, which read that cash, then see a withdrawal paid in cash.
BEGIN;
SELECT plan(10);

\ir apoyo/sucursal_prueba.sql
SELECT tap.sucursalprueba(9003);

\ir apoyo/folios.sql

-- A savings product without a least balance nor authorisations, and a contract of demo client 1
-- holding 200,000.00 deposited by transfer.
SELECT iproductopc('ZRE', '2101-01', '', '', '5101', '', '', 1, '', 'AHORRO RETIROS EFECTIVO', 1, 1, 1, 0, 0, 0, 2.0, 0,
                   0, 0, 0, 0, 0, '2101-02', '') \g /dev/null
CREATE TEMP TABLE k AS
SELECT icontrato(1, 'ADM', 'ZRE', 0, 1, 'ADM', 0, 0, current_date::text, current_date::text, 0, 2, 0,
                 current_date::text, 0, 0, 0, 1)::integer AS contrato;
DO $$
DECLARE
  v_folio bigint := utransaccionid(1);
BEGIN
  PERFORM fdeposito(v_folio, 1, 0, (SELECT contrato FROM k), 'CJ1', current_date::text, 'ZRE', 200000, 0, 'FONDEO');
  PERFORM itabulacion(1, 15, 1, 200000, 200000, 'SPEI', '', '', v_folio);
  PERFORM tap.al_confirmar();
END $$;

-- Each case is one folio: its movements (RE withdrawal, DE deposit: amount and the cash part the
-- writer is given) and its count lines (instrument, count: above 0 received, below 0 paid out;
-- value), then the cash each withdrawal must hold, in order.
CREATE TEMP TABLE caso (caso integer, nombre text, movimientos text[], importes numeric[], efectivos numeric[],
                        instrumentos integer[], cantidades numeric[], valores numeric[], esperado numeric[]);
INSERT INTO caso VALUES
  (1, '25,000.00 paid in notes of 1,000',            '{RE}', '{25000}', '{0}',   '{1}',     '{-25}',    '{1000}',       '{25000}'),
  (2, '300.00 paid with two notes of 200, 100 back', '{RE}', '{300}',   '{0}',   '{3,4}',   '{-2,1}',   '{200,100}',    '{300}'),
  (3, '2,000.00 paid by cheque',                     '{RE}', '{2000}',  '{0}',   '{16}',    '{-1}',     '{2000}',       '{0}'),
  (4, '3,000.00: a cheque of 2,000 and one note',    '{RE}', '{3000}',  '{0}',   '{16,1}',  '{-1,-1}',  '{2000,1000}',  '{1000}'),
  (5, 'two withdrawals, 1,200 in notes, 300 by transfer',
                                                     '{RE,RE}', '{1000,500}', '{0,0}', '{1,3,15}', '{-1,-1,-1}', '{1000,200,300}',
                                                                                                                 '{1000,200}'),
  (6, 'a deposit kept back from a withdrawal',       '{DE,RE}', '{5000,25000}', '{0,0}', '{1}', '{-20}',   '{1000}',       '{20000}'),
  (7, 'the writer given cash, paid by transfer',     '{RE}', '{400}',   '{400}', '{15}',    '{-1}',     '{400}',        '{0}');

CREATE FUNCTION pg_temp.registra(p caso) RETURNS bigint LANGUAGE plpgsql AS $$
DECLARE
  v_folio bigint := utransaccionid(1);
BEGIN
  FOR i IN 1 .. cardinality(p.movimientos) LOOP
    IF p.movimientos[i] = 'RE' THEN
      PERFORM fretiro(v_folio, 1, 0, (SELECT contrato FROM k), 'CJ1', current_date::text, 'ZRE', p.importes[i],
                      p.efectivos[i], 'CASO ' || p.caso);
    ELSE
      PERFORM fdeposito(v_folio, 1, 0, (SELECT contrato FROM k), 'CJ1', current_date::text, 'ZRE', p.importes[i],
                        p.efectivos[i], 'CASO ' || p.caso);
    END IF;
  END LOOP;
  FOR i IN 1 .. cardinality(p.instrumentos) LOOP
    PERFORM itabulacion(1, p.instrumentos[i], p.cantidades[i], p.valores[i], p.cantidades[i] * p.valores[i], '', '', '',
                        v_folio);
  END LOOP;
  PERFORM tap.al_confirmar();
  RETURN v_folio;
END;
$$;
CREATE TEMP TABLE hecho AS SELECT c.caso, pg_temp.registra(c) AS folio FROM caso c ORDER BY c.caso;

SELECT is((SELECT array_agg(m.efectivo ORDER BY m.movimientoid) FROM movimiento m
            WHERE m.folio = h.folio AND m.tipo = 'RE'), c.esperado, c.nombre)
  FROM caso c JOIN hecho h USING (caso) ORDER BY c.caso;

-- The regulator's reports: the 25,000.00 withdrawal (some 1,400 dollars) is a relevant operation
-- above 1,000 dollars, a withdrawal (02); the one paid by cheque is none.
SELECT is((SELECT array_agg(r.monto ORDER BY r.monto::numeric) FROM ropr(1, current_date::text, current_date::text, 1000) r
            WHERE r.tipooperacion = '02'
              AND r.cuenta = (SELECT c.nocontrato::text FROM contrato c WHERE c.contratoid = (SELECT contrato FROM k))),
          ARRAY['20000.00', '25000.00']::text[],
          'the relevant operations report lists the withdrawals paid in cash above 1,000 dollars');
SELECT is((SELECT count(*)::int FROM interno.foperacionespld(1, current_date, current_date) o
            WHERE o.folio IN (SELECT folio FROM hecho WHERE caso IN (3, 7))),
          0, 'a withdrawal paid by cheque or transfer is no cash operation');
SELECT is((SELECT sum(o.monto) FROM interno.foperacionespld(1, current_date, current_date) o
            WHERE o.tipooperacion = '02' AND o.folio IN (SELECT folio FROM hecho)),
          25000 + 300 + 1000 + 1000 + 200 + 20000.00, 'the cash operations carry each withdrawal''s cash');

SELECT * FROM finish();
ROLLBACK;
