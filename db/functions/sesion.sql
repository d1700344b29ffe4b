-- Session opening: checks the client makes right after connecting.

CREATE OR REPLACE FUNCTION public.serverdate(p_fecha text) RETURNS integer
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- 1 when the workstation's date (year-month-day) is the server's date, 0 otherwise.
  RETURN CASE WHEN p_fecha ~ '^\d{4}-\d{2}-\d{2}$' AND p_fecha = to_char(current_date, 'YYYY-MM-DD')
              THEN 1 ELSE 0 END;
END;
$$;
