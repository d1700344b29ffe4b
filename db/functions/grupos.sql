-- Borrower groups and their members.

CREATE OR REPLACE FUNCTION interno.fvalidagrupo(p_id integer, p_sucursal integer, p_nombre text,
                                                p_integrantes integer, p_horapago text) RETURNS void
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- Refuses a group without branch, name, members or a payment hour of the day (HH:MM), or with
  -- the name of another group.
  IF coalesce(p_sucursal, 0) < 1 THEN
    RAISE EXCEPTION 'No ha especificado la Sucursal';
  END IF;
  PERFORM interno.fsucursaldesesion(p_sucursal);
  IF coalesce(btrim(p_nombre), '') = '' THEN
    RAISE EXCEPTION 'No ha especificado el Nombre del Grupo';
  END IF;
  IF coalesce(btrim(p_horapago), '') = '' THEN
    RAISE EXCEPTION 'No ha especificado la Hora de Pago';
  END IF;
  IF btrim(p_horapago) !~ '^([01]?[0-9]|2[0-3]):[0-5][0-9]$' THEN
    RAISE EXCEPTION 'La hora de pago "%" no es una hora válida: escríbala como HH:MM, de 00:00 a 23:59', btrim(p_horapago);
  END IF;
  IF coalesce(p_integrantes, 0) < 1 THEN
    RAISE EXCEPTION 'El grupo no tiene integrantes: agregue al menos uno con "Nuevo"';
  END IF;
  IF EXISTS (SELECT 1 FROM grupo WHERE upper(btrim(nombre)) = upper(btrim(p_nombre)) AND id <> coalesce(p_id, 0)) THEN
    RAISE EXCEPTION 'Ya existe un grupo con el nombre %', btrim(p_nombre);
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fvalidaintegrante(p_cliente integer, p_grupo integer, p_numero integer,
                                                     p_activo integer) RETURNS void
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- Refuses a member without an existing client and group, a number or a valid active mark.
  IF coalesce(p_cliente, 0) <= 0 THEN
    RAISE EXCEPTION 'No ha especificado el cliente del integrante';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM cliente WHERE id = p_cliente) THEN
    RAISE EXCEPTION 'El cliente % no existe', p_cliente;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM grupo WHERE id = p_grupo) THEN
    RAISE EXCEPTION 'El grupo % no existe', coalesce(p_grupo, 0);
  END IF;
  IF coalesce(p_numero, 0) <= 0 THEN
    RAISE EXCEPTION 'El número de integrante debe ser mayor que cero';
  END IF;
  IF p_activo IS NULL OR p_activo NOT IN (0, 1) THEN
    RAISE EXCEPTION 'El estatus del integrante debe ser 1 (activo) o 0 (inactivo)';
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION interno.funicointegrante(p_id integer, p_cliente integer, p_grupo integer,
                                                    p_activo integer) RETURNS void
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- Refuses a client active twice in one group (an inactive membership may stay beside a new one).
  IF p_activo = 1 AND EXISTS (SELECT 1 FROM integrante i
                               WHERE i.grupo = p_grupo AND i.cliente = p_cliente AND i.activo = 1
                                 AND i.id <> coalesce(p_id, 0)) THEN
    RAISE EXCEPTION 'El cliente % ya es integrante del grupo %',
      coalesce((SELECT nullif(btrim(c.clave), '') FROM cliente c WHERE c.id = p_cliente), p_cliente::text), p_grupo;
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION public.stipointegrante(p_id integer)
RETURNS TABLE (id integer, descripcion varchar) LANGUAGE sql STABLE AS $$
  -- Roles of a member within a group loan.
  SELECT interno.fsesion();
  SELECT e.id, e.descripcion FROM tipointegrante e WHERE p_id IS NULL OR e.id = p_id ORDER BY e.id;
$$;

CREATE OR REPLACE FUNCTION public.igrupo(p_sucursal integer, p_nombre text, p_integrantes integer, p_horapago text)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_id integer;
BEGIN
  -- Registers a borrower group, its name and hour as they were checked: without blanks around,
  -- the name in capitals whole (accents and Ñ too), as the group editor sends it.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['nombre', 'horapago'], ARRAY[p_nombre, p_horapago]);
  PERFORM interno.flargo(btrim(p_nombre), 'el nombre del grupo', 50), interno.flargo(btrim(p_horapago), 'la hora de pago', 5);
  PERFORM interno.fvalidagrupo(NULL, p_sucursal, p_nombre, p_integrantes, p_horapago);
  INSERT INTO grupo (sucursal, nombre, integrantes, horapago)
  VALUES (p_sucursal, interno.fmayusculas(btrim(p_nombre)), coalesce(p_integrantes, 0), btrim(p_horapago))
  RETURNING id INTO v_id;
  RETURN v_id;
EXCEPTION
  WHEN unique_violation THEN
    RAISE EXCEPTION 'Ya existe un grupo con el nombre %', btrim(p_nombre);
END;
$$;

CREATE OR REPLACE FUNCTION public.ugrupo(p_id integer, p_sucursal integer, p_nombre text, p_integrantes integer,
                                         p_horapago text)
