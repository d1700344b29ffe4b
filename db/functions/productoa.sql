-- Loan products and the formulas they use. A product row serves every branch, so the
-- catalogue-change functions (the "c" family) write it once for all of them.

CREATE OR REPLACE FUNCTION interno.fcolumna(p_tabla regclass, p_candidatas text[]) RETURNS text
LANGUAGE sql STABLE AS $$
  -- The first of the candidate names that is a column of the table (null when none is).
  SELECT u.c FROM unnest(p_candidatas) WITH ORDINALITY AS u(c, o)
   WHERE EXISTS (SELECT 1 FROM pg_attribute a
                  WHERE a.attrelid = p_tabla AND a.attname = u.c AND a.attnum > 0 AND NOT a.attisdropped)
   ORDER BY u.o LIMIT 1;
$$;

CREATE OR REPLACE FUNCTION interno.fvalidacuentasproducto(p_cuentas text[], p_nombres text[]) RETURNS void
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_tabla regclass := to_regclass('catalogo');
  v_col text;
  v_falta integer;
BEGIN
  -- Each account given must be an account of the branch's chart, when the branch keeps one,
  -- whatever the case it is typed in (interno.fcuenta).
  FOR v_falta IN SELECT o FROM unnest(p_cuentas) WITH ORDINALITY AS u(c, o)
                  WHERE length(u.c) > 40 ORDER BY o LIMIT 1 LOOP
    RAISE EXCEPTION 'La cuenta % (%) excede 40 caracteres', p_cuentas[v_falta], p_nombres[v_falta];
  END LOOP;
  IF v_tabla IS NULL THEN
    RETURN;
  END IF;
  v_col := interno.fcolumna(v_tabla, ARRAY['cuenta', 'numero']);
  IF v_col IS NULL THEN
    RETURN;
  END IF;
  EXECUTE format('SELECT min(u.o) FROM unnest($1) WITH ORDINALITY AS u(c, o)
                   WHERE u.c IS NOT NULL AND NOT EXISTS (SELECT 1 FROM %s k WHERE rtrim(k.%I) = u.c)',
                 v_tabla, v_col)
    INTO v_falta USING ARRAY(SELECT interno.fcuenta(u.c) FROM unnest(p_cuentas) WITH ORDINALITY AS u(c, o) ORDER BY u.o);
  IF v_falta IS NOT NULL THEN
    RAISE EXCEPTION 'La cuenta % (%) no existe en el catálogo de cuentas, Verifique !!!',
      p_cuentas[v_falta], p_nombres[v_falta];
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fescribeproductoa(
  p_nuevo boolean, p_clave text,
  p_ctaactivovigente text, p_ctaactivovencida text, p_ctanordevvig text, p_ctanordevven text,
  p_ctamoradevvig text, p_ctamoradevven text, p_ctaactivoreserva text, p_ctapasivoiva text,
  p_ctapasivoide text, p_ctainteresnormal text, p_ctainteresmoratorio text, p_ctaintnornocobvig text,
  p_ctaintmornocobvig text, p_ctaintnornocobven text, p_ctaintmornocobven text, p_ctagastosreserva text,
  p_ctaordendeudornormal text, p_ctaintnorbon text, p_ctaintmorbon text, p_ctaordenacreedornormal text,
  p_ctaordenacreedormora text, p_ctaordendeudormora text,
  p_formulagastocobranza integer, p_formulaseguro integer, p_formulamoratorio integer, p_formulainteres integer,
  p_finalidad integer, p_cuentareciprocidad text, p_tipotablaamortizacion integer, p_descripcion text,
  p_tasanormal numeric, p_tasamoratoria numeric, p_tantos integer, p_diastraspaso integer,
  p_aplicaiva integer, p_aplicaseguro integer, p_aplicaide integer, p_porcentajeseguro numeric,
  p_noavales integer, p_montoinicial numeric, p_montofinal numeric, p_plazomaximo integer,
  p_cobamortizacioncompleta integer, p_clasificacion integer, p_activo integer)
