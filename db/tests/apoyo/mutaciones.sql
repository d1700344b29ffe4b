-- The faults sucursales_test.sql must find (apoyo/mutaciones.sh): each a consolidated reader (0)
-- wrong in one plausible way, on one path only where a path is named; the branches' own calls as
-- they are. Each block is run in the test's transaction before the test.

-- mutación: balanza_por_sucursal
-- The trial balance of a period: one line per account and branch, not merged.
SELECT pg_temp.porsucursal('sbalanza(integer, integer, text, text, integer, integer)');

-- mutación: balanza_fechas_por_sucursal
-- The trial balance between dates: one line per account and branch, not merged.
SELECT pg_temp.porsucursal('sbalanza(text, text, text, text, integer, integer)');

-- mutación: cortecaja_resumen_por_sucursal
-- The cash desk's summary: one line per kind of operation and branch.
SELECT pg_temp.porsucursal('rcortecajaresumen(integer, text, text)');

-- mutación: movsresumen_por_sucursal
-- The movements' summary of a range: one line per kind of operation and branch.
SELECT pg_temp.porsucursal('ranaliticomovsresumen(integer, text, text, text)');

-- mutación: estadistico_por_sucursal
-- The accounts' statistics: one line per product and branch.
SELECT pg_temp.porsucursal('restadistico_ctas(integer, text)');

-- mutación: balanza_nivel
-- The trial balance of a period: 0 forgets the level.
SELECT pg_temp.mutante('sbalanza(integer, integer, text, text, integer, integer)', $b$
BEGIN
  RETURN QUERY SELECT * FROM interno.sbalanza_original(p_ejercicio, p_periodo, p_cuentainicial, p_cuentafinal,
                                                       CASE WHEN p_sucursal = 0 THEN 0 ELSE p_nivel END, p_sucursal);
END $b$);

-- mutación: balance_miles
-- The balance sheet form: 0 in units when asked in thousands.
SELECT pg_temp.mutante('fbalance(integer, integer, integer, integer)', $b$
BEGIN
  RETURN QUERY SELECT * FROM interno.fbalance_original(p_ejercicio, p_periodo, p_sucursal,
                                                       CASE WHEN p_sucursal = 0 THEN 0 ELSE p_miles END);
END $b$);

-- mutación: resultados_mes_pasado
-- The income statement form: 0 of a past month gives this month's.
SELECT pg_temp.mutante('fedoresultados(integer, integer, integer, integer)', $b$
BEGIN
  IF p_sucursal = 0 AND (p_ejercicio, p_periodo) <> (extract(year FROM current_date), extract(month FROM current_date)) THEN
    RETURN QUERY SELECT * FROM interno.fedoresultados_original(extract(year FROM current_date)::integer,
                                                               extract(month FROM current_date)::integer, p_sucursal, p_miles);
  ELSE
    RETURN QUERY SELECT * FROM interno.fedoresultados_original(p_ejercicio, p_periodo, p_sucursal, p_miles);
  END IF;
END $b$);

-- mutación: saldoprestamos_claves
-- The loan balances: 0 forgets the first client key of the range.
SELECT pg_temp.mutante('rsaldoprestamos(integer, text, text, text, integer, text, text, integer)', $b$
BEGIN
  RETURN QUERY SELECT * FROM interno.rsaldoprestamos_original(p_sucursal, CASE WHEN p_sucursal = 0 THEN '' ELSE p_clave1 END,
                                                              p_clave2, p_fecha, p_clasificacion, p_producto, p_promotor, p_agrupar);
END $b$);

-- mutación: libromayor_desde
-- The general ledger: 0 adds up its periods from January whatever period it starts at.
SELECT pg_temp.mutante('rlibrodemayor(integer, text, text, integer, integer, integer)', $b$
BEGIN
  RETURN QUERY SELECT * FROM interno.rlibrodemayor_original(p_sucursal, p_cuentainicial, p_cuentafinal, p_ejercicio,
                                                            CASE WHEN p_sucursal = 0 THEN 1 ELSE p_periodoinicial END, p_periodofinal);
END $b$);

-- mutación: saldoprestamos_agrupar
-- The loan balances: 0 does not sum a group application's members into one row.
SELECT pg_temp.mutante('rsaldoprestamos(integer, text, text, text, integer, text, text, integer)', $b$
BEGIN
  RETURN QUERY SELECT * FROM interno.rsaldoprestamos_original(p_sucursal, p_clave1, p_clave2, p_fecha, p_clasificacion, p_producto,
                                                              p_promotor, CASE WHEN p_sucursal = 0 THEN 0 ELSE p_agrupar END);
END $b$);

