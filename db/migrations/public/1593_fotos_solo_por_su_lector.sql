-- A client's photo is read only through its reader (sfotoimagen), by a module that reads client
-- files: the grants the linking gave every user on each photo's large object go, in every
-- branch's photos, and so does any other grant on them. A picture imported and never linked is
-- still the role of the photos', which every user of the client files holds: the server takes it
-- over, so that none of them reads or overwrites another's.
DO $$
DECLARE
  v_esquema text;
  v_fotos oid[] := '{}';
  v_objeto oid;
  v_rol oid;
BEGIN
  FOR v_esquema IN SELECT n.nspname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
                    WHERE c.relname = 'foto' AND c.relkind = 'r'
                      AND EXISTS (SELECT 1 FROM pg_class v WHERE v.relnamespace = n.oid AND v.relname = 'version_esquema')
  LOOP
    EXECUTE format('SELECT $1 || array_agg(objeto) FILTER (WHERE objeto IS NOT NULL) FROM %I.foto', v_esquema)
      INTO v_fotos USING v_fotos;
    v_fotos := coalesce(v_fotos, '{}');
  END LOOP;

  FOR v_objeto IN SELECT m.oid FROM pg_largeobject_metadata m WHERE m.lomowner = 'zafre_fotos'::regrole LOOP
    EXECUTE format('ALTER LARGE OBJECT %s OWNER TO %I', v_objeto, current_user);
    v_fotos := v_fotos || v_objeto;
  END LOOP;
  FOR v_objeto, v_rol IN SELECT DISTINCT m.oid, a.grantee
                           FROM pg_largeobject_metadata m CROSS JOIN LATERAL aclexplode(m.lomacl) a
                          WHERE m.oid = ANY (v_fotos) AND a.grantee <> m.lomowner LOOP
    EXECUTE format('REVOKE ALL ON LARGE OBJECT %s FROM %s CASCADE', v_objeto,
                   CASE WHEN v_rol = 0 THEN 'PUBLIC' ELSE v_rol::regrole::text END);
  END LOOP;
END $$;