RETURNS text LANGUAGE plpgsql AS $$
DECLARE
  v_clave text := interno.fclave(coalesce(p_clave, ''));
  v_formulas integer[] := ARRAY[p_formulagastocobranza, p_formulaseguro, p_formulamoratorio, p_formulainteres];
  v_tipos text[] := ARRAY['Gasto de Cobranza', 'Seguro', 'Moratorio', 'Interés'];
  v_i integer;
BEGIN
  -- Checks a loan product and inserts it (p_nuevo) or updates the one under its key.
  PERFORM interno.fnonulos(ARRAY['el estatus del producto', 'si aplica el IDE', 'si aplica el IVA',
                                 'si aplica el seguro', 'si cobra la amortización completa',
                                 'los días para el traspaso a vencida', 'la fórmula del gasto de cobranza',
                                 'la fórmula del interés', 'la fórmula del moratorio', 'la fórmula del seguro',
                                 'el monto final', 'el monto inicial', 'el número de avales', 'el plazo máximo',
                                 'el porcentaje del seguro', 'los tantos', 'la tasa moratoria', 'la tasa normal'],
                           ARRAY[p_activo IS NULL, p_aplicaide IS NULL, p_aplicaiva IS NULL, p_aplicaseguro IS NULL,
                                 p_cobamortizacioncompleta IS NULL, p_diastraspaso IS NULL,
                                 p_formulagastocobranza IS NULL, p_formulainteres IS NULL,
                                 p_formulamoratorio IS NULL, p_formulaseguro IS NULL, p_montofinal IS NULL,
                                 p_montoinicial IS NULL, p_noavales IS NULL, p_plazomaximo IS NULL,
                                 p_porcentajeseguro IS NULL, p_tantos IS NULL, p_tasamoratoria IS NULL,
                                 p_tasanormal IS NULL]);
  PERFORM interno.ftasa(p_tasanormal, 'la tasa normal', true), interno.ftasa(p_tasamoratoria, 'la tasa moratoria', true),
          interno.ftasa(p_porcentajeseguro, 'el porcentaje de seguro', true, 100);
  PERFORM interno.fmonto(p_montoinicial, 'el monto inicial', true), interno.fmonto(p_montofinal, 'el monto final', true);
  IF v_clave = '' THEN
    RAISE EXCEPTION 'No ha especificado la clave del producto';
  END IF;
  IF length(v_clave) > 4 THEN
    RAISE EXCEPTION 'La clave del producto no puede tener más de 4 caracteres';
  END IF;
  IF trim(coalesce(p_descripcion, '')) = '' THEN
    RAISE EXCEPTION 'No ha especificado la descripción del producto';
  END IF;
  IF length(p_descripcion) > 40 THEN
    RAISE EXCEPTION 'La descripción del producto no puede tener más de 40 caracteres';
  END IF;
  IF coalesce(p_clasificacion, 0) <= 0 THEN
    RAISE EXCEPTION 'No ha especificado la clasificación del producto';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM clasificacioncredito WHERE clasificacioncreditoid = p_clasificacion) THEN
    RAISE EXCEPTION 'La clasificación % no existe', p_clasificacion;
  END IF;
  IF coalesce(p_finalidad, 0) <= 0 THEN
    RAISE EXCEPTION 'No ha especificado la finalidad del producto';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM finalidad WHERE finalidadid = p_finalidad) THEN
    RAISE EXCEPTION 'La finalidad % no existe', p_finalidad;
  END IF;
  IF coalesce(p_tipotablaamortizacion, 0) <= 0 THEN
    RAISE EXCEPTION 'No ha especificado el tipo de tabla de amortización';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM tipotablaamortizacion WHERE tipotablaamortizacionid = p_tipotablaamortizacion) THEN
    RAISE EXCEPTION 'El tipo de tabla de amortización % no existe', p_tipotablaamortizacion;
  END IF;
  FOR v_i IN 1..4 LOOP
    IF v_formulas[v_i] < 0 OR (v_formulas[v_i] > 0 AND NOT EXISTS (SELECT 1 FROM formula WHERE formulaid = v_formulas[v_i])) THEN
      RAISE EXCEPTION 'La fórmula % (%) no existe', v_formulas[v_i], v_tipos[v_i];
    END IF;
  END LOOP;
  IF p_tasanormal < 0 OR p_tasamoratoria < 0 THEN
    RAISE EXCEPTION 'Las tasas del producto no pueden ser negativas';
  END IF;
  IF p_porcentajeseguro < 0 OR p_porcentajeseguro > 100 THEN
    RAISE EXCEPTION 'El porcentaje de seguro debe estar entre 0 y 100';
  END IF;
  IF p_montoinicial < 0 OR p_montofinal < 0 OR p_tantos < 0 OR p_diastraspaso < 0 OR p_noavales < 0
     OR p_plazomaximo < 0 THEN
    RAISE EXCEPTION 'Los montos, plazos y cantidades del producto no pueden ser negativos';
  END IF;
  PERFORM interno.fvalidacuentasproducto(
    ARRAY[p_ctaactivovigente, p_ctaactivovencida, p_ctanordevvig, p_ctanordevven, p_ctamoradevvig,
          p_ctamoradevven, p_ctaactivoreserva, p_ctapasivoiva, p_ctapasivoide, p_ctainteresnormal,
          p_ctainteresmoratorio, p_ctaintnornocobvig, p_ctaintmornocobvig, p_ctaintnornocobven,
          p_ctaintmornocobven, p_ctagastosreserva, p_ctaordendeudornormal, p_ctaintnorbon, p_ctaintmorbon,
          p_ctaordenacreedornormal, p_ctaordenacreedormora, p_ctaordendeudormora],
    ARRAY['Activo Vigente', 'Activo Vencida', 'Nor. Dev. Vig.', 'Nor. Dev. Ven.', 'Mora. Dev. Vig.',
          'Mora. Dev. Ven.', 'Activo Reserva', 'Pasivo IVA', 'Pasivo IDE', 'Interés Normal',
          'Interés Moratorio', 'Int. Nor. No Cob. Vig.', 'Int. Mor. No Cob. Vig.', 'Int. Nor. No Cob. Ven.',
          'Int. Mor. No Cob. Ven.', 'Gastos Reserva', 'Orden Deudor Normal', 'Int. Nor. Bon.', 'Int. Mor. Bon.',
          'Orden Acredor Normal', 'Orden Acredor Mora.', 'Orden Deudor Mora.']);
  IF length(interno.fclave(coalesce(p_cuentareciprocidad, ''))) > 7 THEN
    RAISE EXCEPTION 'La cuenta de reciprocidad no puede tener más de 7 caracteres';
  END IF;

  IF p_nuevo THEN
    IF EXISTS (SELECT 1 FROM productoa WHERE clave = v_clave) THEN
      RAISE EXCEPTION 'El producto % ya existe', v_clave;
    END IF;
    INSERT INTO productoa (clave, finalidad, tipotablaamortizacion, descripcion, clasificacion)
    VALUES (v_clave, p_finalidad, p_tipotablaamortizacion, p_descripcion, p_clasificacion);
  ELSIF NOT EXISTS (SELECT 1 FROM productoa WHERE clave = v_clave FOR UPDATE) THEN
    RAISE EXCEPTION 'El producto % no existe; para cambiar la clave registre un producto nuevo', v_clave;
  END IF;
  UPDATE productoa SET
    ctaactivovigente = interno.fclave(coalesce(p_ctaactivovigente, '')), ctaactivovencida = interno.fclave(coalesce(p_ctaactivovencida, '')),
    ctanordevvig = interno.fclave(coalesce(p_ctanordevvig, '')), ctanordevven = interno.fclave(coalesce(p_ctanordevven, '')),
    ctamoradevvig = interno.fclave(coalesce(p_ctamoradevvig, '')), ctamoradevven = interno.fclave(coalesce(p_ctamoradevven, '')),
    ctaactivoreserva = interno.fclave(coalesce(p_ctaactivoreserva, '')), ctapasivoiva = interno.fclave(coalesce(p_ctapasivoiva, '')),
    ctapasivoide = interno.fclave(coalesce(p_ctapasivoide, '')), ctainteresnormal = interno.fclave(coalesce(p_ctainteresnormal, '')),
    ctainteresmoratorio = interno.fclave(coalesce(p_ctainteresmoratorio, '')), ctaintnornocobvig = interno.fclave(coalesce(p_ctaintnornocobvig, '')),
    ctaintmornocobvig = interno.fclave(coalesce(p_ctaintmornocobvig, '')), ctaintnornocobven = interno.fclave(coalesce(p_ctaintnornocobven, '')),
    ctaintmornocobven = interno.fclave(coalesce(p_ctaintmornocobven, '')), ctagastosreserva = interno.fclave(coalesce(p_ctagastosreserva, '')),
    ctaordendeudornormal = interno.fclave(coalesce(p_ctaordendeudornormal, '')), ctaintnorbon = interno.fclave(coalesce(p_ctaintnorbon, '')),
    ctaintmorbon = interno.fclave(coalesce(p_ctaintmorbon, '')), ctaordenacreedornormal = interno.fclave(coalesce(p_ctaordenacreedornormal, '')),
    ctaordenacreedormora = interno.fclave(coalesce(p_ctaordenacreedormora, '')), ctaordendeudormora = interno.fclave(coalesce(p_ctaordendeudormora, '')),
    formulagastocobranza = p_formulagastocobranza, formulaseguro = p_formulaseguro,
    formulamoratorio = p_formulamoratorio, formulainteres = p_formulainteres,
    finalidad = p_finalidad, cuentareciprocidad = interno.fclave(coalesce(p_cuentareciprocidad, '')),
    tipotablaamortizacion = p_tipotablaamortizacion, descripcion = p_descripcion,
    tasanormal = p_tasanormal, tasamoratoria = p_tasamoratoria, tantos = p_tantos, diastraspaso = p_diastraspaso,
    aplicaiva = p_aplicaiva <> 0, aplicaseguro = p_aplicaseguro <> 0, aplicaide = p_aplicaide <> 0,
    porcentajeseguro = p_porcentajeseguro, noavales = p_noavales,
    montoinicial = p_montoinicial, montofinal = p_montofinal, plazomaximo = p_plazomaximo,
    cobamortizacioncompleta = p_cobamortizacioncompleta <> 0, clasificacion = p_clasificacion,
    activo = p_activo <> 0
  WHERE clave = v_clave;
  RETURN v_clave;
