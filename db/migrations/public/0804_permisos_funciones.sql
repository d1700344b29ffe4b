-- The modules that open each function a user of the system may execute. A function with no
-- row is refused to every user; an empty list opens it to every user (login, reference caches).
CREATE TABLE interno.funcionmodulo (
  funcion text PRIMARY KEY CHECK (funcion ~ '^[a-z][a-z0-9_]*$'),
  modulos integer[] NOT NULL
);
