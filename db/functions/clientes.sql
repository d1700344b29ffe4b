-- Client files: the catalogues they point to, insert, update and the three selects, the
-- application numbers and client keys, the reason of the last removal and the photo.

-- ---------------------------------------------------------------------------------------------
-- Internal helpers (schema interno: no user of the system reaches them directly).

CREATE OR REPLACE FUNCTION interno.fverificacatalogo(p_tabla text, p_id integer, p_que text,
                                                     p_obligatorio boolean) RETURNS void
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_existe boolean;
BEGIN
  -- Refuses an id that the public catalogue does not hold (0 is "none" where not required).
  IF coalesce(p_id, 0) <= 0 THEN
    IF p_obligatorio THEN
      RAISE EXCEPTION 'No ha especificado %', p_que;
    END IF;
    RETURN;
  END IF;
  EXECUTE format('SELECT EXISTS (SELECT 1 FROM public.%I WHERE id = $1)', p_tabla) INTO v_existe USING p_id;
  IF NOT v_existe THEN
    RAISE EXCEPTION 'No existe % con el número %', p_que, p_id;
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fdescripcioncatalogo(p_tabla text, p_id integer) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_texto text;
BEGIN
  -- The description of a catalogue entry, or its number when there is none.
  EXECUTE format('SELECT descripcion FROM public.%I WHERE id = $1', p_tabla) INTO v_texto USING p_id;
  RETURN coalesce(v_texto, p_id::text);
END;
$$;

CREATE OR REPLACE FUNCTION interno.fhomoclave(p_sucursal integer) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_tabla regclass := to_regclass('public.sucursal');
  v_columna name;
  v_homoclave text;
BEGIN
  -- The prefix of a branch's client keys: from the branch catalogue, else from homoclavesucursal.
  IF v_tabla IS NOT NULL AND EXISTS (SELECT 1 FROM pg_attribute
                                      WHERE attrelid = v_tabla AND attname = 'homoclave' AND NOT attisdropped) THEN
    SELECT a.attname INTO v_columna
      FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = i.indkey[0]
     WHERE i.indrelid = v_tabla AND i.indisprimary;
    IF v_columna IS NOT NULL THEN
      EXECUTE format('SELECT interno.fclave(homoclave::text) FROM %s WHERE %I = $1', v_tabla, v_columna)
        INTO v_homoclave USING p_sucursal;
    END IF;
  END IF;
  IF coalesce(btrim(v_homoclave), '') = '' THEN
    SELECT interno.fclave(h.homoclave) INTO v_homoclave FROM homoclavesucursal h WHERE h.sucursal = p_sucursal;
  END IF;
  IF coalesce(btrim(v_homoclave), '') = '' THEN
    RAISE EXCEPTION 'La sucursal % no tiene homoclave: regístrela en el catálogo de sucursales', p_sucursal;
  END IF;
  RETURN v_homoclave;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fcontadorcliente(p_concepto text, p_inicial integer, p_que text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_antes text := interno.fesperaacotada();
  v_numero integer;
BEGIN
  -- Takes the next number of the schema's counter p_concepto (p_inicial when it has none yet, or
  -- when that is higher), whose row stays locked until the transaction ends. Another writer's
  -- number is waited for a bounded time (interno.fesperaacotada); then the writer is refused,
  -- naming who holds p_que.
  BEGIN
    INSERT INTO contadorcliente AS c (concepto, ultimo) VALUES (p_concepto, p_inicial)
    ON CONFLICT (concepto) DO UPDATE SET ultimo = greatest(c.ultimo + 1, excluded.ultimo)
    RETURNING c.ultimo INTO v_numero;
  EXCEPTION WHEN lock_not_available THEN
    PERFORM interno.fnegadafilas(p_que, 'contadorcliente', 'concepto = ANY ($1)', ARRAY[p_concepto]);
  END;
  PERFORM set_config('lock_timeout', v_antes, true);
  RETURN v_numero;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fsiguienteclave(p_sucursal integer) RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
  v_homoclave text;
  v_numero integer;
  v_clave text;
BEGIN
  -- Takes the next free key of the branch under the counter's lock: homoclave + 6 digits. The
  -- counter and the keys it skips are the session's schema's, so another schema's branch is
  -- refused: its key would be drawn here, beside the same key in its own books.
  IF coalesce(p_sucursal, 0) <= 0 THEN
    RAISE EXCEPTION 'No ha especificado la Sucursal';
  END IF;
  PERFORM interno.fsucursaldesesion(p_sucursal);
  v_homoclave := interno.fhomoclave(p_sucursal);
  LOOP
    v_numero := interno.fcontadorcliente('CLAVE ' || p_sucursal, 1,
                                         format('las claves de cliente de la sucursal %s', p_sucursal));
    v_clave := v_homoclave || lpad(v_numero::text, greatest(6, length(v_numero::text)), '0');
    IF length(v_clave) > 20 THEN
      RAISE EXCEPTION 'La homoclave "%" es demasiado larga para formar claves de cliente', v_homoclave;
    END IF;
    -- A key typed by hand may already hold this number: skip it.
    EXIT WHEN NOT EXISTS (SELECT 1 FROM cliente WHERE clave = v_clave AND btrim(clave) <> '');
  END LOOP;
  RETURN v_clave;
END;
$$;

