-- What every writer checks of its values, whoever calls it: the series it records is the caller's
-- own, each amount follows its rule and fits its column, each date lies in the years the system
-- admits, each text fits its column. Each call is built from the writer's signature (zero, empty, today, the caller's own
-- series; what a case needs to reach its check is named with it) and made by a user of the
-- system holding the writers' modules; the refusal must name the field and nothing is written.
BEGIN;

-- A user of the system with every module of the writers but the users' one (102, which lets a
-- user act on the data of others).
DO $$ BEGIN
  PERFORM iusuarioenpostgres('TAP_VALORES', interno.fsecretoscram('valores'), 'zafre', 'centro');
  PERFORM iusuario('TV1', 1, 0, 3, '1101', 'TAP_VALORES', 'USUARIO DE VALORES', 0);
  INSERT INTO permisomodulo (serie, modulo, permitido)
  SELECT DISTINCT 'TV1', m, 1 FROM interno.funcionmodulo f CROSS JOIN unnest(f.modulos) m WHERE m <> 102;
END $$;

-- A manual voucher with one line in today's open period, for the writers that change one.
CREATE TEMP TABLE fijo AS
  SELECT (SELECT p.id FROM periodo p WHERE p.sucursal = 1 AND current_date BETWEEN p.fechainicio AND p.fechafin) AS periodo;
ALTER TABLE fijo ADD poliza integer, ADD partida integer;
UPDATE fijo SET poliza = ipoliza(1, 'TV1', periodo, current_date, 'D', 0, 0, 'P', 'VALORES');
UPDATE fijo SET partida = imovipoliza(1, periodo, poliza, '1101-01', 100, 0, '', '', 0);

-- A writer by name (the one with most arguments: a shorter one only fills some of them in).
CREATE FUNCTION pg_temp.escritor(p_funcion text) RETURNS oid LANGUAGE sql AS $$
  SELECT p.oid FROM pg_proc p WHERE p.pronamespace = 'public'::regnamespace AND p.proname = p_funcion
   ORDER BY p.pronargs DESC LIMIT 1;
$$;

-- The call of a writer from its signature: each argument as p_valores gives it (SQL text), else
-- the caller's own series for p_serie and p_usuario, else a plain value of its type.
CREATE FUNCTION pg_temp.llamada(p_funcion text, p_valores jsonb) RETURNS text LANGUAGE sql AS $$
  SELECT format('SELECT %I(%s)', p.proname,
                string_agg(coalesce(p_valores ->> a.nombre,
                                    CASE WHEN a.nombre IN ('p_serie', 'p_usuario') THEN '''TV1''' END,
                                    CASE y.typcategory WHEN 'N' THEN '0' WHEN 'S' THEN '''''' WHEN 'D' THEN 'current_date'
                                                       WHEN 'B' THEN 'false' WHEN 'A' THEN '''{}''' ELSE 'NULL' END)
                           || '::' || format_type(a.tipo, NULL), ', ' ORDER BY a.orden))
    FROM pg_proc p
   CROSS JOIN LATERAL unnest(p.proargtypes::oid[], p.proargnames[1:p.pronargs]) WITH ORDINALITY AS a(tipo, nombre, orden)
    JOIN pg_type y ON y.oid = a.tipo
   WHERE p.oid = pg_temp.escritor(p_funcion)
   GROUP BY p.proname;
$$;

-- The message a call gets as TAP_VALORES ('aceptado' when it is not refused).
CREATE FUNCTION pg_temp.como(p_sql text) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
  v_mensaje text := 'aceptado';
BEGIN
  SET SESSION AUTHORIZATION "TAP_VALORES";
  BEGIN
    EXECUTE p_sql;
  EXCEPTION WHEN OTHERS THEN
    v_mensaje := SQLERRM;
  END;
  RESET SESSION AUTHORIZATION;
  RETURN v_mensaje;
END;
$$;
GRANT SELECT ON fijo TO zafre_usuarios;
-- The cash desk's voucher writer is tried as if a user could call it: its own check must hold.
GRANT EXECUTE ON FUNCTION fregistrapoliza(integer, date, text, text, text, tpartidapoliza[], bigint) TO "TAP_VALORES";

