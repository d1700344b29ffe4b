-- Branches: the shared branch rows, the schema each branch keeps its data in, and the folios of
-- the cash desk. Branches have only the "c" writers: a branch row is shared by every branch.

CREATE OR REPLACE FUNCTION interno.fsucursales()
RETURNS TABLE (id integer, estado integer, municipio integer, colonia integer, region integer,
               nombre varchar, host varchar, basedatos varchar, esquema varchar, calle varchar,
               noexterior varchar, nointerior varchar, cp integer, razonsocial varchar, rfc varchar,
               gerente varchar, contador varchar, homoclave varchar, niveloperaciones integer,
               nivelprudencial integer, tasaisr numeric, tasaiva numeric, tasaide numeric,
               exentoisr numeric, exentoide numeric, clave varchar, partesocial numeric,
               leyendarecibo varchar, estatus integer, ultimatransaccion bigint, fechaalta date,
               retiromaximo numeric)
LANGUAGE sql STABLE AS $$
  -- Every branch row with its columns in the order the client reads them.
  SELECT s.id, s.estado, s.municipio, s.colonia, s.region, s.nombre, s.host, s.basedatos, s.esquema,
         s.calle, s.noexterior, s.nointerior, s.cp, s.razonsocial, s.rfc, s.gerente, s.contador,
         s.homoclave, s.niveloperaciones, s.nivelprudencial, s.tasaisr, s.tasaiva, s.tasaide,
         s.exentoisr, s.exentoide, s.clave, s.partesocial, s.leyendarecibo, s.estatus,
         s.ultimatransaccion, s.fechaalta, s.retiromaximo
    FROM public.sucursal s;
$$;

CREATE OR REPLACE FUNCTION interno.fvalidasucursal(p_id integer, p_nombre text, p_esquema text, p_homoclave text)
RETURNS text LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_esquema text := lower(btrim(coalesce(p_esquema, '')));
  v_otra text;
BEGIN
  -- Checks what the server needs of a branch to be written; returns its schema name.
  IF btrim(coalesce(p_nombre, '')) = '' THEN
    RAISE EXCEPTION 'No ha especificado el nombre del Sucursal';
  END IF;
  IF btrim(coalesce(p_homoclave, '')) = '' THEN
    RAISE EXCEPTION 'No ha especificado la Homoclave';
  END IF;
  -- The homoclave begins every client key of the branch, and keys take no blanks inside.
  IF btrim(p_homoclave) ~ '\s' THEN
    RAISE EXCEPTION 'La homoclave "%" no puede llevar espacios: escríbala sin ellos', interno.fcita(btrim(p_homoclave));
  END IF;
  IF v_esquema = '' THEN
    RAISE EXCEPTION 'No ha especificado el Esquema';
  END IF;
  IF v_esquema !~ '^[a-z][a-z0-9_]{0,49}$' THEN
    RAISE EXCEPTION 'El esquema "%" no es válido: use letras sin acento, dígitos y _, empezando con una letra',
      interno.fcita(btrim(p_esquema));
  END IF;
  IF v_esquema IN ('public', 'interno', 'information_schema') OR v_esquema LIKE 'pg\_%' THEN
    RAISE EXCEPTION 'El esquema "%" está reservado por el sistema: elija otro', v_esquema;
  END IF;
  SELECT s.nombre INTO v_otra FROM public.sucursal s
   WHERE s.clave = upper(v_esquema) AND s.id IS DISTINCT FROM p_id;
  IF FOUND THEN
    RAISE EXCEPTION 'La sucursal % ya usa el esquema "%": elija otro', v_otra, v_esquema;
  END IF;
  SELECT s.nombre INTO v_otra FROM public.sucursal s
   WHERE upper(s.homoclave) = upper(left(interno.fclave(p_homoclave), 7)) AND s.id IS DISTINCT FROM p_id;
  IF FOUND THEN
    RAISE EXCEPTION 'La homoclave % ya la usa la sucursal %: elija otra', left(interno.fclave(p_homoclave), 7), v_otra;
  END IF;
  RETURN v_esquema;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fborraesquema(p_esquema text) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_avisos text := current_setting('client_min_messages');
BEGIN
  -- Drops a branch schema whose data has been checked, without a notice per table.
  PERFORM set_config('client_min_messages', 'warning', true);
  EXECUTE format('DROP SCHEMA %I CASCADE', p_esquema);
  PERFORM set_config('client_min_messages', v_avisos, true);
