-- References between tables: every column that names another table's row has a foreign key or an
-- in-use guard, found over the catalogue; and a row still named cannot be deleted.
--
-- What counts as a reference. A column of a table of public or of a branch schema refers to table
-- R when R has a one-column primary key and
--   * the column is named R or R || 'id' (empresa, empresaid, sucursal, sucursalid, cliente,
--     prestamoid…), R being a table of public or of the column's own schema other than the
--     column's own table, and the column's type is of the key's kind (an integer for an integer
--     key, text for a text key: movipoliza.abono is an amount, movibanco.beneficiario a name); or
--   * it is in the list of names off that convention below (adicional).
-- Public rows that name a branch's rows (usuario.cliente) are out of reach: which branch is not said.
-- Exceptions (excepcion) are columns the rule matches that must not hold the referred row back.
--
-- What counts as a guard: a foreign key from the column to R; or a BEFORE DELETE row trigger on R
-- running interno.tgreferenciaenuso with R's key as first argument, with the column listed in
-- interno.referencia_enuso; or the older interno.fimpideborrarenuso trigger, which guards the
-- integer columns of R's schema named after its first argument (plus "id", either side) and the
-- columns of R itself named in its other arguments.
BEGIN;
SELECT plan(13);

CREATE TEMP TABLE adicional (tabla name, columna name, referida name);
INSERT INTO adicional VALUES
  ('cliente', 'empresaconyuge', 'empresa'),     -- the spouse's employer
  ('cliente', 'conyuge', 'cliente'),            -- the spouse, a client of the same branch
  ('movimiento', 'cuenta', 'catalogo'),         -- the ledger account a cash movement was booked to
  ('parametrocaja', 'cuentacaja', 'catalogo');  -- the cash desk's ledger account

CREATE TEMP TABLE excepcion (tabla name, columna name, porque text);
INSERT INTO excepcion VALUES
  ('logacceso', 'usuarioid', 'the access log keeps every attempt, failed logins with unknown names included, after the user is gone'),
  ('logacceso', 'sucursal', 'the access log outlives the branch it records'),
  ('logacceso', 'modulo', 'the access log outlives the module it records');

-- Every reference, with the guard it has (none when both are false).
CREATE TEMP VIEW referencia AS
WITH esquema AS (
  SELECT 'public'::name AS nspname UNION SELECT e::name FROM interno.fesquemassucursal() e),
tabla AS (
  SELECT c.oid, c.relname, n.nspname
    FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
   WHERE c.relkind IN ('r', 'p') AND n.nspname IN (SELECT nspname FROM esquema)),
llave AS (
  SELECT t.oid, t.relname, t.nspname, a.attname AS llave, a.atttypid
    FROM tabla t
    JOIN pg_constraint k ON k.conrelid = t.oid AND k.contype = 'p' AND cardinality(k.conkey) = 1
    JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = k.conkey[1]),
columna AS (
  SELECT t.oid, t.relname, t.nspname, a.attname, a.attnum, a.atttypid
    FROM tabla t JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum > 0 AND NOT a.attisdropped),
ref AS (
  SELECT c.*, r.oid AS refoid, r.relname AS referida, r.llave
    FROM columna c
    JOIN llave r ON (r.nspname = 'public' OR r.nspname = c.nspname)
   WHERE (c.attname IN (r.relname, r.relname || 'id') AND r.oid <> c.oid
          AND ((c.atttypid IN ('int2'::regtype, 'int4'::regtype, 'int8'::regtype)
                AND r.atttypid IN ('int2'::regtype, 'int4'::regtype, 'int8'::regtype))
               OR ((SELECT typcategory FROM pg_type WHERE oid = c.atttypid) = 'S'
                   AND (SELECT typcategory FROM pg_type WHERE oid = r.atttypid) = 'S')))
      OR (c.relname, c.attname, r.relname) IN (SELECT tabla, columna, referida FROM adicional)),
disparador AS (
  SELECT t.tgrelid, t.tgfoid, string_to_array(encode(t.tgargs, 'escape'), '\000') AS args
    FROM pg_trigger t
   WHERE NOT t.tgisinternal AND t.tgenabled <> 'D' AND t.tgtype::int & 11 = 11)  -- row, before, delete
SELECT f.nspname AS esquema, f.relname AS tabla, f.attname AS columna, f.referida,
       EXISTS (SELECT 1 FROM pg_constraint k
                WHERE k.conrelid = f.oid AND k.contype = 'f' AND k.confrelid = f.refoid
                  AND k.conkey = ARRAY[f.attnum]) AS llave_foranea,
       EXISTS (SELECT 1 FROM disparador d JOIN interno.referencia_enuso g
                 ON g.tabla = f.relname AND g.columna = f.attname AND g.referida = f.referida
                WHERE d.tgrelid = f.refoid AND d.tgfoid = 'interno.tgreferenciaenuso'::regproc
                  AND d.args[1] = f.llave)
       OR EXISTS (SELECT 1 FROM disparador d
                   WHERE d.tgrelid = f.refoid AND d.tgfoid = 'interno.fimpideborrarenuso'::regproc
                     AND ((f.oid <> f.refoid AND f.attname IN (d.args[1], d.args[1] || 'id', 'id' || d.args[1]))
                          OR (f.oid = f.refoid AND f.attname = ANY (d.args[2:])))) AS guarda
  FROM ref f
 WHERE (f.relname, f.attname) NOT IN (SELECT tabla, columna FROM excepcion);

CREATE TEMP VIEW sin_guarda AS
  SELECT esquema::text, tabla::text, columna::text, referida::text FROM referencia
   WHERE NOT llave_foranea AND NOT guarda;