-- The values a case needs beside the one it tries.
CREATE TEMP TABLE base (nombre text PRIMARY KEY, valores jsonb);
INSERT INTO base VALUES
  ('poliza', jsonb_build_object('p_sucursal', '1', 'p_periodo', '(SELECT periodo FROM fijo)', 'p_tipo', '''D''',
                                'p_tipointerno', '''P''', 'p_concepto', '''X''', 'p_id', '(SELECT poliza FROM fijo)',
                                'p_poliza', '(SELECT poliza FROM fijo)', 'p_cuenta', '''1101-01''')),
  ('partida', jsonb_build_object('p_id', '(SELECT partida FROM fijo)', 'p_poliza', '(SELECT poliza FROM fijo)',
                                 'p_cuenta', '''1101-01''')),
  ('registro', jsonb_build_object('p_sucursal', '1', 'p_tipo', '''D''', 'p_concepto', '''X''',
                                  'p_partidas', 'ARRAY[(''1101-01'', 1, 0, '''', '''')::tpartidapoliza, (''3101'', 0, 1, '''', '''')::tpartidapoliza]')),
  ('movibanco', jsonb_build_object('p_tipo', '''DE''')),
  ('caja', jsonb_build_object('p_importe', '100', 'p_monto', '100', 'p_total', '100', 'p_total2', '100')),
  ('autorizacion', jsonb_build_object('p_motivo', '''X''', 'p_fecha', '''15/03/2026''')),
  ('prestamo', jsonb_build_object('p_producto', '''IND''', 'p_gestor', '''CO1''', 'p_grupo', '1', 'p_cliente', '2',
                                  'p_estatus', '1', 'p_finalidad', '1', 'p_condicionpago', '1', 'p_moneda', '1',
                                  'p_noamortizaciones', '12', 'p_tasanormal', '36', 'p_tasamoratoria', '72',
                                  'p_fechaentrega', '''2026-03-01''', 'p_fechavencimiento', '''2026-08-16''',
                                  'p_fechaprimerpago', '''2026-03-15''', 'p_periododias', '14', 'p_ciclo', '1',
                                  'p_promotor', '''PR1''', 'p_monto', '1000', 'p_fecha', '''2026-02-28''',
                                  'p_nosolicitud', '990001', 'p_tipointegrante', '4')),
  ('garantia', jsonb_build_object('p_prestamoid', '1', 'p_tipo', '1')),
  ('contrato', jsonb_build_object('p_producto', '''AA''', 'p_fecha', '''2026-01-02''', 'p_vencimiento', '''2026-01-02''')),
  ('tablon', jsonb_build_object('p_sucursal', '1', 'p_cliente', '2', 'p_texto', '''X''')),
  ('inhabil', jsonb_build_object('p_sucursal', '1', 'p_fecha', '''2031-03-15''')),
  ('nada', '{}');
-- An application of the demo branch, for the loan writer that changes one.
INSERT INTO base
SELECT 'prestamou', b.valores || jsonb_build_object('p_id', (SELECT min(prestamoid) FROM prestamo WHERE estatus = 1 AND grupo = 1)::text)
  FROM base b WHERE b.nombre = 'prestamo';