END;
$$;

CREATE OR REPLACE FUNCTION interno.fesquematienedatos(p_esquema text) RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
  v_ref text := 'zafre_ref_' || txid_current();
  v_t record;
  v_nref bigint;
  v_hay boolean;
  v_tablas text[] := '{}';
BEGIN
  -- Tables of a branch schema holding rows that a newly built branch would not have (its own
  -- catalogues do not count); null when there are none. The comparison schema is built and
  -- dropped inside the caller's transaction.
  IF NOT EXISTS (SELECT 1 FROM pg_namespace WHERE nspname = p_esquema) THEN
    RETURN NULL;
  END IF;
  PERFORM interno.fcreaesquemasucursal(v_ref);
  FOR v_t IN SELECT c.relname::text AS tabla,
                    EXISTS (SELECT 1 FROM pg_class r JOIN pg_namespace rn ON rn.oid = r.relnamespace
                             WHERE rn.nspname = v_ref AND r.relname = c.relname AND r.relkind IN ('r', 'p')) AS en_ref
               FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
              WHERE n.nspname = p_esquema AND c.relkind IN ('r', 'p') AND c.relname <> 'version_esquema'
              ORDER BY c.relname LOOP
    IF v_t.en_ref THEN
      EXECUTE format('SELECT count(*) FROM %I.%I', v_ref, v_t.tabla) INTO v_nref;
      -- More rows than a new branch has is data; with as many or fewer, compare them whole.
      EXECUTE format('SELECT EXISTS (SELECT 1 FROM %I.%I OFFSET %s)', p_esquema, v_t.tabla, v_nref) INTO v_hay;
      IF NOT v_hay AND v_nref > 0 THEN
        EXECUTE format('SELECT EXISTS (SELECT t::text FROM %I.%I t EXCEPT SELECT r::text FROM %I.%I r)',
                       p_esquema, v_t.tabla, v_ref, v_t.tabla) INTO v_hay;
      END IF;
    ELSE
      EXECUTE format('SELECT EXISTS (SELECT 1 FROM %I.%I)', p_esquema, v_t.tabla) INTO v_hay;
    END IF;
    IF v_hay THEN
      v_tablas := v_tablas || v_t.tabla;
    END IF;
  END LOOP;
  PERFORM interno.fborraesquema(v_ref);
  RETURN nullif(array_to_string(v_tablas, ', '), '');
END;
$$;

CREATE OR REPLACE FUNCTION public.isucursalc(
  p_estado integer, p_municipio integer, p_colonia integer, p_region integer, p_nombre text,
  p_host text, p_basedatos text, p_esquema text, p_calle text, p_noexterior text, p_nointerior text,
  p_cp integer, p_razonsocial text, p_rfc text, p_gerente text, p_contador text, p_homoclave text,
  p_niveloperaciones integer, p_nivelprudencial integer, p_tasaisr numeric, p_tasaiva numeric,
  p_tasaide numeric, p_exentoisr numeric, p_exentoide numeric, p_partesocial numeric,
  p_leyendarecibo text, p_retiromaximo numeric)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_esquema text;
  v_id integer;
