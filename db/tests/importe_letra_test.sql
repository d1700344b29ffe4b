-- Amounts in words as Spanish writes them, accents included (DIECISÉIS, VEINTIÚN, VEINTIDÓS,
-- VEINTITRÉS, VEINTISÉIS), in the words every form fills and on the cheque, which says the same
-- between parentheses. The expected texts are written out here by hand, not derived.
BEGIN;
SELECT plan(25);

CREATE TEMP TABLE letra (importe numeric, palabras text);
INSERT INTO letra VALUES
  (16, 'DIECISÉIS PESOS 00/100 M.N.'),
  (17, 'DIECISIETE PESOS 00/100 M.N.'),
  (20, 'VEINTE PESOS 00/100 M.N.'),
  (21, 'VEINTIÚN PESOS 00/100 M.N.'),
  (22, 'VEINTIDÓS PESOS 00/100 M.N.'),
  (23, 'VEINTITRÉS PESOS 00/100 M.N.'),
  (24, 'VEINTICUATRO PESOS 00/100 M.N.'),
  (25, 'VEINTICINCO PESOS 00/100 M.N.'),
  (26, 'VEINTISÉIS PESOS 00/100 M.N.'),
  (27, 'VEINTISIETE PESOS 00/100 M.N.'),
  (32, 'TREINTA Y DOS PESOS 00/100 M.N.'),
  (36, 'TREINTA Y SEIS PESOS 00/100 M.N.'),
  (116.16, 'CIENTO DIECISÉIS PESOS 16/100 M.N.'),
  (222, 'DOSCIENTOS VEINTIDÓS PESOS 00/100 M.N.'),
  (16000, 'DIECISÉIS MIL PESOS 00/100 M.N.'),
  (21000, 'VEINTIÚN MIL PESOS 00/100 M.N.'),
  (23023, 'VEINTITRÉS MIL VEINTITRÉS PESOS 00/100 M.N.'),
  (1000000, 'UN MILLÓN DE PESOS 00/100 M.N.'),
  (26000000, 'VEINTISÉIS MILLONES DE PESOS 00/100 M.N.'),
  (21021021.21, 'VEINTIÚN MILLONES VEINTIÚN MIL VEINTIÚN PESOS 21/100 M.N.'),
  (22016000, 'VEINTIDÓS MILLONES DIECISÉIS MIL PESOS 00/100 M.N.');

-- The words the forms fill.
SELECT is(interno.fimporteletra(importe), palabras, format('%s in words', importe)) FROM letra;

-- The cheque: the same words between parentheses, every one of them.
SELECT is((SELECT count(*)::integer FROM letra
            WHERE interno.fimportechequeletra(importe) IS DISTINCT FROM '(' || palabras || ')'), 0,
          'the cheque writes each amount in the words of the forms');

-- The cheque printout of a movement, as the bank-movement list prints it.
\ir apoyo/sucursal_prueba.sql
SELECT tap.sucursalprueba(9072);
SELECT pabreperiodo(9072, 2050, 3, 'TST');
SELECT ichequera(9072, '1102-01', 'TAP-9072', 'BANCO DE PRUEBAS', '2050-03-01', 30000000.00, 0, 40, 0);
CREATE FUNCTION tap.cheque(p_importe numeric, p_documento text) RETURNS SETOF text LANGUAGE plpgsql AS $$
DECLARE
  v_poliza integer;
  v_movimiento bigint;
BEGIN
  -- The voucher first, then the movement on its bank line, as the bank-movement editor writes them.
  v_poliza := fregistrapoliza(9072, '2050-03-10', 'E', 'CHEQUE', 'TST',
                ARRAY[ROW('1102-01', 0, p_importe, '', '')::tpartidapoliza,
                      ROW('5301', p_importe, 0, '', '')::tpartidapoliza]);
  v_movimiento := imovibanco(0, 0, 0, 'TST', 0, '2050-03-10', 0, v_poliza,
                             (SELECT id FROM chequera WHERE nocuenta = 'TAP-9072'), 0,
                             (SELECT min(id) FROM movipoliza WHERE poliza = v_poliza AND cuenta = '1102-01'),
                             '', p_documento, 'BENEFICIARIO', 'CH');
  RETURN QUERY SELECT btrim(f.linea) FROM rformatocheque(v_movimiento) f;
END;
$$;
SELECT ok(EXISTS (SELECT 1 FROM tap.cheque(c.importe, c.documento) l WHERE l = c.palabras),
          format('the cheque of %s says %s', c.importe, c.palabras))
  FROM (VALUES (26, 'CH-000041', '(VEINTISÉIS PESOS 00/100 M.N.)'),
               (21021021.21, 'CH-000042', '(VEINTIÚN MILLONES VEINTIÚN MIL VEINTIÚN PESOS 21/100 M.N.)'))
       AS c(importe, documento, palabras);

-- A form: the loan application of a client whose latest loan is of 16,000 (the demo's) carries
-- its amount in words as a UTF-16 string; read back letter by letter.
CREATE FUNCTION pg_temp.utf16(p_hex text) RETURNS text LANGUAGE sql AS $$
  SELECT string_agg(chr(('x' || m[1])::bit(16)::integer), '' ORDER BY n)
    FROM regexp_matches(substr(p_hex, 5), '([0-9A-F]{4})', 'g') WITH ORDINALITY AS r(m, n);
$$;
SELECT is(pg_temp.utf16(substring(f.fdf FROM '/T \(montoletra\) /V <([0-9A-F]+)>')),
          'DIECISÉIS MIL PESOS 00/100 M.N.', 'the loan application writes 16,000 in words')
  FROM (SELECT l.cliente FROM prestamo l
         WHERE l.monto = 16000
           AND NOT EXISTS (SELECT 1 FROM prestamo q WHERE q.cliente = l.cliente
                             AND (q.fecha, q.prestamoid) > (l.fecha, l.prestamoid))
         ORDER BY l.prestamoid LIMIT 1) p
  CROSS JOIN LATERAL fsolicitudprestamoindividual(p.cliente, 1) f;

SELECT * FROM finish();
ROLLBACK;
