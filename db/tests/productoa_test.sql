BEGIN;
SELECT plan(22);

-- A chart of accounts of our own ahead of the branch's on the path (numbers stored padded, as
-- the chart's writers send them).
CREATE SCHEMA prueba_productoa;
CREATE TABLE prueba_productoa.catalogo (cuenta char(40) PRIMARY KEY, nombre text);
INSERT INTO prueba_productoa.catalogo VALUES ('1301', 'CARTERA VIGENTE'), ('1302', 'CARTERA VENCIDA'), ('5101', 'INTERESES');
GRANT USAGE ON SCHEMA prueba_productoa TO zafre_owner;
GRANT SELECT ON prueba_productoa.catalogo TO zafre_owner;
SET LOCAL search_path = public, prueba_productoa, centro, tap;

-- A product with the editor's 46 values; the accounts and a few fields vary by case.
CREATE FUNCTION pg_temp.escribe(p_nuevo boolean, p_clave text, p_vigente text, p_interes text, p_descripcion text,
                                p_tipotabla integer, p_clasificacion integer, p_finalidad integer,
                                p_formula integer DEFAULT 5, p_tasa numeric DEFAULT 36.0)
RETURNS text LANGUAGE plpgsql AS $$
BEGIN
  IF p_nuevo THEN
    RETURN iproductoac(p_clave, p_vigente, '1302', '', '', '', '', '', '', '', p_interes, '', '', '', '', '', '', '',
                       '', '', '', '', '', 1, 2, 3, p_formula, p_finalidad, 'AA', p_tipotabla, p_descripcion,
                       p_tasa, 72.0, 2, 90, 1, 0, 1, 2.5, 2, 1000.0, 50000.0, 24, 1, p_clasificacion, 1);
  END IF;
  RETURN uproductoac(p_clave, p_vigente, '1302', '', '', '', '', '', '', '', p_interes, '', '', '', '', '', '', '',
                     '', '', '', '', '', 1, 2, 3, p_formula, p_finalidad, 'AA', p_tipotabla, p_descripcion,
                     p_tasa, 72.0, 2, 90, 1, 0, 1, 2.5, 2, 1000.0, 50000.0, 24, 1, p_clasificacion, 0);
END;
$$;

SELECT has_function('public', 'iproductoac', 'the insert takes the 46 values of the editor');
SELECT is(pg_temp.escribe(true, 'zp1', '1301', '5101', 'PRÉSTAMO ÁGIL', 2, 1, 1), 'ZP1', 'a product is registered under its key in capitals');
SELECT results_eq(
  $$SELECT clave::text, ctaactivovigente::text, ctaactivovencida::text, ctainteresnormal::text, ctaordendeudormora::text,
           formulagastocobranza, formulainteres, finalidad, cuentareciprocidad::text, tipotablaamortizacion,
           descripcion::text, tasanormal, aplicaiva, aplicaseguro, aplicaide, porcentajeseguro, noavales,
           montofinal, plazomaximo, cobamortizacioncompleta, clasificacion, activo
      FROM sproductoa('ZP1')$$,
  $$VALUES ('ZP1', '1301', '1302', '5101', '', 1, 5, 1, 'AA', 2, 'PRÉSTAMO ÁGIL', 36.0000, 1, 0, 1, 2.5000, 2,
            50000.00, 24, 1, 1, 1)$$,
  'it reads back as written, yes/no columns as 1 or 0');
SELECT is((SELECT count(*)::integer FROM information_schema.routines r
             JOIN information_schema.parameters p USING (specific_schema, specific_name)
            WHERE r.routine_schema = 'public' AND r.routine_name = 'sproductoa' AND p.parameter_mode = 'OUT'), 46,
          'a product row has 46 columns');
SELECT ok('ZP1' IN (SELECT clave FROM sproductoa(NULL)), 'the loader''s select lists it');
SELECT throws_ok($$SELECT pg_temp.escribe(true, 'ZP1', '', '', 'OTRO', 2, 1, 1)$$, 'P0001', 'El producto ZP1 ya existe',
                 'a key is registered once');