END;
$$;

CREATE OR REPLACE FUNCTION public.iproductoac(
  p_clave text,
  p_ctaactivovigente text, p_ctaactivovencida text, p_ctanordevvig text, p_ctanordevven text,
  p_ctamoradevvig text, p_ctamoradevven text, p_ctaactivoreserva text, p_ctapasivoiva text,
  p_ctapasivoide text, p_ctainteresnormal text, p_ctainteresmoratorio text, p_ctaintnornocobvig text,
  p_ctaintmornocobvig text, p_ctaintnornocobven text, p_ctaintmornocobven text, p_ctagastosreserva text,
  p_ctaordendeudornormal text, p_ctaintnorbon text, p_ctaintmorbon text, p_ctaordenacreedornormal text,
  p_ctaordenacreedormora text, p_ctaordendeudormora text,
  p_formulagastocobranza integer, p_formulaseguro integer, p_formulamoratorio integer, p_formulainteres integer,
  p_finalidad integer, p_cuentareciprocidad text, p_tipotablaamortizacion integer, p_descripcion text,
  p_tasanormal numeric, p_tasamoratoria numeric, p_tantos integer, p_diastraspaso integer,
  p_aplicaiva integer, p_aplicaseguro integer, p_aplicaide integer, p_porcentajeseguro numeric,
  p_noavales integer, p_montoinicial numeric, p_montofinal numeric, p_plazomaximo integer,
  p_cobamortizacioncompleta integer, p_clasificacion integer, p_activo integer)
