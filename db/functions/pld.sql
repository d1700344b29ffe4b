-- Money-laundering prevention: the risk levels, each client's level and the institution's
-- prevention parameters.

CREATE OR REPLACE FUNCTION public.snivelriesgo(p_id integer)
RETURNS TABLE (id integer, descripcion varchar) LANGUAGE sql STABLE AS $$
  -- Risk levels.
  SELECT interno.fsesion();
  SELECT e.id, e.descripcion FROM nivelriesgo e WHERE p_id IS NULL OR e.id = p_id ORDER BY e.id;
$$;

CREATE OR REPLACE FUNCTION interno.fvalidaclientepld(p_id integer, p_cliente integer, p_nivelriesgo integer)
RETURNS void LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- Refuses a risk level for a client that does not exist, or a second entry for one client.
  IF coalesce(p_cliente, 0) <= 0 THEN
    RAISE EXCEPTION 'No ha especificado la clave';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM cliente WHERE id = p_cliente) THEN
    RAISE EXCEPTION 'El cliente % no existe', p_cliente;
  END IF;
  PERFORM interno.fverificacatalogo('nivelriesgo', p_nivelriesgo, 'el nivel de riesgo', true);
  IF EXISTS (SELECT 1 FROM clientepld WHERE cliente = p_cliente AND id <> coalesce(p_id, 0)) THEN
    RAISE EXCEPTION 'El cliente % ya tiene nivel de riesgo registrado: modifique el que tiene',
      (SELECT c.clave FROM cliente c WHERE c.id = p_cliente);
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION public.iclientepld(p_cliente integer, p_nivelriesgo integer)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_id integer;
BEGIN
  -- Records a client's risk level.
  PERFORM interno.fsesion();
  PERFORM interno.fvalidaclientepld(NULL, p_cliente, p_nivelriesgo);
  INSERT INTO clientepld (cliente, nivelriesgo) VALUES (p_cliente, p_nivelriesgo) RETURNING id INTO v_id;
  RETURN v_id;
EXCEPTION
  WHEN unique_violation THEN
    RAISE EXCEPTION 'El cliente ya tiene nivel de riesgo registrado: modifique el que tiene';
END;
$$;

CREATE OR REPLACE FUNCTION public.uclientepld(p_id integer, p_cliente integer, p_nivelriesgo integer)
RETURNS integer LANGUAGE plpgsql AS $$
BEGIN
  -- Changes a client's risk level.
  PERFORM interno.fsesion();
  PERFORM interno.fvalidaclientepld(p_id, p_cliente, p_nivelriesgo);
  UPDATE clientepld SET cliente = p_cliente, nivelriesgo = p_nivelriesgo, registro = now() WHERE id = p_id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'El registro de nivel de riesgo % no existe', p_id;
  END IF;
  RETURN p_id;
END;
$$;

CREATE OR REPLACE FUNCTION public.sclientepld(p_id integer)
RETURNS TABLE (id integer, cliente integer, nivelriesgo integer) LANGUAGE sql STABLE AS $$
  -- One risk-level entry by id, or every entry (null).
  SELECT interno.fsesion();
  SELECT p.id, p.cliente, p.nivelriesgo FROM clientepld p WHERE p_id IS NULL OR p.id = p_id ORDER BY p.id;
$$;

CREATE OR REPLACE FUNCTION public.iparametropld(p_claveorgano text, p_nombreagente text, p_paternoagente text,
                                                p_maternoagente text, p_rfcagente text, p_curpagente text,
                                                p_montousd numeric, p_claveentidad text)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_id integer;
BEGIN
  -- Records the institution's prevention parameters.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(
    ARRAY['claveorgano', 'nombreagente', 'paternoagente', 'maternoagente', 'rfcagente', 'curpagente', 'claveentidad'],
    ARRAY[p_claveorgano, p_nombreagente, p_paternoagente, p_maternoagente, p_rfcagente, p_curpagente, p_claveentidad]);
  PERFORM interno.flargos(
    ARRAY['la clave del organismo', 'el nombre del agente', 'el apellido paterno del agente',
          'el apellido materno del agente', 'el RFC del agente', 'la CURP del agente', 'la clave de la entidad'],
    ARRAY[20, 80, 20, 20, 20, 20, 20],
    ARRAY[p_claveorgano, p_nombreagente, p_paternoagente, p_maternoagente, p_rfcagente, p_curpagente, p_claveentidad]);
  PERFORM interno.fmonto(p_montousd, 'el monto en dólares');
  IF coalesce(btrim(p_claveorgano), '') = '' THEN
    RAISE EXCEPTION 'No ha especificado la clave del organismo';
  END IF;
  IF coalesce(p_montousd, 0) < 0 THEN
    RAISE EXCEPTION 'El monto en dólares no puede ser negativo';
  END IF;
  INSERT INTO parametropld (claveorgano, nombreagente, paternoagente, maternoagente, rfcagente, curpagente,
                            montousd, claveentidad)
  VALUES (p_claveorgano, coalesce(p_nombreagente, ''), coalesce(p_paternoagente, ''),
          coalesce(p_maternoagente, ''), coalesce(p_rfcagente, ''), coalesce(p_curpagente, ''),
          coalesce(p_montousd, 0), coalesce(p_claveentidad, ''))
  RETURNING id INTO v_id;
  RETURN v_id;
EXCEPTION
  WHEN string_data_right_truncation THEN
    RAISE EXCEPTION 'Un dato de los parámetros de prevención es más largo de lo permitido: %', SQLERRM;
END;
$$;

CREATE OR REPLACE FUNCTION public.uparametropld(p_id integer, p_claveorgano text, p_nombreagente text,
                                                p_paternoagente text, p_maternoagente text, p_rfcagente text,
                                                p_curpagente text, p_montousd numeric, p_claveentidad text)
