-- The group applications a transaction is writing (branch schema, group, application number): a
-- member added under a number that another application of the group already holds is refused,
-- unless this transaction is the one editing that application. Only the loan writers write here;
-- each clears the marks of transactions that have ended.
CREATE TABLE IF NOT EXISTS interno.solicitudgrupalencurso (
  transaccion xid8 NOT NULL,
  esquema text NOT NULL,
  grupo integer NOT NULL,
  nosolicitud bigint NOT NULL,
  PRIMARY KEY (transaccion, esquema, grupo, nosolicitud)
);
