-- References without a foreign key: the columns listed in interno.referencia_enuso and the one
-- trigger that refuses deleting a row they still name. Most of them hold 0 for "none", which a
-- foreign key would refuse, or name a shared row from every branch schema; installations and the
-- synthetic branch also hold rows that a new key would not accept. db/tests/referencias_test.sql
-- checks that no reference is left without a foreign key or this guard.

CREATE OR REPLACE FUNCTION interno.tgreferenciaenuso()
RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
  v_ref record;
  v_esquema text;
  v_n bigint;
  v_total bigint := 0;
  v_usos text[] := '{}';
BEGIN
  -- Refuses to delete a row named by the columns of interno.referencia_enuso, telling who uses it.
  -- Arguments: the key column, the column with the row's name, what the row is ('la empresa') and
  -- its pronoun ('la').
  FOR v_ref IN SELECT r.tabla, r.columna, r.uno, r.varios FROM interno.referencia_enuso r
                WHERE r.referida = TG_TABLE_NAME ORDER BY r.orden LOOP
    -- A shared table refers to shared rows; a branch table to its own branch's rows, or to a
    -- shared row from every branch.
    FOR v_esquema IN
      SELECT n.nspname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
       WHERE c.relname = v_ref.tabla AND c.relkind IN ('r', 'p')
         AND (n.nspname = 'public'
              OR (n.nspname IN (SELECT interno.fesquemassucursal())
                  AND TG_TABLE_SCHEMA IN ('public', n.nspname)))
       ORDER BY n.nspname
    LOOP
      EXECUTE format('SELECT count(*) FROM %I.%I WHERE %I = ($1).%I',
                     v_esquema, v_ref.tabla, v_ref.columna, TG_ARGV[0])
        INTO v_n USING OLD;
      IF v_n > 0 THEN
        v_total := v_total + v_n;
        v_usos := v_usos || format('%s %s%s', v_n, CASE WHEN v_n = 1 THEN v_ref.uno ELSE v_ref.varios END,
                                   CASE WHEN TG_TABLE_SCHEMA = 'public' AND v_esquema <> 'public'
                                        THEN format(' (sucursal %s)', upper(v_esquema)) ELSE '' END);
      END IF;
    END LOOP;
  END LOOP;
  IF v_total > 0 THEN
    RAISE EXCEPTION 'No se puede eliminar % %: % % %', TG_ARGV[2],
      btrim(coalesce(to_jsonb(OLD) ->> TG_ARGV[1], to_jsonb(OLD) ->> TG_ARGV[0])), TG_ARGV[3],
      CASE WHEN v_total = 1 THEN 'tiene' ELSE 'tienen' END,
      CASE WHEN cardinality(v_usos) = 1 THEN v_usos[1]
           ELSE array_to_string(v_usos[1:cardinality(v_usos) - 1], ', ') || ' y ' || v_usos[cardinality(v_usos)] END;
  END IF;
  RETURN OLD;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fguardaenuso(p_tabla regclass, p_llave text, p_nombre text,
                                                p_que text, p_pronombre text)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  -- Puts the in-use guard on a table: its key column, the column with a row's name, what a row is
  -- ('la empresa') and its pronoun ('la'), for the message.
  EXECUTE format('CREATE OR REPLACE TRIGGER %I BEFORE DELETE ON %s FOR EACH ROW
                  EXECUTE FUNCTION interno.tgreferenciaenuso(%L, %L, %L, %L)',
                 (SELECT relname FROM pg_class WHERE oid = p_tabla) || '_referencia_en_uso', p_tabla,
                 p_llave, p_nombre, p_que, p_pronombre);
END;
$$;

