-- A non-working day belongs to an existing branch. Days of branches that no longer exist (an
-- installation older than the branch table) keep the constraint unvalidated until they are
-- removed; new and changed days are checked either way.
ALTER TABLE public.inhabil
  ADD CONSTRAINT inhabil_sucursal_fkey FOREIGN KEY (sucursal) REFERENCES public.sucursal (id) NOT VALID;

DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM public.inhabil i
                  WHERE NOT EXISTS (SELECT 1 FROM public.sucursal s WHERE s.id = i.sucursal)) THEN
    ALTER TABLE public.inhabil VALIDATE CONSTRAINT inhabil_sucursal_fkey;
  ELSE
    RAISE NOTICE 'Hay días inhábiles de sucursales inexistentes: la llave foránea queda sin validar';
  END IF;
END $$;
