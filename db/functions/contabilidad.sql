-- General ledger: the chart of accounts, accounting periods and the balances they keep, journal
-- vouchers with their lines and numbering, and the voucher writer of the server-side engines.
-- Tables are the branch's: unqualified names resolve through the session's path "public, <branch>".

-- ---------------------------------------------------------------------------------------------
-- Branch plumbing
-- ---------------------------------------------------------------------------------------------

CREATE OR REPLACE FUNCTION interno.fesquemaactual() RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_nombre name;
  v_tabla regclass;
BEGIN
  -- The session's branch schema: the first branch schema on the search path, one that keeps its
  -- own migration record (fesquemassucursal's test). Each schema of the path is asked by name
  -- through the catalogue's cache, and only the one that has the table has its kind read: the
  -- path holds two or three schemas, the database may hold dozens of branches, and every reader
  -- asks this several times a call. (The path lists only schemas the user may use, so the lookup
  -- by name never meets a refusal.)
  FOREACH v_nombre IN ARRAY current_schemas(false) LOOP
    v_tabla := to_regclass(format('%I.version_esquema', v_nombre));
    IF v_tabla IS NOT NULL AND (SELECT c.relkind FROM pg_catalog.pg_class c WHERE c.oid = v_tabla) = 'r' THEN
      RETURN v_nombre::text;
    END IF;
  END LOOP;
  RAISE EXCEPTION 'La sesión no tiene sucursal: la ruta de búsqueda debe incluir el esquema de la sucursal';
END;
$$;

CREATE OR REPLACE FUNCTION interno.fsucursalesregistradas()
RETURNS TABLE (sucursal integer, nombre text, esquema text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- Branches of the branch table (id, name, schema) once it is installed; none before that.
  IF (SELECT count(*) FROM pg_attribute a
       WHERE a.attrelid = to_regclass('public.sucursal')
         AND a.attname IN ('id', 'nombre', 'esquema') AND NOT a.attisdropped) < 3 THEN
    RETURN;
  END IF;
  RETURN QUERY EXECUTE
    'SELECT s.id::integer, s.nombre::text, lower(btrim(s.esquema::text)) FROM public.sucursal s';
END;
$$;

CREATE OR REPLACE FUNCTION interno.fesquemadesucursal(p_sucursal integer) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_esquema text;
BEGIN
  -- The schema that keeps a branch's books, as the branch table names it; a branch that table
  -- does not hold is refused, never read or written in the session's schema (0, every branch,
  -- names no one schema).
  IF coalesce(p_sucursal, 0) = 0 THEN
    RAISE EXCEPTION 'No ha especificado la sucursal';
  END IF;
  PERFORM interno.fsucursalexistente(p_sucursal);
  SELECT r.esquema INTO v_esquema FROM interno.fsucursalesregistradas() r WHERE r.sucursal = p_sucursal LIMIT 1;
  IF v_esquema NOT IN (SELECT interno.fesquemassucursal()) THEN
    RAISE EXCEPTION 'La sucursal % no tiene su esquema "%" en la base de datos', p_sucursal, v_esquema;
  END IF;
  RETURN v_esquema;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fusaesquema(p_esquema text) RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
  v_ruta text := current_setting('search_path');
BEGIN
  -- Points the transaction's path at a branch schema; returns the path to put back afterwards.
  IF p_esquema IS DISTINCT FROM interno.fesquemaactual() THEN
    PERFORM set_config('search_path', format('%I, public', p_esquema), true);
  END IF;
  RETURN v_ruta;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fcuenta(p_cuenta text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  -- An account number as the chart keeps it (interno.fclave: without the blanks around it and in
  -- capitals, so that '4199-ab' and ' 4199-AB' are one account), NULL when empty.
  -- (PL/pgSQL: it runs once per voucher line, and a SQL body would be planned at every call.)
  RETURN nullif(interno.fclave(p_cuenta), '');
END;
$$;

CREATE OR REPLACE FUNCTION interno.fnumerocuenta(p_cuenta char) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  -- A kept account number (char(40)) without the blanks around it, as btrim gives it, for the
  -- reports that show thousands of them. Turning a padded char into text looks at every letter of
  -- the padding in a UTF-8 database (about 0.4 µs an account); the cast to name drops the trailing
  -- blanks by their bytes. Taken when the number fits a name and starts with no blank, which is
  -- every number the chart's writer keeps; btrim otherwise. SQL, so that it is taken into the
  -- report's query; parallel safe, or the query would be kept from its parallel workers (the
  -- planner judges that before it takes the function in).
  SELECT CASE WHEN octet_length(p_cuenta) < 64 AND ascii(p_cuenta::name::text) <> 32
              THEN (p_cuenta::name::text) COLLATE "default"
              ELSE btrim(p_cuenta) END;
$$;

CREATE OR REPLACE FUNCTION interno.fcuentaafectable(p_cuenta text) RETURNS char(40)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_cuenta text := interno.fcuenta(p_cuenta);
  v_c record;
BEGIN
  -- The account a voucher line may post to: it exists, it is a posting account and it is active.
  IF v_cuenta IS NULL THEN
    RAISE EXCEPTION 'No ha especificado la cuenta';
  END IF;
  SELECT c.afectable, c.estatus INTO v_c FROM catalogo c WHERE c.cuenta = v_cuenta::char(40);
  IF NOT FOUND THEN
    RAISE EXCEPTION 'La cuenta % no existe en el catálogo de cuentas', interno.fcita(v_cuenta);
  ELSIF v_c.afectable <> 1 THEN
    RAISE EXCEPTION E'La cuenta % no es afectable.\nDebe seleccionar una cuenta afectable.', v_cuenta;
  ELSIF v_c.estatus <> 1 THEN
    RAISE EXCEPTION 'La cuenta % está inactiva: no admite movimientos', v_cuenta;
  END IF;
  RETURN v_cuenta::char(40);
END;
$$;

-- ---------------------------------------------------------------------------------------------
-- Chart of accounts
-- ---------------------------------------------------------------------------------------------

CREATE OR REPLACE FUNCTION interno.fescribecuenta(
  p_cuenta text, p_cuentapadre text, p_nombre text, p_rubro integer, p_naturaleza integer,
  p_afectable integer, p_estatus integer, p_fecha date, p_alta boolean) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_cuenta text := interno.fcuenta(p_cuenta);
  v_padre text := interno.fcuenta(p_cuentapadre);
  v_nombre text := nullif(rtrim(p_nombre), '');
  v_p record;
  v_c record;
  v_nivel integer := 1;
BEGIN
  -- Inserts (p_alta) or changes one account of the schema on the path, keeping the tree sound.
  PERFORM interno.flargo(v_nombre, 'el nombre de la cuenta', 120);
  PERFORM interno.ffechaadmitida(p_fecha, 'fecha de alta de la cuenta');
  IF v_cuenta IS NULL THEN
    RAISE EXCEPTION 'No ha especificado la cuenta.';
  ELSIF v_cuenta ~ '\s' THEN
    RAISE EXCEPTION 'El número de cuenta "%" no puede llevar espacios', interno.fcita(v_cuenta);
  ELSIF length(v_cuenta) > 40 THEN
    RAISE EXCEPTION 'El número de cuenta "%" pasa de 40 caracteres', interno.fcita(v_cuenta);
  ELSIF v_nombre IS NULL THEN
    RAISE EXCEPTION 'No ha especificado el nombre de la cuenta';
  ELSIF p_rubro IS NULL OR p_rubro NOT BETWEEN 0 AND 6 THEN
    RAISE EXCEPTION 'No ha especificado el rubro de la cuenta';
  ELSIF p_naturaleza IS NULL OR p_naturaleza NOT IN (0, 1) THEN
    RAISE EXCEPTION 'No ha especificado la naturaleza de la cuenta';
  ELSIF p_afectable IS NULL OR p_afectable NOT IN (0, 1) THEN
    RAISE EXCEPTION 'No ha especificado si es afectable, acumulable ..';
  END IF;
  IF v_padre = '<NINGUNA>' THEN
    v_padre := NULL;
  END IF;
  IF v_padre = v_cuenta THEN
    RAISE EXCEPTION 'La cuenta % no puede acumularse en sí misma', v_cuenta;
  END IF;
  IF v_padre IS NOT NULL THEN
    SELECT c.afectable, c.nivel INTO v_p FROM catalogo c WHERE c.cuenta = v_padre::char(40);
    IF NOT FOUND THEN
      RAISE EXCEPTION 'La cuenta acumuladora % no existe en el catálogo', v_padre;
    ELSIF v_p.afectable = 1 THEN
      RAISE EXCEPTION 'La cuenta % es afectable y no puede acumular otras cuentas: elija una cuenta acumulable', v_padre;
    END IF;
    v_nivel := v_p.nivel + 1;
  END IF;

  SELECT c.* INTO v_c FROM catalogo c WHERE c.cuenta = v_cuenta::char(40) FOR UPDATE;
  IF p_alta THEN
    IF FOUND THEN
      RAISE EXCEPTION 'La cuenta % ya existe en el catálogo', v_cuenta;
    END IF;
    INSERT INTO catalogo (cuenta, cuentapadre, nombre, rubro, naturaleza, afectable, nivel, estatus, fecha)
    VALUES (v_cuenta, v_padre, left(v_nombre, 120), p_rubro, p_naturaleza, p_afectable, v_nivel,
            CASE WHEN p_estatus = 0 THEN 0 ELSE 1 END, coalesce(p_fecha, current_date));
    RETURN 1;
  END IF;

  IF NOT FOUND THEN
    RAISE EXCEPTION 'La cuenta % no existe en el catálogo: para cambiar el número dé de alta una cuenta nueva', v_cuenta;
  END IF;
  IF v_padre IS NOT NULL AND EXISTS (
       WITH RECURSIVE arriba (cuenta) AS (
         SELECT v_padre::char(40)
         UNION
         SELECT c.cuentapadre FROM catalogo c JOIN arriba a ON c.cuenta = a.cuenta WHERE c.cuentapadre IS NOT NULL)
       SELECT 1 FROM arriba WHERE cuenta = v_cuenta::char(40)) THEN
    RAISE EXCEPTION 'La cuenta % no puede acumularse en una de sus subcuentas (%)', v_cuenta, v_padre;
  END IF;
  IF p_afectable = 1 AND v_c.afectable = 0
     AND EXISTS (SELECT 1 FROM catalogo c WHERE c.cuentapadre = v_cuenta::char(40)) THEN
    RAISE EXCEPTION 'La cuenta % tiene subcuentas: una cuenta afectable no puede tenerlas', v_cuenta;
  END IF;
  IF p_afectable = 0 AND v_c.afectable = 1
     AND (EXISTS (SELECT 1 FROM movipoliza m WHERE m.cuenta = v_cuenta::char(40))
          OR EXISTS (SELECT 1 FROM saldo s WHERE s.cuenta = v_cuenta::char(40))) THEN
    RAISE EXCEPTION 'La cuenta % tiene movimientos: no puede hacerse acumulable', v_cuenta;
  END IF;
  UPDATE catalogo c
     SET cuentapadre = v_padre, nombre = left(v_nombre, 120), rubro = p_rubro, naturaleza = p_naturaleza,
         afectable = p_afectable, nivel = v_nivel, estatus = CASE WHEN p_estatus = 0 THEN 0 ELSE 1 END
   WHERE c.cuenta = v_cuenta::char(40);
  IF v_nivel <> v_c.nivel THEN
    -- The levels below follow their account.
    WITH RECURSIVE abajo (cuenta, nivel) AS (
      SELECT c.cuenta, v_nivel + 1 FROM catalogo c WHERE c.cuentapadre = v_cuenta::char(40)
      UNION ALL
      SELECT c.cuenta, a.nivel + 1 FROM catalogo c JOIN abajo a ON c.cuentapadre = a.cuenta)
    UPDATE catalogo c SET nivel = a.nivel FROM abajo a WHERE c.cuenta = a.cuenta;
  END IF;
  RETURN 1;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fescribecuentasucursales(
  p_cuenta text, p_cuentapadre text, p_nombre text, p_rubro integer, p_naturaleza integer,
  p_afectable integer, p_estatus integer, p_fecha date, p_alta boolean) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_actual text := interno.fesquemaactual();
  v_esquema text;
  v_ruta text;
  v_existe boolean;
  v_n integer;
BEGIN
  -- The "c" writers: the session's branch as the plain writer does it, then every other branch,
  -- where the account is added or brought to the same values. Returns the branches written.
  v_n := interno.fescribecuenta(p_cuenta, p_cuentapadre, p_nombre, p_rubro, p_naturaleza, p_afectable,
                                p_estatus, p_fecha, p_alta);
  FOR v_esquema IN SELECT e FROM interno.fesquemassucursal() e WHERE e <> v_actual LOOP
    BEGIN
      v_ruta := interno.fusaesquema(v_esquema);
      v_existe := EXISTS (SELECT 1 FROM catalogo c WHERE c.cuenta = interno.fcuenta(p_cuenta)::char(40));
      v_n := v_n + interno.fescribecuenta(p_cuenta, p_cuentapadre, p_nombre, p_rubro, p_naturaleza,
                                          p_afectable, p_estatus, p_fecha, NOT v_existe);
      PERFORM set_config('search_path', v_ruta, true);
    EXCEPTION WHEN OTHERS THEN
      RAISE EXCEPTION 'Sucursal %: %', v_esquema, SQLERRM;
    END;
  END LOOP;
  RETURN v_n;
END;
$$;

CREATE OR REPLACE FUNCTION public.icatalogo(
  p_cuenta text, p_cuentapadre text, p_nombre text, p_rubro integer, p_naturaleza integer,
  p_afectable integer, p_nivel integer, p_estatus integer, p_fecha date) RETURNS integer
LANGUAGE plpgsql AS $$
BEGIN
  -- Adds an account to the session's branch only. The level is the tree's, not the argument.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['cuenta', 'cuentapadre', 'nombre'], ARRAY[p_cuenta, p_cuentapadre, p_nombre]);
  RETURN interno.fescribecuenta(p_cuenta, p_cuentapadre, p_nombre, p_rubro, p_naturaleza, p_afectable,
                                p_estatus, p_fecha, true);
END;
$$;

