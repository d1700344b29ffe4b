-- The notice board: notices attached to clients, in force until their validity date.

CREATE OR REPLACE FUNCTION interno.fvalidatablon(p_sucursal integer, p_serie text, p_cliente integer,
                                                 p_fecha date, p_texto text, p_vigencia integer,
                                                 p_fechavigencia date) RETURNS void
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- Refuses a notice without branch, promoter, existing client or text, or one in force
  -- without a validity date that follows the notice's date.
  IF coalesce(p_sucursal, 0) <= 0 THEN
    RAISE EXCEPTION 'No ha especificado la sucursal';
  END IF;
  PERFORM interno.fsucursaldesesion(p_sucursal);
  IF coalesce(btrim(p_serie), '') = '' THEN
    RAISE EXCEPTION 'No ha especificado la serie';
  END IF;
  IF coalesce(p_cliente, 0) <= 0 THEN
    RAISE EXCEPTION 'No ha especificado el cliente';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM cliente WHERE id = p_cliente) THEN
    RAISE EXCEPTION 'El cliente % no existe', p_cliente;
  END IF;
  IF coalesce(btrim(p_texto), '') = '' THEN
    RAISE EXCEPTION 'No ha especificado el texto del aviso';
  END IF;
  IF p_vigencia IS NULL OR p_vigencia NOT IN (0, 1) THEN
    RAISE EXCEPTION 'La vigencia del aviso debe ser 1 (vigente) o 0 (no vigente)';
  END IF;
  IF p_vigencia = 1 AND p_fechavigencia IS NULL THEN
    RAISE EXCEPTION 'No ha especificado la fecha de vigencia del aviso';
  END IF;
  IF p_vigencia = 1 AND p_fechavigencia < p_fecha THEN
    RAISE EXCEPTION 'La fecha de vigencia (%) no puede ser anterior a la fecha del aviso (%)',
      to_char(p_fechavigencia, 'DD/MM/YYYY'), to_char(p_fecha, 'DD/MM/YYYY');
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION public.itablon(p_sucursal integer, p_serie text, p_cliente integer, p_fecha text,
                                          p_texto text, p_vigencia integer, p_fechavigencia text)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_fecha date;
  v_fechavigencia date;
  v_id integer;
BEGIN
  -- Posts a notice for a client.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(
    ARRAY['serie', 'fecha', 'texto', 'fechavigencia'],
    ARRAY[p_serie, p_fecha, p_texto, p_fechavigencia]);
  v_fecha := interno.fleefecha(p_fecha, 'fecha del aviso', 'AAAA-MM-DD', true);
  v_fechavigencia := interno.fleefecha(p_fechavigencia, 'fecha de vigencia', 'AAAA-MM-DD', true);
  PERFORM interno.fseriepropia(p_serie, '{}', 'registrar avisos', false);
  PERFORM interno.flargo(p_texto, 'el texto del aviso', 255);
  PERFORM interno.fvalidatablon(p_sucursal, p_serie, p_cliente, v_fecha, p_texto, p_vigencia, v_fechavigencia);
  INSERT INTO tablon (sucursal, serie, cliente, fecha, texto, vigencia, fechavigencia)
  VALUES (p_sucursal, p_serie, p_cliente, v_fecha, p_texto, p_vigencia, v_fechavigencia)
  RETURNING id INTO v_id;
  RETURN v_id;
EXCEPTION
  WHEN string_data_right_truncation THEN
    RAISE EXCEPTION 'El aviso es más largo de lo permitido: %', SQLERRM;
END;
$$;

CREATE OR REPLACE FUNCTION public.utablon(p_id integer, p_sucursal integer, p_serie text, p_cliente integer,
                                          p_fecha text, p_texto text, p_vigencia integer, p_fechavigencia text)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_fecha date;
  v_fechavigencia date;
BEGIN
  -- Changes a notice (a notice taken out of force keeps its dates).
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(
    ARRAY['serie', 'fecha', 'texto', 'fechavigencia'],
    ARRAY[p_serie, p_fecha, p_texto, p_fechavigencia]);
  v_fecha := interno.fleefecha(p_fecha, 'fecha del aviso', 'AAAA-MM-DD', true);
  v_fechavigencia := interno.fleefecha(p_fechavigencia, 'fecha de vigencia', 'AAAA-MM-DD', true);
  PERFORM interno.fnonulos(ARRAY['el aviso'], ARRAY[p_id IS NULL]);
  PERFORM interno.fseriepropia(p_serie, '{}', 'modificar avisos', false);
  PERFORM interno.flargo(p_texto, 'el texto del aviso', 255);
  PERFORM interno.fvalidatablon(p_sucursal, p_serie, p_cliente, v_fecha, p_texto, p_vigencia, v_fechavigencia);
  UPDATE tablon SET sucursal = p_sucursal, serie = p_serie, cliente = p_cliente, fecha = v_fecha,
                    texto = p_texto, vigencia = p_vigencia, fechavigencia = v_fechavigencia
   WHERE id = p_id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'El aviso % no existe', p_id;
  END IF;
  RETURN p_id;
EXCEPTION
  WHEN string_data_right_truncation THEN
    RAISE EXCEPTION 'El aviso es más largo de lo permitido: %', SQLERRM;
END;
$$;

CREATE OR REPLACE FUNCTION public.stablon(p_id integer)
RETURNS TABLE (id integer, sucursal integer, serie varchar, cliente integer, fecha date, texto varchar,
               vigencia integer, fechavigencia date)
LANGUAGE sql STABLE AS $$
  -- One notice by id, or every notice (null) in id order: for the notice board's module, nothing
  -- for the others (the cash desk and the collections read a client's notices with ftablon).
  SELECT interno.fsesion();
  SELECT t.id, t.sucursal, t.serie, t.cliente, t.fecha, t.texto, t.vigencia, t.fechavigencia
    FROM tablon t
   WHERE (p_id IS NULL OR t.id = p_id) AND interno.fvedatosde('{itablon}')
   ORDER BY t.id;
$$;

CREATE OR REPLACE FUNCTION public.ftablon(p_cliente integer)
RETURNS TABLE (id integer, serie varchar, fecha date, texto varchar, fechavencimiento date, vigente text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- A client's notices, newest first, with their status: VIGENTE while in force and not past
  -- their validity date, VENCIDO once past it, CANCELADO when taken out of force. PL/pgSQL, as
  -- the cash desk asks for them on every client it opens: the session keeps the plan.
  PERFORM interno.fsesion();
  RETURN QUERY
    SELECT t.id, t.serie, t.fecha, t.texto, t.fechavigencia,
           CASE WHEN t.vigencia = 0 THEN 'CANCELADO'
                WHEN t.fechavigencia >= current_date THEN 'VIGENTE'
                ELSE 'VENCIDO' END
      FROM tablon t
     WHERE t.cliente = p_cliente
     ORDER BY t.fecha DESC NULLS LAST, t.id DESC;
END;
$$;
