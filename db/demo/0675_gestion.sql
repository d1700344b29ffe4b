-- Notices of the notice board for the first demo clients: one in force, one past its validity
-- date and one taken out of force, written by the branch's promoters.
INSERT INTO tablon (sucursal, serie, cliente, fecha, texto, vigencia, fechavigencia)
SELECT 1, u.serie, c.id, current_date - v.dias, v.texto, v.vigencia, current_date - v.dias + v.plazo
  FROM (SELECT id, row_number() OVER (ORDER BY id) AS n FROM cliente ORDER BY id LIMIT 5) c
 CROSS JOIN (VALUES (3, 'VISITAR EN SU NEGOCIO POR LA TARDE; EN CASA NO HAY NADIE ANTES DE LAS 18:00', 1, 30),
                    (60, 'PROMETIÓ PONERSE AL CORRIENTE CON LA COBRANZA DEL MES', 1, 15),
                    (120, 'CAMBIÓ DE DOMICILIO: ACTUALIZAR SU EXPEDIENTE', 0, 60)) v(dias, texto, vigencia, plazo)
 CROSS JOIN LATERAL (SELECT min(serie) AS serie FROM public.usuario WHERE sucursal = 1) u;
