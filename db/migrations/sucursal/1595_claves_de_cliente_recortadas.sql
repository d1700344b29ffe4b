-- A client key is kept without the blanks around it: ' CEN000999', 'CEN000999' and
-- '  CEN000999  ' were three clients, and a look-up by the key found one of them. Keys that
-- trimmed would be one are not merged: the load stops and names them, for the administrator to
-- give each client its own key; nothing is changed.
DO $$
DECLARE
  v_choques text;
BEGIN
  SELECT string_agg(x.claves, '; ' ORDER BY x.clave) INTO v_choques
    FROM (SELECT btrim(c.clave) AS clave,
                 string_agg(format('"%s" (cliente %s)', c.clave, c.id), ', ' ORDER BY c.id) AS claves
            FROM cliente c WHERE btrim(c.clave) <> ''
           GROUP BY btrim(c.clave) HAVING count(*) > 1) x;
  IF v_choques IS NOT NULL THEN
    RAISE EXCEPTION 'La tabla cliente de la sucursal % tiene claves que sólo difieren por los espacios: %. Dé a cada cliente una clave distinta y vuelva a cargar: no se cambió nada',
      upper(current_schema()), v_choques;
  END IF;
END $$;

UPDATE cliente SET clave = btrim(clave) WHERE clave <> btrim(clave) AND btrim(clave) <> '';
-- Every key trimmed (the blank key of an application is no key), so that the key's unique index
-- keeps one client per key however it is typed.
ALTER TABLE cliente ADD CONSTRAINT cliente_clave_recortada CHECK (clave = btrim(clave) OR btrim(clave) = '');

-- A group's name and payment hour, as its writers check them (the name is one group trimmed).
UPDATE grupo SET nombre = btrim(nombre), horapago = btrim(horapago)
 WHERE nombre <> btrim(nombre) OR horapago <> btrim(horapago);
