-- Field staff of the demo branch, each a real login role: promoters PROMOTOR1..3 (series PR1..PR3,
-- password zafre-promotor) with promotion and loan modules, and collectors COBRADOR1..2 (series
-- CO1, CO2, password zafre-cobrador) with the collection modules.
SELECT uusuarioenpostgres(u.login, interno.fsecretoscram(u.clave), current_database(), 'centro')
  FROM (VALUES ('PROMOTOR1', 'zafre-promotor'), ('PROMOTOR2', 'zafre-promotor'), ('PROMOTOR3', 'zafre-promotor'),
               ('COBRADOR1', 'zafre-cobrador'), ('COBRADOR2', 'zafre-cobrador')) AS u(login, clave);

SELECT iusuario(u.serie, (SELECT id FROM sucursal WHERE clave = 'CENTRO'), 0, u.depto, '1101', u.login, u.nombre, 0)
  FROM (VALUES ('PR1', 2, 'PROMOTOR1', 'JUAN CARLOS SÁNCHEZ NÚÑEZ'),
               ('PR2', 2, 'PROMOTOR2', 'ANA LAURA RAMÍREZ OCHOA'),
               ('PR3', 2, 'PROMOTOR3', 'MIGUEL ÁNGEL TORRES PEÑA'),
               ('CO1', 8, 'COBRADOR1', 'JOSÉ MANUEL DÍAZ ROBLES'),
               ('CO2', 8, 'COBRADOR2', 'SOFÍA HERNÁNDEZ CASTAÑEDA')) AS u(serie, depto, login, nombre);

SELECT ipermisomodulo(u.serie, m.id, 1)
  FROM (VALUES ('PR1'), ('PR2'), ('PR3')) AS u(serie)
  JOIN modulo m ON m.id BETWEEN 200 AND 299 OR m.id BETWEEN 500 AND 599 OR m.id = 109;
SELECT ipermisomodulo(u.serie, m.id, 1)
  FROM (VALUES ('CO1'), ('CO2')) AS u(serie)
  JOIN modulo m ON m.id BETWEEN 800 AND 899 OR m.id = 109;
SELECT ipermisomodulo(s) FROM unnest(ARRAY['PR1', 'PR2', 'PR3', 'CO1', 'CO2']) AS s;
