-- pg_temp.paginas(sql): the shared pages a statement reads (hit or read), counted by the server's
-- own plan; run once before, so that the count leaves out the session's first reading of the catalogues.
CREATE FUNCTION pg_temp.paginas(p_sql text) RETURNS integer LANGUAGE plpgsql AS $f$
DECLARE
  v_plan json;
BEGIN
  EXECUTE p_sql;
  EXECUTE 'EXPLAIN (ANALYZE, BUFFERS, FORMAT JSON) ' || p_sql INTO v_plan;
  RETURN (v_plan -> 0 -> 'Plan' ->> 'Shared Hit Blocks')::integer + (v_plan -> 0 -> 'Plan' ->> 'Shared Read Blocks')::integer;
END;
$f$;
