-- Codes typed by hand are kept without the blanks around them, and a code is one row however it
-- is padded: ' AB' and 'AB' were two users' series, ' CE' and 'CE' two branches' homoclaves.
-- Where trimming would make two rows one, nothing is changed: the load stops and names them, for
-- the administrator to give each its own code.
DO $$
DECLARE
  v_choques text;
BEGIN
  SELECT string_agg(x.codigos, '; ' ORDER BY x.codigo) INTO v_choques
    FROM (SELECT btrim(u.serie) AS codigo,
                 string_agg(format('"%s" (usuario %s)', u.serie::text, u.usuarioid), ', ' ORDER BY u.serie) AS codigos
            FROM public.usuario u GROUP BY btrim(u.serie) HAVING count(*) > 1) x;
  IF v_choques IS NOT NULL THEN
    RAISE EXCEPTION 'La tabla usuario tiene series que sólo difieren por los espacios: %. Dé a cada usuario una serie distinta y vuelva a cargar: no se cambió nada', v_choques;
  END IF;
  SELECT string_agg(x.codigos, '; ' ORDER BY x.codigo) INTO v_choques
    FROM (SELECT upper(btrim(s.homoclave)) AS codigo,
                 string_agg(format('"%s" (sucursal %s)', s.homoclave, s.nombre), ', ' ORDER BY s.id) AS codigos
            FROM public.sucursal s GROUP BY upper(btrim(s.homoclave)) HAVING count(*) > 1) x;
  IF v_choques IS NOT NULL THEN
    RAISE EXCEPTION 'La tabla sucursal tiene homoclaves que sólo difieren por los espacios: %. Dé a cada sucursal una homoclave distinta y vuelva a cargar: no se cambió nada', v_choques;
  END IF;
END $$;

-- A homoclave only begins the client keys given from now on: trimmed in place.
UPDATE public.sucursal SET homoclave = btrim(homoclave) WHERE homoclave <> btrim(homoclave);

-- A series is copied into every record its user wrote, in every branch: one kept with a blank
-- before it stays as it is (its user still logs in and writes under it), and no other series
-- may be that one trimmed. The users' writer trims every series it is given.
CREATE UNIQUE INDEX usuario_serie_recortada ON public.usuario (btrim(serie));
