-- A key is one whatever its case: 'ind' and 'IND' were two loan products to the table while the
-- writers and readers took one or the other, and 'ab' could be a user's series beside 'AB'. Keys
-- are kept trimmed and in capitals. Where that would make two rows one, nothing is changed: the
-- load stops and names them, for the administrator to give each its own key.
DO $$
DECLARE
  v_choques text;
BEGIN
  SELECT string_agg(x.claves, '; ' ORDER BY x.clave) INTO v_choques
    FROM (SELECT upper(btrim(p.clave)) AS clave, string_agg(format('"%s"', p.clave), ', ' ORDER BY p.clave COLLATE "C") AS claves
            FROM public.productoa p GROUP BY upper(btrim(p.clave)) HAVING count(*) > 1) x;
  IF v_choques IS NOT NULL THEN
    RAISE EXCEPTION 'La tabla productoa tiene claves que sólo difieren por mayúsculas o espacios: %. Dé a cada producto una clave distinta y vuelva a cargar: no se cambió nada',
      v_choques;
  END IF;
  SELECT string_agg(x.codigos, '; ' ORDER BY x.codigo) INTO v_choques
    FROM (SELECT upper(btrim(u.serie)) AS codigo,
                 string_agg(format('"%s" (usuario %s)', u.serie::text, u.usuarioid), ', ' ORDER BY u.serie COLLATE "C") AS codigos
            FROM public.usuario u GROUP BY upper(btrim(u.serie)) HAVING count(*) > 1) x;
  IF v_choques IS NOT NULL THEN
    RAISE EXCEPTION 'La tabla usuario tiene series que sólo difieren por mayúsculas o espacios: %. Dé a cada usuario una serie distinta y vuelva a cargar: no se cambió nada',
      v_choques;
  END IF;
END $$;

-- A loan product's key in capitals, with the loans of every branch that carry it: one statement,
-- so that the loans' reference to their product holds at its end.
DO $$
DECLARE
  v_sql text := '';
  v_esquema text;
BEGIN
  IF NOT EXISTS (SELECT 1 FROM public.productoa p WHERE p.clave <> upper(btrim(p.clave))) THEN
    RETURN;
  END IF;
  FOR v_esquema IN SELECT n.nspname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
                    WHERE c.relname = 'prestamo' AND c.relkind = 'r' AND n.nspname NOT IN ('public', 'interno') LOOP
    v_sql := v_sql || format(', %1$I AS (UPDATE %2$I.prestamo SET producto = upper(btrim(producto))
                                           WHERE producto <> upper(btrim(producto)) RETURNING 1)',
                             'p_' || v_esquema, v_esquema);
  END LOOP;
  EXECUTE 'WITH a AS (UPDATE public.productoa SET clave = upper(btrim(clave)) WHERE clave <> upper(btrim(clave)) RETURNING 1)'
          || v_sql || ' SELECT 1';
END $$;
ALTER TABLE public.productoa ADD CONSTRAINT productoa_clave_normal CHECK (clave::text = upper(btrim(clave::text)));

-- A homoclave begins the client keys of its branch: in capitals too.
UPDATE public.sucursal SET homoclave = upper(btrim(homoclave)) WHERE homoclave <> upper(btrim(homoclave));

-- A series is copied into every record its user wrote, in every branch: one kept in small letters
-- stays as it is (its user still logs in and writes under it), and no other series may be that
-- one in capitals. The users' writer keeps every new series in capitals.
CREATE UNIQUE INDEX usuario_serie_normal ON public.usuario (upper(btrim(serie)));