-- What the server refuses, and why.
CREATE TEMP TABLE rechazo (nombre, sql, mensaje) AS VALUES
  ('sin clave', $$SELECT pg_temp.escribe(true, ' ', '', '', 'X', 2, 1, 1)$$, 'No ha especificado la clave del producto'),
  ('clave larga', $$SELECT pg_temp.escribe(true, 'ZP123', '', '', 'X', 2, 1, 1)$$, 'La clave del producto no puede tener más de 4 caracteres'),
  ('sin descripcion', $$SELECT pg_temp.escribe(true, 'ZP2', '', '', '', 2, 1, 1)$$, 'No ha especificado la descripción del producto'),
  ('sin clasificacion', $$SELECT pg_temp.escribe(true, 'ZP2', '', '', 'X', 2, 0, 1)$$, 'No ha especificado la clasificación del producto'),
  ('sin finalidad', $$SELECT pg_temp.escribe(true, 'ZP2', '', '', 'X', 2, 1, 0)$$, 'No ha especificado la finalidad del producto'),
  ('sin tipo de tabla', $$SELECT pg_temp.escribe(true, 'ZP2', '', '', 'X', 0, 1, 1)$$, 'No ha especificado el tipo de tabla de amortización'),
  ('formula desconocida', $$SELECT pg_temp.escribe(true, 'ZP2', '', '', 'X', 2, 1, 1, 999)$$, 'La fórmula 999 (Interés) no existe'),
  ('tasa negativa', $$SELECT pg_temp.escribe(true, 'ZP2', '', '', 'X', 2, 1, 1, 5, -1)$$, 'La tasa normal no puede ser menor que cero (-1.0000)'),
  ('cuenta fuera del catalogo', $$SELECT pg_temp.escribe(true, 'ZP2', '1301', '5199', 'X', 2, 1, 1)$$,
   'La cuenta 5199 (Interés Normal) no existe en el catálogo de cuentas, Verifique !!!'),
  ('cambio de clave', $$SELECT pg_temp.escribe(false, 'ZP9', '', '', 'X', 2, 1, 1)$$,
   'El producto ZP9 no existe; para cambiar la clave registre un producto nuevo');
SELECT throws_ok(r.sql, 'P0001', r.mensaje, r.nombre) FROM rechazo r;

SELECT lives_ok($$SELECT pg_temp.escribe(false, 'ZP1', '', '', 'PRESTAMO AGIL', 3, 2, 2)$$,
                'a product is changed under its key; its accounts may be left empty');
SELECT results_eq($$SELECT ctaactivovigente::text, tipotablaamortizacion, clasificacion, finalidad, activo FROM sproductoa('ZP1')$$,
                  $$VALUES ('', 3, 2, 2, 0)$$, 'and reads back changed');

-- Deleting: not while some branch has loans of it.
SELECT lives_ok($$SELECT pg_temp.escribe(false, 'ZP1', '', '', 'PRESTAMO AGIL', 3, 2, 2)$$, 'unchanged values are accepted again');
UPDATE productoa SET activo = true WHERE clave = 'ZP1';
INSERT INTO centro.prestamo (sucursalid, producto, gestor, grupo, cliente, estatus, finalidad, clasificacion, condicionpago,
                             noamortizaciones, tasanormal, tasamoratoria, fechaentrega, fechavencimiento, fechaprimerpago,
                             periododias, promotor, monto, fecha, nosolicitud)
VALUES (1, 'ZP1', 'GES', 1, 9001, 1, 1, 1, 1, 4, 36, 72, '2031-01-01', '2031-01-29', '2031-01-08', 7, 'PRO', 1000,
        '2031-01-01', 999001);
SELECT throws_ok($$SELECT dproductoac('ZP1')$$, 'P0001',
                 'El producto ZP1 tiene préstamos registrados y no puede eliminarse; puede marcarlo como no activo',
                 'a product with loans is not deleted');
DELETE FROM centro.prestamo WHERE nosolicitud = 999001;
SELECT is(dproductoac('ZP1'), 'ZP1', 'one without loans is');
SELECT is_empty($$SELECT * FROM sproductoa('ZP1')$$, 'and is gone for every branch');

SELECT * FROM finish();
ROLLBACK;