-- The cases: writer, argument tried, its rule, the field's name in the message, the values it needs.
-- Rules: serie (another user's series), positivo (above 0), nonegativo (0 or more), signo (either
-- sign, within the column), fecha (a text or a date), tasa (a rate or percentage: 0 or more and
-- within its limit, the column's or the field's own), largo (a text longer than its column, refused
-- with the field's name before the server's own words reach the user).
CREATE TEMP TABLE caso (funcion text, parametro text, regla text, campo text, base text);
INSERT INTO caso VALUES
  -- The series recorded.
  ('fregistrapoliza', 'p_serie', 'serie', NULL, 'registro'),
  ('ipoliza', 'p_serie', 'serie', NULL, 'poliza'),
  ('ipolizamovimiento', 'p_serie', 'serie', NULL, 'poliza'),
  ('upoliza', 'p_serie', 'serie', NULL, 'poliza'),
  ('upoliza', 'p_usuario', 'serie', NULL, 'poliza'),
  ('pcancelapoliza', 'p_serie', 'serie', NULL, 'poliza'),
  ('pcopiapoliza', 'p_serie', 'serie', NULL, 'poliza'),
  ('pabreperiodo', 'p_usuario', 'serie', NULL, 'nada'),
  ('pcierraperiodo', 'p_usuario', 'serie', NULL, 'nada'),
  ('pcierraejercicio', 'p_serie', 'serie', NULL, 'nada'),
  ('imovibanco', 'p_serie', 'serie', NULL, 'movibanco'),
  ('umovibanco', 'p_serie', 'serie', NULL, 'movibanco'),
  ('itablon', 'p_serie', 'serie', NULL, 'nada'),
  ('utablon', 'p_serie', 'serie', NULL, 'nada'),
  ('icliente', 'p_usuario', 'serie', NULL, 'nada'),
  ('ucliente', 'p_usuario', 'serie', NULL, 'nada'),
  ('icontrato', 'p_usuario', 'serie', NULL, 'nada'),
  ('ucontrato', 'p_usuario', 'serie', NULL, 'nada'),
  ('iprestamo', 'p_usuario', 'serie', NULL, 'prestamo'),
  ('uprestamo', 'p_usuario', 'serie', NULL, 'prestamo'),
  ('iautorizacion', 'p_serie', 'serie', NULL, 'autorizacion'),
  ('fretiroinversion', 'p_serie', 'serie', NULL, 'nada'),
  ('ufoliocliente', 'p_serie', 'serie', NULL, 'nada'),
  ('ucambiopassword', 'p_serie', 'serie', NULL, 'tablon'),
  -- The amounts.
  ('fdeposito', 'p_importe', 'positivo', 'el importe del depósito', 'caja'),
  ('fdeposito', 'p_importe2', 'nonegativo', 'el importe en efectivo', 'caja'),
  ('fretiro', 'p_importe', 'positivo', 'el importe del retiro', 'caja'),
  ('fretiro', 'p_importe2', 'nonegativo', 'el importe en efectivo', 'caja'),
  ('fdispersacredito', 'p_monto', 'positivo', 'el monto a dispersar', 'caja'),
  ('fdispersacredito', 'p_importe', 'nonegativo', 'el importe de la dispersión', 'caja'),
  ('fabonoprestamo', 'p_capital', 'nonegativo', 'el capital del abono', 'caja'),
  ('fabonoprestamo', 'p_interesnormal', 'nonegativo', 'el interés del abono', 'caja'),
  ('fabonoprestamo', 'p_interesmoratorio', 'nonegativo', 'el moratorio del abono', 'caja'),
  ('fabonoprestamo', 'p_iva', 'nonegativo', 'el IVA del abono', 'caja'),
  ('fabonoprestamo', 'p_total', 'positivo', 'el total del abono', 'caja'),
  ('fabonoprestamo', 'p_total2', 'positivo', 'el importe recibido', 'caja'),
  ('fretiroinversion', 'p_neto', 'nonegativo', 'el interés neto', 'nada'),
  ('fretiroinversion', 'p_isr', 'nonegativo', 'el ISR', 'nada'),
  ('fretiroinversion', 'p_monto', 'nonegativo', 'el monto de la inversión', 'nada'),
  ('iautorizacion', 'p_interesnormal', 'nonegativo', 'el interés normal a bonificar', 'autorizacion'),
  ('iautorizacion', 'p_interesmoratorio', 'nonegativo', 'el interés moratorio a bonificar', 'autorizacion'),
  ('imovipoliza', 'p_cargo', 'nonegativo', 'el cargo', 'poliza'),
  ('umovipoliza', 'p_abono', 'nonegativo', 'el abono', 'partida'),
  ('ichequera', 'p_saldoinicial', 'nonegativo', 'el saldo inicial', 'nada'),
  ('uchequera', 'p_saldoinicial', 'nonegativo', 'el saldo inicial', 'nada'),
  ('iparametropld', 'p_montousd', 'positivo', 'el monto en dólares', 'nada'),
  ('uparametropld', 'p_montousd', 'positivo', 'el monto en dólares', 'nada'),
  ('icliente', 'p_ingresomensual', 'nonegativo', 'el ingreso mensual', 'nada'),
  ('ucliente', 'p_gastorenta', 'nonegativo', 'el gasto en renta', 'nada'),
  ('icontrato', 'p_monto', 'nonegativo', 'el monto del contrato', 'nada'),
  ('ucontrato', 'p_monto', 'nonegativo', 'el monto del contrato', 'nada'),
  ('iprestamo', 'p_monto', 'positivo', 'el monto del préstamo', 'nada'),
  ('uprestamo', 'p_montoseguro', 'nonegativo', 'el monto del seguro', 'prestamo'),
  ('uprestamo', 'p_monto', 'positivo', 'el monto del préstamo', 'prestamo'),
  ('uprestamo', 'p_reciprocidad', 'nonegativo', 'la reciprocidad', 'prestamo'),
  ('iprestamo', 'p_montoseguro', 'nonegativo', 'el monto del seguro', 'prestamo'),
  ('iprestamo', 'p_reciprocidad', 'nonegativo', 'la reciprocidad', 'prestamo'),
  ('iaval', 'p_ingreso', 'nonegativo', 'el ingreso del aval', 'nada'),
  ('uaval', 'p_gasto', 'nonegativo', 'el gasto del aval', 'nada'),
  ('igarantia', 'p_valorcomercial', 'nonegativo', 'el valor comercial', 'nada'),
  ('ugarantia', 'p_valorebc', 'nonegativo', 'el valor EBC', 'nada'),
  ('iproductoac', 'p_montoinicial', 'nonegativo', 'el monto inicial', 'nada'),
  ('uproductopc', 'p_montofinal', 'nonegativo', 'el monto final', 'nada'),
  ('iproductopc', 'p_montoinicial', 'nonegativo', 'el monto inicial', 'nada'),
  ('uproductopc', 'p_montoinicial', 'nonegativo', 'el monto inicial', 'nada'),
  ('isucursalc', 'p_retiromaximo', 'nonegativo', 'el retiro máximo', 'nada'),
  ('usucursalc', 'p_partesocial', 'nonegativo', 'la parte social', 'nada'),
  ('uamortizacion', 'p_pagocapital', 'nonegativo', 'el capital pagado', 'nada'),
  ('itabulacion', 'p_importe', 'signo', 'el importe', 'nada'),
  -- The rates.
  ('iproductoac', 'p_tasanormal', 'tasa', 'la tasa normal', 'nada'),
  ('uproductoac', 'p_tasamoratoria', 'tasa', 'la tasa moratoria', 'nada'),
  ('iproductoac', 'p_porcentajeseguro', 'tasa', 'el porcentaje de seguro', 'nada'),
  ('iproductopc', 'p_tasainteres', 'tasa', 'la tasa de interés', 'nada'),
  ('uproductopc', 'p_tasainteres', 'tasa', 'la tasa de interés', 'nada'),
  ('iprestamo', 'p_tasanormal', 'tasa', 'la tasa normal', 'prestamo'),
  ('iprestamo', 'p_tasamoratoria', 'tasa', 'la tasa moratoria', 'prestamo'),
  ('uprestamo', 'p_tasanormal', 'tasa', 'la tasa normal', 'prestamo'),
  ('uprestamo', 'p_tasamoratoria', 'tasa', 'la tasa moratoria', 'prestamo'),
  ('icontrato', 'p_tasa', 'tasa', 'la tasa de interés', 'nada'),
  ('ucontrato', 'p_tasa', 'tasa', 'la tasa de interés', 'nada'),
  ('isucursalc', 'p_tasaiva', 'tasa', 'la tasa de IVA', 'nada'),
  ('isucursalc', 'p_tasaisr', 'tasa', 'la tasa de ISR', 'nada'),
  ('usucursalc', 'p_tasaide', 'tasa', 'la tasa de IDE', 'nada'),
  -- The dates.
  ('fregistrapoliza', 'p_fecha', 'fecha', 'fecha de la póliza', 'registro'),
  ('ipoliza', 'p_fecha', 'fecha', 'fecha de la póliza', 'poliza'),
  ('pcopiapoliza', 'p_fecha', 'fecha', 'fecha de la copia', 'poliza'),
  ('imovibanco', 'p_fecha', 'fecha', 'fecha del movimiento', 'movibanco'),
  ('ichequera', 'p_fechainicio', 'fecha', 'fecha de inicio', 'nada'),
  ('icatalogo', 'p_fecha', 'fecha', 'fecha de alta de la cuenta', 'nada'),
  ('fdeposito', 'p_fecha', 'fecha', 'fecha del depósito', 'caja'),
  ('fretiro', 'p_fecha', 'fecha', 'fecha del retiro', 'caja'),
  ('fdispersacredito', 'p_fecha', 'fecha', 'fecha de la dispersión', 'caja'),
  ('fabonoprestamo', 'p_fecha', 'fecha', 'fecha del abono', 'caja'),
  ('iprestamo', 'p_fechaentrega', 'fecha', 'fecha de entrega', 'prestamo'),
  ('iprestamo', 'p_fecha', 'fecha', 'fecha de la solicitud', 'prestamo'),
  ('iprestamo', 'p_fechaprimerpago', 'fecha', 'fecha del primer pago', 'prestamo'),
  ('uprestamo', 'p_fecha', 'fecha', 'fecha de la solicitud', 'prestamou'),
  ('uprestamo', 'p_fechaentrega', 'fecha', 'fecha de entrega', 'prestamou'),
  ('uprestamo', 'p_fechaprimerpago', 'fecha', 'fecha del primer pago', 'prestamou'),
  ('igarantia', 'p_fechaavaluo', 'fecha', 'fecha de avalúo', 'garantia'),
  ('icontrato', 'p_vencimiento', 'fecha', 'fecha de vencimiento', 'contrato'),
  ('icontrato', 'p_fecha', 'fecha', 'fecha del contrato', 'contrato'),
  ('icontrato', 'p_ultimopagointeres', 'fecha', 'fecha de último pago de interés', 'contrato'),
  ('itablon', 'p_fecha', 'fecha', 'fecha del aviso', 'tablon'),
  ('iinhabil', 'p_fecha', 'fecha', 'fecha del día inhábil', 'nada'),
  ('iautorizacion', 'p_fecha', 'fecha', 'fecha de la autorización', 'autorizacion'),
  ('fretiroinversion', 'p_fecha', 'fecha', 'fecha de liquidación', 'nada'),
  ('fcancelafolio', 'p_fecha', 'fecha', 'fecha del folio', 'nada'),
  -- The texts.
  ('iprestamo', 'p_observaciones', 'largo', 'las observaciones', 'prestamo'),
  ('iprestamo', 'p_claveorigen', 'largo', 'la clave del préstamo de origen', 'prestamo'),
  ('iprestamo', 'p_articulo', 'largo', 'el artículo', 'prestamo'),
  ('iprestamo', 'p_noserie', 'largo', 'el número de serie', 'prestamo'),
  ('iprestamo', 'p_factura', 'largo', 'la factura', 'prestamo'),
  ('iprestamo', 'p_gestor', 'largo', 'el gestor', 'prestamo'),
  ('iprestamo', 'p_promotor', 'largo', 'el promotor', 'prestamo'),
  ('uprestamo', 'p_observaciones', 'largo', 'las observaciones', 'prestamou'),
  ('uprestamo', 'p_factura', 'largo', 'la factura', 'prestamou'),
  ('uprestamo', 'p_promotor', 'largo', 'el promotor', 'prestamou'),
  ('iinhabil', 'p_concepto', 'largo', 'el concepto del día inhábil', 'inhabil'),
  ('uinhabil', 'p_concepto', 'largo', 'el concepto del día inhábil', 'inhabil'),
  ('itablon', 'p_texto', 'largo', 'el texto del aviso', 'tablon'),
  ('utablon', 'p_texto', 'largo', 'el texto del aviso', 'tablon');

