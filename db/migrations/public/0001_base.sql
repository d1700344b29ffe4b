-- The texts of the branch migrations, kept in the server so that a branch schema created
-- later (isucursalc) is built with every one of them.
CREATE TABLE interno.migracion_sucursal (
  version text PRIMARY KEY,
  sql text NOT NULL
);
