-- Money-laundering prevention: the risk levels, each client's level and the institution's
-- prevention parameters.

CREATE OR REPLACE FUNCTION public.snivelriesgo(p_id integer)
RETURNS TABLE (id integer, descripcion varchar) LANGUAGE sql STABLE AS $$
  -- Risk levels.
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
  -- The prevention parameters by id, or every row (null) in id order.
  SELECT p.id, p.claveorgano, p.nombreagente, p.paternoagente, p.maternoagente, p.rfcagente, p.curpagente,
         p.montousd, p.claveentidad
    FROM parametropld p
   WHERE p_id IS NULL OR p.id = p_id
   ORDER BY p.id;
$$;
