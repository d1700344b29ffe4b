-- Money-laundering prevention over the synthetic branch GRANDE (run by bench/gen after gen.sql,
-- with the same escala): the dollar's rate of every day of the window, U = 10,000 dollars, the
-- watch lists (20,000 entries at full scale, 300 of them the names of clients of the branch written
-- in lower case and without accents, which the rules must still match) and the clients' risk
-- levels (one in twenty at the highest); staff who are clients, and operations planted every month
-- for every rule.
\set ON_ERROR_STOP 1
SET search_path = grande, public;

INSERT INTO public.tipocambio (fecha, pesospordolar)
SELECT d::date, round(17.0 + 3.0 * ((hashtextextended(d::date::text, :semilla) & 65535) / 65536.0), 4)
  FROM generate_series('2023-11-01'::date, '2026-12-31'::date, interval '1 day') d
ON CONFLICT (fecha) DO UPDATE SET pesospordolar = EXCLUDED.pesospordolar;

INSERT INTO public.parametropld (claveorgano, montousd)
SELECT '001002', 10000 WHERE NOT EXISTS (SELECT 1 FROM public.parametropld);
UPDATE public.parametropld SET montousd = 10000 WHERE id = (SELECT min(id) FROM public.parametropld);

SELECT greatest(round(20000 * :escala), 60)::int AS nlista, greatest(round(300 * :escala), 10)::int AS ncoinciden \gset

-- The entries of an earlier run are replaced (they carry the alias "SINTETICA").
DELETE FROM public.listapld WHERE alias2 = 'SINTETICA';
INSERT INTO public.listapld (lista, nombre, paterno, materno, rfc, alias1, alias2)
SELECT 1 + c.id % 2, lower(translate(c.nombre, 'ÁÉÍÓÚÜÑáéíóúüñ', 'AEIOUUNaeiouun')),
       lower(translate(c.paterno, 'ÁÉÍÓÚÜÑáéíóúüñ', 'AEIOUUNaeiouun')),
       lower(translate(c.materno, 'ÁÉÍÓÚÜÑáéíóúüñ', 'AEIOUUNaeiouun')), '', '', 'SINTETICA'
  FROM (SELECT DISTINCT ON (k.nombrenormal) k.id, k.nombre, k.paterno, k.materno
          FROM cliente k WHERE k.tipopersona <> 2
         ORDER BY k.nombrenormal, k.id) c
 ORDER BY hashtextextended(c.id::text, :semilla)
 LIMIT :ncoinciden
ON CONFLICT DO NOTHING;
INSERT INTO public.listapld (lista, nombre, paterno, materno, rfc, alias1, alias2)
SELECT 1 + i % 3, 'PERSONA ' || to_char(i, 'FM000000'), 'VIGILADA', 'EXTERNA', '', '', 'SINTETICA'
  FROM generate_series(1, :nlista - :ncoinciden) i
ON CONFLICT DO NOTHING;

INSERT INTO clientepld (cliente, nivelriesgo)
SELECT k.id, CASE WHEN hashtextextended(k.id::text, :semilla) % 20 = 0 THEN 3 ELSE 1 END
  FROM cliente k
ON CONFLICT (cliente) DO UPDATE SET nivelriesgo = EXCLUDED.nivelriesgo;

-- Staff who are clients: every generated user (not the administrator GZZ) holds one of the
-- earliest on-demand savings contracts, so each of them can be planted operations in any month.
CREATE TEMP TABLE gpldaho AS
SELECT c.contratoid, c.clienteid, c.fecha, c.producto, p.ctapasivo AS cuenta,
       row_number() OVER (ORDER BY c.fecha, c.contratoid) AS n
  FROM contrato c JOIN public.productop p ON p.clave = c.producto
 WHERE c.producto LIKE 'GA%' AND c.estatus = 1;
