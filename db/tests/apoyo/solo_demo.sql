-- Included by the tests (\ir) that read every branch: the demo's CENTRO and SUR alone. Any other
-- branch (such as the benchmark's) is taken out of the branch table and its schema out of the
-- branch schemas until the test's rollback. Its rows are not touched, so the in-use guard is set
-- aside for the one statement.
DO $$
DECLARE
  v_esquema text;
BEGIN
  FOR v_esquema IN SELECT lower(btrim(s.esquema)) FROM sucursal s WHERE s.clave NOT IN ('CENTRO', 'SUR')
                      AND lower(btrim(s.esquema)) IN (SELECT interno.fesquemassucursal()) LOOP
    EXECUTE format('ALTER TABLE %I.version_esquema RENAME TO version_esquema_fuera', v_esquema);
  END LOOP;
END $$;
SET LOCAL session_replication_role = replica;
DELETE FROM sucursal WHERE clave NOT IN ('CENTRO', 'SUR');
SET LOCAL session_replication_role = origin;
