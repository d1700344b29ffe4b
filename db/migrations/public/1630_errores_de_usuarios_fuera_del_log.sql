-- A statement a user's session gets wrong is answered to that session, which shows the message;
-- written to the server's log too, with the statement it came with, it let any user fill the disk
-- the log shares with the data at the speed of the network (a failing statement of any size,
-- again and again). The log of this database's sessions keeps what the server and the system
-- write there themselves (LOG and worse: the sessions ended, the wrong authorisation keys, the
-- logins refused), not every user's error. Set on the database, it reaches every session of it
-- from the next connection on; only a superuser may change it.
DO $$
BEGIN
  EXECUTE format('ALTER DATABASE %I SET log_min_messages = %L', current_database(), 'log');
END $$;
