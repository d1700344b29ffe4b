-- A user's session wrote to the server's log what he chose, at the speed of the disk, through
-- what any user may switch on or do: the parse trees and plans of his statements
-- (debug_print_parse and its kin) and the sorts' traces (trace_sort), each with the statement that
-- led to it, of any size; his own session ended by himself with a statement beside it. The
-- sessions of this database write there only what ends them (FATAL and worse), and never a
-- statement: the system's own lines (a session a writer ended, a wrong authorisation key) are
-- written by its functions, which raise the level while they run (scripts/db). Set on the
-- database, it reaches every session from the next connection on; only a superuser may change it.
DO $$
BEGIN
  EXECUTE format('ALTER DATABASE %I SET log_min_messages = %L', current_database(), 'fatal');
  EXECUTE format('ALTER DATABASE %I SET log_min_error_statement = %L', current_database(), 'panic');
END $$;
