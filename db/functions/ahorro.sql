-- Savings: product classifications and contract statuses, the savings and investment products,
-- the contracts of the branch and their beneficiaries. Money enters and leaves contracts only
-- through the cash desk (caja.sql); these writers keep the contract's terms.
--
-- Contract statuses the rules rely on (public.estatuscontrato):
--   4 PENDIENTE DE DEPOSITO  an investment captured, waiting for its deposit -> 1 at the deposit, or 3
--   1 ACTIVO                 a savings contract from the start; an investment once funded
--   2 LIQUIDADO, 3 CANCELADO  (final)
-- Product classification 2 is the term investment: one deposit of the contract's amount funds it.

------------------------------------------------------------------------------------------------
-- Catalogues: one row by id, or every row (null) in id order.

CREATE OR REPLACE FUNCTION public.sclasificacionproducto(p_id integer)
RETURNS TABLE (clasificacionproductoid integer, descripcion varchar) LANGUAGE sql STABLE AS $$
  -- Classifications of the savings products.
  SELECT interno.fsesion();
  SELECT c.clasificacionproductoid, c.descripcion FROM clasificacionproducto c
   WHERE p_id IS NULL OR c.clasificacionproductoid = p_id ORDER BY 1;
$$;

CREATE OR REPLACE FUNCTION public.sestatuscontrato(p_id integer)
RETURNS TABLE (estatuscontratoid integer, descripcion varchar) LANGUAGE sql STABLE AS $$
  -- Statuses of the savings contracts.
  SELECT interno.fsesion();
  SELECT e.estatuscontratoid, e.descripcion FROM estatuscontrato e
   WHERE p_id IS NULL OR e.estatuscontratoid = p_id ORDER BY 1;
$$;

------------------------------------------------------------------------------------------------
-- Products. One row serves every branch, so the "c" writers are the only ones.

CREATE OR REPLACE FUNCTION interno.fhayesquemasucursal() RETURNS boolean
LANGUAGE sql STABLE AS $$
  -- Whether the session's path names a branch schema (whose chart of accounts can be asked).
  SELECT EXISTS (SELECT 1 FROM unnest(current_schemas(false)) s(nombre)
                  WHERE s.nombre::text IN (SELECT interno.fesquemassucursal()));
$$;

CREATE OR REPLACE FUNCTION interno.fvalidaproductop(
  p_clave text, p_cuentas text[], p_nombrescuenta text[], p_clasificacion integer, p_rendimiento text,
  p_descripcion text, p_tasainteres numeric, p_plazoinicial integer, p_plazofinal integer,
  p_montoinicial numeric, p_montofinal numeric, p_plazodefault integer) RETURNS void
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_i integer;
BEGIN
  -- What a savings product needs, in the order of the product editor's fields.
  IF p_clave = '' THEN
    RAISE EXCEPTION 'No ha especificado la clave del producto';
  ELSIF p_clave !~ '^[A-Z0-9]{1,4}$' THEN
    RAISE EXCEPTION 'La clave de producto "%" no es válida: hasta 4 letras o dígitos', interno.fcita(p_clave);
  ELSIF coalesce(p_clasificacion, 0) <= 0 THEN
    RAISE EXCEPTION 'No ha especificado la clasificación del producto';
  ELSIF NOT EXISTS (SELECT 1 FROM clasificacionproducto WHERE clasificacionproductoid = p_clasificacion) THEN
    RAISE EXCEPTION 'La clasificación % no existe', p_clasificacion;
  ELSIF p_descripcion = '' THEN
    RAISE EXCEPTION 'No ha especificado la descripción del producto';
  ELSIF p_rendimiento <> '' AND p_rendimiento <> p_clave
        AND NOT EXISTS (SELECT 1 FROM productop WHERE clave = p_rendimiento) THEN
    RAISE EXCEPTION 'El producto de rendimiento % no existe', p_rendimiento;
  ELSIF coalesce(p_tasainteres, 0) < 0 THEN
    RAISE EXCEPTION 'La tasa de interés no puede ser negativa';
  ELSIF least(p_plazoinicial, p_plazofinal, p_plazodefault) < 0 THEN
    RAISE EXCEPTION 'Los plazos no pueden ser negativos';
  ELSIF p_plazofinal > 0 AND p_plazofinal < p_plazoinicial THEN
    RAISE EXCEPTION 'El plazo final (%) no puede ser menor que el inicial (%)', p_plazofinal, p_plazoinicial;
  ELSIF least(p_montoinicial, p_montofinal) < 0 THEN
    RAISE EXCEPTION 'Los montos no pueden ser negativos';
  ELSIF p_montofinal > 0 AND p_montofinal < p_montoinicial THEN
    RAISE EXCEPTION 'El monto final (%) no puede ser menor que el inicial (%)', p_montofinal, p_montoinicial;
  ELSIF p_cuentas[1] = '' THEN
    RAISE EXCEPTION 'No ha especificado la Cuenta Pasivo del producto';
  END IF;
  -- Every account given must be a posting account of the branch's chart.
  IF interno.fhayesquemasucursal() THEN
    FOR v_i IN 1 .. array_length(p_cuentas, 1) LOOP
      CONTINUE WHEN p_cuentas[v_i] = '';
      BEGIN
        PERFORM interno.fcuentaafectable(p_cuentas[v_i]);
      EXCEPTION WHEN raise_exception THEN
        RAISE EXCEPTION '%: %', p_nombrescuenta[v_i], SQLERRM;
      END;
    END LOOP;
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fescribeproductop(
  p_alta boolean, p_clave text, p_ctapasivo text, p_ctaisr text, p_ctaide text, p_ctaintpagado text,
  p_ctaordendeudor text, p_ctaordenacreedor text, p_clasificacion integer, p_rendimiento text,
  p_descripcion text, p_manejasaldo integer, p_aceptadepositos integer, p_aceptaretiros integer,
  p_aplicaide integer, p_aplicaisr integer, p_manejacuentaorden integer, p_tasainteres numeric,
  p_plazoinicial integer, p_plazofinal integer, p_montoinicial numeric, p_montofinal numeric,
  p_plazodefault integer, p_retirorendimientomensual integer, p_ctaintdevengado text, p_ctaintdevnopagado text)
RETURNS text LANGUAGE plpgsql AS $$
DECLARE
  v_clave text := interno.fclave(coalesce(p_clave, ''));
  v_cuentas text[] := ARRAY[interno.fclave(coalesce(p_ctapasivo, '')), interno.fclave(coalesce(p_ctaisr, '')),
                            interno.fclave(coalesce(p_ctaide, '')), interno.fclave(coalesce(p_ctaintpagado, '')),
                            interno.fclave(coalesce(p_ctaordendeudor, '')), interno.fclave(coalesce(p_ctaordenacreedor, '')),
                            interno.fclave(coalesce(p_ctaintdevengado, '')), interno.fclave(coalesce(p_ctaintdevnopagado, ''))];
  v_rendimiento text := interno.fclave(coalesce(p_rendimiento, ''));
  v_descripcion text := upper(btrim(coalesce(p_descripcion, '')));
  v_tasa numeric := round(coalesce(p_tasainteres, 0), 4);
  v_minimo numeric := round(coalesce(p_montoinicial, 0), 2);
  v_maximo numeric := round(coalesce(p_montofinal, 0), 2);
  v_anterior productop;
BEGIN
  -- Inserts (p_alta) or changes a savings product; returns its key as stored.
  PERFORM interno.fmonto(p_montoinicial, 'el monto inicial', true), interno.fmonto(p_montofinal, 'el monto final', true);
  PERFORM interno.fvalidaproductop(v_clave, v_cuentas,
    ARRAY['Cuenta Pasivo', 'Cuenta ISR', 'Cuenta IDE', 'Cuenta Int. Pagado', 'Cuenta Orden Deudor',
          'Cuenta Orden Acredor', 'Cuenta Int. Devengado', 'Int. Dev. No Pagado'],
    p_clasificacion, v_rendimiento, v_descripcion, v_tasa, coalesce(p_plazoinicial, 0), coalesce(p_plazofinal, 0),
    v_minimo, v_maximo, coalesce(p_plazodefault, 0));
  IF length(v_descripcion) > 40 THEN
    RAISE EXCEPTION 'La descripción del producto pasa de 40 caracteres';
  END IF;
  IF (SELECT max(length(c)) FROM unnest(v_cuentas) c) > 40 THEN
    RAISE EXCEPTION 'Una cuenta del producto pasa de 40 caracteres';
  END IF;

  SELECT * INTO v_anterior FROM productop WHERE clave = v_clave FOR UPDATE;
  IF p_alta AND FOUND THEN
    RAISE EXCEPTION 'El producto % ya existe', v_clave;
  ELSIF NOT p_alta AND NOT FOUND THEN
    RAISE EXCEPTION 'El producto % no existe: para cambiar la clave dé de alta un producto nuevo', v_clave;
  END IF;
  IF NOT p_alta AND v_anterior.clasificacion <> p_clasificacion
     AND (v_anterior.clasificacion = 2 OR p_clasificacion = 2)
     AND interno.fproductoencontratos(v_clave) THEN
    RAISE EXCEPTION 'El producto % ya tiene contratos: no puede pasar de inversión a ahorro ni al revés', v_clave;
  END IF;
  -- The yield product receives a settled investment's capital and interest: a product of its own
  -- that holds savings, never the product itself nor an investment (the settlement would pay into
  -- the investment it closes).
  IF v_rendimiento = v_clave THEN
    RAISE EXCEPTION 'El producto % no puede ser su propio producto de rendimiento: elija un producto de ahorro', v_clave;
  ELSIF EXISTS (SELECT 1 FROM productop WHERE clave = v_rendimiento AND clasificacion = 2) THEN
    RAISE EXCEPTION 'El producto de rendimiento % es una inversión: elija un producto de ahorro', v_rendimiento;
  ELSIF p_clasificacion = 2 AND EXISTS (SELECT 1 FROM productop WHERE rendimiento = v_clave AND clave <> v_clave) THEN
    RAISE EXCEPTION 'El producto % es el de rendimiento de otro producto: no puede ser una inversión', v_clave;
  END IF;

  INSERT INTO productop AS p (clave, ctapasivo, ctaisr, ctaide, ctaintpagado, ctaordendeudor, ctaordenacreedor,
                              clasificacion, rendimiento, descripcion, manejasaldo, aceptadepositos, aceptaretiros,
                              aplicaide, aplicaisr, manejacuentaorden, tasainteres, plazoinicial, plazofinal,
                              montoinicial, montofinal, plazodefault, retirorendimientomensual, ctaintdevengado,
                              ctaintdevnopagado)
  VALUES (v_clave, v_cuentas[1], v_cuentas[2], v_cuentas[3], v_cuentas[4], v_cuentas[5], v_cuentas[6],
          p_clasificacion, v_rendimiento, v_descripcion, coalesce(p_manejasaldo, 0) <> 0,
          coalesce(p_aceptadepositos, 0) <> 0, coalesce(p_aceptaretiros, 0) <> 0, coalesce(p_aplicaide, 0) <> 0,
          coalesce(p_aplicaisr, 0) <> 0, coalesce(p_manejacuentaorden, 0) <> 0, v_tasa, coalesce(p_plazoinicial, 0),
          coalesce(p_plazofinal, 0), v_minimo, v_maximo, coalesce(p_plazodefault, 0),
          coalesce(p_retirorendimientomensual, 0) <> 0, v_cuentas[7], v_cuentas[8])
  ON CONFLICT (clave) DO UPDATE SET
    ctapasivo = EXCLUDED.ctapasivo, ctaisr = EXCLUDED.ctaisr, ctaide = EXCLUDED.ctaide,
    ctaintpagado = EXCLUDED.ctaintpagado, ctaordendeudor = EXCLUDED.ctaordendeudor,
    ctaordenacreedor = EXCLUDED.ctaordenacreedor, clasificacion = EXCLUDED.clasificacion,
    rendimiento = EXCLUDED.rendimiento, descripcion = EXCLUDED.descripcion, manejasaldo = EXCLUDED.manejasaldo,
    aceptadepositos = EXCLUDED.aceptadepositos, aceptaretiros = EXCLUDED.aceptaretiros,
    aplicaide = EXCLUDED.aplicaide, aplicaisr = EXCLUDED.aplicaisr, manejacuentaorden = EXCLUDED.manejacuentaorden,
    tasainteres = EXCLUDED.tasainteres, plazoinicial = EXCLUDED.plazoinicial, plazofinal = EXCLUDED.plazofinal,
    montoinicial = EXCLUDED.montoinicial, montofinal = EXCLUDED.montofinal, plazodefault = EXCLUDED.plazodefault,
    retirorendimientomensual = EXCLUDED.retirorendimientomensual, ctaintdevengado = EXCLUDED.ctaintdevengado,
    ctaintdevnopagado = EXCLUDED.ctaintdevnopagado;
  RETURN v_clave;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fproductoencontratos(p_clave text) RETURNS boolean
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_esquema text;
  v_hay boolean;
