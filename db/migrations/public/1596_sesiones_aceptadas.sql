-- The sessions the login accepted: the server's process and its start, the login role, and the key
-- the login handed it. Unlogged: a server that stops ends every session with it.
CREATE UNLOGGED TABLE IF NOT EXISTS interno.sesion (
  pid integer PRIMARY KEY,
  inicio timestamptz NOT NULL,
  rol name NOT NULL,
  clave text NOT NULL);
