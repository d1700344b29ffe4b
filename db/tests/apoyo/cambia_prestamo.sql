-- A loan written back through the loan writer as it reads, with a new status and key, under the
-- series of the session's user (ADM for the administrator), as the loan dialog saves it.
CREATE FUNCTION pg_temp.cambia(p_id integer, p_estatus integer, p_clave text) RETURNS integer LANGUAGE sql AS $$
  SELECT uprestamo(p.prestamoid, p.producto, p.gestor, coalesce((SELECT u.serie::text FROM susuario(NULL) u WHERE upper(u.usuarioid) = upper(session_user::text)), 'ADM'), p.grupo, p.integrante, p.cliente, p_estatus,
                   p.finalidad, p.condicionpago, p.moneda, p_clave, p.noamortizaciones, p.tasanormal,
                   p.tasamoratoria, p.fechaentrega::text, p.fechavencimiento::text, p.fechaprimerpago::text,
                   p.expedientecompleto, p.periododias, p.meses, p.diapago, p.quincenal, p.reciprocidad,
                   p.calificacionscoring, p.pagosgracia, p.reestructura, p.claveorigen, p.prestamoorigen,
                   p.aplicaseguro, p.observaciones, p.montoseguro, p.ciclo, p.calificacionburo, p.promotor, p.monto,
                   p.fecha::text, p.nosolicitud, p.tipointegrante, p.articulo, p.noserie, p.factura)
    FROM sprestamo(p_id::bigint) p;
$$;
