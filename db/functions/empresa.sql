-- Companies: the employers that the clients and guarantors of a branch name, with their address.

CREATE OR REPLACE FUNCTION interno.fvalidaempresa(p_estado integer, p_municipio integer, p_colonia integer,
                                                  p_nombre text, p_calle text, p_noexterior text)
RETURNS void LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_estado integer;
  v_municipio integer;
BEGIN
  -- Checks what a company needs and that its state, municipality and colonia belong together.
  IF coalesce(p_estado, 0) <= 0 THEN
    RAISE EXCEPTION 'No ha especificado el Estado';
  END IF;
  IF coalesce(p_municipio, 0) <= 0 THEN
    RAISE EXCEPTION 'No ha especificado el Municipio';
  END IF;
  IF coalesce(p_colonia, 0) <= 0 THEN
    RAISE EXCEPTION 'No ha especificado la Colonia';
  END IF;
  IF btrim(coalesce(p_nombre, '')) = '' THEN
    RAISE EXCEPTION 'No ha especificado el nombre del Empresa';
  END IF;
  IF btrim(coalesce(p_calle, '')) = '' THEN
    RAISE EXCEPTION 'No ha especificado la Calle';
  END IF;
  IF btrim(coalesce(p_noexterior, '')) = '' THEN
    RAISE EXCEPTION 'No ha especificado el No. Exterior';
  END IF;
  SELECT m.estadoid INTO v_estado FROM municipio m WHERE m.municipioid = p_municipio;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'El municipio % no existe en el catálogo de la sucursal', p_municipio;
  END IF;
  IF v_estado <> p_estado THEN
    RAISE EXCEPTION 'El municipio no pertenece al estado elegido: elija de nuevo el municipio y la colonia';
  END IF;
  SELECT c.municipioid INTO v_municipio FROM colonia c WHERE c.coloniaid = p_colonia;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'La colonia % no existe en el catálogo de la sucursal', p_colonia;
  END IF;
  IF v_municipio <> p_municipio THEN
    RAISE EXCEPTION 'La colonia no pertenece al municipio elegido: elija de nuevo la colonia';
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION public.iempresa(p_estado integer, p_municipio integer, p_colonia integer,
                                           p_nombre text, p_calle text, p_noexterior text, p_nointerior text,
                                           p_entrecalles text, p_referencia text, p_cp integer)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_id integer;
BEGIN
  -- Registers a company of the session's branch; texts longer than their columns are refused.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(
    ARRAY['nombre', 'calle', 'noexterior', 'nointerior', 'entrecalles', 'referencia'],
    ARRAY[p_nombre, p_calle, p_noexterior, p_nointerior, p_entrecalles, p_referencia]);
  PERFORM interno.flargos(ARRAY['el nombre de la empresa', 'la calle', 'el número exterior', 'el número interior',
                                'las entre calles', 'la referencia del domicilio'],
                          ARRAY[100, 80, 10, 10, 80, 80],
                          ARRAY[p_nombre, p_calle, p_noexterior, p_nointerior, p_entrecalles, p_referencia]);
  PERFORM interno.fvalidaempresa(p_estado, p_municipio, p_colonia, p_nombre, p_calle, p_noexterior);
  INSERT INTO empresa (estadoid, municipioid, coloniaid, nombreempresa, calle, noexterior, nointerior,
                       entrecalles, referencia, codigopostal)
  VALUES (p_estado, p_municipio, p_colonia, left(p_nombre, 100), left(p_calle, 80), left(p_noexterior, 10),
          left(coalesce(p_nointerior, ''), 10), left(coalesce(p_entrecalles, ''), 80),
          left(coalesce(p_referencia, ''), 80), coalesce(p_cp, 0))
  RETURNING empresaid INTO v_id;
  RETURN v_id;
END;
$$;

CREATE OR REPLACE FUNCTION public.uempresa(p_id integer, p_estado integer, p_municipio integer, p_colonia integer,
                                           p_nombre text, p_calle text, p_noexterior text, p_nointerior text,
                                           p_entrecalles text, p_referencia text, p_cp integer)
RETURNS integer LANGUAGE plpgsql AS $$
BEGIN
  -- Changes a company's name and address.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(
    ARRAY['nombre', 'calle', 'noexterior', 'nointerior', 'entrecalles', 'referencia'],
    ARRAY[p_nombre, p_calle, p_noexterior, p_nointerior, p_entrecalles, p_referencia]);
  PERFORM interno.fnonulos(ARRAY['la empresa'], ARRAY[p_id IS NULL]);
  PERFORM interno.flargos(ARRAY['el nombre de la empresa', 'la calle', 'el número exterior', 'el número interior',
                                'las entre calles', 'la referencia del domicilio'],
                          ARRAY[100, 80, 10, 10, 80, 80],
                          ARRAY[p_nombre, p_calle, p_noexterior, p_nointerior, p_entrecalles, p_referencia]);
  PERFORM interno.fvalidaempresa(p_estado, p_municipio, p_colonia, p_nombre, p_calle, p_noexterior);
  UPDATE empresa e
     SET estadoid = p_estado, municipioid = p_municipio, coloniaid = p_colonia,
         nombreempresa = left(p_nombre, 100), calle = left(p_calle, 80), noexterior = left(p_noexterior, 10),
         nointerior = left(coalesce(p_nointerior, ''), 10), entrecalles = left(coalesce(p_entrecalles, ''), 80),
         referencia = left(coalesce(p_referencia, ''), 80), codigopostal = coalesce(p_cp, 0)
   WHERE e.empresaid = p_id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'La empresa % no existe', p_id;
  END IF;
  RETURN p_id;
END;
$$;

CREATE OR REPLACE FUNCTION public.dempresa(p_id integer)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_nombre varchar;
BEGIN
  -- Removes a company that nobody names any longer.
  PERFORM interno.fsesion();
  DELETE FROM empresa e WHERE e.empresaid = p_id;
  RETURN p_id;
EXCEPTION WHEN foreign_key_violation THEN
  SELECT e.nombreempresa INTO v_nombre FROM empresa e WHERE e.empresaid = p_id;
  RAISE EXCEPTION 'No se puede eliminar la empresa %: hay clientes o avales que la tienen registrada', v_nombre;
END;
$$;

CREATE OR REPLACE FUNCTION public.sempresa(p_id integer)
RETURNS TABLE (empresaid integer, estadoid integer, municipioid integer, coloniaid integer,
               nombreempresa varchar, calle varchar, noexterior varchar, nointerior varchar,
               entrecalles varchar, referencia varchar, codigopostal integer)
LANGUAGE sql STABLE AS $$
  -- One company by id, or every company of the branch (null) in id order: for the modules that
  -- show companies (their list, the client files, the guarantors), nothing for the others.
  SELECT interno.fsesion();
  SELECT e.empresaid, e.estadoid, e.municipioid, e.coloniaid, e.nombreempresa, e.calle, e.noexterior,
         e.nointerior, e.entrecalles, e.referencia, e.codigopostal
    FROM empresa e
   WHERE (p_id IS NULL OR e.empresaid = p_id) AND interno.fvedatosde('{iempresa,icliente,iaval}')
   ORDER BY e.empresaid;
$$;
