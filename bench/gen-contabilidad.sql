-- The ledger's part of the synthetic branch GRANDE (run by bench/gen after gen.sql): the fiscal
-- years 2023 and 2024 closed through the server, as the books of an institution in its third year
-- are; 2025 is left for the benchmarks to close.
\set ON_ERROR_STOP on
SET client_min_messages = warning;
SET search_path = grande, public;

\echo 'gen: cierre de los ejercicios 2023 y 2024'
SELECT pcierraejercicio('3204', 'GZZ', 2023) AS cerradas \gset
SELECT pcierraejercicio('3204', 'GZZ', 2024) AS cerradas \gset
ANALYZE periodo;
ANALYZE poliza;
ANALYZE movipoliza;
ANALYZE saldo;
ANALYZE saldoresumen;

-- What the closes wrote, free of ids: the same scale and seed must give it again.
SELECT md5(string_agg(x.t, ',' ORDER BY x.t)) AS huella
  FROM (SELECT format('%s|%s|%s|%s|%s', p.clave, btrim(m.cuenta), m.cargo, m.abono, m.concepto) AS t
          FROM movipoliza m JOIN periodo p ON p.id = m.periodo AND p.periodo = 13
        UNION ALL
        SELECT format('%s|%s|%s|%s', p.clave, btrim(s.cuenta), s.inicial, s.final)
          FROM saldo s JOIN periodo p ON p.id = s.periodo AND p.periodo = 13) x \gset
\echo 'gen: huella de los cierres' :huella
