-- A user written by an earlier editor with only a to z in capitals ("PEñA") takes the name of his
-- login role once that role is "PEÑA": renamed by migration 1641, or by an administrator by hand
-- as the earlier upgrade's refusal asked (that upgrade then left the row under the old name, and
-- the user was refused after his password). His fingerprint follows; his modules are the role's
-- own memberships, which a rename keeps. A row whose old name still has a role of its own, or
-- whose new name is a role that is not a plain user of the system, is left as it was. A row with
-- no role under either name takes the new name, as the editor now writes it.
DO $$
DECLARE
  r record;
BEGIN
  FOR r IN SELECT u.serie, u.usuarioid::text AS viejo,
                  translate(btrim(u.usuarioid::text), 'abcdefghijklmnopqrstuvwxyzàáâãäåæçèéêëìíîïðñòóôõöøùúûüýþ',
                            'ABCDEFGHIJKLMNOPQRSTUVWXYZÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ') AS nuevo
             FROM public.usuario u ORDER BY u.serie LOOP
    CONTINUE WHEN r.nuevo = r.viejo OR r.viejo <> upper(r.viejo COLLATE "C")
               OR EXISTS (SELECT 1 FROM pg_catalog.pg_roles o WHERE o.rolname = r.viejo);
    CONTINUE WHEN EXISTS (SELECT 1 FROM pg_catalog.pg_roles n WHERE n.rolname = r.nuevo)
              AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_roles n JOIN pg_catalog.pg_auth_members m ON m.member = n.oid
                               WHERE n.rolname = r.nuevo AND m.roleid = 'zafre_usuarios'::regrole
                                 AND NOT (n.rolsuper OR n.rolcreaterole OR n.rolreplication OR n.rolbypassrls));
    UPDATE public.usuario SET usuarioid = r.nuevo WHERE serie = r.serie;
    UPDATE interno.huellasecreto h SET rol = r.nuevo
     WHERE h.rol = r.viejo AND NOT EXISTS (SELECT 1 FROM interno.huellasecreto k WHERE k.rol = r.nuevo);
  END LOOP;
END $$;
