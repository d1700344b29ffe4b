-- Borrower groups of the branch and their numbered members.
CREATE TABLE grupo (
  id integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  sucursal integer NOT NULL CHECK (sucursal > 0),
  nombre varchar(50) NOT NULL CHECK (btrim(nombre) <> ''),
  integrantes integer NOT NULL DEFAULT 0 CHECK (integrantes >= 0),
  horapago varchar(5) NOT NULL CHECK (btrim(horapago) <> '')
);
-- Groups are found by name (the group cache keeps one per name): a name is used once.
CREATE UNIQUE INDEX grupo_nombre_uk ON grupo (upper(btrim(nombre)));

CREATE TABLE integrante (
  id integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  cliente integer NOT NULL REFERENCES cliente,
  grupo integer NOT NULL REFERENCES grupo ON DELETE CASCADE,
  numero integer NOT NULL CHECK (numero > 0),
  activo integer NOT NULL DEFAULT 1 CHECK (activo IN (0, 1))
);
CREATE INDEX integrante_grupo_ix ON integrante (grupo, numero);
CREATE INDEX integrante_cliente_ix ON integrante (cliente);

CREATE TRIGGER grupo_en_uso BEFORE DELETE ON grupo
  FOR EACH ROW EXECUTE FUNCTION interno.fimpideborrarenuso('grupo');
