-- Installations whose demo was loaded before its clients lived at addresses of the branch's state,
-- or before its group loans named members of their own group: both put right here, once. On a demo
-- loaded since, nothing matches and nothing changes.

-- A client whose colonia is not of the branch's state, or whose state, municipality, postal code or
-- locality does not go with the colonia, moves to a colonia of the branch's state (chosen by the
-- client's id among the first twelve colonias of four of its municipalities), with its postal code
-- and a locality of its municipality; guarantors in a colonia outside the state take the borrower's.
WITH s AS (
  SELECT estado FROM sucursal WHERE esquema = 'centro'
), col AS (
  SELECT k.coloniaid, k.municipioid, k.codigopostal, row_number() OVER (ORDER BY k.coloniaid) AS n,
         (SELECT l.localidadid FROM localidad l WHERE l.municipioid = k.municipioid
           ORDER BY l.localidadid OFFSET k.coloniaid % 2 LIMIT 1) AS localidad
    FROM (SELECT m.municipioid FROM municipio m, s
           WHERE m.estadoid = s.estado AND EXISTS (SELECT 1 FROM colonia c WHERE c.municipioid = m.municipioid)
           ORDER BY m.municipioid LIMIT 4) m,
         LATERAL (SELECT * FROM colonia c WHERE c.municipioid = m.municipioid ORDER BY c.coloniaid LIMIT 12) k
), mal AS (
  SELECT c.id FROM cliente c CROSS JOIN s
    LEFT JOIN colonia k ON k.coloniaid = c.colonia
    LEFT JOIN municipio m ON m.municipioid = k.municipioid
    LEFT JOIN localidad l ON l.localidadid = c.localidad
   WHERE m.estadoid IS DISTINCT FROM s.estado OR c.estado IS DISTINCT FROM s.estado
      OR c.municipio IS DISTINCT FROM k.municipioid OR c.cp IS DISTINCT FROM k.codigopostal
      OR l.municipioid IS DISTINCT FROM k.municipioid
)
UPDATE cliente c
   SET estado = s.estado, municipio = col.municipioid, colonia = col.coloniaid, cp = col.codigopostal,
       localidad = col.localidad, estadonacimiento = s.estado, municipionacimiento = col.municipioid
  FROM mal, s, col
 WHERE c.id = mal.id AND col.n = 1 + (c.id * 5) % (SELECT count(*) FROM col);

UPDATE aval a SET coloniaid = c.colonia
  FROM prestamo p JOIN cliente c ON c.id = p.cliente
 WHERE p.prestamoid = a.prestamoid
   AND NOT EXISTS (SELECT 1 FROM colonia k JOIN municipio m ON m.municipioid = k.municipioid
                    JOIN sucursal s ON s.esquema = 'centro' AND s.estado = m.estadoid
                   WHERE k.coloniaid = a.coloniaid);

-- A member loan whose client is not a member of its group is moved to the group the client
-- belongs to, under the client's member row.
UPDATE prestamo p SET grupo = i.grupo, integrante = i.id
  FROM integrante i
 WHERE i.cliente = p.cliente AND p.grupo <> 1
   AND NOT EXISTS (SELECT 1 FROM integrante j WHERE j.id = p.integrante AND j.grupo = p.grupo AND j.cliente = p.cliente);
