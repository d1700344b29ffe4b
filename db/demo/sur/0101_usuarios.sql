-- Users of branch SUR, each a real login role whose path is public, sur:
--   GERENTESUR (password zafre-gerente) series GSU, every module;
--   CAJEROSUR  (password zafre-cajero)  series CSU, the cash desk and the password change.
SELECT uusuarioenpostgres('GERENTESUR', interno.fsecretoscram('zafre-gerente'), current_database(), 'sur');
SELECT iusuario('GSU', (SELECT id FROM sucursal WHERE clave = 'SUR'), 0, 1, '1101',
                'GERENTESUR', 'ALEJANDRA BECERRA SOTELO', 0);
SELECT ipermisomodulo('GSU', m.id, 1) FROM modulo m ORDER BY m.id;
SELECT ipermisomodulo('GSU');

SELECT uusuarioenpostgres('CAJEROSUR', interno.fsecretoscram('zafre-cajero'), current_database(), 'sur');
SELECT iusuario('CSU', (SELECT id FROM sucursal WHERE clave = 'SUR'), 0, 3, '1101',
                'CAJEROSUR', 'DANIEL OCAMPO VERGARA', 0);
SELECT ipermisomodulo('CSU', m.id, 1) FROM modulo m
 WHERE m.id = 109 OR m.id BETWEEN 301 AND 315 ORDER BY m.id;
SELECT ipermisomodulo('CSU');
