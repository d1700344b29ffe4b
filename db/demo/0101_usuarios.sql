-- Demo users of branch CENTRO, each a real login role of the server:
--   ADMIN  (password zafre-admin)  series ADM, every module;
--   CAJERO (password zafre-cajero) series CJ1, the cash desk and the password change.
SELECT uusuarioenpostgres('ADMIN', interno.fsecretoscram('zafre-admin'), current_database(), 'centro');
SELECT iusuario('ADM', (SELECT id FROM sucursal WHERE clave = 'CENTRO'), 0, 1, '1101',
                'ADMIN', 'ADMINISTRADOR DEL SISTEMA', 0);
SELECT ipermisomodulo('ADM', m.id, 1) FROM modulo m ORDER BY m.id;
SELECT ipermisomodulo('ADM');

SELECT uusuarioenpostgres('CAJERO', interno.fsecretoscram('zafre-cajero'), current_database(), 'centro');
SELECT iusuario('CJ1', (SELECT id FROM sucursal WHERE clave = 'CENTRO'), 0, 3, '1101',
                'CAJERO', 'ROSA MARÍA PÉREZ GÓMEZ', 0);
SELECT ipermisomodulo('CJ1', m.id, 1) FROM modulo m
 WHERE m.id = 109 OR m.id BETWEEN 301 AND 315 ORDER BY m.id;
SELECT ipermisomodulo('CJ1');
