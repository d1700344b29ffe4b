-- The branch's row takes an update with every cash folio drawn (its counter) and a user's row with
-- every invoice: a full page moved the new version elsewhere and wrote it into every index again,
-- and the folio's draw, the branch lookups and the receipts then read each dead version left there.
-- Room left on each page keeps the counters' versions on their own page; the tables are rewritten
-- once so that the rows already there get it too.
ALTER TABLE public.sucursal SET (fillfactor = 10);
ALTER TABLE public.usuario SET (fillfactor = 50);
CLUSTER public.sucursal USING sucursal_pkey;
CLUSTER public.usuario USING usuario_pkey;
