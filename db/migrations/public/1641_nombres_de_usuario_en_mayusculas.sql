-- A user's login name is kept in capitals whole, accented letters and ñ included, as the user
-- editor now writes it and the login now asks for it. Users written before with only a to z in
-- capitals ("PEñA") could not log in: their login role is renamed with their row ("PEÑA"), its
-- password kept (a SCRAM verifier does not depend on the name) and so its fingerprint. A role
-- that is not a plain user of the system, or a new name another role already has, is left as it
-- was: renaming those is the administrator's decision; so is a name with small letters a to z,
-- which the editor never wrote (a role an administrator made by hand, which its scripts may use).
-- The sessions' log keeps its names.
-- The capitals are those of interno.fmayusculas, written out: an installation made before that
-- helper loads its functions only after its migrations.
DO $$
DECLARE
  r record;
  v_nuevo text;
BEGIN
  FOR r IN SELECT u.serie, u.usuarioid::text AS viejo FROM public.usuario u ORDER BY u.serie LOOP
    v_nuevo := translate(btrim(r.viejo), 'abcdefghijklmnopqrstuvwxyzàáâãäåæçèéêëìíîïðñòóôõöøùúûüýþ',
                                         'ABCDEFGHIJKLMNOPQRSTUVWXYZÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ');
    CONTINUE WHEN v_nuevo = r.viejo OR r.viejo <> upper(r.viejo COLLATE "C") OR EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = v_nuevo);
    IF EXISTS (SELECT 1 FROM pg_catalog.pg_roles o WHERE o.rolname = r.viejo) THEN
      CONTINUE WHEN NOT EXISTS (
        SELECT 1 FROM pg_catalog.pg_roles o JOIN pg_catalog.pg_auth_members m ON m.member = o.oid
         WHERE o.rolname = r.viejo AND m.roleid = 'zafre_usuarios'::regrole
           AND NOT (o.rolsuper OR o.rolcreaterole OR o.rolreplication OR o.rolbypassrls));
      EXECUTE format('ALTER ROLE %I RENAME TO %I', r.viejo, v_nuevo);
      UPDATE interno.huellasecreto SET rol = v_nuevo WHERE rol = r.viejo;
    END IF;
    UPDATE public.usuario SET usuarioid = v_nuevo WHERE serie = r.serie;
  END LOOP;
END $$;
