-- An account number is one whatever its case: '4199-ab' was a second account beside '4199-AB', and
-- a look-up in capitals could never find it. Numbers are kept as interno.fclave makes them,
-- trimmed and in capitals, in the chart and in every column that names an account. Accounts that
-- would be one so are not merged: the load stops and names them, for the accountant to give each
-- its own number; nothing is changed.
DO $$
DECLARE
  v_choques text;
  v_ejemplo text;
  v_fk record;
  v_llaves text[] := '{}';
BEGIN
  SELECT string_agg(x.cuentas, '; ' ORDER BY x.cuenta), min(x.ejemplo) INTO v_choques, v_ejemplo
    FROM (SELECT interno.fclave(c.cuenta) AS cuenta,
                 string_agg(format('"%s"', btrim(c.cuenta)), ', ' ORDER BY c.cuenta) AS cuentas,
                 coalesce(min(btrim(c.cuenta)) FILTER (WHERE btrim(c.cuenta) <> interno.fclave(c.cuenta)),
                          min(btrim(c.cuenta))) AS ejemplo
            FROM catalogo c GROUP BY interno.fclave(c.cuenta) HAVING count(*) > 1) x;
  IF v_choques IS NOT NULL THEN
    -- The renumbering the message names is loaded on its own by the loader, so that the
    -- installation the refusal left as it was can run it.
    RAISE EXCEPTION 'El catálogo de cuentas de la sucursal % tiene cuentas que sólo difieren por mayúsculas: %. Dé a cada cuenta un número distinto: como administrador del servidor, renumere una de ellas con todas las filas que la nombran mediante «scripts/db renumera % ''%'' <número nuevo>» (README.md, «Upgrading an installation») y vuelva a cargar. No se cambió nada',
      upper(current_schema()), v_choques, current_schema(), v_ejemplo;
  END IF;

  IF EXISTS (SELECT 1 FROM catalogo c WHERE c.cuenta <> interno.fclave(c.cuenta)::char(40)) THEN
    -- Every account is renamed with every row that names it, so each reference still finds its
    -- account: the foreign keys step aside meanwhile, and the triggers that follow a line or a
    -- checkbook moving to another account are held (no amount moves; the balances are renamed too).
    FOR v_fk IN SELECT k.conrelid::regclass AS tabla, k.conname, pg_get_constraintdef(k.oid) AS definicion,
                       (SELECT a.attname FROM pg_attribute a WHERE a.attrelid = k.conrelid AND a.attnum = k.conkey[1]) AS columna
                  FROM pg_constraint k
                 WHERE k.contype = 'f' AND k.confrelid = 'catalogo'::regclass
                 ORDER BY k.conrelid, k.conname LOOP
      EXECUTE format('ALTER TABLE %s DROP CONSTRAINT %I', v_fk.tabla, v_fk.conname);
      v_llaves := v_llaves || format('ALTER TABLE %s ADD CONSTRAINT %I %s', v_fk.tabla, v_fk.conname, v_fk.definicion);
      IF v_fk.tabla <> 'catalogo'::regclass THEN
        EXECUTE format('ALTER TABLE %s DISABLE TRIGGER USER', v_fk.tabla);
        EXECUTE format('UPDATE %1$s SET %2$I = interno.fclave(%2$I) WHERE %2$I <> interno.fclave(%2$I)::char(40)',
                       v_fk.tabla, v_fk.columna);
        EXECUTE format('ALTER TABLE %s ENABLE TRIGGER USER', v_fk.tabla);
      END IF;
    END LOOP;
    UPDATE catalogo SET cuenta = interno.fclave(cuenta), cuentapadre = interno.fclave(cuentapadre)
     WHERE cuenta <> interno.fclave(cuenta)::char(40) OR cuentapadre <> interno.fclave(cuentapadre)::char(40);
    FOR v_i IN 1 .. cardinality(v_llaves) LOOP
      EXECUTE v_llaves[v_i];
    END LOOP;
  END IF;
END $$;

-- The columns that name an account without a foreign key.
UPDATE movimiento SET cuenta = interno.fclave(cuenta) WHERE cuenta <> interno.fclave(cuenta);
UPDATE parametrocaja SET cuentacaja = interno.fclave(cuentacaja) WHERE cuentacaja <> interno.fclave(cuentacaja);

ALTER TABLE catalogo ADD CONSTRAINT catalogo_cuenta_normal
  CHECK (cuenta = interno.fclave(cuenta)::char(40) AND cuentapadre = interno.fclave(cuentapadre)::char(40));