RETURNS text LANGUAGE plpgsql AS $$
BEGIN
  -- Registers a loan product for every branch; returns its key.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(
    ARRAY['clave', 'ctaactivovigente', 'ctaactivovencida', 'ctanordevvig', 'ctanordevven', 'ctamoradevvig',
          'ctamoradevven', 'ctaactivoreserva', 'ctapasivoiva', 'ctapasivoide', 'ctainteresnormal',
          'ctainteresmoratorio', 'ctaintnornocobvig', 'ctaintmornocobvig', 'ctaintnornocobven',
          'ctaintmornocobven', 'ctagastosreserva', 'ctaordendeudornormal', 'ctaintnorbon', 'ctaintmorbon',
          'ctaordenacreedornormal', 'ctaordenacreedormora', 'ctaordendeudormora', 'cuentareciprocidad',
          'descripcion'],
    ARRAY[p_clave, p_ctaactivovigente, p_ctaactivovencida, p_ctanordevvig, p_ctanordevven, p_ctamoradevvig,
          p_ctamoradevven, p_ctaactivoreserva, p_ctapasivoiva, p_ctapasivoide, p_ctainteresnormal,
          p_ctainteresmoratorio, p_ctaintnornocobvig, p_ctaintmornocobvig, p_ctaintnornocobven,
          p_ctaintmornocobven, p_ctagastosreserva, p_ctaordendeudornormal, p_ctaintnorbon, p_ctaintmorbon,
          p_ctaordenacreedornormal, p_ctaordenacreedormora, p_ctaordendeudormora, p_cuentareciprocidad,
          p_descripcion]);
  RETURN interno.fescribeproductoa(true, p_clave,
    p_ctaactivovigente, p_ctaactivovencida, p_ctanordevvig, p_ctanordevven, p_ctamoradevvig, p_ctamoradevven,
    p_ctaactivoreserva, p_ctapasivoiva, p_ctapasivoide, p_ctainteresnormal, p_ctainteresmoratorio,
    p_ctaintnornocobvig, p_ctaintmornocobvig, p_ctaintnornocobven, p_ctaintmornocobven, p_ctagastosreserva,
    p_ctaordendeudornormal, p_ctaintnorbon, p_ctaintmorbon, p_ctaordenacreedornormal, p_ctaordenacreedormora,
    p_ctaordendeudormora, p_formulagastocobranza, p_formulaseguro, p_formulamoratorio, p_formulainteres,
    p_finalidad, p_cuentareciprocidad, p_tipotablaamortizacion, p_descripcion, p_tasanormal, p_tasamoratoria,
    p_tantos, p_diastraspaso, p_aplicaiva, p_aplicaseguro, p_aplicaide, p_porcentajeseguro, p_noavales,
    p_montoinicial, p_montofinal, p_plazomaximo, p_cobamortizacioncompleta, p_clasificacion, p_activo);