-- Each case with each bad value: the call and the message it must get.
CREATE TEMP TABLE intento AS
  WITH v AS (
    SELECT c.*, x.valor, x.esperado, b.valores,
           (SELECT format_type(a.tipo, NULL) FROM pg_proc p
             CROSS JOIN LATERAL unnest(p.proargtypes::oid[], p.proargnames[1:p.pronargs]) AS a(tipo, nombre)
             WHERE p.oid = pg_temp.escritor(c.funcion) AND a.nombre = c.parametro) AS tipo,
           upper(left(c.campo, 1)) || substr(c.campo, 2) AS mayuscula
      FROM caso c JOIN base b ON b.nombre = c.base
     CROSS JOIN LATERAL (VALUES
       ('serie', '''ADM''', 'La serie ADM no es la suya: no puede % con la serie de otro usuario'),
       ('positivo', '-100', '@ no puede ser negativo (-100.00)'),
       ('nonegativo', '-100', '@ no puede ser negativo (-100.00)'),
       ('positivo', '0', 'No ha especificado @'),
       ('positivo', '1e15', '@ (1,000,000,000,000,000.00) excede el máximo admitido de 999,999,999,999.99'),
       ('nonegativo', '1e15', '@ (1,000,000,000,000,000.00) excede el máximo admitido de 999,999,999,999.99'),
       ('signo', '1e15', '@ (1,000,000,000,000,000.00) excede el máximo admitido de 999,999,999,999.99'),
       ('signo', '-1e15', '@ (1,000,000,000,000,000.00) excede el máximo admitido de 999,999,999,999.99'),
       ('tasa', '-1', '@ no puede ser menor que cero (-1.0000)'),
       ('tasa', '1e6', '@ (1,000,000.0000) excede el máximo admitido de %'),
       ('fecha', 'año 0', 'La @ (%) %'),
       ('fecha', 'año 9999', 'La @ (%) está fuera de las fechas admitidas: escriba una fecha entre 1900 y 2100'),
       ('largo', 'repeat(''X'', 300)', 'Escriba @ en no más de % caracteres: el texto escrito tiene 300'))
       AS x(regla, valor, esperado)
     WHERE x.regla = c.regla
  )
  SELECT format('%s %s %s', v.funcion, v.parametro, v.valor) AS nombre,
         pg_temp.llamada(v.funcion, v.valores || jsonb_build_object(v.parametro,
           CASE WHEN v.valor NOT LIKE 'año%' THEN v.valor
                WHEN v.tipo = 'date' AND v.valor = 'año 0' THEN '''0001-12-31 BC'''
                WHEN v.tipo = 'date' THEN '''9999-12-31'''
                WHEN coalesce(v.valores ->> v.parametro, '') LIKE '%/%' OR v.funcion IN ('iautorizacion', 'fretiroinversion')
                  THEN CASE v.valor WHEN 'año 0' THEN '''01/01/0000''' ELSE '''31/12/9999''' END
                ELSE CASE v.valor WHEN 'año 0' THEN '''0000-01-01''' ELSE '''9999-12-31''' END END)) AS llamada,
         CASE WHEN v.funcion = 'ucambiopassword' THEN 'Solo puede cambiar su propia contraseña: la serie ADM es del usuario ADMIN'
              WHEN v.regla = 'fecha' AND v.valor = 'año 0' AND v.tipo <> 'date' THEN replace('La @ (%) no es una fecha válida', '@', v.campo)
              WHEN v.regla = 'fecha' AND v.valor = 'año 0' THEN replace('La @ (%) está fuera de las fechas admitidas%', '@', v.campo)
              WHEN v.esperado LIKE 'La @%' THEN replace(v.esperado, '@', v.campo)
              WHEN v.esperado LIKE '@%' THEN replace(replace(v.esperado, '@', v.mayuscula), 'negativo',
                                                     CASE WHEN v.campo LIKE 'la %' THEN 'negativa' ELSE 'negativo' END)
              ELSE replace(v.esperado, '@', coalesce(v.campo, '')) END AS esperado
    FROM v;