BEGIN
  -- Whether any branch has a contract of the product.
  FOR v_esquema IN SELECT interno.fesquemassucursal() LOOP
    CONTINUE WHEN to_regclass(format('%I.contrato', v_esquema)) IS NULL;
    EXECUTE format('SELECT EXISTS (SELECT 1 FROM %I.contrato WHERE producto = $1)', v_esquema) INTO v_hay USING p_clave;
    IF v_hay THEN
      RETURN true;
    END IF;
  END LOOP;
  RETURN false;
END;
$$;

CREATE OR REPLACE FUNCTION public.iproductopc(
  p_clave text, p_ctapasivo text, p_ctaisr text, p_ctaide text, p_ctaintpagado text, p_ctaordendeudor text,
  p_ctaordenacreedor text, p_clasificacion integer, p_rendimiento text, p_descripcion text,
  p_manejasaldo integer, p_aceptadepositos integer, p_aceptaretiros integer, p_aplicaide integer,
  p_aplicaisr integer, p_manejacuentaorden integer, p_tasainteres numeric, p_plazoinicial integer,
  p_plazofinal integer, p_montoinicial numeric, p_montofinal numeric, p_plazodefault integer,
  p_retirorendimientomensual integer, p_ctaintdevengado text, p_ctaintdevnopagado text)
RETURNS text LANGUAGE plpgsql AS $$
BEGIN
  -- Registers a savings product for every branch; returns its key as stored (in capitals).
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(
    ARRAY['clave', 'ctapasivo', 'ctaisr', 'ctaide', 'ctaintpagado', 'ctaordendeudor', 'ctaordenacreedor',
          'rendimiento', 'descripcion', 'ctaintdevengado', 'ctaintdevnopagado'],
    ARRAY[p_clave, p_ctapasivo, p_ctaisr, p_ctaide, p_ctaintpagado, p_ctaordendeudor, p_ctaordenacreedor,
          p_rendimiento, p_descripcion, p_ctaintdevengado, p_ctaintdevnopagado]);
  PERFORM interno.ftasa(p_tasainteres, 'la tasa de interés');
  RETURN interno.fescribeproductop(true, p_clave, p_ctapasivo, p_ctaisr, p_ctaide, p_ctaintpagado, p_ctaordendeudor,
    p_ctaordenacreedor, p_clasificacion, p_rendimiento, p_descripcion, p_manejasaldo, p_aceptadepositos,
    p_aceptaretiros, p_aplicaide, p_aplicaisr, p_manejacuentaorden, p_tasainteres, p_plazoinicial, p_plazofinal,
    p_montoinicial, p_montofinal, p_plazodefault, p_retirorendimientomensual, p_ctaintdevengado, p_ctaintdevnopagado);
END;
$$;

CREATE OR REPLACE FUNCTION public.uproductopc(
  p_clave text, p_ctapasivo text, p_ctaisr text, p_ctaide text, p_ctaintpagado text, p_ctaordendeudor text,
  p_ctaordenacreedor text, p_clasificacion integer, p_rendimiento text, p_descripcion text,
  p_manejasaldo integer, p_aceptadepositos integer, p_aceptaretiros integer, p_aplicaide integer,
  p_aplicaisr integer, p_manejacuentaorden integer, p_tasainteres numeric, p_plazoinicial integer,
  p_plazofinal integer, p_montoinicial numeric, p_montofinal numeric, p_plazodefault integer,
  p_retirorendimientomensual integer, p_ctaintdevengado text, p_ctaintdevnopagado text)
RETURNS text LANGUAGE plpgsql AS $$
BEGIN
  -- Changes a savings product (the key names it) for every branch.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(
    ARRAY['clave', 'ctapasivo', 'ctaisr', 'ctaide', 'ctaintpagado', 'ctaordendeudor', 'ctaordenacreedor',
          'rendimiento', 'descripcion', 'ctaintdevengado', 'ctaintdevnopagado'],
    ARRAY[p_clave, p_ctapasivo, p_ctaisr, p_ctaide, p_ctaintpagado, p_ctaordendeudor, p_ctaordenacreedor,
          p_rendimiento, p_descripcion, p_ctaintdevengado, p_ctaintdevnopagado]);
  PERFORM interno.ftasa(p_tasainteres, 'la tasa de interés');
  RETURN interno.fescribeproductop(false, p_clave, p_ctapasivo, p_ctaisr, p_ctaide, p_ctaintpagado, p_ctaordendeudor,
    p_ctaordenacreedor, p_clasificacion, p_rendimiento, p_descripcion, p_manejasaldo, p_aceptadepositos,
    p_aceptaretiros, p_aplicaide, p_aplicaisr, p_manejacuentaorden, p_tasainteres, p_plazoinicial, p_plazofinal,
    p_montoinicial, p_montofinal, p_plazodefault, p_retirorendimientomensual, p_ctaintdevengado, p_ctaintdevnopagado);
END;
$$;

CREATE OR REPLACE FUNCTION public.dproductopc(p_clave text)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_clave text := interno.fclave(coalesce(p_clave, ''));
BEGIN
  -- Removes a savings product no contract of any branch uses; 0 when it was not there.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['clave'], ARRAY[p_clave]);
  PERFORM 1 FROM productop WHERE clave = v_clave FOR UPDATE;
  IF NOT FOUND THEN
    RETURN 0;
  END IF;
  IF interno.fproductoencontratos(v_clave) THEN
    RAISE EXCEPTION 'El producto % tiene contratos: no puede eliminarse', v_clave;
  END IF;
  IF EXISTS (SELECT 1 FROM productop WHERE rendimiento = v_clave AND clave <> v_clave) THEN
    RAISE EXCEPTION 'El producto % es el de rendimiento de otro producto: no puede eliminarse', v_clave;
  END IF;
  DELETE FROM productop WHERE clave = v_clave;
  RETURN 1;
EXCEPTION WHEN foreign_key_violation THEN
  RAISE EXCEPTION 'El producto % tiene contratos: no puede eliminarse', v_clave;
END;
$$;

CREATE OR REPLACE FUNCTION public.sproductop(p_clave text)
RETURNS TABLE (clave varchar, ctapasivo varchar, ctaisr varchar, ctaide varchar, ctaintpagado varchar,
               ctaordendeudor varchar, ctaordenacreedor varchar, clasificacion integer, rendimiento varchar,
               descripcion varchar, manejasaldo integer, aceptadepositos integer, aceptaretiros integer,
               aplicaide integer, aplicaisr integer, manejacuentaorden integer, tasainteres numeric,
               plazoinicial integer, plazofinal integer, montoinicial numeric, montofinal numeric,
               plazodefault integer, retirorendimientomensual integer, ctaintdevengado varchar,
               ctaintdevnopagado varchar)
LANGUAGE sql STABLE AS $$
  -- One product by key, or every product (null) in key order; yes/no columns as 1 or 0.
  SELECT interno.fsesion();
  SELECT p.clave, p.ctapasivo, p.ctaisr, p.ctaide, p.ctaintpagado, p.ctaordendeudor, p.ctaordenacreedor,
         p.clasificacion, p.rendimiento, p.descripcion, p.manejasaldo::integer, p.aceptadepositos::integer,
         p.aceptaretiros::integer, p.aplicaide::integer, p.aplicaisr::integer, p.manejacuentaorden::integer,
         p.tasainteres, p.plazoinicial, p.plazofinal, p.montoinicial, p.montofinal, p.plazodefault,
         p.retirorendimientomensual::integer, p.ctaintdevengado, p.ctaintdevnopagado
    FROM productop p
   WHERE p_clave IS NULL OR p.clave = interno.fclave(p_clave)
   ORDER BY p.clave;
$$;

------------------------------------------------------------------------------------------------
-- Contracts.