END;
$$;

CREATE OR REPLACE FUNCTION public.uproductoac(
  p_clave text,
  p_ctaactivovigente text, p_ctaactivovencida text, p_ctanordevvig text, p_ctanordevven text,
  p_ctamoradevvig text, p_ctamoradevven text, p_ctaactivoreserva text, p_ctapasivoiva text,
  p_ctapasivoide text, p_ctainteresnormal text, p_ctainteresmoratorio text, p_ctaintnornocobvig text,
  p_ctaintmornocobvig text, p_ctaintnornocobven text, p_ctaintmornocobven text, p_ctagastosreserva text,
  p_ctaordendeudornormal text, p_ctaintnorbon text, p_ctaintmorbon text, p_ctaordenacreedornormal text,
  p_ctaordenacreedormora text, p_ctaordendeudormora text,
  p_formulagastocobranza integer, p_formulaseguro integer, p_formulamoratorio integer, p_formulainteres integer,
  p_finalidad integer, p_cuentareciprocidad text, p_tipotablaamortizacion integer, p_descripcion text,
  p_tasanormal numeric, p_tasamoratoria numeric, p_tantos integer, p_diastraspaso integer,
  p_aplicaiva integer, p_aplicaseguro integer, p_aplicaide integer, p_porcentajeseguro numeric,
  p_noavales integer, p_montoinicial numeric, p_montofinal numeric, p_plazomaximo integer,
  p_cobamortizacioncompleta integer, p_clasificacion integer, p_activo integer)
