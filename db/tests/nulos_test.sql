-- A NULL where a writer needs a value: every writer the permission table opens to a module is
-- first called with plain valid values (its base call, which must go through), then once for each
-- of its arguments with NULL there, as a user of the system holding every module. Each NULL is
-- refused with a Spanish message that names the field and writes nothing, or, for an argument
-- the writer takes as optional (listed below with why), goes through and stores its default.
-- Each call runs in a subtransaction rolled back after it, so no call sees another's rows.
BEGIN;

DO $$ BEGIN
  PERFORM iusuarioenpostgres('TAP_NULOS', interno.fsecretoscram('nulos'), 'zafre', 'centro');
  PERFORM iusuario('TN1', 1, 0, 3, '1101', 'TAP_NULOS', 'USUARIO DE NULOS', 0);
  INSERT INTO permisomodulo (serie, modulo, permitido)
  SELECT DISTINCT 'TN1', m, 1 FROM interno.funcionmodulo f CROSS JOIN unnest(f.modulos) m;
END $$;

-- A manual voucher with one line in today's open period, for the writers that change one.
CREATE TEMP TABLE fijo AS
  SELECT (SELECT p.id FROM periodo p WHERE p.sucursal = 1 AND current_date BETWEEN p.fechainicio AND p.fechafin) AS periodo;
ALTER TABLE fijo ADD poliza integer, ADD partida integer, ADD contrato integer, ADD cliente integer;
UPDATE fijo SET contrato = (SELECT min(contratoid) FROM contrato),
                cliente = (SELECT min(c.id) FROM cliente c WHERE c.id > 1
                            AND NOT EXISTS (SELECT 1 FROM clientepld l WHERE l.cliente = c.id));
UPDATE fijo SET poliza = ipoliza(1, 'TN1', periodo, current_date, 'D', 0, 0, 'P', 'NULOS');
UPDATE fijo SET partida = imovipoliza(1, periodo, poliza, '1101-01', 100, 0, '', '', 0);
GRANT SELECT ON fijo TO zafre_usuarios;

-- The writers: opened to some module, not a reader, not a trigger; by name, the overload with
-- most arguments (a shorter one only fills some of them in).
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
  SELECT format('SELECT %I(%s)', e.funcion,
                string_agg(CASE WHEN a.nombre = p_nulo THEN 'NULL'
                                ELSE coalesce(p_valores ->> a.nombre,
                                    CASE WHEN a.nombre IN ('p_serie', 'p_usuario') THEN '''TN1''' END,
                                    CASE y.typcategory WHEN 'N' THEN '0' WHEN 'S' THEN '''''' WHEN 'D' THEN 'current_date'
                                                       WHEN 'B' THEN 'false' WHEN 'A' THEN '''{}''' ELSE 'NULL' END) END
                           || '::' || format_type(a.tipo, NULL), ', ' ORDER BY a.orden))
    FROM escritor e JOIN pg_proc p ON p.oid = e.oid
   CROSS JOIN LATERAL unnest(p.proargtypes::oid[], p.proargnames[1:p.pronargs]) WITH ORDINALITY AS a(tipo, nombre, orden)
    JOIN pg_type y ON y.oid = a.tipo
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
  EXECUTE format('SELECT (to_jsonb(t) - %L - $2)::text FROM %s t WHERE $1 IS NULL OR t.%I::text = $1 ORDER BY t.%I DESC LIMIT 1',
                 v_llave, p_tabla, v_llave, v_llave)
    INTO v_fila USING p_id, p_sin;
  RETURN v_fila;
END;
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
  UNION ALL VALUES
    ('iautorizacion', 'SELECT pg_temp.fila(''autorizacion'', NULL, ''{clave}'')'),
    ('upoliza', 'SELECT pg_temp.fila(''poliza'', (SELECT poliza FROM fijo)::text)'),
    ('umovipoliza', 'SELECT pg_temp.fila(''movipoliza'', (SELECT partida FROM fijo)::text)');

-- The writers whose base call this file does not build yet: each is tried by its own area's tests,
-- and the list may only shrink (every writer is either tried here or named here).
CREATE TEMP TABLE sinbase (funcion text PRIMARY KEY, razon text);
INSERT INTO sinbase
  SELECT e.funcion, CASE
           WHEN e.funcion IN ('fabonoprestamo', 'fdeposito', 'fretiro', 'fdispersacredito', 'fcancelafolio',
                              'fcanceladispercion', 'ftipodefolio', 'fremesaanterior', 'fretiroinversion',
                              'uamortizacion', 'uautorizacionestatus', 'ffacturasiguiente', 'itabulacion')
             THEN 'la caja: pide un folio abierto de la sesión y un carrito'
           WHEN e.funcion IN ('icliente', 'ucliente', 'icontrato', 'ucontrato', 'iprestamo', 'uprestamo', 'iaval', 'uaval',
                              'igarantia', 'ugarantia', 'ifoto', 'ubeneficiario', 'uclientepld', 'uintegrante')
             THEN 'el expediente: pide un cliente, contrato o préstamo armado en su estado exacto'
           WHEN e.funcion IN ('iproductoac', 'uproductoac', 'iproductopc', 'uproductopc', 'dproductoac',
                              'isucursalc', 'usucursalc', 'ucatalogo', 'ucatalogoc', 'dcatalogoc')
             THEN 'catálogos con decenas de campos ligados entre sí'
           WHEN e.funcion IN ('iusuario', 'iusuarioc', 'uusuario', 'uusuarioc', 'iusuarioenpostgres',
                              'iusuarioenpostgresc', 'uusuarioenpostgres', 'uusuarioenpostgresc', 'ipermisomodulo',
                              'ipermisomoduloc', 'upermisomodulo', 'ucambiopassword')
             THEN 'usuarios y roles: crea roles del servidor y pide la contraseña vigente'
           WHEN e.funcion IN ('imovibanco', 'umovibanco', 'pcancelamovibanco', 'uconciliado', 'uchequera',
                              'pabreperiodo', 'pcierraperiodo', 'pcierraejercicio', 'ptraspasasaldos')
             THEN 'tesorería y cierres: piden la póliza del movimiento o un periodo en su estado exacto'
           ELSE 'consultas y pasos de los diálogos: pide datos armados por su área' END
    FROM escritor e WHERE e.funcion NOT IN (SELECT funcion FROM base);