-- What the writers write, before the calls.
CREATE TEMP VIEW escrito AS
  SELECT (SELECT count(*) FROM poliza) AS poliza, (SELECT count(*) FROM movipoliza) AS movipoliza,
         (SELECT count(*) FROM periodo) AS periodo, (SELECT count(*) FROM movibanco) AS movibanco,
         (SELECT count(*) FROM chequera) AS chequera, (SELECT count(*) FROM tablon) AS tablon,
         (SELECT count(*) FROM cliente) AS cliente, (SELECT count(*) FROM contrato) AS contrato,
         (SELECT count(*) FROM prestamo) AS prestamo, (SELECT count(*) FROM amortizacion) AS amortizacion,
         (SELECT count(*) FROM aval) AS aval, (SELECT count(*) FROM garantia) AS garantia,
         (SELECT count(*) FROM movimiento) AS movimiento, (SELECT count(*) FROM abono) AS abono,
         (SELECT count(*) FROM foliocaja) AS foliocaja, (SELECT count(*) FROM autorizacion) AS autorizacion,
         (SELECT count(*) FROM parametropld) AS parametropld, (SELECT count(*) FROM inhabil) AS inhabil,
         (SELECT count(*) FROM catalogo) AS catalogo, (SELECT count(*) FROM tabulacion) AS tabulacion,
         (SELECT count(*) FROM public.sucursal) AS sucursal, (SELECT count(*) FROM productoa) AS productoa,
         (SELECT count(*) FROM productop) AS productop,
         (SELECT string_agg(p.id || ':' || p.serie || ':' || p.fecha || ':' || p.estatus, ',' ORDER BY p.id)
            FROM poliza p WHERE p.id = (SELECT poliza FROM fijo)) AS fijo;
