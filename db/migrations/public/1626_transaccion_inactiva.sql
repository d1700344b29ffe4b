-- A transaction left open and idle (a session that drew a folio or began an application and
-- went away from it) holds what it locked until someone ends it: every writer behind it waits.
-- The program never waits for a person inside a transaction, so the server ends such a
-- session after 30 seconds idle inside one. Set on the database, it reaches every session of
-- it, whatever its login role (a setting on the users' group role would reach none of its
-- members), from the next connection on.
DO $$
BEGIN
  EXECUTE format('ALTER DATABASE %I SET idle_in_transaction_session_timeout = %L', current_database(), '30s');
END $$;
