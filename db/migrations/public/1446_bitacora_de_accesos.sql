-- The access log as its report shows it: the user's series and name, the moment to the second,
-- what was asked for and whether it was let in, beside the columns the report filters and orders
-- by. One definition for the report's two statements (every user's rows, planned for each call's
-- dates; one user's, kept with one plan by the series index).
CREATE VIEW interno.vbitacora AS
SELECT l.id, l.serie, l.fecha,
       rtrim(l.serie) || ' ' || coalesce(u.nombre, l.usuarioid)::text AS usuario,
       date_trunc('second', l.fecha)::timestamp AS momento,
       CASE WHEN l.modulo = 0 THEN l.descripcion::text
            ELSE concat_ws(' ', l.modulo::text, m.nombre::text, nullif(l.descripcion::text, '')) END AS modulo,
       l.acceso
  FROM public.logacceso l
  LEFT JOIN public.usuario u ON u.serie = l.serie
  LEFT JOIN public.modulo m ON m.id = l.modulo;