-- The guarded columns, rewritten on every load so that the list follows this file, in the order
-- the message names them. Branch tables are named without their schema: the row applies to every
-- branch.
DELETE FROM interno.referencia_enuso;
INSERT INTO interno.referencia_enuso (referida, tabla, columna, uno, varios) VALUES
  ('empresa', 'cliente', 'empresa', 'cliente', 'clientes'),
  ('empresa', 'cliente', 'empresaconyuge', 'cliente como empresa del cónyuge', 'clientes como empresa del cónyuge'),
  ('empresa', 'aval', 'empresaid', 'aval', 'avales'),
  ('colonia', 'cliente', 'colonia', 'cliente', 'clientes'),
  ('colonia', 'aval', 'coloniaid', 'aval', 'avales'),
  ('municipio', 'cliente', 'municipio', 'cliente', 'clientes'),
  ('localidad', 'cliente', 'localidad', 'cliente', 'clientes'),
  ('catalogo', 'movimiento', 'cuenta', 'movimiento de caja', 'movimientos de caja'),
  ('catalogo', 'parametrocaja', 'cuentacaja', 'parámetro de caja', 'parámetros de caja'),
  ('prestamo', 'autorizacion', 'prestamoid', 'autorización', 'autorizaciones'),
  ('prestamo', 'movimiento', 'prestamoid', 'movimiento de caja', 'movimientos de caja'),
  ('contrato', 'garantia', 'contrato', 'garantía', 'garantías'),
  ('contrato', 'movibanco', 'contrato', 'movimiento bancario', 'movimientos bancarios'),
  ('integrante', 'prestamo', 'integrante', 'préstamo', 'préstamos'),
  ('poliza', 'foliocaja', 'poliza', 'folio de caja', 'folios de caja'),
  ('estado', 'cliente', 'estado', 'cliente', 'clientes'),
  ('estado', 'sucursal', 'estado', 'sucursal', 'sucursales'),
  ('estadocivil', 'cliente', 'estadocivil', 'cliente', 'clientes'),
  ('motivobaja', 'cliente', 'motivobaja', 'cliente', 'clientes'),
  ('motivobaja', 'clienteestatus', 'motivobaja', 'cambio de estatus', 'cambios de estatus'),
  ('ocupacion', 'cliente', 'ocupacion', 'cliente', 'clientes'),
  ('regimenbienes', 'cliente', 'regimenbienes', 'cliente', 'clientes'),
  ('tipovivienda', 'cliente', 'tipovivienda', 'cliente', 'clientes'),
  ('tipovivienda', 'aval', 'tipoviviendaid', 'aval', 'avales'),
  ('estatusprestamo', 'abono', 'estatusprestamo', 'abono', 'abonos'),
  ('calificacionburo', 'prestamo', 'calificacionburo', 'préstamo', 'préstamos'),
  ('tipointegrante', 'prestamo', 'tipointegrante', 'préstamo', 'préstamos'),
  ('departamento', 'modulo', 'departamento', 'módulo', 'módulos'),
  ('departamento', 'usuario', 'departamento', 'usuario', 'usuarios'),
  ('region', 'sucursal', 'region', 'sucursal', 'sucursales'),
  ('persona', 'ocupacion', 'personaid', 'ocupación', 'ocupaciones'),
  ('nivelriesgo', 'ocupacion', 'nivelriesgo', 'ocupación', 'ocupaciones'),
  ('usuario', 'cliente', 'usuario', 'cliente', 'clientes'),
  ('usuario', 'clienteestatus', 'usuario', 'cambio de estatus', 'cambios de estatus'),
  ('usuario', 'contrato', 'usuario', 'contrato', 'contratos'),
  ('usuario', 'prestamo', 'usuario', 'préstamo', 'préstamos'),
  ('sucursal', 'parametrosesion', 'sucursal', 'parámetro de sesión', 'parámetros de sesión'),
  ('sucursal', 'chequera', 'sucursal', 'chequera', 'chequeras'),
  ('sucursal', 'cliente', 'sucursal', 'cliente', 'clientes'),
  ('sucursal', 'consecutivopoliza', 'sucursal', 'consecutivo de pólizas', 'consecutivos de pólizas'),
  ('sucursal', 'contrato', 'sucursalid', 'contrato', 'contratos'),
  ('sucursal', 'foliocaja', 'sucursal', 'folio de caja', 'folios de caja'),
  ('sucursal', 'grupo', 'sucursal', 'grupo', 'grupos'),
  ('sucursal', 'homoclavesucursal', 'sucursal', 'homoclave', 'homoclaves'),
  ('sucursal', 'movibanco', 'sucursal', 'movimiento bancario', 'movimientos bancarios'),
  ('sucursal', 'movipoliza', 'sucursal', 'partida de póliza', 'partidas de póliza'),
  ('sucursal', 'periodo', 'sucursal', 'periodo', 'periodos'),
  ('sucursal', 'poliza', 'sucursal', 'póliza', 'pólizas'),
  ('sucursal', 'prestamo', 'sucursalid', 'préstamo', 'préstamos'),
  ('sucursal', 'tablon', 'sucursal', 'aviso del tablón', 'avisos del tablón'),
  ('sucursal', 'tabulacion', 'sucursal', 'tabulación', 'tabulaciones');

-- The shared tables' guards; the branch tables get theirs from db/migrations/sucursal.
SELECT interno.fguardaenuso(t.tabla::regclass, t.llave, t.nombre, t.que, t.pronombre) FROM (VALUES
  ('public.estado', 'estadoid', 'nombreestado', 'el estado', 'lo'),
  ('public.estadocivil', 'id', 'descripcion', 'el estado civil', 'lo'),
  ('public.motivobaja', 'id', 'descripcion', 'el motivo de baja', 'lo'),
  ('public.ocupacion', 'ocupacionid', 'nombreocupacion', 'la ocupación', 'la'),
  ('public.regimenbienes', 'id', 'descripcion', 'el régimen de bienes', 'lo'),
  ('public.tipovivienda', 'id', 'descripcion', 'el tipo de vivienda', 'lo'),
  ('public.estatusprestamo', 'estatusprestamoid', 'descripcion', 'el estatus de préstamo', 'lo'),
  ('public.calificacionburo', 'id', 'descripcion', 'la calificación de buró', 'la'),
  ('public.tipointegrante', 'id', 'descripcion', 'el tipo de integrante', 'lo'),
  ('public.departamento', 'id', 'descripcion', 'el departamento', 'lo'),
  ('public.region', 'id', 'descripcion', 'la región', 'la'),
  ('public.persona', 'id', 'descripcion', 'el tipo de persona', 'lo'),
  ('public.nivelriesgo', 'id', 'descripcion', 'el nivel de riesgo', 'lo'),
  ('public.usuario', 'serie', 'nombre', 'el usuario', 'lo'),
  ('public.sucursal', 'id', 'nombre', 'la sucursal', 'la')
) AS t(tabla, llave, nombre, que, pronombre);