-- The checks that insert and update share, as one query: the first refusal in the order the
-- file is filled (promoter, branch, required catalogues, names, optional catalogues, the reason of
-- a removal, the spouse, the key), or none. An SQL function read in a query's FROM, so that the
-- caller's query takes it in and its plan is kept with the caller's for the session.
-- p_propios (a constant in the caller's query) says that the catalogue ids, the reason of removal
-- and the key are the ones the file already holds: a foreign key or the in-use registry keeps each
-- of those catalogue rows from going away, and the key's unique index keeps it the file's own, so
-- their lookups drop out of the plan (each one costs more to set up than to run). The levels of
-- schooling and the spouse, guarded by neither, are looked up always.
DROP FUNCTION IF EXISTS interno.frechazocliente(integer, integer, text, integer, integer, integer, integer, integer,
                                                integer, integer, integer, integer, integer, text, text, text, integer);
CREATE OR REPLACE FUNCTION interno.frechazocliente(
  p_id integer, p_sucursal integer, p_promotor text, p_medioentero integer, p_motivoingreso integer,
  p_tipovivienda integer, p_regimenbienes integer, p_estadocivil integer, p_tipocliente integer,
  p_tipopersona integer, p_estatus integer, p_nivelestudios integer, p_conyuge integer,
  p_nombre text, p_paterno text, p_clave text, p_motivobaja integer, p_propios boolean DEFAULT false)
RETURNS TABLE (rechazo text)
LANGUAGE sql STABLE AS $$
  SELECT CASE
           WHEN coalesce(btrim(p_promotor), '') = '' THEN 'No ha especificado el Promotor'
           WHEN coalesce(p_sucursal, 0) <= 0 THEN 'No ha especificado la Sucursal'
           WHEN coalesce(p_tipopersona, 0) <= 0 THEN 'No ha especificado el Tipo de Persona'
           WHEN NOT p_propios AND NOT EXISTS (SELECT 1 FROM public.persona WHERE id = p_tipopersona)
             THEN format('No existe el Tipo de Persona con el número %s', p_tipopersona)
           WHEN coalesce(p_estatus, 0) <= 0 THEN 'No ha especificado el Estatus para la Solicitud'
           WHEN NOT p_propios AND NOT EXISTS (SELECT 1 FROM public.estatuscliente WHERE id = p_estatus)
             THEN format('No existe el Estatus para la Solicitud con el número %s', p_estatus)
           WHEN coalesce(p_paterno, '') = '' THEN 'No ha especificado el Apellido Paterno'
           WHEN coalesce(p_nombre, '') = '' THEN 'No ha especificado el Nombre'
           WHEN coalesce(p_tipocliente, 0) <= 0 THEN 'No ha especificado el Tipo de Cliente'
           WHEN NOT p_propios AND NOT EXISTS (SELECT 1 FROM public.tipocliente WHERE id = p_tipocliente)
             THEN format('No existe el Tipo de Cliente con el número %s', p_tipocliente)
           WHEN coalesce(p_motivoingreso, 0) <= 0 THEN 'No ha especificado el Motivo de Ingreso'
           WHEN NOT p_propios AND NOT EXISTS (SELECT 1 FROM public.motivoingreso WHERE id = p_motivoingreso)
             THEN format('No existe el Motivo de Ingreso con el número %s', p_motivoingreso)
           WHEN coalesce(p_medioentero, 0) <= 0 THEN 'No ha especificado el Medio por el que se Entero'
           WHEN NOT p_propios AND NOT EXISTS (SELECT 1 FROM public.medioseentero WHERE id = p_medioentero)
             THEN format('No existe el Medio por el que se Entero con el número %s', p_medioentero)
           WHEN NOT p_propios AND coalesce(p_estadocivil, 0) > 0 AND NOT EXISTS (SELECT 1 FROM public.estadocivil WHERE id = p_estadocivil)
             THEN format('No existe el Estado Civil con el número %s', p_estadocivil)
           WHEN NOT p_propios AND coalesce(p_regimenbienes, 0) > 0
                AND NOT EXISTS (SELECT 1 FROM public.regimenbienes WHERE id = p_regimenbienes)
             THEN format('No existe el Régimen de Bienes con el número %s', p_regimenbienes)
           WHEN coalesce(p_nivelestudios, 0) > 0
                AND NOT EXISTS (SELECT 1 FROM public.nivelestudio WHERE id = p_nivelestudios)
             THEN format('No existe el Nivel de Estudios con el número %s', p_nivelestudios)
           WHEN NOT p_propios AND coalesce(p_tipovivienda, 0) > 0 AND NOT EXISTS (SELECT 1 FROM public.tipovivienda WHERE id = p_tipovivienda)
             THEN format('No existe el Tipo de Vivienda con el número %s', p_tipovivienda)
           WHEN p_estatus = 3 AND coalesce(p_motivobaja, 0) <= 0 THEN 'No ha especificado el Motivo de Baja'
           WHEN NOT p_propios AND p_estatus = 3 AND NOT EXISTS (SELECT 1 FROM public.motivobaja WHERE id = p_motivobaja)
             THEN format('No existe el Motivo de Baja con el número %s', p_motivobaja)
           WHEN coalesce(p_conyuge, 0) > 0 AND p_conyuge = p_id THEN 'El cónyuge no puede ser el mismo cliente'
           WHEN coalesce(p_conyuge, 0) > 0 AND NOT EXISTS (SELECT 1 FROM cliente WHERE id = p_conyuge)
             THEN format('El cónyuge (cliente %s) no existe', p_conyuge)
           WHEN NOT p_propios AND btrim(p_clave) <> '' AND EXISTS (SELECT 1 FROM cliente
                                                  WHERE clave = p_clave AND btrim(clave) <> '' AND id <> coalesce(p_id, 0))
             THEN format('La clave %s ya pertenece a otro cliente', p_clave)
         END;
$$;

CREATE OR REPLACE FUNCTION interno.fvalidacliente(
  p_id integer, p_sucursal integer, p_promotor text, p_medioentero integer, p_motivoingreso integer,
  p_tipovivienda integer, p_regimenbienes integer, p_estadocivil integer, p_tipocliente integer,
  p_tipopersona integer, p_estatus integer, p_nivelestudios integer, p_conyuge integer,
  p_nombre text, p_paterno text, p_clave text, p_motivobaja integer) RETURNS void
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_rechazo text;
BEGIN
  -- Refuses a client file that lacks what the system needs or points to what does not exist, or
  -- that names a branch whose books are another schema's (the file would be written here).
  PERFORM CASE WHEN p_sucursal > 0 THEN interno.fsucursaldesesion(p_sucursal) END;
  SELECT r.rechazo INTO v_rechazo
    FROM interno.frechazocliente(p_id, p_sucursal, p_promotor, p_medioentero, p_motivoingreso, p_tipovivienda,
                                 p_regimenbienes, p_estadocivil, p_tipocliente, p_tipopersona, p_estatus,
                                 p_nivelestudios, p_conyuge, p_nombre, p_paterno, p_clave, p_motivobaja) r;
  IF v_rechazo IS NOT NULL THEN
    RAISE EXCEPTION '%', v_rechazo;
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fclavesinespacios(p_clave text) RETURNS void
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  -- Refuses a client key typed with blanks inside: 'CEN 000999' would be another client than
  -- 'CEN000999' to the eye of nobody. The blank key of an application is no key.
  IF p_clave ~ '\s' AND btrim(p_clave) <> '' THEN
    RAISE EXCEPTION 'La clave "%" no puede llevar espacios: escríbala sin ellos', interno.fcita(p_clave);
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fimpideborrarenuso() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  v_ref record;
  v_usado boolean;
  v_i integer;
BEGIN
  -- Refuses to delete a row that rows of other tables of its schema still point to: columns
  -- named after the table (TG_ARGV[0], or with "id"), and the same table's columns TG_ARGV[1..].
  -- Tables whose foreign key cascades hold parts of the row itself and do not count.
  FOR v_ref IN
    SELECT c.oid::regclass AS tabla, c.relname, a.attname
      FROM pg_class c
      JOIN pg_attribute a ON a.attrelid = c.oid
     WHERE c.relnamespace = (SELECT relnamespace FROM pg_class WHERE oid = TG_RELID)
       AND c.relkind IN ('r', 'p') AND c.oid <> TG_RELID
       AND a.attnum > 0 AND NOT a.attisdropped
       AND a.atttypid IN ('int4'::regtype, 'int8'::regtype)
       AND a.attname IN (TG_ARGV[0], TG_ARGV[0] || 'id', 'id' || TG_ARGV[0])
       AND NOT EXISTS (SELECT 1 FROM pg_constraint k
                        WHERE k.conrelid = c.oid AND k.confrelid = TG_RELID AND k.contype = 'f'
                          AND k.confdeltype = 'c' AND k.conkey = ARRAY[a.attnum])
  LOOP
    EXECUTE format('SELECT EXISTS (SELECT 1 FROM %s WHERE %I = $1)', v_ref.tabla, v_ref.attname)
      INTO v_usado USING OLD.id;
    IF v_usado THEN
      RAISE EXCEPTION 'No se puede borrar el % %: todavía lo usan los registros de %', TG_ARGV[0], OLD.id, v_ref.relname;
    END IF;
  END LOOP;
  FOR v_i IN 1 .. TG_NARGS - 1 LOOP
    EXECUTE format('SELECT EXISTS (SELECT 1 FROM %s WHERE %I = $1 AND id <> $1)', TG_RELID::regclass, TG_ARGV[v_i])
      INTO v_usado USING OLD.id;
    IF v_usado THEN
      RAISE EXCEPTION 'No se puede borrar el % %: otro % lo tiene como %', TG_ARGV[0], OLD.id, TG_ARGV[0], TG_ARGV[v_i];
    END IF;
  END LOOP;
  RETURN OLD;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fliberafoto() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  -- A photo replaced or removed frees its large object.
  IF TG_OP = 'UPDATE' AND NEW.objeto = OLD.objeto THEN
    RETURN NULL;
  END IF;
  IF EXISTS (SELECT 1 FROM pg_largeobject_metadata m
              WHERE m.oid = OLD.objeto AND pg_has_role(current_user, m.lomowner, 'USAGE')) THEN
    PERFORM lo_unlink(OLD.objeto);
  END IF;
  RETURN NULL;
END;
$$;

-- ---------------------------------------------------------------------------------------------
-- Catalogues of the client file (reference caches: null gives every entry).

CREATE OR REPLACE FUNCTION public.sestatuscliente(p_id integer)
RETURNS TABLE (id integer, descripcion varchar) LANGUAGE sql STABLE AS $$
  -- Statuses of an application or client.
  SELECT interno.fsesion();
  SELECT e.id, e.descripcion FROM estatuscliente e WHERE p_id IS NULL OR e.id = p_id ORDER BY e.id;
$$;

CREATE OR REPLACE FUNCTION public.spersona(p_id integer)
RETURNS TABLE (id integer, descripcion varchar) LANGUAGE sql STABLE AS $$
  -- Person types (2 is a legal person).
  SELECT interno.fsesion();
  SELECT e.id, e.descripcion FROM persona e WHERE p_id IS NULL OR e.id = p_id ORDER BY e.id;
$$;

CREATE OR REPLACE FUNCTION public.stipocliente(p_id integer)
RETURNS TABLE (id integer, descripcion varchar) LANGUAGE sql STABLE AS $$
  -- Client types.
  SELECT interno.fsesion();
  SELECT e.id, e.descripcion FROM tipocliente e WHERE p_id IS NULL OR e.id = p_id ORDER BY e.id;
$$;

CREATE OR REPLACE FUNCTION public.sestadocivil(p_id integer)
RETURNS TABLE (id integer, descripcion varchar) LANGUAGE sql STABLE AS $$
  -- Marital statuses (2 is married: the property regime applies).
  SELECT interno.fsesion();
  SELECT e.id, e.descripcion FROM estadocivil e WHERE p_id IS NULL OR e.id = p_id ORDER BY e.id;
$$;

CREATE OR REPLACE FUNCTION public.sregimenbienes(p_id integer)
RETURNS TABLE (id integer, descripcion varchar) LANGUAGE sql STABLE AS $$
  -- Marital property regimes (1 is the one of the unmarried).
  SELECT interno.fsesion();
  SELECT e.id, e.descripcion FROM regimenbienes e WHERE p_id IS NULL OR e.id = p_id ORDER BY e.id;
$$;

CREATE OR REPLACE FUNCTION public.snivelestudio(p_id integer)
RETURNS TABLE (id integer, descripcion varchar) LANGUAGE sql STABLE AS $$
  -- Levels of schooling.
  SELECT interno.fsesion();
  SELECT e.id, e.descripcion FROM nivelestudio e WHERE p_id IS NULL OR e.id = p_id ORDER BY e.id;
$$;

CREATE OR REPLACE FUNCTION public.stipovivienda(p_id integer)
RETURNS TABLE (id integer, descripcion varchar) LANGUAGE sql STABLE AS $$
  -- Kinds of dwelling.
  SELECT interno.fsesion();
  SELECT e.id, e.descripcion FROM tipovivienda e WHERE p_id IS NULL OR e.id = p_id ORDER BY e.id;
$$;

CREATE OR REPLACE FUNCTION public.smotivoingreso(p_id integer)
RETURNS TABLE (id integer, descripcion varchar) LANGUAGE sql STABLE AS $$
  -- Reasons for joining.
  SELECT interno.fsesion();
  SELECT e.id, e.descripcion FROM motivoingreso e WHERE p_id IS NULL OR e.id = p_id ORDER BY e.id;
$$;

CREATE OR REPLACE FUNCTION public.smotivobaja(p_id integer)
RETURNS TABLE (id integer, descripcion varchar) LANGUAGE sql STABLE AS $$
  -- Reasons for leaving.
  SELECT interno.fsesion();
  SELECT e.id, e.descripcion FROM motivobaja e WHERE p_id IS NULL OR e.id = p_id ORDER BY e.id;
$$;

CREATE OR REPLACE FUNCTION public.smedioseentero(p_id integer)
RETURNS TABLE (id integer, descripcion varchar) LANGUAGE sql STABLE AS $$
  -- How clients learnt of the institution.
  SELECT interno.fsesion();
  SELECT e.id, e.descripcion FROM medioseentero e WHERE p_id IS NULL OR e.id = p_id ORDER BY e.id;
$$;

-- ---------------------------------------------------------------------------------------------
-- The client file.

CREATE OR REPLACE FUNCTION interno.fvalorescliente(p_accion text, p_usuario text, p_textos text[],
                                                   p_montos numeric[]) RETURNS void
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_montos CONSTANT text[] := ARRAY['el ingreso mensual', 'el ingreso extra', 'el gasto mensual',
                                    'el compromiso de ahorro', 'el gasto en alimentos', 'el gasto en luz',
                                    'el gasto en agua', 'el gasto en renta'];
BEGIN
  -- The values a client file's writers take, checked once for both: each text within its column
  -- (p_textos in the order below), the series the caller's own, each amount 0 or more and within
  -- its column (p_montos in the order of v_montos).
  PERFORM interno.flargos(
    ARRAY['el promotor', 'el usuario', 'la clave', 'el nombre', 'el apellido paterno', 'el apellido materno',
          'el teléfono de casa', 'el teléfono del trabajo', 'el celular', 'el teléfono de recados', 'el RFC',
          'la CURP', 'la credencial de elector', 'el correo electrónico', 'la calle', 'el número exterior',
          'el número interior', 'las entre calles', 'la referencia del domicilio', 'el tiempo en la vivienda',
          'las edades de los dependientes', 'el nombre del cónyuge', 'el apellido paterno del cónyuge',
          'el apellido materno del cónyuge', 'el horario de trabajo', 'el horario en el domicilio', 'el puesto',
          'el puesto del cónyuge', 'las observaciones', 'la razón social', 'el nombre adicional',
          'el apellido paterno adicional', 'el apellido materno adicional'],
    ARRAY[3, 3, 20, 80, 20, 20, 20, 20, 20, 20, 20, 20, 20, 80, 80, 10, 10, 80, 80, 10, 20, 80, 20, 20, 20, 20,
          40, 40, 255, 100, 80, 20, 20],
    p_textos);
  PERFORM interno.fseriepropia(p_usuario, '{}', p_accion, false);
  FOR i IN 1 .. cardinality(v_montos) LOOP
    PERFORM interno.fmonto(p_montos[i], v_montos[i], true);
  END LOOP;
END;
$$;

CREATE OR REPLACE FUNCTION public.icliente(
  p_sucursal integer, p_promotor text, p_usuario text, p_medioentero integer, p_motivoingreso integer,
  p_municipionacimiento integer, p_estadonacimiento integer, p_tipovivienda integer,
  p_regimenbienes integer, p_estadocivil integer, p_tipocliente integer, p_tipopersona integer,
  p_estatus integer, p_localidad integer, p_colonia integer, p_municipio integer, p_estado integer,
  p_ocupacion integer, p_nivelestudios integer, p_conyuge integer, p_empresa integer,
  p_ocupacionconyuge integer, p_empresaconyuge integer, p_nosolicitud integer, p_fechasolicitud text,
  p_clave text, p_nombre text, p_paterno text, p_materno text, p_telefonocasa text,
  p_telefonotrabajo text, p_celular text, p_telefonorecados text, p_fechanacimiento text,
  p_edad integer, p_rfc text, p_curp text, p_ife text, p_correo text, p_calle text,
  p_noexterior text, p_nointerior text, p_entrecalles text, p_referencia text, p_cp integer,
  p_sexo integer, p_tiempovivienda text, p_ingresomensual numeric, p_ingresoextra numeric,
  p_gastomensual numeric, p_dependientes integer, p_edadesdependientes text, p_nombreconyuge text,
  p_paternoconyuge text, p_maternoconyuge text, p_compromisoahorro numeric, p_periodoahorro integer,
  p_negociopropio integer, p_horariotrabajo text, p_horariodomicilio text, p_puesto text,
  p_puestoconyuge text, p_observaciones text, p_razonsocial text, p_paternoadicional text,
  p_maternoadicional text, p_nombreadicional text, p_gastoalimentos numeric, p_gastoluz numeric,
  p_gastoagua numeric, p_gastorenta numeric)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_malafecha CONSTANT text := 'La %s "%s" no es una fecha válida (año-mes-día)';
  v_id integer;
  -- A key is kept as interno.fclave makes it, so that ' x' and 'X' are one key (a blank key, an
  -- application's, is kept as it comes).
  v_clave text := CASE WHEN btrim(p_clave) <> '' THEN interno.fclave(p_clave) ELSE coalesce(p_clave, '') END;
  v_rechazo text;
BEGIN
  -- Opens a client file: as an application (1) or directly as an active client (2), who gets a
  -- key of the branch when none was given; the opening status goes to the history.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(
    ARRAY['promotor', 'usuario', 'fechasolicitud', 'clave', 'nombre', 'paterno', 'materno', 'telefonocasa',
          'telefonotrabajo', 'celular', 'telefonorecados', 'fechanacimiento', 'rfc', 'curp', 'ife', 'correo',
          'calle', 'noexterior', 'nointerior', 'entrecalles', 'referencia', 'tiempovivienda',
          'edadesdependientes', 'nombreconyuge', 'paternoconyuge', 'maternoconyuge', 'horariotrabajo',
          'horariodomicilio', 'puesto', 'puestoconyuge', 'observaciones', 'razonsocial', 'paternoadicional',
          'maternoadicional', 'nombreadicional'],
    ARRAY[p_promotor, p_usuario, p_fechasolicitud, p_clave, p_nombre, p_paterno, p_materno, p_telefonocasa,
          p_telefonotrabajo, p_celular, p_telefonorecados, p_fechanacimiento, p_rfc, p_curp, p_ife, p_correo,
          p_calle, p_noexterior, p_nointerior, p_entrecalles, p_referencia, p_tiempovivienda,
          p_edadesdependientes, p_nombreconyuge, p_paternoconyuge, p_maternoconyuge, p_horariotrabajo,
          p_horariodomicilio, p_puesto, p_puestoconyuge, p_observaciones, p_razonsocial, p_paternoadicional,
          p_maternoadicional, p_nombreadicional]);
  PERFORM interno.fvalorescliente('registrar clientes', p_usuario,
    ARRAY[p_promotor, p_usuario, v_clave, p_nombre, p_paterno, p_materno, p_telefonocasa, p_telefonotrabajo,
          p_celular, p_telefonorecados, p_rfc, p_curp, p_ife, p_correo, p_calle, p_noexterior, p_nointerior,
          p_entrecalles, p_referencia, p_tiempovivienda, p_edadesdependientes, p_nombreconyuge, p_paternoconyuge,
          p_maternoconyuge, p_horariotrabajo, p_horariodomicilio, p_puesto, p_puestoconyuge, p_observaciones,
          p_razonsocial, p_nombreadicional, p_paternoadicional, p_maternoadicional],
    ARRAY[p_ingresomensual, p_ingresoextra, p_gastomensual, p_compromisoahorro, p_gastoalimentos, p_gastoluz,
          p_gastoagua, p_gastorenta]);
  PERFORM interno.fclavesinespacios(v_clave);
  IF p_estatus NOT IN (1, 2) THEN
    RAISE EXCEPTION 'Un expediente nuevo se registra como % o %, no como %',
      interno.fdescripcioncatalogo('estatuscliente', 1), interno.fdescripcioncatalogo('estatuscliente', 2),
      interno.fdescripcioncatalogo('estatuscliente', p_estatus);
  END IF;
  PERFORM interno.fvalidacliente(NULL, p_sucursal, p_promotor, p_medioentero, p_motivoingreso,
    p_tipovivienda, p_regimenbienes, p_estadocivil, p_tipocliente, p_tipopersona, p_estatus,
    p_nivelestudios, p_conyuge, p_nombre, p_paterno, v_clave, 0);
  PERFORM interno.fverificadomicilio(p_estado, p_municipio, p_colonia);
  -- The file's other catalogue ids: each one chosen must be in its table.
  SELECT r.rechazo INTO v_rechazo
    FROM interno.frechazoidscliente(p_ocupacion, p_empresa, p_localidad, p_ocupacionconyuge, p_empresaconyuge,
                                    p_estadonacimiento, p_municipionacimiento) r;
  IF v_rechazo IS NOT NULL THEN
    RAISE EXCEPTION '%', v_rechazo;
  END IF;
  IF p_estatus = 2 AND btrim(v_clave) = '' THEN
    v_clave := interno.fsiguienteclave(p_sucursal);
  END IF;
  INSERT INTO cliente (sucursal, promotor, usuario, medioentero, motivoingreso, municipionacimiento,
    estadonacimiento, tipovivienda, regimenbienes, estadocivil, tipocliente, tipopersona, estatus,
    localidad, colonia, municipio, estado, ocupacion, nivelestudios, conyuge, empresa,
    ocupacionconyuge, empresaconyuge, nosolicitud, fechasolicitud, clave, nombre, paterno, materno,
    telefonocasa, telefonotrabajo, celular, telefonorecados, fechanacimiento, edad, rfc, curp, ife,
    correo, calle, noexterior, nointerior, entrecalles, referencia, cp, sexo, tiempovivienda,
    ingresomensual, ingresoextra, gastomensual, dependientes, edadesdependientes, nombreconyuge,
    paternoconyuge, maternoconyuge, compromisoahorro, periodoahorro, negociopropio, horariotrabajo,
    horariodomicilio, puesto, puestoconyuge, observaciones, razonsocial, paternoadicional,
    maternoadicional, nombreadicional, gastoalimentos, gastoluz, gastoagua, gastorenta)
  VALUES (p_sucursal, p_promotor, coalesce(p_usuario, ''), p_medioentero, p_motivoingreso,
    coalesce(p_municipionacimiento, 0), coalesce(p_estadonacimiento, 0), coalesce(p_tipovivienda, 0),
    coalesce(p_regimenbienes, 0), coalesce(p_estadocivil, 0), p_tipocliente, p_tipopersona, p_estatus,
    coalesce(p_localidad, 0), coalesce(p_colonia, 0), coalesce(p_municipio, 0), coalesce(p_estado, 0),
    coalesce(p_ocupacion, 0), coalesce(p_nivelestudios, 0), coalesce(p_conyuge, 0),
    coalesce(p_empresa, 0), coalesce(p_ocupacionconyuge, 0), coalesce(p_empresaconyuge, 0),
    coalesce(p_nosolicitud, 0), interno.fleefecha(p_fechasolicitud, 'fecha de solicitud', 'AAAA-MM-DD', true, v_malafecha), v_clave,
    p_nombre, coalesce(p_paterno, ''), coalesce(p_materno, ''), coalesce(p_telefonocasa, ''),
    coalesce(p_telefonotrabajo, ''), coalesce(p_celular, ''), coalesce(p_telefonorecados, ''),
    interno.ffechanacimiento(p_fechanacimiento, 'fecha de nacimiento', v_malafecha), coalesce(p_edad, 0),
    coalesce(p_rfc, ''), coalesce(p_curp, ''), coalesce(p_ife, ''), coalesce(p_correo, ''),
    coalesce(p_calle, ''), coalesce(p_noexterior, ''), coalesce(p_nointerior, ''),
    coalesce(p_entrecalles, ''), coalesce(p_referencia, ''), coalesce(p_cp, 0), coalesce(p_sexo, 0),
    coalesce(p_tiempovivienda, ''), coalesce(p_ingresomensual, 0), coalesce(p_ingresoextra, 0),
    coalesce(p_gastomensual, 0), coalesce(p_dependientes, 0), coalesce(p_edadesdependientes, ''),
    coalesce(p_nombreconyuge, ''), coalesce(p_paternoconyuge, ''), coalesce(p_maternoconyuge, ''),
    coalesce(p_compromisoahorro, 0), coalesce(p_periodoahorro, 0), coalesce(p_negociopropio, 0),
    coalesce(p_horariotrabajo, ''), coalesce(p_horariodomicilio, ''), coalesce(p_puesto, ''),
    coalesce(p_puestoconyuge, ''), coalesce(p_observaciones, ''), coalesce(p_razonsocial, ''),
    coalesce(p_paternoadicional, ''), coalesce(p_maternoadicional, ''), coalesce(p_nombreadicional, ''),
    coalesce(p_gastoalimentos, 0), coalesce(p_gastoluz, 0), coalesce(p_gastoagua, 0),
    coalesce(p_gastorenta, 0))
  RETURNING id INTO v_id;
  INSERT INTO clienteestatus (cliente, fecha, estatus, usuario)
  VALUES (v_id, current_date, p_estatus, coalesce(p_usuario, ''));
  RETURN v_id;
EXCEPTION
  WHEN unique_violation THEN
    RAISE EXCEPTION 'La clave % ya pertenece a otro cliente', v_clave;
  WHEN string_data_right_truncation THEN
    RAISE EXCEPTION 'Un dato del expediente es más largo de lo permitido: %', SQLERRM;
END;
$$;

CREATE OR REPLACE FUNCTION public.ucliente(
  p_id integer, p_sucursal integer, p_promotor text, p_usuario text, p_medioentero integer,
  p_motivoingreso integer, p_municipionacimiento integer, p_estadonacimiento integer,
  p_tipovivienda integer, p_regimenbienes integer, p_estadocivil integer, p_tipocliente integer,
  p_tipopersona integer, p_estatus integer, p_localidad integer, p_colonia integer,
  p_municipio integer, p_estado integer, p_ocupacion integer, p_nivelestudios integer,
  p_conyuge integer, p_empresa integer, p_ocupacionconyuge integer, p_empresaconyuge integer,
  p_nosolicitud integer, p_fechasolicitud text, p_clave text, p_nombre text, p_paterno text,
  p_materno text, p_telefonocasa text, p_telefonotrabajo text, p_celular text,
  p_telefonorecados text, p_fechanacimiento text, p_edad integer, p_rfc text, p_curp text,
  p_ife text, p_correo text, p_calle text, p_noexterior text, p_nointerior text,
  p_entrecalles text, p_referencia text, p_cp integer, p_sexo integer, p_tiempovivienda text,
  p_ingresomensual numeric, p_ingresoextra numeric, p_gastomensual numeric, p_dependientes integer,
  p_edadesdependientes text, p_nombreconyuge text, p_paternoconyuge text, p_maternoconyuge text,
  p_compromisoahorro numeric, p_periodoahorro integer, p_negociopropio integer,
  p_horariotrabajo text, p_horariodomicilio text, p_puesto text, p_puestoconyuge text,
  p_observaciones text, p_razonsocial text, p_motivobaja integer, p_paternoadicional text,
  p_maternoadicional text, p_nombreadicional text, p_gastoalimentos numeric, p_gastoluz numeric,
  p_gastoagua numeric, p_gastorenta numeric)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_malafecha CONSTANT text := 'La %s "%s" no es una fecha válida (año-mes-día)';
  v_anterior integer;
  v_claveanterior text;
  v_propios boolean;
  v_mismonombre boolean;
  v_clave text := CASE WHEN btrim(p_clave) <> '' THEN interno.fclave(p_clave) ELSE coalesce(p_clave, '') END;
  v_motivo integer := CASE WHEN p_estatus = 3 THEN coalesce(p_motivobaja, 0) ELSE 0 END;
  v_rechazo text;
BEGIN
  -- Changes a client file. Status changes follow the rules of the file (application to active
  -- or rejected, active to removed, removed back to active) and are kept in the history.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(
    ARRAY['promotor', 'usuario', 'fechasolicitud', 'clave', 'nombre', 'paterno', 'materno', 'telefonocasa',
          'telefonotrabajo', 'celular', 'telefonorecados', 'fechanacimiento', 'rfc', 'curp', 'ife', 'correo',
          'calle', 'noexterior', 'nointerior', 'entrecalles', 'referencia', 'tiempovivienda',
          'edadesdependientes', 'nombreconyuge', 'paternoconyuge', 'maternoconyuge', 'horariotrabajo',
          'horariodomicilio', 'puesto', 'puestoconyuge', 'observaciones', 'razonsocial', 'paternoadicional',
          'maternoadicional', 'nombreadicional'],
    ARRAY[p_promotor, p_usuario, p_fechasolicitud, p_clave, p_nombre, p_paterno, p_materno, p_telefonocasa,
          p_telefonotrabajo, p_celular, p_telefonorecados, p_fechanacimiento, p_rfc, p_curp, p_ife, p_correo,
          p_calle, p_noexterior, p_nointerior, p_entrecalles, p_referencia, p_tiempovivienda,
          p_edadesdependientes, p_nombreconyuge, p_paternoconyuge, p_maternoconyuge, p_horariotrabajo,
          p_horariodomicilio, p_puesto, p_puestoconyuge, p_observaciones, p_razonsocial, p_paternoadicional,
          p_maternoadicional, p_nombreadicional]);
  PERFORM interno.fnonulos(ARRAY['el cliente'], ARRAY[p_id IS NULL]);
  PERFORM interno.fvalorescliente('modificar clientes', p_usuario,
    ARRAY[p_promotor, p_usuario, v_clave, p_nombre, p_paterno, p_materno, p_telefonocasa, p_telefonotrabajo,
          p_celular, p_telefonorecados, p_rfc, p_curp, p_ife, p_correo, p_calle, p_noexterior, p_nointerior,
          p_entrecalles, p_referencia, p_tiempovivienda, p_edadesdependientes, p_nombreconyuge, p_paternoconyuge,
          p_maternoconyuge, p_horariotrabajo, p_horariodomicilio, p_puesto, p_puestoconyuge, p_observaciones,
          p_razonsocial, p_nombreadicional, p_paternoadicional, p_maternoadicional],
    ARRAY[p_ingresomensual, p_ingresoextra, p_gastomensual, p_compromisoahorro, p_gastoalimentos, p_gastoluz,
          p_gastoagua, p_gastorenta]);
  -- Whether the file keeps its catalogue ids, reason of removal and key, read with the row.
  SELECT c.estatus, c.clave,
         p_tipopersona = c.tipopersona AND p_estatus = c.estatus AND p_tipocliente = c.tipocliente
         AND p_motivoingreso = c.motivoingreso AND p_medioentero = c.medioentero
         AND p_estadocivil = c.estadocivil AND p_regimenbienes = c.regimenbienes AND p_tipovivienda = c.tipovivienda
         AND (p_estatus <> 3 OR p_motivobaja = c.motivobaja),
         p_tipopersona = c.tipopersona AND p_nombre = c.nombre::text AND coalesce(p_paterno, '') = c.paterno::text
         AND coalesce(p_materno, '') = c.materno::text AND coalesce(p_razonsocial, '') = c.razonsocial::text
    INTO v_anterior, v_claveanterior, v_propios, v_mismonombre
    FROM cliente c WHERE c.id = p_id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'El cliente % no existe', p_id;
  END IF;
  -- A key once given stays with the client: a blank one does not erase it.
  IF btrim(v_clave) = '' AND btrim(v_claveanterior) <> '' THEN
    v_clave := v_claveanterior;
  ELSIF v_clave <> v_claveanterior THEN
    PERFORM interno.fclavesinespacios(v_clave);
  END IF;
  v_propios := coalesce(v_propios AND v_clave = v_claveanterior, false);
  IF p_estatus IS DISTINCT FROM v_anterior
     AND (v_anterior, p_estatus) NOT IN ((1, 2), (1, 4), (2, 3), (3, 2)) THEN
    RAISE EXCEPTION 'Un expediente en estatus % no puede pasar a %',
      interno.fdescripcioncatalogo('estatuscliente', v_anterior),
      interno.fdescripcioncatalogo('estatuscliente', p_estatus);
  END IF;
  -- The checks of the file, then those of the address, in one query taken into this function's
  -- plan (two helper calls cost more than the update itself); without the lookups of what the
  -- file already holds when it keeps it all (the usual save of a file, its catalogues untouched).
  -- A file stays in the schema it is in: it is not given a branch whose books are another's.
  PERFORM CASE WHEN p_sucursal > 0 THEN interno.fsucursaldesesion(p_sucursal) END;
  IF v_propios THEN
    SELECT coalesce(v.rechazo, d.rechazo) INTO v_rechazo
      FROM interno.frechazocliente(p_id, p_sucursal, p_promotor, p_medioentero, p_motivoingreso, p_tipovivienda,
             p_regimenbienes, p_estadocivil, p_tipocliente, p_tipopersona, p_estatus, p_nivelestudios, p_conyuge,
             p_nombre, p_paterno, v_clave, p_motivobaja, true) v
      LEFT JOIN interno.frechazodomicilio(p_estado, p_municipio, p_colonia) d ON true;
  ELSE
    SELECT coalesce(v.rechazo, d.rechazo) INTO v_rechazo
      FROM interno.frechazocliente(p_id, p_sucursal, p_promotor, p_medioentero, p_motivoingreso, p_tipovivienda,
                                   p_regimenbienes, p_estadocivil, p_tipocliente, p_tipopersona, p_estatus,
                                   p_nivelestudios, p_conyuge, p_nombre, p_paterno, v_clave, p_motivobaja) v
      LEFT JOIN interno.frechazodomicilio(p_estado, p_municipio, p_colonia) d ON true;
  END IF;
  IF v_rechazo IS NOT NULL THEN
    RAISE EXCEPTION '%', v_rechazo;
  END IF;
  -- The file's other catalogue ids: each one chosen must be in its table.
  SELECT r.rechazo INTO v_rechazo
    FROM interno.frechazoidscliente(p_ocupacion, p_empresa, p_localidad, p_ocupacionconyuge, p_empresaconyuge,
                                    p_estadonacimiento, p_municipionacimiento) r;
  IF v_rechazo IS NOT NULL THEN
    RAISE EXCEPTION '%', v_rechazo;
  END IF;
  IF p_estatus = 2 AND btrim(v_clave) = '' THEN
    v_clave := interno.fsiguienteclave(p_sucursal);
  END IF;
  UPDATE cliente SET sucursal = p_sucursal, promotor = p_promotor, usuario = coalesce(p_usuario, ''),
    medioentero = p_medioentero, motivoingreso = p_motivoingreso,
    municipionacimiento = coalesce(p_municipionacimiento, 0),
    estadonacimiento = coalesce(p_estadonacimiento, 0), tipovivienda = coalesce(p_tipovivienda, 0),
    regimenbienes = coalesce(p_regimenbienes, 0), estadocivil = coalesce(p_estadocivil, 0),
    tipocliente = p_tipocliente, estatus = p_estatus,
    localidad = coalesce(p_localidad, 0), colonia = coalesce(p_colonia, 0),
    municipio = coalesce(p_municipio, 0), estado = coalesce(p_estado, 0),
    ocupacion = coalesce(p_ocupacion, 0), nivelestudios = coalesce(p_nivelestudios, 0),
    conyuge = coalesce(p_conyuge, 0), empresa = coalesce(p_empresa, 0),
    ocupacionconyuge = coalesce(p_ocupacionconyuge, 0), empresaconyuge = coalesce(p_empresaconyuge, 0),
    nosolicitud = coalesce(p_nosolicitud, 0),
    -- A date sent as the file already holds it (year-month-day, the year in four digits) is kept
    -- without reading it again: reading a date text costs a function call, in each save the
    -- greater part of the checks.
    fechasolicitud = CASE WHEN p_fechasolicitud = to_char(fechasolicitud, 'YYYY-MM-DD')
                               AND fechasolicitud BETWEEN '1000-01-01' AND '9999-12-31' THEN fechasolicitud
                          ELSE interno.fleefecha(p_fechasolicitud, 'fecha de solicitud', 'AAAA-MM-DD', true, v_malafecha) END,
    clave = v_clave,
    telefonocasa = coalesce(p_telefonocasa, ''), telefonotrabajo = coalesce(p_telefonotrabajo, ''),
    celular = coalesce(p_celular, ''), telefonorecados = coalesce(p_telefonorecados, ''),
    fechanacimiento = CASE WHEN p_fechanacimiento = to_char(fechanacimiento, 'YYYY-MM-DD')
                                AND fechanacimiento BETWEEN '1000-01-01' AND '9999-12-31' THEN fechanacimiento
                           ELSE interno.ffechanacimiento(p_fechanacimiento, 'fecha de nacimiento', v_malafecha) END,
    edad = coalesce(p_edad, 0), rfc = coalesce(p_rfc, ''), curp = coalesce(p_curp, ''),
    ife = coalesce(p_ife, ''), correo = coalesce(p_correo, ''), calle = coalesce(p_calle, ''),
    noexterior = coalesce(p_noexterior, ''), nointerior = coalesce(p_nointerior, ''),
    entrecalles = coalesce(p_entrecalles, ''), referencia = coalesce(p_referencia, ''),
    cp = coalesce(p_cp, 0), sexo = coalesce(p_sexo, 0), tiempovivienda = coalesce(p_tiempovivienda, ''),
    ingresomensual = coalesce(p_ingresomensual, 0), ingresoextra = coalesce(p_ingresoextra, 0),
    gastomensual = coalesce(p_gastomensual, 0), dependientes = coalesce(p_dependientes, 0),
    edadesdependientes = coalesce(p_edadesdependientes, ''),
    nombreconyuge = coalesce(p_nombreconyuge, ''), paternoconyuge = coalesce(p_paternoconyuge, ''),
    maternoconyuge = coalesce(p_maternoconyuge, ''), compromisoahorro = coalesce(p_compromisoahorro, 0),
    periodoahorro = coalesce(p_periodoahorro, 0), negociopropio = coalesce(p_negociopropio, 0),
    horariotrabajo = coalesce(p_horariotrabajo, ''), horariodomicilio = coalesce(p_horariodomicilio, ''),
    puesto = coalesce(p_puesto, ''), puestoconyuge = coalesce(p_puestoconyuge, ''),
    observaciones = coalesce(p_observaciones, ''),
    motivobaja = v_motivo, paternoadicional = coalesce(p_paternoadicional, ''),
    maternoadicional = coalesce(p_maternoadicional, ''), nombreadicional = coalesce(p_nombreadicional, ''),
    gastoalimentos = coalesce(p_gastoalimentos, 0), gastoluz = coalesce(p_gastoluz, 0),
    gastoagua = coalesce(p_gastoagua, 0), gastorenta = coalesce(p_gastorenta, 0), modificacion = now()
  WHERE id = p_id;
  -- The name and the kind of person apart, and only when they change: writing any of them makes
  -- the server compute the normalised name column again, which costs a save as much as all its
  -- other columns together (the usual save keeps the name).
  IF NOT coalesce(v_mismonombre, false) THEN
    UPDATE cliente SET tipopersona = p_tipopersona, nombre = p_nombre, paterno = coalesce(p_paterno, ''),
      materno = coalesce(p_materno, ''), razonsocial = coalesce(p_razonsocial, '')
    WHERE id = p_id;
  END IF;
  IF p_estatus IS DISTINCT FROM v_anterior THEN
    INSERT INTO clienteestatus (cliente, fecha, estatus, motivobaja, usuario)
    VALUES (p_id, current_date, p_estatus, v_motivo, coalesce(p_usuario, ''));
  ELSIF p_estatus = 3 THEN
    -- Still removed: a corrected reason replaces the one of the removal.
    UPDATE clienteestatus SET motivobaja = v_motivo
     WHERE id = (SELECT max(h.id) FROM clienteestatus h WHERE h.cliente = p_id AND h.estatus = 3);
  END IF;
  RETURN p_id;
EXCEPTION
  WHEN unique_violation THEN
    RAISE EXCEPTION 'La clave % ya pertenece a otro cliente', v_clave;
  WHEN string_data_right_truncation THEN
    RAISE EXCEPTION 'Un dato del expediente es más largo de lo permitido: %', SQLERRM;
END;
$$;

-- The two lookups of one file are PL/pgSQL so that each keeps its plan for the session: as SQL
-- functions running with their owner's rights they were planned again on every call, which cost
-- many times the reading of the row.
CREATE OR REPLACE FUNCTION public.scliente(p_id integer)
RETURNS SETOF tcliente LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- One client file by id, for a module that finds clients.
  PERFORM interno.fsesion();
  IF NOT interno.fvedatosde('{fclientexclave,sbusquedacliente}') THEN
    RETURN;
  END IF;
  RETURN QUERY SELECT * FROM vcliente v WHERE v.id = p_id;
END;
$$;

CREATE OR REPLACE FUNCTION public.scliente(p_clave text)
RETURNS SETOF tcliente LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- One client file by key (in any case, the blanks around it do not count), for a module that
  -- finds clients; the blank key of applications finds nobody.
  PERFORM interno.fsesion();
  IF NOT interno.fvedatosde('{fclientexclave,sbusquedacliente}') THEN
    RETURN;
  END IF;
  RETURN QUERY SELECT * FROM vcliente v WHERE v.clave = interno.fclave(p_clave) AND btrim(v.clave) <> '';
END;
$$;

CREATE OR REPLACE FUNCTION public.scliente(p_anio integer, p_mes integer)
RETURNS SETOF tcliente LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_desde date;
  v_hasta date;
BEGIN
  -- The client files applied for in a month of a year (month 0: the whole year), for a module
  -- that finds clients.
  PERFORM interno.fsesion();
  IF NOT interno.fvedatosde('{fclientexclave,sbusquedacliente}') THEN
    RETURN;
  END IF;
  IF p_anio IS NULL OR p_anio NOT BETWEEN 1 AND 9999 OR p_mes IS NULL OR p_mes NOT BETWEEN 0 AND 12 THEN
    RETURN;
  END IF;
  IF p_mes = 0 THEN
    v_desde := make_date(p_anio, 1, 1);
    v_hasta := v_desde + interval '1 year';
  ELSE
    v_desde := make_date(p_anio, p_mes, 1);
    v_hasta := v_desde + interval '1 month';
  END IF;
  RETURN QUERY SELECT * FROM vcliente WHERE fechasolicitud >= v_desde AND fechasolicitud < v_hasta ORDER BY id;
END;
$$;

CREATE OR REPLACE FUNCTION public.fnosolicitudsiguiente()
RETURNS integer LANGUAGE plpgsql AS $$
BEGIN
  -- Takes the next application number of the branch under the counter's lock; never one that a
  -- file already carries.
  PERFORM interno.fsesion();
  RETURN interno.fcontadorcliente('SOLICITUD', (SELECT coalesce(max(nosolicitud), 0) + 1 FROM cliente),
                                  'la numeración de las solicitudes de clientes de la sucursal');
END;
$$;

CREATE OR REPLACE FUNCTION public.fclaveclientesiguiente(p_sucursal integer)
RETURNS text LANGUAGE plpgsql AS $$
BEGIN
  -- The next client key of the branch: its homoclave and a number that is never handed out twice.
  PERFORM interno.fsesion();
  RETURN interno.fsiguienteclave(p_sucursal);
END;
$$;

-- PL/pgSQL, so that the session keeps its plan (the file opens with it).
CREATE OR REPLACE FUNCTION public.fultimomotivobajaid(p_cliente integer)
RETURNS integer LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- Reason of the client's last removal; 0 when the client was never removed.
  PERFORM interno.fsesion();
  RETURN coalesce((SELECT h.motivobaja FROM clienteestatus h
                    WHERE h.cliente = p_cliente AND h.estatus = 3
                    ORDER BY h.id DESC LIMIT 1), 0);
END;
$$;

-- ---------------------------------------------------------------------------------------------
-- The photo: a large object that the client imports as the role of the photos and links with
-- ifoto in the same transaction; the server then owns it, with no grant to anyone, and a user
-- reads it only through sfotoimagen, as a module that reads client files.

CREATE OR REPLACE FUNCTION public.ifoto(p_objeto oid, p_cliente integer)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_dueno oid;
  v_acl aclitem[];
  v_rol oid;
BEGIN
  -- Links an imported picture to a client (replacing the previous one) and makes it the system's.
  PERFORM interno.fsesion();
  IF NOT EXISTS (SELECT 1 FROM cliente WHERE id = p_cliente) THEN
    RAISE EXCEPTION 'El cliente % no existe', p_cliente;
  END IF;
  IF EXISTS (SELECT 1 FROM foto WHERE cliente = p_cliente AND objeto = p_objeto) THEN
    RETURN p_cliente;   -- already its photo
  END IF;
  SELECT m.lomowner, m.lomacl INTO v_dueno, v_acl FROM pg_largeobject_metadata m WHERE m.oid = p_objeto;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'La foto no llegó al servidor: verifique el archivo e inténtelo de nuevo';
  END IF;
  -- Only a picture just imported (still the role of the photos') is taken: one the server owns is
  -- already a client's photo, perhaps in another branch, which this link would hand out and its
  -- removal destroy. The administrator (the demo's loader) may link one the server made itself.
  IF v_dueno = 'zafre_fotos'::regrole OR (interno.fsuperusuario() AND pg_has_role(current_user, v_dueno, 'USAGE')) THEN
    NULL;
  ELSIF pg_has_role(current_user, v_dueno, 'USAGE') THEN
    RAISE EXCEPTION 'La foto % ya es de otro cliente', p_objeto;
  ELSE
    RAISE EXCEPTION 'La foto % pertenece a otro usuario y no se puede registrar', p_objeto;
  END IF;
  IF EXISTS (SELECT 1 FROM foto WHERE objeto = p_objeto AND cliente <> p_cliente) THEN
    RAISE EXCEPTION 'La foto % ya es de otro cliente', p_objeto;
  END IF;
  EXECUTE format('ALTER LARGE OBJECT %s OWNER TO %I', p_objeto, current_user);
  -- Nor does any grant made while it was the importers' outlive the link.
  FOR v_rol IN SELECT DISTINCT a.grantee FROM aclexplode(v_acl) a WHERE a.grantee <> v_dueno LOOP
    EXECUTE format('REVOKE ALL ON LARGE OBJECT %s FROM %s CASCADE', p_objeto,
                   CASE WHEN v_rol = 0 THEN 'PUBLIC' ELSE v_rol::regrole::text END);
  END LOOP;
  INSERT INTO foto AS f (cliente, objeto) VALUES (p_cliente, p_objeto)
  ON CONFLICT (cliente) DO UPDATE SET objeto = excluded.objeto, registro = now();
  RETURN p_cliente;
END;
$$;

CREATE OR REPLACE FUNCTION public.sfoto(p_cliente integer)
RETURNS TABLE (objeto oid) LANGUAGE sql STABLE AS $$
  -- The large object of a client's photo; no row when the client has none.
  SELECT interno.fsesion();
  SELECT f.objeto FROM foto f WHERE f.cliente = p_cliente;
$$;

CREATE OR REPLACE FUNCTION public.sfotoimagen(p_cliente integer)
RETURNS TABLE (imagen bytea) LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The bytes of a client's photo, for a module that reads client files (who may execute it);
  -- no row when the client has none.
  PERFORM interno.fsesion();
  RETURN QUERY SELECT lo_get(f.objeto) FROM foto f
                 JOIN pg_largeobject_metadata m ON m.oid = f.objeto
                WHERE f.cliente = p_cliente;
END;
$$;

CREATE OR REPLACE FUNCTION public.dfoto(p_cliente integer)
RETURNS integer LANGUAGE plpgsql AS $$
BEGIN
  -- Removes a client's photo and frees its large object.
  PERFORM interno.fsesion();
  DELETE FROM foto WHERE cliente = p_cliente;
  RETURN p_cliente;
END;
$$;

-- ---------------------------------------------------------------------------------------------
-- Age, the root that RFC and CURP share, and the address a file may point to.

CREATE OR REPLACE FUNCTION interno.fedad(p_nacimiento date, p_hoy date) RETURNS integer
LANGUAGE sql IMMUTABLE AS $$
  -- Whole years from a birth date to a day: the birthday itself counts, and one born on
  -- 29 February turns a year older on 1 March of a common year. 0 for no date or a later one.
  SELECT CASE WHEN p_nacimiento IS NULL OR p_nacimiento > p_hoy THEN 0
              ELSE (extract(year FROM p_hoy) - extract(year FROM p_nacimiento))::integer
                   - CASE WHEN (extract(month FROM p_hoy), extract(day FROM p_hoy))
                               < (extract(month FROM p_nacimiento), extract(day FROM p_nacimiento))
                          THEN 1 ELSE 0 END
         END;
$$;

CREATE OR REPLACE FUNCTION public.fedad(p_fecha text) RETURNS integer
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The age of a client born on a date 'AAAA-MM-DD' at the server's today; 0 for a blank,
  -- impossible or future date, or one outside the years a birth date may be written with.
  PERFORM interno.fsesion();
  RETURN interno.fedad(interno.fleefechaonulo(p_fecha, 'AAAA-MM-DD'), current_date);
END;
$$;

CREATE OR REPLACE FUNCTION interno.fpalabrascurp(p_texto text) RETURNS text[]
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  v_texto text;
  v_palabras text[];
  v_utiles text[];
BEGIN
  -- The words of a name as RFC and CURP read them: capitals without accents, Ñ as X, only
  -- letters, and without the particles (DE, DEL, LA, ...) unless nothing else is left.
  v_texto := upper(translate(coalesce(p_texto, ''),
                             'áàâäéèêëíìîïóòôöúùûüñÁÀÂÄÉÈÊËÍÌÎÏÓÒÔÖÚÙÛÜÑ',
                             'aaaaeeeeiiiioooouuuuxAAAAEEEEIIIIOOOOUUUUX'));
  v_texto := regexp_replace(v_texto, '[^A-Z ]', ' ', 'g');
  v_palabras := array_remove(regexp_split_to_array(btrim(v_texto), ' +'), '');
  SELECT array_agg(p ORDER BY n) INTO v_utiles
    FROM unnest(v_palabras) WITH ORDINALITY AS u(p, n)
   WHERE p NOT IN ('DE', 'DEL', 'LA', 'LAS', 'LOS', 'Y', 'MC', 'MAC', 'VAN', 'VON');
  RETURN coalesce(v_utiles, v_palabras);
END;
$$;

CREATE OR REPLACE FUNCTION public.fcurprfc(p_paterno text, p_materno text, p_nombre text, p_fecha text)
RETURNS text LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_paterno text := array_to_string(interno.fpalabrascurp(p_paterno), '');
  v_materno text := array_to_string(interno.fpalabrascurp(p_materno), '');
  v_nombres text[] := interno.fpalabrascurp(p_nombre);
  v_nombre text;
  v_vocal text;
  v_raiz text;
  v_fecha date;
BEGIN
  -- The ten characters RFC and CURP begin with: first letter and first inner vowel of the
  -- paternal surname, first letter of the maternal one (X without it), first letter of the given
  -- name (the second one after JOSE or MARIA), and the birth date as YYMMDD. An offensive word
  -- takes an X as its second letter. A birth date the file could not hold (blank, impossible,
  -- outside the admitted years) is refused in the words of the date reader.
  PERFORM interno.fsesion();
  v_fecha := interno.fleefecha(p_fecha, 'fecha de nacimiento', 'AAAA-MM-DD');
  v_nombre := coalesce(v_nombres[1], '');
  IF v_nombre IN ('JOSE', 'MARIA', 'MA', 'J') AND cardinality(v_nombres) > 1 THEN
    v_nombre := v_nombres[2];
  END IF;
  v_vocal := substring(substr(v_paterno, 2) FROM '[AEIOU]');
  v_raiz := coalesce(nullif(left(v_paterno, 1), ''), 'X') || coalesce(v_vocal, 'X')
            || coalesce(nullif(left(v_materno, 1), ''), 'X') || coalesce(nullif(left(v_nombre, 1), ''), 'X');
  IF v_raiz IN ('BACA', 'BAKA', 'BUEI', 'BUEY', 'CACA', 'CACO', 'CAGA', 'CAGO', 'CAKA', 'CAKO', 'COGE',
                'COGI', 'COJA', 'COJE', 'COJI', 'COJO', 'COLA', 'CULO', 'FALO', 'FETO', 'GETA', 'GUEI',
                'GUEY', 'JETA', 'JOTO', 'KACA', 'KACO', 'KAGA', 'KAGO', 'KAKA', 'KAKO', 'KOGE', 'KOGI',
                'KOJA', 'KOJE', 'KOJI', 'KOJO', 'KOLA', 'KULO', 'LILO', 'LOCA', 'LOCO', 'LOKA', 'LOKO',
                'MAME', 'MAMO', 'MEAR', 'MEAS', 'MEON', 'MIAR', 'MION', 'MOCO', 'MOKO', 'MULA', 'MULO',
                'NACA', 'NACO', 'PEDA', 'PEDO', 'PENE', 'PIPI', 'PITO', 'POPO', 'PUTA', 'PUTO', 'QULO',
                'RATA', 'ROBA', 'ROBE', 'ROBO', 'RUIN', 'SENO', 'TETA', 'VACA', 'VAGA', 'VAGO', 'VAKA',
                'VUEI', 'VUEY', 'WUEI', 'WUEY') THEN
    v_raiz := left(v_raiz, 1) || 'X' || right(v_raiz, 2);
  END IF;
  RETURN v_raiz || to_char(v_fecha, 'YYMMDD');
END;
$$;

-- What is wrong with an address, or NULL (always one row): a state, municipality or colonia that
-- the catalogues do not hold (0 is "not given"), a colonia lying in another municipality (or given
-- without one), or a municipality lying in another state (or given without one; what a state
-- changed after the municipality was chosen leaves behind). An SQL function read in a query's
-- FROM, taken into the caller's plan: three primary-key probes.
CREATE OR REPLACE FUNCTION interno.frechazodomicilio(p_estado integer, p_municipio integer, p_colonia integer)
RETURNS TABLE (rechazo text) LANGUAGE sql STABLE AS $$
  SELECT CASE
           WHEN coalesce(p_estado, 0) <> 0 AND e.estadoid IS NULL
             THEN format('No existe el estado %s: elíjalo de la lista', p_estado)
           WHEN coalesce(p_municipio, 0) <> 0 AND m.municipioid IS NULL
             THEN format('No existe el municipio %s en el catálogo de la sucursal: elíjalo de la lista', p_municipio)
           WHEN coalesce(p_colonia, 0) <> 0 AND c.coloniaid IS NULL
             THEN format('No existe la colonia %s en el catálogo de la sucursal: elíjala de la lista', p_colonia)
           WHEN c.coloniaid IS NOT NULL AND m.municipioid IS NULL
             THEN format('La colonia %s pide su municipio: elija el municipio y de nuevo la colonia', c.nombrecolonia)
           WHEN c.municipioid <> m.municipioid
             THEN format('La colonia %s no pertenece al municipio %s: elija de nuevo la colonia',
                         c.nombrecolonia, m.nombremunicipio)
           WHEN m.municipioid IS NOT NULL AND e.estadoid IS NULL
             THEN format('El municipio %s pide su estado: elija el estado y de nuevo el municipio', m.nombremunicipio)
           WHEN m.estadoid <> e.estadoid
             THEN format('El municipio %s no pertenece al estado %s: elija de nuevo el municipio y la colonia',
                         m.nombremunicipio, e.nombreestado)
         END
    FROM (SELECT 1) x
    LEFT JOIN public.estado e ON e.estadoid = p_estado
    LEFT JOIN municipio m ON m.municipioid = p_municipio
    LEFT JOIN colonia c ON c.coloniaid = p_colonia;
$$;

CREATE OR REPLACE FUNCTION interno.frechazoidscliente(
  p_ocupacion integer, p_empresa integer, p_localidad integer, p_ocupacionconyuge integer,
  p_empresaconyuge integer, p_estadonacimiento integer, p_municipionacimiento integer)
RETURNS TABLE (rechazo text) LANGUAGE sql STABLE AS $$
  -- Why the ids of a client file beside its address point nowhere (null when they do not): the
  -- occupations, the companies, the locality and the place of birth, whose municipality must lie
  -- in its state. Zero (or null) is a field left unchosen. One row, each lookup by primary key.
  SELECT CASE
           WHEN coalesce(p_ocupacion, 0) <> 0 AND o.ocupacionid IS NULL
             THEN format('No existe la ocupación %s: elíjala de la lista', p_ocupacion)
           WHEN coalesce(p_empresa, 0) <> 0 AND e.empresaid IS NULL
             THEN format('No existe la empresa %s en el catálogo de la sucursal: elíjala de la lista', p_empresa)
           WHEN coalesce(p_localidad, 0) <> 0 AND l.localidadid IS NULL
             THEN format('No existe la localidad %s en el catálogo de la sucursal: elíjala de la lista', p_localidad)
           WHEN coalesce(p_ocupacionconyuge, 0) <> 0 AND oc.ocupacionid IS NULL
             THEN format('No existe la ocupación del cónyuge %s: elíjala de la lista', p_ocupacionconyuge)
           WHEN coalesce(p_empresaconyuge, 0) <> 0 AND ec.empresaid IS NULL
             THEN format('No existe la empresa del cónyuge %s en el catálogo de la sucursal: elíjala de la lista',
                         p_empresaconyuge)
           WHEN coalesce(p_estadonacimiento, 0) <> 0 AND en.estadoid IS NULL
             THEN format('No existe el estado de nacimiento %s: elíjalo de la lista', p_estadonacimiento)
           WHEN coalesce(p_municipionacimiento, 0) <> 0 AND mn.municipioid IS NULL
             THEN format('No existe el municipio de nacimiento %s en el catálogo de la sucursal: elíjalo de la lista',
                         p_municipionacimiento)
           WHEN mn.municipioid IS NOT NULL AND en.estadoid IS NULL
             THEN format('El municipio de nacimiento %s pide su estado: elija el estado de nacimiento y de nuevo el municipio',
                         mn.nombremunicipio)
           WHEN mn.estadoid <> en.estadoid
             THEN format('El municipio de nacimiento %s no pertenece al estado de nacimiento %s: elija de nuevo el municipio',
                         mn.nombremunicipio, en.nombreestado)
         END
    FROM (SELECT 1) x
    LEFT JOIN public.ocupacion o ON o.ocupacionid = p_ocupacion
    LEFT JOIN empresa e ON e.empresaid = p_empresa
    LEFT JOIN localidad l ON l.localidadid = p_localidad
    LEFT JOIN public.ocupacion oc ON oc.ocupacionid = p_ocupacionconyuge
    LEFT JOIN empresa ec ON ec.empresaid = p_empresaconyuge
    LEFT JOIN public.estado en ON en.estadoid = p_estadonacimiento
    LEFT JOIN municipio mn ON mn.municipioid = p_municipionacimiento;
$$;

CREATE OR REPLACE FUNCTION interno.fverificadomicilio(p_estado integer, p_municipio integer, p_colonia integer)
RETURNS void LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_rechazo text;
BEGIN
  -- Refuses an address that points nowhere, whose colonia lies in another municipality, or whose
  -- municipality lies in another state.
  SELECT d.rechazo INTO v_rechazo FROM interno.frechazodomicilio(p_estado, p_municipio, p_colonia) d;
  IF v_rechazo IS NOT NULL THEN
    RAISE EXCEPTION '%', v_rechazo;
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fverificadomicilioen(p_esquema text, p_estado integer, p_municipio integer,
                                                       p_colonia integer)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v_ruta text := current_setting('search_path');
BEGIN
  -- interno.fverificadomicilio against the catalogues of a given branch schema (a branch's own
  -- address, written from a session of any branch or of none). The path is set for the rest of
  -- the transaction's step only: a refusal undoes it with the step, and success restores it.
  PERFORM set_config('search_path', format('%I, public', p_esquema), true);
  PERFORM interno.fverificadomicilio(p_estado, p_municipio, p_colonia);
  PERFORM set_config('search_path', v_ruta, true);
END;
$$;

-- ---------------------------------------------------------------------------------------------
-- The client list's lookups, its paper forms and the additions and removals report.

CREATE OR REPLACE FUNCTION public.fbuscaclienteid(p_clave text)
RETURNS TABLE (id integer) LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The id of the client with a key (in any case, without the blanks around it); no row for a
  -- key nobody has (the blank key included).
  PERFORM interno.fsesion();
  RETURN QUERY SELECT c.id FROM cliente c WHERE c.clave = interno.fclave(coalesce(p_clave, '')) AND btrim(c.clave) <> '';
END;
$$;

CREATE OR REPLACE FUNCTION interno.fdomicilio(p_calle text, p_noexterior text, p_nointerior text, p_colonia text,
                                              p_municipio text, p_estado text, p_cp integer) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$
  -- An address as one line: street and numbers, colonia, municipality, state and postal code.
  -- Stable as concat_ws is, so that the query calling it takes the expression in: declared
  -- immutable it was run as a function of its own, planned again, for every row.
  -- Parallel safe as what it calls: a query that reads it, the year of additions and removals
  -- among them, may run in parallel.
  SELECT concat_ws(', ', nullif(concat_ws(' ', nullif(btrim(p_calle), ''), nullif(btrim(p_noexterior), ''),
                                          'INT. ' || nullif(btrim(p_nointerior), '')), ''),
                   'COL. ' || nullif(btrim(p_colonia), ''), nullif(btrim(p_municipio), ''),
                   nullif(btrim(p_estado), ''), 'C.P. ' || nullif(p_cp, 0)::text);
$$;

CREATE OR REPLACE FUNCTION interno.fforma(p_cliente integer, p_sucursal integer, p_campos text[] DEFAULT '{}',
                                          p_valores text[] DEFAULT '{}') RETURNS TABLE (fdf text)
LANGUAGE sql STABLE AS $$
  -- The FDF text of a client form: what every form shows (the client with its address by names,
  -- the branch's name and address (branch 0: the client's own) and today's date), then the
  -- form's own fields; no row for a client that does not exist. Every form of the client files
  -- reads it in the FROM of its own query, which takes this one in: one statement and one kept
  -- plan per form. Each row is looked up by its key apart (OFFSET 0), and the forms plan with
  -- sequential scans off, so that the plan stays a chain of key lookups: left to itself, the
  -- planner hashed or scanned whole catalogues of a small branch to find one row, or read the
  -- whole client table to meet the caller's.
  SELECT interno.ffdf(
    ARRAY['nombre', 'clave', 'domicilio', 'calle', 'colonia', 'municipio', 'estado', 'cp', 'telefono', 'celular', 'rfc',
          'curp', 'fechanacimiento', 'sucursal', 'domiciliosucursal', 'fecha'] || p_campos,
    ARRAY[CASE WHEN c.tipopersona = 2 THEN btrim(c.razonsocial)
               ELSE concat_ws(' ', nullif(btrim(c.nombre), ''), nullif(btrim(c.paterno), ''),
                              nullif(btrim(c.materno), '')) END,
          btrim(c.clave),
          interno.fdomicilio(c.calle, c.noexterior, c.nointerior, o.nombrecolonia, m.nombremunicipio, e.nombreestado,
                             coalesce(nullif(c.cp, 0), o.codigopostal)),
          concat_ws(' ', nullif(btrim(c.calle), ''), nullif(btrim(c.noexterior), ''),
                    'INT. ' || nullif(btrim(c.nointerior), '')),
          o.nombrecolonia, m.nombremunicipio, e.nombreestado, nullif(coalesce(nullif(c.cp, 0), o.codigopostal), 0)::text,
          btrim(c.telefonocasa), btrim(c.celular), btrim(c.rfc), btrim(c.curp), to_char(c.fechanacimiento, 'DD/MM/YYYY'),
          x.nombre,
          interno.fdomicilio(x.calle, x.noexterior, x.nointerior, xo.nombrecolonia, xm.nombremunicipio, xe.nombreestado,
                             coalesce(nullif(x.cp, 0), xo.codigopostal)),
          to_char(current_date, 'DD/MM/YYYY')] || p_valores)
    FROM (SELECT c.sucursal, c.tipopersona, c.razonsocial, c.nombre, c.paterno, c.materno, c.clave, c.calle,
                 c.noexterior, c.nointerior, c.cp, c.telefonocasa, c.celular, c.rfc, c.curp, c.fechanacimiento,
                 c.colonia, c.municipio, c.estado
            FROM cliente c
           -- The session's client under another schema's branch would print as that branch's.
           WHERE c.id = p_cliente AND coalesce(interno.fsucursaldesesion(p_sucursal), 0) >= 0 OFFSET 0) c
    LEFT JOIN LATERAL (SELECT o.nombrecolonia, o.codigopostal FROM colonia o WHERE o.coloniaid = c.colonia OFFSET 0) o
      ON true
    LEFT JOIN LATERAL (SELECT m.nombremunicipio FROM municipio m WHERE m.municipioid = c.municipio OFFSET 0) m ON true
    LEFT JOIN LATERAL (SELECT e.nombreestado FROM public.estado e WHERE e.estadoid = c.estado OFFSET 0) e ON true
    LEFT JOIN LATERAL (SELECT x.nombre, x.calle, x.noexterior, x.nointerior, x.cp, x.colonia, x.municipio, x.estado
                         FROM public.sucursal x
                        WHERE x.id = CASE WHEN coalesce(p_sucursal, 0) = 0 THEN c.sucursal ELSE p_sucursal END
                       OFFSET 0) x ON true
    LEFT JOIN LATERAL (SELECT o.nombrecolonia, o.codigopostal FROM colonia o WHERE o.coloniaid = x.colonia OFFSET 0) xo
      ON true
    LEFT JOIN LATERAL (SELECT m.nombremunicipio FROM municipio m WHERE m.municipioid = x.municipio OFFSET 0) xm ON true
    LEFT JOIN LATERAL (SELECT e.nombreestado FROM public.estado e WHERE e.estadoid = x.estado OFFSET 0) xe ON true;
$$;

CREATE OR REPLACE FUNCTION public.fsolicitud(p_clave text, p_copias integer)
RETURNS TABLE (fdf text) LANGUAGE plpgsql STABLE SET enable_seqscan = off AS $$
BEGIN
  -- The FDF text of a client's application (solicitud.pdf): the whole file, at the client's branch.
  -- Only the columns the form shows besides what interno.fforma reads, in the same query.
  PERFORM interno.fsesion();
  RETURN QUERY
  SELECT f.fdf
    FROM cliente c
    LEFT JOIN public.estadocivil ec ON ec.id = c.estadocivil
    LEFT JOIN public.persona p ON p.id = c.tipopersona
    LEFT JOIN public.tipocliente t ON t.id = c.tipocliente
    LEFT JOIN public.estatuscliente s ON s.id = c.estatus
    LEFT JOIN LATERAL (SELECT o.nombreocupacion FROM public.ocupacion o WHERE o.ocupacionid = c.ocupacion OFFSET 0) o
      ON true
    LEFT JOIN LATERAL (SELECT em.nombreempresa FROM empresa em WHERE em.empresaid = c.empresa OFFSET 0) em ON true
    CROSS JOIN LATERAL interno.fforma(
      c.id, 0,
      ARRAY['nosolicitud', 'fechasolicitud', 'persona', 'tipo', 'estatus', 'sexo', 'estadocivil',
            'ife', 'correo', 'ocupacion', 'empresa', 'puesto', 'entrecalles', 'referencia',
            'ingresomensual', 'ingresoextra', 'gastomensual', 'dependientes', 'conyuge',
            'observaciones'],
      ARRAY[c.nosolicitud::text, to_char(c.fechasolicitud, 'DD/MM/YYYY'), p.descripcion::text,
            t.descripcion::text, s.descripcion::text,
            interno.fsexo(c.sexo, c.tipopersona),
            ec.descripcion::text, btrim(c.ife), btrim(c.correo), o.nombreocupacion::text, em.nombreempresa::text,
            btrim(c.puesto), btrim(c.entrecalles), btrim(c.referencia),
            to_char(c.ingresomensual, 'FM999,999,990.00'), to_char(c.ingresoextra, 'FM999,999,990.00'),
            to_char(c.gastomensual, 'FM999,999,990.00'), c.dependientes::text,
            concat_ws(' ', nullif(btrim(c.nombreconyuge), ''), nullif(btrim(c.paternoconyuge), ''),
                                       nullif(btrim(c.maternoconyuge), '')),
            btrim(c.observaciones)]) f
   WHERE c.clave = interno.fclave(coalesce(p_clave, '')) AND btrim(c.clave) <> '';
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el cliente con clave %', interno.fcita(interno.fclave(coalesce(p_clave, '')));
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION public.rgarantialiquida(p_cliente integer, p_sucursal integer, p_copias integer)
RETURNS TABLE (fdf text) LANGUAGE plpgsql STABLE SET enable_seqscan = off AS $$
DECLARE
  v_contratos text;
  v_total numeric;
BEGIN
  -- The FDF text of the cash-collateral form (garantialiquida.pdf): the client's reciprocity-savings
  -- contracts with their balances and their total in figures and in words.
  PERFORM interno.fsesion();
  SELECT string_agg(k.nocontrato::text || '  ' || k.producto || ' ' || p.descripcion || '  $'
                    || to_char(k.saldo, 'FM999,999,990.00'), '; ' ORDER BY k.nocontrato),
         coalesce(sum(k.saldo), 0)
    INTO v_contratos, v_total
    FROM contrato k JOIN public.productop p ON p.clave = k.producto
   WHERE k.clienteid = p_cliente AND p.clasificacion = 4;
  RETURN QUERY
  SELECT f.fdf
    FROM interno.fforma(
           p_cliente, p_sucursal,
           ARRAY['contratos', 'total', 'totalletra'],
           ARRAY[coalesce(v_contratos, 'SIN CONTRATOS DE AHORRO DE RECIPROCIDAD'),
                 '$' || to_char(v_total, 'FM999,999,990.00'), interno.fimporteletra(v_total)]) f;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el cliente %', coalesce(p_cliente::text, '(sin número)');
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION public.fsolicitudprestamoindividual(p_cliente integer, p_sucursal integer)
RETURNS TABLE (fdf text) LANGUAGE plpgsql STABLE SET enable_seqscan = off AS $$
DECLARE
  v_p record;
BEGIN
  -- The FDF text of the individual loan application (solicitudprestamoindividual.pdf): the client
  -- and its latest loan, whatever its status (one saved straight as authorised is still the
  -- application the form prints), blank when it has none.
  PERFORM interno.fsesion();
  SELECT p.nosolicitud, p.fecha, p.monto, p.noamortizaciones, p.periododias, p.tasanormal,
         p.producto || ' ' || coalesce(a.descripcion, '') AS producto, f.descripcion AS finalidad
    INTO v_p
    FROM prestamo p
    LEFT JOIN public.productoa a ON a.clave = p.producto
    LEFT JOIN public.finalidad f ON f.finalidadid = p.finalidad
   WHERE p.cliente = p_cliente
   ORDER BY p.fecha DESC, p.prestamoid DESC
   LIMIT 1;
  RETURN QUERY
  SELECT f.fdf
    FROM interno.fforma(
           p_cliente, p_sucursal,
           ARRAY['nosolicitudprestamo', 'fechaprestamo', 'monto', 'montoletra', 'pagos', 'periodo',
                 'tasa', 'producto', 'finalidad'],
           ARRAY[v_p.nosolicitud::text, to_char(v_p.fecha, 'DD/MM/YYYY'),
                 '$' || to_char(v_p.monto, 'FM999,999,990.00'),
                 CASE WHEN v_p.monto IS NULL THEN NULL ELSE interno.fimporteletra(v_p.monto) END,
                 v_p.noamortizaciones::text, v_p.periododias::text || ' DÍAS',
                 to_char(v_p.tasanormal, 'FM990.00') || ' %', v_p.producto, v_p.finalidad]) f;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el cliente %', coalesce(p_cliente::text, '(sin número)');
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION public.fchecklistindividual(p_cliente integer, p_sucursal integer)
RETURNS TABLE (fdf text) LANGUAGE plpgsql STABLE SET enable_seqscan = off AS $$
BEGIN
  -- The FDF text of the individual loan's checklist (checklistindividual.pdf).
  PERFORM interno.fsesion();
  RETURN QUERY SELECT f.fdf FROM interno.fforma(p_cliente, p_sucursal) f;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el cliente %', coalesce(p_cliente::text, '(sin número)');
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION public.fchecklistgrupal(p_cliente integer, p_sucursal integer)
RETURNS TABLE (fdf text) LANGUAGE plpgsql STABLE SET enable_seqscan = off AS $$
DECLARE
  v_grupo integer;
  v_nombre text;
  v_hora text;
  v_integrantes text;
BEGIN
  -- The FDF text of the group loan's checklist (checklistgrupal.pdf): the client, its active group
  -- (the latest it joined) and that group's active members.
  PERFORM interno.fsesion();
  SELECT g.id, g.nombre, g.horapago,
         -- The members as the group's list names them (sintegrantesgrupo), read here in the same query.
         (SELECT string_agg(m.numero::text || '. ' || btrim(k.clave) || ' '
                            || CASE WHEN k.tipopersona = 2 THEN btrim(k.razonsocial)
                                    ELSE concat_ws(' ', nullif(btrim(k.paterno), ''), nullif(btrim(k.materno), ''),
                                                   nullif(btrim(k.nombre), '')) END,
                            '; ' ORDER BY m.numero, m.id)
            FROM integrante m JOIN cliente k ON k.id = m.cliente
           WHERE m.grupo = g.id AND m.activo = 1)
    INTO v_grupo, v_nombre, v_hora, v_integrantes
    FROM (SELECT i.grupo FROM integrante i WHERE i.cliente = p_cliente AND i.activo = 1 ORDER BY i.id DESC LIMIT 1) i
    -- The group by its key, not by hashing every group.
    JOIN LATERAL (SELECT g.id, g.nombre, g.horapago FROM grupo g WHERE g.id = i.grupo OFFSET 0) g ON true;
  RETURN QUERY
  SELECT f.fdf
    FROM interno.fforma(
           p_cliente, p_sucursal,
           ARRAY['grupo', 'nombregrupo', 'horapago', 'integrantes'],
           ARRAY[v_grupo::text, v_nombre, v_hora, coalesce(v_integrantes, 'SIN GRUPO ACTIVO')]) f;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el cliente %', coalesce(p_cliente::text, '(sin número)');
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION public.fautorizacionburo(p_cliente integer, p_sucursal integer)
RETURNS TABLE (fdf text) LANGUAGE plpgsql STABLE SET enable_seqscan = off AS $$
BEGIN
  -- The FDF text of the credit-bureau authorisation (buro.pdf).
  PERFORM interno.fsesion();
  RETURN QUERY SELECT f.fdf FROM interno.fforma(p_cliente, p_sucursal) f;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el cliente %', coalesce(p_cliente::text, '(sin número)');
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION public.fverificaciondomicilio(p_cliente integer, p_sucursal integer)
RETURNS TABLE (fdf text) LANGUAGE plpgsql STABLE SET enable_seqscan = off AS $$
BEGIN
  -- The FDF text of the address verification (verificaciondomicilio.pdf): the address with its
  -- cross streets, reference, kind of dwelling and time living there.
  PERFORM interno.fsesion();
  RETURN QUERY
  SELECT f.fdf
    FROM cliente c
    LEFT JOIN public.tipovivienda v ON v.id = c.tipovivienda
    CROSS JOIN LATERAL interno.fforma(
      c.id, p_sucursal,
      ARRAY['entrecalles', 'referencia', 'tiempovivienda', 'tipovivienda', 'horariodomicilio'],
      ARRAY[btrim(c.entrecalles), btrim(c.referencia), btrim(c.tiempovivienda),
            v.descripcion::text, btrim(c.horariodomicilio)]) f
   WHERE c.id = p_cliente;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el cliente %', coalesce(p_cliente::text, '(sin número)');
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION public.fvisitaocular(p_cliente integer, p_sucursal integer)
RETURNS TABLE (fdf text) LANGUAGE plpgsql STABLE SET enable_seqscan = off AS $$
BEGIN
  -- The FDF text of the site visit (visitaocular.pdf): the client's address and its work.
  PERFORM interno.fsesion();
  RETURN QUERY
  SELECT f.fdf
    FROM cliente c
    LEFT JOIN LATERAL (SELECT o.nombreocupacion FROM public.ocupacion o WHERE o.ocupacionid = c.ocupacion OFFSET 0) o
      ON true
    LEFT JOIN LATERAL (SELECT em.nombreempresa FROM empresa em WHERE em.empresaid = c.empresa OFFSET 0) em ON true
    CROSS JOIN LATERAL interno.fforma(
      c.id, p_sucursal,
      ARRAY['ocupacion', 'empresa', 'puesto', 'horariotrabajo', 'negociopropio'],
      ARRAY[o.nombreocupacion::text, em.nombreempresa::text, btrim(c.puesto), btrim(c.horariotrabajo),
            CASE WHEN c.negociopropio = 1 THEN 'SÍ' ELSE 'NO' END]) f
   WHERE c.id = p_cliente;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el cliente %', coalesce(p_cliente::text, '(sin número)');
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fidenposicion(p_tabla text, p_posicion integer) RETURNS integer
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_id integer;
BEGIN
  -- The id at a position of a catalogue in id order (1 the first); NULL for 0 and -1 (every id),
  -- 0 (no id) past the last.
  IF coalesce(p_posicion, 0) <= 0 THEN
    RETURN NULL;
  END IF;
  EXECUTE format('SELECT id FROM public.%I ORDER BY id OFFSET $1 LIMIT 1', p_tabla) INTO v_id USING p_posicion - 1;
  RETURN coalesce(v_id, 0);
END;
$$;

CREATE OR REPLACE FUNCTION public.rabrclientes(p_sucursal integer, p_fechaini text, p_fechafin text, p_tipo integer,
                                               p_estatus integer, p_promotor text)
RETURNS TABLE (clave text, nombre text, direccion text, fecha date, tipo text, estatus text, promotor text)
LANGUAGE plpgsql STABLE SET join_collapse_limit = 1 AS $$
DECLARE
  v_desde date := interno.fleefecha(p_fechaini, 'fecha inicial', 'AAAA-MM-DD');
  v_hasta date := interno.fleefecha(p_fechafin, 'fecha final', 'AAAA-MM-DD');
  v_tipo integer := interno.fidenposicion('tipocliente', p_tipo);
  v_estatus integer := interno.fidenposicion('estatuscliente', p_estatus);
  v_promotor text := interno.fseriefiltro(p_promotor);
  v_sucursal integer := coalesce(p_sucursal, 0);
  v_esquemas text[];
  v_partes text[] := '{}';
  v_esquema text;
BEGIN
  -- The additions, removals, re-entries and rejections of client files dated between two dates,
  -- both included, from the status history: one row per change, by date and key. Type and status
  -- are positions of their catalogues in id order (0 or -1: all); promoter "" or "<TODOS>": all;
  -- branch 0: every branch. The query is planned on every call: each branch's joins are taken in
  -- the order written (the changes of the dates first, then their files by key, then the
  -- catalogues), which spares the planner a search of every order that cost more than the reading.
  PERFORM interno.fsesion();
  PERFORM interno.frangofechas(v_desde, v_hasta);
  IF v_sucursal = 0 THEN
    SELECT array_agg(DISTINCT e) INTO v_esquemas
      FROM (SELECT interno.fesquemaactual() AS e
            UNION
            SELECT r.esquema FROM interno.fsucursalesregistradas() r
             WHERE r.esquema IN (SELECT interno.fesquemassucursal())) x;
  ELSE
    v_esquemas := ARRAY[interno.fesquemadesucursal(v_sucursal)];
  END IF;
  FOREACH v_esquema IN ARRAY v_esquemas LOOP
    IF to_regclass(format('%I.clienteestatus', v_esquema)) IS NOT NULL THEN
      v_partes := v_partes || format($q$
        SELECT btrim(c.clave)::text AS clave,
               CASE WHEN c.tipopersona = 2 THEN btrim(c.razonsocial)::text
                    ELSE c.paterno || ' ' || c.materno || ' ' || c.nombre END AS nombre,
               interno.fdomicilio(c.calle, c.noexterior, c.nointerior, o.nombrecolonia, m.nombremunicipio,
                                  e.nombreestado, coalesce(nullif(c.cp, 0), o.codigopostal)) AS direccion,
               h.fecha, t.descripcion::text AS tipo, s.descripcion::text AS estatus,
               btrim(c.promotor)::text AS promotor, h.id
          FROM %1$I.clienteestatus h
          JOIN %1$I.cliente c ON c.id = h.cliente
          JOIN public.tipocliente t ON t.id = c.tipocliente
          JOIN public.estatuscliente s ON s.id = h.estatus
          LEFT JOIN %1$I.colonia o ON o.coloniaid = c.colonia
          LEFT JOIN %1$I.municipio m ON m.municipioid = c.municipio
          LEFT JOIN public.estado e ON e.estadoid = c.estado
         WHERE h.fecha BETWEEN $1 AND $2 AND h.estatus <> 1
           AND ($3 IS NULL OR c.tipocliente = $3) AND ($4 IS NULL OR h.estatus = $4)
           AND ($5 = '' OR btrim(c.promotor) = $5) AND ($6 = 0 OR c.sucursal = $6)$q$, v_esquema);
    END IF;
  END LOOP;
  IF cardinality(v_partes) = 0 OR v_hasta < v_desde THEN
    RETURN;
  END IF;
  RETURN QUERY EXECUTE
    'SELECT r.clave, r.nombre, r.direccion, r.fecha, r.tipo, r.estatus, r.promotor FROM ('
    || array_to_string(v_partes, ' UNION ALL ') || ') r ORDER BY r.fecha, r.clave, r.id'
    USING v_desde, v_hasta, v_tipo, v_estatus, v_promotor, v_sucursal;
END;
$$;
