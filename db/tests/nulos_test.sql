-- A NULL where a writer needs a value: every writer the permission table opens to a module is
-- first called with plain valid values (its base call, which must go through), then once for each
-- of its arguments with NULL there, as a user of the system holding every module. Each NULL is
-- refused with a Spanish message that names the field and writes nothing, or, for an argument
-- the writer takes as optional (listed below with why), goes through and stores what the plain
-- value stores. A writer that only answers (a form, a look-up) may also answer NULL as it answers
-- the plain value. Each call runs in a subtransaction rolled back after it, so no call sees
-- another's rows.
BEGIN;

DO $$ BEGIN
  PERFORM iusuarioenpostgres('TAP_NULOS', interno.fsecretoscram('nulos'), 'zafre', 'centro');
  PERFORM iusuario('TN1', 1, 0, 3, '1101', 'TAP_NULOS', 'USUARIO DE NULOS', 0);
  INSERT INTO permisomodulo (serie, modulo, permitido)
  SELECT DISTINCT 'TN1', m, 1 FROM interno.funcionmodulo f CROSS JOIN unnest(f.modulos) m;
END $$;

-- A manual voucher with one line in today's open period, for the writers that change one; a
-- contract and a client without a risk level.
CREATE TEMP TABLE fijo AS
  SELECT (SELECT p.id FROM periodo p WHERE p.sucursal = 1 AND current_date BETWEEN p.fechainicio AND p.fechafin) AS periodo;
ALTER TABLE fijo ADD poliza integer, ADD partida integer, ADD contrato integer, ADD cliente integer;
UPDATE fijo SET contrato = (SELECT min(contratoid) FROM contrato),
                cliente = (SELECT min(c.id) FROM cliente c WHERE c.id > 1
                            AND NOT EXISTS (SELECT 1 FROM clientepld l WHERE l.cliente = c.id));
UPDATE fijo SET poliza = ipoliza(1, 'TN1', periodo, current_date, 'D', 0, 0, 'P', 'NULOS');
UPDATE fijo SET partida = imovipoliza(1, periodo, poliza, '1101-01', 100, 0, '', '', 0);
GRANT SELECT ON fijo TO zafre_usuarios;

-- The writers: opened to some module, not a reader (r…, s…), not a trigger; by name, the overload
-- with most arguments (a shorter one only fills some of them in).
CREATE TEMP TABLE escritor AS
  SELECT DISTINCT ON (p.proname) p.proname::text AS funcion, p.oid
    FROM pg_proc p JOIN interno.funcionmodulo f ON f.funcion = p.proname
   WHERE p.pronamespace = 'public'::regnamespace AND p.proname !~ '^(r|s)'
     AND p.prorettype <> 'trigger'::regtype AND cardinality(f.modulos) > 0
   ORDER BY p.proname, p.pronargs DESC;

-- The call of a writer from its signature: each argument as p_valores gives it (SQL text), else
-- the caller's own series for p_serie and p_usuario, else a plain value of its type; p_nulo, when
-- given, is the argument that goes as NULL.
CREATE FUNCTION pg_temp.llamada(p_funcion text, p_valores jsonb, p_nulo text DEFAULT NULL) RETURNS text
LANGUAGE sql AS $$
  SELECT format('SELECT %I(%s)', e.funcion, coalesce(
                string_agg(CASE WHEN a.nombre = p_nulo THEN 'NULL'
                                ELSE coalesce(p_valores ->> a.nombre,
                                    CASE WHEN a.nombre IN ('p_serie', 'p_usuario') THEN '''TN1''' END,
                                    CASE y.typcategory WHEN 'N' THEN '0' WHEN 'S' THEN '''''' WHEN 'D' THEN 'current_date'
                                                       WHEN 'B' THEN 'false' WHEN 'A' THEN '''{}''' ELSE 'NULL' END) END
                           || '::' || format_type(a.tipo, NULL), ', ' ORDER BY a.orden) FILTER (WHERE a.orden IS NOT NULL), ''))
    FROM escritor e JOIN pg_proc p ON p.oid = e.oid
    LEFT JOIN LATERAL unnest(p.proargtypes::oid[], p.proargnames[1:p.pronargs]) WITH ORDINALITY AS a(tipo, nombre, orden)
           ON true
    LEFT JOIN pg_type y ON y.oid = a.tipo
   WHERE e.funcion = p_funcion
   GROUP BY e.funcion;
$$;