CREATE TEMP TABLE antes AS SELECT * FROM escrito;

SELECT plan((SELECT count(*)::integer FROM intento) + 4);

CREATE TEMP TABLE resultado AS SELECT i.*, pg_temp.como(i.llamada) AS obtenido FROM intento i;
SELECT ok(r.obtenido LIKE r.esperado, format('%s: %s', r.nombre, r.obtenido))
  FROM resultado r ORDER BY r.nombre;
SELECT is((SELECT row_to_json(e)::text FROM escrito e), (SELECT row_to_json(a)::text FROM antes a),
          'and the refused calls wrote nothing');

-- Every writer in public that takes the caller's series has its case (the series of another
-- user that a writer takes on purpose are named here: the user a users' writer edits, the login's
-- and the counters' look-ups; the cash desk's writers ask the same check when they open or take
-- up a folio, which needs one, and are tried in its own tests).
SELECT is_empty($$
  SELECT p.proname::text, a.nombre
    FROM pg_proc p CROSS JOIN LATERAL unnest(p.proargnames[1:p.pronargs]) AS a(nombre)
   WHERE p.pronamespace = 'public'::regnamespace AND a.nombre IN ('p_serie', 'p_usuario')
     AND p.proname !~ '^(r|s)' AND p.prorettype <> 'trigger'::regtype
     AND p.proname NOT IN ('iusuario', 'iusuarioc', 'uusuario', 'uusuarioc', 'ipermisomodulo', 'ipermisomoduloc',
                           'flogin', 'fbuscaserie', 'fpermisomodulo', 'ffacturasiguiente', 'ftipodefolio',
                           'fremesaanterior', 'fdeposito', 'fretiro', 'fdispersacredito', 'fabonoprestamo',
                           'fcancelafolio', 'fcanceladispercion')
  EXCEPT
  SELECT funcion, parametro FROM caso WHERE regla = 'serie'$$,
  'every writer that records the caller''s series is tried with another user''s');

-- The administrator (loaders, maintenance) records under any series; a user of the system under
-- its own, which passes.
SELECT is(pg_temp.como(pg_temp.llamada('pcancelapoliza', (SELECT valores FROM base WHERE nombre = 'poliza'))),
          'aceptado', 'a user cancels a voucher under its own series');
SELECT is((SELECT usuariocancela::text FROM poliza WHERE id = (SELECT poliza FROM fijo)), 'TV1',
          'and the cancellation is recorded under it');

SELECT * FROM finish();
ROLLBACK;