-- mutación: prestamos_fila_doble
-- The loan list: 0 gives its first loan twice when a client range is asked.
SELECT pg_temp.mutante('rprestamos(integer, text, text, text, text, text, integer, text, integer)', $b$
BEGIN
  RETURN QUERY SELECT * FROM interno.rprestamos_original(p_sucursal, p_desde, p_hasta, p_clave1, p_clave2, p_producto, p_estatus,
                                                         p_promotor, p_agrupar);
  IF p_sucursal = 0 AND p_clave1 <> '' THEN
    RETURN QUERY SELECT * FROM interno.rprestamos_original(p_sucursal, p_desde, p_hasta, p_clave1, p_clave2, p_producto, p_estatus,
                                                           p_promotor, p_agrupar) LIMIT 1;
  END IF;
END $b$);

-- mutación: validacion_presupuesto
-- The figures' validation: 0 of a past month adds up the branches' budget (carried, one budget).
SELECT pg_temp.mutante('rvalidacioncifras(integer, integer, integer)', $b$
BEGIN
  RETURN QUERY SELECT r.concepto, r.periodo1, r.periodo2, r.periodo3, r.periodo4, r.periodo5, r.periodo6,
                      r.presupuesto * m.veces, r.periodo6 - r.presupuesto * m.veces
                 FROM interno.rvalidacioncifras_original(p_sucursal, p_ejercicio, p_periodo) r
                CROSS JOIN (SELECT CASE WHEN p_sucursal = 0 AND p_periodo <> extract(month FROM current_date)
                                        THEN (SELECT count(*) FROM interno.fsucursalesestado(0)) ELSE 1 END AS veces) m;
END $b$);

-- mutación: saldoctas_sin_sucursal
-- The account balances: 0 under a level leaves out its last branch.
SELECT pg_temp.mutante('ssaldoctas(integer, integer, text, text, integer, integer)', $b$
BEGIN
  IF p_sucursal = 0 AND p_nivel > 0 THEN
    RETURN QUERY SELECT r.cuenta, min(r.nombre), sum(r.saldofinal)
                   FROM (SELECT b.sucursal FROM interno.fsucursalesestado(0) b ORDER BY b.sucursal DESC OFFSET 1) b
                  CROSS JOIN LATERAL interno.ssaldoctas_original(p_ejercicio, p_periodo, p_cuentainicial, p_cuentafinal, p_nivel,
                                                                 b.sucursal) r
                  GROUP BY r.cuenta ORDER BY r.cuenta;
  ELSE
    RETURN QUERY SELECT * FROM interno.ssaldoctas_original(p_ejercicio, p_periodo, p_cuentainicial, p_cuentafinal, p_nivel,
                                                           p_sucursal);
  END IF;
END $b$);

-- mutación: movsresumen_hasta
-- The movements' summary of a range: 0 reads up to today whatever day the range ends.
SELECT pg_temp.mutante('ranaliticomovsresumen(integer, text, text, text)', $b$
BEGIN
  RETURN QUERY SELECT * FROM interno.ranaliticomovsresumen_original(p_sucursal, p_desde,
                                                                    CASE WHEN p_sucursal = 0 THEN current_date::text ELSE p_hasta END,
                                                                    p_serie);
END $b$);

-- mutación: carteravencida_fecha
-- The past-due portfolio: 0 at a past date gives today's.
SELECT pg_temp.mutante('rcarteravencida(integer, text, text, text, integer, text, text)', $b$
BEGIN
  RETURN QUERY SELECT * FROM interno.rcarteravencida_original(p_sucursal, CASE WHEN p_sucursal = 0 THEN current_date::text ELSE p_fecha END,
                                                              p_clave1, p_clave2, p_clasificacion, p_producto, p_promotor);
END $b$);

-- mutación: sdoperiodo_miles
-- The balance sheet's period amounts: 0 in units when asked in thousands.
SELECT pg_temp.mutante('rbalance_sdoperiodo(integer, integer, integer, integer)', $b$
BEGIN
  RETURN QUERY SELECT * FROM interno.rbalance_sdoperiodo_original(p_sucursal, p_ejercicio, p_periodo,
                                                                  CASE WHEN p_sucursal = 0 THEN 0 ELSE p_miles END);
END $b$);

-- mutación: gestion_estatus
-- The collection items: 0 forgets the status asked.
SELECT pg_temp.mutante('rgestion(integer, text, text, text, text, text, text, text)', $b$
BEGIN
  RETURN QUERY SELECT * FROM interno.rgestion_original(p_sucursal, p_desde, p_hasta, p_clave1, p_clave2, p_producto,
                                                       CASE WHEN p_sucursal = 0 THEN '' ELSE p_estatus END, p_promotor);
END $b$);

-- mutación: estadistico_fecha_doble
-- The accounts' statistics: 0 at a past date gives a product's line twice.
SELECT pg_temp.mutante('restadistico_ctas(integer, text)', $b$
BEGIN
  RETURN QUERY SELECT * FROM interno.restadistico_ctas_original(p_sucursal, p_fecha);
  IF p_sucursal = 0 AND p_fecha::date < current_date THEN
    RETURN QUERY SELECT * FROM interno.restadistico_ctas_original(p_sucursal, p_fecha) LIMIT 1;
  END IF;
END $b$);