CREATE OR REPLACE FUNCTION public.icatalogoc(
  p_cuenta text, p_cuentapadre text, p_nombre text, p_rubro integer, p_naturaleza integer,
  p_afectable integer, p_nivel integer, p_estatus integer, p_fecha date) RETURNS integer
LANGUAGE plpgsql AS $$
BEGIN
  -- Adds an account to every branch; returns how many branches were written.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['cuenta', 'cuentapadre', 'nombre'], ARRAY[p_cuenta, p_cuentapadre, p_nombre]);
  RETURN interno.fescribecuentasucursales(p_cuenta, p_cuentapadre, p_nombre, p_rubro, p_naturaleza,
                                          p_afectable, p_estatus, p_fecha, true);
END;
$$;

CREATE OR REPLACE FUNCTION public.ucatalogo(
  p_cuenta text, p_cuentapadre text, p_nombre text, p_rubro integer, p_naturaleza integer,
  p_afectable integer, p_nivel integer, p_estatus integer, p_fecha date) RETURNS integer
LANGUAGE plpgsql AS $$
BEGIN
  -- Changes an account of the session's branch only.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['cuenta', 'cuentapadre', 'nombre'], ARRAY[p_cuenta, p_cuentapadre, p_nombre]);
  RETURN interno.fescribecuenta(p_cuenta, p_cuentapadre, p_nombre, p_rubro, p_naturaleza, p_afectable,
                                p_estatus, p_fecha, false);
END;
$$;

CREATE OR REPLACE FUNCTION public.ucatalogoc(
  p_cuenta text, p_cuentapadre text, p_nombre text, p_rubro integer, p_naturaleza integer,
  p_afectable integer, p_nivel integer, p_estatus integer, p_fecha date) RETURNS integer
LANGUAGE plpgsql AS $$
BEGIN
  -- Changes an account in every branch (adding it where it is missing).
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['cuenta', 'cuentapadre', 'nombre'], ARRAY[p_cuenta, p_cuentapadre, p_nombre]);
  RETURN interno.fescribecuentasucursales(p_cuenta, p_cuentapadre, p_nombre, p_rubro, p_naturaleza,
                                          p_afectable, p_estatus, p_fecha, false);
END;
$$;

