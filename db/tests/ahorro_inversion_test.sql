-- Where a settled investment's money goes, and who may have a contract: the product editor keeps
-- an investment out of the yield products, the settlement never pays into an investment (the one
-- it settles above all) whatever a product says, and a removed client or another branch's id
-- opens no contract. Every refusal writes nothing.
BEGIN;
SELECT plan(16);

UPDATE sucursal SET tasaisr = 0, exentoisr = 0 WHERE id = 1;
DO $$ BEGIN
  PERFORM iproductopc('ZR1', '2101-01', '', '', '', '', '', 1, '', 'AHORRO DE RENDIMIENTO', 1, 1, 1, 0, 0, 0, 2, 0, 0,
                      0, 0, 0, 0, '', '');
  PERFORM iproductopc('ZR2', '2102-01', '', '', '5102', '', '', 2, 'ZR1', 'INVERSION QUE PAGA AL AHORRO', 0, 1, 0, 0, 0,
                      0, 6.5, 0, 0, 0, 0, 90, 0, '', '');
  PERFORM iproductopc('ZR3', '2102-01', '', '', '5102', '', '', 2, '', 'INVERSION SIN RENDIMIENTO', 0, 1, 0, 0, 0, 0,
                      6.5, 0, 0, 0, 0, 90, 0, '', '');
END $$;

-- A product as the product editor sends it, with its classification and yield product.
CREATE FUNCTION pg_temp.producto(p_alta boolean, p_clave text, p_clasificacion integer, p_rendimiento text)
RETURNS text LANGUAGE sql AS $$
  SELECT CASE WHEN p_alta
    THEN iproductopc(p_clave, '2102-01', '', '', '5102', '', '', p_clasificacion, p_rendimiento, 'PRODUCTO ' || p_clave,
                     0, 1, 0, 0, 0, 0, 6.5, 0, 0, 0, 0, 90, 0, '', '')
    ELSE uproductopc(p_clave, '2102-01', '', '', '5102', '', '', p_clasificacion, p_rendimiento, 'PRODUCTO ' || p_clave,
                     0, 1, 0, 0, 0, 0, 6.5, 0, 0, 0, 0, 90, 0, '', '') END;
$$;

-- An investment of client 1 of 90 days at 6.5 % maturing today, funded at the cash desk.
CREATE FUNCTION pg_temp.inversion(p_producto text, p_monto numeric) RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_id integer;
BEGIN
  v_id := icontrato(1, 'ADM', p_producto, 0, 1, 'ADM', 0, 0, (current_date - 90)::text, current_date::text, p_monto,
                    6.5, 1, (current_date - 90)::text, 0, 90, 0, 4);
  PERFORM fdeposito(utransaccionid(1), 1, 0, v_id, 'ADM', (current_date - 90)::text, p_producto, p_monto, p_monto);
  RETURN v_id;
END;
$$;
-- Settles it with the server's own figures, into savings.
CREATE FUNCTION pg_temp.liquida(p_id integer) RETURNS bigint LANGUAGE sql AS $$
  SELECT fretiroinversion('CEN000001', c.contratoid, 'ADM', to_char(current_date, 'DD/MM/YYYY'), c.producto, c.saldo,
                          r.neto, r.isr, c.vencimiento - c.ultimopagointeres, 0)
    FROM contrato c JOIN productop p ON p.clave = c.producto
   CROSS JOIN LATERAL interno.frendimientoplazo(c.sucursalid, c.saldo, c.tasa, c.vencimiento - c.ultimopagointeres,
                                                p.aplicaisr, true) r
   WHERE c.contratoid = p_id;
$$;

