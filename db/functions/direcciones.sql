-- Addresses: the states (shared), the municipalities, colonias and localities of each branch, and
-- the occupations. Municipalities and colonias have two families of writers: the one whose name
-- ends in "c" writes the catalogue of every branch under one id, the plain one only the branch of
-- the session (the first branch schema on the search path).

-- Reads ---------------------------------------------------------------------------------------

CREATE OR REPLACE FUNCTION public.sestado(p_id integer)
RETURNS TABLE (estadoid integer, clave varchar, nombreestado varchar)
LANGUAGE sql STABLE AS $$
  -- One state by id, or every state (null) in id order.
  SELECT interno.fsesion();
  SELECT e.estadoid, e.clave, e.nombreestado
    FROM estado e
   WHERE p_id IS NULL OR e.estadoid = p_id
   ORDER BY e.estadoid;
$$;

-- The file of a client reads these on every opening: PL/pgSQL keeps their plans for the session.
CREATE OR REPLACE FUNCTION public.smunicipio(p_estado integer)
RETURNS TABLE (municipioid integer, estadoid integer, nombremunicipio varchar)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The municipalities of one state, or of every state (null), in id order.
  PERFORM interno.fsesion();
  IF p_estado IS NULL THEN
    RETURN QUERY SELECT m.municipioid, m.estadoid, m.nombremunicipio FROM municipio m ORDER BY m.municipioid;
  ELSE
    RETURN QUERY SELECT m.municipioid, m.estadoid, m.nombremunicipio FROM municipio m
                  WHERE m.estadoid = p_estado ORDER BY m.municipioid;
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION public.scolonia(p_municipio integer)
RETURNS TABLE (coloniaid integer, tipo integer, municipioid integer, nombrecolonia varchar, codigopostal integer)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The colonias of one municipality, or of every municipality (null), in id order.
  PERFORM interno.fsesion();
  IF p_municipio IS NULL THEN
    RETURN QUERY SELECT c.coloniaid, c.tipo, c.municipioid, c.nombrecolonia, c.codigopostal FROM colonia c
                  ORDER BY c.coloniaid;
  ELSE
    RETURN QUERY SELECT c.coloniaid, c.tipo, c.municipioid, c.nombrecolonia, c.codigopostal FROM colonia c
                  WHERE c.municipioid = p_municipio ORDER BY c.coloniaid;
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION public.slocalidad(p_id integer)
RETURNS TABLE (localidadid integer, estadoid integer, municipioid integer, clave varchar,
               nombrelocalidad varchar, ambito integer)
LANGUAGE sql STABLE AS $$
  -- One locality by id, or every locality of the branch (null) in id order.
  SELECT interno.fsesion();
  SELECT l.localidadid, l.estadoid, l.municipioid, l.clave, l.nombrelocalidad, l.ambito
    FROM localidad l
   WHERE p_id IS NULL OR l.localidadid = p_id
   ORDER BY l.localidadid;
$$;

CREATE OR REPLACE FUNCTION public.socupacion(p_id integer)
RETURNS TABLE (ocupacionid integer, personaid integer, nivelriesgo integer, nombreocupacion varchar)
LANGUAGE sql STABLE AS $$
  -- One occupation by id, or every occupation (null) in id order.
  SELECT interno.fsesion();
  SELECT o.ocupacionid, o.personaid, o.nivelriesgo, o.nombreocupacion
    FROM ocupacion o
   WHERE p_id IS NULL OR o.ocupacionid = p_id
   ORDER BY o.ocupacionid;
$$;

-- Checks shared by the writers ---------------------------------------------------------------