CREATE TEMP TABLE gpldpersonal AS
SELECT u.serie::text AS serie, a.contratoid, a.clienteid, a.fecha, a.producto, a.cuenta,
       row_number() OVER (ORDER BY a.fecha, u.serie) AS n
  FROM (SELECT serie, row_number() OVER (ORDER BY serie) AS n FROM public.usuario
         WHERE sucursal = (SELECT id FROM public.sucursal WHERE clave = 'GRANDE') AND serie <> 'GZZ') u
  JOIN (SELECT a.*, row_number() OVER (ORDER BY a.n) AS k
          FROM (SELECT DISTINCT ON (clienteid) * FROM gpldaho ORDER BY clienteid, n) a) a ON a.k = u.n;
UPDATE public.usuario u SET cliente = p.clienteid FROM gpldpersonal p WHERE u.serie = p.serie;
CREATE TEMP TABLE gpldcajeros AS
SELECT serie::text AS serie, row_number() OVER (ORDER BY serie) - 1 AS n FROM public.usuario
 WHERE sucursal = (SELECT id FROM public.sucursal WHERE clave = 'GRANDE') AND departamento = 3;
-- The contracts of other clients, and those of clients on a watch list, numbered by opening.
CREATE TEMP TABLE gpldotros AS
SELECT a.contratoid, a.clienteid, a.fecha, a.producto, a.cuenta,
       EXISTS (SELECT 1 FROM cliente k JOIN public.listapld l ON l.nombrenormal = k.nombrenormal
                WHERE k.id = a.clienteid) AS enlista
  FROM gpldaho a WHERE NOT EXISTS (SELECT 1 FROM gpldpersonal p WHERE p.clienteid = a.clienteid);
CREATE TEMP TABLE gpldcand AS
SELECT 'L' AS grupo, o.contratoid, o.clienteid, o.fecha, o.producto, o.cuenta,
       row_number() OVER (ORDER BY o.fecha, o.contratoid) AS n FROM gpldotros o WHERE o.enlista
UNION ALL
SELECT 'A', o.contratoid, o.clienteid, o.fecha, o.producto, o.cuenta,
       row_number() OVER (ORDER BY o.fecha, o.contratoid) FROM gpldotros o WHERE NOT o.enlista
UNION ALL
SELECT 'P', p.contratoid, p.clienteid, p.fecha, p.producto, p.cuenta, p.n FROM gpldpersonal p;
CREATE INDEX ON gpldcand (grupo, n);
ANALYZE gpldcand;

-- Operations planted in every month of the window for every rule, each a cash deposit and its
-- withdrawal the same day on an on-demand contract opened by then (so no balance changes):
--   R  one deposit of 250,000 pesos, above U at any rate;
--   IF three deposits of 50,000 on three days, each below U, together above it;
--   IL 5,000 by a client on a watch list;
--   PR 3,000 on a staff member's own contract registered by that member;
--   PS two deposits of 60,000 on a staff member's contract registered by another teller.
-- Each rule gets npld sets a month on contracts drawn from the seed among those open on the day.
SELECT greatest(round(10 * :escala), 1)::int AS npld \gset
-- The days the cash desk worked, with their voucher: a planted folio belongs to one of them.
CREATE TEMP TABLE gpldias AS
SELECT f.fecha, min(f.poliza) AS poliza, row_number() OVER (ORDER BY f.fecha) AS n
  FROM foliocaja f WHERE f.poliza IS NOT NULL GROUP BY f.fecha;
CREATE INDEX ON gpldias (n);
CREATE INDEX ON gpldias (fecha);
CREATE TEMP TABLE gpldplan AS
SELECT r.regla, m.mes, j, d.dia, d.n AS ndia, r.grupo, r.importe, r.dias, r.registra,
       (hashtextextended(r.regla || m.mes || '/' || j, :semilla) & 2147483647) AS h
  FROM (SELECT g::date AS mes FROM generate_series('2023-12-01'::date, '2026-11-01'::date, interval '1 month') g) m
 CROSS JOIN (VALUES ('R', 'A', 250000, 1, 'C'), ('IF', 'A', 50000, 3, 'C'), ('IL', 'L', 5000, 1, 'C'),
                    ('PR', 'P', 3000, 1, 'P'), ('PS', 'P', 60000, 2, 'O')) r(regla, grupo, importe, dias, registra)
 CROSS JOIN generate_series(0, :npld - 1) j
 CROSS JOIN LATERAL (SELECT x.fecha AS dia, x.n FROM gpldias x
                      WHERE x.fecha >= m.mes + 15 + ((hashtextextended(r.regla || m.mes || '/d' || j, :semilla) & 65535) % 10)::int
                      ORDER BY x.fecha LIMIT 1) d;
