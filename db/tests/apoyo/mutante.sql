-- Included by apoyo/mutaciones.sh before each mutation, in the test's transaction.
-- pg_temp.mutante(reader, body): the reader moved aside as interno.<name>_original and replaced by
-- a PL/pgSQL wrapper with that body (its parameters' names, as the reader's, in scope), with the
-- reader's name, arguments, result, volatility, settings, owner, SECURITY DEFINER and grants.
CREATE FUNCTION pg_temp.mutante(p_lector regprocedure, p_cuerpo text) RETURNS void LANGUAGE plpgsql AS $f$
DECLARE
  v record;
  v_ajuste text;
  v_rol text;
  v_nuevo regprocedure;
BEGIN
  SELECT p.proname::text AS nombre, pg_get_function_arguments(p.oid) AS argumentos,
         (SELECT string_agg(format_type(u.t, NULL), ', ' ORDER BY u.i)
            FROM unnest(p.proargtypes::oid[]) WITH ORDINALITY u(t, i)) AS tipos, pg_get_function_result(p.oid) AS resultado,
         p.proowner::regrole::text AS dueno, p.prosecdef, p.provolatile, p.proconfig, p.proacl
    INTO v FROM pg_proc p WHERE p.oid = p_lector;
  EXECUTE format('ALTER FUNCTION %s RENAME TO %I', p_lector, v.nombre || '_original');
  EXECUTE format('ALTER FUNCTION public.%I(%s) SET SCHEMA interno', v.nombre || '_original', v.tipos);
  EXECUTE format('CREATE FUNCTION public.%I(%s) RETURNS %s LANGUAGE plpgsql %s %s AS %L', v.nombre, v.argumentos,
                 v.resultado, CASE v.provolatile WHEN 's' THEN 'STABLE' WHEN 'i' THEN 'IMMUTABLE' ELSE 'VOLATILE' END,
                 CASE WHEN v.prosecdef THEN 'SECURITY DEFINER' ELSE '' END,
                 E'#variable_conflict use_column\n' || p_cuerpo);
  v_nuevo := format('public.%I(%s)', v.nombre, v.tipos)::regprocedure;
  FOREACH v_ajuste IN ARRAY coalesce(v.proconfig, '{}') LOOP
    EXECUTE format('ALTER FUNCTION %s SET %s = %L', v_nuevo, split_part(v_ajuste, '=', 1),
                   substr(v_ajuste, strpos(v_ajuste, '=') + 1));
  END LOOP;
  EXECUTE format('ALTER FUNCTION %s OWNER TO %I', v_nuevo, v.dueno);
  EXECUTE format('REVOKE ALL ON FUNCTION %s FROM PUBLIC', v_nuevo);
  FOR v_rol IN SELECT a.grantee::regrole::text FROM aclexplode(v.proacl) a
                WHERE a.grantee <> 0 AND a.privilege_type = 'EXECUTE' LOOP
    EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO %s', v_nuevo, v_rol);
  END LOOP;
END;
$f$;
-- pg_temp.porsucursal(reader): the reader replaced by one that gives for 0 each branch's rows one
-- after another, never merged (the reader called with each branch for p_sucursal).
CREATE FUNCTION pg_temp.porsucursal(p_lector regprocedure) RETURNS void LANGUAGE plpgsql AS $f$
DECLARE
  v_original text := 'interno.' || (SELECT p.proname FROM pg_proc p WHERE p.oid = p_lector) || '_original';
  v_argumentos text[] := (SELECT p.proargnames[1:p.pronargs] FROM pg_proc p WHERE p.oid = p_lector);
BEGIN
  PERFORM pg_temp.mutante(p_lector, format($b$
BEGIN
  IF p_sucursal = 0 THEN
    RETURN QUERY SELECT r.* FROM interno.fsucursalesestado(0) b CROSS JOIN LATERAL %1$s(%2$s) r;
  ELSE
    RETURN QUERY SELECT * FROM %1$s(%3$s);
  END IF;
END $b$, v_original, array_to_string(array_replace(v_argumentos, 'p_sucursal', 'b.sucursal'), ', '),
          array_to_string(v_argumentos, ', ')));
END;
$f$;
