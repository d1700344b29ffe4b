-- The loan portfolio's part of the synthetic branch GRANDE (after bench/gen.sql): employers for
-- one borrower in three (the credit-bureau extract's employment segment) and liquid collateral,
-- a pledged savings balance of a fifth of the amount, for one loan in five (the covered part of
-- the reserve in the loan analytic file). Deterministic: it depends only on what gen.sql wrote.
\set ON_ERROR_STOP on
SET search_path = grande, public;

\echo 'gen: empleadores y garantías líquidas de la cartera'
INSERT INTO empresa (estadoid, municipioid, coloniaid, nombreempresa, calle, noexterior, codigopostal)
SELECT m.estadoid, m.municipioid, c.coloniaid, 'EMPRESA ' || n || ' S.A. DE C.V.', 'AV. DEL TRABAJO', n::text,
       c.codigopostal
  FROM generate_series(1, 20) n
 CROSS JOIN LATERAL (SELECT c.coloniaid, c.municipioid, c.codigopostal FROM colonia c
                      ORDER BY c.coloniaid OFFSET (n - 1) % greatest((SELECT count(*) FROM colonia), 1) LIMIT 1) c
  JOIN municipio m ON m.municipioid = c.municipioid;
UPDATE cliente k SET empresa = e.empresaid, puesto = 'EMPLEADO'
  FROM (SELECT empresaid, row_number() OVER (ORDER BY empresaid) - 1 AS i
          FROM empresa WHERE nombreempresa LIKE 'EMPRESA % S.A. DE C.V.') e
 WHERE k.id IN (SELECT p.cliente FROM prestamo p WHERE p.nosolicitud % 3 = 0)
   AND e.i = k.id % 20;
INSERT INTO garantia (prestamoid, tipo, nombrepropietario, valorcomercial, fechaavaluo, ultimoavaluo)
SELECT p.prestamoid, 2, 'EL ACREDITADO', round(p.monto * 0.2, 2), p.fecha, p.fecha
  FROM prestamo p WHERE p.nosolicitud % 5 = 1;
ANALYZE empresa;
ANALYZE garantia;
