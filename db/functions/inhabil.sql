-- Non-working days: the due dates of loan schedules move past them.

CREATE OR REPLACE FUNCTION public.iinhabil(p_sucursal integer, p_fecha text, p_concepto text)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_id integer;
  v_fecha date;
BEGIN
  -- Registers a non-working day of a branch; one per branch and date.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['fecha', 'concepto'], ARRAY[p_fecha, p_concepto]);
  v_fecha := interno.fleefecha(p_fecha, 'fecha del día inhábil');
  PERFORM interno.fnonulos(ARRAY['la sucursal', 'el concepto del día inhábil'], ARRAY[p_sucursal IS NULL, p_concepto IS NULL]);
  PERFORM interno.flargo(p_concepto, 'el concepto del día inhábil', 30);
  PERFORM interno.fsucursalexistente(p_sucursal);
  IF EXISTS (SELECT 1 FROM inhabil WHERE sucursal = p_sucursal AND fecha = v_fecha) THEN
    RAISE EXCEPTION 'El día % ya está registrado como inhábil en la sucursal', to_char(v_fecha, 'DD/MM/YYYY');
  END IF;
  INSERT INTO inhabil(sucursal, fecha, concepto) VALUES (p_sucursal, v_fecha, p_concepto)
  RETURNING id INTO v_id;
  RETURN v_id;
END;
$$;

CREATE OR REPLACE FUNCTION public.uinhabil(p_id integer, p_sucursal integer, p_fecha text, p_concepto text)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_fecha date;
BEGIN
  -- Changes a non-working day.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['fecha', 'concepto'], ARRAY[p_fecha, p_concepto]);
  v_fecha := interno.fleefecha(p_fecha, 'fecha del día inhábil');
  PERFORM interno.fnonulos(ARRAY['el día inhábil', 'la sucursal', 'el concepto del día inhábil'],
                           ARRAY[p_id IS NULL, p_sucursal IS NULL, p_concepto IS NULL]);
  PERFORM interno.flargo(p_concepto, 'el concepto del día inhábil', 30);
  PERFORM interno.fsucursalexistente(p_sucursal);
  IF EXISTS (SELECT 1 FROM inhabil WHERE sucursal = p_sucursal AND fecha = v_fecha AND id <> p_id) THEN
    RAISE EXCEPTION 'El día % ya está registrado como inhábil en la sucursal', to_char(v_fecha, 'DD/MM/YYYY');
  END IF;
  UPDATE inhabil SET sucursal = p_sucursal, fecha = v_fecha, concepto = p_concepto WHERE id = p_id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'El día inhábil % no existe', p_id;
  END IF;
  RETURN p_id;
END;
$$;

CREATE OR REPLACE FUNCTION public.dinhabil(p_id integer)
RETURNS integer LANGUAGE plpgsql AS $$
BEGIN
  -- Removes a non-working day.
  PERFORM interno.fsesion();
  DELETE FROM inhabil WHERE id = p_id;
  RETURN p_id;
END;
$$;

CREATE OR REPLACE FUNCTION public.sinhabil(p_id integer)
RETURNS TABLE (id integer, sucursal integer, fecha date, concepto varchar)
LANGUAGE sql STABLE AS $$
  -- One day by id, or every day (null) in date order.
  SELECT interno.fsesion();
  SELECT i.id, i.sucursal, i.fecha, i.concepto FROM inhabil i
   WHERE p_id IS NULL OR i.id = p_id
   ORDER BY i.fecha, i.sucursal;
$$;