CREATE OR REPLACE FUNCTION interno.fvalidacontrato(
  p_producto public.productop, p_promotor text, p_clienteid bigint, p_usuario text, p_fecha date, p_vencimiento date,
  p_monto numeric, p_tasa numeric, p_accion integer, p_ultimopago date, p_estatus integer) RETURNS void
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- What a contract needs, in the order of the contract editor's fields. p_producto has been
  -- looked up by the caller (null members when it does not exist).
  IF p_promotor = '' THEN
    RAISE EXCEPTION 'No ha especificado el promotor';
  ELSIF NOT EXISTS (SELECT 1 FROM public.usuario WHERE serie = p_promotor::bpchar) THEN
    RAISE EXCEPTION 'El promotor % no es un usuario del sistema', p_promotor;
  ELSIF p_producto.clave IS NULL THEN
    RAISE EXCEPTION 'No ha especificado un producto existente';
  ELSIF coalesce(p_clienteid, 0) <= 0 THEN
    RAISE EXCEPTION 'No ha especificado el cliente';
  ELSIF p_usuario = '' THEN
    RAISE EXCEPTION 'No ha especificado el usuario';
  ELSIF p_vencimiento < p_fecha THEN
    RAISE EXCEPTION 'La fecha de vencimiento no puede ser menor que la del contrato';
  ELSIF p_ultimopago < p_fecha THEN
    RAISE EXCEPTION 'La fecha de ult. pago de interes puede ser menor que la del contrato';
  ELSIF p_monto < 0 OR p_tasa < 0 THEN
    RAISE EXCEPTION 'El monto y la tasa del contrato no pueden ser negativos';
  ELSIF p_accion IS NULL OR p_accion NOT BETWEEN 0 AND 3 THEN
    RAISE EXCEPTION 'La acción al vencimiento % no es válida', p_accion;
  ELSIF NOT EXISTS (SELECT 1 FROM estatuscontrato WHERE estatuscontratoid = p_estatus) THEN
    RAISE EXCEPTION 'No ha especificado el estatus del contrato';
  END IF;
  IF p_producto.clasificacion = 2 THEN
    IF p_vencimiento <= p_fecha THEN
      RAISE EXCEPTION 'No ha especificado el vencimiento de la inversión: debe ser posterior a la fecha del contrato';
    ELSIF p_monto <= 0 THEN
      RAISE EXCEPTION 'No ha especificado el monto de la inversión';
    ELSIF (p_producto.montoinicial > 0 AND p_monto < p_producto.montoinicial)
          OR (p_producto.montofinal > 0 AND p_monto > p_producto.montofinal) THEN
      RAISE EXCEPTION 'El monto % está fuera de los límites del producto % (de % a %)',
        to_char(p_monto, 'FM999,999,999,990.00'), p_producto.descripcion,
        to_char(p_producto.montoinicial, 'FM999,999,999,990.00'),
        CASE WHEN p_producto.montofinal > 0 THEN to_char(p_producto.montofinal, 'FM999,999,999,990.00')
             ELSE 'sin límite' END;
    ELSIF (p_producto.plazoinicial > 0 AND p_vencimiento - p_fecha < p_producto.plazoinicial)
          OR (p_producto.plazofinal > 0 AND p_vencimiento - p_fecha > p_producto.plazofinal) THEN
      RAISE EXCEPTION 'El plazo de % días está fuera de los límites del producto % (de % a % días)',
        p_vencimiento - p_fecha, p_producto.descripcion, p_producto.plazoinicial, p_producto.plazofinal;
    END IF;
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION public.icontrato(
  p_sucursalid integer, p_promotor text, p_producto text, p_contratoorigen bigint, p_clienteid bigint,
  p_usuario text, p_folioapertura bigint, p_nocontrato bigint, p_fecha text, p_vencimiento text,
  p_monto numeric, p_tasa numeric, p_accionvencimiento integer, p_ultimopagointeres text,
  p_pagosinteres integer, p_plazo integer, p_cuentaeje bigint, p_estatus integer)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_producto productop;
  v_promotor text := btrim(coalesce(p_promotor, ''));
  v_usuario text := btrim(coalesce(p_usuario, ''));
  v_fecha date;
  v_vencimiento date;
  v_ultimo date;
  v_monto numeric := round(coalesce(p_monto, 0), 2);
  v_tasa numeric := round(coalesce(p_tasa, 0), 4);
  v_sucursal integer;
  v_numero integer := p_nocontrato;
  v_id integer;
BEGIN
  -- Opens a savings or investment contract with a balance of 0; returns its id. A savings
  -- contract starts ACTIVO, an investment PENDIENTE DE DEPOSITO until the cash desk funds it.
  -- The number is the one given unless it is 0 or another contract has it: then the next one.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(
    ARRAY['promotor', 'producto', 'usuario', 'fecha', 'vencimiento', 'ultimopagointeres'],
    ARRAY[p_promotor, p_producto, p_usuario, p_fecha, p_vencimiento, p_ultimopagointeres]);
  PERFORM interno.fnonulos(ARRAY['la acción al vencimiento'], ARRAY[p_accionvencimiento IS NULL]);
  PERFORM interno.fseriepropia(p_usuario, '{}', 'abrir contratos', false), interno.fmonto(p_monto, 'el monto del contrato', true);
  PERFORM interno.ftasa(p_tasa, 'la tasa de interés');
  SELECT * INTO v_producto FROM productop WHERE clave = interno.fclave(coalesce(p_producto, ''));
  v_fecha := interno.fleefecha(p_fecha, 'fecha del contrato', 'AAAA-MM-DD');
  v_vencimiento := interno.fleefecha(p_vencimiento, 'fecha de vencimiento', 'AAAA-MM-DD');
  v_ultimo := interno.fleefecha(p_ultimopagointeres, 'fecha de último pago de interés', 'AAAA-MM-DD');
  -- An investment earns from its date, or from the day its money comes when that is later (its
  -- deposit moves it on): until then its last interest payment is its date, whatever is sent.
  IF v_producto.clasificacion = 2 THEN
    v_ultimo := v_fecha;
  END IF;
  PERFORM interno.fvalidacontrato(v_producto, v_promotor, p_clienteid, v_usuario, v_fecha, v_vencimiento, v_monto,
                                  v_tasa, p_accionvencimiento, v_ultimo, p_estatus);
  IF p_estatus <> (CASE WHEN v_producto.clasificacion = 2 THEN 4 ELSE 1 END) THEN
    RAISE EXCEPTION 'Un contrato nuevo de % se registra como %',
      CASE WHEN v_producto.clasificacion = 2 THEN 'inversión' ELSE 'ahorro' END,
      (SELECT descripcion FROM estatuscontrato
        WHERE estatuscontratoid = CASE WHEN v_producto.clasificacion = 2 THEN 4 ELSE 1 END);
  END IF;
  SELECT c.sucursal INTO v_sucursal FROM cliente c WHERE c.id = p_clienteid;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'El cliente % no existe', p_clienteid;
  END IF;
  -- A contract is opened in its client's branch, for a client who has not been removed.
  IF coalesce(p_sucursalid, 0) <> v_sucursal THEN
    RAISE EXCEPTION 'El cliente % es de la sucursal %, no de la %: abra el contrato en la sucursal del cliente',
      (SELECT btrim(c.clave) FROM cliente c WHERE c.id = p_clienteid), v_sucursal, coalesce(p_sucursalid, 0);
  ELSIF EXISTS (SELECT 1 FROM cliente c WHERE c.id = p_clienteid AND c.estatus = 3) THEN
    RAISE EXCEPTION 'El cliente % está dado de baja: no pueden abrirse contratos a su nombre',
      (SELECT btrim(c.clave) FROM cliente c WHERE c.id = p_clienteid);
  END IF;
  IF coalesce(p_contratoorigen, 0) > 0 AND NOT EXISTS (SELECT 1 FROM contrato WHERE contratoid = p_contratoorigen) THEN
    RAISE EXCEPTION 'El contrato de origen % no existe', p_contratoorigen;
  END IF;
  IF coalesce(p_cuentaeje, 0) > 0 AND NOT EXISTS (SELECT 1 FROM contrato
                                                   WHERE contratoid = p_cuentaeje AND clienteid = p_clienteid) THEN
    RAISE EXCEPTION 'La cuenta eje % no es un contrato del cliente', p_cuentaeje;
  END IF;

  -- Contract numbers are taken one writer at a time.
  v_numero := interno.fnumerocontrato(v_numero);

  INSERT INTO contrato (sucursalid, promotor, producto, contratoorigen, clienteid, usuario, folioapertura, nocontrato,
                        fecha, vencimiento, monto, tasa, accionvencimiento, ultimopagointeres, pagosinteres, plazo,
                        cuentaeje, estatus)
  VALUES (v_sucursal, v_promotor, v_producto.clave, greatest(coalesce(p_contratoorigen, 0), 0), p_clienteid,
          left(v_usuario, 40), 0, v_numero, v_fecha, v_vencimiento, v_monto, v_tasa, p_accionvencimiento, v_ultimo, 0,
          CASE WHEN v_producto.clasificacion = 2 THEN v_vencimiento - v_fecha ELSE 0 END,
          greatest(coalesce(p_cuentaeje, 0), 0), p_estatus)
  RETURNING contratoid INTO v_id;
  RETURN v_id;
END;
$$;

CREATE OR REPLACE FUNCTION public.ucontrato(
  p_contratoid bigint, p_sucursalid integer, p_promotor text, p_producto text, p_contratoorigen integer,
  p_clienteid bigint, p_usuario text, p_folioapertura integer, p_nocontrato bigint, p_fecha text,
  p_vencimiento text, p_monto numeric, p_tasa numeric, p_accionvencimiento integer, p_ultimopagointeres text,
  p_pagosinteres integer, p_plazo integer, p_cuentaeje bigint, p_estatus integer)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_c contrato;
  v_producto productop;
  v_promotor text := btrim(coalesce(p_promotor, ''));
  v_usuario text := btrim(coalesce(p_usuario, ''));
  v_fecha date;
  v_vencimiento date;
  v_ultimo date;
  v_monto numeric := round(coalesce(p_monto, 0), 2);
  v_tasa numeric := round(coalesce(p_tasa, 0), 4);
BEGIN
  -- Changes a contract. Its client, number, balance and folio stay. Its terms (product, dates,
  -- amount, rate, action at maturity) change only while it waits for its deposit (status 4),
  -- and its status only from 4 to 3 (cancelled): the cash desk makes every other change. The
  -- interest of an investment waiting for its deposit starts on its date.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(
    ARRAY['promotor', 'producto', 'usuario', 'fecha', 'vencimiento', 'ultimopagointeres'],
    ARRAY[p_promotor, p_producto, p_usuario, p_fecha, p_vencimiento, p_ultimopagointeres]);
  PERFORM interno.fnonulos(ARRAY['el contrato', 'la acción al vencimiento'],
                           ARRAY[p_contratoid IS NULL, p_accionvencimiento IS NULL]);
  -- The contract of that id here is not another schema's branch's contract of the same id.
  PERFORM interno.fsucursaldesesion(p_sucursalid);
  PERFORM interno.fseriepropia(p_usuario, '{}', 'modificar contratos', false), interno.fmonto(p_monto, 'el monto del contrato', true);
  PERFORM interno.ftasa(p_tasa, 'la tasa de interés');
  PERFORM interno.fbloqueafilas('contrato', 'contratoid', ARRAY[p_contratoid]);
  SELECT * INTO v_c FROM contrato WHERE contratoid = p_contratoid FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'El contrato % no existe', p_contratoid;
  END IF;
  SELECT * INTO v_producto FROM productop WHERE clave = interno.fclave(coalesce(p_producto, ''));
  v_fecha := interno.fleefecha(p_fecha, 'fecha del contrato', 'AAAA-MM-DD');
  v_vencimiento := interno.fleefecha(p_vencimiento, 'fecha de vencimiento', 'AAAA-MM-DD');
  v_ultimo := interno.fleefecha(p_ultimopagointeres, 'fecha de último pago de interés', 'AAAA-MM-DD');
  -- An investment waiting for its deposit has earned nothing yet: its interest starts on its date
  -- (the deposit moves it on to the funding day when that is later), the one it is given now. The
  -- editor sends back the one it read, which a change of date would leave stale.
  IF v_c.estatus = 4 AND v_producto.clasificacion = 2 THEN
    v_ultimo := v_fecha;
  END IF;
  PERFORM interno.fvalidacontrato(v_producto, v_promotor, p_clienteid, v_usuario, v_fecha, v_vencimiento, v_monto,
                                  v_tasa, p_accionvencimiento, v_ultimo, p_estatus);
  IF p_clienteid <> v_c.clienteid THEN
    RAISE EXCEPTION 'El contrato % es de otro cliente: no puede pasarse al cliente %', v_c.nocontrato, p_clienteid;
  END IF;
  IF p_estatus <> v_c.estatus AND NOT (v_c.estatus = 4 AND p_estatus = 3) THEN
    RAISE EXCEPTION 'El estatus del contrato no puede pasar de % a %',
      (SELECT descripcion FROM estatuscontrato WHERE estatuscontratoid = v_c.estatus),
      (SELECT descripcion FROM estatuscontrato WHERE estatuscontratoid = p_estatus);
  END IF;
  IF v_c.estatus <> 4 AND (v_producto.clave <> v_c.producto OR v_fecha <> v_c.fecha OR v_vencimiento <> v_c.vencimiento
                           OR v_monto <> v_c.monto OR round(v_tasa, 2) <> round(v_c.tasa, 2)
                           OR p_accionvencimiento <> v_c.accionvencimiento OR v_ultimo <> v_c.ultimopagointeres) THEN
    RAISE EXCEPTION 'El contrato % está %: ya no pueden cambiarse su producto, fechas, monto, tasa ni acción al vencimiento',
      v_c.nocontrato, lower((SELECT descripcion FROM estatuscontrato WHERE estatuscontratoid = v_c.estatus));
  END IF;
  IF v_c.estatus = 4 AND p_estatus = 4 AND v_producto.clasificacion <> 2 THEN
    RAISE EXCEPTION 'Un contrato pendiente de depósito debe ser de un producto de inversión';
  END IF;
  IF coalesce(p_cuentaeje, 0) > 0 AND p_cuentaeje <> v_c.cuentaeje
     AND NOT EXISTS (SELECT 1 FROM contrato WHERE contratoid = p_cuentaeje AND clienteid = v_c.clienteid) THEN
    RAISE EXCEPTION 'La cuenta eje % no es un contrato del cliente', p_cuentaeje;
  END IF;

  UPDATE contrato SET
    promotor = v_promotor, producto = v_producto.clave, usuario = left(v_usuario, 40), fecha = v_fecha,
    vencimiento = v_vencimiento, monto = v_monto,
    tasa = CASE WHEN round(v_tasa, 2) = round(tasa, 2) THEN tasa ELSE v_tasa END,
    accionvencimiento = p_accionvencimiento, ultimopagointeres = v_ultimo,
    plazo = CASE WHEN v_producto.clasificacion = 2 THEN v_vencimiento - v_fecha ELSE 0 END,
    cuentaeje = greatest(coalesce(p_cuentaeje, 0), 0), estatus = p_estatus
  WHERE contratoid = v_c.contratoid;
  RETURN v_c.contratoid;