RETURNS integer LANGUAGE plpgsql AS $$
BEGIN
  -- Changes a borrower group, its name and hour as they were checked: without blanks around,
  -- the name in capitals whole (accents and Ñ too), as the group editor sends it.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['nombre', 'horapago'], ARRAY[p_nombre, p_horapago]);
  PERFORM interno.fnonulos(ARRAY['el grupo'], ARRAY[p_id IS NULL]);
  PERFORM interno.flargo(btrim(p_nombre), 'el nombre del grupo', 50), interno.flargo(btrim(p_horapago), 'la hora de pago', 5);
  PERFORM interno.fvalidagrupo(p_id, p_sucursal, p_nombre, p_integrantes, p_horapago);
  UPDATE grupo SET sucursal = p_sucursal, nombre = interno.fmayusculas(btrim(p_nombre)),
                   integrantes = coalesce(p_integrantes, 0),
                   horapago = btrim(p_horapago)
   WHERE id = p_id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'El grupo % no existe', p_id;
  END IF;
  RETURN p_id;
EXCEPTION
  WHEN unique_violation THEN
    RAISE EXCEPTION 'Ya existe un grupo con el nombre %', btrim(p_nombre);
END;
$$;

CREATE OR REPLACE FUNCTION public.dgrupo(p_id integer)
RETURNS integer LANGUAGE plpgsql AS $$
BEGIN
  -- Removes a group with its member list; refused while other records (loans) still use it.
  PERFORM interno.fsesion();
  DELETE FROM grupo WHERE id = p_id;
  RETURN p_id;
END;
$$;

CREATE OR REPLACE FUNCTION public.sgrupo(p_id integer)
RETURNS TABLE (id integer, sucursal integer, nombre varchar, integrantes integer, horapago varchar)
LANGUAGE sql STABLE AS $$
  -- One group by id, or every group (null) in id order: for the modules that show groups (their
  -- list, the loan applications, the collections inquiry), nothing for the others.
  SELECT interno.fsesion();
  SELECT g.id, g.sucursal, g.nombre, g.integrantes, g.horapago FROM grupo g
   WHERE (p_id IS NULL OR g.id = p_id) AND interno.fvedatosde('{igrupo,sintegrantesgrupo,fgrupoxclave}')
   ORDER BY g.id;
$$;

CREATE OR REPLACE FUNCTION public.iintegrante(p_cliente integer, p_grupo integer, p_numero integer, p_activo integer)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_id integer;
BEGIN
  -- Adds a client to a group under a member number.
  PERFORM interno.fsesion();
  PERFORM interno.fvalidaintegrante(p_cliente, p_grupo, p_numero, p_activo);
  PERFORM interno.funicointegrante(NULL, p_cliente, p_grupo, p_activo);
  INSERT INTO integrante (cliente, grupo, numero, activo) VALUES (p_cliente, p_grupo, p_numero, p_activo)
  RETURNING id INTO v_id;
  RETURN v_id;
END;
$$;

CREATE OR REPLACE FUNCTION public.uintegrante(p_id integer, p_cliente integer, p_grupo integer, p_numero integer,
                                              p_activo integer)
RETURNS integer LANGUAGE plpgsql AS $$
BEGIN
  -- Changes a membership: its number or its active mark.
  PERFORM interno.fsesion();
  PERFORM interno.fvalidaintegrante(p_cliente, p_grupo, p_numero, p_activo);
  PERFORM interno.funicointegrante(p_id, p_cliente, p_grupo, p_activo);
  UPDATE integrante SET cliente = p_cliente, grupo = p_grupo, numero = p_numero, activo = p_activo
   WHERE id = p_id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'El integrante % no existe', p_id;
  END IF;
  RETURN p_id;
END;
$$;

CREATE OR REPLACE FUNCTION public.sintegrante(p_id integer)
RETURNS TABLE (id integer, cliente integer, grupo integer, numero integer, activo integer)
LANGUAGE sql STABLE AS $$
  -- One membership by id, or every membership (null) by group and number: for the modules that
  -- show a group's members, nothing for the others.
  SELECT interno.fsesion();
  SELECT i.id, i.cliente, i.grupo, i.numero, i.activo FROM integrante i
   WHERE (p_id IS NULL OR i.id = p_id) AND interno.fvedatosde('{sintegrantesgrupo}')
   ORDER BY i.grupo, i.numero, i.id;
$$;

CREATE OR REPLACE FUNCTION public.sintegrantesgrupo(p_grupo integer, p_soloactivos integer)
RETURNS TABLE (integranteid integer, numero integer, clave text, nombre text, activo integer)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The members of a group by number: all of them (0) or the active ones only (1), with the
  -- client's key and full name ("PATERNO MATERNO NOMBRE", a legal person's company name).
  PERFORM interno.fsesion();
  RETURN QUERY
  SELECT i.id, i.numero, btrim(c.clave)::text,
         CASE WHEN c.tipopersona = 2 THEN btrim(c.razonsocial)::text
              ELSE concat_ws(' ', nullif(btrim(c.paterno), ''), nullif(btrim(c.materno), ''),
                             nullif(btrim(c.nombre), '')) END,
         i.activo
    FROM integrante i JOIN cliente c ON c.id = i.cliente
   WHERE i.grupo = p_grupo AND (coalesce(p_soloactivos, 0) = 0 OR i.activo = 1)
   ORDER BY i.numero, i.id;
END;
$$;