-- mutación: auxiliar_mes_pasado
-- The account's lines of a month: 0's balances of a past month off by a hundred.
SELECT pg_temp.mutante('sauxiliar(integer, integer, text, integer)', $b$
DECLARE
  v_diferencia numeric := 0;
BEGIN
  IF p_sucursal = 0 AND (p_ejercicio, p_periodo) <> (extract(year FROM current_date), extract(month FROM current_date)) THEN
    v_diferencia := 100;
  END IF;
  RETURN QUERY SELECT r.fecha, r.serie, r.tipo, r.numero, r.concepto, r.saldoinicial + v_diferencia, r.cargo, r.abono,
                      r.saldofinal + v_diferencia, r.poliza, r.sucursal
                 FROM interno.sauxiliar_original(p_ejercicio, p_periodo, p_cuenta, p_sucursal) r;
END $b$);

-- mutación: cobranza_agrupar
-- The expected collection: 0 does not sum a group application's members due the same day.
SELECT pg_temp.mutante('rcobranzaesperada(integer, text, text, text, text, integer, text, text, integer)', $b$
BEGIN
  RETURN QUERY SELECT * FROM interno.rcobranzaesperada_original(p_sucursal, p_clave1, p_clave2, p_desde, p_hasta, p_clasificacion,
                                                                p_producto, p_promotor, CASE WHEN p_sucursal = 0 THEN 0 ELSE p_agrupar END);
END $b$);

-- mutación: anexos_rango
-- The catalogue's annexes: 0 forgets the account range.
SELECT pg_temp.mutante('ranexosdelcatalogo(integer, text, text, integer, integer)', $b$
BEGIN
  RETURN QUERY SELECT * FROM interno.ranexosdelcatalogo_original(p_sucursal, CASE WHEN p_sucursal = 0 THEN '' ELSE p_cuentainicial END,
                                                                 CASE WHEN p_sucursal = 0 THEN '' ELSE p_cuentafinal END,
                                                                 p_ejercicio, p_periodo);
END $b$);

-- mutación: saldomovimientos_importes
-- The savings balances: 0 forgets the balances' minimum and maximum.
SELECT pg_temp.mutante('rsaldomovimientos(integer, text, text, integer, integer, integer, numeric, numeric, text)', $b$
BEGIN
  RETURN QUERY SELECT * FROM interno.rsaldomovimientos_original(p_sucursal, p_clave1, p_clave2, p_tipo, p_ejercicio, p_periodo,
                                                                CASE WHEN p_sucursal = 0 THEN NULL ELSE p_minimo END,
                                                                CASE WHEN p_sucursal = 0 THEN NULL ELSE p_maximo END, p_producto);
END $b$);

-- mutación: resultadosej_miles
-- The income statement of the year: 0 in units when asked in thousands.
SELECT pg_temp.mutante('redoresultados_ej(integer, integer, integer)', $b$
BEGIN
  RETURN QUERY SELECT * FROM interno.redoresultados_ej_original(p_sucursal, p_ejercicio, CASE WHEN p_sucursal = 0 THEN 0 ELSE p_miles END);
END $b$);

-- mutación: polizas_tipo
-- The vouchers of a month: 0 forgets the kind asked.
SELECT pg_temp.mutante('spolizas(integer, integer, integer, text, text)', $b$
BEGIN
  RETURN QUERY SELECT * FROM interno.spolizas_original(p_sucursal, p_ejercicio, p_periodo, p_serie,
                                                       CASE WHEN p_sucursal = 0 THEN '' ELSE p_tipo END);
END $b$);

-- mutación: folios_estatus
-- The folios of a range: 0 forgets the status asked.
SELECT pg_temp.mutante('rfolios(integer, text, text, text, integer)', $b$
BEGIN
  RETURN QUERY SELECT * FROM interno.rfolios_original(p_sucursal, p_desde, p_hasta, p_serie, CASE WHEN p_sucursal = 0 THEN 0 ELSE p_estatus END);
END $b$);

-- mutación: recuperacion_sin_sucursal
-- The recovery by dates: 0 with a client range leaves out the rows of its last branch.
SELECT pg_temp.mutante('frecuperacionfecha(integer, text, text, text, text, text, integer)', $b$
BEGIN
  IF p_sucursal = 0 AND p_clave1 <> '' THEN
    RETURN QUERY SELECT r.* FROM (SELECT b.sucursal FROM interno.fsucursalesestado(0) b ORDER BY b.sucursal DESC OFFSET 1) b
      CROSS JOIN LATERAL interno.frecuperacionfecha_original(b.sucursal, p_desde, p_hasta, p_clave1, p_clave2, p_promotor, p_agrupar) r;
  ELSE
    RETURN QUERY SELECT * FROM interno.frecuperacionfecha_original(p_sucursal, p_desde, p_hasta, p_clave1, p_clave2, p_promotor, p_agrupar);
  END IF;
END $b$);
