-- A client key and a loan key are one whatever their case: 'cen000999' was a second client beside
-- 'CEN000999', and a look-up in capitals could never find it. Keys are kept as interno.fclave
-- makes them, trimmed and in capitals. Keys that would be one so are not merged: the load stops
-- and names them, for the administrator to give each its own key; nothing is changed.
DO $$
DECLARE
  v_choques text;
BEGIN
  SELECT string_agg(x.claves, '; ' ORDER BY x.clave) INTO v_choques
    FROM (SELECT interno.fclave(c.clave) AS clave,
                 string_agg(format('"%s" (cliente %s)', c.clave, c.id), ', ' ORDER BY c.id) AS claves
            FROM cliente c WHERE btrim(c.clave) <> ''
           GROUP BY interno.fclave(c.clave) HAVING count(*) > 1) x;
  IF v_choques IS NOT NULL THEN
    RAISE EXCEPTION 'La tabla cliente de la sucursal % tiene claves que sólo difieren por mayúsculas: %. Dé a cada cliente una clave distinta y vuelva a cargar: no se cambió nada',
      upper(current_schema()), v_choques;
  END IF;
  -- The members of a group application share its key: two loans with one key are one key.
  SELECT string_agg(x.claves, '; ' ORDER BY x.clave) INTO v_choques
    FROM (SELECT interno.fclave(k.clave) AS clave,
                 string_agg(DISTINCT format('"%s"', k.clave), ', ') AS claves
            FROM (SELECT p.clave FROM prestamo p WHERE p.clave <> ''
                  UNION ALL SELECT p.clavecancelada FROM prestamo p WHERE p.clavecancelada <> '') k
           GROUP BY interno.fclave(k.clave) HAVING count(DISTINCT k.clave) > 1) x;
  IF v_choques IS NOT NULL THEN
    RAISE EXCEPTION 'La tabla prestamo de la sucursal % tiene números de préstamo que sólo difieren por mayúsculas: %. Dé a cada préstamo un número distinto y vuelva a cargar: no se cambió nada',
      upper(current_schema()), v_choques;
  END IF;
  SELECT string_agg(x.claves, '; ' ORDER BY x.clave) INTO v_choques
    FROM (SELECT interno.fclave(ch.nocuenta) AS clave,
                 string_agg(format('"%s" (chequera %s)', ch.nocuenta, ch.id), ', ' ORDER BY ch.id) AS claves
            FROM chequera ch GROUP BY interno.fclave(ch.nocuenta) HAVING count(*) > 1) x;
  IF v_choques IS NOT NULL THEN
    RAISE EXCEPTION 'La tabla chequera de la sucursal % tiene números de cuenta que sólo difieren por mayúsculas o espacios: %. Dé a cada chequera un número distinto y vuelva a cargar: no se cambió nada',
      upper(current_schema()), v_choques;
  END IF;
END $$;

UPDATE cliente SET clave = interno.fclave(clave) WHERE clave <> interno.fclave(clave) AND btrim(clave) <> '';
ALTER TABLE cliente DROP CONSTRAINT cliente_clave_recortada;
-- Every key as the writers keep it (the blank key of an application is no key), so that the key's
-- unique index keeps one client per key however it is typed.
ALTER TABLE cliente ADD CONSTRAINT cliente_clave_normal CHECK (clave = interno.fclave(clave) OR btrim(clave) = '');

-- A loan's key, the one it gave up and the one of the loan it restructures, by the same rule.
UPDATE prestamo SET clave = interno.fclave(clave), clavecancelada = interno.fclave(clavecancelada),
                    claveorigen = interno.fclave(claveorigen)
 WHERE clave <> interno.fclave(clave) OR clavecancelada <> interno.fclave(clavecancelada)
    OR claveorigen <> interno.fclave(claveorigen);
ALTER TABLE prestamo ADD CONSTRAINT prestamo_clave_normal
  CHECK (clave = interno.fclave(clave) AND clavecancelada = interno.fclave(clavecancelada));

-- A checkbook's bank account number, unique among the branch's checkbooks, by the same rule.
UPDATE chequera SET nocuenta = interno.fclave(nocuenta) WHERE nocuenta <> interno.fclave(nocuenta);
ALTER TABLE chequera ADD CONSTRAINT chequera_nocuenta_normal CHECK (nocuenta = interno.fclave(nocuenta));