-- Each deposit is followed by its withdrawal; both come after every movement of the contract in
-- folio order, so they start from the contract's balance.
CREATE TEMP TABLE gpldop AS
SELECT p.regla, x.fecha, x.poliza, t.tipo, c.contratoid, c.clienteid, c.producto, c.cuenta, p.importe,
       CASE p.registra WHEN 'P' THEN c.serie
                       ELSE (SELECT z.serie FROM gpldcajeros z
                              WHERE z.n = (p.h + CASE WHEN p.registra = 'O' AND y.serie = c.serie THEN 1 ELSE 0 END)
                                          % (SELECT count(*) FROM gpldcajeros)) END AS serie,
       (SELECT k.saldo FROM contrato k WHERE k.contratoid = c.contratoid) AS anterior,
       row_number() OVER (ORDER BY x.fecha, p.regla, p.j, c.contratoid, t.tipo) AS n
  FROM gpldplan p
 CROSS JOIN LATERAL (SELECT count(*) AS e FROM gpldcand c WHERE c.grupo = p.grupo AND c.fecha <= p.dia) e
 CROSS JOIN LATERAL (SELECT c.*, (SELECT q.serie FROM gpldpersonal q WHERE q.contratoid = c.contratoid) AS serie
                       FROM gpldcand c WHERE c.grupo = p.grupo AND c.n = 1 + p.h % e.e) c
 CROSS JOIN LATERAL (SELECT z.serie FROM gpldcajeros z WHERE z.n = p.h % (SELECT count(*) FROM gpldcajeros)) y
 CROSS JOIN generate_series(0, p.dias - 1) k
 JOIN gpldias x ON x.n = p.ndia + k AND date_trunc('month', x.fecha) = p.mes
 CROSS JOIN (VALUES ('DE'), ('RE')) t(tipo)
 WHERE e.e > 0;

SET session_replication_role = replica;
SELECT id AS sucursalpld, ultimatransaccion AS ultimofolio FROM public.sucursal WHERE clave = 'GRANDE' \gset
INSERT INTO foliocaja (folio, sucursal, serie, fecha, clienteid, factura, poliza, estatus, registro)
SELECT :ultimofolio + o.n, :sucursalpld, o.serie, o.fecha, o.clienteid, 0, o.poliza, 1,
       o.fecha + time '17:00' + (o.n % 60) * interval '1 minute'
  FROM gpldop o ORDER BY o.n;
INSERT INTO movimiento (folio, serie, fecha, tipo, clienteid, contratoid, producto, cuenta, deposito, retiro, efectivo,
                        saldo, concepto)
SELECT :ultimofolio + o.n, o.serie, o.fecha, o.tipo, o.clienteid, o.contratoid, o.producto, o.cuenta,
       CASE WHEN o.tipo = 'DE' THEN o.importe ELSE 0 END, CASE WHEN o.tipo = 'RE' THEN o.importe ELSE 0 END,
       o.importe, o.anterior + CASE WHEN o.tipo = 'DE' THEN o.importe ELSE 0 END,
       CASE o.tipo WHEN 'RE' THEN 'RETIRO EN VENTANILLA' ELSE 'DEPOSITO' END
  FROM gpldop o ORDER BY o.n;
UPDATE public.sucursal SET ultimatransaccion = :ultimofolio + (SELECT count(*) FROM gpldop) WHERE id = :sucursalpld;
RESET session_replication_role;

VACUUM (ANALYZE) public.tipocambio, public.listapld, clientepld, public.usuario, foliocaja, movimiento;