CREATE OR REPLACE FUNCTION interno.fborracuenta(p_cuenta text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_cuenta char(40) := interno.fcuenta(p_cuenta)::char(40);
  v_nocuenta text;
BEGIN
  -- Deletes an account of the schema on the path: 1 when deleted, 0 when it was not there.
  PERFORM 1 FROM catalogo c WHERE c.cuenta = v_cuenta FOR UPDATE;
  IF NOT FOUND THEN
    RETURN 0;
  END IF;
  IF EXISTS (SELECT 1 FROM catalogo c WHERE c.cuentapadre = v_cuenta) THEN
    RAISE EXCEPTION 'La cuenta % tiene subcuentas: borre primero sus subcuentas', btrim(v_cuenta);
  END IF;
  IF EXISTS (SELECT 1 FROM movipoliza m WHERE m.cuenta = v_cuenta)
     OR EXISTS (SELECT 1 FROM saldo s WHERE s.cuenta = v_cuenta) THEN
    RAISE EXCEPTION 'La cuenta % tiene movimientos y no puede borrarse', btrim(v_cuenta);
  END IF;
  SELECT ch.nocuenta INTO v_nocuenta FROM chequera ch WHERE ch.cuenta = v_cuenta LIMIT 1;
  IF FOUND THEN
    RAISE EXCEPTION 'La cuenta % es la de la chequera %: no puede borrarse', btrim(v_cuenta), v_nocuenta;
  END IF;
  DELETE FROM catalogo c WHERE c.cuenta = v_cuenta;
  RETURN 1;
END;
$$;

CREATE OR REPLACE FUNCTION public.dcatalogoc(p_cuenta text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_actual text := interno.fesquemaactual();
  v_esquema text;
  v_ruta text;
  v_n integer;
BEGIN
  -- Deletes an account from every branch; refused while any branch has movements or subaccounts in it.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['cuenta'], ARRAY[p_cuenta]);
  IF interno.fcuenta(p_cuenta) IS NULL THEN
    RAISE EXCEPTION 'No ha especificado la cuenta.';
  END IF;
  v_n := interno.fborracuenta(p_cuenta);
  FOR v_esquema IN SELECT e FROM interno.fesquemassucursal() e WHERE e <> v_actual LOOP
    BEGIN
      v_ruta := interno.fusaesquema(v_esquema);
      v_n := v_n + interno.fborracuenta(p_cuenta);
      PERFORM set_config('search_path', v_ruta, true);
    EXCEPTION WHEN OTHERS THEN
      RAISE EXCEPTION 'Sucursal %: %', v_esquema, SQLERRM;
    END;
  END LOOP;
  IF v_n = 0 THEN
    RAISE EXCEPTION 'La cuenta % no existe en el catálogo', interno.fcita(btrim(p_cuenta));
  END IF;
  RETURN v_n;
END;
$$;

CREATE OR REPLACE FUNCTION public.scatalogo(p_cuenta text)
RETURNS TABLE (cuenta char(40), cuentapadre char(40), nombre varchar, rubro integer, naturaleza integer,
               afectable integer, nivel integer, estatus integer, fecha date)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- One account by its number, or the whole chart (NULL) in account order. Two statements, so
  -- that the one by number is served by the key and keeps its plan for the session.
  PERFORM interno.fsesion();
  IF p_cuenta IS NULL THEN
    RETURN QUERY
      SELECT c.cuenta, coalesce(c.cuentapadre, '<NINGUNA>')::char(40), c.nombre, c.rubro::integer,
             c.naturaleza::integer, c.afectable::integer, c.nivel::integer, c.estatus::integer, c.fecha
        FROM catalogo c ORDER BY c.cuenta;
  ELSE
    RETURN QUERY
      SELECT c.cuenta, coalesce(c.cuentapadre, '<NINGUNA>')::char(40), c.nombre, c.rubro::integer,
             c.naturaleza::integer, c.afectable::integer, c.nivel::integer, c.estatus::integer, c.fecha
        FROM catalogo c WHERE c.cuenta = interno.fcuenta(p_cuenta)::char(40);
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION public.scatalogolike(p_texto text)
RETURNS TABLE (cuenta char(40), cuentapadre char(40), nombre varchar, rubro integer, naturaleza integer,
               afectable integer, nivel integer, estatus integer, fecha date)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_texto text := coalesce(btrim(p_texto), '');
BEGIN
  -- The accounts whose number starts with the text or whose name holds it (any case, with or
  -- without accents); all for an empty text. The number by its pattern index, the name by the
  -- trigram index of its folded form.
  PERFORM interno.fsesion();
  IF v_texto = '' THEN
    RETURN QUERY SELECT * FROM scatalogo(NULL);
    RETURN;
  END IF;
  -- A text of three characters or more gives the trigram index something to look up: read
  -- through the indexes (the planner would rather scan a chart of a few thousand accounts, and
  -- matching every name case-blind costs several times the lookup). A shorter one matches too
  -- many names for an index to help.
  IF length(v_texto) >= 3 THEN
    RETURN QUERY SELECT * FROM interno.fcatalogoporindices(v_texto);
  ELSE
    RETURN QUERY SELECT * FROM interno.fcatalogotexto(v_texto);
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fcatalogotexto(p_texto text)
RETURNS TABLE (cuenta char(40), cuentapadre char(40), nombre varchar, rubro integer, naturaleza integer,
               afectable integer, nivel integer, estatus integer, fecha date)
LANGUAGE sql STABLE AS $$
  -- The accounts whose number starts with the text (in capitals, as the chart keeps numbers) or
  -- whose name holds it (any case, with or without accents: both folded by interno.fsinacentos),
  -- in account order. Written into the statement that calls it (SQL, not run as its owner).
  SELECT c.cuenta, coalesce(c.cuentapadre, '<NINGUNA>')::char(40), c.nombre, c.rubro::integer,
         c.naturaleza::integer, c.afectable::integer, c.nivel::integer, c.estatus::integer, c.fecha
    FROM catalogo c
   WHERE c.cuenta LIKE interno.fliteralike(interno.fclave(p_texto)) || '%'
      OR interno.fsinacentos(c.nombre) LIKE '%' || interno.fliteralike(interno.fsinacentos(p_texto)) || '%'
   ORDER BY c.cuenta;
$$;

CREATE OR REPLACE FUNCTION interno.fcatalogoporindices(p_texto text)
RETURNS TABLE (cuenta char(40), cuentapadre char(40), nombre varchar, rubro integer, naturaleza integer,
               afectable integer, nivel integer, estatus integer, fecha date)
LANGUAGE plpgsql STABLE SET enable_seqscan = off SET plan_cache_mode = force_custom_plan AS $$
BEGIN
  -- interno.fcatalogotexto read through the number's pattern index and the name's trigram index.
  RETURN QUERY SELECT * FROM interno.fcatalogotexto(p_texto);
END;
$$;

-- ---------------------------------------------------------------------------------------------
-- Periods and their balances
-- ---------------------------------------------------------------------------------------------

CREATE OR REPLACE FUNCTION interno.fnombremes(p_mes integer) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  -- The month's name in capitals.
  SELECT (ARRAY['ENERO', 'FEBRERO', 'MARZO', 'ABRIL', 'MAYO', 'JUNIO', 'JULIO', 'AGOSTO',
                'SEPTIEMBRE', 'OCTUBRE', 'NOVIEMBRE', 'DICIEMBRE'])[p_mes];
$$;

CREATE OR REPLACE FUNCTION interno.fperiodoescritura(p_periodo integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_p record;
BEGIN
  -- The period a voucher is written in, held against closing until the transaction ends;
  -- refused when it is closed.
  SELECT * INTO v_p FROM periodo p WHERE p.id = p_periodo FOR SHARE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No ha especificado el periodo !!!';
  ELSIF v_p.estatus <> 1 THEN
    RAISE EXCEPTION 'El periodo %/% está cerrado: no se pueden registrar ni modificar pólizas en él',
      v_p.periodo, v_p.ejercicio;
  END IF;
  RETURN v_p.id;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fperiododefecha(p_sucursal integer, p_fecha date) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_id integer;
BEGIN
  -- The open period of a branch that holds a date (held as fperiodoescritura holds it). On 31
  -- December that is the year's closing period (13) while the year-end close has it open.
  SELECT p.id INTO v_id FROM periodo p
   WHERE p.sucursal = p_sucursal AND p.ejercicio = extract(year FROM p_fecha)
     AND (p.periodo = extract(month FROM p_fecha) OR (p.periodo = 13 AND p.estatus = 1 AND p.fechainicio = p_fecha))
   ORDER BY p.periodo DESC
   LIMIT 1;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No se encontro el periodo para la fecha especificada, Verifique !!! (%)', to_char(p_fecha, 'DD/MM/YYYY');
  END IF;
  RETURN interno.fperiodoescritura(v_id);
END;
$$;

CREATE OR REPLACE FUNCTION public.fperiodoid(p_sucursal integer, p_anio integer, p_mes integer)
RETURNS TABLE (id integer)
LANGUAGE sql STABLE AS $$
  -- The period of a branch for a year and month; no row when it has not been opened. The periods
  -- read are the session's schema's: another schema's branch is refused, not answered "not opened".
  SELECT interno.fsesion();
  SELECT interno.fsucursaldesesion(p_sucursal);
  SELECT p.id FROM periodo p WHERE p.sucursal = p_sucursal AND p.ejercicio = p_anio AND p.periodo = p_mes;
$$;

CREATE OR REPLACE FUNCTION interno.fabreperiodo(p_sucursal integer, p_ejercicio integer, p_periodo integer,
                                                p_usuario text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_p record;
  v_ultimo record;
  v_cerrado record;
  v_clave integer := p_ejercicio * 100 + p_periodo;
  v_siguiente integer;
  v_inicio date;
  v_id integer;
BEGIN
  -- Opens a branch's period in the schema on the path: the month after its latest period (any
  -- month for its first; January after December or the year's closing period), or again its
  -- latest closed period, whose kept balances are dropped. A closed year stays closed; its
  -- closing period (13) is the year-end close's alone.
  IF p_sucursal IS NULL OR p_sucursal < 1 THEN
    RAISE EXCEPTION 'No ha especificado la sucursal';
  ELSIF p_periodo IS NULL OR p_periodo NOT BETWEEN 1 AND 12 THEN
    RAISE EXCEPTION 'El periodo % no es válido: los periodos son los meses, de 1 a 12', p_periodo;
  ELSIF p_ejercicio IS NULL OR p_ejercicio NOT BETWEEN 1900 AND 9999 THEN
    RAISE EXCEPTION 'El ejercicio % no es válido', p_ejercicio;
  ELSIF nullif(btrim(p_usuario), '') IS NULL THEN
    RAISE EXCEPTION 'No ha especificado el usuario';
  END IF;
  PERFORM interno.fcandado(hashtext('periodo ' || interno.fesquemaactual()), p_sucursal,
                           format('los periodos contables de la sucursal %s', p_sucursal));
  PERFORM interno.fejercicioabierto(p_sucursal, p_ejercicio);

  SELECT * INTO v_p FROM periodo p WHERE p.sucursal = p_sucursal AND p.clave = v_clave FOR UPDATE;
  IF FOUND THEN
    IF v_p.estatus = 1 THEN
      RAISE EXCEPTION 'El periodo %/% ya está abierto', p_periodo, p_ejercicio;
    END IF;
    SELECT * INTO v_cerrado FROM periodo p
     WHERE p.sucursal = p_sucursal AND p.estatus = 0 AND p.clave > v_clave ORDER BY p.clave DESC LIMIT 1;
    IF FOUND THEN
      RAISE EXCEPTION 'Los periodos se reabren del último al primero: reabra antes el periodo %/%',
        v_cerrado.periodo, v_cerrado.ejercicio;
    END IF;
    DELETE FROM saldoacumulado s WHERE s.periodo = v_p.id;
    DELETE FROM saldoresumen s WHERE s.periodo = v_p.id;
    DELETE FROM saldo s WHERE s.periodo = v_p.id;
    UPDATE periodo p SET estatus = 1, usuarioabre = left(btrim(p_usuario), 3), fechaabre = now(),
                         usuariocierra = NULL, fechacierra = NULL
     WHERE p.id = v_p.id;
    RETURN v_p.id;
  END IF;

  SELECT * INTO v_ultimo FROM periodo p WHERE p.sucursal = p_sucursal ORDER BY p.clave DESC LIMIT 1;
  IF FOUND THEN
    v_siguiente := CASE WHEN v_ultimo.periodo >= 12 THEN (v_ultimo.ejercicio + 1) * 100 + 1 ELSE v_ultimo.clave + 1 END;
    IF v_clave <> v_siguiente THEN
      RAISE EXCEPTION 'Los periodos se abren en orden: el siguiente periodo a abrir es %/%',
        v_siguiente % 100, v_siguiente / 100;
    END IF;
  END IF;
  v_inicio := make_date(p_ejercicio, p_periodo, 1);
  INSERT INTO periodo (sucursal, ejercicio, periodo, estatus, fechainicio, fechafin, texto, usuarioabre, fechaabre)
  VALUES (p_sucursal, p_ejercicio, p_periodo, 1, v_inicio, (v_inicio + interval '1 month - 1 day')::date,
          interno.fnombremes(p_periodo) || ' ' || p_ejercicio, left(btrim(p_usuario), 3), now())
  RETURNING periodo.id INTO v_id;
  RETURN v_id;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fguardasaldosresumen(p_periodo integer) RETURNS void
-- Hash joins: the period's balances are written by the same transaction, so the planner took
-- them for a row or two and walked the chart up from each of the thousands of accounts with one
-- index lookup per account and level.
LANGUAGE plpgsql SET enable_nestloop = off AS $$
BEGIN
  -- Keeps a closed period's balances per summary account: what its posting accounts below it
  -- kept (and its own, should it have any), added up along the chart.
  INSERT INTO saldoresumen (periodo, cuenta, inicial, cargos, abonos, final)
  WITH RECURSIVE arriba (hoja, ancestro) AS (
    SELECT s.cuenta, s.cuenta FROM saldo s WHERE s.periodo = p_periodo
    UNION ALL
    SELECT a.hoja, c.cuentapadre::char(40) FROM arriba a JOIN catalogo c ON c.cuenta = a.ancestro
     WHERE c.cuentapadre IS NOT NULL
  )
  SELECT p_periodo, a.ancestro, sum(s.inicial), sum(s.cargos), sum(s.abonos), sum(s.final)
    FROM arriba a
    JOIN saldo s ON s.periodo = p_periodo AND s.cuenta = a.hoja
    JOIN catalogo c ON c.cuenta = a.ancestro
   GROUP BY a.ancestro
  HAVING bool_or(a.ancestro <> a.hoja);
END;
$$;

CREATE OR REPLACE FUNCTION interno.fguardasaldoacumulado(p_periodo integer) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_anterior integer;
BEGIN
  -- Keeps what a closed period's fiscal year has moved per account up to and including it: what
  -- the period before it in the same year kept, plus this period's own debits and credits (a
  -- summary account's total, else the posting account's own). Periods close in order, so the one
  -- before has kept its figures.
  SELECT q.id INTO v_anterior
    FROM periodo p JOIN periodo q ON q.sucursal = p.sucursal AND q.ejercicio = p.ejercicio AND q.clave < p.clave
   WHERE p.id = p_periodo
   ORDER BY q.clave DESC LIMIT 1;
  INSERT INTO saldoacumulado (periodo, cuenta, cargos, abonos)
  SELECT p_periodo, x.cuenta, sum(x.cargos), sum(x.abonos)
    FROM (SELECT a.cuenta, a.cargos, a.abonos FROM saldoacumulado a WHERE a.periodo = v_anterior
          UNION ALL
          SELECT r.cuenta, r.cargos, r.abonos FROM saldoresumen r WHERE r.periodo = p_periodo
          UNION ALL
          SELECT s.cuenta, s.cargos, s.abonos FROM saldo s
           WHERE s.periodo = p_periodo
             AND NOT EXISTS (SELECT 1 FROM saldoresumen r WHERE r.periodo = p_periodo AND r.cuenta = s.cuenta)) x
   GROUP BY x.cuenta
  HAVING sum(x.cargos) <> 0 OR sum(x.abonos) <> 0;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fejercicioabierto(p_sucursal integer, p_ejercicio integer) RETURNS void
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- Refuses opening or closing a period of a fiscal year the branch has closed (it has period 13).
  IF EXISTS (SELECT 1 FROM periodo p WHERE p.sucursal = p_sucursal AND p.ejercicio = p_ejercicio AND p.periodo = 13) THEN
    RAISE EXCEPTION 'El ejercicio % está cerrado: sus periodos no pueden abrirse ni cerrarse', p_ejercicio;
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fguardasaldos(p_periodo integer, p_usuario text) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_p record;
  v_anterior integer;
BEGIN
  -- Closes an open period: keeps its balances per posting account (the previous period's closing
  -- plus this period's lines that are not cancelled) and per summary account, and what its fiscal
  -- year has moved per account up to it.
  SELECT * INTO v_p FROM periodo p WHERE p.id = p_periodo;
  SELECT p.id INTO v_anterior FROM periodo p
   WHERE p.sucursal = v_p.sucursal AND p.clave < v_p.clave ORDER BY p.clave DESC LIMIT 1;

  INSERT INTO saldo (periodo, cuenta, inicial, cargos, abonos, final)
  SELECT v_p.id, x.cuenta, sum(x.inicial), sum(x.cargos), sum(x.abonos),
         sum(x.inicial) + sum(x.cargos) - sum(x.abonos)
    FROM (SELECT s.cuenta, s.final AS inicial, 0::numeric AS cargos, 0::numeric AS abonos
            FROM saldo s WHERE s.periodo = v_anterior
          UNION ALL
          SELECT m.cuenta, 0, sum(m.cargo), sum(m.abono)
            FROM movipoliza m
           WHERE m.periodo = v_p.id
             AND m.poliza NOT IN (SELECT z.id FROM poliza z WHERE z.periodo = v_p.id AND z.estatus = 0)
           GROUP BY m.cuenta) x
   GROUP BY x.cuenta
  HAVING sum(x.inicial) <> 0 OR sum(x.cargos) <> 0 OR sum(x.abonos) <> 0;
  PERFORM interno.fguardasaldosresumen(v_p.id);
  PERFORM interno.fguardasaldoacumulado(v_p.id);

  UPDATE periodo p SET estatus = 0, usuariocierra = left(btrim(p_usuario), 3), fechacierra = now()
   WHERE p.id = v_p.id;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fcierraperiodo(p_sucursal integer, p_ejercicio integer, p_periodo integer,
                                                  p_usuario text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_p record;
  v_abierto record;
BEGIN
  -- Closes a branch's period in the schema on the path, in order, and keeps its balances per
  -- posting account: the previous period's closing plus this period's lines.
  IF nullif(btrim(p_usuario), '') IS NULL THEN
    RAISE EXCEPTION 'No ha especificado el usuario';
  ELSIF p_periodo = 13 THEN
    RAISE EXCEPTION 'El periodo 13 es el del cierre del ejercicio: se abre y se cierra al cerrar el ejercicio';
  END IF;
  PERFORM interno.fcandado(hashtext('periodo ' || interno.fesquemaactual()), p_sucursal,
                           format('los periodos contables de la sucursal %s', p_sucursal));
  PERFORM interno.fejercicioabierto(p_sucursal, p_ejercicio);
  -- Waits for the vouchers being written in the period; later ones find it closed.
  SELECT * INTO v_p FROM periodo p
   WHERE p.sucursal = p_sucursal AND p.ejercicio = p_ejercicio AND p.periodo = p_periodo FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'El periodo %/% no ha sido abierto', p_periodo, p_ejercicio;
  ELSIF v_p.estatus <> 1 THEN
    RAISE EXCEPTION 'El periodo %/% ya está cerrado', p_periodo, p_ejercicio;
  END IF;
  SELECT * INTO v_abierto FROM periodo p
   WHERE p.sucursal = p_sucursal AND p.estatus = 1 AND p.clave < v_p.clave ORDER BY p.clave LIMIT 1;
  IF FOUND THEN
    RAISE EXCEPTION 'Los periodos se cierran en orden: cierre antes el periodo %/%', v_abierto.periodo, v_abierto.ejercicio;
  END IF;
  PERFORM interno.fguardasaldos(v_p.id, p_usuario);
  RETURN v_p.id;
END;
$$;

CREATE OR REPLACE FUNCTION public.pabreperiodo(p_sucursal integer, p_ejercicio integer, p_periodo integer,
                                               p_usuario text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_ruta text;
  v_id integer;
BEGIN
  -- Opens (or reopens) a period of a branch, in that branch's books; returns the period id.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['usuario'], ARRAY[p_usuario]);
  PERFORM interno.fnonulos(ARRAY['la sucursal', 'el ejercicio', 'el periodo'],
                           ARRAY[p_sucursal IS NULL, p_ejercicio IS NULL, p_periodo IS NULL]);
  PERFORM interno.fseriepropia(p_usuario, '{}', 'abrir periodos', false);
  v_ruta := interno.fusaesquema(interno.fesquemadesucursal(p_sucursal));
  v_id := interno.fabreperiodo(p_sucursal, p_ejercicio, p_periodo, p_usuario);
  PERFORM set_config('search_path', v_ruta, true);
  RETURN v_id;
END;
$$;

CREATE OR REPLACE FUNCTION public.pcierraperiodo(p_sucursal integer, p_ejercicio integer, p_periodo integer,
                                                 p_usuario text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_ruta text;
  v_id integer;
BEGIN
  -- Closes a period of a branch, in that branch's books, keeping its balances; returns the period id.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['usuario'], ARRAY[p_usuario]);
  PERFORM interno.fnonulos(ARRAY['la sucursal', 'el ejercicio', 'el periodo'],
                           ARRAY[p_sucursal IS NULL, p_ejercicio IS NULL, p_periodo IS NULL]);
  PERFORM interno.fseriepropia(p_usuario, '{}', 'cerrar periodos', false);
  v_ruta := interno.fusaesquema(interno.fesquemadesucursal(p_sucursal));
  v_id := interno.fcierraperiodo(p_sucursal, p_ejercicio, p_periodo, p_usuario);
  PERFORM set_config('search_path', v_ruta, true);
  RETURN v_id;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fsucursaleslibros(p_esquema text)
RETURNS TABLE (sucursal integer, nombre text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The branches whose books a branch schema keeps: those the branch table puts there and those
  -- its periods name, with their names (the id for a branch the table does not know).
  RETURN QUERY EXECUTE format($q$
    SELECT b.sucursal, coalesce(r.nombre, b.sucursal::text)
      FROM (SELECT r.sucursal FROM interno.fsucursalesregistradas() r WHERE r.esquema = $1
            UNION
            SELECT DISTINCT q.sucursal FROM %I.periodo q) b
      LEFT JOIN interno.fsucursalesregistradas() r ON r.sucursal = b.sucursal$q$, p_esquema)
    USING p_esquema;
END;
$$;

CREATE OR REPLACE FUNCTION public.speriodos(p_ejercicio integer, p_periodo integer)
RETURNS TABLE (sucursal integer, nombre text, periodoid integer, ejercicio integer, periodo integer, estatus integer)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_esquema text;
BEGIN
  -- One row per branch with the state of its period for the year and month (1 open; 0 closed or
  -- not opened yet, period id 0). Branches come from the branch table and from the books themselves.
  PERFORM interno.fsesion();
  FOR v_esquema IN SELECT e FROM interno.fesquemassucursal() e LOOP
    RETURN QUERY EXECUTE format($q$
      SELECT b.sucursal, b.nombre, coalesce(p.id, 0), $1, $2, coalesce(p.estatus, 0)::integer
        FROM interno.fsucursaleslibros($3) b
        LEFT JOIN %1$I.periodo p ON p.sucursal = b.sucursal AND p.ejercicio = $1 AND p.periodo = $2
       ORDER BY b.sucursal$q$, v_esquema)
      USING p_ejercicio, p_periodo, v_esquema;
  END LOOP;
END;
$$;

-- ---------------------------------------------------------------------------------------------
-- Fiscal-year close and balance transfer
-- ---------------------------------------------------------------------------------------------

CREATE OR REPLACE FUNCTION public.speriodocierreejercicio(p_ejercicio integer)
RETURNS TABLE (sucursal integer, nombre text, periodoid integer, ejercicio integer, periodo integer, estatus integer)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_esquema text;
BEGIN
  -- One row per branch, as speriodos gives them, with where its fiscal year stands: its closing
  -- period (13, closed) once the year is closed, else its latest period of the year with its
  -- state; a branch without periods that year shows period 0 and id 0.
  PERFORM interno.fsesion();
  FOR v_esquema IN SELECT e FROM interno.fesquemassucursal() e LOOP
    RETURN QUERY EXECUTE format($q$
      SELECT b.sucursal, b.nombre, coalesce(p.id, 0), $1, coalesce(p.periodo, 0)::integer,
             coalesce(p.estatus, 0)::integer
        FROM interno.fsucursaleslibros($2) b
        LEFT JOIN LATERAL (
          SELECT q.id, q.periodo, CASE WHEN q.periodo = 13 THEN 0 ELSE q.estatus END AS estatus
            FROM %1$I.periodo q
           WHERE q.sucursal = b.sucursal AND q.ejercicio = $1
           ORDER BY q.clave DESC
           LIMIT 1) p ON true
       ORDER BY b.sucursal$q$, v_esquema)
      USING p_ejercicio, v_esquema;
  END LOOP;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fcuentacierre(p_cuenta text) RETURNS char(40)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_cuenta char(40) := interno.fcuentaafectable(p_cuenta);
BEGIN
  -- The account that takes a fiscal year's result: a posting, active equity account.
  IF (SELECT c.rubro FROM catalogo c WHERE c.cuenta = v_cuenta) <> 2 THEN
    RAISE EXCEPTION 'La cuenta % no es de capital: el resultado del ejercicio se lleva a una cuenta de capital',
      btrim(v_cuenta);
  END IF;
  RETURN v_cuenta;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fperiodoabiertoejercicio(p_ejercicio integer) RETURNS void
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_consulta text;
  v_sucursal integer;
  v_periodo integer;
  v_abierto boolean;
BEGIN
  -- Refuses closing a fiscal year while a branch that has not closed it has not closed every
  -- month from its first of the year to December: one open, or one never opened (its books
  -- would stay open for good, since the close cannot be undone). Every branch schema is read by
  -- one statement (one plan, not one per schema); the first schema in name order that has such a
  -- month is the one named, with its first such month.
  SELECT string_agg(format($q$
      SELECT %2$s AS orden, b.sucursal, m.mes, p.estatus = 1 AS abierto
        FROM (SELECT p.sucursal, min(p.periodo) AS primero FROM %1$I.periodo p
               WHERE p.ejercicio = $1 AND p.periodo BETWEEN 1 AND 12
               GROUP BY p.sucursal
              HAVING NOT EXISTS (SELECT 1 FROM %1$I.periodo c
                                  WHERE c.sucursal = p.sucursal AND c.ejercicio = $1 AND c.periodo = 13)) b
       CROSS JOIN LATERAL generate_series(b.primero, 12) AS m(mes)
        LEFT JOIN %1$I.periodo p ON p.sucursal = b.sucursal AND p.ejercicio = $1 AND p.periodo = m.mes
       WHERE p.id IS NULL OR p.estatus = 1$q$,
      e.esquema, e.orden), ' UNION ALL ')
    INTO v_consulta
    FROM interno.fesquemassucursal() WITH ORDINALITY AS e(esquema, orden);
  IF v_consulta IS NULL THEN
    RETURN;
  END IF;
  EXECUTE 'SELECT x.sucursal, x.mes, x.abierto FROM (' || v_consulta || ') x ORDER BY x.orden, x.sucursal, x.mes LIMIT 1'
    INTO v_sucursal, v_periodo, v_abierto USING p_ejercicio;
  IF v_sucursal IS NOT NULL THEN
    RAISE EXCEPTION 'La sucursal % % el periodo %/%: %rrelo antes de cerrar el ejercicio',
      coalesce((SELECT r.nombre FROM interno.fsucursalesregistradas() r WHERE r.sucursal = v_sucursal),
               v_sucursal::text),
      CASE WHEN v_abierto THEN 'tiene abierto' ELSE 'no ha abierto' END, v_periodo, p_ejercicio,
      CASE WHEN v_abierto THEN 'cié' ELSE 'ábralo y cié' END;
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fcierraejerciciosucursal(p_sucursal integer, p_cuenta text, p_serie text,
                                                            p_ejercicio integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_cuenta char(40);
  v_clave integer := p_ejercicio * 100 + 13;
  v_anterior integer;
  v_id integer;
  v_partidas tpartidapoliza[];
  v_resultado numeric;
  v_poliza integer;
BEGIN
  -- Closes one branch's fiscal year in the schema on the path: its closing period 13 takes the
  -- voucher that brings every income and expense account to zero against the equity account,
  -- and is closed keeping its balances; later periods already closed get the voucher's effect on
  -- what they kept. Returns 1, or 0 for a branch that had closed the year already.
  PERFORM interno.fsucursalexistente(p_sucursal);
  PERFORM interno.fcandado(hashtext('periodo ' || interno.fesquemaactual()), p_sucursal,
                           format('los periodos contables de la sucursal %s', p_sucursal));
  IF EXISTS (SELECT 1 FROM periodo p WHERE p.sucursal = p_sucursal AND p.clave = v_clave) THEN
    RETURN 0;
  END IF;
  PERFORM interno.fperiodoabiertoejercicio(p_ejercicio);
  v_cuenta := interno.fcuentacierre(p_cuenta);

  SELECT p.id INTO v_anterior FROM periodo p
   WHERE p.sucursal = p_sucursal AND p.clave < v_clave ORDER BY p.clave DESC LIMIT 1;
  INSERT INTO periodo (sucursal, ejercicio, periodo, estatus, fechainicio, fechafin, texto, usuarioabre, fechaabre)
  VALUES (p_sucursal, p_ejercicio, 13, 1, make_date(p_ejercicio, 12, 31), make_date(p_ejercicio, 12, 31),
          'CIERRE ' || p_ejercicio, left(btrim(p_serie), 3), now())
  RETURNING periodo.id INTO v_id;

  SELECT array_agg(ROW(s.cuenta, CASE WHEN s.final < 0 THEN -s.final ELSE 0 END,
                       CASE WHEN s.final > 0 THEN s.final ELSE 0 END, '', 'CIERRE DEL EJERCICIO')::tpartidapoliza
                   ORDER BY s.cuenta),
         sum(s.final)
    INTO v_partidas, v_resultado
    FROM saldo s JOIN catalogo c ON c.cuenta = s.cuenta
   WHERE s.periodo = v_anterior AND c.rubro IN (3, 4) AND s.final <> 0;
  IF v_partidas IS NOT NULL THEN
    -- A profit (credits above debits) is credited to the equity account, a loss debited.
    IF v_resultado <> 0 THEN
      v_partidas := v_partidas || ROW(v_cuenta, greatest(v_resultado, 0), greatest(-v_resultado, 0), '',
                                      'RESULTADO DEL EJERCICIO')::tpartidapoliza;
    END IF;
    v_poliza := fregistrapoliza(p_sucursal, make_date(p_ejercicio, 12, 31), 'D',
                                'CIERRE DEL EJERCICIO ' || p_ejercicio, p_serie, v_partidas);
  END IF;
  PERFORM interno.fguardasaldos(v_id, p_serie);

  IF v_poliza IS NOT NULL THEN
    PERFORM interno.fsumasaldosposteriores(p_sucursal, v_clave, v_poliza);
  END IF;
  RETURN 1;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fsumasaldosposteriores(p_sucursal integer, p_clave integer, p_poliza integer)
RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_cuentas char(40)[];
  v_efectos numeric[];
  v_resumen boolean[];
  v_periodos integer[];
  v_vacias char(40)[];
BEGIN
  -- Adds a voucher booked in an earlier period to the opening and closing balances kept by the
  -- branch's periods closed after it, posting and summary accounts alike.
  WITH RECURSIVE d AS (
    SELECT m.cuenta, sum(m.cargo - m.abono) AS efecto FROM movipoliza m WHERE m.poliza = p_poliza GROUP BY m.cuenta
  ), arriba (hoja, ancestro) AS (
    SELECT d.cuenta, d.cuenta FROM d
    UNION ALL
    SELECT a.hoja, c.cuentapadre::char(40) FROM arriba a JOIN catalogo c ON c.cuenta = a.ancestro
     WHERE c.cuentapadre IS NOT NULL
  )
  SELECT array_agg(x.ancestro), array_agg(x.efecto), array_agg(x.resumen)
    INTO v_cuentas, v_efectos, v_resumen
    FROM (SELECT a.ancestro, sum(d.efecto) AS efecto, a.ancestro <> a.hoja AS resumen
            FROM arriba a JOIN d ON d.cuenta = a.hoja
           GROUP BY a.ancestro, a.ancestro <> a.hoja
          HAVING sum(d.efecto) <> 0) x;
  IF v_cuentas IS NULL THEN
    RETURN;
  END IF;

  -- Posting accounts in saldo, summary accounts in saldoresumen. Every posting row the voucher
  -- reaches passes through the first statement, which gives back those it leaves with nothing.
  WITH escrito AS (
    INSERT INTO saldo AS s (periodo, cuenta, inicial, cargos, abonos, final)
    SELECT q.id, e.cuenta, e.efecto, 0, 0, e.efecto
      FROM periodo q CROSS JOIN unnest(v_cuentas, v_efectos, v_resumen) AS e(cuenta, efecto, resumen)
     WHERE q.sucursal = p_sucursal AND q.estatus = 0 AND q.clave > p_clave AND NOT e.resumen
    ON CONFLICT (periodo, cuenta) DO UPDATE SET inicial = s.inicial + excluded.inicial, final = s.final + excluded.final
    RETURNING s.periodo, s.cuenta, s.inicial, s.cargos, s.abonos, s.final
  )
  SELECT array_agg(x.periodo), array_agg(x.cuenta) INTO v_periodos, v_vacias
    FROM escrito x WHERE x.inicial = 0 AND x.cargos = 0 AND x.abonos = 0 AND x.final = 0;
  INSERT INTO saldoresumen AS s (periodo, cuenta, inicial, cargos, abonos, final)
  SELECT q.id, e.cuenta, e.efecto, 0, 0, e.efecto
    FROM periodo q CROSS JOIN unnest(v_cuentas, v_efectos, v_resumen) AS e(cuenta, efecto, resumen)
   WHERE q.sucursal = p_sucursal AND q.estatus = 0 AND q.clave > p_clave AND e.resumen
  ON CONFLICT (periodo, cuenta) DO UPDATE SET inicial = s.inicial + excluded.inicial, final = s.final + excluded.final;
  -- A posting account left with nothing in a period is not kept, as the period's own close does
  -- (found by the rows written, not by looking up every account of the voucher in every period).
  IF v_periodos IS NOT NULL THEN
    DELETE FROM saldo s
     USING unnest(v_periodos, v_vacias) AS v(periodo, cuenta)
     WHERE s.periodo = v.periodo AND s.cuenta = v.cuenta;
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION public.pcierraejercicio(p_cuenta text, p_serie text, p_ejercicio integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_actual text := interno.fesquemaactual();
  v_esquema text;
  v_ruta text;
  v_sucursal integer;
  v_consulta text;
  v_esquemas text[];
  v_hay boolean := false;
  v_n integer := 0;
BEGIN
  -- Closes the institution's fiscal year in every branch that has periods in it and has not
  -- closed it yet, in the caller's transaction; returns how many branches it closed. The whole
  -- call is refused while a branch that has not closed the year has one of its periods open.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['cuenta', 'serie'], ARRAY[p_cuenta, p_serie]);
  PERFORM interno.fseriepropia(p_serie, '{}', 'cerrar el ejercicio', false);
  IF p_ejercicio IS NULL OR p_ejercicio NOT BETWEEN 1900 AND 9999 THEN
    RAISE EXCEPTION 'El ejercicio % no es válido', coalesce(p_ejercicio::text, '');
  ELSIF nullif(btrim(p_serie), '') IS NULL THEN
    RAISE EXCEPTION 'No ha especificado la serie';
  END IF;
  PERFORM interno.fcuentacierre(p_cuenta);
  PERFORM interno.fperiodoabiertoejercicio(p_ejercicio);
  -- One statement over every branch schema finds those with periods in the year and those with a
  -- branch still to close it; only the latter are entered.
  SELECT string_agg(format($q$
      SELECT %1$L::text AS esquema,
             EXISTS (SELECT 1 FROM %1$I.periodo p WHERE p.ejercicio = $1) AS hay,
             EXISTS (SELECT 1 FROM %1$I.periodo p WHERE p.ejercicio = $1
                        AND NOT EXISTS (SELECT 1 FROM %1$I.periodo c
                                         WHERE c.sucursal = p.sucursal AND c.ejercicio = $1 AND c.periodo = 13)) AS falta$q$,
      e), ' UNION ALL ')
    INTO v_consulta
    FROM interno.fesquemassucursal() e;
  IF v_consulta IS NOT NULL THEN
    EXECUTE 'SELECT coalesce(bool_or(x.hay), false), array_agg(x.esquema ORDER BY x.esquema <> $2, x.esquema)
                                                       FILTER (WHERE x.falta)
               FROM (' || v_consulta || ') x'
      INTO v_hay, v_esquemas USING p_ejercicio, v_actual;
  END IF;
  FOR v_esquema IN SELECT e FROM unnest(v_esquemas) WITH ORDINALITY AS u(e, orden) ORDER BY u.orden LOOP
    v_ruta := interno.fusaesquema(v_esquema);
    BEGIN
      FOR v_sucursal IN SELECT DISTINCT p.sucursal FROM periodo p WHERE p.ejercicio = p_ejercicio ORDER BY 1 LOOP
        v_n := v_n + interno.fcierraejerciciosucursal(v_sucursal, p_cuenta, p_serie, p_ejercicio);
      END LOOP;
    EXCEPTION WHEN OTHERS THEN
      IF v_esquema = v_actual THEN
        RAISE;
      END IF;
      RAISE EXCEPTION 'Sucursal %: %', v_esquema, SQLERRM;
    END;
    PERFORM set_config('search_path', v_ruta, true);
  END LOOP;
  IF NOT v_hay THEN
    RAISE EXCEPTION 'El ejercicio % no tiene periodos: no hay nada que cerrar', p_ejercicio;
  END IF;
  RETURN v_n;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fcuentatraspaso(p_cuenta text, p_cual text) RETURNS char(40)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- One account of a balance transfer: named, and one that takes voucher lines.
  IF interno.fcuenta(p_cuenta) IS NULL THEN
    RAISE EXCEPTION 'No ha especificado la cuenta %', p_cual;
  END IF;
  RETURN interno.fcuentaafectable(p_cuenta);
END;
$$;

CREATE OR REPLACE FUNCTION public.ptraspasasaldos(p_sucursal integer, p_cuentainicial text, p_cuentafinal text)
RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_ruta text;
  v_inicial char(40);
  v_final char(40);
  v_periodo integer;
  v_clave integer;
  v_base integer;
  v_baseclave integer;
  v_saldo numeric;
  v_id integer;
BEGIN
  -- Moves the whole balance of a branch's first account to the second with one balanced voucher
  -- dated today in the branch's open period; returns the voucher's id.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['cuentainicial', 'cuentafinal'], ARRAY[p_cuentainicial, p_cuentafinal]);
  IF p_sucursal IS NULL OR p_sucursal < 1 THEN
    RAISE EXCEPTION 'No ha especificado la sucursal';
  END IF;
  v_ruta := interno.fusaesquema(interno.fesquemadesucursal(p_sucursal));
  v_inicial := interno.fcuentatraspaso(p_cuentainicial, 'inicial');
  v_final := interno.fcuentatraspaso(p_cuentafinal, 'final');
  IF v_inicial = v_final THEN
    RAISE EXCEPTION 'La cuenta inicial y la final son la misma (%): elija dos cuentas distintas', btrim(v_inicial);
  END IF;
  v_periodo := interno.fperiododefecha(p_sucursal, current_date);
  SELECT p.clave INTO v_clave FROM periodo p WHERE p.id = v_periodo;

  -- The balance: the last closed period's plus the lines since, up to today's period.
  SELECT p.id, p.clave INTO v_base, v_baseclave FROM periodo p
   WHERE p.sucursal = p_sucursal AND p.estatus = 0 AND p.clave < v_clave ORDER BY p.clave DESC LIMIT 1;
  v_saldo := coalesce((SELECT s.final FROM saldo s WHERE s.periodo = v_base AND s.cuenta = v_inicial), 0)
           + coalesce((SELECT sum(m.cargo - m.abono)
                         FROM movipoliza m
                         JOIN periodo q ON q.id = m.periodo
                         JOIN poliza z ON z.id = m.poliza
                        WHERE m.cuenta = v_inicial AND q.sucursal = p_sucursal
                          AND q.clave > coalesce(v_baseclave, 0) AND q.clave <= v_clave AND z.estatus = 1), 0);
  IF v_saldo = 0 THEN
    RAISE EXCEPTION 'La cuenta % no tiene saldo que traspasar', btrim(v_inicial);
  END IF;

  v_id := fregistrapoliza(p_sucursal, current_date, 'D',
                          format('TRASPASO DE SALDO DE %s A %s', btrim(v_inicial), btrim(v_final)),
                          coalesce(interno.fseriedesesion(), upper(left(session_user, 3))),
                          ARRAY[ROW(v_inicial, greatest(-v_saldo, 0), greatest(v_saldo, 0), '', 'TRASPASO DE SALDO'),
                                ROW(v_final, greatest(v_saldo, 0), greatest(-v_saldo, 0), '', 'TRASPASO DE SALDO')
                               ]::tpartidapoliza[]);
  PERFORM set_config('search_path', v_ruta, true);
  RETURN v_id;
END;
$$;

CREATE OR REPLACE FUNCTION public.fsaldosperiodo(p_sucursal integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE (cuenta char(40), cuentapadre char(40), nombre varchar, rubro integer, naturaleza integer,
               afectable integer, nivel integer, saldoinicial numeric, cargos numeric, abonos numeric,
               saldofinal numeric)
LANGUAGE plpgsql SET plan_cache_mode = force_generic_plan AS $$
DECLARE
  v_ruta text;
  v_id integer;
  v_clave integer;
  v_cerrado boolean;
  v_base integer;
  v_baseclave integer := 0;
BEGIN
  -- The balances of one period for every account of the chart, summary accounts added up:
  -- opening, debits, credits and closing, the balances signed by the account's nature. A closed
  -- period reads what its close kept (summary accounts already added up); an open one adds to the
  -- last closed period's balances the lines since and adds up the summary accounts. Accounts come
  -- in the order of their characters, as their numbers are built (byte order: no locale rules to
  -- apply to 3,000 keys on every read). A branch's schema is read from the branch table with a
  -- plan kept for the session (fsucursalesestado); the closed period's reading keeps its generic
  -- plan from the first call, the open one's is planned at each call (below).
  PERFORM interno.fsesion();
  PERFORM interno.fnonulos(ARRAY['el ejercicio', 'el periodo'], ARRAY[p_ejercicio IS NULL, p_periodo IS NULL]);
  v_ruta := interno.fusaesquema(CASE WHEN coalesce(p_sucursal, 0) <> 0
                                     THEN (SELECT b.esquema FROM interno.fsucursalesestado(p_sucursal) b)
                                     ELSE interno.fesquemaactual() END);
  SELECT p.id, p.clave, p.estatus = 0 INTO v_id, v_clave, v_cerrado FROM periodo p
   WHERE p.sucursal = p_sucursal AND p.ejercicio = p_ejercicio AND p.periodo = p_periodo;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'El periodo %/% no ha sido abierto', p_periodo, p_ejercicio;
  END IF;
  IF v_cerrado THEN
    -- What the close kept: the posting accounts' balances and the summary accounts' totals.
    RETURN QUERY SELECT * FROM interno.fsaldoscerrado(v_id) k ORDER BY k.cuenta COLLATE "C";
    PERFORM set_config('search_path', v_ruta, true);
    RETURN;
  END IF;
  IF NOT v_cerrado THEN
    SELECT p.id, p.clave INTO v_base, v_baseclave FROM periodo p
     WHERE p.sucursal = p_sucursal AND p.estatus = 0 AND p.clave < v_clave ORDER BY p.clave DESC LIMIT 1;
    v_baseclave := coalesce(v_baseclave, 0);
  END IF;

  -- Planned at every call: a closed and an open period want different plans.
  RETURN QUERY EXECUTE $q$
  WITH RECURSIVE periodos AS (
    SELECT q.id FROM periodo q
     WHERE NOT $1 AND q.sucursal = $5 AND q.clave <= $3 AND q.clave > $4
  ), hoja AS (
    SELECT s.cuenta, s.inicial, s.cargos, s.abonos
      FROM saldo s WHERE $1 AND s.periodo = $2
    UNION ALL
    SELECT s.cuenta, s.final, 0, 0
      FROM saldo s WHERE NOT $1 AND s.periodo = $6
    UNION ALL
    SELECT m.cuenta,
           coalesce(sum(m.cargo - m.abono) FILTER (WHERE m.periodo <> $2), 0),
           coalesce(sum(m.cargo) FILTER (WHERE m.periodo = $2), 0),
           coalesce(sum(m.abono) FILTER (WHERE m.periodo = $2), 0)
      FROM movipoliza m
     WHERE m.periodo IN (SELECT id FROM periodos)
       AND m.poliza NOT IN (SELECT z.id FROM poliza z WHERE z.periodo IN (SELECT id FROM periodos) AND z.estatus = 0)
     GROUP BY m.cuenta
  ), suma AS (
    SELECT h.cuenta::char(40) AS cuenta, sum(h.inicial) AS inicial, sum(h.cargos) AS cargos,
           sum(h.abonos) AS abonos
      FROM hoja h GROUP BY h.cuenta
  ), arriba (hoja, ancestro) AS (
    SELECT s.cuenta, s.cuenta FROM suma s
    UNION ALL
    SELECT a.hoja, c.cuentapadre::char(40) FROM arriba a JOIN catalogo c ON c.cuenta = a.ancestro
     WHERE c.cuentapadre IS NOT NULL
  ), total AS (
    SELECT a.ancestro AS cuenta, sum(s.inicial) AS inicial, sum(s.cargos) AS cargos, sum(s.abonos) AS abonos
      FROM arriba a JOIN suma s ON s.cuenta = a.hoja GROUP BY a.ancestro
  )
  SELECT c.cuenta, coalesce(c.cuentapadre, '<NINGUNA>')::char(40), c.nombre, c.rubro::integer,
         c.naturaleza::integer, c.afectable::integer, c.nivel::integer,
         round(CASE WHEN c.naturaleza = 0 THEN 1 ELSE -1 END * coalesce(t.inicial, 0), 2),
         round(coalesce(t.cargos, 0), 2), round(coalesce(t.abonos, 0), 2),
         round(CASE WHEN c.naturaleza = 0 THEN 1 ELSE -1 END
               * (coalesce(t.inicial, 0) + coalesce(t.cargos, 0) - coalesce(t.abonos, 0)), 2)
    FROM catalogo c LEFT JOIN total t ON t.cuenta = c.cuenta
   ORDER BY c.cuenta COLLATE "C"$q$
  USING v_cerrado, v_id, v_clave, v_baseclave, p_sucursal, v_base;
  PERFORM set_config('search_path', v_ruta, true);
END;
$$;

-- ---------------------------------------------------------------------------------------------
-- Journal vouchers
-- ---------------------------------------------------------------------------------------------

CREATE OR REPLACE FUNCTION interno.ftipopoliza(p_tipo text) RETURNS char(1)
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  -- The voucher type letter: D diario, I ingresos, E egresos, O orden.
  IF nullif(btrim(p_tipo), '') IS NULL THEN
    RAISE EXCEPTION 'No ha especificado el tipo de poliza';
  ELSIF upper(left(btrim(p_tipo), 1)) NOT IN ('D', 'I', 'E', 'O') THEN
    RAISE EXCEPTION 'El tipo de póliza "%" no es válido: use D (diario), I (ingresos), E (egresos) u O (orden)', interno.fcita(p_tipo);
  END IF;
  RETURN upper(left(btrim(p_tipo), 1));
END;
$$;

DROP FUNCTION IF EXISTS interno.fnegadanumeropoliza(text, integer, text, integer, integer, text);
CREATE OR REPLACE FUNCTION interno.fnegadanumeropoliza(p_esquema text, p_sucursal integer, p_tipo text,
                                                       p_ejercicio integer, p_mes integer) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  -- Refuses a writer whose bounded wait for a voucher counter of the branch schema p_esquema ran
  -- out, naming who holds the counter's row.
  PERFORM interno.fnegadafilas(format('la numeración de las pólizas de tipo %s de %s/%s de la sucursal %s',
                                      p_tipo, p_mes, p_ejercicio, p_sucursal),
                               format('%I.consecutivopoliza', p_esquema)::regclass,
                               format('t.sucursal = %s AND t.tipo = %L AND t.ejercicio = %s AND t.mes = %s',
                                      p_sucursal, p_tipo, p_ejercicio, p_mes),
                               ARRAY[]::integer[]);
END;
$$;

CREATE OR REPLACE FUNCTION interno.fasignanumero(p_sucursal integer, p_tipo char(1), p_ejercicio integer,
                                                 p_mes integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_antes text;
  v_numero integer;
BEGIN
  -- Takes the next voucher number of a branch, type, year and month; its counter row stays
  -- locked until the transaction ends, so a concurrent writer waits and a rollback gives it back.
  -- (PL/pgSQL, as every voucher writer calls it: its plan is kept for the session.) Another
  -- writer's number is waited for a bounded time (interno.fesperaacotada).
  v_antes := interno.fesperaacotada();
  BEGIN
    INSERT INTO consecutivopoliza AS c (sucursal, tipo, ejercicio, mes, ultimo)
    VALUES (p_sucursal, p_tipo, p_ejercicio, p_mes, 1)
    ON CONFLICT (sucursal, tipo, ejercicio, mes) DO UPDATE SET ultimo = c.ultimo + 1
    RETURNING c.ultimo INTO v_numero;
  EXCEPTION WHEN lock_not_available THEN
    PERFORM interno.fnegadanumeropoliza(interno.fesquemaactual(), p_sucursal, p_tipo, p_ejercicio, p_mes);
  END;
  PERFORM set_config('lock_timeout', v_antes, true);
  RETURN v_numero;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fnumerapoliza() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER AS $$
DECLARE
  v_ruta name[] := current_schemas(false);
  v_antes text;
  v_sucursal integer;
  v_tipo text;
  v_ejercicio integer;
  v_mes integer;
BEGIN
  -- A voucher written without its number (a bank movement's, see interno.fescribecabecera; an
  -- investment's settlement's, see interno.fescribepoliza) takes it when its transaction
  -- commits, after its lines are in and checked: the month's counter is locked by one statement
  -- and the commit only, never across the writer's round trips. A rolled-back voucher never took
  -- a number, so the series keeps no gap. Its internal number follows the number unless the
  -- writer gave one. It runs at the commit, outside the writer's function, so it runs as the
  -- data's owner itself. The session's own branch is written with a plan kept between calls;
  -- any other through its schema's name.
  -- The month's counter is taken at once when free (the session's own branch); held by another
  -- writer, or not there yet, it is waited for a bounded time (interno.fesperaacotada), in a
  -- block of its own only then.
  IF TG_TABLE_SCHEMA = (CASE WHEN v_ruta[1] = 'public' THEN v_ruta[2] ELSE v_ruta[1] END) THEN
    SELECT p.ejercicio, p.periodo INTO v_ejercicio, v_mes
      FROM poliza z JOIN periodo p ON p.id = z.periodo
      JOIN consecutivopoliza c ON c.sucursal = z.sucursal AND c.tipo = z.tipo AND c.ejercicio = p.ejercicio
                              AND c.mes = p.periodo
     WHERE z.id = NEW.id
       FOR NO KEY UPDATE OF c SKIP LOCKED;
    IF FOUND THEN
      WITH n AS (
        INSERT INTO consecutivopoliza AS c (sucursal, tipo, ejercicio, mes, ultimo)
        SELECT z.sucursal, z.tipo, p.ejercicio, p.periodo, 1
          FROM poliza z JOIN periodo p ON p.id = z.periodo
         WHERE z.id = NEW.id AND z.numero IS NULL
        ON CONFLICT (sucursal, tipo, ejercicio, mes) DO UPDATE SET ultimo = c.ultimo + 1
        RETURNING c.ultimo)
      UPDATE poliza z
         SET numero = n.ultimo, numerointerno = CASE WHEN z.numerointerno = 0 THEN n.ultimo ELSE z.numerointerno END
        FROM n WHERE z.id = NEW.id;
      RETURN NULL;
    END IF;
  END IF;
  -- The counter's key, for naming who holds it.
  EXECUTE format('SELECT z.sucursal, z.tipo::text, p.ejercicio, p.periodo::integer
                    FROM %1$I.poliza z JOIN %1$I.periodo p ON p.id = z.periodo WHERE z.id = $1', TG_TABLE_SCHEMA)
     INTO v_sucursal, v_tipo, v_ejercicio, v_mes USING NEW.id;
  v_antes := interno.fesperaacotada();
  BEGIN
    IF TG_TABLE_SCHEMA = (CASE WHEN v_ruta[1] = 'public' THEN v_ruta[2] ELSE v_ruta[1] END) THEN
      WITH n AS (
        INSERT INTO consecutivopoliza AS c (sucursal, tipo, ejercicio, mes, ultimo)
        SELECT z.sucursal, z.tipo, p.ejercicio, p.periodo, 1
          FROM poliza z JOIN periodo p ON p.id = z.periodo
         WHERE z.id = NEW.id AND z.numero IS NULL
        ON CONFLICT (sucursal, tipo, ejercicio, mes) DO UPDATE SET ultimo = c.ultimo + 1
        RETURNING c.ultimo)
      UPDATE poliza z
         SET numero = n.ultimo, numerointerno = CASE WHEN z.numerointerno = 0 THEN n.ultimo ELSE z.numerointerno END
        FROM n WHERE z.id = NEW.id;
    ELSE
      EXECUTE format('WITH n AS (
                        INSERT INTO %1$I.consecutivopoliza AS c (sucursal, tipo, ejercicio, mes, ultimo)
                        SELECT z.sucursal, z.tipo, p.ejercicio, p.periodo, 1
                          FROM %1$I.poliza z JOIN %1$I.periodo p ON p.id = z.periodo
                         WHERE z.id = $1 AND z.numero IS NULL
                        ON CONFLICT (sucursal, tipo, ejercicio, mes) DO UPDATE SET ultimo = c.ultimo + 1
                        RETURNING c.ultimo)
                      UPDATE %1$I.poliza z
                         SET numero = n.ultimo,
                             numerointerno = CASE WHEN z.numerointerno = 0 THEN n.ultimo ELSE z.numerointerno END
                        FROM n WHERE z.id = $1', TG_TABLE_SCHEMA) USING NEW.id;
    END IF;
  EXCEPTION WHEN lock_not_available THEN
    PERFORM interno.fnegadanumeropoliza(TG_TABLE_SCHEMA, v_sucursal, v_tipo, v_ejercicio, v_mes);
  END;
  PERFORM set_config('lock_timeout', v_antes, true);
  RETURN NULL;
END;
$$;

CREATE OR REPLACE FUNCTION public.fnopolizasiguiente(p_sucursal integer, p_tipo text, p_anio integer, p_mes integer)
RETURNS integer
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The number the next voucher of this branch, type, year and month will take (nothing is reserved).
  -- The counters read are the session's schema's: another schema's branch would always get 1.
  PERFORM interno.fsesion();
  PERFORM interno.fnonulos(ARRAY['la sucursal'], ARRAY[p_sucursal IS NULL]);
  PERFORM interno.fsucursalexistente(p_sucursal);
  PERFORM interno.fsucursaldesesion(p_sucursal);
  RETURN (SELECT coalesce(max(c.ultimo), 0) + 1 FROM consecutivopoliza c
           WHERE c.sucursal = p_sucursal AND c.tipo = interno.ftipopoliza(p_tipo) AND c.ejercicio = p_anio
             AND c.mes = p_mes);
END;
$$;

CREATE OR REPLACE FUNCTION interno.fpolizaescritura(p_poliza integer, p_bloqueo text DEFAULT 'share') RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_z record;
BEGIN
  -- A voucher that may be changed: it exists, it is not cancelled and its period is open.
  PERFORM interno.fnonulos(ARRAY['la póliza'], ARRAY[p_poliza IS NULL]);
  IF p_bloqueo = 'update' THEN
    SELECT * INTO v_z FROM poliza z WHERE z.id = p_poliza FOR UPDATE;
  ELSE
    SELECT * INTO v_z FROM poliza z WHERE z.id = p_poliza FOR SHARE;
  END IF;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'La póliza % no existe', p_poliza;
  ELSIF v_z.estatus <> 1 THEN
    RAISE EXCEPTION 'La póliza %-% está cancelada y no puede modificarse', v_z.tipo, v_z.numero;
  END IF;
  PERFORM interno.fperiodoescritura(v_z.periodo);
  RETURN v_z.id;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fimportes(p_cargo numeric, p_abono numeric) RETURNS numeric[]
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  v_cargo numeric := round(coalesce(p_cargo, 0), 2);
  v_abono numeric := round(coalesce(p_abono, 0), 2);
BEGIN
  -- The debit and credit of a line, to the cent: exactly one of them.
  IF v_cargo <> 0 AND v_abono <> 0 THEN
    RAISE EXCEPTION 'No puede registrar cargo y abono en un solo movimiento';
  ELSIF v_cargo = 0 AND v_abono = 0 THEN
    RAISE EXCEPTION 'No ha especificado la cantidad del cargo ó abono';
  END IF;
  RETURN ARRAY[v_cargo, v_abono];
END;
$$;

CREATE OR REPLACE FUNCTION interno.fescribecabecera(p_sucursal integer, p_serie text, p_periodo integer,
                                                    p_fecha date, p_tipo text, p_numero bigint,
                                                    p_numerointerno bigint, p_tipointerno text, p_concepto text,
                                                    p_numeroalconfirmar boolean) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_tipo char(1) := interno.ftipopoliza(p_tipo);
  v_p record;
  v_numero integer;
  v_id integer;
BEGIN
  -- Registers a voucher header in an open period. Its number is taken here, under the counter's
  -- lock: the one the client proposed, unless another voucher took it meanwhile; or, for a
  -- header numbered when its transaction commits, left to interno.fnumerapoliza (its internal
  -- number then follows the number unless the client gave another one).
  PERFORM interno.fnonulos(ARRAY['la sucursal', 'la fecha de la póliza'], ARRAY[p_sucursal IS NULL, p_fecha IS NULL]);
  PERFORM interno.fsucursalexistente(p_sucursal);
  p_numero := coalesce(p_numero, 0);
  PERFORM interno.fseriepropia(p_serie, '{}', 'registrar pólizas', false), interno.ffechaadmitida(p_fecha, 'fecha de la póliza');
  IF nullif(btrim(p_serie), '') IS NULL THEN
    RAISE EXCEPTION 'No ha especificado la serie';
  ELSIF nullif(rtrim(p_concepto), '') IS NULL THEN
    RAISE EXCEPTION 'No ha especificado el concepto de la poliza';
  ELSIF nullif(btrim(p_tipointerno), '') IS NULL THEN
    RAISE EXCEPTION 'No ha especificado el tipo interno';
  END IF;
  v_id := interno.fperiodoescritura(p_periodo);
  SELECT * INTO v_p FROM periodo p WHERE p.id = v_id;
  IF v_p.sucursal <> p_sucursal THEN
    RAISE EXCEPTION 'El periodo % no es de la sucursal %', p_periodo, p_sucursal;
  ELSIF p_fecha IS NULL OR p_fecha NOT BETWEEN v_p.fechainicio AND v_p.fechafin THEN
    RAISE EXCEPTION 'La fecha % no corresponde al periodo %/%', to_char(p_fecha, 'DD/MM/YYYY'), v_p.periodo, v_p.ejercicio;
  END IF;
  IF NOT p_numeroalconfirmar THEN
    v_numero := interno.fasignanumero(p_sucursal, v_tipo, v_p.ejercicio, v_p.periodo);
  END IF;
  INSERT INTO poliza (sucursal, serie, periodo, fecha, tipo, numero, numerointerno, tipointerno, concepto)
  VALUES (p_sucursal, left(btrim(p_serie), 3), v_p.id, p_fecha, v_tipo, v_numero,
          CASE WHEN p_numerointerno = p_numero OR p_numerointerno IS NULL THEN coalesce(v_numero, 0)
               ELSE p_numerointerno END,
          left(btrim(p_tipointerno), 1), left(rtrim(p_concepto), 255))
  RETURNING poliza.id INTO v_id;
  RETURN v_id;
END;
$$;

CREATE OR REPLACE FUNCTION public.ipoliza(p_sucursal integer, p_serie text, p_periodo integer, p_fecha date,
                                          p_tipo text, p_numero bigint, p_numerointerno bigint,
                                          p_tipointerno text, p_concepto text) RETURNS integer
LANGUAGE plpgsql AS $$
BEGIN
  -- Registers a voucher header numbered at once: its counter stays locked until the transaction ends.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(
    ARRAY['serie', 'tipo', 'tipointerno', 'concepto'],
    ARRAY[p_serie, p_tipo, p_tipointerno, p_concepto]);
  PERFORM interno.flargo(rtrim(p_concepto), 'el concepto de la póliza', 255);
  RETURN interno.fescribecabecera(p_sucursal, p_serie, p_periodo, p_fecha, p_tipo, p_numero, p_numerointerno,
                                  p_tipointerno, p_concepto, false);
END;
$$;

CREATE OR REPLACE FUNCTION public.upoliza(p_id bigint, p_sucursal integer, p_serie text, p_periodo integer,
                                          p_fecha date, p_tipo text, p_numero bigint, p_numerointerno bigint,
                                          p_tipointerno text, p_concepto text, p_usuario text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_z record;
  v_p record;
  v_id integer;
BEGIN
  -- Changes a voucher header of an open period. Its type and month (its number's series) stay;
  -- its series stays or becomes the caller's own, and the change is recorded under the caller's.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(
    ARRAY['serie', 'tipo', 'tipointerno', 'concepto', 'usuario'],
    ARRAY[p_serie, p_tipo, p_tipointerno, p_concepto, p_usuario]);
  PERFORM interno.fnonulos(ARRAY['la póliza', 'la sucursal', 'el periodo', 'la fecha de la póliza'],
                           ARRAY[p_id IS NULL, p_sucursal IS NULL, p_periodo IS NULL, p_fecha IS NULL]);
  PERFORM interno.fsucursalexistente(p_sucursal);
  p_numero := coalesce(p_numero, 0);
  PERFORM interno.flargo(rtrim(p_concepto), 'el concepto de la póliza', 255);
  v_id := interno.fpolizaescritura(p_id::integer, 'update');
  SELECT * INTO v_z FROM poliza z WHERE z.id = v_id;
  -- A voucher another area wrote changes only with what it records there (a bank movement's
  -- date and concept are its movement's).
  IF interno.fpolizadeotraarea(v_id) IS NOT NULL THEN
    RAISE EXCEPTION 'La póliza %-% %', v_z.tipo, v_z.numero, interno.fpolizadeotraarea(v_id);
  END IF;
  PERFORM interno.fseriepropia(p_usuario, '{}', 'modificar pólizas', false), interno.ffechaadmitida(p_fecha, 'fecha de la póliza'),
          CASE WHEN rtrim(p_serie) IS DISTINCT FROM rtrim(v_z.serie) THEN interno.fseriepropia(p_serie, '{}', 'modificar pólizas', false) END;
  SELECT * INTO v_p FROM periodo p WHERE p.id = v_z.periodo;
  IF p_sucursal <> v_z.sucursal THEN
    RAISE EXCEPTION 'La póliza %-% es de la sucursal %', v_z.tipo, v_z.numero, v_z.sucursal;
  ELSIF nullif(btrim(p_serie), '') IS NULL THEN
    RAISE EXCEPTION 'No ha especificado la serie';
  ELSIF nullif(rtrim(p_concepto), '') IS NULL THEN
    RAISE EXCEPTION 'No ha especificado el concepto de la poliza';
  ELSIF interno.ftipopoliza(p_tipo) <> v_z.tipo OR p_periodo <> v_z.periodo
        OR p_fecha IS NULL OR p_fecha NOT BETWEEN v_p.fechainicio AND v_p.fechafin THEN
    RAISE EXCEPTION 'No puede cambiar el tipo ni el mes de la póliza %-%: cancélela y registre una nueva',
      v_z.tipo, v_z.numero;
  END IF;
  UPDATE poliza z
     SET serie = left(btrim(p_serie), 3), fecha = p_fecha,
         numerointerno = CASE WHEN p_numerointerno = p_numero OR p_numerointerno IS NULL THEN z.numero
                              ELSE p_numerointerno END,
         tipointerno = coalesce(nullif(left(btrim(p_tipointerno), 1), ''), z.tipointerno),
         concepto = left(rtrim(p_concepto), 255),
         usuariomodifico = left(nullif(btrim(p_usuario), ''), 3), fechamodifico = now()
   WHERE z.id = v_z.id;
  RETURN v_z.id;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fseriedesesion() RETURNS text
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The series of the connected user; none for a login that is not a system user (the server's
  -- administrator). The login's name as interno.fmismologin compares it, which the user table's
  -- index serves.
  RETURN (SELECT rtrim(u.serie) FROM public.usuario u
           WHERE interno.fmismologin(u.usuarioid, session_user) LIMIT 1);
END;
$$;

CREATE OR REPLACE FUNCTION interno.fpolizadeotraarea(p_poliza integer) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_z record;
  v_folio record;
BEGIN
  -- Whose a voucher is, when another area wrote it with what it did, and how that area takes it
  -- back ("es del folio 12 de caja: ..."); NULL for the ledger's own (typed in, a balance
  -- transfer). A voucher of a bank movement being written in this transaction is Treasury's own
  -- work in progress, and is the ledger's to write.
  SELECT z.id, z.fecha, z.automatica, q.periodo INTO v_z
    FROM poliza z JOIN periodo q ON q.id = z.periodo WHERE z.id = p_poliza;
  IF NOT FOUND THEN
    RETURN NULL;
  ELSIF EXISTS (SELECT 1 FROM movibanco b WHERE b.poliza = p_poliza AND b.escritura IS DISTINCT FROM pg_current_xact_id()) THEN
    RETURN 'es de un movimiento bancario: cancele o modifique el movimiento en Tesorería';
  ELSIF NOT v_z.automatica THEN
    RETURN NULL;
  END IF;
  -- A cash folio's voucher is dated as its folio (the index by date finds it).
  SELECT f.folio, f.foliocancelado INTO v_folio FROM foliocaja f WHERE f.fecha = v_z.fecha AND f.poliza = p_poliza LIMIT 1;
  IF FOUND AND v_folio.foliocancelado IS NOT NULL THEN
    RETURN format('es de la cancelación del folio %s de caja (folio %s): no puede cancelarse ni modificarse',
                  v_folio.foliocancelado, v_folio.folio);
  ELSIF FOUND THEN
    RETURN format('es del folio %s de caja: cancele el folio en la caja ("Cancelar Folio"), que cancela también su póliza',
                  v_folio.folio);
  ELSIF EXISTS (SELECT 1 FROM liquidacioninversion l WHERE l.poliza = p_poliza) THEN
    RETURN 'es de la liquidación de una inversión: no puede cancelarse ni modificarse';
  ELSIF v_z.periodo = 13 THEN
    RETURN 'es del cierre del ejercicio: no puede cancelarse ni modificarse';
  END IF;
  RETURN NULL;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fpolizamanual(p_poliza integer) RETURNS void
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_z record;
BEGIN
  -- A voucher whose lines the manual writers may touch: not one the server wrote for an
  -- operation (a cash-desk folio's, say), nor one of a bank movement unless this transaction
  -- writes the movement too (Treasury registers and edits a movement with its voucher's lines).
  SELECT z.tipo, z.numero, z.concepto, z.automatica INTO v_z FROM poliza z WHERE z.id = p_poliza;
  IF EXISTS (SELECT 1 FROM movibanco b WHERE b.poliza = p_poliza AND b.escritura IS DISTINCT FROM pg_current_xact_id())
  THEN
    RAISE EXCEPTION 'La póliza %-% es de un movimiento bancario: modifique el movimiento en Tesorería', v_z.tipo, v_z.numero;
  ELSIF v_z.automatica THEN
    RAISE EXCEPTION 'La póliza %-% (%) la registró el sistema: sus partidas no pueden capturarse ni modificarse a mano',
      v_z.tipo, v_z.numero, rtrim(v_z.concepto);
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION public.imovipoliza(p_sucursal integer, p_periodo integer, p_poliza bigint, p_cuenta text,
                                              p_cargo numeric, p_abono numeric, p_referencia text, p_concepto text,
                                              p_origen bigint) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_z record;
  v_cuenta char(40);
  v_importes numeric[];
  v_id integer;
BEGIN
  -- Adds a line to a voucher of an open period, in the voucher's period. The voucher is the
  -- session's schema's: a line is not marked with a branch whose books are another schema.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['cuenta', 'referencia', 'concepto'], ARRAY[p_cuenta, p_referencia, p_concepto]);
  PERFORM CASE WHEN p_sucursal <> 0 THEN interno.fsucursaldesesion(p_sucursal) END;
  PERFORM interno.flargo(p_referencia, 'la referencia de la partida', 20),
          interno.flargo(p_concepto, 'el concepto de la partida', 255);
  v_id := interno.fpolizaescritura(p_poliza::integer);
  PERFORM interno.fpolizamanual(v_id);
  SELECT * INTO v_z FROM poliza z WHERE z.id = v_id;
  v_cuenta := interno.fcuentaafectable(p_cuenta);
  v_importes := interno.fimportes(interno.fmonto(p_cargo, 'el cargo', true), interno.fmonto(p_abono, 'el abono', true));
  INSERT INTO movipoliza (sucursal, periodo, poliza, cuenta, cargo, abono, referencia, concepto, origen)
  VALUES (CASE WHEN p_sucursal > 0 THEN p_sucursal ELSE v_z.sucursal END, v_z.periodo, v_z.id, v_cuenta,
          v_importes[1], v_importes[2], left(coalesce(p_referencia, ''), 20), left(coalesce(p_concepto, ''), 255),
          coalesce(p_origen, 0))
  RETURNING movipoliza.id INTO v_id;
  RETURN v_id;
END;
$$;

CREATE OR REPLACE FUNCTION public.umovipoliza(p_id bigint, p_sucursal integer, p_periodo integer, p_poliza bigint,
                                              p_cuenta text, p_cargo numeric, p_abono numeric, p_referencia text,
                                              p_concepto text, p_origen integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_m record;
  v_cuenta char(40);
  v_importes numeric[];
BEGIN
  -- Changes a line of a voucher of an open period (of the session's schema, as imovipoliza).
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['cuenta', 'referencia', 'concepto'], ARRAY[p_cuenta, p_referencia, p_concepto]);
  PERFORM interno.fnonulos(ARRAY['la partida', 'la póliza'], ARRAY[p_id IS NULL, p_poliza IS NULL]);
  PERFORM CASE WHEN p_sucursal <> 0 THEN interno.fsucursaldesesion(p_sucursal) END;
  PERFORM interno.flargo(p_referencia, 'la referencia de la partida', 20),
          interno.flargo(p_concepto, 'el concepto de la partida', 255);
  SELECT * INTO v_m FROM movipoliza m WHERE m.id = p_id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'La partida % no existe', p_id;
  ELSIF v_m.poliza <> p_poliza THEN
    RAISE EXCEPTION 'La partida % no es de la póliza %', p_id, p_poliza;
  END IF;
  PERFORM interno.fpolizaescritura(v_m.poliza);
  PERFORM interno.fpolizamanual(v_m.poliza);
  v_cuenta := interno.fcuentaafectable(p_cuenta);
  v_importes := interno.fimportes(interno.fmonto(p_cargo, 'el cargo', true), interno.fmonto(p_abono, 'el abono', true));
  UPDATE movipoliza m
     SET sucursal = CASE WHEN p_sucursal > 0 THEN p_sucursal ELSE m.sucursal END, cuenta = v_cuenta,
         cargo = v_importes[1], abono = v_importes[2], referencia = left(coalesce(p_referencia, ''), 20),
         concepto = left(coalesce(p_concepto, ''), 255), origen = coalesce(p_origen, m.origen)
   WHERE m.id = v_m.id;
  RETURN v_m.id;
END;
$$;

CREATE OR REPLACE FUNCTION public.dmovipoliza(p_id bigint) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_m record;
BEGIN
  -- Removes a line of a voucher of an open period; a line that is not there is already removed.
  PERFORM interno.fsesion();
  SELECT * INTO v_m FROM movipoliza m WHERE m.id = p_id FOR UPDATE;
  IF NOT FOUND THEN
    RETURN 0;
  END IF;
  PERFORM interno.fpolizaescritura(v_m.poliza);
  PERFORM interno.fpolizamanual(v_m.poliza);
  DELETE FROM movipoliza m WHERE m.id = v_m.id;
  RETURN 1;
END;
$$;

CREATE OR REPLACE FUNCTION public.spoliza(p_id bigint)
RETURNS TABLE (id integer, sucursal integer, serie varchar, periodo integer, fecha date, tipo char(1),
               numero integer, numerointerno integer, tipointerno varchar, concepto varchar)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- One voucher header.
  PERFORM interno.fsesion();
  RETURN QUERY
  SELECT z.id, z.sucursal, z.serie, z.periodo, z.fecha, z.tipo, z.numero, z.numerointerno, z.tipointerno, z.concepto
    FROM poliza z WHERE z.id = p_id;
END;
$$;

CREATE OR REPLACE FUNCTION public.fultimousuariomodifico(p_poliza bigint)
RETURNS TABLE (nombre text, fecha date)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- Who last changed a voucher's header (the name of the user of the series recorded by
  -- upoliza, or the series itself for one no user has) and when; no row when never changed.
  PERFORM interno.fsesion();
  RETURN QUERY
  SELECT coalesce(rtrim(u.nombre), rtrim(z.usuariomodifico))::text, z.fechamodifico::date
    FROM poliza z LEFT JOIN public.usuario u ON u.serie = z.usuariomodifico::char(3)
   WHERE z.id = p_poliza AND z.fechamodifico IS NOT NULL;
END;
$$;

CREATE OR REPLACE FUNCTION public.smovipoliza(p_poliza bigint)
RETURNS TABLE (id integer, sucursal integer, periodo integer, poliza integer, cuenta char(40), cargo numeric,
               abono numeric, referencia varchar, concepto varchar, origen bigint)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The lines of a voucher in the order they were written.
  PERFORM interno.fsesion();
  RETURN QUERY
  SELECT m.id, m.sucursal, m.periodo, m.poliza, m.cuenta, m.cargo, m.abono, m.referencia, m.concepto, m.origen
    FROM movipoliza m WHERE m.poliza = p_poliza ORDER BY m.id;
END;
$$;

-- One branch schema's vouchers for spolizas, read by static queries over the tables of the path
-- while it points at the schema (interno.frutarama): the session keeps their plans. p_serie and
-- p_tipo come trimmed, '' for all; p_sucursal 0 takes every voucher the schema keeps.
CREATE OR REPLACE FUNCTION interno.spolizasrama(p_esquema text, p_sucursal integer, p_ejercicio integer,
                                                p_periodo integer, p_serie text, p_tipo text)
RETURNS TABLE (id integer, sucursal text, fecha date, serie varchar, tipo char(1), numero integer, concepto text,
               sucursalid integer)
LANGUAGE plpgsql AS $$
DECLARE
  v_ruta text := interno.frutarama(p_esquema);
  v_periodo integer;
  v_orden text;
  v_nombre text;
BEGIN
  -- The vouchers of one branch schema in the list's order.
  IF p_periodo <> 0 AND p_sucursal <> 0 THEN
    -- One month of one branch is one period: its vouchers come from the period's index already
    -- in the list's order, with no sort of the month's thousands of vouchers.
    SELECT q.id INTO v_periodo FROM periodo q
     WHERE q.sucursal = p_sucursal AND q.ejercicio = p_ejercicio AND q.periodo = p_periodo;
    IF v_periodo IS NOT NULL THEN
      -- The planner counts sorting a month of vouchers as almost free and chose it over the
      -- ordered index, at twice the time of the whole call: sorting is ruled out for this
      -- statement only (the year's and all branches' lists have no ordered index to read and keep
      -- their plans).
      -- The branch's name read once: joined, a generic plan that guesses one voucher looked it
      -- up again for each of the month's thousands.
      v_orden := current_setting('enable_sort');
      v_nombre := coalesce((SELECT r.nombre::text FROM public.sucursal r WHERE r.id = p_sucursal), p_sucursal::text);
      PERFORM set_config('enable_sort', 'off', true);
      RETURN QUERY
      SELECT z.id, v_nombre, z.fecha, z.serie, z.tipo, z.numero,
             CASE WHEN z.estatus = 0 THEN '*** CANCELADA *** ' ELSE '' END || z.concepto, z.sucursal
        FROM poliza z
       WHERE z.periodo = v_periodo AND z.sucursal = p_sucursal
         AND (p_serie = '' OR z.serie = p_serie)
         AND (p_tipo = '' OR z.tipo = p_tipo)
       ORDER BY z.fecha, z.tipo, z.numero;
      PERFORM set_config('enable_sort', v_orden, true);
    END IF;
  ELSE
    RETURN QUERY
    SELECT z.id, coalesce(r.nombre::text, z.sucursal::text), z.fecha, z.serie, z.tipo, z.numero,
           CASE WHEN z.estatus = 0 THEN '*** CANCELADA *** ' ELSE '' END || z.concepto, z.sucursal
      FROM poliza z
      JOIN periodo q ON q.id = z.periodo
      LEFT JOIN public.sucursal r ON r.id = z.sucursal
     WHERE (p_sucursal = 0 OR z.sucursal = p_sucursal)
       AND q.ejercicio = p_ejercicio
       AND (p_periodo = 0 OR q.periodo = p_periodo)
       AND (p_serie = '' OR z.serie = p_serie)
       AND (p_tipo = '' OR z.tipo = p_tipo)
     ORDER BY z.fecha, z.tipo, z.numero;
  END IF;
  IF v_ruta IS NOT NULL THEN
    PERFORM set_config('search_path', v_ruta, true);
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION public.spolizas(p_sucursal integer, p_ejercicio integer, p_periodo integer,
                                           p_serie text, p_tipo text)
RETURNS TABLE (id integer, sucursal text, fecha date, serie varchar, tipo char(1), numero integer, concepto text,
               sucursalid integer)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_sucursal integer := coalesce(p_sucursal, 0);
  v_serie text := coalesce(interno.fclave(p_serie), '');
  v_tipo text := CASE WHEN coalesce(btrim(p_tipo), '') IN ('', '<') THEN '' ELSE upper(left(btrim(p_tipo), 1)) END;
  v_esquemas text[];
BEGIN
  -- The voucher list: a branch (0 all), a year, a month (0 the whole year), a series (empty all)
  -- and a type ("<" or empty all). Cancelled vouchers stay listed, marked in their concept. A
  -- branch is read in its own books whatever the session's; each row names its branch (its name,
  -- and last its id, as voucher ids repeat between branches).
  PERFORM interno.fsesion();
  -- The branches read first: as the argument of unnest in the query, the planner would run the
  -- lookup once more to guess how many they are.
  v_esquemas := interno.fesquemasreporte(v_sucursal);
  -- A branch gives its rows in order; only several branches' rows are sorted together.
  IF cardinality(v_esquemas) = 1 THEN
    RETURN QUERY SELECT * FROM interno.spolizasrama(v_esquemas[1], v_sucursal, p_ejercicio, p_periodo, v_serie, v_tipo);
    RETURN;
  END IF;
  RETURN QUERY
    SELECT r.* FROM unnest(v_esquemas) AS e(esquema)
     CROSS JOIN LATERAL interno.spolizasrama(e.esquema, v_sucursal, p_ejercicio, p_periodo, v_serie, v_tipo) r
     ORDER BY r.fecha, r.tipo, r.numero, r.sucursalid;
END;
$$;

CREATE OR REPLACE FUNCTION public.fcuadrada(p_poliza bigint) RETURNS integer
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_partidas integer;
  v_cargos numeric;
  v_abonos numeric;
BEGIN
  -- 1 when the voucher's debits equal its credits to the cent, 0 otherwise; a voucher without
  -- lines is refused with its own message.
  PERFORM interno.fsesion();
  SELECT count(*), coalesce(sum(m.cargo), 0), coalesce(sum(m.abono), 0) INTO v_partidas, v_cargos, v_abonos
    FROM movipoliza m WHERE m.poliza = p_poliza;
  IF v_partidas = 0 THEN
    IF EXISTS (SELECT 1 FROM poliza z WHERE z.id = p_poliza) THEN
      RAISE EXCEPTION 'La póliza no tiene partidas: capture al menos un cargo y un abono';
    END IF;
    RETURN 0;
  END IF;
  RETURN CASE WHEN v_cargos = v_abonos THEN 1 ELSE 0 END;
END;
$$;

CREATE OR REPLACE FUNCTION public.pcancelapoliza(p_id bigint, p_serie text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_z record;
BEGIN
  -- Cancels a voucher of an open period: it keeps its number and lines and counts for nothing.
  -- The cancellation is recorded under the connected user's series, whatever series is passed
  -- (the one passed only when the server's administrator, who has none, cancels).
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['serie'], ARRAY[p_serie]);
  PERFORM interno.fnonulos(ARRAY['la póliza'], ARRAY[p_id IS NULL]);
  PERFORM interno.fseriepropia(p_serie, '{}', 'cancelar pólizas', false);
  SELECT * INTO v_z FROM poliza z WHERE z.id = p_id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'La póliza % no existe', p_id;
  ELSIF v_z.estatus = 0 THEN
    RAISE EXCEPTION 'La póliza %-% ya está cancelada', v_z.tipo, v_z.numero;
  ELSIF EXISTS (SELECT 1 FROM movibanco b WHERE b.poliza = v_z.id) THEN
    RAISE EXCEPTION 'La póliza %-% es de un movimiento bancario: cancele el movimiento en Tesorería', v_z.tipo, v_z.numero;
  ELSIF interno.fpolizadeotraarea(v_z.id) IS NOT NULL THEN
    -- Cancelled here, it would be taken back twice: once here, once by the area that wrote it.
    RAISE EXCEPTION 'La póliza %-% %', v_z.tipo, v_z.numero, interno.fpolizadeotraarea(v_z.id);
  END IF;
  PERFORM interno.fperiodoescritura(v_z.periodo);
  UPDATE poliza z
     SET estatus = 0, usuariocancela = coalesce(interno.fseriedesesion(), left(nullif(btrim(p_serie), ''), 3)),
         fechacancela = now()
   WHERE z.id = v_z.id;
  RETURN 1;
END;
$$;

CREATE OR REPLACE FUNCTION public.pcopiapoliza(p_id bigint, p_serie text, p_fecha date) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_z record;
  v_p record;
  v_cuenta text;
  v_id integer;
BEGIN
  -- Copies a voucher with its lines to a new date: a new voucher, numbered in that date's open period.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['serie'], ARRAY[p_serie]);
  PERFORM interno.fnonulos(ARRAY['la póliza', 'la fecha de la copia'], ARRAY[p_id IS NULL, p_fecha IS NULL]);
  PERFORM interno.fseriepropia(p_serie, '{}', 'copiar pólizas', false), interno.ffechaadmitida(p_fecha, 'fecha de la copia');
  SELECT * INTO v_z FROM poliza z WHERE z.id = p_id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'La póliza % no existe', p_id;
  ELSIF nullif(btrim(p_serie), '') IS NULL THEN
    RAISE EXCEPTION 'No ha especificado la serie';
  ELSIF p_fecha IS NULL THEN
    RAISE EXCEPTION 'No ha especificado la fecha de la copia';
  END IF;
  v_id := interno.fperiododefecha(v_z.sucursal, p_fecha);
  SELECT * INTO v_p FROM periodo p WHERE p.id = v_id;
  SELECT btrim(m.cuenta) INTO v_cuenta FROM movipoliza m JOIN catalogo c ON c.cuenta = m.cuenta
   WHERE m.poliza = v_z.id AND (c.afectable <> 1 OR c.estatus <> 1) LIMIT 1;
  IF FOUND THEN
    RAISE EXCEPTION 'La cuenta % de la póliza ya no es afectable o está inactiva: no puede copiarse', v_cuenta;
  END IF;
  INSERT INTO poliza (sucursal, serie, periodo, fecha, tipo, numero, numerointerno, tipointerno, concepto)
  SELECT v_z.sucursal, left(btrim(p_serie), 3), v_p.id, p_fecha, v_z.tipo, n.numero, n.numero, 'P', v_z.concepto
    FROM (SELECT interno.fasignanumero(v_z.sucursal, v_z.tipo, v_p.ejercicio, v_p.periodo) AS numero) n
  RETURNING poliza.id INTO v_id;
  INSERT INTO movipoliza (sucursal, periodo, poliza, cuenta, cargo, abono, referencia, concepto, origen)
  SELECT m.sucursal, v_p.id, v_id, m.cuenta, m.cargo, m.abono, m.referencia, m.concepto, 0
    FROM movipoliza m WHERE m.poliza = v_z.id ORDER BY m.id;
  RETURN v_id;
END;
$$;

DROP FUNCTION IF EXISTS interno.fescribepoliza(integer, integer, date, text, text, text, tpartidapoliza[], bigint);

CREATE OR REPLACE FUNCTION interno.fescribepoliza(p_id integer, p_sucursal integer, p_fecha date, p_tipo text,
                                                  p_concepto text, p_serie text, p_partidas tpartidapoliza[],
                                                  p_origen bigint, p_numeroalconfirmar boolean DEFAULT false)
RETURNS integer
-- Its statements keep one plan for the session: planned for each call's lines, the account check
-- looked cheaper for the few lines of a folio's voucher than the kept plan (the same plan) and
-- was planned again on every call, a fifth of the voucher's cost at every teller's commit.
LANGUAGE plpgsql SET plan_cache_mode = force_generic_plan AS $$
DECLARE
  v_tipo char(1) := interno.ftipopoliza(p_tipo);
  v_p record;
  v_c record;
  v_cuenta text;
  v_cargos numeric;
  v_abonos numeric;
  v_id integer;
BEGIN
  -- fregistrapoliza under an id the caller drew from the vouchers' sequence: a caller that
  -- records the voucher's id elsewhere does so before the number is taken (the number's counter
  -- stays locked until the transaction ends). With p_numeroalconfirmar the voucher takes its
  -- number when the transaction commits (interno.fnumerapoliza), for a writer that goes on
  -- working after it.
  PERFORM interno.fseriepropia(p_serie, '{}', 'registrar pólizas', false), interno.ffechaadmitida(p_fecha, 'fecha de la póliza');
  PERFORM interno.fmonto(l.cargo, 'el cargo a la cuenta ' || btrim(l.cuenta), true),
          interno.fmonto(l.abono, 'el abono a la cuenta ' || btrim(l.cuenta), true) FROM unnest(p_partidas) l;
  IF nullif(btrim(p_serie), '') IS NULL THEN
    RAISE EXCEPTION 'No ha especificado la serie';
  ELSIF nullif(rtrim(p_concepto), '') IS NULL THEN
    RAISE EXCEPTION 'No ha especificado el concepto de la poliza';
  ELSIF p_fecha IS NULL THEN
    RAISE EXCEPTION 'No ha especificado la fecha de la póliza';
  END IF;
  -- The periods and vouchers written are the session's schema's: another schema's branch is
  -- refused by name, not left to a period the session's books happen not to hold.
  PERFORM interno.fsucursalexistente(p_sucursal);
  PERFORM interno.fsucursaldesesion(p_sucursal);
  v_id := interno.fperiododefecha(p_sucursal, p_fecha);
  SELECT * INTO v_p FROM periodo p WHERE p.id = v_id;

  SELECT l.cuenta INTO v_cuenta FROM unnest(p_partidas) l
   WHERE round(coalesce(l.cargo, 0), 2) <> 0 AND round(coalesce(l.abono, 0), 2) <> 0 LIMIT 1;
  IF FOUND THEN
    RAISE EXCEPTION 'La partida de la cuenta % lleva cargo y abono: regístrelos en partidas separadas', v_cuenta;
  END IF;
  SELECT coalesce(sum(round(coalesce(l.cargo, 0), 2)), 0), coalesce(sum(round(coalesce(l.abono, 0), 2)), 0)
    INTO v_cargos, v_abonos FROM unnest(p_partidas) l;
  IF v_cargos = 0 AND v_abonos = 0 THEN
    RAISE EXCEPTION 'La póliza no tiene partidas: capture al menos un cargo y un abono';
  ELSIF v_cargos <> v_abonos THEN
    RAISE EXCEPTION 'No puede registrarse una poliza descuadrada: cargos %, abonos %', v_cargos, v_abonos;
  END IF;
  -- Every line posts to an account that exists, is a posting account and is active (as
  -- interno.fcuentaafectable says it), read for all the lines in one query: the first line that
  -- fails is refused.
  SELECT x.cuenta, c.cuenta IS NOT NULL AS existe, c.afectable, c.estatus INTO v_c
    FROM unnest(p_partidas) WITH ORDINALITY AS l(cuenta, cargo, abono, referencia, concepto, orden)
   CROSS JOIN LATERAL (SELECT nullif(btrim(l.cuenta), '') AS cuenta) x
    LEFT JOIN catalogo c ON c.cuenta = x.cuenta::char(40)
   WHERE (round(coalesce(l.cargo, 0), 2) <> 0 OR round(coalesce(l.abono, 0), 2) <> 0)
     AND (c.cuenta IS NULL OR c.afectable <> 1 OR c.estatus <> 1)
   ORDER BY l.orden LIMIT 1;
  IF FOUND THEN
    IF v_c.cuenta IS NULL THEN
      RAISE EXCEPTION 'No ha especificado la cuenta';
    ELSIF NOT v_c.existe THEN
      RAISE EXCEPTION 'La cuenta % no existe en el catálogo de cuentas', v_c.cuenta;
    ELSIF v_c.afectable <> 1 THEN
      RAISE EXCEPTION E'La cuenta % no es afectable.\nDebe seleccionar una cuenta afectable.', v_c.cuenta;
    END IF;
    RAISE EXCEPTION 'La cuenta % está inactiva: no admite movimientos', v_c.cuenta;
  END IF;

  -- The lines go in first and the voucher, with the number it takes, last: the counter's row
  -- stays locked from then until the transaction ends, and every teller's commit waits for it.
  -- The lines' reference to their voucher is checked when the transaction commits.
  v_id := p_id;
  SET CONSTRAINTS movipoliza_poliza_fkey DEFERRED;
  INSERT INTO movipoliza (sucursal, periodo, poliza, cuenta, cargo, abono, referencia, concepto, origen)
  SELECT p_sucursal, v_p.id, v_id, interno.fcuenta(l.cuenta)::char(40), round(coalesce(l.cargo, 0), 2),
         round(coalesce(l.abono, 0), 2), left(coalesce(l.referencia, ''), 20), left(coalesce(l.concepto, ''), 255),
         coalesce(p_origen, 0)
    FROM unnest(p_partidas) WITH ORDINALITY AS l(cuenta, cargo, abono, referencia, concepto, orden)
   WHERE round(coalesce(l.cargo, 0), 2) <> 0 OR round(coalesce(l.abono, 0), 2) <> 0
   ORDER BY l.orden;
  INSERT INTO poliza (id, sucursal, serie, periodo, fecha, tipo, numero, numerointerno, tipointerno, concepto, automatica)
  OVERRIDING SYSTEM VALUE
  SELECT v_id, p_sucursal, left(btrim(p_serie), 3), v_p.id, p_fecha, v_tipo, n.numero, coalesce(n.numero, 0), 'P',
         left(rtrim(p_concepto), 255), true
    FROM (SELECT CASE WHEN NOT p_numeroalconfirmar
                      THEN interno.fasignanumero(p_sucursal, v_tipo, v_p.ejercicio, v_p.periodo) END AS numero) n;
  RETURN v_id;
END;
$$;

CREATE OR REPLACE FUNCTION public.fregistrapoliza(p_sucursal integer, p_fecha date, p_tipo text, p_concepto text,
                                                  p_serie text, p_partidas tpartidapoliza[], p_origen bigint DEFAULT 0)
RETURNS integer
LANGUAGE plpgsql AS $$
BEGIN
  -- Writes a balanced voucher from a set of lines inside the caller's transaction, in the open
  -- period of its date, numbered in its series; lines of zero are left out. Returns its id. The
  -- voucher is marked as the server's: the manual writers refuse its lines.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(
    ARRAY['tipo', 'concepto', 'serie', 'partidas'],
    ARRAY[p_tipo, p_concepto, p_serie, p_partidas::text]);
  RETURN interno.fescribepoliza(nextval(pg_get_serial_sequence('poliza', 'id'))::integer, p_sucursal, p_fecha, p_tipo,
                                p_concepto, p_serie, p_partidas, p_origen);
END;
$$;

-- ---------------------------------------------------------------------------------------------
-- Checks made when a transaction commits
-- ---------------------------------------------------------------------------------------------

CREATE OR REPLACE FUNCTION public.fverificacuadre() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  v_poliza integer := CASE WHEN TG_OP = 'DELETE' THEN OLD.poliza ELSE NEW.poliza END;
  v_tipo text;
  v_numero integer;
  v_estatus integer;
  v_cargos numeric;
  v_abonos numeric;
  v_ruta name[] := current_schemas(false);
BEGIN
  -- A voucher whose lines changed must still balance when the transaction commits. The
  -- session's own branch (the first schema on its path after public) is read with a plan kept
  -- between calls, since every teller's commit runs this; any other through its schema's name.
  IF TG_TABLE_SCHEMA = (CASE WHEN v_ruta[1] = 'public' THEN v_ruta[2] ELSE v_ruta[1] END) THEN
    SELECT z.tipo, z.numero, z.estatus, coalesce(sum(m.cargo), 0), coalesce(sum(m.abono), 0)
      INTO v_tipo, v_numero, v_estatus, v_cargos, v_abonos
      FROM poliza z LEFT JOIN movipoliza m ON m.poliza = z.id
     WHERE z.id = v_poliza GROUP BY z.id;
  ELSE
    EXECUTE format('SELECT z.tipo, z.numero, z.estatus, coalesce(sum(m.cargo), 0), coalesce(sum(m.abono), 0)
                      FROM %1$I.poliza z LEFT JOIN %1$I.movipoliza m ON m.poliza = z.id
                     WHERE z.id = $1 GROUP BY z.id', TG_TABLE_SCHEMA)
      INTO v_tipo, v_numero, v_estatus, v_cargos, v_abonos USING v_poliza;
  END IF;
  IF v_estatus = 1 AND v_cargos <> v_abonos THEN
    RAISE EXCEPTION 'No puede registrarse una poliza descuadrada: la póliza %-% tiene cargos % y abonos %',
      v_tipo, v_numero, v_cargos, v_abonos;
  END IF;
  RETURN NULL;
END;
$$;

CREATE OR REPLACE FUNCTION public.fverificapartidas() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  v_hay boolean;
  v_ruta name[] := current_schemas(false);
BEGIN
  -- A voucher registered in a transaction must have lines when it commits (the session's own
  -- branch read with a kept plan, as in fverificacuadre).
  IF TG_TABLE_SCHEMA = (CASE WHEN v_ruta[1] = 'public' THEN v_ruta[2] ELSE v_ruta[1] END) THEN
    v_hay := EXISTS (SELECT 1 FROM movipoliza m WHERE m.poliza = NEW.id);
  ELSE
    EXECUTE format('SELECT EXISTS (SELECT 1 FROM %I.movipoliza m WHERE m.poliza = $1)', TG_TABLE_SCHEMA)
      INTO v_hay USING NEW.id;
  END IF;
  IF NOT v_hay THEN
    RAISE EXCEPTION 'La póliza %-% no tiene partidas: capture al menos un cargo y un abono', NEW.tipo, NEW.numero;
  END IF;
  RETURN NULL;
END;
$$;