RETURNS text LANGUAGE plpgsql AS $$
BEGIN
  -- Changes the loan product under its key, for every branch. Loans already granted keep
  -- the rates and schedule they were given.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(
    ARRAY['clave', 'ctaactivovigente', 'ctaactivovencida', 'ctanordevvig', 'ctanordevven', 'ctamoradevvig',
          'ctamoradevven', 'ctaactivoreserva', 'ctapasivoiva', 'ctapasivoide', 'ctainteresnormal',
          'ctainteresmoratorio', 'ctaintnornocobvig', 'ctaintmornocobvig', 'ctaintnornocobven',
          'ctaintmornocobven', 'ctagastosreserva', 'ctaordendeudornormal', 'ctaintnorbon', 'ctaintmorbon',
          'ctaordenacreedornormal', 'ctaordenacreedormora', 'ctaordendeudormora', 'cuentareciprocidad',
          'descripcion'],
    ARRAY[p_clave, p_ctaactivovigente, p_ctaactivovencida, p_ctanordevvig, p_ctanordevven, p_ctamoradevvig,
          p_ctamoradevven, p_ctaactivoreserva, p_ctapasivoiva, p_ctapasivoide, p_ctainteresnormal,
          p_ctainteresmoratorio, p_ctaintnornocobvig, p_ctaintmornocobvig, p_ctaintnornocobven,
          p_ctaintmornocobven, p_ctagastosreserva, p_ctaordendeudornormal, p_ctaintnorbon, p_ctaintmorbon,
          p_ctaordenacreedornormal, p_ctaordenacreedormora, p_ctaordendeudormora, p_cuentareciprocidad,
          p_descripcion]);
  RETURN interno.fescribeproductoa(false, p_clave,
    p_ctaactivovigente, p_ctaactivovencida, p_ctanordevvig, p_ctanordevven, p_ctamoradevvig, p_ctamoradevven,
    p_ctaactivoreserva, p_ctapasivoiva, p_ctapasivoide, p_ctainteresnormal, p_ctainteresmoratorio,
    p_ctaintnornocobvig, p_ctaintmornocobvig, p_ctaintnornocobven, p_ctaintmornocobven, p_ctagastosreserva,
    p_ctaordendeudornormal, p_ctaintnorbon, p_ctaintmorbon, p_ctaordenacreedornormal, p_ctaordenacreedormora,
    p_ctaordendeudormora, p_formulagastocobranza, p_formulaseguro, p_formulamoratorio, p_formulainteres,
    p_finalidad, p_cuentareciprocidad, p_tipotablaamortizacion, p_descripcion, p_tasanormal, p_tasamoratoria,
    p_tantos, p_diastraspaso, p_aplicaiva, p_aplicaseguro, p_aplicaide, p_porcentajeseguro, p_noavales,
    p_montoinicial, p_montofinal, p_plazomaximo, p_cobamortizacioncompleta, p_clasificacion, p_activo);
END;
$$;

CREATE OR REPLACE FUNCTION public.dproductoac(p_clave text)
RETURNS text LANGUAGE plpgsql AS $$
DECLARE
  v_clave text := interno.fclave(p_clave);
  v_esquema text;
  v_usado boolean;
BEGIN
  -- Removes a loan product from every branch (its key in any case), unless some branch has loans
  -- of it; returns the key as it was kept.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['clave'], ARRAY[p_clave]);
  PERFORM interno.fnonulos(ARRAY['el producto'], ARRAY[p_clave IS NULL]);
  IF NOT EXISTS (SELECT 1 FROM productoa WHERE clave = v_clave FOR UPDATE) THEN
    RAISE EXCEPTION 'El producto % no existe', interno.fcita(v_clave);
  END IF;
  FOR v_esquema IN SELECT e FROM interno.fesquemassucursal() e LOOP
    CONTINUE WHEN to_regclass(format('%I.prestamo', v_esquema)) IS NULL;
    EXECUTE format('SELECT EXISTS (SELECT 1 FROM %I.prestamo WHERE producto = $1)', v_esquema)
      INTO v_usado USING v_clave;
    IF v_usado THEN
      RAISE EXCEPTION 'El producto % tiene préstamos registrados y no puede eliminarse; puede marcarlo como no activo',
        v_clave;
    END IF;
  END LOOP;
  DELETE FROM productoa WHERE clave = v_clave;
  RETURN v_clave;
