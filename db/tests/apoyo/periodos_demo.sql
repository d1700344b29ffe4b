-- Included by the tests (\ir) that read the demo branch's books by period: one of its periods,
-- chosen by what it is rather than by its date, so that the case is there whatever the day:
--   1 the first month it opened, 2 the second; 0 this month; -2 the month before this one;
--   -1 the first month of this year (this month in January); 12 the first December it has (this month when it has none yet);
--   13 the close of the last year it closed (the first month when none is closed yet).
CREATE FUNCTION tap.periodo_demo(p_que integer)
RETURNS TABLE (ejercicio integer, periodo integer, fechainicio date, fechafin date) LANGUAGE sql STABLE AS $$
  WITH p AS (SELECT x.ejercicio, x.periodo::integer AS periodo, x.fechainicio, x.fechafin,
                    row_number() OVER (ORDER BY x.ejercicio, x.periodo) AS n
               FROM centro.periodo x WHERE x.sucursal = 1 AND x.periodo <= 12),
  hoy AS (SELECT extract(year FROM current_date)::integer AS anio, extract(month FROM current_date)::integer AS mes),
  elegido AS (
    SELECT p.* FROM p WHERE p_que IN (1, 2) AND p.n = p_que
    UNION ALL
    SELECT p.* FROM p, hoy WHERE p_que = 0 AND (p.ejercicio, p.periodo) = (hoy.anio, hoy.mes)
    UNION ALL
    SELECT p.* FROM p, hoy WHERE p_que = -1 AND p.ejercicio = hoy.anio AND p.periodo = 1
    UNION ALL
    SELECT a.* FROM p a, p b, hoy WHERE p_que = -2 AND (b.ejercicio, b.periodo) = (hoy.anio, hoy.mes) AND a.n = b.n - 1
    UNION ALL
    SELECT * FROM (SELECT p.* FROM p, hoy WHERE p_que = 12 AND (p.periodo = 12 OR (p.ejercicio, p.periodo) = (hoy.anio, hoy.mes))
                    ORDER BY p.periodo = 12 DESC, p.ejercicio LIMIT 1) d
  )
  SELECT e.ejercicio, e.periodo, e.fechainicio, e.fechafin FROM elegido e
  UNION ALL
  SELECT c.ejercicio, 13, c.fechainicio, c.fechafin
    FROM (SELECT x.ejercicio, min(x.fechainicio) AS fechainicio, max(x.fechafin) AS fechafin FROM centro.periodo x
           WHERE x.sucursal = 1 AND x.periodo = 13 AND p_que = 13 GROUP BY x.ejercicio ORDER BY x.ejercicio DESC LIMIT 1) c
  UNION ALL
  SELECT p.ejercicio, p.periodo, p.fechainicio, p.fechafin FROM p
   WHERE p_que = 13 AND p.n = 1 AND NOT EXISTS (SELECT 1 FROM centro.periodo x WHERE x.sucursal = 1 AND x.periodo = 13);
$$;
