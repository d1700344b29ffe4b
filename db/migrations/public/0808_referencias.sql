-- Columns that refer to another table's row without a foreign key ("0" means none in many of
-- them, or the row lives in another schema): the in-use trigger of the referred table
-- (interno.tgreferenciaenuso) reads this list to refuse deleting a row something still names.
-- The rows are written by db/functions/referencias.sql on every load.
CREATE TABLE interno.referencia_enuso (
  tabla name NOT NULL,          -- the referring table, in public or in every branch schema
  columna name NOT NULL,
  referida name NOT NULL,       -- the referred table
  uno text NOT NULL,            -- what a referring row is called: 'cliente'
  varios text NOT NULL,         -- and several: 'clientes'
  orden integer GENERATED ALWAYS AS IDENTITY,   -- the order the message names them in
  PRIMARY KEY (tabla, columna)
);
CREATE INDEX referencia_enuso_referida ON interno.referencia_enuso (referida);