BEGIN
  -- Registers a branch and builds its schema (its key in lower case) with every branch table.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(
    ARRAY['nombre', 'host', 'basedatos', 'esquema', 'calle', 'noexterior', 'nointerior', 'razonsocial', 'rfc',
          'gerente', 'contador', 'homoclave', 'leyendarecibo'],
    ARRAY[p_nombre, p_host, p_basedatos, p_esquema, p_calle, p_noexterior, p_nointerior, p_razonsocial, p_rfc,
          p_gerente, p_contador, p_homoclave, p_leyendarecibo]);
  PERFORM interno.fnonulos(ARRAY['el estado', 'el municipio', 'la colonia'],
                           ARRAY[p_estado IS NULL, p_municipio IS NULL, p_colonia IS NULL]);
  PERFORM interno.flargos(
    ARRAY['el nombre', 'el servidor', 'la base de datos', 'el esquema', 'la calle', 'el número exterior',
          'el número interior', 'la razón social', 'el RFC', 'el gerente', 'el contador', 'la homoclave',
          'la leyenda del recibo'],
    ARRAY[50, 50, 50, 50, 80, 10, 11, 80, 20, 80, 80, 7, 207],
    ARRAY[btrim(p_nombre), p_host, p_basedatos, btrim(p_esquema), p_calle, p_noexterior, p_nointerior,
          p_razonsocial, p_rfc, p_gerente, p_contador, btrim(p_homoclave), p_leyendarecibo]);
  PERFORM interno.fmonto(p_exentoisr, 'el monto exento de ISR', true), interno.fmonto(p_exentoide, 'el monto exento de IDE', true),
          interno.fmonto(p_partesocial, 'la parte social', true), interno.fmonto(p_retiromaximo, 'el retiro máximo', true);
  -- The taxes are percentages of what they tax.
  PERFORM interno.ftasa(p_tasaisr, 'la tasa de ISR', false, 100), interno.ftasa(p_tasaiva, 'la tasa de IVA', false, 100),
          interno.ftasa(p_tasaide, 'la tasa de IDE', false, 100);
  v_esquema := interno.fvalidasucursal(NULL, p_nombre, p_esquema, p_homoclave);
  -- What the branch form requires beside its name, schema and homoclave.
  PERFORM interno.frequerido(p_host, 'el servidor'), interno.frequerido(p_basedatos, 'la base de datos'),
          interno.frequerido(p_calle, 'la calle'), interno.frequerido(p_noexterior, 'el número exterior'),
          interno.frequerido(p_razonsocial, 'la razón social'), interno.frequerido(p_rfc, 'el RFC'),
          interno.frequerido(p_gerente, 'el nombre del gerente'), interno.frequerido(p_contador, 'el nombre del contador');
  IF EXISTS (SELECT 1 FROM pg_namespace WHERE nspname = v_esquema)
     AND v_esquema NOT IN (SELECT interno.fesquemassucursal()) THEN
    RAISE EXCEPTION 'Ya existe en la base de datos un esquema "%" que no es de una sucursal: elija otro', v_esquema;
  END IF;
  BEGIN
    INSERT INTO public.sucursal (estado, municipio, colonia, region, nombre, host, basedatos, esquema, calle,
                                 noexterior, nointerior, cp, razonsocial, rfc, gerente, contador, homoclave,
                                 niveloperaciones, nivelprudencial, tasaisr, tasaiva, tasaide, exentoisr,
                                 exentoide, partesocial, leyendarecibo, retiromaximo)
    VALUES (p_estado, p_municipio, p_colonia, coalesce(p_region, 0), left(btrim(p_nombre), 50),
            left(coalesce(p_host, ''), 50), left(coalesce(p_basedatos, ''), 50), btrim(p_esquema),
            left(coalesce(p_calle, ''), 80), left(coalesce(p_noexterior, ''), 10), left(coalesce(p_nointerior, ''), 11),
            coalesce(p_cp, 0), left(coalesce(p_razonsocial, ''), 80), left(coalesce(p_rfc, ''), 20),
            left(coalesce(p_gerente, ''), 80), left(coalesce(p_contador, ''), 80), left(interno.fclave(p_homoclave), 7),
            coalesce(p_niveloperaciones, 0), coalesce(p_nivelprudencial, 0), coalesce(p_tasaisr, 0),
            coalesce(p_tasaiva, 0), coalesce(p_tasaide, 0), coalesce(p_exentoisr, 0), coalesce(p_exentoide, 0),
            coalesce(p_partesocial, 0), left(coalesce(p_leyendarecibo, ''), 207), coalesce(p_retiromaximo, 0))
    RETURNING id INTO v_id;
  EXCEPTION
    WHEN unique_violation THEN
      RAISE EXCEPTION 'Otra sucursal acaba de registrarse con el esquema "%" o la homoclave %: elija otros',
                      v_esquema, btrim(p_homoclave);
    WHEN check_violation THEN
      RAISE EXCEPTION 'No ha especificado el Estado, el Municipio o la Colonia de la sucursal';
  END;
  PERFORM interno.fcreaesquemasucursal(v_esquema);
  -- The address is read in the new branch's own catalogues, which its schema has just been given.
  PERFORM interno.fverificadomicilioen(v_esquema, p_estado, p_municipio, p_colonia);
  RETURN v_id;
END;
$$;