RETURNS integer LANGUAGE plpgsql AS $$
BEGIN
  -- Changes the institution's prevention parameters.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(
    ARRAY['claveorgano', 'nombreagente', 'paternoagente', 'maternoagente', 'rfcagente', 'curpagente', 'claveentidad'],
    ARRAY[p_claveorgano, p_nombreagente, p_paternoagente, p_maternoagente, p_rfcagente, p_curpagente, p_claveentidad]);
  PERFORM interno.fnonulos(ARRAY['los parámetros de prevención'], ARRAY[p_id IS NULL]);
  PERFORM interno.flargos(
    ARRAY['la clave del organismo', 'el nombre del agente', 'el apellido paterno del agente',
          'el apellido materno del agente', 'el RFC del agente', 'la CURP del agente', 'la clave de la entidad'],
    ARRAY[20, 80, 20, 20, 20, 20, 20],
    ARRAY[p_claveorgano, p_nombreagente, p_paternoagente, p_maternoagente, p_rfcagente, p_curpagente, p_claveentidad]);
  PERFORM interno.fmonto(p_montousd, 'el monto en dólares');
  IF coalesce(btrim(p_claveorgano), '') = '' THEN
    RAISE EXCEPTION 'No ha especificado la clave del organismo';
  END IF;
  IF coalesce(p_montousd, 0) < 0 THEN
    RAISE EXCEPTION 'El monto en dólares no puede ser negativo';
  END IF;
  UPDATE parametropld SET claveorgano = p_claveorgano, nombreagente = coalesce(p_nombreagente, ''),
         paternoagente = coalesce(p_paternoagente, ''), maternoagente = coalesce(p_maternoagente, ''),
         rfcagente = coalesce(p_rfcagente, ''), curpagente = coalesce(p_curpagente, ''),
         montousd = coalesce(p_montousd, 0), claveentidad = coalesce(p_claveentidad, '')
   WHERE id = p_id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existen los parámetros de prevención % que intenta modificar', p_id;
  END IF;
  RETURN p_id;
EXCEPTION
  WHEN string_data_right_truncation THEN
    RAISE EXCEPTION 'Un dato de los parámetros de prevención es más largo de lo permitido: %', SQLERRM;
END;
$$;

CREATE OR REPLACE FUNCTION public.sparametropld(p_id integer)
RETURNS TABLE (id integer, claveorgano varchar, nombreagente varchar, paternoagente varchar,
               maternoagente varchar, rfcagente varchar, curpagente varchar, montousd numeric,
               claveentidad varchar)
LANGUAGE sql STABLE AS $$
  -- The prevention parameters by id, or every row (null) in id order: for their module only, as
  -- they name the compliance officer with the RFC and CURP.
  SELECT interno.fsesion();
  SELECT p.id, p.claveorgano, p.nombreagente, p.paternoagente, p.maternoagente, p.rfcagente, p.curpagente,
         p.montousd, p.claveentidad
    FROM parametropld p
   WHERE (p_id IS NULL OR p.id = p_id) AND interno.fvedatosde('{iparametropld}')
   ORDER BY p.id;
$$;

-- ---------------------------------------------------------------------------------------------
-- Watch lists.

CREATE OR REPLACE FUNCTION interno.flistapld(p_lista integer) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  -- The kind of a list number: 1 OFAC, 2 every other (PEP). A person on both counts as OFAC.
  SELECT CASE WHEN p_lista = 1 THEN 1 ELSE 2 END;
$$;

