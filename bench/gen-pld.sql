-- Money-laundering prevention over the synthetic branch GRANDE (run by bench/gen after gen.sql,
-- with the same escala): the dollar's rate of every day of the window, U = 10,000 dollars, the
-- watch lists (20,000 entries at full scale, 300 of them the names of clients of the branch written
-- in lower case and without accents, which the rules must still match) and the clients' risk
-- levels (one in twenty at the highest).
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

VACUUM (ANALYZE) public.tipocambio, public.listapld, clientepld;