-- The arguments a writer takes as optional: NULL goes through as the plain value would.
-- valor: the value whose store a NULL must match, when not the plain one (0, '', today).
CREATE TEMP TABLE opcional (funcion text, parametro text, razon text, valor text, PRIMARY KEY (funcion, parametro));
INSERT INTO opcional VALUES
  ('icatalogo', 'p_estatus', 'una cuenta nueva sin estatus queda activa', '1'),
  ('icatalogoc', 'p_estatus', 'una cuenta nueva sin estatus queda activa', '1'),
  ('icolonia', 'p_tipo', 'el tipo de asentamiento, dato de consulta: sin él, colonia (9)', '9'),
  ('icoloniac', 'p_tipo', 'el tipo de asentamiento, dato de consulta: sin él, colonia (9)', '9');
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
    ('el número de integrantes del grupo es dato de consulta: 0', ARRAY['igrupo'], ARRAY['p_integrantes']),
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
         CASE WHEN p.provolatile <> 'v' THEN '' ELSE g.fila END, p.provolatile <> 'v'
    FROM escritor e JOIN base b USING (funcion) JOIN pg_proc p ON p.oid = e.oid
    LEFT JOIN guardado g USING (funcion)
   CROSS JOIN LATERAL unnest(p.proargnames[1:p.pronargs]) AS a(nombre)
    LEFT JOIN opcional o ON o.funcion = e.funcion AND o.parametro = a.nombre;
CREATE TEMP TABLE resultado AS
  SELECT i.*, pg_temp.como(i.llamada, i.fila) AS obtenido,
         CASE WHEN i.lector OR o.funcion IS NOT NULL THEN pg_temp.como(i.gemela, i.fila) END AS esperado,
         o.funcion IS NOT NULL AS opcional
    FROM intento i LEFT JOIN opcional o USING (funcion, parametro);

SELECT plan((SELECT count(*)::integer FROM resultado WHERE parametro IS NOT NULL) + 6);

SELECT is(ARRAY(SELECT format('%s: %s', funcion, obtenido) FROM resultado
                 WHERE parametro IS NULL AND obtenido <> 'aceptado' ORDER BY 1),
          '{}'::text[], 'every base call goes through');

-- A refusal: in Spanish, naming the field; never the engine's own words or a bare <NULL>. An
-- optional argument: accepted, storing what its plain value stores; a reader's: either.
SELECT ok(CASE WHEN r.obtenido LIKE 'aceptado%' THEN (r.opcional OR r.lector) AND r.obtenido = r.esperado
               ELSE NOT r.opcional
                    AND r.obtenido !~* 'null value|not-null|no nulo|no es válido|violates|viola|<NULL>|invalid|does not exist|query string|argument|function'
                    AND r.obtenido ~ '[a-záéíóúñ]{3}' END,
          format('%s %s = NULL: %s', r.funcion, r.parametro,
                 CASE WHEN r.obtenido = r.esperado THEN r.obtenido
                      ELSE r.obtenido || coalesce(' (con su valor simple: ' || r.esperado || ')', '') END))
  FROM resultado r
 WHERE r.parametro IS NOT NULL
 ORDER BY r.funcion, r.parametro;

SELECT is((SELECT row_to_json(e)::text FROM escrito e), (SELECT row_to_json(a)::text FROM antes a),
          'and nothing the calls did stays written');

SELECT is(ARRAY(SELECT funcion || ' ' || parametro FROM opcional
                EXCEPT SELECT funcion || ' ' || parametro FROM resultado),
          '{}'::text[], 'every optional argument named is one of a writer tried');
SELECT is(ARRAY(SELECT funcion FROM opcional EXCEPT SELECT funcion FROM guardado), '{}'::text[],
          'every writer with an optional argument says where it stores it');

SELECT is((SELECT count(*)::integer FROM sinbase), 121,
          'the writers not tried here are no more than they were (the list may only shrink)');
SELECT is_empty($$SELECT funcion FROM escritor EXCEPT SELECT funcion FROM base EXCEPT SELECT funcion FROM sinbase$$,
                'every writer is either tried or named with the reason it is not');

SELECT * FROM finish();
ROLLBACK;
