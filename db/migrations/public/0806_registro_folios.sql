-- The register of the cash-desk folios: utransaccionid records every number it hands out, with the
-- teller who drew it and when, in the same transaction that raises the branch's counter; the
-- commit of the teller transaction that registers the folio marks it used. A folio drawn and never
-- registered (a cart refused or interrupted) stays "NO UTILIZADO": every number of a branch's
-- sequence is accounted for.
CREATE TABLE public.foliotransaccion (
  sucursal integer NOT NULL REFERENCES public.sucursal (id) ON DELETE CASCADE,
  folio bigint NOT NULL CHECK (folio > 0),
  serie varchar(3),                                     -- the teller who drew it (none: the server's administrator)
  sorteo timestamptz NOT NULL DEFAULT clock_timestamp(),
  utilizado boolean NOT NULL DEFAULT false,
  estatus varchar(12) GENERATED ALWAYS AS (CASE WHEN utilizado THEN 'UTILIZADO' ELSE 'NO UTILIZADO' END) STORED,
  PRIMARY KEY (sucursal, folio)
);

-- The numbers handed out before the register existed; each branch's migration marks the ones its
-- folios registered (the rest were drawn and never registered).
INSERT INTO public.foliotransaccion (sucursal, folio, serie, sorteo)
SELECT s.id, f.folio, NULL, now()
  FROM public.sucursal s CROSS JOIN LATERAL generate_series(1, s.ultimatransaccion) AS f(folio)
 WHERE s.ultimatransaccion > 0;