CREATE OR REPLACE FUNCTION public.usucursalc(
  p_id integer, p_estado integer, p_municipio integer, p_colonia integer, p_region integer, p_nombre text,
  p_host text, p_basedatos text, p_esquema text, p_calle text, p_noexterior text, p_nointerior text,
  p_cp integer, p_razonsocial text, p_rfc text, p_gerente text, p_contador text, p_homoclave text,
  p_niveloperaciones integer, p_nivelprudencial integer, p_tasaisr numeric, p_tasaiva numeric,
  p_tasaide numeric, p_exentoisr numeric, p_exentoide numeric, p_partesocial numeric,
  p_leyendarecibo text, p_retiromaximo numeric)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_esquema text;
  v_actual text;
BEGIN
  -- Changes a branch. Its schema cannot change: the branch's data lives there.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(
    ARRAY['nombre', 'host', 'basedatos', 'esquema', 'calle', 'noexterior', 'nointerior', 'razonsocial', 'rfc',
          'gerente', 'contador', 'homoclave', 'leyendarecibo'],
    ARRAY[p_nombre, p_host, p_basedatos, p_esquema, p_calle, p_noexterior, p_nointerior, p_razonsocial, p_rfc,
          p_gerente, p_contador, p_homoclave, p_leyendarecibo]);
  PERFORM interno.fnonulos(ARRAY['la sucursal', 'el estado', 'el municipio', 'la colonia'],
                           ARRAY[p_id IS NULL, p_estado IS NULL, p_municipio IS NULL, p_colonia IS NULL]);
  PERFORM interno.flargos(
    ARRAY['el nombre', 'el servidor', 'la base de datos', 'el esquema', 'la calle', 'el número exterior',
          'el número interior', 'la razón social', 'el RFC', 'el gerente', 'el contador', 'la homoclave',
          'la leyenda del recibo'],
    ARRAY[50, 50, 50, 50, 80, 10, 11, 80, 20, 80, 80, 7, 207],
    ARRAY[btrim(p_nombre), p_host, p_basedatos, btrim(p_esquema), p_calle, p_noexterior, p_nointerior,
          p_razonsocial, p_rfc, p_gerente, p_contador, btrim(p_homoclave), p_leyendarecibo]);
  PERFORM interno.fmonto(p_exentoisr, 'el monto exento de ISR', true), interno.fmonto(p_exentoide, 'el monto exento de IDE', true),
          interno.fmonto(p_partesocial, 'la parte social', true), interno.fmonto(p_retiromaximo, 'el retiro máximo', true);
  -- The taxes are percentages of what they tax.
  PERFORM interno.ftasa(p_tasaisr, 'la tasa de ISR', false, 100), interno.ftasa(p_tasaiva, 'la tasa de IVA', false, 100),
          interno.ftasa(p_tasaide, 'la tasa de IDE', false, 100);
  SELECT s.esquema INTO v_actual FROM public.sucursal s WHERE s.id = p_id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'La sucursal % no existe', p_id;
  END IF;
  PERFORM interno.fverificadomicilioen(lower(btrim(v_actual)), p_estado, p_municipio, p_colonia);
  v_esquema := interno.fvalidasucursal(p_id, p_nombre, p_esquema, p_homoclave);
  -- What the branch form requires beside its name, schema and homoclave.
  PERFORM interno.frequerido(p_host, 'el servidor'), interno.frequerido(p_basedatos, 'la base de datos'),
          interno.frequerido(p_calle, 'la calle'), interno.frequerido(p_noexterior, 'el número exterior'),
          interno.frequerido(p_razonsocial, 'la razón social'), interno.frequerido(p_rfc, 'el RFC'),
          interno.frequerido(p_gerente, 'el nombre del gerente'), interno.frequerido(p_contador, 'el nombre del contador');
  IF v_esquema <> lower(v_actual) THEN
    RAISE EXCEPTION 'El esquema de una sucursal no puede cambiarse: sus datos están en el esquema "%"', lower(v_actual);
  END IF;
  BEGIN
    UPDATE public.sucursal
       SET estado = p_estado, municipio = p_municipio, colonia = p_colonia, region = coalesce(p_region, 0),
           nombre = left(btrim(p_nombre), 50), host = left(coalesce(p_host, ''), 50),
           basedatos = left(coalesce(p_basedatos, ''), 50), esquema = btrim(p_esquema),
           calle = left(coalesce(p_calle, ''), 80), noexterior = left(coalesce(p_noexterior, ''), 10),
           nointerior = left(coalesce(p_nointerior, ''), 11), cp = coalesce(p_cp, 0),
           razonsocial = left(coalesce(p_razonsocial, ''), 80), rfc = left(coalesce(p_rfc, ''), 20),
           gerente = left(coalesce(p_gerente, ''), 80), contador = left(coalesce(p_contador, ''), 80),
           homoclave = left(interno.fclave(p_homoclave), 7),
           niveloperaciones = coalesce(p_niveloperaciones, 0), nivelprudencial = coalesce(p_nivelprudencial, 0),
           tasaisr = coalesce(p_tasaisr, 0), tasaiva = coalesce(p_tasaiva, 0), tasaide = coalesce(p_tasaide, 0),
           exentoisr = coalesce(p_exentoisr, 0), exentoide = coalesce(p_exentoide, 0),
           partesocial = coalesce(p_partesocial, 0), leyendarecibo = left(coalesce(p_leyendarecibo, ''), 207),
           retiromaximo = coalesce(p_retiromaximo, 0)
     WHERE id = p_id;
  EXCEPTION
    WHEN unique_violation THEN
      RAISE EXCEPTION 'Otra sucursal acaba de registrarse con la homoclave %: elija otra', btrim(p_homoclave);
    WHEN check_violation THEN
      RAISE EXCEPTION 'No ha especificado el Estado, el Municipio o la Colonia de la sucursal';
  END;
  RETURN p_id;