CREATE OR REPLACE FUNCTION interno.fvalidamunicipio(p_estado integer, p_nombre text)
RETURNS varchar LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_nombre varchar := btrim(coalesce(p_nombre, ''));
BEGIN
  -- Checks a municipality's state and name (within the column's width); returns the name.
  PERFORM interno.flargo(v_nombre, 'el nombre del municipio', 80);
  IF coalesce(p_estado, 0) <= 0 THEN
    RAISE EXCEPTION 'No ha especificado el Estado';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM public.estado e WHERE e.estadoid = p_estado) THEN
    RAISE EXCEPTION 'El estado % no existe en el catálogo de estados', p_estado;
  END IF;
  IF v_nombre = '' THEN
    RAISE EXCEPTION 'No ha especificado el Nombre del Municipio';
  END IF;
  RETURN v_nombre;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fvalidacolonia(p_municipio integer, p_nombre text, p_cp integer)
RETURNS varchar LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_nombre varchar := btrim(coalesce(p_nombre, ''));
BEGIN
  -- Checks a colonia's municipality (in the session's branch), postal code and name (within the
  -- column's width); returns the name.
  PERFORM interno.flargo(v_nombre, 'el nombre de la colonia', 80);
  IF coalesce(p_municipio, 0) <= 0 THEN
    RAISE EXCEPTION 'No ha especificado el Municipio';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM municipio m WHERE m.municipioid = p_municipio) THEN
    RAISE EXCEPTION 'El municipio % no existe en el catálogo de la sucursal', p_municipio;
  END IF;
  IF coalesce(p_cp, 0) <= 0 THEN
    RAISE EXCEPTION 'No ha especificado el C.P.';
  END IF;
  IF p_cp > 99999 THEN
    RAISE EXCEPTION 'El C.P. % no es válido: tiene más de cinco dígitos', p_cp;
  END IF;
  IF v_nombre = '' THEN
    RAISE EXCEPTION 'No ha especificado el Nombre de la Colonia';
  END IF;
  RETURN v_nombre;
END;
$$;

-- Municipalities ------------------------------------------------------------------------------

CREATE OR REPLACE FUNCTION public.imunicipio(p_estado integer, p_nombre text)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_nombre varchar := interno.fvalidamunicipio(p_estado, p_nombre);
  v_id integer;
BEGIN
  -- Adds a municipality to the catalogue of the session's branch only.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['nombre'], ARRAY[p_nombre]);
  INSERT INTO municipio (estadoid, nombremunicipio) VALUES (p_estado, v_nombre)
  RETURNING municipioid INTO v_id;
  RETURN v_id;
END;
$$;

CREATE OR REPLACE FUNCTION public.imunicipioc(p_estado integer, p_nombre text)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_nombre varchar := interno.fvalidamunicipio(p_estado, p_nombre);
  v_id integer := nextval('public.municipio_id_seq');
  v_esquema text;
BEGIN
  -- Adds a municipality to the catalogue of every branch, under the same id in each.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['nombre'], ARRAY[p_nombre]);
  FOR v_esquema IN SELECT interno.fesquemassucursal() LOOP
    EXECUTE format('INSERT INTO %I.municipio (municipioid, estadoid, nombremunicipio) VALUES ($1, $2, $3)',
                   v_esquema)
      USING v_id, p_estado, v_nombre;
  END LOOP;
  RETURN v_id;
END;
$$;

CREATE OR REPLACE FUNCTION public.umunicipio(p_id integer, p_estado integer, p_nombre text)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_nombre varchar := interno.fvalidamunicipio(p_estado, p_nombre);
BEGIN
  -- Changes a municipality in the catalogue of the session's branch only.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['nombre'], ARRAY[p_nombre]);
  PERFORM interno.fnonulos(ARRAY['el municipio'], ARRAY[p_id IS NULL]);
  UPDATE municipio m SET estadoid = p_estado, nombremunicipio = v_nombre WHERE m.municipioid = p_id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'El municipio % no existe en el catálogo de la sucursal', p_id;
  END IF;
  RETURN p_id;
END;
$$;

CREATE OR REPLACE FUNCTION public.umunicipioc(p_id integer, p_estado integer, p_nombre text)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_nombre varchar := interno.fvalidamunicipio(p_estado, p_nombre);
  v_esquema text;