-- Investments of products whose yield product is one the editor now refuses, as an older
-- installation may hold them: ZR4 names itself, ZR5 names ZR3 (client 1 holds an active ZR3).
INSERT INTO productop (clave, ctapasivo, ctaisr, ctaide, ctaintpagado, ctaordendeudor, ctaordenacreedor, clasificacion,
                       rendimiento, descripcion, manejasaldo, aceptadepositos, aceptaretiros, aplicaide, aplicaisr,
                       manejacuentaorden, tasainteres, plazoinicial, plazofinal, montoinicial, montofinal, plazodefault,
                       retirorendimientomensual, ctaintdevengado, ctaintdevnopagado)
SELECT c.clave, p.ctapasivo, p.ctaisr, p.ctaide, p.ctaintpagado, p.ctaordendeudor, p.ctaordenacreedor, 2, c.rendimiento,
       c.clave, p.manejasaldo, p.aceptadepositos, p.aceptaretiros, p.aplicaide, p.aplicaisr, p.manejacuentaorden,
       p.tasainteres, p.plazoinicial, p.plazofinal, p.montoinicial, p.montofinal, p.plazodefault,
       p.retirorendimientomensual, p.ctaintdevengado, p.ctaintdevnopagado
  FROM productop p, (VALUES ('ZR4', 'ZR4'), ('ZR5', 'ZR3')) AS c(clave, rendimiento)
 WHERE p.clave = 'ZR3';
CREATE TEMP TABLE inv AS
  SELECT pg_temp.inversion('ZR4', 5000) AS propia, pg_temp.inversion('ZR3', 2000) AS otra,
         pg_temp.inversion('ZR5', 3000) AS ajena, pg_temp.inversion('ZR2', 4000) AS buena;

-- What the writers write, before the refusals.
CREATE TEMP VIEW escrito AS
  SELECT (SELECT count(*) FROM productop) AS productos,
         (SELECT string_agg(clave || ':' || clasificacion || ':' || rendimiento, ',' ORDER BY clave)
            FROM productop WHERE clave LIKE 'ZR%') AS rendimientos,
         (SELECT count(*) FROM contrato) AS contratos,
         (SELECT string_agg(contratoid || ':' || estatus || ':' || saldo, ',' ORDER BY contratoid)
            FROM contrato WHERE producto LIKE 'ZR%') AS saldos,
         (SELECT count(*) FROM movimiento) AS movimientos, (SELECT count(*) FROM liquidacioninversion) AS liquidaciones,
         (SELECT count(*) FROM poliza) AS polizas;
CREATE TEMP TABLE antes AS SELECT * FROM escrito;
UPDATE cliente SET estatus = 3 WHERE id = 3;

