-- Included by the tests (\ir) of a withdrawal that needs an authorisation: an "AA" account of
-- client 6 holding 150,000.00 (the branch pays up to 20,000.00 without one), its id in table ct,
-- and the statement of the teller's withdrawal of 100,000.00 from it under a folio of his own
-- (series CJ1), with a key.
CREATE TEMP TABLE ct AS
  SELECT icontrato(1, 'ADM', 'AA', 0, 6, 'ADM', 0, 0, current_date::text, current_date::text, 0, 0, 0,
                   current_date::text, 0, 0, 0, 1) AS id;
UPDATE contrato SET saldo = 150000 WHERE contratoid = (SELECT id FROM ct);
CREATE FUNCTION pg_temp.retiro(p_clave text) RETURNS text LANGUAGE sql AS $$
  SELECT format('SELECT fretiro(utransaccionid(1), 6, 0, %s, %L, current_date::text, %L, 100000, 0, %L, %L)',
                (SELECT id FROM ct), 'CJ1', 'AA', 'RETIRO MAYOR', p_clave);
$$;
