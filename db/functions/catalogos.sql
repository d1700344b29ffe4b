-- Select functions of the small catalogues that the reference caches read and no other area
-- keeps: one row, or every row (null) in id order.

CREATE OR REPLACE FUNCTION public.sregion(p_id integer)
RETURNS TABLE (id integer, descripcion varchar) LANGUAGE sql STABLE AS $$
  -- Regions that group the branches.
  SELECT interno.fsesion();
  SELECT r.id, r.descripcion FROM public.region r WHERE p_id IS NULL OR r.id = p_id ORDER BY r.id;
$$;

CREATE OR REPLACE FUNCTION public.sdepartamento(p_id integer)
RETURNS TABLE (id integer, descripcion varchar) LANGUAGE sql STABLE AS $$
  -- Departments of the users (11: every department).
  SELECT interno.fsesion();
  SELECT d.id, d.descripcion FROM public.departamento d WHERE p_id IS NULL OR d.id = p_id ORDER BY d.id;
$$;

CREATE OR REPLACE FUNCTION public.stipoasentamiento(p_id integer)
RETURNS TABLE (id integer, descripcion varchar) LANGUAGE sql STABLE AS $$
  -- Types of settlement of the colonias.
  SELECT interno.fsesion();
  SELECT t.id, t.descripcion FROM public.tipoasentamiento t WHERE p_id IS NULL OR t.id = p_id ORDER BY t.id;
$$;

CREATE OR REPLACE FUNCTION public.scalificacionburo(p_id integer)
RETURNS TABLE (id integer, descripcion varchar) LANGUAGE sql STABLE AS $$
  -- Credit-bureau ratings of the way a borrower pays.
  SELECT interno.fsesion();
  SELECT c.id, c.descripcion FROM public.calificacionburo c WHERE p_id IS NULL OR c.id = p_id ORDER BY c.id;
$$;