CREATE TEMP TABLE rechazo (caso text, sentencia text, mensaje text);
INSERT INTO rechazo VALUES
  ('a new product naming itself as its yield product', $$SELECT pg_temp.producto(true, 'ZR6', 2, 'ZR6')$$,
   'El producto ZR6 no puede ser su propio producto de rendimiento: elija un producto de ahorro'),
  ('a product changed to name itself', $$SELECT pg_temp.producto(false, 'ZR3', 2, 'zr3')$$,
   'El producto ZR3 no puede ser su propio producto de rendimiento: elija un producto de ahorro'),
  ('a savings product naming itself', $$SELECT pg_temp.producto(false, 'ZR1', 1, 'ZR1')$$,
   'El producto ZR1 no puede ser su propio producto de rendimiento: elija un producto de ahorro'),
  ('an investment as the yield product', $$SELECT pg_temp.producto(true, 'ZR6', 2, 'ZR3')$$,
   'El producto de rendimiento ZR3 es una inversión: elija un producto de ahorro'),
  ('a yield product made an investment', $$SELECT pg_temp.producto(false, 'ZR1', 2, '')$$,
   'El producto ZR1 es el de rendimiento de otro producto: no puede ser una inversión'),
  ('a settlement into the investment it settles', format('SELECT pg_temp.liquida(%s)', (SELECT propia FROM inv)),
   format('El producto de rendimiento de ZR4 es ZR4, una inversión: asigne al producto uno de ahorro para abonar la inversión ZR4 %s',
          (SELECT lpad(nocontrato::text, 6, '0') FROM contrato WHERE contratoid = (SELECT propia FROM inv)))),
  ('a settlement into another investment', format('SELECT pg_temp.liquida(%s)', (SELECT ajena FROM inv)),
   format('El producto de rendimiento de ZR5 es ZR3, una inversión: asigne al producto uno de ahorro para abonar la inversión ZR5 %s',
          (SELECT lpad(nocontrato::text, 6, '0') FROM contrato WHERE contratoid = (SELECT ajena FROM inv)))),
  ('a contract for a removed client',
   $$SELECT icontrato(1, 'ADM', 'ZR1', 0, 3, 'ADM', 0, 0, current_date::text, current_date::text, 0, 0, 0,
                      current_date::text, 0, 0, 0, 1)$$,
   'El cliente CEN000003 está dado de baja: no pueden abrirse contratos a su nombre'),
  ('a contract in another branch than its client''s',
   $$SELECT icontrato(3, 'ADM', 'ZR1', 0, 1, 'ADM', 0, 0, current_date::text, current_date::text, 0, 0, 0,
                      current_date::text, 0, 0, 0, 1)$$,
   'El cliente CEN000001 es de la sucursal 1, no de la 3: abra el contrato en la sucursal del cliente'),
  ('a contract in a branch that does not exist',
   $$SELECT icontrato(99, 'ADM', 'ZR1', 0, 1, 'ADM', 0, 0, current_date::text, current_date::text, 0, 0, 0,
                      current_date::text, 0, 0, 0, 1)$$,
   'El cliente CEN000001 es de la sucursal 1, no de la 99: abra el contrato en la sucursal del cliente'),
  ('a contract dated 31 February',
   $$SELECT icontrato(1, 'ADM', 'ZR1', 0, 1, 'ADM', 0, 0, '2026-02-31', '2026-03-31', 0, 0, 0, '2026-03-31', 0, 0, 0, 1)$$,
   'La fecha del contrato (2026-02-31) no es una fecha válida'),
  ('an investment of 0', format($$SELECT icontrato(1, 'ADM', 'ZR2', 0, 1, 'ADM', 0, 0, %L, %L, 0, 6.5, 1, %L, 0, 90, 0, 4)$$,
                                current_date, current_date + 90, current_date),
   'No ha especificado el monto de la inversión'),
  ('a settlement dated 31 February',
   format($$SELECT fretiroinversion('CEN000001', %s, 'ADM', '31/02/2026', 'ZR2', 4000, 0, 0, 90, 0)$$,
          (SELECT buena FROM inv)),
   'La fecha de liquidación (31/02/2026) no es una fecha válida');
SELECT throws_ok(sentencia, 'P0001', mensaje, caso) FROM rechazo ORDER BY caso;
UPDATE cliente SET estatus = 2 WHERE id = 3;
SELECT is((SELECT row_to_json(e)::text FROM escrito e), (SELECT row_to_json(a)::text FROM antes a),
          'and the refused calls wrote nothing');

-- A sound product pays capital and interest into the client's savings of its yield product.
CREATE TEMP TABLE ahorro AS
  SELECT icontrato(1, 'ADM', 'ZR1', 0, 1, 'ADM', 0, 0, (current_date - 100)::text, (current_date - 100)::text, 0, 0, 0,
                   (current_date - 100)::text, 0, 0, 0, 1) AS id;
SELECT lives_ok(format('SELECT pg_temp.liquida(%s)', (SELECT buena FROM inv)), 'ZR2 is settled into ZR1');
SELECT results_eq(format('SELECT estatus, saldo FROM contrato WHERE contratoid IN (%s, %s) ORDER BY producto',
                         (SELECT id FROM ahorro), (SELECT buena FROM inv)),
                  $$VALUES (1, 4065.00), (2, 0.00)$$, 'the savings hold capital and interest; the investment nothing');
SELECT * FROM finish();
ROLLBACK;
