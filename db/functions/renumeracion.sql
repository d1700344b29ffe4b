-- The renumbering of one ledger account, for the database superuser: an account of a branch's
-- chart takes a new number together with every row that names it, so that two accounts the
-- upgrade would make one (numbers that differ only by case) can each keep a number of its own.
-- No user of the system reaches it: it lives in "interno", is not in the permission table and
-- belongs to the superuser. `scripts/db renumera <sucursal> <cuenta> <nueva>` loads this file
-- alone and calls it, so an installation whose upgrade was refused can use it as it is: it reads
-- only what every installation has had (the chart, its foreign keys and the known account
-- columns), whatever the version.

RESET ROLE;

CREATE OR REPLACE FUNCTION interno.frenumeracuenta(p_sucursal text, p_cuenta text, p_nueva text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_esquema text := lower(btrim(coalesce(p_sucursal, '')));
  v_vieja text := btrim(coalesce(p_cuenta, ''));
  v_nueva text := upper(btrim(coalesce(p_nueva, '')));
  v_catalogo regclass;
  v_choque text;
  v_otras text;
  v_compartidas text;
  v_fk record;
  v_llaves text[] := '{}'::text[];
  v_llave text;
  v_publicas text[];
  v_par text[];
  v_tabla text;
  v_columna text;
  v_n integer;
  v_total integer := 0;
BEGIN
  -- Gives one account of a branch's chart a new number, with every row naming it; returns how many rows changed.
  IF NOT EXISTS (SELECT 1 FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
                  WHERE n.nspname = v_esquema AND c.relname = 'version_esquema' AND c.relkind = 'r')
     OR to_regclass(format('%I.catalogo', v_esquema)) IS NULL THEN
    RAISE EXCEPTION 'La sucursal "%" no existe: dé el esquema de la sucursal (por ejemplo centro)', btrim(p_sucursal);
  END IF;
  v_catalogo := format('%I.catalogo', v_esquema)::regclass;
  IF NOT interno.fnombracuenta(v_catalogo::text, 'cuenta', v_vieja) THEN
    RAISE EXCEPTION 'La cuenta "%" no está en el catálogo de la sucursal %: escríbala como está en el catálogo, con sus mayúsculas y minúsculas',
      v_vieja, upper(v_esquema);
  END IF;
  IF v_nueva = '' OR v_nueva ~ '\s' OR length(v_nueva) > 40 THEN
    RAISE EXCEPTION 'El número nuevo "%" no es válido: escriba de 1 a 40 caracteres sin espacios', btrim(p_nueva);
  END IF;
  -- The new number is taken by no other account, whatever its case (numbers are kept in capitals).
  EXECUTE format('SELECT string_agg(format(''"%%s"'', btrim(cuenta)), '', '' ORDER BY cuenta) FROM %s
                   WHERE upper(btrim(cuenta)) = $1 AND btrim(cuenta) <> $2', v_catalogo)
    INTO v_choque USING v_nueva, v_vieja;
  IF v_choque IS NOT NULL THEN
    RAISE EXCEPTION 'El catálogo de la sucursal % ya tiene la cuenta %: elija para "%" un número que no tenga ninguna otra cuenta',
      upper(v_esquema), v_choque, v_vieja;
  END IF;
  IF v_nueva = v_vieja THEN
    RAISE EXCEPTION 'La cuenta "%" ya tiene ese número: escriba el número nuevo', v_vieja;
  END IF;

  -- The products and the financial statements name accounts for every branch: they follow this
  -- branch's account only where no other branch has an account of that number.
  SELECT string_agg(upper(n.nspname), ', ' ORDER BY n.nspname) INTO v_otras
    FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
   WHERE c.relname = 'version_esquema' AND c.relkind = 'r' AND n.nspname <> v_esquema
     AND to_regclass(format('%I.catalogo', n.nspname)) IS NOT NULL
     AND interno.fnombracuenta(format('%I.catalogo', n.nspname), 'cuenta', v_vieja);
  SELECT array_agg(ARRAY[r.tabla, a.attname::text] ORDER BY r.tabla, a.attname) INTO v_publicas
    FROM (VALUES ('productoa'), ('productop'), ('estadosumando')) r(tabla)
    JOIN pg_attribute a ON a.attrelid = to_regclass('public.' || r.tabla) AND a.attnum > 0 AND NOT a.attisdropped
                       AND (a.attname LIKE 'cta%' OR a.attname = 'cuenta');
  SELECT string_agg(format('%s.%s', v_publicas[i][1], v_publicas[i][2]), ', ' ORDER BY v_publicas[i][1], v_publicas[i][2])
    INTO v_compartidas
    FROM generate_subscripts(v_publicas, 1) i
   WHERE interno.fnombracuenta('public.' || v_publicas[i][1], v_publicas[i][2], v_vieja);
  IF v_otras IS NOT NULL AND v_compartidas IS NOT NULL THEN
    RAISE EXCEPTION 'La cuenta "%" la nombran %, que comparten todas las sucursales, y también está en el catálogo de %: no puede renumerarse sólo en la sucursal %; renumere en su lugar la otra cuenta con la que choca',
      v_vieja, v_compartidas, v_otras, upper(v_esquema);
  END IF;

  -- Every reference steps aside while the account and its rows take the new number, and the
  -- triggers that follow a line or a checkbook moving to another account are held: no amount
  -- moves, the balances are renumbered too.
  FOR v_fk IN SELECT k.conrelid::regclass AS tabla, k.conname, pg_get_constraintdef(k.oid) AS definicion,
                     (SELECT a.attname FROM pg_attribute a WHERE a.attrelid = k.conrelid AND a.attnum = k.conkey[1]) AS columna
                FROM pg_constraint k
               WHERE k.contype = 'f' AND k.confrelid = v_catalogo
               ORDER BY k.conrelid, k.conname LOOP
    EXECUTE format('ALTER TABLE %s DROP CONSTRAINT %I', v_fk.tabla, v_fk.conname);
    v_llaves := v_llaves || format('ALTER TABLE %s ADD CONSTRAINT %I %s', v_fk.tabla, v_fk.conname, v_fk.definicion);
    EXECUTE format('ALTER TABLE %s DISABLE TRIGGER USER', v_fk.tabla);
    EXECUTE format('UPDATE %1$s SET %2$I = $1 WHERE btrim(%2$I) = $2', v_fk.tabla, v_fk.columna) USING v_nueva, v_vieja;
    GET DIAGNOSTICS v_n = ROW_COUNT;
    v_total := v_total + v_n;
    EXECUTE format('ALTER TABLE %s ENABLE TRIGGER USER', v_fk.tabla);
  END LOOP;
  EXECUTE format('UPDATE %s SET cuenta = $1 WHERE btrim(cuenta) = $2', v_catalogo) USING v_nueva, v_vieja;
  v_total := v_total + 1;
  -- The branch's columns that name an account without a foreign key.
  FOR v_tabla, v_columna IN VALUES ('movimiento', 'cuenta'), ('parametrocaja', 'cuentacaja') LOOP
    CONTINUE WHEN to_regclass(format('%I.%I', v_esquema, v_tabla)) IS NULL;
    EXECUTE format('ALTER TABLE %I.%I DISABLE TRIGGER USER', v_esquema, v_tabla);
    EXECUTE format('UPDATE %1$I.%2$I SET %3$I = $1 WHERE btrim(%3$I) = $2', v_esquema, v_tabla, v_columna) USING v_nueva, v_vieja;
    GET DIAGNOSTICS v_n = ROW_COUNT;
    v_total := v_total + v_n;
    EXECUTE format('ALTER TABLE %I.%I ENABLE TRIGGER USER', v_esquema, v_tabla);
  END LOOP;
  -- The users of this branch, and the shared rows when the account is this branch's alone.
  UPDATE public.usuario u SET cuenta = v_nueva
    FROM public.sucursal s
   WHERE s.id = u.sucursal AND lower(btrim(s.esquema)) = v_esquema AND btrim(u.cuenta) = v_vieja;
  GET DIAGNOSTICS v_n = ROW_COUNT;
  v_total := v_total + v_n;
  FOREACH v_par SLICE 1 IN ARRAY coalesce(v_publicas, '{}'::text[]) LOOP
    EXECUTE format('UPDATE public.%1$I SET %2$I = $1 WHERE btrim(%2$I) = $2', v_par[1], v_par[2]) USING v_nueva, v_vieja;
    GET DIAGNOSTICS v_n = ROW_COUNT;
    v_total := v_total + v_n;
  END LOOP;
  FOREACH v_llave IN ARRAY v_llaves LOOP
    EXECUTE v_llave;
  END LOOP;
  RETURN v_total;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fnombracuenta(p_tabla text, p_columna text, p_cuenta text) RETURNS boolean
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_hay boolean;
BEGIN
  -- Whether a row of a table names an account of exactly that number in that column.
  EXECUTE format('SELECT EXISTS (SELECT 1 FROM %s WHERE btrim(%I) = $1)', p_tabla::regclass, p_columna) INTO v_hay USING p_cuenta;
  RETURN v_hay;
END;
$$;

REVOKE ALL ON FUNCTION interno.frenumeracuenta(text, text, text), interno.fnombracuenta(text, text, text) FROM PUBLIC;

SET ROLE zafre_owner;