BEGIN
  -- Changes a municipality in the catalogue of every branch; a branch that lacks it receives it.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['nombre'], ARRAY[p_nombre]);
  PERFORM interno.fnonulos(ARRAY['el municipio'], ARRAY[p_id IS NULL]);
  IF NOT EXISTS (SELECT 1 FROM municipio m WHERE m.municipioid = p_id) THEN
    RAISE EXCEPTION 'El municipio % no existe en el catálogo de la sucursal', p_id;
  END IF;
  FOR v_esquema IN SELECT interno.fesquemassucursal() LOOP
    EXECUTE format('INSERT INTO %I.municipio AS m (municipioid, estadoid, nombremunicipio) VALUES ($1, $2, $3)
                    ON CONFLICT (municipioid) DO UPDATE SET estadoid = EXCLUDED.estadoid,
                                                            nombremunicipio = EXCLUDED.nombremunicipio',
                   v_esquema)
      USING p_id, p_estado, v_nombre;
  END LOOP;
  RETURN p_id;
END;
$$;

-- Colonias ------------------------------------------------------------------------------------

CREATE OR REPLACE FUNCTION public.icolonia(p_tipo integer, p_municipio integer, p_nombre text, p_cp integer)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_nombre varchar;
  v_id integer;
BEGIN
  -- Adds a colonia to the catalogue of the session's branch only.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['nombre'], ARRAY[p_nombre]);
  v_nombre := interno.fvalidacolonia(p_municipio, p_nombre, p_cp);
  INSERT INTO colonia (tipo, municipioid, nombrecolonia, codigopostal)
  VALUES (coalesce(p_tipo, 9), p_municipio, v_nombre, p_cp)
  RETURNING coloniaid INTO v_id;
  RETURN v_id;
END;
$$;

CREATE OR REPLACE FUNCTION public.icoloniac(p_tipo integer, p_municipio integer, p_nombre text, p_cp integer)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_nombre varchar;
  v_id integer;
  v_esquema text;
BEGIN
  -- Adds a colonia, under one id, to the catalogue of every branch that has its municipality.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['nombre'], ARRAY[p_nombre]);
  v_nombre := interno.fvalidacolonia(p_municipio, p_nombre, p_cp);
  v_id := nextval('public.colonia_id_seq');
  FOR v_esquema IN SELECT interno.fesquemassucursal() LOOP
    EXECUTE format('INSERT INTO %1$I.colonia (coloniaid, tipo, municipioid, nombrecolonia, codigopostal)
                    SELECT $1, $2, $3, $4, $5
                     WHERE EXISTS (SELECT 1 FROM %1$I.municipio m WHERE m.municipioid = $3)',
                   v_esquema)
      USING v_id, coalesce(p_tipo, 9), p_municipio, v_nombre, p_cp;
  END LOOP;
  RETURN v_id;
END;
$$;

CREATE OR REPLACE FUNCTION public.ucolonia(p_id integer, p_tipo integer, p_municipio integer, p_nombre text,
                                           p_cp integer)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_nombre varchar;
BEGIN
  -- Changes a colonia in the catalogue of the session's branch only.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['nombre'], ARRAY[p_nombre]);
  v_nombre := interno.fvalidacolonia(p_municipio, p_nombre, p_cp);
  PERFORM interno.fnonulos(ARRAY['la colonia'], ARRAY[p_id IS NULL]);
  UPDATE colonia c
     SET tipo = coalesce(p_tipo, 9), municipioid = p_municipio, nombrecolonia = v_nombre, codigopostal = p_cp
   WHERE c.coloniaid = p_id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'La colonia % no existe en el catálogo de la sucursal', p_id;
  END IF;
  RETURN p_id;
END;
$$;

CREATE OR REPLACE FUNCTION public.ucoloniac(p_id integer, p_tipo integer, p_municipio integer, p_nombre text,
                                            p_cp integer)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_nombre varchar;
  v_esquema text;