SELECT is_empty('SELECT * FROM sin_guarda', 'every reference has a foreign key or an in-use guard');
SELECT set_has('SELECT esquema::text, tabla::text, columna::text, referida::text, llave_foranea, guarda FROM referencia',
  $$VALUES ('centro', 'cliente', 'empresa', 'empresa', false, true),
           ('centro', 'cliente', 'empresaconyuge', 'empresa', false, true),
           ('centro', 'empresa', 'coloniaid', 'colonia', true, false),
           ('centro', 'prestamo', 'cliente', 'cliente', false, true),
           ('public', 'usuario', 'sucursal', 'sucursal', true, false)$$,
  'the rule finds references by name, off the convention, under a foreign key and under each kind of guard');

-- A scratch branch table with a company column and no guard is reported; listed for the guard,
-- or given a foreign key, it no longer is.
CREATE TABLE centro.prueba_referencia (id integer PRIMARY KEY, empresaid integer, nota text);
SELECT set_eq('SELECT * FROM sin_guarda', $$VALUES ('centro', 'prueba_referencia', 'empresaid', 'empresa')$$,
              'a column naming a company without a guard is reported');
INSERT INTO interno.referencia_enuso (tabla, columna, referida, uno, varios)
VALUES ('prueba_referencia', 'empresaid', 'empresa', 'prueba', 'pruebas');
SELECT is_empty('SELECT * FROM sin_guarda', 'listed for the in-use guard, it is covered');
DELETE FROM interno.referencia_enuso WHERE tabla = 'prueba_referencia';
ALTER TABLE centro.prueba_referencia ADD FOREIGN KEY (empresaid) REFERENCES centro.empresa;
SELECT is_empty('SELECT * FROM sin_guarda', 'with a foreign key, it is covered');
DROP TABLE centro.prueba_referencia;

-- A company that 15 clients work for is not deleted, and the message says who uses it; an unused
-- one is.
CREATE TEMP TABLE dato (que text PRIMARY KEY, id integer);
INSERT INTO dato SELECT 'colonia', min(coloniaid) FROM colonia WHERE municipioid = 17007;
INSERT INTO dato SELECT 'usada', iempresa(17, 17007, (SELECT id FROM dato WHERE que = 'colonia'), 'PANADERÍA LA ESPIGA',
                                         'AV. MORELOS', '10', '', '', '', 62000);
INSERT INTO dato SELECT 'libre', iempresa(17, 17007, (SELECT id FROM dato WHERE que = 'colonia'), 'TORTILLERÍA SIN CLIENTES',
                                         'AV. MORELOS', '12', '', '', '', 62000);
UPDATE cliente SET empresa = (SELECT id FROM dato WHERE que = 'usada')
 WHERE id IN (SELECT id FROM cliente ORDER BY id LIMIT 15);
SELECT throws_ok(format('SELECT dempresa(%s)', (SELECT id FROM dato WHERE que = 'usada')), 'P0001',
  'No se puede eliminar la empresa PANADERÍA LA ESPIGA: la tienen 15 clientes', 'a company in use is not deleted');
SELECT is((SELECT count(*)::int FROM cliente WHERE empresa = (SELECT id FROM dato WHERE que = 'usada')), 15,
          'and its clients still point at it');
SELECT is(dempresa((SELECT id FROM dato WHERE que = 'libre')), (SELECT id FROM dato WHERE que = 'libre'),
          'an unused company is deleted');
SELECT is_empty(format('SELECT * FROM sempresa(%s)', (SELECT id FROM dato WHERE que = 'libre')), 'and it is gone');

-- The cash desk's ledger account is not deleted from the catalogue; an unused account is.
SELECT icatalogo('T950', '<NINGUNA>', 'CAJA DE PRUEBA', 0, 0, 1, 0, 1, CURRENT_DATE);
SELECT icatalogo('T951', '<NINGUNA>', 'SIN USO', 0, 0, 1, 0, 1, CURRENT_DATE);
UPDATE parametrocaja SET cuentacaja = 'T950';
SELECT throws_ok($$SELECT dcatalogoc('T950')$$, 'P0001',
  'No se puede eliminar la cuenta CAJA DE PRUEBA: la tiene 1 parámetro de caja', 'the cash desk''s account is not deleted');
SELECT is(dcatalogoc('T951'), 1, 'an unused account is deleted');

-- A shared catalogue row used in a branch names the branch.
SELECT throws_like(format('DELETE FROM tipovivienda WHERE id = %s', (SELECT tipovivienda FROM cliente WHERE tipovivienda <> 0 LIMIT 1)),
  'No se puede eliminar el tipo de vivienda %: lo tienen % clientes (sucursal CENTRO)%',
  'a shared catalogue row used by a branch''s clients is not deleted');

-- The guard counts the rows naming the row deleted: for the rows a branch deletes by the
-- thousand (its vouchers and contracts, when a day is undone) that count is a key read, not a
-- pass over the cash folios or the bank movements.
SELECT is(ARRAY(SELECT r.tabla || '.' || r.columna FROM interno.referencia_enuso r
                 WHERE r.referida IN ('poliza', 'contrato')
                   AND NOT EXISTS (SELECT 1 FROM pg_index i
                                     JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = i.indkey[0]
                                    WHERE i.indrelid = format('centro.%I', r.tabla)::regclass AND a.attname = r.columna)
                 ORDER BY 1),
          '{}'::text[], 'every column naming a voucher or a contract is read by an index');

SELECT * FROM finish();
ROLLBACK;