END;
$$;

CREATE OR REPLACE FUNCTION public.scontrato(p_id bigint)
RETURNS TABLE (contratoid integer, sucursalid integer, promotor varchar, productopid varchar,
               contratoorigen integer, clienteid integer, usuario varchar, folioapertura bigint, nocontrato integer,
               fecha date, vencimiento date, monto numeric, tasa numeric, accionvencimiento integer,
               ultimopagointeres date, pagosinteres integer, plazo integer, cuentaeje integer,
               estatuscontratoid integer)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- One contract, its columns in the order of the contract record.
  -- In PL/pgSQL so that its statement keeps its plan for the session.
  PERFORM interno.fsesion();
  RETURN QUERY
    SELECT c.contratoid, c.sucursalid, c.promotor, c.producto, c.contratoorigen, c.clienteid, c.usuario,
           c.folioapertura, c.nocontrato, c.fecha, c.vencimiento, c.monto, c.tasa, c.accionvencimiento,
           c.ultimopagointeres, c.pagosinteres, c.plazo, c.cuentaeje, c.estatus
      FROM contrato c WHERE c.contratoid = p_id;
END;
$$;

------------------------------------------------------------------------------------------------
-- Beneficiaries of a contract.

CREATE OR REPLACE FUNCTION interno.fvalidabeneficiario(p_contratoid bigint, p_nombre text, p_paterno text,
                                                       p_porcentaje numeric, p_parentesco text) RETURNS void
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- What a beneficiary needs, in the order the contract record checks it, then the widths.
  IF coalesce(p_contratoid, 0) <= 0 THEN
    RAISE EXCEPTION 'No ha especificado el contrato';
  ELSIF NOT EXISTS (SELECT 1 FROM contrato WHERE contratoid = p_contratoid) THEN
    RAISE EXCEPTION 'El contrato % no existe', p_contratoid;
  ELSIF btrim(coalesce(p_nombre, '')) = '' THEN
    RAISE EXCEPTION 'No ha especificado el nombre';
  ELSIF btrim(coalesce(p_paterno, '')) = '' THEN
    RAISE EXCEPTION 'No ha especificado apellido  Paterno';
  ELSIF coalesce(p_porcentaje, 0) <= 0 THEN
    RAISE EXCEPTION 'No ha especificado el porcentaje';
  ELSIF p_porcentaje > 100 THEN
    RAISE EXCEPTION 'El porcentaje de un beneficiario no puede pasar de 100';
  ELSIF btrim(coalesce(p_parentesco, '')) = '' THEN
    RAISE EXCEPTION 'No ha especificado el parentesco';
  END IF;
  PERFORM interno.flargo(rtrim(p_nombre), 'el nombre del beneficiario', 80),
          interno.flargo(rtrim(p_paterno), 'el apellido paterno del beneficiario', 20),
          interno.flargo(rtrim(p_parentesco), 'el parentesco del beneficiario', 20);
END;
$$;

CREATE OR REPLACE FUNCTION public.ibeneficiario(p_contratoid bigint, p_nombre text, p_paterno text, p_materno text,
                                                p_porcentaje numeric, p_parentesco text)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_id integer;
BEGIN
  -- Names a beneficiary of a contract; returns its id.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(
    ARRAY['nombre', 'paterno', 'materno', 'parentesco'],
    ARRAY[p_nombre, p_paterno, p_materno, p_parentesco]);
  PERFORM interno.flargo(rtrim(p_materno), 'el apellido materno del beneficiario', 20);
  PERFORM interno.fvalidabeneficiario(p_contratoid, p_nombre, p_paterno, round(p_porcentaje, 2), p_parentesco);
  INSERT INTO beneficiario (contratoid, nombre, paterno, materno, porcentaje, parentesco)
  VALUES (p_contratoid, rtrim(p_nombre), rtrim(p_paterno), left(rtrim(coalesce(p_materno, '')), 20),
          round(p_porcentaje, 2), rtrim(p_parentesco))
  RETURNING beneficiarioid INTO v_id;
  RETURN v_id;
END;
$$;

CREATE OR REPLACE FUNCTION public.ubeneficiario(p_id bigint, p_contratoid bigint, p_nombre text, p_paterno text,
                                                p_materno text, p_porcentaje numeric, p_parentesco text)
RETURNS integer LANGUAGE plpgsql AS $$
BEGIN
  -- Changes a beneficiary; it stays with the contract it was named for.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(
    ARRAY['nombre', 'paterno', 'materno', 'parentesco'],
    ARRAY[p_nombre, p_paterno, p_materno, p_parentesco]);
  PERFORM interno.fnonulos(ARRAY['el beneficiario'], ARRAY[p_id IS NULL]);
  PERFORM interno.flargo(rtrim(p_materno), 'el apellido materno del beneficiario', 20);
  PERFORM interno.fvalidabeneficiario(p_contratoid, p_nombre, p_paterno, round(p_porcentaje, 2), p_parentesco);
  IF EXISTS (SELECT 1 FROM beneficiario WHERE beneficiarioid = p_id AND contratoid <> p_contratoid) THEN
    RAISE EXCEPTION 'El beneficiario % es de otro contrato; regístrelo como beneficiario nuevo', p_id;
  END IF;
  UPDATE beneficiario SET nombre = rtrim(p_nombre), paterno = rtrim(p_paterno),
                          materno = left(rtrim(coalesce(p_materno, '')), 20), porcentaje = round(p_porcentaje, 2),
                          parentesco = rtrim(p_parentesco)
   WHERE beneficiarioid = p_id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'El beneficiario % no existe', p_id;
  END IF;
  RETURN p_id;
END;
$$;

CREATE OR REPLACE FUNCTION public.dbeneficiario(p_id bigint)
RETURNS integer LANGUAGE plpgsql AS $$
BEGIN
  -- Removes a beneficiary from its contract.
  PERFORM interno.fsesion();
  DELETE FROM beneficiario WHERE beneficiarioid = p_id;
  RETURN p_id;
END;
$$;

CREATE OR REPLACE FUNCTION public.sbeneficiarios(p_contratoid bigint)
RETURNS TABLE (beneficiarioid integer, contratoid integer, nombre varchar, paterno varchar, materno varchar,
               porcentaje numeric, parentesco varchar)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The beneficiaries of a contract, in the order they were named.
  -- In PL/pgSQL so that its statement keeps its plan for the session.
  PERFORM interno.fsesion();
  RETURN QUERY
    SELECT b.beneficiarioid, b.contratoid, b.nombre, b.paterno, b.materno, b.porcentaje, b.parentesco
      FROM beneficiario b WHERE b.contratoid = p_contratoid ORDER BY b.beneficiarioid;
END;
$$;

-- The shares of a contract's beneficiaries add up to 100 at most. Checked when the transaction
-- commits (a deferred trigger, db/migrations/sucursal/0815): the contract editor writes every
-- beneficiary in one transaction and may move a share from one to another in any order.
CREATE OR REPLACE FUNCTION interno.tgbeneficiariosporcentaje()
RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  v_suma numeric;
BEGIN
  -- Refuses a contract whose beneficiaries' shares add up to more than 100.
  EXECUTE format('SELECT sum(porcentaje) FROM %I.beneficiario WHERE contratoid = $1', TG_TABLE_SCHEMA)
    INTO v_suma USING NEW.contratoid;
  IF v_suma > 100 THEN
    RAISE EXCEPTION 'Los porcentajes de los beneficiarios suman más de 100';
  END IF;
  RETURN NULL;
END;
$$;

------------------------------------------------------------------------------------------------
-- Account opening: the next contract number, a client's contracts and the promissory note.

CREATE OR REPLACE FUNCTION public.fcontratosiguiente()
RETURNS TABLE (nocontrato integer) LANGUAGE sql STABLE AS $$
  -- The number the next contract of the branch would take. Nothing is reserved: a cancelled
  -- editor burns no number, and icontrato takes the next free one when another took this.
  SELECT interno.fsesion();
  SELECT coalesce(max(c.nocontrato), 0) + 1 FROM contrato c;
$$;

CREATE OR REPLACE FUNCTION public.scontratoxcliente(p_clienteid bigint)
RETURNS TABLE (contratoid integer, sucursalid integer, promotor varchar, productopid varchar,
               contratoorigen integer, clienteid integer, usuario varchar, folioapertura bigint, nocontrato integer,
               fecha date, vencimiento date, monto numeric, tasa numeric, accionvencimiento integer,
               ultimopagointeres date, pagosinteres integer, plazo integer, cuentaeje integer,
               estatuscontratoid integer)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- Every contract of a client by id, in the columns of scontrato; "monto" is what the
  -- account-opening list shows as the balance: the amount of an investment waiting for its
  -- deposit (what the cash desk collects), the balance of every other contract.
  PERFORM interno.fsesion();
  RETURN QUERY
    SELECT c.contratoid, c.sucursalid, c.promotor, c.producto, c.contratoorigen, c.clienteid, c.usuario,
           c.folioapertura, c.nocontrato, c.fecha, c.vencimiento,
           CASE WHEN c.estatus = 4 THEN c.monto ELSE c.saldo END, c.tasa, c.accionvencimiento,
           c.ultimopagointeres, c.pagosinteres, c.plazo, c.cuentaeje, c.estatus
      FROM contrato c WHERE c.clienteid = p_clienteid ORDER BY c.contratoid;
