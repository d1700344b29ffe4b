-- Notices of the notice board over the synthetic branch GRANDE (run by bench/gen after gen.sql,
-- with the same escala): one client in ten has between one and three notices, written by the
-- branch's users over the last two years, some of them out of force or past their validity date.
\set ON_ERROR_STOP 1
SET search_path = grande, public;

DELETE FROM tablon;
INSERT INTO tablon (sucursal, serie, cliente, fecha, texto, vigencia, fechavigencia)
SELECT c.sucursal, u.series[1 + ((hashtextextended(c.id::text || ':' || k, :semilla) & 1048575) % cardinality(u.series))], c.id,
       current_date - ((hashtextextended(c.id::text || '/' || k, :semilla) & 1048575) % 730)::int AS fecha,
       'AVISO ' || k || ' DEL CLIENTE ' || btrim(c.clave),
       CASE WHEN (c.id + k) % 7 = 0 THEN 0 ELSE 1 END,
       current_date - ((hashtextextended(c.id::text || '/' || k, :semilla) & 1048575) % 730)::int + 30 * k
  FROM cliente c
 CROSS JOIN LATERAL generate_series(1, 1 + c.id % 3) k
 CROSS JOIN (SELECT array_agg(serie ORDER BY serie) AS series FROM public.usuario
              WHERE sucursal = (SELECT id FROM public.sucursal WHERE clave = 'GRANDE')) u
 WHERE c.id % 10 = 0 AND cardinality(u.series) > 0;
ANALYZE tablon;