END;
$$;

CREATE OR REPLACE FUNCTION public.dsucursalc(p_id integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_s record;
  v_n integer;
  v_tablas text;
  v_restriccion text;
  v_tabla text;
BEGIN
  -- Removes a branch that nothing uses any more, with its schema; refuses while anything does.
  PERFORM interno.fsesion();
  SELECT s.nombre, lower(s.esquema) AS esquema INTO v_s FROM public.sucursal s WHERE s.id = p_id FOR UPDATE;
  IF NOT FOUND THEN
    RETURN p_id;
  END IF;
  SELECT count(*) INTO v_n FROM public.usuario u WHERE u.sucursal = p_id;
  IF v_n > 0 THEN
    RAISE EXCEPTION 'La sucursal % no puede eliminarse: tiene % usuario(s); cámbielos de sucursal primero', v_s.nombre, v_n;
  END IF;
  v_tablas := interno.fesquematienedatos(v_s.esquema);
  IF v_tablas IS NOT NULL THEN
    RAISE EXCEPTION 'La sucursal % no puede eliminarse: su esquema "%" todavía tiene datos (%)', v_s.nombre, v_s.esquema, v_tablas;
  END IF;
  BEGIN
    DELETE FROM public.sucursal WHERE id = p_id;
  EXCEPTION WHEN foreign_key_violation THEN
    GET STACKED DIAGNOSTICS v_restriccion = CONSTRAINT_NAME;
    SELECT c.conrelid::regclass::text INTO v_tabla FROM pg_constraint c
     WHERE c.conname = v_restriccion AND c.confrelid = 'public.sucursal'::regclass LIMIT 1;
    RAISE EXCEPTION 'La sucursal % no puede eliminarse: todavía la usan registros de %', v_s.nombre,
      CASE v_tabla WHEN 'inhabil' THEN 'días inhábiles' ELSE coalesce(v_tabla, 'otra tabla') END;
  END;
  IF v_s.esquema IN (SELECT interno.fesquemassucursal()) THEN
    PERFORM interno.fborraesquema(v_s.esquema);
  END IF;
  RETURN p_id;
END;
$$;

CREATE OR REPLACE FUNCTION public.ssucursal(p_id integer)
RETURNS TABLE (id integer, estado integer, municipio integer, colonia integer, region integer,
               nombre varchar, host varchar, basedatos varchar, esquema varchar, calle varchar,
               noexterior varchar, nointerior varchar, cp integer, razonsocial varchar, rfc varchar,
               gerente varchar, contador varchar, homoclave varchar, niveloperaciones integer,
               nivelprudencial integer, tasaisr numeric, tasaiva numeric, tasaide numeric,
               exentoisr numeric, exentoide numeric, clave varchar, partesocial numeric,
               leyendarecibo varchar, estatus integer, ultimatransaccion bigint, fechaalta date,
               retiromaximo numeric)
LANGUAGE sql STABLE AS $$
  -- One branch by id, or every branch (null) in id order.
  SELECT * FROM interno.fsucursales() s WHERE p_id IS NULL OR s.id = p_id ORDER BY s.id;
$$;

CREATE OR REPLACE FUNCTION public.ssucursal(p_clave text)
RETURNS TABLE (id integer, estado integer, municipio integer, colonia integer, region integer,
               nombre varchar, host varchar, basedatos varchar, esquema varchar, calle varchar,
               noexterior varchar, nointerior varchar, cp integer, razonsocial varchar, rfc varchar,
               gerente varchar, contador varchar, homoclave varchar, niveloperaciones integer,
               nivelprudencial integer, tasaisr numeric, tasaiva numeric, tasaide numeric,
               exentoisr numeric, exentoide numeric, clave varchar, partesocial numeric,
               leyendarecibo varchar, estatus integer, ultimatransaccion bigint, fechaalta date,
               retiromaximo numeric)
LANGUAGE sql STABLE AS $$
  -- One branch by its key (the schema name, in any case), or every branch (null) in id order.
  SELECT * FROM interno.fsucursales() s WHERE p_clave IS NULL OR s.clave = interno.fclave(p_clave) ORDER BY s.id;
$$;

CREATE OR REPLACE FUNCTION public.utransaccionid(p_sucursal integer) RETURNS bigint
LANGUAGE plpgsql AS $$
DECLARE
  v_serie text := interno.fseriedesesion();
  v_folio bigint;
  v_antes text;
BEGIN
  -- Hands out the branch's next cash-desk folio, in a transaction of its own, and records it in
  -- the folio register with the teller who drew it. The row lock makes a second teller wait
  -- until this folio is committed, so no two transactions share one. A folio whose cart is then
  -- refused or abandoned is not given again: it stays in the register as not used.
  -- One statement takes the number and records it (two rows), and the commit does not wait for
  -- the disk when nothing else was written: the lock is held for as little as can be.
  PERFORM interno.fsesion();
  -- Only the session's own branch (or one whose books its schema keeps) draws here: the folio is
  -- registered for the cash desk of this schema, and another branch's counter would be burnt.
  PERFORM interno.fnonulos(ARRAY['la sucursal'], ARRAY[p_sucursal IS NULL]);
  PERFORM interno.fsucursalexistente(p_sucursal);
  PERFORM interno.fsucursaldesesion(p_sucursal);
  PERFORM interno.fcontadorsinespera(2, ARRAY['public.sucursal', 'public.foliotransaccion']::regclass[]);
  -- The counter's row is taken at once when free; held by another teller, it is waited for a
  -- bounded time (interno.fesperaacotada), in a block of its own only then, which takes the row
  -- and changes it together: a row locked in the block and changed after it would keep both
  -- transactions in a multixact at every wait.
  PERFORM 1 FROM public.sucursal s WHERE s.id = p_sucursal FOR NO KEY UPDATE SKIP LOCKED;
  IF FOUND THEN
    WITH s AS (
      UPDATE public.sucursal SET ultimatransaccion = ultimatransaccion + 1
       WHERE id = p_sucursal
      RETURNING ultimatransaccion
    )
    INSERT INTO public.foliotransaccion (sucursal, folio, serie) SELECT p_sucursal, s.ultimatransaccion, v_serie FROM s
    RETURNING folio INTO v_folio;
  ELSE
    v_antes := interno.fesperaacotada();
    BEGIN
      WITH s AS (
        UPDATE public.sucursal SET ultimatransaccion = ultimatransaccion + 1
         WHERE id = p_sucursal
        RETURNING ultimatransaccion
      )
      INSERT INTO public.foliotransaccion (sucursal, folio, serie) SELECT p_sucursal, s.ultimatransaccion, v_serie FROM s
      RETURNING folio INTO v_folio;
    EXCEPTION WHEN lock_not_available THEN
      PERFORM interno.fnegadafilas(format('el folio de caja de la sucursal %s', p_sucursal), 'public.sucursal', 'id = ANY ($1)',
                                   ARRAY[p_sucursal]);
    END;
    PERFORM set_config('lock_timeout', v_antes, true);
  END IF;
  IF v_folio IS NULL THEN
    RAISE EXCEPTION 'La sucursal % no existe: no se puede asignar el folio', p_sucursal;
  END IF;
  RETURN v_folio;
END;
$$;