END;
$$;

CREATE OR REPLACE FUNCTION public.fpagaresofom(p_contratoid bigint)
RETURNS TABLE (fdf text) LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The FDF text of a contract's promissory note (template pagaresofom.pdf): the client and its
  -- address, the branch, the contract's terms, the beneficiaries and the amount in figures and in
  -- words: an investment's amount, a savings contract's balance. One query builds the text: each
  -- statement and each expression of a function is set up again in every transaction.
  PERFORM interno.fsesion();
  PERFORM interno.fnonulos(ARRAY['el contrato'], ARRAY[p_contratoid IS NULL]);
  RETURN QUERY
  SELECT interno.ffdf(
    ARRAY['cliente', 'clave', 'domicilio', 'sucursal', 'contrato', 'producto', 'fecha', 'vencimiento', 'plazo',
          'tasa', 'accion', 'beneficiarios', 'importe', 'importeletra'],
    ARRAY[CASE WHEN k.tipopersona = 2 THEN btrim(k.razonsocial)
              ELSE concat_ws(' ', nullif(btrim(k.nombre), ''), nullif(btrim(k.paterno), ''),
                             nullif(btrim(k.materno), '')) END,
          btrim(k.clave),
          concat_ws(', ', nullif(concat_ws(' ', nullif(btrim(k.calle), ''), nullif(btrim(k.noexterior), ''),
                                          'INT. ' || nullif(btrim(k.nointerior), '')), ''),
                   'COL. ' || o.nombrecolonia, m.nombremunicipio, e.nombreestado,
                   'C.P. ' || nullif(coalesce(nullif(k.cp, 0), o.codigopostal), 0)::text),
          (SELECT s.nombre::text FROM public.sucursal s WHERE s.id = c.sucursalid), c.nocontrato::text,
          c.producto || ' ' || i.descripcion, to_char(c.fecha, 'DD/MM/YYYY'),
          to_char(c.vencimiento, 'DD/MM/YYYY'), (c.vencimiento - c.fecha)::text || ' DÍAS',
          to_char(c.tasa, 'FM990.00') || ' %',
          (ARRAY['NO APLICA', 'RETIRO DE CAPITAL+INTERES', 'RETIRO DE INTERES PARCIAL Y CAPITAL AL VENCIMIENTO',
                 'REINVERSION DE CAPITAL+INTERES'])[c.accionvencimiento + 1],
          -- The beneficiaries in the order of the contract's index, so that no sort is set up per call.
          coalesce(nullif(array_to_string(ARRAY(
                     SELECT concat_ws(' ', nullif(btrim(b.nombre), ''), nullif(btrim(b.paterno), ''),
                                      nullif(btrim(b.materno), ''))
                            || ' (' || btrim(b.parentesco) || ') ' || to_char(b.porcentaje, 'FM990.00') || ' %'
                       FROM beneficiario b WHERE b.contratoid = c.contratoid ORDER BY b.beneficiarioid), '; '), ''),
                   'SIN BENEFICIARIOS'),
          '$' || to_char(i.importe, 'FM999,999,999,990.00'),
          interno.fimporteletra(i.importe)])
    FROM contrato c
    -- The product and the branch are looked up per contract (OFFSET 0 keeps the product's lookup
    -- apart): joined, the planner hashes the whole product table and sorts for a merge with the
    -- branches, set up again on every call for a single contract.
    CROSS JOIN LATERAL (SELECT p.descripcion, CASE WHEN p.clasificacion = 2 THEN c.monto ELSE c.saldo END AS importe
                          FROM productop p WHERE p.clave = c.producto OFFSET 0) i
    JOIN cliente k ON k.id = c.clienteid
    LEFT JOIN colonia o ON o.coloniaid = k.colonia
    LEFT JOIN municipio m ON m.municipioid = k.municipio
    LEFT JOIN public.estado e ON e.estadoid = k.estado
   WHERE c.contratoid = p_contratoid;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'El contrato % no existe', p_contratoid;
  END IF;
END;
$$;

------------------------------------------------------------------------------------------------
-- Term investments: their yield, the maturities due and their settlement.

-- The yield of a term investment over a number of days: gross interest on the yearly rate over a
-- 360-day year; ISR, when the product withholds it, on the part of the amount above the branch's
-- exempt amount at the branch's yearly ISR rate over a 365-day year; net = gross - ISR. The
-- settlement, its listing and the balance reports cap the ISR at the gross interest and count no
-- fewer than 0 days (p_topeisr): neither is ever negative; the product simulator shows the ISR
-- whole (a negative net tells the client the term is too short).
-- A query that calls it in its FROM takes its arithmetic in (an SQL function returning its one
-- row as a set), so that a report over many investments does not call a function per row.
CREATE OR REPLACE FUNCTION interno.frendimientoplazo(p_sucursal integer, p_monto numeric, p_tasa numeric,
                                                     p_dias integer, p_aplicaisr boolean, p_topeisr boolean DEFAULT false)
RETURNS TABLE (bruto numeric, isr numeric, neto numeric)
LANGUAGE sql STABLE AS $$
  -- Gross interest, ISR and net interest of an amount invested for some days: always one row.
  SELECT r.bruto, r.isr, r.bruto - r.isr
    FROM (SELECT g.bruto,
                 CASE WHEN NOT coalesce(p_aplicaisr, false) THEN 0
                      WHEN p_topeisr THEN greatest(least(g.isr, g.bruto), 0)
                      ELSE g.isr END AS isr
            FROM (SELECT round(coalesce(p_monto, 0) * coalesce(p_tasa, 0) / 100 * d.dias / 360, 2) AS bruto,
                         round(greatest(coalesce(p_monto, 0) - coalesce(s.exentoisr, 0), 0) * coalesce(s.tasaisr, 0) / 100
                               * d.dias / 365, 2) AS isr
                    FROM (SELECT CASE WHEN p_topeisr THEN greatest(coalesce(p_dias, 0), 0)
                                      ELSE coalesce(p_dias, 0) END AS dias) d
                    LEFT JOIN public.sucursal s ON s.id = p_sucursal) g) r;
$$;

CREATE OR REPLACE FUNCTION interno.fnombreinversion(p_producto text, p_nocontrato integer) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  -- An investment as the messages name it: product and six-digit number ("PAG 000123").
  SELECT rtrim(p_producto) || ' ' || lpad(p_nocontrato::text, 6, '0');
$$;

CREATE OR REPLACE FUNCTION public.sprocesarvencimientos(p_sucursal integer)
RETURNS TABLE (id bigint, clave text, contrato integer, tp text, inicio date, vencimiento date, ultimopagointeres date,
               tasa numeric, monto numeric, diast integer, diasp integer, interesbruto numeric, isr numeric,
               interesneto numeric, promotor text, accionvencimiento integer, prestamos numeric)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The funded term investments due by the server's date, of the whole branch (0) or of one
  -- branch's clients, with their days, interest and the client's unpaid loan principal, by
  -- maturity and key. The contracts are the session's schema's: another schema's branch is refused,
  -- not answered with nothing due. An investment earns from its last interest payment (the later
  -- of its date and its funding day) to its maturity, never fewer than 0 days.
  PERFORM interno.fsesion();
  PERFORM CASE WHEN p_sucursal <> 0 THEN interno.fsucursaldesesion(p_sucursal) END;
  RETURN QUERY
    SELECT c.contratoid::bigint, btrim(k.clave)::text, c.nocontrato, c.producto::text, c.fecha, c.vencimiento,
           c.ultimopagointeres, c.tasa, c.saldo, c.vencimiento - c.fecha, greatest(c.vencimiento - c.ultimopagointeres, 0),
           r.bruto, r.isr, r.neto, c.promotor::text, c.accionvencimiento,
           coalesce((SELECT sum(a.capital - a.pagocapital) FROM prestamo l JOIN amortizacion a ON a.prestamoid = l.prestamoid
                      WHERE l.cliente = c.clienteid AND l.estatus IN (3, 4)), 0)::numeric(14,2)
      FROM contrato c
      JOIN productop p ON p.clave = c.producto AND p.clasificacion = 2
      JOIN cliente k ON k.id = c.clienteid
     CROSS JOIN LATERAL interno.frendimientoplazo(c.sucursalid, c.saldo, c.tasa,
                                                  greatest(c.vencimiento - c.ultimopagointeres, 0), p.aplicaisr, true) r
     WHERE c.estatus = 1 AND c.saldo > 0 AND c.vencimiento <= current_date
       AND (coalesce(p_sucursal, 0) = 0 OR c.sucursalid = p_sucursal)
     ORDER BY c.vencimiento, k.clave, c.nocontrato;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fcuentaliquidacion(p_cuenta text, p_que text, p_inversion text) RETURNS text
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- A ledger account the settlement's voucher posts to: assigned, a posting account, active.
  IF btrim(coalesce(p_cuenta, '')) = '' THEN
    RAISE EXCEPTION 'No está asignada la % : no puede liquidarse la inversión %', p_que, p_inversion;
  ELSIF NOT EXISTS (SELECT 1 FROM catalogo c
                     WHERE c.cuenta = interno.fcuenta(p_cuenta)::char(40) AND c.afectable = 1 AND c.estatus = 1) THEN
    RAISE EXCEPTION 'La % (%) no es una cuenta afectable y activa del catálogo: no puede liquidarse la inversión %',
      p_que, btrim(p_cuenta), p_inversion;
  END IF;
  RETURN interno.fcuenta(p_cuenta);
END;
$$;