CREATE OR REPLACE FUNCTION public.spersonasexpuestas()
RETURNS TABLE (nombre text, paterno text, materno text, rfc text, alias1 text, alias2 text, tipolista text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- Every person on the watch lists, by list, surnames and name.
  PERFORM interno.fsesion();
  RETURN QUERY
  SELECT l.nombre::text, l.paterno::text, l.materno::text, l.rfc::text, l.alias1::text, l.alias2::text,
         CASE WHEN l.lista = 1 THEN 'OFAC' ELSE 'PEP' END
    FROM public.listapld l
   ORDER BY l.lista, l.nombrenormal, l.id;
END;
$$;

CREATE OR REPLACE FUNCTION public.ilistapld(p_lista integer, p_nombre text, p_paterno text, p_materno text,
                                            p_rfc text, p_alias1 text, p_alias2 text)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_id integer;
  v_nombre text := btrim(coalesce(p_nombre, ''));
  v_paterno text := btrim(coalesce(p_paterno, ''));
  v_materno text := btrim(coalesce(p_materno, ''));
  v_rfc text := upper(btrim(coalesce(p_rfc, '')));
  v_lista text := CASE WHEN p_lista = 1 THEN 'OFAC' ELSE 'PEP' END;
BEGIN
  -- Adds a person to a watch list; the same person (normalised name and RFC) once per list.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(
    ARRAY['nombre', 'paterno', 'materno', 'rfc', 'alias1', 'alias2'],
    ARRAY[p_nombre, p_paterno, p_materno, p_rfc, p_alias1, p_alias2]);
  -- The list files number their lists: 1 is OFAC and any other number a PEP list, kept as read.
  IF p_lista IS NULL THEN
    RAISE EXCEPTION 'No ha especificado la lista: 1 (OFAC) o cualquier otro número (PEP)';
  END IF;
  PERFORM interno.frequerido(v_nombre, 'el nombre o razón social de la persona de la lista');
  PERFORM interno.flargo(v_nombre, 'el nombre', 50), interno.flargo(v_paterno, 'el apellido paterno', 30),
          interno.flargo(v_materno, 'el apellido materno', 30), interno.flargo(v_rfc, 'el RFC', 14),
          interno.flargo(btrim(p_alias1), 'el primer alias', 50), interno.flargo(btrim(p_alias2), 'el segundo alias', 50);
  IF EXISTS (SELECT 1 FROM public.listapld l
              WHERE l.lista = p_lista
                AND l.nombrenormal = interno.fnombrenormal(v_nombre || ' ' || v_paterno || ' ' || v_materno)
                AND upper(btrim(l.rfc)) = v_rfc) THEN
    RAISE EXCEPTION '% % % ya está en la lista %', v_nombre, v_paterno, v_materno, v_lista;
  END IF;
  INSERT INTO public.listapld (lista, nombre, paterno, materno, rfc, alias1, alias2)
  VALUES (p_lista, v_nombre, v_paterno, v_materno, v_rfc, btrim(coalesce(p_alias1, '')),
          btrim(coalesce(p_alias2, '')))
  RETURNING id INTO v_id;
  RETURN v_id;
EXCEPTION
  WHEN unique_violation THEN
    RAISE EXCEPTION '% % % ya está en la lista %', v_nombre, v_paterno, v_materno, v_lista;
END;
$$;

-- ---------------------------------------------------------------------------------------------
-- Risk levels of the clients, as the list shows them.

CREATE OR REPLACE FUNCTION public.sclientepldgrid()
RETURNS TABLE (id integer, clave text, nombre text, nivelriesgo text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- Every client's risk level, by client key.
  PERFORM interno.fsesion();
  RETURN QUERY SELECT * FROM public.sclientepldgrid(NULL::text);
END;
$$;

CREATE OR REPLACE FUNCTION public.sclientepldgrid(p_clave text)
RETURNS TABLE (id integer, clave text, nombre text, nivelriesgo text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The risk level of the client with this key (in any case, blanks around it do not count);
  -- every client's for an empty or null key.
  PERFORM interno.fsesion();
  RETURN QUERY
  SELECT p.id, btrim(k.clave)::text, interno.fnombrecliente(k.tipopersona, k.razonsocial, k.nombre, k.paterno, k.materno),
         n.descripcion::text
    FROM clientepld p
    JOIN cliente k ON k.id = p.cliente
    JOIN public.nivelriesgo n ON n.id = p.nivelriesgo
   WHERE btrim(coalesce(p_clave, '')) = '' OR k.clave = interno.fclave(p_clave)
   ORDER BY k.clave, p.id;
END;
$$;

-- ---------------------------------------------------------------------------------------------
-- Operations examined by the prevention rules: the cash that folios in force moved.

CREATE OR REPLACE FUNCTION interno.fnombreslistapld() RETURNS TABLE (nombrenormal text, lista integer)
LANGUAGE sql STABLE AS $$
  -- Every name the watch lists hold, normalised: each person's name and their aliases, each with
  -- its list. A client whose normalised name is one of them is on that list.
  SELECT v.nombre, l.lista
    FROM public.listapld l
   CROSS JOIN LATERAL (VALUES (l.nombrenormal), (l.aliasnormal1), (l.aliasnormal2)) AS v(nombre)
   WHERE v.nombre <> '';
$$;

CREATE OR REPLACE FUNCTION interno.ftextolayout(p_texto text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  -- A value of the regulator's files: no field or line separators inside it, trimmed.
  SELECT btrim(translate(coalesce(p_texto, ''), E';|\r\n', '    '));
$$;

CREATE OR REPLACE FUNCTION interno.fparteoperacionespld() RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$
  -- The query of one branch schema (%1$I, its name %1$L) giving the cash of deposits, withdrawals
  -- and investments (movimiento.efectivo) and of loan payments (abono.total) registered by folios
  -- in force between $1 and $2, one narrow row each: sucursal, operacion (M movement, A payment),
  -- id, folio, serie, fecha, tipooperacion (01 deposit, 02 withdrawal, 03 investment, 08 loan
  -- payment), clienteid, referencia (the movement's contract, the payment's loan) and monto.
  -- Every prevention reader builds on it; the account number of the few operations a reader
  -- shows is looked up at the end (interno.fcuentaoperacionpld), not joined to every operation.
  -- A folio is in force when it is registered and not among the few cancelled ones (status 0 or
  -- 1): each operation's folio is looked up by key and in the small index of cancelled folios,
  -- instead of reading every row of the folio register. The movements that reverse a cancelled
  -- folio's are no operation either (interno.fmovimientovigente).
  SELECT ($q$
SELECT b.id AS sucursal, 'M'::text AS operacion, m.movimientoid AS id, m.folio, m.serie::text AS serie,
       m.fecha, CASE m.tipo WHEN 'DE' THEN '01' WHEN 'RE' THEN '02' ELSE '03' END AS tipooperacion,
       m.clienteid, m.contratoid AS referencia, m.efectivo AS monto
  FROM %1$I.movimiento m
  CROSS JOIN (SELECT coalesce((SELECT s.id FROM public.sucursal s WHERE lower(s.esquema) = %1$L
                                ORDER BY s.id LIMIT 1), 0) AS id) b
 WHERE m.fecha BETWEEN $1 AND $2 AND m.tipo IN ('DE', 'RE', 'IN') AND $q$ || interno.fmovimientovigente('m') || $q$
   AND m.efectivo > 0 AND EXISTS (SELECT 1 FROM %1$I.foliocaja f WHERE f.folio = m.folio)
   AND NOT EXISTS (SELECT 1 FROM %1$I.foliocaja f WHERE f.folio = m.folio AND f.estatus = 0)
UNION ALL
SELECT b.id, 'A', a.abonoid, a.folio, a.serie::text, a.fecha, '08', a.clienteid, a.prestamoid, a.total
  FROM %1$I.abono a
  CROSS JOIN (SELECT coalesce((SELECT s.id FROM public.sucursal s WHERE lower(s.esquema) = %1$L
                                ORDER BY s.id LIMIT 1), 0) AS id) b
 WHERE a.fecha BETWEEN $1 AND $2 AND a.estatus = 1
   AND EXISTS (SELECT 1 FROM %1$I.foliocaja f WHERE f.folio = a.folio)
   AND NOT EXISTS (SELECT 1 FROM %1$I.foliocaja f WHERE f.folio = a.folio AND f.estatus = 0)$q$)::text;
$f$;

CREATE OR REPLACE FUNCTION interno.fcuentaoperacionpld(p_fila text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$
  -- The expression (over branch schema %1$I) of the account number of an operation row p_fila of
  -- interno.fparteoperacionespld: the contract number of a movement, the key of a loan (its id
  -- when it has none) of a payment. Both are foreign keys, so every operation has its account.
  SELECT format($q$CASE %1$s.operacion
      WHEN 'M' THEN (SELECT c.nocontrato::text FROM %%1$I.contrato c WHERE c.contratoid = %1$s.referencia)
      ELSE (SELECT coalesce(nullif(btrim(p.clave), ''), p.prestamoid::text) FROM %%1$I.prestamo p
             WHERE p.prestamoid = %1$s.referencia) END$q$, p_fila);
$f$;

CREATE OR REPLACE FUNCTION interno.foperacionespld(p_sucursal integer, p_desde date, p_hasta date)
RETURNS TABLE (sucursal integer, operacion text, id bigint, folio bigint, serie text, fecha date, tipooperacion text,
               clienteid integer, cuenta text, monto numeric, clave text, tipopersona integer, nombre text,
               paterno text, materno text, razonsocial text, nombrenormal text, rfc text, curp text,
               fechanacimiento date, nacional boolean, domicilio text, colonia text, ciudad text, telefono text,
               ocupacion integer, nivelriesgo integer, empleado boolean, propia boolean)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_sql text;
BEGIN
  -- The cash of deposits, withdrawals and investments (movimiento.efectivo) and of loan payments
  -- (abono.total) registered by folios in force in the range, with the client each belongs to.
  -- tipooperacion: 01 deposit, 02 withdrawal, 03 investment, 08 loan payment.
  v_sql := interno.freportesucursales(p_sucursal, $q$
    SELECT o.sucursal, o.operacion, o.id, o.folio, o.serie, o.fecha, o.tipooperacion, o.clienteid,
           $q$ || interno.fcuentaoperacionpld('o') || $q$, o.monto,
           btrim(k.clave)::text, k.tipopersona, k.nombre::text, k.paterno::text, k.materno::text, k.razonsocial::text,
           k.nombrenormal, upper(btrim(k.rfc))::text, k.curp::text, k.fechanacimiento,
           EXISTS (SELECT 1 FROM public.estado e WHERE e.estadoid = k.estadonacimiento),
           concat_ws(' ', nullif(btrim(k.calle), ''), nullif(btrim(k.noexterior), ''), nullif(btrim(k.nointerior), '')),
           col.nombrecolonia::text, mun.nombremunicipio::text,
           coalesce(nullif(btrim(k.telefonocasa), ''), nullif(btrim(k.telefonotrabajo), ''),
                    nullif(btrim(k.celular), ''), nullif(btrim(k.telefonorecados), ''), '')::text,
           k.ocupacion, pl.nivelriesgo,
           EXISTS (SELECT 1 FROM public.usuario u WHERE u.cliente = o.clienteid AND u.sucursal = o.sucursal),
           EXISTS (SELECT 1 FROM public.usuario u WHERE u.cliente = o.clienteid AND u.sucursal = o.sucursal
                      AND rtrim(u.serie) = rtrim(o.serie))
      FROM ($q$ || interno.fparteoperacionespld() || $q$) o
      JOIN %1$I.cliente k ON k.id = o.clienteid
      LEFT JOIN %1$I.clientepld pl ON pl.cliente = k.id
      LEFT JOIN %1$I.colonia col ON col.coloniaid = k.colonia
      LEFT JOIN %1$I.municipio mun ON mun.municipioid = k.municipio$q$);
  IF v_sql = '' THEN
    RETURN;
  END IF;
  RETURN QUERY EXECUTE v_sql USING p_desde, p_hasta;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fmontousdpld() RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_monto numeric;
BEGIN
  -- The dollar amount of the prevention rules: that of the first parameters row.
  SELECT p.montousd INTO v_monto FROM public.parametropld p ORDER BY p.id LIMIT 1;
  IF v_monto IS NULL THEN
    RAISE EXCEPTION 'No hay parámetros de prevención: regístrelos en Parámetros de prevención';
  END IF;
  RETURN v_monto;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fverificatipocambio(p_sucursal integer, p_desde date, p_hasta date)
RETURNS void LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_primera date;
  v_falta date;
BEGIN
  -- Refuses a range with an operation dated before the first exchange rate: every operation is
  -- valued at the latest rate on or before its date.
  SELECT min(t.fecha) INTO v_primera FROM public.tipocambio t;
  IF v_primera IS NULL OR v_primera > p_desde THEN
    SELECT min(o.fecha) INTO v_falta
      FROM interno.foperacionespld(p_sucursal, p_desde, least(p_hasta, coalesce(v_primera - 1, p_hasta))) o;
    IF v_falta IS NOT NULL THEN
      RAISE EXCEPTION 'No hay tipo de cambio del dólar al %', to_char(v_falta, 'DD/MM/YYYY');
    END IF;
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION interno.falertaspld(p_sucursal integer, p_desde date, p_hasta date, p_monto numeric,
                                               p_tipo integer)
RETURNS TABLE (tipo integer, regla text, deteccion date, suma numeric, usd numeric, lista integer,
               sucursal integer, operacion text, id bigint, folio bigint, serie text, fecha date, tipooperacion text,
               clienteid integer, cuenta text, monto numeric, clave text, tipopersona integer, nombre text,
               paterno text, materno text, razonsocial text, rfc text, curp text, fechanacimiento date,
               nacional boolean, domicilio text, colonia text, ciudad text, telefono text, ocupacion integer)
LANGUAGE plpgsql STABLE SET jit = off SET random_page_cost = 1.1 AS $$
DECLARE
  v_u numeric := interno.fmontousdpld();
  v_monto numeric := CASE WHEN coalesce(p_monto, 0) <= 0 THEN interno.fmontousdpld() ELSE p_monto END;
  -- The rules that speak of a month read each operation's whole calendar month, whatever the
  -- range: the range only chooses which operations are listed.
  v_mensual boolean := coalesce(p_tipo, 0) <> 1;
  v_desde date := CASE WHEN v_mensual THEN date_trunc('month', p_desde)::date ELSE p_desde END;
  v_hasta date := CASE WHEN v_mensual THEN (date_trunc('month', p_hasta) + interval '1 month - 1 day')::date
                       ELSE p_hasta END;
  v_sql text;
BEGIN
  -- One row per operation of the range and rule it meets, U being the parameters' dollar amount:
  --   R  relevant: above p_monto dollars (U when p_monto is 0 or less);
  --   IF unusual: a client's operations of one calendar month, none above U, adding up to more than U;
  --   IL unusual: the client's normalised name, or RFC when both have one, is on a watch list;
  --   PR worrying: a staff member's operation on their own contract or loan that they registered;
  --   PS worrying: a staff member's own operations adding up to more than U in the month.
  -- tipo: 1 relevant, 2 unusual, 3 worrying; deteccion: the day the rule was met; suma: the
  -- month's dollars of the sums. p_tipo keeps the rules of one kind (every rule when null): a
  -- report of one kind does not sum the months or match the lists it does not need.
  -- The operations are what interno.foperacionespld gives; the rules are applied in one pass
  -- over the narrow rows (amounts, dates, client, teller) and the client's file is read only
  -- for the operations that meet one. A month's operations are a small part of the folio
  -- register, which the report reads warm: its folios are looked up by key (random_page_cost)
  -- rather than the whole register read for each kind of operation.
  PERFORM interno.frangofechas(p_desde, p_hasta);
  PERFORM interno.fverificatipocambio(p_sucursal, v_desde, v_hasta);
  v_sql := interno.freportesucursales(p_sucursal, $q$
    SELECT * FROM (
      WITH tc AS MATERIALIZED (
        SELECT d::date AS fecha,
               (SELECT t.pesospordolar FROM public.tipocambio t WHERE t.fecha <= d::date
                 ORDER BY t.fecha DESC LIMIT 1) AS tasa
          FROM generate_series($1, $2, interval '1 day') d
      ), lnombre AS (
        SELECT l.nombrenormal, min(interno.flistapld(l.lista)) AS lista FROM interno.fnombreslistapld() l GROUP BY l.nombrenormal
      ), lrfc AS (
        SELECT upper(btrim(l.rfc)) AS rfc, min(interno.flistapld(l.lista)) AS lista
          FROM public.listapld l WHERE btrim(l.rfc) <> '' GROUP BY 1
      ), personal AS (
        SELECT u.cliente, u.sucursal, array_agg(rtrim(u.serie)) AS series
          FROM public.usuario u GROUP BY u.cliente, u.sucursal
      ), o AS (
        SELECT x.*, round(x.monto / tc.tasa, 2) AS usd, date_trunc('month', x.fecha) AS mes,
               least(ln.lista, lr.lista) AS enlista,
               pe.cliente IS NOT NULL AS empleado, coalesce(rtrim(x.serie) = ANY (pe.series), false) AS propia
          FROM ($q$ || interno.fparteoperacionespld() || $q$) x
          JOIN tc ON tc.fecha = x.fecha
          JOIN %1$I.cliente k ON k.id = x.clienteid
          LEFT JOIN lnombre ln ON ln.nombrenormal = k.nombrenormal
          LEFT JOIN lrfc lr ON lr.rfc = upper(btrim(k.rfc)) AND btrim(k.rfc) <> ''
          LEFT JOIN personal pe ON pe.cliente = x.clienteid AND pe.sucursal = x.sucursal
      ), g AS (
        -- The client's months above U: only their operations need the running sum.
        SELECT o.sucursal, o.clienteid, o.mes, max(o.usd) AS mayor, sum(o.usd) AS total
          FROM o GROUP BY o.sucursal, o.clienteid, o.mes HAVING sum(o.usd) > $3
      ), m AS (
        SELECT o.*, g.mayor, g.total,
               sum(o.usd) OVER (PARTITION BY o.sucursal, o.clienteid, o.mes ORDER BY o.fecha, o.operacion, o.id
                                ROWS UNBOUNDED PRECEDING) AS acumulado
          FROM o JOIN g ON g.sucursal = o.sucursal AND g.clienteid = o.clienteid AND g.mes = o.mes
      ), s AS (
        SELECT m.*, min(m.fecha) FILTER (WHERE m.acumulado > $3)
                      OVER (PARTITION BY m.sucursal, m.clienteid, m.mes) AS diasuma
          FROM m
      ), r AS ($q$ || array_to_string(ARRAY[
        CASE WHEN coalesce(p_tipo, 1) = 1 THEN $q$
        SELECT 1 AS tipo, 'R' AS regla, o.fecha AS deteccion, o.usd AS suma, o.usd, o.enlista, o.sucursal,
               o.operacion, o.id, o.folio, o.serie, o.fecha, o.tipooperacion, o.clienteid, o.referencia, o.monto
          FROM o WHERE o.usd > $4$q$ END,
        CASE WHEN coalesce(p_tipo, 2) = 2 THEN $q$
        SELECT 2 AS tipo, 'IF' AS regla, s.diasuma AS deteccion, s.total AS suma, s.usd, s.enlista, s.sucursal,
               s.operacion, s.id, s.folio, s.serie, s.fecha, s.tipooperacion, s.clienteid, s.referencia, s.monto
          FROM s WHERE s.mayor <= $3
        UNION ALL
        SELECT 2, 'IL', o.fecha, o.usd, o.usd, o.enlista, o.sucursal, o.operacion, o.id, o.folio, o.serie,
               o.fecha, o.tipooperacion, o.clienteid, o.referencia, o.monto
          FROM o WHERE o.enlista IS NOT NULL$q$ END,
        CASE WHEN coalesce(p_tipo, 3) = 3 THEN $q$
        SELECT 3 AS tipo, 'PR' AS regla, o.fecha AS deteccion, o.usd AS suma, o.usd, o.enlista, o.sucursal,
               o.operacion, o.id, o.folio, o.serie, o.fecha, o.tipooperacion, o.clienteid, o.referencia, o.monto
          FROM o WHERE o.propia
        UNION ALL
        SELECT 3, 'PS', s.diasuma, s.total, s.usd, s.enlista, s.sucursal, s.operacion, s.id, s.folio, s.serie,
               s.fecha, s.tipooperacion, s.clienteid, s.referencia, s.monto
          FROM s WHERE s.empleado AND NOT s.propia$q$ END], '
        UNION ALL') || $q$
      )
      SELECT r.tipo, r.regla, r.deteccion, r.suma, r.usd, r.enlista, r.sucursal, r.operacion, r.id, r.folio, r.serie,
             r.fecha, r.tipooperacion, r.clienteid, $q$ || interno.fcuentaoperacionpld('r') || $q$, r.monto, k.*
        -- The months were read whole; the range's operations are the ones listed.
        FROM (SELECT * FROM r WHERE r.fecha BETWEEN $5 AND $6) r
        -- The few operations that meet a rule read their client's file by its key (OFFSET 0 keeps
        -- the lookup per row instead of a pass over the whole file).
        CROSS JOIN LATERAL (
          SELECT btrim(k.clave)::text, k.tipopersona, k.nombre::text, k.paterno::text, k.materno::text,
                 k.razonsocial::text, upper(btrim(k.rfc))::text, k.curp::text, k.fechanacimiento,
                 EXISTS (SELECT 1 FROM public.estado e WHERE e.estadoid = k.estadonacimiento),
                 concat_ws(' ', nullif(btrim(k.calle), ''), nullif(btrim(k.noexterior), ''),
                           nullif(btrim(k.nointerior), '')),
                 col.nombrecolonia::text, mun.nombremunicipio::text,
                 coalesce(nullif(btrim(k.telefonocasa), ''), nullif(btrim(k.telefonotrabajo), ''),
                          nullif(btrim(k.celular), ''), nullif(btrim(k.telefonorecados), ''), '')::text,
                 k.ocupacion
            FROM %1$I.cliente k
            LEFT JOIN %1$I.colonia col ON col.coloniaid = k.colonia
            LEFT JOIN %1$I.municipio mun ON mun.municipioid = k.municipio
           WHERE k.id = r.clienteid
          OFFSET 0) k) z$q$);
  IF v_sql = '' THEN
    RETURN;
  END IF;
  RETURN QUERY EXECUTE v_sql USING v_desde, v_hasta, v_u, v_monto, p_desde, p_hasta;
END;
$$;

CREATE OR REPLACE FUNCTION interno.freportepld(p_tipo integer, p_sucursal integer, p_desde date, p_hasta date,
                                               p_monto numeric)
RETURNS SETOF public.tfilaoperacionpld
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_u numeric := interno.fmontousdpld();
  v_monto numeric := CASE WHEN coalesce(p_monto, 0) <= 0 THEN interno.fmontousdpld() ELSE p_monto END;
BEGIN
  -- The rows of the regulator's report of one kind (1 relevant, 2 unusual, 3 worrying): every
  -- value as the delivery file carries it, numbered from 000001 by date and folio. An operation
  -- that meets several rules of the kind is one line, with every reason (joined by " / ") and
  -- detected the first day one of them was met.
  RETURN QUERY
  SELECT p_tipo::text,
         to_char(p_hasta, 'YYYYMM'),
         lpad((row_number() OVER (ORDER BY a.fecha, a.folio, a.operacion, a.id))::text, 6, '0'),
         interno.ftextolayout(g.claveorgano), interno.ftextolayout(g.claveentidad),
         coalesce(s.municipio::text, ''), interno.ftextolayout(s.clave),
         a.tipooperacion, '01', interno.ftextolayout(a.cuenta), to_char(a.monto, 'FM999999999990.00'), '1',
         to_char(a.fecha, 'YYYYMMDD'), to_char(a.primera, 'YYYYMMDD'),
         CASE WHEN a.nacional THEN '1' ELSE '2' END,
         CASE WHEN a.tipopersona = 2 THEN '2' ELSE '1' END,
         CASE WHEN a.tipopersona = 2 THEN interno.ftextolayout(a.razonsocial) ELSE '' END,
         CASE WHEN a.tipopersona = 2 THEN '' ELSE interno.ftextolayout(a.nombre) END,
         CASE WHEN a.tipopersona = 2 THEN '' ELSE interno.ftextolayout(a.paterno) END,
         CASE WHEN a.tipopersona = 2 THEN '' ELSE interno.ftextolayout(a.materno) END,
         interno.ftextolayout(a.rfc), interno.ftextolayout(a.curp),
         coalesce(to_char(a.fechanacimiento, 'YYYYMMDD'), ''),
         interno.ftextolayout(a.domicilio), interno.ftextolayout(a.colonia), interno.ftextolayout(a.ciudad),
         interno.ftextolayout(a.telefono), a.ocupacion::text,
         interno.ftextolayout(g.nombreagente), interno.ftextolayout(g.paternoagente),
         interno.ftextolayout(g.maternoagente), interno.ftextolayout(g.rfcagente), interno.ftextolayout(g.curpagente),
         '00', '', '', '', '', '',
         a.descripciones, a.razones
    FROM (SELECT DISTINCT ON (x.sucursal, x.operacion, x.id) x.*,
                 min(x.deteccion) OVER w AS primera,
                 string_agg(t.descripcion, ' / ') OVER w AS descripciones, string_agg(t.razon, ' / ') OVER w AS razones
            FROM interno.falertaspld(p_sucursal, p_desde, p_hasta, p_monto, p_tipo) x
           CROSS JOIN LATERAL (SELECT upper(CASE x.regla
             WHEN 'R' THEN 'OPERACION EN EFECTIVO DE ' || to_char(x.usd, 'FM999999999990.00') || ' USD'
             WHEN 'IF' THEN 'OPERACIONES FRACCIONADAS DEL MES QUE SUMAN ' || to_char(x.suma, 'FM999999999990.00') || ' USD'
             WHEN 'IL' THEN 'OPERACION DE PERSONA EN LISTA ' || CASE WHEN x.lista = 1 THEN 'OFAC' ELSE 'PEP' END
             WHEN 'PR' THEN 'OPERACION DE EMPLEADO REGISTRADA POR EL MISMO DE ' || to_char(x.usd, 'FM999999999990.00') || ' USD'
             ELSE 'OPERACIONES DE EMPLEADO QUE EN EL MES SUMAN ' || to_char(x.suma, 'FM999999999990.00') || ' USD' END)
             AS descripcion,
           upper(CASE x.regla
             WHEN 'R' THEN 'OPERACION RELEVANTE: MAYOR A ' || to_char(v_monto, 'FM999999999990.00') || ' USD'
             WHEN 'IF' THEN 'OPERACION INUSUAL: OPERACIONES MENORES A ' || to_char(v_u, 'FM999999999990.00')
                            || ' USD QUE EN EL MES SUMAN ' || to_char(x.suma, 'FM999999999990.00') || ' USD'
             WHEN 'IL' THEN 'OPERACION INUSUAL: EL CLIENTE COINCIDE CON LA LISTA ' || CASE WHEN x.lista = 1 THEN 'OFAC' ELSE 'PEP' END
             WHEN 'PR' THEN 'OPERACION PREOCUPANTE: EMPLEADO QUE REGISTRA UNA OPERACION PROPIA'
             ELSE 'OPERACION PREOCUPANTE: OPERACIONES DE EMPLEADO QUE EN EL MES SUMAN '
                  || to_char(x.suma, 'FM999999999990.00') || ' USD, MAS DE ' || to_char(v_u, 'FM999999999990.00') || ' USD' END)
             AS razon) t
           WHERE x.tipo = p_tipo
          WINDOW w AS (PARTITION BY x.sucursal, x.operacion, x.id ORDER BY x.regla
                       ROWS BETWEEN UNBOUNDED PRECEDING AND UNBOUNDED FOLLOWING)
           ORDER BY x.sucursal, x.operacion, x.id, x.regla) a
    LEFT JOIN public.sucursal s ON s.id = a.sucursal
    LEFT JOIN LATERAL (SELECT * FROM public.parametropld x ORDER BY x.id LIMIT 1) g ON true
   ORDER BY a.fecha, a.folio, a.operacion, a.id;
END;
$$;

CREATE OR REPLACE FUNCTION public.ropi(p_sucursal integer, p_fechaini text, p_fechafin text)
RETURNS SETOF public.tfilaoperacionpld
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The unusual operations of the range: split within a month, or of a person on a watch list.
  PERFORM interno.fsesion();
  RETURN QUERY SELECT * FROM interno.freportepld(2, p_sucursal, interno.fleefecha(p_fechaini, 'fecha inicial', 'AAAA-MM-DD'),
                                                 interno.fleefecha(p_fechafin, 'fecha final', 'AAAA-MM-DD'), 0);
END;
$$;

CREATE OR REPLACE FUNCTION public.ropp(p_sucursal integer, p_fechaini text, p_fechafin text)
RETURNS SETOF public.tfilaoperacionpld
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The worrying operations of the range: staff members' operations on their own accounts.
  PERFORM interno.fsesion();
  RETURN QUERY SELECT * FROM interno.freportepld(3, p_sucursal, interno.fleefecha(p_fechaini, 'fecha inicial', 'AAAA-MM-DD'),
                                                 interno.fleefecha(p_fechafin, 'fecha final', 'AAAA-MM-DD'), 0);
END;
$$;

CREATE OR REPLACE FUNCTION public.ropr(p_sucursal integer, p_fechaini text, p_fechafin text, p_monto numeric)
RETURNS TABLE (tipo text, periodo text, folio text, organo text, clavesujeto text, localidad text, sucursal text,
               tipooperacion text, instrumento text, cuenta text, monto text, moneda text, fecha text,
               nacionalidad text, tipopersona text, razonsocial text, nombre text, paterno text, materno text,
               rfc text, curp text, fechanacimiento text, domicilio text, colonia text, ciudad text, telefono text,
               actividad text, agente text, agentepaterno text, agentematerno text, agenterfc text, agentecurp text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The relevant operations of the range: each one above p_monto dollars (the parameters'
  -- amount when p_monto is 0 or less).
  PERFORM interno.fsesion();
  RETURN QUERY
  SELECT r.tipo, r.periodo, r.folio, r.organo, r.clavesujeto, r.localidad, r.sucursal, r.tipooperacion, r.instrumento,
         r.cuenta, r.monto, r.moneda, r.fecha, r.nacionalidad, r.tipopersona, r.razonsocial, r.nombre, r.paterno,
         r.materno, r.rfc, r.curp, r.fechanacimiento, r.domicilio, r.colonia, r.ciudad, r.telefono, r.actividad,
         r.agente, r.agentepaterno, r.agentematerno, r.agenterfc, r.agentecurp
    FROM interno.freportepld(1, p_sucursal, interno.fleefecha(p_fechaini, 'fecha inicial', 'AAAA-MM-DD'),
                             interno.fleefecha(p_fechafin, 'fecha final', 'AAAA-MM-DD'), p_monto) r;
END;
$$;

CREATE OR REPLACE FUNCTION public.sanalisisalertas(p_sucursal integer, p_fechaini text, p_fechafin text)
RETURNS TABLE (fecha text, clave text, nombre text, movimiento text, folio text, serie text, monto text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- One row per operation of the range and rule it meets (relevant above the parameters' amount,
  -- unusual, worrying), by date and folio.
  PERFORM interno.fsesion();
  RETURN QUERY
  SELECT to_char(a.fecha, 'DD/MM/YYYY'), a.clave,
         interno.fnombrecliente(a.tipopersona, a.razonsocial, a.nombre, a.paterno, a.materno),
         CASE a.regla WHEN 'R' THEN 'RELEVANTE'
                      WHEN 'IF' THEN 'INUSUAL: FRACCIONADA EN EL MES'
                      WHEN 'IL' THEN 'INUSUAL: PERSONA EN LISTA ' || CASE WHEN a.lista = 1 THEN 'OFAC' ELSE 'PEP' END
                      WHEN 'PR' THEN 'PREOCUPANTE: OPERACION PROPIA'
                      ELSE 'PREOCUPANTE: SUMA DEL MES' END,
         a.folio::text, rtrim(a.serie), to_char(a.monto, 'FM999,999,999,990.00')
    FROM interno.falertaspld(p_sucursal, interno.fleefecha(p_fechaini, 'fecha inicial', 'AAAA-MM-DD'),
                             interno.fleefecha(p_fechafin, 'fecha final', 'AAAA-MM-DD'), 0, NULL) a
   ORDER BY a.fecha, a.folio, a.operacion, a.id, a.tipo, a.regla;
END;
$$;

CREATE OR REPLACE FUNCTION public.smonitoreooperaciones(p_sucursal integer, p_fechaini text, p_fechafin text)
RETURNS TABLE (movimientoid bigint, clave text, nombre text, tipooperacion text, monto text)
LANGUAGE plpgsql STABLE SET jit = off SET random_page_cost = 1.1 AS $$
DECLARE
  v_desde date := interno.fleefecha(p_fechaini, 'fecha inicial', 'AAAA-MM-DD');
  v_hasta date := interno.fleefecha(p_fechafin, 'fecha final', 'AAAA-MM-DD');
  v_sql text;
BEGIN
  -- The cash operations of the range of clients at the highest risk level or on a watch list,
  -- by date and folio. The lists are read once each (hashed), not once per operation; the
  -- folios are looked up by key as in interno.falertaspld.
  PERFORM interno.fsesion();
  PERFORM interno.frangofechas(v_desde, v_hasta);
  v_sql := interno.freportesucursales(p_sucursal, $q$
    SELECT o.fecha, o.folio, o.operacion, o.id, btrim(k.clave)::text AS clave,
           interno.fnombrecliente(k.tipopersona, k.razonsocial::text, k.nombre::text, k.paterno::text,
                                  k.materno::text) AS nombre,
           o.tipooperacion, o.monto
      FROM ($q$ || interno.fparteoperacionespld() || $q$) o
      JOIN %1$I.cliente k ON k.id = o.clienteid
      LEFT JOIN %1$I.clientepld pl ON pl.cliente = k.id
     WHERE pl.nivelriesgo = (SELECT max(n.id) FROM public.nivelriesgo n)
        OR k.nombrenormal IN (SELECT l.nombrenormal FROM interno.fnombreslistapld() l)
        OR (upper(btrim(k.rfc)) <> ''
            AND upper(btrim(k.rfc)) IN (SELECT upper(btrim(l.rfc)) FROM public.listapld l WHERE btrim(l.rfc) <> ''))$q$);
  IF v_sql = '' THEN
    RETURN;
  END IF;
  RETURN QUERY EXECUTE
    'SELECT q.id, q.clave, q.nombre,
            CASE q.tipooperacion WHEN ''01'' THEN ''DEPOSITO'' WHEN ''02'' THEN ''RETIRO''
                                 WHEN ''03'' THEN ''INVERSION'' ELSE ''PAGO DE PRESTAMO'' END,
            to_char(q.monto, ''FM999,999,999,990.00'')
       FROM (' || v_sql || ') q
      ORDER BY q.fecha, q.folio, q.operacion, q.id' USING v_desde, v_hasta;
END;
$$;

-- One branch's borrowers and guarantors for rriesgocomun, read by a static query while the path
-- points at the branch (interno.frutarama), so that the session keeps its plan, from the first
-- call (planning the query costs about as much as running it).
CREATE OR REPLACE FUNCTION interno.rriesgocomunrama(p_esquema text, p_hasta date)
RETURNS TABLE (clave text, nombre text, saldo numeric)
LANGUAGE plpgsql SET jit = off SET plan_cache_mode = force_generic_plan AS $$
DECLARE
  v_ruta text := interno.frutarama(p_esquema);
BEGIN
  -- Only a client tied to more than one loan delivered by the date can tie to more than one loan
  -- still owing, so the payments are read (and their folios checked) for those clients' loans
  -- alone. A folio is in force when it is registered and not among the few cancelled ones
  -- (status 0 or 1): the cancelled ones are read once, the register is looked up by its key.
  -- The date bounds the sum, not the scan: as a condition of the kept plan it made the planner
  -- read nearly every payment through the date index.
  RETURN QUERY
    WITH prestamos AS (
      SELECT p.prestamoid, p.cliente, p.monto
        FROM prestamo p
       WHERE p.estatus IN (3, 4, 6) AND p.fechaentrega <= p_hasta),
    relacion AS (
      SELECT p.cliente, p.prestamoid FROM prestamos p
      UNION
      SELECT v.clienteid, v.prestamoid FROM aval v JOIN prestamos p ON p.prestamoid = v.prestamoid
       WHERE v.clienteid > 0),
    candidatos AS (
      SELECT r.cliente, r.prestamoid FROM relacion r
       WHERE r.cliente IN (SELECT x.cliente FROM relacion x GROUP BY x.cliente HAVING count(*) > 1)),
    pagado AS (
      SELECT a.prestamoid, sum(a.capital) FILTER (WHERE a.fecha <= p_hasta) AS capital
        FROM abono a
       WHERE a.prestamoid IN (SELECT d.prestamoid FROM candidatos d) AND a.estatus = 1
         AND a.folio NOT IN (SELECT f.folio FROM foliocaja f WHERE f.estatus = 0)
         AND EXISTS (SELECT 1 FROM foliocaja f WHERE f.folio = a.folio)
       GROUP BY a.prestamoid)
    SELECT btrim(k.clave)::text, interno.fnombrecliente(k.tipopersona, k.razonsocial, k.nombre, k.paterno, k.materno),
           sum(p.monto - coalesce(g.capital, 0))
      FROM candidatos d
      JOIN prestamos p ON p.prestamoid = d.prestamoid
      LEFT JOIN pagado g ON g.prestamoid = d.prestamoid
      JOIN cliente k ON k.id = d.cliente
     WHERE p.monto - coalesce(g.capital, 0) > 0
     GROUP BY k.id, k.clave, k.tipopersona, k.razonsocial, k.nombre, k.paterno, k.materno
    HAVING count(*) > 1;
  IF v_ruta IS NOT NULL THEN
    PERFORM set_config('search_path', v_ruta, true);
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION public.rriesgocomun(p_sucursal integer, p_fechaini text, p_fechafin text)
RETURNS TABLE (clave text, nombre text, monto text)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_hasta date := interno.fleefecha(p_fechafin, 'fecha final', 'AAAA-MM-DD');
  v_esquemas text[];
BEGIN
  -- Per client who is borrower or guarantor (aval) of more than one loan outstanding at the end
  -- date, the principal those loans still owe then (disbursed amount less the principal paid by
  -- folios in force up to that day); largest first.
  PERFORM interno.fsesion();
  PERFORM interno.fleefecha(p_fechaini, 'fecha inicial', 'AAAA-MM-DD');
  v_esquemas := interno.fesquemasreporte(p_sucursal);
  RETURN QUERY
    SELECT r.clave, r.nombre, to_char(r.saldo, 'FM999,999,999,990.00')
      FROM unnest(v_esquemas) AS e(esquema)
     CROSS JOIN LATERAL interno.rriesgocomunrama(e.esquema, v_hasta) r
     ORDER BY r.saldo DESC, r.clave;
END;
$$;