-- What a call answers as TAP_NULOS, always rolled back: its refusal, or 'aceptado' and then what
-- p_fila reads of what it stored (a reader's own answer when p_fila is empty).
CREATE FUNCTION pg_temp.como(p_sql text, p_fila text DEFAULT NULL) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
  v_mensaje text := 'aceptado';
  v_fila text;
BEGIN
  SET SESSION AUTHORIZATION "TAP_NULOS";
  BEGIN
    IF p_fila = '' THEN
      EXECUTE format('SELECT string_agg(r::text, %L) FROM (%s) r', ' ; ', p_sql) INTO v_fila;
    ELSE
      EXECUTE p_sql;
    END IF;
    RESET SESSION AUTHORIZATION;
    IF p_fila <> '' THEN
      EXECUTE p_fila INTO v_fila;
    END IF;
    IF p_fila IS NOT NULL THEN
      v_mensaje := format('aceptado: %s', coalesce(v_fila, '(nada)'));
    END IF;
    RAISE EXCEPTION USING ERRCODE = 'ZZ000';
  EXCEPTION
    WHEN SQLSTATE 'ZZ000' THEN NULL;
    WHEN OTHERS THEN v_mensaje := SQLERRM;
  END;
  RESET SESSION AUTHORIZATION;
  RETURN v_mensaje;
END;
$$;

-- A row of a table as a writer stored it, without its key (ids drawn by two calls differ): the
-- one with key p_id, else the newest; p_sin names columns drawn at random, left out too.
CREATE FUNCTION pg_temp.fila(p_tabla regclass, p_id text DEFAULT NULL, p_sin text[] DEFAULT '{}')
RETURNS text LANGUAGE plpgsql AS $$
DECLARE
  v_llave text := (SELECT a.attname FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = i.indkey[0]
                    WHERE i.indrelid = p_tabla AND i.indisprimary);
  v_fila text;
BEGIN
  EXECUTE format('SELECT (to_jsonb(t) - %L - $2)::text FROM %s t WHERE $1 IS NULL OR t.%I::text = $1
                   ORDER BY t.%I DESC LIMIT 1', v_llave, p_tabla, v_llave, v_llave)
    INTO v_fila USING p_id, p_sin;
  RETURN v_fila;
END;
$$;

-- Demo rows the writers that change one are given (read here: the test's user reads no table).
CREATE TEMP TABLE demo AS
  SELECT (SELECT min(empresaid) FROM empresa) AS empresa, (SELECT min(id) FROM grupo) AS grupo,
         (SELECT min(id) FROM integrante) AS integrante, (SELECT min(id) FROM clientepld) AS clientepld,
         (SELECT min(id) FROM tablon) AS tablon,
         (SELECT min(id) FROM public.parametropld) AS parametropld, (SELECT min(id) FROM chequera) AS chequera,
         (SELECT min(avalid) FROM aval) AS aval, (SELECT min(garantiaid) FROM garantia) AS garantia,
         (SELECT min(id) FROM permisomodulo) AS permiso, iinhabil(1, '2031-01-02', 'NULOS') AS inhabil,
         iprestamo('IND', 'CO1', 'ADM', 1, 0, 2, 1, 1, 1, 1, 'NULOS-0', 12, 36.0, 72.0, '2026-03-01', '2026-08-16',
                   '2026-03-15', 0, 14, 0, 0, 0, 0.0, 650.0, 0, 0, '', 0, 0, '', 0.0, 1, 0, 'PR1', 6000, '2026-02-28',
                   990003, 4, '', '', '') AS prestamo,
         (SELECT min(fechainicio) FROM chequera WHERE id = (SELECT min(id) FROM chequera)) AS chequerainicio,
         ibeneficiario(1, 'NOMBRE', 'PATERNO', '', 10, 'HIJO') AS beneficiario;
ALTER TABLE demo ADD serie text, ADD modulo integer;
-- A module the demo's first promoter is then granted anew.
UPDATE demo SET serie = 'PR1', modulo = (SELECT max(modulo) FROM permisomodulo WHERE serie = 'PR1');
DELETE FROM permisomodulo WHERE serie = 'PR1' AND modulo = (SELECT modulo FROM demo);
-- A login role, a product and an account nobody uses (removed by the base calls), an open and an
-- empty period, an authorisation (a rebate of the loan: its commit, never reached here, wants the
-- payment), a bank deposit with its voucher, the last folio of the teller.
ALTER TABLE demo ADD secreto text, ADD autorizacion integer, ADD autorizacionclave text, ADD mbpoliza integer,
                 ADD mbpartida integer, ADD mbpoliza2 integer, ADD mbpartida2 integer, ADD movibanco integer,
                 ADD folio bigint, ADD foliofecha text, ADD abierto date, ADD siguiente date;
UPDATE demo SET abierto = (SELECT max(make_date(ejercicio, periodo, 1)) + interval '1 month'
                             FROM periodo WHERE sucursal = 1 AND periodo <= 12);
UPDATE demo SET siguiente = abierto + interval '1 month';
DO $$ BEGIN
  PERFORM iusuarioenpostgres('TAP_NULOS2', interno.fsecretoscram('nulos'), 'zafre', 'centro');
  PERFORM iproductoac('ZND', '1301', '1401', '', '', '', '', '', '2301', '', '4101', '4103', '', '', '', '', '', '', '', '',
                      '', '', '', 0, 0, 3, 5, 1, '', 2, 'CREDITO SIN USO', 36.0, 72.0, 2, 90, 1, 0, 0, 0.0, 0, 0, 0,
                      0, 0, 1, 1);
  PERFORM icatalogoc('9999-97', '', 'CUENTA SIN USO', 1, 1, 1, 3, 1, current_date);
  PERFORM pabreperiodo(1, extract(year FROM abierto)::integer, extract(month FROM abierto)::integer, 'ADM') FROM demo;
END $$;
UPDATE demo SET secreto = interno.fsecretoscram('otra'),
                autorizacion = iautorizacion(prestamo, 'ADM', '15/03/2026', 1, 0, 0, 'NULOS', 0),
                mbpoliza = fregistrapoliza(1, current_date, 'I', 'DEPOSITO', 'ADM',
                                           ARRAY[('1102-01', 100, 0, '', '')::tpartidapoliza,
                                                 ('4302', 0, 100, '', '')::tpartidapoliza]),
                mbpoliza2 = fregistrapoliza(1, current_date, 'I', 'DEPOSITO', 'ADM',
                                            ARRAY[('1102-01', 100, 0, '', '')::tpartidapoliza,
                                                  ('4302', 0, 100, '', '')::tpartidapoliza]),
                (folio, foliofecha) = (SELECT f.folio, f.fecha::text FROM foliocaja f WHERE f.serie = 'CJ1'
                                        ORDER BY f.folio DESC LIMIT 1);
UPDATE demo SET autorizacionclave = (SELECT clave FROM autorizacion WHERE autorizacionid = demo.autorizacion);
UPDATE demo SET mbpartida = (SELECT min(id) FROM movipoliza WHERE poliza = mbpoliza AND cuenta = '1102-01'),
                mbpartida2 = (SELECT min(id) FROM movipoliza WHERE poliza = mbpoliza2 AND cuenta = '1102-01');
UPDATE demo SET movibanco = imovibanco(0, 0, 0, 'ADM', 0, current_date, 0, mbpoliza, chequera, mbpartida, 0, '',
                                       'FICHA', 'BENEFICIARIO', 'DE');
GRANT SELECT ON demo TO zafre_usuarios;

-- Values given by position (as another test or the program sends them), named after the signature.
CREATE FUNCTION pg_temp.posicional(p_funcion text, VARIADIC p_valores text[]) RETURNS jsonb LANGUAGE sql AS $$
  SELECT jsonb_object_agg(a.nombre, v.valor)
    FROM escritor e JOIN pg_proc p ON p.oid = e.oid
   CROSS JOIN LATERAL unnest(p.proargnames[1:p.pronargs]) WITH ORDINALITY AS a(nombre, orden)
    JOIN unnest(p_valores) WITH ORDINALITY AS v(valor, orden) USING (orden)
   WHERE e.funcion = p_funcion;
$$;

-- The base call of each writer: the values it needs beside the plain ones (an empty object: the
-- plain values do). Demo rows where a writer changes one.
CREATE TEMP TABLE base (funcion text PRIMARY KEY, valores jsonb);
INSERT INTO base VALUES
  ('dautorizacion', '{}'), ('daval', '{}'), ('dbeneficiario', '{}'), ('dempresa', '{}'), ('dfoto', '{}'),
  ('dgarantia', '{}'), ('dgrupo', '{}'), ('dinhabil', '{}'), ('dmovipoliza', '{}'), ('dpermisomodulo', '{}'),
  ('dprestamo', '{}'), ('dproductopc', '{}'), ('dsucursalc', '{}'),
  ('icolonia', '{"p_tipo": "9", "p_municipio": "17007", "p_nombre": "''COLONIA NULOS''", "p_cp": "62000"}'),
  ('icoloniac', '{"p_tipo": "9", "p_municipio": "17007", "p_nombre": "''COLONIA NULOS''", "p_cp": "62000"}'),
  ('imunicipio', '{"p_estado": "17", "p_nombre": "''MUNICIPIO NULOS''"}'),
  ('imunicipioc', '{"p_estado": "17", "p_nombre": "''MUNICIPIO NULOS''"}'),
  ('iempresa', '{"p_estado": "17", "p_municipio": "17007", "p_colonia": "65", "p_nombre": "''EMPRESA NULOS''", "p_calle": "''CALLE''", "p_noexterior": "''1''", "p_cp": "62000"}'),
  ('igrupo', '{"p_sucursal": "1", "p_nombre": "''GRUPO NULOS''", "p_integrantes": "5", "p_horapago": "''10:00''"}'),
  ('iinhabil', '{"p_sucursal": "1", "p_fecha": "''2030-01-02''", "p_concepto": "''NULOS''"}'),
  ('ilistapld', '{"p_lista": "1", "p_nombre": "''NULOS''"}'),
  ('iparametropld', '{"p_claveorgano": "''ORG''", "p_nombreagente": "''AGENTE''", "p_montousd": "100"}'),
  ('ibeneficiario', '{"p_contratoid": "(SELECT contrato FROM fijo)", "p_nombre": "''NOMBRE''", "p_paterno": "''PATERNO''", "p_porcentaje": "10", "p_parentesco": "''HIJO''"}'),
  ('ichequera', '{"p_sucursal": "1", "p_cuenta": "''1102-01''", "p_nocuenta": "''NULOS''", "p_banco": "''BANCO''"}'),
  ('icatalogo', '{"p_cuenta": "''9999-98''", "p_nombre": "''CUENTA NULOS''", "p_rubro": "1", "p_naturaleza": "1", "p_afectable": "1", "p_nivel": "3", "p_estatus": "1"}'),
  ('icatalogoc', '{"p_cuenta": "''9999-98''", "p_nombre": "''CUENTA NULOS''", "p_rubro": "1", "p_naturaleza": "1", "p_afectable": "1", "p_nivel": "3", "p_estatus": "1"}'),
  ('ipoliza', '{"p_sucursal": "1", "p_periodo": "(SELECT periodo FROM fijo)", "p_tipo": "''D''", "p_tipointerno": "''P''", "p_concepto": "''X''"}'),
  ('ipolizamovimiento', '{"p_sucursal": "1", "p_periodo": "(SELECT periodo FROM fijo)", "p_tipo": "''E''", "p_tipointerno": "''P''", "p_concepto": "''X''"}'),
  ('imovipoliza', '{"p_sucursal": "1", "p_periodo": "(SELECT periodo FROM fijo)", "p_poliza": "(SELECT poliza FROM fijo)", "p_cuenta": "''1101-01''", "p_cargo": "10"}'),
  ('umovipoliza', '{"p_id": "(SELECT partida FROM fijo)", "p_sucursal": "1", "p_periodo": "(SELECT periodo FROM fijo)", "p_poliza": "(SELECT poliza FROM fijo)", "p_cuenta": "''1101-01''", "p_cargo": "10"}'),
  ('upoliza', '{"p_id": "(SELECT poliza FROM fijo)", "p_sucursal": "1", "p_periodo": "(SELECT periodo FROM fijo)", "p_tipo": "''D''", "p_tipointerno": "''P''", "p_concepto": "''X''"}'),
  ('pcancelapoliza', '{"p_id": "(SELECT poliza FROM fijo)", "p_poliza": "(SELECT poliza FROM fijo)"}'),
  ('pcopiapoliza', '{"p_id": "(SELECT poliza FROM fijo)", "p_poliza": "(SELECT poliza FROM fijo)"}'),
  ('itablon', '{"p_sucursal": "1", "p_cliente": "2", "p_texto": "''AVISO''"}'),
  ('iclientepld', '{"p_cliente": "(SELECT cliente FROM fijo)", "p_nivelriesgo": "1"}'),
  ('iintegrante', '{"p_cliente": "2", "p_grupo": "1", "p_numero": "9"}'),
  ('iautorizacion', '{"p_prestamoid": "1", "p_motivo": "''X''", "p_fecha": "''15/03/2026''"}'),
  ('utransaccionid', '{"p_sucursal": "1"}');

-- Writers whose base call takes a demo row, a folio drawn in the call, or many values by position.
INSERT INTO base VALUES
  ('uinhabil', '{"p_id": "(SELECT inhabil FROM demo)", "p_sucursal": "1", "p_fecha": "''2030-01-03''", "p_concepto": "''NULOS''"}'),
  ('uempresa', '{"p_id": "(SELECT empresa FROM demo)", "p_estado": "17", "p_municipio": "17007", "p_colonia": "65", "p_nombre": "''EMPRESA NULOS''", "p_calle": "''CALLE''", "p_noexterior": "''1''", "p_cp": "62000"}'),
  ('ugrupo', '{"p_id": "(SELECT grupo FROM demo)", "p_sucursal": "1", "p_nombre": "''GRUPO NULOS''", "p_integrantes": "5", "p_horapago": "''10:00''"}'),
  ('uintegrante', '{"p_id": "(SELECT integrante FROM demo)", "p_cliente": "8", "p_grupo": "1", "p_numero": "1", "p_activo": "1"}'),
  ('ubeneficiario', '{"p_id": "(SELECT beneficiario FROM demo)", "p_contratoid": "1", "p_nombre": "''NOMBRE''", "p_paterno": "''PATERNO''", "p_porcentaje": "10", "p_parentesco": "''HIJO''"}'),
  ('uclientepld', '{"p_id": "(SELECT clientepld FROM demo)", "p_cliente": "1", "p_nivelriesgo": "1"}'),
  ('ucolonia', '{"p_id": "65", "p_tipo": "9", "p_municipio": "17007", "p_nombre": "''CENTRO''", "p_cp": "62000"}'),
  ('ucoloniac', '{"p_id": "65", "p_tipo": "9", "p_municipio": "17007", "p_nombre": "''CENTRO''", "p_cp": "62000"}'),
  ('umunicipio', '{"p_id": "17007", "p_estado": "17", "p_nombre": "''CUERNAVACA''"}'),
  ('umunicipioc', '{"p_id": "17007", "p_estado": "17", "p_nombre": "''CUERNAVACA''"}'),
  ('uchequera', '{"p_id": "(SELECT chequera FROM demo)", "p_sucursal": "1", "p_cuenta": "''1102-01''", "p_nocuenta": "''NULOS''", "p_banco": "''BANCO''", "p_fechainicio": "(SELECT chequerainicio FROM demo)", "p_nocheque": "99"}'),
  ('utablon', '{"p_id": "(SELECT tablon FROM demo)", "p_sucursal": "1", "p_cliente": "2", "p_texto": "''AVISO''"}'),
  ('uparametropld', '{"p_id": "(SELECT parametropld FROM demo)", "p_claveorgano": "''ORG''", "p_nombreagente": "''AGENTE''", "p_montousd": "100"}'),
  ('ucatalogo', '{"p_cuenta": "''1101-01''", "p_nombre": "''CAJA''", "p_rubro": "1", "p_naturaleza": "1", "p_afectable": "1", "p_nivel": "2", "p_estatus": "1"}'),
  ('uconciliado', '{"p_id": "1", "p_marca": "1"}'),
  ('upermisomodulo', '{"p_id": "(SELECT permiso FROM demo)", "p_permitido": "1"}'),
  ('ipermisomodulo', '{"p_serie": "(SELECT serie FROM demo)", "p_modulo": "(SELECT modulo FROM demo)", "p_permitido": "1"}'),
  ('fdeposito', '{"p_transaccion": "utransaccionid(1)", "p_cliente": "2", "p_contrato": "2", "p_fecha": "current_date::text", "p_producto": "''AA''", "p_importe": "100", "p_importe2": "100"}'),
  ('ufoliocliente', '{"p_folio": "(SELECT x.f FROM (SELECT utransaccionid(1) AS f) x CROSS JOIN LATERAL fdeposito(x.f, 2, 0, 2, ''TN1'', current_date::text, ''AA'', 100, 100, '''') d)", "p_cliente": "2"}'),
  ('fretiro', '{"p_transaccion": "utransaccionid(1)", "p_cliente": "2", "p_contrato": "2", "p_fecha": "current_date::text", "p_producto": "''AA''", "p_importe": "1", "p_importe2": "1"}'),
  ('itabulacion', '{"p_sucursal": "1", "p_instrumento": "1", "p_cantidad": "1", "p_valor": "1000", "p_importe": "1000", "p_transaccion": "utransaccionid(1)"}'),
  ('icontrato', pg_temp.posicional('icontrato', '1', '''TN1''', '''AA''', '0', '2', '''TN1''', '0', '0', 'current_date::text', 'current_date::text', '0', '2', '0', 'current_date::text', '0', '0', '0', '1')),
  ('iprestamo', pg_temp.posicional('iprestamo', '''IND''', '''CO1''', '''TN1''', '1', '0', '2', '1', '1', '1', '1', '''NULOS-1''', '12', '36.0', '72.0', '''2026-03-01''', '''2026-08-16''', '''2026-03-15''', '0', '14', '0', '0', '0', '0.0', '650.0', '0', '0', '''''', '0', '0', '''''', '0.0', '1', '0', '''PR1''', '6000', '''2026-02-28''', '990002', '4', '''''', '''''', '''''')),
  ('iaval', pg_temp.posicional('iaval', '1', '1', '0', '1', '''AVAL''', '''PATERNO''', '''''', '''CALLE''', '''1''', '''''', '''''', '''''', '65', '''''', '''''', '''''', '''''', '0', '0', '''''', '''''', '0', '0', '0', '''''', '''''', '''''', '''''', '''''')),
  ('igarantia', pg_temp.posicional('igarantia', '1', '1', '0', '1', '''PROPIETARIO''', '''UBICACION''', '''''', '''''', '0', '1', '''''', '0', '0', '0', '''''', '''''', '''''', '''2026-01-01''', '''2026-01-01''')),
  ('icliente', pg_temp.posicional('icliente', '1', '''PR1''', '''TN1''', '1', '2', '0', '0', '1', '1', '1', '1', '1', '1', '0', '65', '17007', '17', '9', '2', '0', '0', '0', '0', '0', '''2026-05-10''', '''''', '''NULOS''', '''TAPNUL''', '''NÚÑEZ''', '''''', '''''', '''''', '''''', '''1985-02-28''', '41', '''''', '''''', '''''', '''''', '''CALLE''', '''12''', '''''', '''''', '''''', '62000', '1', '''''', '0', '0', '0', '0', '''''', '''''', '''''', '''''', '0', '0', '0', '''''', '''''', '''''', '''''', '''''', '''''', '''''', '''''', '''''', '0', '0', '0', '0')),
  ('fbuscaclavecliente', '{}'),
  ('fbuscaclienteid', '{}'),
  ('fbuscaintegranteid', '{}'),
  ('fcalculaamortizacion', '{}'),
  ('fcalificacionburo', '{}'),
  ('fcalificacionscoring', '{}'),
  ('fcicloprestamo', '{}'),
  ('fclientexclave', '{}'),
  ('fconsultaamortizacion', '{}'),
  ('fconsultaamortizaciongrupal', '{}'),
  ('fconsultaprestamos', '{}'),
  ('fconsultaprestamosgrupales', '{}'),
  ('fcuadrada', '{}'),
  ('fgrupoprestamo', '{}'),
  ('fgrupoxclave', '{}'),
  ('fnosolicitudprestamosiguiente', '{}'),
  ('fperiodoid', '{}'),
  ('freciprocidadsolicitud', '{}'),
  ('fsimuladorcaptacion', '{}'),
  ('fsimuladorcaptacionencabezado', '{}'),
  ('fsimuladorprestamo', '{}'),
  ('fsimuladorprestamoencabezado', '{}'),
  ('ftablon', '{}'),
  ('fultimomotivobajaid', '{}'),
  ('fultimousuariomodifico', '{}'),
  ('fedad', '{"p_fecha": "''1985-02-28''"}'),
  ('ucliente', pg_temp.posicional('ucliente', '2', '1', '''PR1''', '''TN1''', '1', '2', '0', '0', '1', '1', '1', '1', '1', '2', '0', '65', '17007', '17', '9', '2', '0', '0', '0', '0', '0', '''2026-05-10''', '''''', '''NULOS''', '''TAPNUL''', '''NÚÑEZ''', '''''', '''''', '''''', '''''', '''1985-02-28''', '41', '''''', '''''', '''''', '''''', '''CALLE''', '''12''', '''''', '''''', '''''', '62000', '1', '''''', '0', '0', '0', '0', '''''', '''''', '''''', '''''', '0', '0', '0', '''''', '''''', '''''', '''''', '''''', '''''', '0', '''''', '''''', '''''', '0', '0', '0', '0')),
  ('uaval', pg_temp.posicional('uaval', '(SELECT aval FROM demo)', '2', '7', '0', '1', '''AVAL''', '''PATERNO''', '''''', '''CALLE''', '''1''', '''''', '''''', '''''', '65', '''''', '''''', '''''', '''''', '0', '0', '''''', '''''', '0', '0', '0', '''''', '''''', '''''', '''''', '''''')),
  ('ugarantia', pg_temp.posicional('ugarantia', '(SELECT garantia FROM demo)', '13', '8', '0', '1', '''PROPIETARIO''', '''UBICACION''', '''''', '''''', '0', '1', '''''', '0', '0', '0', '''''', '''''', '''''', '''2026-01-01''', '''2026-01-01''')),
  ('ucontrato', pg_temp.posicional('ucontrato', '2', '1', '''PR1''', '''AA''', '0', '2', '''TN1''', '0', '2', (SELECT quote_literal(fecha::text) FROM contrato WHERE contratoid = 2), (SELECT quote_literal(vencimiento::text) FROM contrato WHERE contratoid = 2), '0', '2.5', '0', (SELECT quote_literal(ultimopagointeres::text) FROM contrato WHERE contratoid = 2), '0', '0', '0', '1')),
  ('uprestamo', pg_temp.posicional('uprestamo', '(SELECT prestamo FROM demo)', '''IND''', '''CO1''', '''TN1''', '1', '0', '2', '1', '1', '1', '1', '''NULOS-0''', '12', '36.0', '72.0', '''2026-03-01''', '''2026-08-16''', '''2026-03-15''', '0', '14', '0', '0', '0', '0.0', '650.0', '0', '0', '''''', '0', '0', '''''', '0.0', '1', '0', '''PR1''', '6000', '''2026-02-28''', '990003', '4', '''''', '''''', '''''')),
  ('iproductopc', pg_temp.posicional('iproductopc', '''ZNP''', '''2101-01''', '''''', '''''', '''5101''', '''''', '''''', '1', '''''', '''AHORRO NULOS''', '1', '1', '1', '0', '0', '0', '2.0', '0', '0', '100', '0', '0', '0', '''2101-02''', '''''')),
  ('uproductopc', pg_temp.posicional('uproductopc', '''AA''', '''2101-01''', '''''', '''''', '''5101''', '''''', '''''', '1', '''''', '''AHORRO NULOS''', '1', '1', '1', '0', '0', '0', '2.0', '0', '0', '100', '0', '0', '0', '''2101-02''', '''''')),
  ('iproductoac', pg_temp.posicional('iproductoac', '''ZNA''', '''1301''', '''1401''', '''''', '''''', '''''', '''''', '''''', '''2301''', '''''', '''4101''', '''4103''', '''''', '''''', '''''', '''''', '''''', '''''', '''''', '''''', '''''', '''''', '''''', '0', '0', '3', '5', '1', '''''', '2', '''CREDITO NULOS''', '36.0', '72.0', '2', '90', '1', '0', '0', '0.0', '0', '0', '0', '0', '0', '1', '1')),
  ('uproductoac', pg_temp.posicional('uproductoac', '''IND''', '''1301''', '''1401''', '''''', '''''', '''''', '''''', '''''', '''2301''', '''''', '''4101''', '''4103''', '''''', '''''', '''''', '''''', '''''', '''''', '''''', '''''', '''''', '''''', '''''', '0', '0', '3', '5', '1', '''''', '2', '''CREDITO NULOS''', '36.0', '72.0', '2', '90', '1', '0', '0', '0.0', '0', '0', '0', '0', '0', '1', '1')),
  ('isucursalc', pg_temp.posicional('isucursalc', '17', '17007', '65', '1', '''NULOS''', '''localhost''', '''zafre''', '''tap_nulos''', '''CALLE''', '''1''', '''''', '62000', '''R''', '''RFC''', '''G''', '''C''', '''TNU''', '1', '1', '0', '0', '0', '0', '0', '0', '''''', '0')),
  ('dproductoac', '{"p_clave": "''ZND''"}'),
  ('dcatalogoc', '{"p_cuenta": "''9999-97''"}'),
  ('ucatalogoc', '{"p_cuenta": "''1101-01''", "p_nombre": "''CAJA''", "p_rubro": "1", "p_naturaleza": "1", "p_afectable": "1", "p_nivel": "2", "p_estatus": "1"}'),
  ('iusuario', '{"p_serie": "''TN2''", "p_sucursal": "1", "p_departamento": "3", "p_cuenta": "''1101''", "p_usuarioid": "''TAP_NULOS2''", "p_nombre": "''NULOS DOS''"}'),
  ('iusuarioc', '{"p_serie": "''TN2''", "p_sucursal": "1", "p_departamento": "3", "p_cuenta": "''1101''", "p_usuarioid": "''TAP_NULOS2''", "p_nombre": "''NULOS DOS''"}'),
  ('uusuario', '{"p_serie": "''TN1''", "p_sucursal": "1", "p_departamento": "3", "p_cuenta": "''1101''", "p_usuarioid": "''TAP_NULOS''", "p_nombre": "''USUARIO DE NULOS''"}'),
  ('uusuarioc', '{"p_serie": "''TN1''", "p_sucursal": "1", "p_departamento": "3", "p_cuenta": "''1101''", "p_usuarioid": "''TAP_NULOS''", "p_nombre": "''USUARIO DE NULOS''"}'),
  ('iusuarioenpostgres', '{"p_login": "''TAP_NULOS3''", "p_password": "(SELECT secreto FROM demo)", "p_bd": "''zafre''", "p_esquema": "''centro''"}'),
  ('iusuarioenpostgresc', '{"p_login": "''TAP_NULOS3''", "p_password": "(SELECT secreto FROM demo)", "p_bd": "''zafre''", "p_esquema": "''centro''"}'),
  ('uusuarioenpostgres', '{"p_login": "''TAP_NULOS''", "p_password": "(SELECT secreto FROM demo)", "p_bd": "''zafre''", "p_esquema": "''centro''"}'),
  ('uusuarioenpostgresc', '{"p_login": "''TAP_NULOS''", "p_password": "(SELECT secreto FROM demo)", "p_bd": "''zafre''", "p_esquema": "''centro''"}'),
  ('ipermisomoduloc', '{"p_serie": "(SELECT serie FROM demo)"}'),
  ('pabreperiodo', '{"p_sucursal": "1", "p_ejercicio": "(SELECT extract(year FROM siguiente)::integer FROM demo)", "p_periodo": "(SELECT extract(month FROM siguiente)::integer FROM demo)"}'),
  ('uautorizacionestatus', '{"p_id": "(SELECT autorizacion FROM demo)", "p_clave": "(SELECT autorizacionclave FROM demo)"}'),
  ('pcambiapromotorcartera', '{"p_origen": "''PR1''", "p_destino": "''PR2''"}'),
  ('pgeneraamortizaciones', '{"p_prestamos": "ARRAY[(SELECT prestamo FROM demo)]"}'),
  ('imovibanco', '{"p_sucursal": "1", "p_serie": "''TN1''", "p_fecha": "current_date", "p_poliza": "(SELECT mbpoliza2 FROM demo)", "p_chequera": "(SELECT chequera FROM demo)", "p_movcargo": "(SELECT mbpartida2 FROM demo)", "p_nodocumento": "''FICHA''", "p_beneficiario": "''BENEFICIARIO''", "p_tipo": "''DE''"}'),
  ('pcancelamovibanco', '{"p_id": "(SELECT movibanco FROM demo)"}'),
  ('fremesaanterior', '{"p_sucursal": "1", "p_fecha": "current_date::text"}'),
  ('fbalance', '{"p_ejercicio": "2026", "p_periodo": "12", "p_sucursal": "1"}'),
  ('fedoresultados', '{"p_ejercicio": "2026", "p_periodo": "12", "p_sucursal": "1"}'),
  ('fsaldosperiodo', '{"p_ejercicio": "2026", "p_periodo": "12", "p_sucursal": "1"}'),
  ('fclaveclientesiguiente', '{"p_sucursal": "1"}'),
  ('fautorizacionburo', '{"p_cliente": "2", "p_sucursal": "1"}'),
  ('fchecklistgrupal', '{"p_cliente": "2", "p_sucursal": "1"}'),
  ('fchecklistindividual', '{"p_cliente": "2", "p_sucursal": "1"}'),
  ('fverificaciondomicilio', '{"p_cliente": "2", "p_sucursal": "1"}'),
  ('fvisitaocular', '{"p_cliente": "2", "p_sucursal": "1"}'),
  ('fsolicitudprestamoindividual', '{"p_cliente": "2", "p_sucursal": "1"}'),
  ('fcedulacobranza', '{"p_amortizacion": "1", "p_sucursal": "1"}'),
  ('fchequesiguiente', '{"p_chequera": "(SELECT chequera FROM demo)"}'),
  ('fcontratoindividual', '{"p_prestamoid": "2", "p_sucursal": "1", "p_tipo": "1"}'),
  ('fpagareindividual', '{"p_prestamoid": "2", "p_sucursal": "1", "p_tipo": "1"}'),
  ('fpagaresofom', '{"p_contratoid": "2"}'),
  ('fprestamosiguiente', '{"p_sucursal": "1", "p_producto": "''IND''"}'),
  ('fnopolizasiguiente', '{"p_sucursal": "1", "p_tipo": "''D''", "p_anio": "2026", "p_mes": "12"}'),
  ('fcurprfc', '{"p_paterno": "''NUNEZ''", "p_materno": "''PEREZ''", "p_nombre": "''JUAN''", "p_fecha": "''1985-02-28''"}'),
  ('frecuperacionfecha', '{"p_sucursal": "1", "p_desde": "''2026-01-01''", "p_hasta": "''2026-12-31''"}'),
  ('fsolicitud', '{"p_clave": "''CEN000002''", "p_copias": "1"}'),
  ('ftipodefolio', '{"p_folio": "(SELECT folio FROM demo)", "p_serie": "''CJ1''", "p_fecha": "(SELECT foliofecha FROM demo)"}'),
  ('fcontratosiguiente', '{}'),
  ('fnosolicitudsiguiente', '{}'),
  ('fseriesiguiente', '{}');


-- Writers that change a row of many columns, from the row as it is (each argument named as its column).
INSERT INTO base
  SELECT 'usucursalc', (SELECT jsonb_object_agg('p_' || k, quote_literal(v)) FROM jsonb_each_text(to_jsonb(x)) AS j(k, v))
    FROM public.sucursal x WHERE x.clave = 'CENTRO'
  UNION ALL
  SELECT 'umovibanco', (SELECT jsonb_object_agg('p_' || k, quote_literal(v)) FROM jsonb_each_text(to_jsonb(x)) AS j(k, v))
                       || jsonb_build_object('p_serie', '''TN1''')
    FROM movibanco x WHERE x.id = (SELECT movibanco FROM demo);
-- The documents of a group application of the demo.
INSERT INTO base
  SELECT f, jsonb_build_object('p_sucursal', p.sucursalid, 'p_grupo', p.grupo, 'p_nosolicitud', p.nosolicitud)
    FROM (SELECT * FROM prestamo WHERE integrante > 0 ORDER BY prestamoid LIMIT 1) p,
         unnest(ARRAY['fcontratogrupal', 'fpagaregrupal', 'fsolicitudgrupal']) f
  UNION ALL VALUES ('ffacturasiguiente', '{}'::jsonb);

-- What each writer with an optional argument stored: the row it wrote or changed, or, for a
-- removal, how many rows are left.
CREATE TEMP TABLE guardado (funcion text PRIMARY KEY, fila text);
INSERT INTO guardado
  SELECT f, format('SELECT count(*)::text FROM %s', t) FROM (VALUES
    ('dautorizacion', 'autorizacion'), ('daval', 'aval'), ('dbeneficiario', 'beneficiario'), ('dempresa', 'empresa'),
    ('dfoto', 'foto'), ('dgarantia', 'garantia'), ('dgrupo', 'grupo'), ('dinhabil', 'public.inhabil'),
    ('dmovipoliza', 'movipoliza'), ('dpermisomodulo', 'permisomodulo'), ('dprestamo', 'prestamo'),
    ('dproductopc', 'productop'), ('dsucursalc', 'public.sucursal')) AS x(f, t)
  UNION ALL
  SELECT f, format('SELECT pg_temp.fila(%L)', t) FROM (VALUES
    ('ilistapld', 'public.listapld'), ('iparametropld', 'public.parametropld'),
    ('ibeneficiario', 'beneficiario'), ('icatalogo', 'catalogo'), ('icatalogoc', 'catalogo'), ('ichequera', 'chequera'),
    ('icolonia', 'colonia'), ('icoloniac', 'colonia'), ('igrupo', 'grupo'), ('ipoliza', 'poliza'),
    ('ipolizamovimiento', 'poliza'), ('imovipoliza', 'movipoliza'), ('itablon', 'tablon'), ('iempresa', 'empresa')) AS x(f, t)
  UNION ALL
  SELECT f, format('SELECT pg_temp.fila(%L, %s::text)', t, i) FROM (VALUES
    ('ucatalogo', 'catalogo', '''1101-01'''), ('uchequera', 'chequera', '(SELECT chequera FROM demo)'),
    ('ucolonia', 'colonia', '65'), ('ucoloniac', 'colonia', '65'), ('uempresa', 'empresa', '(SELECT empresa FROM demo)'),
    ('ugrupo', 'grupo', '(SELECT grupo FROM demo)'), ('uparametropld', 'public.parametropld', '(SELECT parametropld FROM demo)'),
    ('upermisomodulo', 'permisomodulo', '(SELECT permiso FROM demo)'),
    ('ubeneficiario', 'beneficiario', '(SELECT beneficiario FROM demo)'),
    ('uaval', 'aval', '(SELECT aval FROM demo)'), ('ugarantia', 'garantia', '(SELECT garantia FROM demo)'),
    ('ucontrato', 'contrato', '2'), ('iproductoac', 'productoa', '''ZNA'''), ('uproductoac', 'productoa', '''IND'''),
    ('iproductopc', 'productop', '''ZNP'''), ('uproductopc', 'productop', '''AA'''), ('isucursalc', 'public.sucursal', 'NULL'),
    ('imovibanco', 'movibanco', 'NULL'), ('umovibanco', 'movibanco', '(SELECT movibanco FROM demo)'),
    ('usucursalc', 'public.sucursal', '1'), ('ucatalogoc', 'catalogo', '''1101-01'''), ('iusuario', 'usuario', '''TN2'''),
    ('iusuarioc', 'usuario', '''TN2'''), ('uusuario', 'usuario', '''TN1'''), ('uusuarioc', 'usuario', '''TN1'''), ('ucliente', 'cliente', '2'), ('uprestamo', 'prestamo', '(SELECT prestamo FROM demo)'), ('utablon', 'tablon', '(SELECT tablon FROM demo)'),
    ('fdeposito', 'movimiento', 'NULL'), ('fretiro', 'movimiento', 'NULL'), ('iaval', 'aval', 'NULL'),
    ('icliente', 'cliente', 'NULL'), ('icontrato', 'contrato', 'NULL'), ('igarantia', 'garantia', 'NULL'),
    ('iprestamo', 'prestamo', 'NULL'), ('itabulacion', 'tabulacion', 'NULL')) AS x(f, t, i)
  UNION ALL
  -- Readers the permission table counts among the writers: their own answer.
  SELECT f, '' FROM unnest(ARRAY['fbalance', 'fedoresultados', 'fsaldosperiodo', 'fremesaanterior', 'ffacturasiguiente']) f
  UNION ALL
  -- The login roles: what the writer answers (the role itself is the server's, not a row).
  SELECT f, '' FROM unnest(ARRAY['iusuarioenpostgres', 'iusuarioenpostgresc', 'uusuarioenpostgres', 'uusuarioenpostgresc']) f
  UNION ALL VALUES ('pgeneraamortizaciones', 'SELECT count(*)::text FROM amortizacion')
  UNION ALL VALUES
    ('iautorizacion', 'SELECT pg_temp.fila(''autorizacion'', NULL, ''{clave}'')'),
    ('upoliza', 'SELECT pg_temp.fila(''poliza'', (SELECT poliza FROM fijo)::text)'),
    ('umovipoliza', 'SELECT pg_temp.fila(''movipoliza'', (SELECT partida FROM fijo)::text)');

-- The writers whose base call this file does not build, with why; each is tried by its own
-- area's tests, and the list may only shrink (every writer is either tried here or named here).
CREATE TEMP TABLE sinbase (funcion text PRIMARY KEY, razon text);
INSERT INTO sinbase
  SELECT f, r FROM (VALUES
    ('la caja: pide un préstamo por dispersar o por abonar, una inversión vencida o el folio de otro cajero, en su estado exacto',
     ARRAY['fabonoprestamo', 'fdispersacredito', 'fretiroinversion', 'fcancelafolio', 'fcanceladispercion']),
    ('un paso del abono de la caja: no se llama solo', ARRAY['uamortizacion']),
    ('pide el objeto grande de la foto, que solo crea el rol de las fotos', ARRAY['ifoto']),
    ('pide la contraseña vigente del usuario', ARRAY['ucambiopassword']),
    ('los cierres van en orden: pide cerrados todos los periodos anteriores',
     ARRAY['pcierraperiodo', 'pcierraejercicio', 'ptraspasasaldos'])) AS x(r, fs)
  CROSS JOIN LATERAL unnest(x.fs) f;

-- The arguments a writer takes as optional: NULL goes through and stores what the plain value
-- (0, '', today) stores, or valor when given. '*': every argument of the writer that it does not
-- refuse as NULL (a record's secondary data, which the dialog may leave blank).
CREATE TEMP TABLE opcional (funcion text, parametro text, razon text, valor text, PRIMARY KEY (funcion, parametro));
INSERT INTO opcional VALUES
  ('icatalogo', 'p_estatus', 'una cuenta nueva sin estatus queda activa', '1'),
  ('icatalogoc', 'p_estatus', 'una cuenta nueva sin estatus queda activa', '1'),
  ('icolonia', 'p_tipo', 'el tipo de asentamiento, dato de consulta: sin él, colonia (9)', '9'),
  ('icoloniac', 'p_tipo', 'el tipo de asentamiento, dato de consulta: sin él, colonia (9)', '9'),
  ('icliente', '*', 'los datos secundarios del expediente del cliente', NULL),
  ('iaval', '*', 'los datos secundarios del aval', NULL),
  ('igarantia', '*', 'los datos secundarios de la garantía', NULL),
  ('iprestamo', '*', 'los datos secundarios de la solicitud de préstamo', NULL),
  ('iproductoac', '*', 'las cuentas contables y datos del producto que un producto puede no usar', NULL),
  ('uproductoac', '*', 'las cuentas contables y datos del producto que un producto puede no usar', NULL),
  ('iproductopc', '*', 'las cuentas contables y datos del producto que un producto puede no usar', NULL),
  ('uproductopc', '*', 'las cuentas contables y datos del producto que un producto puede no usar', NULL),
  ('isucursalc', '*', 'los datos de la sucursal que no la identifican ni la ubican', NULL),
  ('imovibanco', '*', 'cliente, contrato, folio, periodo, partidas y textos del movimiento: los de su póliza o en blanco', NULL),
  ('umovibanco', '*', 'cliente, contrato, folio, periodo, partidas y textos del movimiento: los de su póliza o en blanco', NULL),
  ('usucursalc', '*', 'los datos de la sucursal que no la identifican ni la ubican', NULL),
  ('ucatalogoc', '*', 'la cuenta: sin padre, nivel, estatus o fecha conserva los suyos', NULL),
  ('ucatalogoc', 'p_estatus', 'la cuenta conserva su estatus (activa)', '1'),
  ('iusuario', '*', 'el cliente, la cuenta de caja y el folio del usuario: en blanco o 0', NULL),
  ('iusuarioc', '*', 'el cliente, la cuenta de caja y el folio del usuario: en blanco o 0', NULL),
  ('uusuario', '*', 'el cliente, la cuenta de caja y el folio del usuario: en blanco o 0', NULL),
  ('uusuarioc', '*', 'el cliente, la cuenta de caja y el folio del usuario: en blanco o 0', NULL),
  ('iusuarioenpostgres', '*', 'la base y el esquema: el acceso es siempre a la base del sistema', NULL),
  ('iusuarioenpostgresc', '*', 'la base y el esquema: el acceso es siempre a la base del sistema', NULL),
  ('uusuarioenpostgres', '*', 'la base y el esquema: el acceso es siempre a la base del sistema', NULL),
  ('uusuarioenpostgresc', '*', 'la base y el esquema: el acceso es siempre a la base del sistema', NULL),
  ('fremesaanterior', 'p_serie', 'sin serie, la remesa de todos los cajeros, como en blanco', ''''''),
  ('ucliente', '*', 'los datos secundarios del expediente del cliente', NULL),
  ('uaval', '*', 'los datos secundarios del aval', NULL),
  ('ugarantia', '*', 'los datos secundarios de la garantía', NULL),
  ('uprestamo', '*', 'los datos secundarios de la solicitud de préstamo', NULL),
  ('ucontrato', '*', 'el contrato: origen, cuenta eje, folio, número, monto, tasa y plazo los pone el producto o el servidor', NULL),
  ('icontrato', '*', 'el contrato: origen, cuenta eje, folio, número, monto, tasa y plazo los pone el producto o el servidor', NULL),
  ('fdeposito', '*', 'el auxiliar, el concepto, el efectivo, el producto y la serie: los del contrato y la sesión', NULL),
  ('fretiro', '*', 'el auxiliar, el concepto, el efectivo, el producto y la serie: los del contrato y la sesión', NULL),
  ('itabulacion', '*', 'los textos de una línea del arqueo', NULL),
  ('ucatalogo', '*', 'la cuenta: sin padre, nivel, estatus o fecha conserva los suyos', NULL),
  ('uchequera', '*', 'la chequera: sin fecha de inicio conserva la suya', NULL),
  ('ucolonia', '*', 'el tipo de asentamiento, dato de consulta', NULL),
  ('ucoloniac', '*', 'el tipo de asentamiento, dato de consulta', NULL),
  ('ucolonia', 'p_tipo', 'el tipo de asentamiento, dato de consulta: sin él, colonia (9)', '9'),
  ('ucoloniac', 'p_tipo', 'el tipo de asentamiento, dato de consulta: sin él, colonia (9)', '9'),
  ('ubeneficiario', 'p_materno', 'el apellido materno del beneficiario: se guarda vacío', NULL),
  ('iprestamo', 'p_moneda', 'sin moneda, la nacional (1)', '1'),
  ('uprestamo', 'p_moneda', 'sin moneda, la nacional (1)', '1'),
  ('ucatalogo', 'p_estatus', 'la cuenta conserva su estatus (activa)', '1'),
  ('uchequera', 'p_fechainicio', 'la chequera conserva su fecha de inicio', '(SELECT chequerainicio FROM demo)'),
  ('uempresa', '*', 'el domicilio de la empresa: interior, entre calles, referencia y código postal', NULL),
  ('ugrupo', '*', 'el número de integrantes del grupo es dato de consulta', NULL),
  ('uparametropld', '*', 'textos secundarios del agente', NULL),
  ('upermisomodulo', '*', 'un permiso sin marca queda como el 0', NULL),
  ('utablon', '*', 'el aviso sin fecha es de hoy, sin vigencia no vence', NULL);
INSERT INTO opcional
  SELECT f, p, r FROM (VALUES
    ('el id de una baja: sin él no se borra nada, como con un id que no existe',
     ARRAY['dautorizacion', 'daval', 'dbeneficiario', 'dempresa', 'dfoto', 'dgarantia', 'dgrupo', 'dinhabil',
           'dmovipoliza', 'dpermisomodulo', 'dprestamo', 'dproductopc', 'dsucursalc'],
     ARRAY['p_id', 'p_cliente', 'p_clave']),
    ('la autorización sin préstamo (0) y sin importes bonificados (0): guarda 0', ARRAY['iautorizacion'],
     ARRAY['p_prestamoid', 'p_interesnormal', 'p_interesmoratorio', 'p_permiteretiro', 'p_estatus']),
    ('textos secundarios de una persona o un agente: se guardan vacíos', ARRAY['ilistapld', 'iparametropld'],
     ARRAY['p_materno', 'p_paterno', 'p_rfc', 'p_alias1', 'p_alias2', 'p_nombreagente', 'p_paternoagente',
           'p_maternoagente', 'p_rfcagente', 'p_curpagente', 'p_claveentidad']),
    ('el apellido materno del beneficiario: se guarda vacío', ARRAY['ibeneficiario'], ARRAY['p_materno']),
    ('la cuenta: sin padre, nivel, estatus o fecha toma los de la cuenta nueva', ARRAY['icatalogo', 'icatalogoc'],
     ARRAY['p_cuentapadre', 'p_nivel', 'p_fecha']),
    ('la chequera: saldos en 0, inicio hoy', ARRAY['ichequera'],
     ARRAY['p_saldoinicial', 'p_saldoactual', 'p_saldoconciliado', 'p_fechainicio']),
    ('el domicilio de la empresa: interior, entre calles y referencia vacíos, código postal 0', ARRAY['iempresa'],
     ARRAY['p_nointerior', 'p_entrecalles', 'p_referencia', 'p_cp']),
    ('la póliza: el número lo da el contador, el interno sigue al número, sucursal y periodo los de la póliza',
     ARRAY['ipoliza', 'ipolizamovimiento', 'upoliza', 'imovipoliza', 'umovipoliza'],
     ARRAY['p_numero', 'p_numerointerno', 'p_tipointerno', 'p_sucursal', 'p_periodo', 'p_poliza']),
    ('la partida: abono, referencia, concepto y origen en blanco o 0', ARRAY['imovipoliza', 'umovipoliza'],
     ARRAY['p_abono', 'p_referencia', 'p_concepto', 'p_origen']),
    ('el aviso sin fecha es de hoy, sin vigencia no vence', ARRAY['itablon'], ARRAY['p_fecha', 'p_fechavigencia'])
  ) AS x(r, fs, ps)
  CROSS JOIN LATERAL unnest(x.fs) f CROSS JOIN LATERAL unnest(x.ps) p
  WHERE EXISTS (SELECT 1 FROM escritor e JOIN pg_proc q ON q.oid = e.oid
                 WHERE e.funcion = f AND p = ANY (q.proargnames[1:q.pronargs]))
    AND NOT (f IN ('upoliza') AND p IN ('p_poliza', 'p_sucursal', 'p_periodo'))
    AND NOT (f = 'umovipoliza' AND p = 'p_poliza')
    AND NOT (f IN ('ipoliza', 'ipolizamovimiento') AND p IN ('p_sucursal', 'p_periodo', 'p_poliza', 'p_tipointerno'))
    AND NOT (f = 'imovipoliza' AND p = 'p_poliza');

-- What the writers tried write, before the calls.
CREATE TEMP VIEW escrito AS
  SELECT (SELECT count(*) FROM poliza) AS poliza, (SELECT count(*) FROM movipoliza) AS movipoliza,
         (SELECT count(*) FROM public.inhabil) AS inhabil, (SELECT count(*) FROM colonia) AS colonia,
         (SELECT count(*) FROM municipio) AS municipio, (SELECT count(*) FROM empresa) AS empresa,
         (SELECT count(*) FROM grupo) AS grupo, (SELECT count(*) FROM integrante) AS integrante,
         (SELECT count(*) FROM public.listapld) AS listapld, (SELECT count(*) FROM public.parametropld) AS parametropld,
         (SELECT count(*) FROM beneficiario) AS beneficiario, (SELECT count(*) FROM chequera) AS chequera,
         (SELECT count(*) FROM catalogo) AS catalogo, (SELECT count(*) FROM tablon) AS tablon,
         (SELECT count(*) FROM clientepld) AS clientepld, (SELECT count(*) FROM tabulacion) AS tabulacion,
         (SELECT count(*) FROM autorizacion) AS autorizacion, (SELECT count(*) FROM public.foliotransaccion) AS folios,
         (SELECT string_agg(p.id || ':' || p.estatus || ':' || p.numerointerno || ':' || p.fecha, ',')
            FROM poliza p WHERE p.id = (SELECT poliza FROM fijo)) AS fijo;
CREATE TEMP TABLE antes AS SELECT * FROM escrito;

-- The base calls, then each with one NULL; for an optional argument, or any argument of a reader
-- (which writes nothing), the base call with the argument's plain value too, to compare.
CREATE TEMP TABLE intento AS
  SELECT e.funcion, NULL::text AS parametro, pg_temp.llamada(e.funcion, b.valores) AS llamada,
         NULL::text AS gemela, NULL::text AS fila, false AS lector
    FROM escritor e JOIN base b USING (funcion);
INSERT INTO intento
  SELECT e.funcion, a.nombre, pg_temp.llamada(e.funcion, b.valores, a.nombre),
         pg_temp.llamada(e.funcion, CASE WHEN o.valor IS NULL THEN b.valores - a.nombre
                                         ELSE b.valores || jsonb_build_object(a.nombre, o.valor) END),
         CASE WHEN p.provolatile <> 'v' THEN '' ELSE g.fila END, p.provolatile <> 'v' OR g.fila = ''
    FROM escritor e JOIN base b USING (funcion) JOIN pg_proc p ON p.oid = e.oid
    LEFT JOIN guardado g USING (funcion)
   CROSS JOIN LATERAL unnest(p.proargnames[1:p.pronargs]) AS a(nombre)
    LEFT JOIN LATERAL (SELECT o.valor FROM opcional o WHERE o.funcion = e.funcion AND o.parametro IN (a.nombre, '*')
                        ORDER BY o.parametro = a.nombre DESC LIMIT 1) o ON true;
CREATE TEMP TABLE resultado AS
  SELECT i.*, pg_temp.como(i.llamada, i.fila) AS obtenido,
         CASE WHEN i.lector OR o.funcion IS NOT NULL THEN pg_temp.como(i.gemela, i.fila) END AS esperado,
         o.parametro = i.parametro AS opcional, o.funcion IS NOT NULL AS admitido
    FROM intento i
    LEFT JOIN LATERAL (SELECT o.funcion, o.parametro FROM opcional o
                        WHERE o.funcion = i.funcion AND o.parametro IN (i.parametro, '*')
                        ORDER BY o.parametro = i.parametro DESC LIMIT 1) o ON true;

SELECT plan((SELECT count(*)::integer FROM resultado WHERE parametro IS NOT NULL) + 7);

SELECT is(ARRAY(SELECT format('%s: %s', funcion, obtenido) FROM resultado
                 WHERE parametro IS NULL AND obtenido <> 'aceptado' ORDER BY 1),
          '{}'::text[], 'every base call goes through');

-- A refusal: in Spanish, naming the field; never the engine's own words or a bare <NULL>. An
-- optional argument: accepted, storing what its plain value stores; a reader's: either.
SELECT ok(CASE WHEN r.obtenido LIKE 'aceptado%' THEN (r.admitido OR r.lector) AND r.obtenido = r.esperado
               ELSE r.opcional IS NOT true
                    AND r.obtenido !~* 'null value|not-null|no nulo|no es válido|violates|viola|<NULL>|invalid|does not exist|query string|argument|function'
                    AND r.obtenido ~ '[a-záéíóúñ]{3}' END,
          format('%s %s = NULL: %s', r.funcion, r.parametro,
                 left(regexp_replace(CASE WHEN r.obtenido = r.esperado THEN r.obtenido
                                          ELSE r.obtenido || coalesce(' (con su valor simple: ' || r.esperado || ')', '')
                                     END, '\s+', ' ', 'g'), 400)))
  FROM resultado r
 WHERE r.parametro IS NOT NULL
 ORDER BY r.funcion, r.parametro;

SELECT is((SELECT row_to_json(e)::text FROM escrito e), (SELECT row_to_json(a)::text FROM antes a),
          'and nothing the calls did stays written');

SELECT is(ARRAY(SELECT funcion || ' ' || parametro FROM opcional WHERE parametro <> '*'
                EXCEPT SELECT funcion || ' ' || parametro FROM resultado),
          '{}'::text[], 'every optional argument named is one of a writer tried');
SELECT is(ARRAY(SELECT funcion FROM opcional EXCEPT SELECT funcion FROM guardado), '{}'::text[],
          'every writer with an optional argument says where it stores it');

SELECT is((SELECT count(*)::integer FROM sinbase), 11,
          'the writers not tried here are no more than they were (the list may only shrink)');
SELECT is_empty($$SELECT funcion FROM escritor EXCEPT SELECT funcion FROM base EXCEPT SELECT funcion FROM sinbase$$,
                'every writer is either tried or named with the reason it is not');
SELECT is_empty($$SELECT funcion FROM sinbase INTERSECT SELECT funcion FROM base$$,
                'and none named is tried (a writer with a base call leaves the list)');

SELECT * FROM finish();
ROLLBACK;