END;
$$;

CREATE OR REPLACE FUNCTION public.sproductoa(p_clave text)
RETURNS TABLE (
  clave varchar, ctaactivovigente varchar, ctaactivovencida varchar, ctanordevvig varchar, ctanordevven varchar,
  ctamoradevvig varchar, ctamoradevven varchar, ctaactivoreserva varchar, ctapasivoiva varchar,
  ctapasivoide varchar, ctainteresnormal varchar, ctainteresmoratorio varchar, ctaintnornocobvig varchar,
  ctaintmornocobvig varchar, ctaintnornocobven varchar, ctaintmornocobven varchar, ctagastosreserva varchar,
  ctaordendeudornormal varchar, ctaintnorbon varchar, ctaintmorbon varchar, ctaordenacreedornormal varchar,
  ctaordenacreedormora varchar, ctaordendeudormora varchar,
  formulagastocobranza integer, formulaseguro integer, formulamoratorio integer, formulainteres integer,
  finalidad integer, cuentareciprocidad varchar, tipotablaamortizacion integer, descripcion varchar,
  tasanormal numeric, tasamoratoria numeric, tantos integer, diastraspaso integer,
  aplicaiva integer, aplicaseguro integer, aplicaide integer, porcentajeseguro numeric, noavales integer,
  montoinicial numeric, montofinal numeric, plazomaximo integer, cobamortizacioncompleta integer,
  clasificacion integer, activo integer)
LANGUAGE sql STABLE AS $$
  -- One product by key (in any case, without the blanks around it), or every product (null) in
  -- key order. Yes/no columns as 1 or 0.
  SELECT interno.fsesion();
  SELECT p.clave, p.ctaactivovigente, p.ctaactivovencida, p.ctanordevvig, p.ctanordevven,
         p.ctamoradevvig, p.ctamoradevven, p.ctaactivoreserva, p.ctapasivoiva, p.ctapasivoide,
         p.ctainteresnormal, p.ctainteresmoratorio, p.ctaintnornocobvig, p.ctaintmornocobvig,
         p.ctaintnornocobven, p.ctaintmornocobven, p.ctagastosreserva, p.ctaordendeudornormal,
         p.ctaintnorbon, p.ctaintmorbon, p.ctaordenacreedornormal, p.ctaordenacreedormora, p.ctaordendeudormora,
         p.formulagastocobranza, p.formulaseguro, p.formulamoratorio, p.formulainteres,
         p.finalidad, p.cuentareciprocidad, p.tipotablaamortizacion, p.descripcion,
         p.tasanormal, p.tasamoratoria, p.tantos, p.diastraspaso,
         p.aplicaiva::integer, p.aplicaseguro::integer, p.aplicaide::integer, p.porcentajeseguro, p.noavales,
         p.montoinicial, p.montofinal, p.plazomaximo, p.cobamortizacioncompleta::integer,
         p.clasificacion, p.activo::integer
    FROM productoa p
   WHERE p_clave IS NULL OR p.clave = interno.fclave(p_clave)
   ORDER BY p.clave COLLATE "C";
$$;

CREATE OR REPLACE FUNCTION public.sformula(p_id integer)
RETURNS TABLE (formulaid integer, nombre varchar, texto varchar, valor1 numeric, valor2 numeric,
               valor3 numeric, valor4 numeric, valor5 numeric, tipo integer)
LANGUAGE sql STABLE AS $$
  -- One formula by id, or every formula (null) in id order.
  SELECT interno.fsesion();
  SELECT f.formulaid, f.nombre, f.texto, f.valor1, f.valor2, f.valor3, f.valor4, f.valor5, f.tipo
    FROM formula f
   WHERE p_id IS NULL OR f.formulaid = p_id
   ORDER BY f.formulaid;
$$;
