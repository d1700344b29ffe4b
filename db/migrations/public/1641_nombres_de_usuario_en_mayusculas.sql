-- A user's login name is kept in capitals whole, accented letters and ñ included, as the user
-- editor now writes it and the login now asks for it. Users written before with only a to z in
-- capitals ("PEñA") could not log in: their login role is renamed here ("PEÑA"), its password
-- kept (a SCRAM verifier does not depend on the name) and so its fingerprint; their rows follow
-- in migration 1642. A role that is not a plain user of the system, or a new name another role
-- already has, is left as it was: renaming those is the administrator's decision; so is a name
-- with small letters a to z, which the editor never wrote (a role an administrator made by hand,
-- which its scripts may use). The sessions' log keeps its names.
-- The load runs its migrations as the data's owner, who may not rename roles: the renaming is
-- done as zafre_roles, the role whose functions create and alter the users' login roles, inside
-- the load's transaction; the owner is taken up again at the end.
-- The capitals are those of interno.fmayusculas, written out: an installation made before that
-- helper loads its functions only after its migrations.
-- What it reads and writes there (granted to it by the functions too, loaded after the migrations).
GRANT USAGE ON SCHEMA public, interno TO zafre_roles;
GRANT SELECT ON public.usuario TO zafre_roles;
GRANT SELECT, UPDATE ON interno.huellasecreto TO zafre_roles;
RESET ROLE;
SET ROLE zafre_roles;
DO $$
DECLARE
  r record;
BEGIN
  FOR r IN SELECT x.viejo, x.nuevo
             FROM (SELECT DISTINCT u.usuarioid::text AS viejo,
                          translate(btrim(u.usuarioid::text), 'abcdefghijklmnopqrstuvwxyzàáâãäåæçèéêëìíîïðñòóôõöøùúûüýþ',
                                    'ABCDEFGHIJKLMNOPQRSTUVWXYZÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ') AS nuevo
                     FROM public.usuario u) x
             JOIN pg_catalog.pg_roles o ON o.rolname = x.viejo
            WHERE x.nuevo <> x.viejo AND x.viejo = upper(x.viejo COLLATE "C")
              AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_roles n WHERE n.rolname = x.nuevo)
              AND NOT (o.rolsuper OR o.rolcreaterole OR o.rolreplication OR o.rolbypassrls)
              AND EXISTS (SELECT 1 FROM pg_catalog.pg_auth_members m
                           WHERE m.member = o.oid AND m.roleid = 'zafre_usuarios'::regrole)
            ORDER BY x.viejo LOOP
    EXECUTE format('ALTER ROLE %I RENAME TO %I', r.viejo, r.nuevo);
    UPDATE interno.huellasecreto SET rol = r.nuevo WHERE rol = r.viejo;
  END LOOP;
END $$;
RESET ROLE;
SET ROLE zafre_owner;
