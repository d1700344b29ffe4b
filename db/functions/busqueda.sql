-- The client search of every dialog that asks for a client key.

CREATE OR REPLACE FUNCTION interno.fliteralike(p_texto text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  -- A typed text as a LIKE pattern that matches exactly that text: \, % and _ lose their meaning.
  SELECT replace(replace(replace(p_texto, '\', '\\'), '%', '\%'), '_', '\_');
$$;

CREATE OR REPLACE FUNCTION public.sbusquedacliente(p_clave text, p_nombre text, p_paterno text, p_materno text)
RETURNS TABLE (clave varchar, nombre varchar, paterno varchar, materno varchar, grupo varchar)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_clave text := interno.fclave(coalesce(p_clave, ''));
  v_nombre text := btrim(coalesce(p_nombre, ''));
  v_paterno text := btrim(coalesce(p_paterno, ''));
  v_materno text := btrim(coalesce(p_materno, ''));
  v_grupo integer;
  v_nombres text := '';
  v_sql text;
BEGIN
  -- Clients of the branch (those with a key) whose key begins with the first text, or who are
  -- active members of the group of that name or number, and whose given name (or company name),
  -- paternal and maternal surnames hold the other texts, in any case and with or without accents
  -- (each side folded by interno.fsinacentos). Empty texts do not filter; with all four empty
  -- nothing is listed. At most 1000 rows, by surnames and name.
  PERFORM interno.fsesion();
  IF v_clave = '' AND v_nombre = '' AND v_paterno = '' AND v_materno = '' THEN
    RETURN;
  END IF;

  -- Name fragments, folded: each served by the trigram index of its folded column.
  IF v_nombre <> '' THEN
    v_nombres := v_nombres || ' AND (interno.fsinacentos(c.nombre) LIKE $2'
                           || ' OR interno.fsinacentos(c.razonsocial) LIKE $2)';
  END IF;
  IF v_paterno <> '' THEN
    v_nombres := v_nombres || ' AND interno.fsinacentos(c.paterno) LIKE $3';
  END IF;
  IF v_materno <> '' THEN
    v_nombres := v_nombres || ' AND interno.fsinacentos(c.materno) LIKE $4';
  END IF;

  IF v_clave = '' THEN
    -- Only names: the clients straight from their indexes.
    v_sql := 'SELECT c.id, c.clave, c.nombre, c.paterno, c.materno FROM cliente c WHERE btrim(c.clave) <> '''''
             || v_nombres;
  ELSE
    SELECT g.id INTO v_grupo FROM grupo g
     WHERE interno.fsinacentos(btrim(g.nombre)) = interno.fsinacentos(v_clave)
        OR (v_clave ~ '^[0-9]{1,9}$' AND g.id = v_clave::integer)
     ORDER BY (interno.fsinacentos(btrim(g.nombre)) = interno.fsinacentos(v_clave)) DESC
     LIMIT 1;
    v_sql := 'SELECT c.id FROM cliente c WHERE btrim(c.clave) <> '''' AND c.clave LIKE $1' || v_nombres;
    IF v_grupo IS NOT NULL THEN
      v_sql := v_sql || ' UNION SELECT c.id FROM cliente c JOIN integrante i ON i.cliente = c.id'
                     || ' WHERE i.grupo = $5 AND i.activo = 1 AND btrim(c.clave) <> ''''' || v_nombres;
    END IF;
    v_sql := 'SELECT c.id, c.clave, c.nombre, c.paterno, c.materno FROM (' || v_sql || ') h JOIN cliente c ON c.id = h.id';
  END IF;

  -- The first thousand by name; only those look up their current group.
  RETURN QUERY EXECUTE
    'SELECT x.clave, x.nombre, x.paterno, x.materno, coalesce(g.nombre, '''')::varchar'
    || ' FROM (' || v_sql || ' ORDER BY c.paterno, c.materno, c.nombre, c.clave LIMIT 1000) x'
    || ' LEFT JOIN LATERAL (SELECT gr.nombre FROM integrante i JOIN grupo gr ON gr.id = i.grupo'
    || '                     WHERE i.cliente = x.id AND i.activo = 1 ORDER BY i.id DESC LIMIT 1) g ON true'
    || ' ORDER BY x.paterno, x.materno, x.nombre, x.clave'
  USING interno.fliteralike(v_clave) || '%',
        '%' || interno.fliteralike(interno.fsinacentos(v_nombre)) || '%',
        '%' || interno.fliteralike(interno.fsinacentos(v_paterno)) || '%',
        '%' || interno.fliteralike(interno.fsinacentos(v_materno)) || '%',
        v_grupo;
END;
$$;
