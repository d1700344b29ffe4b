-- Included by the tests (\ir) that need branches of their own: throwaway branches of the test,
-- registered in the branch table for its transaction, whose books the session's schema keeps
-- beside its own branch's. A branch's key is its schema's name in capitals, so each is registered
-- under that name with blanks around it of its own (the schema lookup trims them).
CREATE FUNCTION tap.sucursalprueba(VARIADIC p_ids integer[]) RETURNS void LANGUAGE sql AS $$
  INSERT INTO public.sucursal (id, estado, municipio, colonia, nombre, esquema, homoclave)
  OVERRIDING SYSTEM VALUE
  SELECT u.id, s.estado, s.municipio, s.colonia, u.id::text,
         repeat(' ', u.n::integer / 40) || s.esquema || repeat(' ', u.n::integer % 40 + 1), 'P' || u.id
    FROM unnest(p_ids) WITH ORDINALITY AS u(id, n)
    JOIN public.sucursal s ON lower(btrim(s.esquema)) = interno.fesquemaactual()
                          AND s.esquema = lower(btrim(s.esquema));
$$;