CREATE OR REPLACE FUNCTION interno.fnumerocontrato(p_numero integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_antes text;
  v_ultimo integer;
  v_numero integer;
BEGIN
  -- Takes a contract number of the branch: the one asked for when it is positive and free, else
  -- the one after the highest given. The counter's row stays locked until the transaction ends
  -- (a concurrent writer waits, a rollback gives the number back): take it as late as possible.
  -- Another writer's number is waited for a bounded time (interno.fesperaacotada).
  v_antes := interno.fesperaacotada();
  BEGIN
    SELECT n.ultimo INTO v_ultimo FROM consecutivocontrato n FOR UPDATE;
  EXCEPTION WHEN lock_not_available THEN
    PERFORM interno.fnegadafilas('la numeración de los contratos de la sucursal', 'consecutivocontrato', 'true',
                                 ARRAY[]::integer[]);
  END;
  PERFORM set_config('lock_timeout', v_antes, true);
  IF coalesce(p_numero, 0) > 0 AND NOT EXISTS (SELECT 1 FROM contrato c WHERE c.nocontrato = p_numero) THEN
    v_numero := p_numero;
  ELSE
    -- Read after the lock: every number a writer before us gave is visible by now.
    SELECT greatest(coalesce(max(c.nocontrato), 0), coalesce(v_ultimo, 0)) + 1 INTO v_numero FROM contrato c;
  END IF;
  UPDATE consecutivocontrato SET ultimo = greatest(ultimo, v_numero);
  RETURN v_numero;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fnumeracontrato() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER AS $$
DECLARE
  v_ruta text := interno.frutasucursal(TG_TABLE_SCHEMA);
BEGIN
  -- A contract written without its number (a settlement's reinvestment, see fretiroinversion)
  -- takes it when its transaction commits: the counter is locked by this statement and the
  -- commit only. A rolled-back contract never took one, so the numbers keep no gap. It runs at
  -- the commit, outside the writer's function, so it runs as the data's owner itself, in the
  -- branch whose table fired it.
  UPDATE contrato SET nocontrato = interno.fnumerocontrato(0)
   WHERE contratoid = NEW.contratoid AND nocontrato IS NULL;
  IF v_ruta IS NOT NULL THEN
    PERFORM set_config('search_path', v_ruta, true);
  END IF;
  RETURN NULL;
END;
$$;

CREATE OR REPLACE FUNCTION public.fretiroinversion(p_clave text, p_id bigint, p_serie text, p_fecha text, p_producto text,
                                                   p_monto numeric, p_neto numeric, p_isr numeric, p_dias integer,
                                                   p_reinvierte integer)
RETURNS bigint LANGUAGE plpgsql AS $$
DECLARE
  v_serie text;
  v_fecha date;
  v_c record;
  v_nombre text;
  v_r record;
  v_d record;
  v_cuentas text[];
  v_total numeric;
  v_resultado smallint;
  v_poliza integer;
  v_id bigint;
  v_saldo numeric;
  v_inicio date;
  v_dias integer;
BEGIN
  -- Settles one matured investment inside the caller's transaction, all or nothing: checks what
  -- the dialog saw against the server's own figures, takes the capital out, pays capital + net
  -- interest into a reinvestment (p_reinvierte 1, action 3) or into the client's savings of the
  -- product's yield product, and books it in one voucher. Returns the settlement's id.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(
    ARRAY['clave', 'serie', 'fecha', 'producto'],
    ARRAY[p_clave, p_serie, p_fecha, p_producto]);
  v_serie := interno.fseriepropia(p_serie, 700, 'liquidar inversiones');
  PERFORM interno.fmonto(p_monto, 'el monto de la inversión', true), interno.fmonto(p_neto, 'el interés neto', true),
          interno.fmonto(p_isr, 'el ISR', true);
  v_fecha := interno.fleefecha(p_fecha, 'fecha de liquidación', 'DD/MM/AAAA');
  PERFORM interno.fbloqueafilas('contrato', 'contratoid', ARRAY[p_id]);
  SELECT c.*, k.clave AS clavecliente, p.clasificacion, p.aplicaisr, p.rendimiento, p.ctapasivo, p.ctaisr,
         p.ctaintpagado, p.tasainteres AS tasaproducto
    INTO v_c
    FROM contrato c JOIN productop p ON p.clave = c.producto JOIN cliente k ON k.id = c.clienteid
   WHERE c.contratoid = p_id
     FOR UPDATE OF c;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'La inversión % no existe: vuelva a abrir Procesar vencimientos', p_id;
  END IF;
  v_nombre := interno.fnombreinversion(v_c.producto, v_c.nocontrato);
  IF btrim(v_c.clavecliente) <> btrim(coalesce(p_clave, '')) THEN
    RAISE EXCEPTION 'La inversión % no es del cliente %', v_nombre, btrim(coalesce(p_clave, ''));
  ELSIF v_c.producto <> interno.fclave(coalesce(p_producto, '')) THEN
    RAISE EXCEPTION 'La inversión % no es del producto %', v_nombre, interno.fclave(coalesce(p_producto, ''));
  ELSIF v_c.clasificacion <> 2 THEN
    RAISE EXCEPTION 'El contrato % no es una inversión a plazo', v_nombre;
  ELSIF v_c.estatus = 2 THEN
    RAISE EXCEPTION 'La inversión % ya fue liquidada', v_nombre;
  ELSIF v_c.estatus <> 1 OR v_c.saldo <= 0 THEN
    RAISE EXCEPTION 'La inversión % está %: sólo se liquida una inversión activa', v_nombre,
      interno.festatuscontrato(v_c.estatus);
  -- A settlement is of the server's day, as a cash movement is: dated back, its deposit and its
  -- voucher would land in the books of a day already counted. The server's administrator, who
  -- loads past history, may date it back.
  ELSIF v_fecha IS DISTINCT FROM current_date AND (v_fecha > current_date OR NOT interno.fsuperusuario()) THEN
    RAISE EXCEPTION 'La fecha de liquidación (%) no es la de hoy (%): las inversiones se liquidan con la fecha del día del servidor',
      to_char(v_fecha, 'DD/MM/YYYY'), to_char(current_date, 'DD/MM/YYYY');
  ELSIF v_fecha < v_c.vencimiento THEN
    RAISE EXCEPTION 'La inversión % vence el %: aún no puede liquidarse', v_nombre, to_char(v_c.vencimiento, 'DD/MM/YYYY');
  ELSIF coalesce(p_reinvierte, 0) NOT IN (0, 1) THEN
    RAISE EXCEPTION 'La reinversión se indica con 1 o 0, no con %', p_reinvierte;
  ELSIF p_reinvierte = 1 AND v_c.accionvencimiento <> 3 THEN
    RAISE EXCEPTION 'La inversión % no se reinvierte al vencimiento: no puede reinvertirse', v_nombre;
  END IF;
  -- Its days as "Procesar vencimientos" lists them: from its last interest payment (the later of
  -- its date and its funding day) to its maturity, never fewer than 0.
  v_dias := greatest(v_c.vencimiento - v_c.ultimopagointeres, 0);
  SELECT * INTO v_r FROM interno.frendimientoplazo(v_c.sucursalid, v_c.saldo, v_c.tasa, v_dias, v_c.aplicaisr, true);
  IF round(coalesce(p_monto, -1), 2) <> v_c.saldo OR round(coalesce(p_neto, -1), 2) <> v_r.neto
     OR round(coalesce(p_isr, -1), 2) <> v_r.isr OR coalesce(p_dias, -1) <> v_dias THEN
    RAISE EXCEPTION 'Los importes de la inversión % no coinciden con los del servidor (monto %, % días, ISR %, interés neto %): vuelva a abrir Procesar vencimientos',
      v_nombre, to_char(v_c.saldo, 'FM999,999,999,990.00'), v_dias,
      to_char(v_r.isr, 'FM999,999,990.00'), to_char(v_r.neto, 'FM999,999,990.00');
  END IF;
  v_total := v_c.saldo + v_r.neto;

  -- Where capital + net interest go: a reinvestment (the same product, opened below) or the
  -- client's savings.
  IF p_reinvierte = 1 THEN
    v_resultado := 1;
    SELECT NULL::integer AS contratoid, v_c.producto AS producto, v_c.ctapasivo AS ctapasivo INTO v_d;
  ELSE
    v_resultado := 2;
    IF btrim(v_c.rendimiento) = '' THEN
      RAISE EXCEPTION 'El producto % no tiene producto de rendimiento: no hay dónde abonar la inversión %',
        v_c.producto, v_nombre;
    ELSIF EXISTS (SELECT 1 FROM productop p WHERE p.clave = v_c.rendimiento AND p.clasificacion = 2) THEN
      RAISE EXCEPTION 'El producto de rendimiento de % es %, una inversión: asigne al producto uno de ahorro para abonar la inversión %',
        v_c.producto, btrim(v_c.rendimiento), v_nombre;
    END IF;
    -- A savings contract of the yield product: never the investment being settled, nor another
    -- investment, whatever the product names.
    PERFORM interno.fbloqueafilas('contrato', 'contratoid',
                                  ARRAY(SELECT c.contratoid::bigint FROM contrato c JOIN productop p ON p.clave = c.producto
                                         WHERE c.clienteid = v_c.clienteid AND c.producto = v_c.rendimiento AND c.estatus = 1
                                           AND c.contratoid <> v_c.contratoid AND p.clasificacion <> 2
                                         ORDER BY c.contratoid LIMIT 1));
    SELECT c.contratoid, c.producto, p.ctapasivo INTO v_d
      FROM contrato c JOIN productop p ON p.clave = c.producto
     WHERE c.clienteid = v_c.clienteid AND c.producto = v_c.rendimiento AND c.estatus = 1
       AND c.contratoid <> v_c.contratoid AND p.clasificacion <> 2
     ORDER BY c.contratoid LIMIT 1
       FOR UPDATE OF c;
    IF NOT FOUND THEN
      RAISE EXCEPTION 'El cliente % no tiene un contrato activo de % para recibir la inversión %: ábralo en Apertura de cuentas',
        btrim(v_c.clavecliente), v_c.rendimiento, v_nombre;
    END IF;
  END IF;

  -- The voucher: the capital leaves the investment's liability, the gross interest is an expense;
  -- the ISR withheld and capital + net go to their accounts.
  v_cuentas := ARRAY[interno.fcuentaliquidacion(v_c.ctapasivo, format('cuenta de pasivo del producto %s', v_c.producto), v_nombre),
                     CASE WHEN v_r.bruto > 0 THEN interno.fcuentaliquidacion(v_c.ctaintpagado,
                       format('cuenta de intereses pagados del producto %s', v_c.producto), v_nombre) END,
                     CASE WHEN v_r.isr > 0 THEN interno.fcuentaliquidacion(v_c.ctaisr,
                       format('cuenta de ISR del producto %s', v_c.producto), v_nombre) END,
                     interno.fcuentaliquidacion(v_d.ctapasivo, format('cuenta de pasivo del producto %s', v_d.producto),
                                                v_nombre)];

  -- The numbers are taken when the transaction commits (the voucher's, interno.fnumerapoliza; the
  -- reinvestment's contract number, interno.fnumeracontrato): a counter's row stays locked until
  -- the transaction ends, and a concurrent settlement would wait for it across the rest of this
  -- one. The movements go in first, with the ids of the settlement and of the reinvestment taken
  -- beforehand (their references are checked when the transaction commits), and the reinvestment
  -- and the settlement's own row after the voucher.
  v_id := nextval(pg_get_serial_sequence('liquidacioninversion', 'liquidacionid'));
  SET CONSTRAINTS movimiento_liquidacionid_fkey, movimiento_contratoid_fkey DEFERRED;
  UPDATE contrato SET saldo = 0, estatus = 2, ultimopagointeres = vencimiento, pagosinteres = pagosinteres + 1,
                      fechaultimomovimiento = greatest(fechaultimomovimiento, v_fecha)
   WHERE contratoid = v_c.contratoid;
  INSERT INTO movimiento (folio, serie, fecha, tipo, clienteid, contratoid, producto, cuenta, retiro, saldo, concepto,
                          liquidacionid)
  VALUES (0, v_serie, v_fecha, 'LI', v_c.clienteid, v_c.contratoid, v_c.producto, v_cuentas[1], v_c.saldo, 0,
          'LIQUIDACION DE LA INVERSION ' || v_nombre, v_id);
  IF p_reinvierte = 1 THEN
    -- The reinvestment opens with capital + net interest as its balance, for the same term, from
    -- the maturity; from the settlement when that came later (the money is in it from then on).
    v_inicio := greatest(v_c.vencimiento, v_fecha);
    v_d.contratoid := nextval(pg_get_serial_sequence('contrato', 'contratoid'));
    v_saldo := v_total;
  ELSE
    UPDATE contrato SET saldo = saldo + v_total, fechaultimomovimiento = greatest(fechaultimomovimiento, v_fecha)
     WHERE contratoid = v_d.contratoid
    RETURNING saldo INTO v_saldo;
  END IF;
  INSERT INTO movimiento (folio, serie, fecha, tipo, clienteid, contratoid, producto, cuenta, deposito, saldo, concepto,
                          liquidacionid)
  VALUES (0, v_serie, v_fecha, 'AL', v_c.clienteid, v_d.contratoid, v_d.producto, v_cuentas[4], v_total, v_saldo,
          CASE WHEN v_resultado = 1 THEN 'REINVERSION DE ' ELSE 'CAPITAL E INTERES NETO DE ' END || v_nombre, v_id);

  v_poliza := interno.fescribepoliza(nextval(pg_get_serial_sequence('poliza', 'id'))::integer, v_c.sucursalid, v_fecha,
    'D', 'LIQUIDACION DE LA INVERSION ' || v_nombre, v_serie,
    ARRAY[ROW(v_cuentas[1], v_c.saldo, 0, v_nombre, 'CAPITAL')::tpartidapoliza,
          ROW(v_cuentas[2], v_r.bruto, 0, v_nombre, 'INTERES BRUTO')::tpartidapoliza,
          ROW(v_cuentas[3], 0, v_r.isr, v_nombre, 'ISR RETENIDO')::tpartidapoliza,
          ROW(v_cuentas[4], 0, v_total, v_nombre,
              CASE WHEN v_resultado = 1 THEN 'REINVERSION' ELSE 'ABONO AL AHORRO' END)::tpartidapoliza],
    0, true);
  IF p_reinvierte = 1 THEN
    INSERT INTO contrato (contratoid, sucursalid, promotor, producto, contratoorigen, clienteid, usuario, folioapertura,
                          nocontrato, fecha, vencimiento, monto, tasa, accionvencimiento, ultimopagointeres, pagosinteres,
                          plazo, cuentaeje, estatus, saldo, fechaultimomovimiento)
    OVERRIDING SYSTEM VALUE
    VALUES (v_d.contratoid, v_c.sucursalid, v_c.promotor, v_c.producto, v_c.contratoid, v_c.clienteid, v_serie, 0,
            NULL, v_inicio, v_inicio + (v_c.vencimiento - v_c.fecha), v_total, v_c.tasaproducto, v_c.accionvencimiento,
            v_inicio, 0, v_c.vencimiento - v_c.fecha, v_c.cuentaeje, 1, v_total, v_fecha);
    INSERT INTO beneficiario (contratoid, nombre, paterno, materno, porcentaje, parentesco)
    SELECT v_d.contratoid, b.nombre, b.paterno, b.materno, b.porcentaje, b.parentesco
      FROM beneficiario b WHERE b.contratoid = v_c.contratoid ORDER BY b.beneficiarioid;
  END IF;
  INSERT INTO liquidacioninversion (liquidacionid, contratoid, serie, fecha, dias, capital, bruto, isr, neto, resultado,
                                    destinoid, poliza)
  OVERRIDING SYSTEM VALUE
  VALUES (v_id, v_c.contratoid, v_serie, v_fecha, v_dias, v_c.saldo, v_r.bruto, v_r.isr,
          v_r.neto, v_resultado, v_d.contratoid, v_poliza);
  RETURN v_id;
END;
$$;

------------------------------------------------------------------------------------------------
-- Savings and investment reports. Branch 0 reads every branch schema; cancelled movements never
-- count; an empty key is an open end of the key range; "<TODOS>" or an empty text is no filter.

CREATE OR REPLACE FUNCTION interno.fesesquemadesesion(p_esquema text) RETURNS boolean
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- Whether a schema is the session's branch (what interno.fesquemaactual names) without listing
  -- every branch: the first schema of the path after public, and one that keeps its own
  -- migration record. A report of the session's branch, the usual one, asks only this.
  RETURN coalesce(p_esquema = (array_remove(current_schemas(false), 'public'::name))[1]::text, false)
     AND EXISTS (SELECT 1 FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
                  WHERE n.nspname = p_esquema AND c.relname = 'version_esquema' AND c.relkind = 'r');
END;
$$;

CREATE OR REPLACE FUNCTION interno.frutarama(p_esquema text) RETURNS text
LANGUAGE plpgsql AS $$
BEGIN
  -- Points the transaction's path at a branch for a report's static query (interno.fusaesquema):
  -- the path to put back afterwards, or NULL when the session's branch is that one already.
  IF interno.fesesquemadesesion(p_esquema) THEN
    RETURN NULL;
  END IF;
  RETURN interno.fusaesquema(p_esquema);
END;
$$;

CREATE OR REPLACE FUNCTION interno.fesquemasreporte(p_sucursal integer) RETURNS text[]
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_esquemas text[];
  v_esquema text;
BEGIN
  -- The branch schemas a report reads: the branch's, or for 0 the session's and every registered one.
  IF coalesce(p_sucursal, 0) <> 0 THEN
    SELECT lower(btrim(s.esquema::text)) INTO v_esquema FROM public.sucursal s WHERE s.id = p_sucursal;
    IF interno.fesesquemadesesion(v_esquema) THEN
      RETURN ARRAY[v_esquema];
    END IF;
    RETURN ARRAY[interno.fesquemadesucursal(p_sucursal)];
  END IF;
  SELECT array_agg(DISTINCT e ORDER BY e) INTO v_esquemas
    FROM (SELECT interno.fesquemaactual() AS e
          UNION
          SELECT r.esquema FROM interno.fsucursalesregistradas() r
           WHERE r.esquema IN (SELECT interno.fesquemassucursal())) x
   WHERE e IS NOT NULL;
  RETURN coalesce(v_esquemas, '{}');
END;
$$;

CREATE OR REPLACE FUNCTION interno.freportesucursales(p_sucursal integer, p_parte text) RETURNS text
LANGUAGE sql STABLE AS $$
  -- One query per branch schema (%1$I in p_parte), joined by UNION ALL; '' when there is none.
  SELECT coalesce(string_agg(format(p_parte, e), E'\nUNION ALL\n'), '')
    FROM unnest(interno.fesquemasreporte(p_sucursal)) AS e;
$$;

CREATE OR REPLACE FUNCTION interno.fnombrecliente(p_tipopersona integer, p_razonsocial text, p_nombre text,
                                                  p_paterno text, p_materno text) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$
  -- A client's name as the reports show it: the company name of a legal person. Stable as
  -- concat_ws is, so that a report's query takes the expression in instead of calling it per row;
  -- parallel safe, so that calling it does not keep such a query from parallel workers.
  SELECT CASE WHEN p_tipopersona = 2 THEN btrim(p_razonsocial)
              ELSE concat_ws(' ', nullif(btrim(p_nombre), ''), nullif(btrim(p_paterno), ''),
                             nullif(btrim(p_materno), '')) END;
$$;

-- One branch's rows of a report, read by a static query over the tables of the session's path
-- while it points at the branch (interno.fusaesquema): the session keeps the query's plan, where
-- a query built for each call was planned again every time.
CREATE OR REPLACE FUNCTION interno.rinversionesrama(p_esquema text, p_desde date, p_hasta date, p_clave1 text,
                                                    p_clave2 text, p_producto text, p_estatus integer, p_promotor text)
RETURNS TABLE (clave text, nombre text, contrato integer, tp text, inicio date, vencimiento date, monto numeric,
               tasa numeric, promotor text, estatus text)
-- The kept plan from the first call: a report is opened a few times per session, and each of the
-- first five calls planned the query again for its values.
LANGUAGE plpgsql SET plan_cache_mode = force_generic_plan AS $$
DECLARE
  v_ruta text := interno.frutarama(p_esquema);
BEGIN
  -- The investments of one branch for rinversiones, with its filters, in the report's order.
  RETURN QUERY
    SELECT btrim(k.clave)::text, interno.fnombrecliente(k.tipopersona, k.razonsocial, k.nombre, k.paterno, k.materno),
           c.nocontrato, c.producto::text, c.fecha, c.vencimiento, c.monto, c.tasa, c.promotor::text,
           e.descripcion::text
      FROM contrato c
      JOIN public.productop p ON p.clave = c.producto AND p.clasificacion = 2
      JOIN cliente k ON k.id = c.clienteid
      JOIN public.estatuscontrato e ON e.estatuscontratoid = c.estatus
     WHERE c.fecha BETWEEN p_desde AND p_hasta AND (p_clave1 = '' OR k.clave >= p_clave1)
       AND (p_clave2 = '' OR k.clave <= p_clave2) AND (p_producto = '' OR c.producto = p_producto)
       AND (p_estatus IS NULL OR c.estatus = p_estatus) AND (p_promotor = '' OR c.promotor = p_promotor)
     ORDER BY 5, 1, 3;
  IF v_ruta IS NOT NULL THEN
    PERFORM set_config('search_path', v_ruta, true);
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION public.rinversiones(p_sucursal integer, p_desde text, p_hasta text, p_clave1 text,
                                               p_clave2 text, p_producto text, p_estatus integer, p_promotor text)
RETURNS TABLE (clave text, nombre text, contrato integer, tp text, inicio date, vencimiento date, monto numeric,
               tasa numeric, promotor text, estatus text)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_desde date := interno.fleefecha(p_desde, 'fecha inicial', 'AAAA-MM-DD');
  v_hasta date := interno.fleefecha(p_hasta, 'fecha final', 'AAAA-MM-DD');
  v_clave1 text := interno.fclave(coalesce(p_clave1, ''));
  v_clave2 text := interno.fclave(coalesce(p_clave2, ''));
  v_producto text := upper(interno.fseriefiltro(p_producto));
  v_promotor text := upper(interno.fseriefiltro(p_promotor));
  v_estatus integer;
  v_esquemas text[];
BEGIN
  -- The investments (classification 2) dated in the range; the status filter is the position of
  -- the status in id order (0 or less: every status). By date, key and contract.
  PERFORM interno.fsesion();
  PERFORM interno.frangofechas(v_desde, v_hasta);
  IF coalesce(p_estatus, 0) > 0 THEN
    SELECT e.estatuscontratoid INTO v_estatus FROM estatuscontrato e ORDER BY e.estatuscontratoid OFFSET p_estatus - 1 LIMIT 1;
    IF v_estatus IS NULL THEN
      RETURN;
    END IF;
  END IF;
  -- The branches read first: as the argument of unnest in the query, the planner would run the
  -- lookup once more to guess how many they are.
  v_esquemas := interno.fesquemasreporte(p_sucursal);
  -- A branch gives its rows in order; only several branches' rows are sorted together.
  IF cardinality(v_esquemas) = 1 THEN
    RETURN QUERY SELECT * FROM interno.rinversionesrama(v_esquemas[1], v_desde, v_hasta, v_clave1, v_clave2, v_producto,
                                                        v_estatus, v_promotor);
    RETURN;
  END IF;
  RETURN QUERY
    SELECT r.* FROM unnest(v_esquemas) AS e(esquema)
     CROSS JOIN LATERAL interno.rinversionesrama(e.esquema, v_desde, v_hasta, v_clave1, v_clave2, v_producto, v_estatus,
                                                 v_promotor) r
     ORDER BY 5, 1, 3;
END;
$$;

CREATE OR REPLACE FUNCTION public.rpartesocial(p_sucursal integer, p_ejercicio integer, p_periodo integer,
                                               p_parte integer, p_movimiento integer)
RETURNS TABLE (clave text, nombre text, saldoinicial numeric, depositos numeric, retiros numeric, saldofinal numeric)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_sql text;
BEGIN
  -- Per member, the share capital (classification 3) of a month: balance before it, deposits and
  -- withdrawals in it, balance after it. p_parte 1: complete shares (closing balance at least the
  -- branch's share amount), 2: incomplete; p_movimiento 1: members who deposited in the month,
  -- 2: who withdrew. By key.
  PERFORM interno.fsesion();
  PERFORM interno.fperiodovalido(p_ejercicio, p_periodo, false);
  v_sql := interno.freportesucursales(p_sucursal, $q$
    SELECT btrim(k.clave)::text AS clave,
           interno.fnombrecliente(k.tipopersona, k.razonsocial, k.nombre, k.paterno, k.materno) AS nombre,
           sum(CASE WHEN m.fecha < $1 THEN m.deposito - m.retiro ELSE 0 END)::numeric(14,2) AS inicial,
           sum(CASE WHEN m.fecha >= $1 THEN m.deposito ELSE 0 END)::numeric(14,2) AS depositos,
           sum(CASE WHEN m.fecha >= $1 THEN m.retiro ELSE 0 END)::numeric(14,2) AS retiros,
           sum(m.deposito - m.retiro)::numeric(14,2) AS final,
           max(s.partesocial) AS partesocial
      FROM %1$I.movimiento m
      JOIN %1$I.contrato c ON c.contratoid = m.contratoid
      JOIN public.productop p ON p.clave = c.producto AND p.clasificacion = 3
      JOIN %1$I.cliente k ON k.id = c.clienteid
      LEFT JOIN public.sucursal s ON s.id = c.sucursalid
     WHERE $q$ || interno.fmovimientovigente('m') || $q$ AND m.fecha < $2
     GROUP BY k.id, k.clave, k.tipopersona, k.razonsocial, k.nombre, k.paterno, k.materno$q$);
  IF v_sql = '' THEN
    RETURN;
  END IF;
  RETURN QUERY EXECUTE 'SELECT r.clave, r.nombre, r.inicial, r.depositos, r.retiros, r.final FROM (' || v_sql || ') r
     WHERE CASE $3 WHEN 1 THEN r.final >= coalesce(r.partesocial, 0) WHEN 2 THEN r.final < coalesce(r.partesocial, 0)
                   ELSE true END
       AND CASE $4 WHEN 1 THEN r.depositos > 0 WHEN 2 THEN r.retiros > 0 ELSE true END
     ORDER BY r.clave, r.nombre'
    USING make_date(p_ejercicio, p_periodo, 1), (make_date(p_ejercicio, p_periodo, 1) + interval '1 month')::date,
          coalesce(p_parte, 0), coalesce(p_movimiento, 0);
END;
$$;

CREATE OR REPLACE FUNCTION public.rsaldomovimientos(p_sucursal integer, p_clave1 text, p_clave2 text, p_tipo integer,
                                                    p_ejercicio integer, p_periodo integer, p_minimo numeric,
                                                    p_maximo numeric, p_producto text)
RETURNS TABLE (clave text, nombre text, producto text, saldoinicial numeric, depositos numeric, retiros numeric,
               saldofinal numeric)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_tipo integer;
  v_sql text;
BEGIN
  -- Per client and product, the balance before a month, its deposits and withdrawals and the
  -- balance after it, for the clients whose closing balance lies within the bounds. The client
  -- type is its position in id order (0 or less: every type). By key and product.
  PERFORM interno.fsesion();
  PERFORM interno.fperiodovalido(p_ejercicio, p_periodo, false);
  IF coalesce(p_tipo, 0) > 0 THEN
    SELECT t.id INTO v_tipo FROM tipocliente t ORDER BY t.id OFFSET p_tipo - 1 LIMIT 1;
    IF v_tipo IS NULL THEN
      RETURN;
    END IF;
  END IF;
  -- The movements are summed per client and product first; names and descriptions join the sums.
  v_sql := interno.freportesucursales(p_sucursal, $q$
    SELECT btrim(k.clave)::text AS clave,
           interno.fnombrecliente(k.tipopersona, k.razonsocial, k.nombre, k.paterno, k.materno) AS nombre,
           (r.producto || ' ' || p.descripcion)::text AS producto, r.inicial, r.depositos, r.retiros, r.final
      FROM (SELECT m.clienteid, m.producto,
                   sum(CASE WHEN m.fecha < $1 THEN m.deposito - m.retiro ELSE 0 END)::numeric(14,2) AS inicial,
                   sum(CASE WHEN m.fecha >= $1 THEN m.deposito ELSE 0 END)::numeric(14,2) AS depositos,
                   sum(CASE WHEN m.fecha >= $1 THEN m.retiro ELSE 0 END)::numeric(14,2) AS retiros,
                   sum(m.deposito - m.retiro)::numeric(14,2) AS final
              FROM %1$I.movimiento m
             WHERE $q$ || interno.fmovimientovigente('m') || $q$ AND m.fecha < $2 AND ($6 = '' OR m.producto = $6)
             GROUP BY m.clienteid, m.producto) r
      JOIN %1$I.cliente k ON k.id = r.clienteid
      JOIN public.productop p ON p.clave = r.producto
     WHERE ($3 = '' OR k.clave >= $3) AND ($4 = '' OR k.clave <= $4) AND ($5 IS NULL OR k.tipocliente = $5)$q$);
  IF v_sql = '' THEN
    RETURN;
  END IF;
  RETURN QUERY EXECUTE 'SELECT * FROM (' || v_sql || ') r WHERE r.final BETWEEN $7 AND $8 ORDER BY 1, 3'
    USING make_date(p_ejercicio, p_periodo, 1), (make_date(p_ejercicio, p_periodo, 1) + interval '1 month')::date,
          interno.fclave(coalesce(p_clave1, '')), interno.fclave(coalesce(p_clave2, '')), v_tipo, upper(interno.fseriefiltro(p_producto)),
          round(coalesce(p_minimo, 0), 2), round(coalesce(p_maximo, 999999999.99), 2);
END;
$$;

CREATE OR REPLACE FUNCTION interno.rsaldosinversionesrama(p_esquema text, p_fecha date, p_clave1 text, p_clave2 text,
                                                          p_producto text, p_promotor text)
RETURNS TABLE (clave text, nombre text, contrato integer, tp text, inicio date, vencimiento date,
               ultimopagointeres date, tasa numeric, monto numeric, diast integer, diasp integer, interesbruto numeric,
               isr numeric, interesneto numeric, promotor text, esreinversion text, contratoant text,
               montoant numeric, vencimientoant date, incdec numeric)
-- Without JIT: the per-investment balance makes the planner's estimate large enough to compile
-- the query, which costs many times its run (a hundred milliseconds for a few hundred rows).
-- Planned for each call's values (the query is built with the rule of the movements that count,
-- interno.fmovimientovigente): a kept plan cannot tell how many contracts the product and
-- promoter filters leave, and expecting a handful it matched every investment product against
-- every contract of the branch (ten million comparisons at 300,000 contracts). Planning costs a
-- few milliseconds against a report of seconds.
LANGUAGE plpgsql SET jit = off SET plan_cache_mode = force_custom_plan AS $$
DECLARE
  v_ruta text := interno.frutarama(p_esquema);
BEGIN
  -- The investments of one branch for rsaldosinversiones, with its filters.
  RETURN QUERY EXECUTE format($q$
    SELECT btrim(k.clave)::text, interno.fnombrecliente(k.tipopersona, k.razonsocial, k.nombre, k.paterno, k.materno),
           c.nocontrato, c.producto::text, c.fecha, c.vencimiento, u.ultimo, c.tasa, b.saldo,
           c.vencimiento - c.fecha, greatest(least(c.vencimiento, $1) - u.ultimo, 0), r.bruto, r.isr, r.neto, c.promotor::text,
           CASE WHEN a.contratoid IS NULL THEN 'NO' ELSE 'SI' END, coalesce(a.nocontrato::text, ''),
           coalesce(a.monto, 0), a.vencimiento, CASE WHEN a.contratoid IS NULL THEN 0 ELSE c.monto - a.monto END
      FROM contrato c
      JOIN public.productop p ON p.clave = c.producto AND p.clasificacion = 2
      JOIN cliente k ON k.id = c.clienteid
     -- The balance among the contract's own movements, read by the contract alone: with the date in
     -- the lookup, a planner without statistics read every movement up to the date once per
     -- investment.
     CROSS JOIN LATERAL (SELECT coalesce(sum(m.deposito - m.retiro) FILTER (WHERE m.fecha <= $1), 0)::numeric(14,2) AS saldo
                           FROM movimiento m
                          WHERE m.contratoid = c.contratoid AND $q$ || interno.fmovimientovigente('m') || $q$) b
      -- The last interest payment as it stood at the date: a settlement after it paid from there
      -- (an investment has one settlement at most).
      LEFT JOIN liquidacioninversion l ON l.contratoid = c.contratoid AND l.fecha > $1
     CROSS JOIN LATERAL (SELECT coalesce(c.vencimiento - l.dias, c.ultimopagointeres) AS ultimo) u
     CROSS JOIN LATERAL interno.frendimientoplazo(c.sucursalid, b.saldo, c.tasa,
                                                  greatest(least(c.vencimiento, $1) - u.ultimo, 0), p.aplicaisr, true) r
      LEFT JOIN contrato a ON a.contratoid = c.contratoorigen
     WHERE c.fecha <= $1 AND b.saldo > 0 AND ($2 = '' OR k.clave >= $2)
       AND ($3 = '' OR k.clave <= $3) AND ($4 = '' OR c.producto = $4)
       AND ($5 = '' OR c.promotor = $5)$q$, p_esquema)
    USING p_fecha, p_clave1, p_clave2, p_producto, p_promotor;
  IF v_ruta IS NOT NULL THEN
    PERFORM set_config('search_path', v_ruta, true);
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION public.rsaldosinversiones(p_sucursal integer, p_fecha text, p_clave1 text, p_clave2 text,
                                                     p_producto text, p_promotor text)
RETURNS TABLE (clave text, nombre text, contrato integer, tp text, inicio date, vencimiento date,
               ultimopagointeres date, tasa numeric, monto numeric, diast integer, diasp integer, interesbruto numeric,
               isr numeric, interesneto numeric, promotor text, esreinversion text, contratoant text,
               montoant numeric, vencimientoant date, incdec numeric)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_fecha date := interno.fleefecha(p_fecha, 'fecha', 'AAAA-MM-DD');
BEGIN
  -- The investments with a positive balance at the end of a date (the sum of their movements to
  -- it), with the interest accrued to it (to the maturity at most) as the settlement computes it,
  -- and, for a reinvestment, the investment it renewed and the increase over it. By key and contract.
  PERFORM interno.fsesion();
  RETURN QUERY
    SELECT r.* FROM unnest(interno.fesquemasreporte(p_sucursal)) AS e(esquema)
     CROSS JOIN LATERAL interno.rsaldosinversionesrama(e.esquema, v_fecha, interno.fclave(coalesce(p_clave1, '')), interno.fclave(coalesce(p_clave2, '')),
                                                       upper(interno.fseriefiltro(p_producto)),
                                                       upper(interno.fseriefiltro(p_promotor))) r
     ORDER BY 1, 3;
END;
$$;