BEGIN
  -- Changes a colonia in the catalogue of every branch that has its municipality; such a branch
  -- that lacks the colonia receives it.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['nombre'], ARRAY[p_nombre]);
  v_nombre := interno.fvalidacolonia(p_municipio, p_nombre, p_cp);
  PERFORM interno.fnonulos(ARRAY['la colonia'], ARRAY[p_id IS NULL]);
  IF NOT EXISTS (SELECT 1 FROM colonia c WHERE c.coloniaid = p_id) THEN
    RAISE EXCEPTION 'La colonia % no existe en el catálogo de la sucursal', p_id;
  END IF;
  FOR v_esquema IN SELECT interno.fesquemassucursal() LOOP
    EXECUTE format('INSERT INTO %1$I.colonia AS c (coloniaid, tipo, municipioid, nombrecolonia, codigopostal)
                    SELECT $1, $2, $3, $4, $5
                     WHERE EXISTS (SELECT 1 FROM %1$I.municipio m WHERE m.municipioid = $3)
                    ON CONFLICT (coloniaid) DO UPDATE SET tipo = EXCLUDED.tipo, municipioid = EXCLUDED.municipioid,
                                                          nombrecolonia = EXCLUDED.nombrecolonia,
                                                          codigopostal = EXCLUDED.codigopostal',
                   v_esquema)
      USING p_id, coalesce(p_tipo, 9), p_municipio, v_nombre, p_cp;
  END LOOP;
  RETURN p_id;
END;
$$;

-- Rows still in use are not removed -----------------------------------------------------------

CREATE OR REPLACE FUNCTION public.tgestadoenuso()
RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
  v_esquema text;
  v_usado boolean;
BEGIN
  -- Refuses to remove a state that the municipalities of some branch belong to.
  FOR v_esquema IN SELECT interno.fesquemassucursal() LOOP
    EXECUTE format('SELECT EXISTS (SELECT 1 FROM %I.municipio m WHERE m.estadoid = $1)', v_esquema)
      INTO v_usado USING OLD.estadoid;
    IF v_usado THEN
      RAISE EXCEPTION 'No se puede eliminar el estado %: tiene municipios registrados (sucursal %)',
        OLD.nombreestado, upper(v_esquema);
    END IF;
  END LOOP;
  RETURN OLD;
END;
$$;

CREATE OR REPLACE TRIGGER estado_en_uso BEFORE DELETE ON public.estado
  FOR EACH ROW EXECUTE FUNCTION public.tgestadoenuso();

CREATE OR REPLACE FUNCTION public.tgmunicipioenuso()
RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
  v_que text;
BEGIN
  -- Refuses to remove a municipality that colonias, localities or companies of its branch name.
  EXECUTE format('SELECT CASE WHEN EXISTS (SELECT 1 FROM %1$I.colonia WHERE municipioid = $1) THEN ''colonias''
                              WHEN EXISTS (SELECT 1 FROM %1$I.localidad WHERE municipioid = $1) THEN ''localidades''
                              WHEN EXISTS (SELECT 1 FROM %1$I.empresa WHERE municipioid = $1) THEN ''empresas''
                          END', TG_TABLE_SCHEMA)
    INTO v_que USING OLD.municipioid;
  IF v_que IS NOT NULL THEN
    RAISE EXCEPTION 'No se puede eliminar el municipio %: tiene % registradas', OLD.nombremunicipio, v_que;
  END IF;
  RETURN OLD;
END;
$$;

CREATE OR REPLACE FUNCTION public.tgcoloniaenuso()
RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
  v_usado boolean;
BEGIN
  -- Refuses to remove a colonia that companies of its branch are located in.
  EXECUTE format('SELECT EXISTS (SELECT 1 FROM %I.empresa WHERE coloniaid = $1)', TG_TABLE_SCHEMA)
    INTO v_usado USING OLD.coloniaid;
  IF v_usado THEN
    RAISE EXCEPTION 'No se puede eliminar la colonia %: hay empresas registradas en ella', OLD.nombrecolonia;
  END IF;
  RETURN OLD;
END;
$$;
