-- The synthetic branch GRANDE that bench/gen writes (scripts/test fills it at a small scale before
-- these tests): the data the benchmarks measure must be whole, or their figures mean nothing.
BEGIN;
SELECT plan(17);
SET LOCAL search_path = grande, public, tap;

SELECT ok((SELECT count(*) FROM cliente) >= 20 AND (SELECT count(*) FROM movimiento) >= 300
          AND (SELECT count(*) FROM prestamo) >= 10 AND (SELECT count(*) FROM movipoliza) >= 200,
          'the branch holds clients, movements, loans and voucher lines');

-- Clients
SELECT is((SELECT count(*) FROM cliente WHERE clave !~ '^GRA[0-9]{6}$'), 0::bigint,
          'every client key is the homoclave and six digits');
SELECT is((SELECT count(*) FROM cliente WHERE nombre || paterno || materno ~ '[ÁÉÍÓÚÑ]') > 0, true,
          'names carry accents');
SELECT is(fclaveclientesiguiente((SELECT id FROM sucursal WHERE clave = 'GRANDE')),
          'GRA' || lpad(((SELECT count(*) FROM cliente) + 1)::text, 6, '0'),
          'the next key continues after the generated ones');
SELECT is((SELECT count(*) FROM grupo g WHERE g.integrantes <> (SELECT count(*) FROM integrante i WHERE i.grupo = g.id)),
          0::bigint, 'every group counts its members');

-- Savings
SELECT is((SELECT count(*) FROM contrato c
            WHERE c.saldo <> (SELECT coalesce(sum(m.deposito - m.retiro), 0) FROM movimiento m
                               WHERE m.contratoid = c.contratoid)),
          0::bigint, 'each contract''s balance is the sum of its movements');
SELECT is((SELECT count(*) FROM movimiento m
            WHERE m.saldo <> (SELECT sum(x.deposito - x.retiro) FROM movimiento x
                               WHERE x.contratoid = m.contratoid AND x.movimientoid <= m.movimientoid)),
          0::bigint, 'each movement keeps the balance it left, in the order of the folios');
SELECT is((SELECT count(*) FROM movimiento WHERE saldo < 0), 0::bigint, 'no balance ever falls below zero');
SELECT is((SELECT count(*) FROM movimiento m LEFT JOIN foliocaja f ON f.folio = m.folio
            WHERE f.folio IS NULL OR f.serie <> m.serie OR f.fecha <> m.fecha),
          0::bigint, 'every movement stands under a folio of its teller and day');
SELECT is((SELECT max(folio) FROM foliocaja), (SELECT ultimatransaccion FROM sucursal WHERE clave = 'GRANDE'),
          'the branch''s folio counter continues after the generated folios');

-- Loans
SELECT is((SELECT count(*) FROM prestamo p
            WHERE p.monto <> (SELECT sum(a.capital) FROM amortizacion a WHERE a.prestamoid = p.prestamoid)),
          0::bigint, 'every schedule adds up to its loan''s principal');
SELECT is((SELECT count(*) FROM prestamo p WHERE p.estatus = 6
              AND EXISTS (SELECT 1 FROM amortizacion a WHERE a.prestamoid = p.prestamoid AND a.pagocapital < a.capital)),
          0::bigint, 'paid-off loans owe nothing');
SELECT is((SELECT sum(capital) FROM abono), (SELECT sum(pagocapital) FROM amortizacion),
          'the payments add up to what the schedules record as paid');

-- Books
SELECT is((SELECT count(*) FROM (SELECT poliza FROM movipoliza GROUP BY poliza HAVING sum(cargo) <> sum(abono)) x),
          0::bigint, 'every voucher balances');
SELECT is((SELECT count(*) FROM foliocaja f LEFT JOIN poliza z ON z.id = f.poliza
            WHERE z.id IS NULL OR z.fecha <> f.fecha),
          0::bigint, 'every folio points at the cash voucher of its day');
SELECT is(ARRAY(SELECT clave FROM periodo WHERE estatus = 0 ORDER BY clave),
          ARRAY(SELECT c FROM (SELECT (extract(year FROM m) * 100 + extract(month FROM m))::int AS c
                                 FROM generate_series(date '2023-12-01', date '2026-10-01', interval '1 month') m
                               UNION ALL VALUES (202313), (202413)) x ORDER BY c),
          'the first 35 months are closed, and the fiscal years 2023 and 2024 through their closing periods');
SELECT is((SELECT count(*) FROM saldo s JOIN periodo p ON p.id = s.periodo AND p.clave = 202610
            WHERE s.final <> (SELECT coalesce(sum(m.cargo - m.abono), 0)
                                FROM movipoliza m JOIN poliza z ON z.id = m.poliza AND z.estatus = 1
                                JOIN periodo q ON q.id = m.periodo AND q.clave <= 202610
                               WHERE m.cuenta = s.cuenta)),
          0::bigint, 'the kept balances of the last closed period equal every line up to it');

SELECT * FROM finish();
ROLLBACK;
