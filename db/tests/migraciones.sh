#!/usr/bin/env bash
# The migration sequence, run by scripts/test on its throwaway cluster (ZAFRE_PGDIR) in a scratch
# database of its own: a fresh install, an installation that recorded the old names upgraded in
# place without applying anything again, and a migration numbered below the last one applied (or
# with a number already taken) refused before anything is applied; and an upgrade that would make
# two rows one (codes that differ only by blanks) stopped, naming them, without changing anything;
# and an upgrade refused at the last branch, which leaves the whole installation as it was and
# working, and goes through once the account the refusal names is renumbered as it says.
set -uo pipefail
raiz=$(cd "$(dirname "$0")/../.." && pwd)
copia=$(mktemp -d /tmp/zafre-migraciones.XXXXXX)
export ZAFRE_PGDB=zafre_migraciones
fallos=0
n=0

# A copy of the loader and of db/, where the test adds its scratch migrations.
mkdir -p "$copia/scripts"
cp "$raiz/scripts/db" "$copia/scripts/db"
cp -r "$raiz/db" "$copia/db"
db() { "$copia/scripts/db" "$@" >/dev/null; }
consulta() { "$copia/scripts/db" psql -tAc "$1"; }
# Roles belong to the cluster, not to a database: the demo loaded into the scratch database sets
# its users' passwords again, and the cluster's own database would then find them changed outside
# the system. Each role's secret is put back as it was, after that block and at the end.
secretos=$(ZAFRE_PGDB=postgres "$raiz/scripts/db" psql -tA \
             -c "SELECT format('ALTER ROLE %I PASSWORD %L;', rolname, rolpassword) FROM pg_authid WHERE rolpassword IS NOT NULL")
devuelve_secretos() { ZAFRE_PGDB=postgres "$raiz/scripts/db" psql -c "$secretos" >/dev/null; }
limpiar() {
  devuelve_secretos
  ZAFRE_PGDB=postgres "$raiz/scripts/db" psql -c "DROP DATABASE IF EXISTS zafre_migraciones" >/dev/null 2>&1
  rm -rf "$copia"
}
trap limpiar EXIT

comprueba() {   # comprueba "what" command...
  local que=$1; shift
  n=$((n + 1))
  if "$@"; then echo "ok $n - $que"; else echo "not ok $n - $que"; fallos=$((fallos + 1)); fi
}
igual() { [ "$1" = "$2" ] || { echo "#   obtenido: $1" >&2; echo "#   esperado: $2" >&2; return 1; }; }
# An installation of before migration $1: a scratch database loaded with the migrations below it
# only; those from $1 on wait aside, each with its folder, until `devuelve` puts them back.
anterior_a() {
  ZAFRE_PGDB=postgres "$raiz/scripts/db" psql -c "DROP DATABASE zafre_migraciones" >/dev/null
  mkdir -p "$copia/aparte/public" "$copia/aparte/sucursal"
  local f nombre
  for f in "$copia"/db/migrations/{public,sucursal}/*.sql; do
    nombre=$(basename "$f")
    if [ "$((10#${nombre%%_*}))" -ge "$1" ]; then mv "$f" "$copia/aparte/$(basename "$(dirname "$f")")/"; fi
  done
  db load
}
devuelve() {
  mv "$copia"/aparte/public/*.sql "$copia/db/migrations/public/"
  mv "$copia"/aparte/sucursal/*.sql "$copia/db/migrations/sucursal/"
}
# Everything an installation recorded about its migrations, with when it was applied.
registro() {
  consulta "SELECT string_agg(version || ' ' || aplicada, ',' ORDER BY version) FROM interno.version_migracion"
  consulta "SELECT string_agg(version, ',' ORDER BY version) FROM interno.migracion_sucursal"
  consulta "SELECT string_agg(version || ' ' || aplicada, ',' ORDER BY version) FROM prueba_migra.version_esquema"
}

comprueba "a fresh installation loads" db load
db psql -c "SET ROLE zafre_owner; SELECT interno.fcreaesquemasucursal('prueba_migra')" >/dev/null
comprueba "a branch made later gets every branch migration" \
  igual "$(consulta "SELECT count(*) FROM prueba_migra.version_esquema")" "$(ls "$raiz"/db/migrations/sucursal/*.sql | wc -l)"

# An installation of before the one sequence: its records hold the old names.
antes=$(registro)
while read -r vieja nueva; do
  case $vieja in
    ''|'#'*) ;;
    public/*) consulta "UPDATE interno.version_migracion SET version = '$vieja' WHERE version = '$nueva'" ;;
    sucursal/*)
      consulta "UPDATE interno.migracion_sucursal SET version = '${vieja#sucursal/}' WHERE version = '${nueva#sucursal/}';
                UPDATE prueba_migra.version_esquema SET version = '${vieja#sucursal/}' WHERE version = '${nueva#sucursal/}'" ;;
  esac
done < "$raiz/db/migrations/renombradas.txt" >/dev/null
comprueba "the old names were put back for the upgrade" \
  igual "$(consulta "SELECT count(*) FROM interno.version_migracion WHERE version = 'public/0400_prestamos'")" 1
comprueba "an installation with the old names upgrades in place" db load
comprueba "its records carry the new names, and nothing was applied again" igual "$(registro)" "$antes"

# A migration numbered after the last one is applied; one numbered below it is refused. The test's
# numbers follow the highest the project has, whatever the areas have taken since.
ultima=$(ls "$raiz"/db/migrations/public "$raiz"/db/migrations/sucursal | sed -n 's/^\([0-9]\{4\}\)_.*\.sql$/\1/p' | sort -n | tail -1)
num() { printf '%04d' $((10#$ultima + $1)); }
a=$(num 3) b=$(num 2) c=$(num 1) d=$(num 4) e=$(num 5)
echo "CREATE TABLE public.prueba_orden_a (x integer);" > "$copia/db/migrations/public/${a}_prueba_a.sql"
comprueba "a migration numbered after the last one is applied" db load
antes=$(registro)
echo "CREATE TABLE public.prueba_orden_b (x integer);" > "$copia/db/migrations/public/${b}_prueba_b.sql"
echo "CREATE TABLE prueba_orden_c (x integer);" > "$copia/db/migrations/sucursal/${c}_prueba_c.sql"
echo "CREATE TABLE public.prueba_orden_d (x integer);" > "$copia/db/migrations/public/${d}_prueba_d.sql"
salida=$(db load 2>&1)
codigo=$?
comprueba "a migration numbered below the last one applied is refused" [ "$codigo" -ne 0 ]
comprueba "the message names the public file" grep -q "La migración $copia/db/migrations/public/${b}_prueba_b.sql tiene un número que no es mayor que el de la última aplicada (public/${a}_prueba_a)" <<<"$salida"
comprueba "and the branch file" grep -q "db/migrations/sucursal/${c}_prueba_c.sql" <<<"$salida"
comprueba "nothing was applied, not even the migration numbered after it" \
  igual "$(registro) $(consulta "SELECT count(*) FROM pg_class WHERE relname LIKE 'prueba_orden_%'")" "$antes 1"
rm "$copia"/db/migrations/*/${c}_* "$copia"/db/migrations/*/${b}_* "$copia"/db/migrations/*/${d}_*

# Two migrations with one number, and a file whose name has no number.
echo "SELECT 1;" > "$copia/db/migrations/public/${e}_prueba_e.sql"
echo "SELECT 1;" > "$copia/db/migrations/sucursal/${e}_prueba_f.sql"
salida=$(db load 2>&1)
codigo=$?
comprueba "two migrations with one number are refused" \
  grep -q "Las migraciones .*${e}_prueba_e.sql y .*${e}_prueba_f.sql tienen el mismo número" <<<"$salida"
rm "$copia"/db/migrations/*/${e}_*
echo "SELECT 1;" > "$copia/db/migrations/public/prueba_g.sql"
salida=$(db load 2>&1)
comprueba "a migration without a number is refused" grep -q "La migración .*prueba_g.sql no tiene un nombre válido" <<<"$salida"
comprueba "and nothing of either was applied" igual "$(registro)" "$antes"

# Codes typed by hand are trimmed by the upgrade that brings that rule: where two rows would become
# one (series of users, client keys of a branch) it stops, names them and changes nothing; once
# the administrator gives each row its own code, the upgrade trims the rest. An installation of
# before those migrations, with rows as the writers of then kept them.
rm -f "$copia"/db/migrations/*/prueba_*.sql "$copia"/db/migrations/*/[0-9]*_prueba_*.sql
# Those migrations and every one after them wait aside.
anterior_a 1594
consulta "SET ROLE zafre_owner; SELECT interno.fcreaesquemasucursal('prueba_claves');
          INSERT INTO public.sucursal (id, estado, municipio, colonia, nombre, esquema, homoclave)
          OVERRIDING SYSTEM VALUE VALUES (1, 17, 17007, 65, 'CLAVES', 'prueba_claves', ' PC ');
          INSERT INTO public.usuario (serie, sucursal, departamento, usuarioid, nombre)
          VALUES (' ZQ', 1, 3, 'TAP_Z1', 'UNO'), ('ZQ', 1, 3, 'TAP_Z2', 'DOS'), (' ZR', 1, 3, 'TAP_Z3', 'TRES');
          INSERT INTO prueba_claves.cliente (sucursal, promotor, medioentero, motivoingreso, tipocliente, tipopersona,
                                             estatus, clave, nombre, paterno)
          SELECT 1, 'ZQ', 1, 1, 1, 1, 2, k, 'CLIENTE', 'CLAVES'
            FROM unnest(ARRAY[' PC000001', 'PC000001', '  PC000002 ', ' ']) k" >/dev/null
devuelve
claves() {
  consulta "SELECT coalesce((SELECT string_agg(version, ',' ORDER BY version) FROM interno.version_migracion WHERE version ~ '159[45]_'), '')
                   || ' / ' || coalesce((SELECT string_agg(version, ',' ORDER BY version) FROM prueba_claves.version_esquema
                                          WHERE version ~ '^159[45]_'), '')
                   || ' / ' || (SELECT string_agg('[' || serie::text || ']', ',' ORDER BY usuarioid) FROM public.usuario)
                   || ' / ' || (SELECT '[' || homoclave || ']' FROM public.sucursal)
                   || ' / ' || (SELECT string_agg('[' || clave || ']', ',' ORDER BY id) FROM prueba_claves.cliente)"
}
antes=$(claves)
salida=$(db load 2>&1)
comprueba "two series one trimmed stop the upgrade" \
  grep -qF 'La tabla usuario tiene series que sólo difieren por los espacios: " ZQ" (usuario TAP_Z1), "ZQ" (usuario TAP_Z2).' <<<"$salida"
comprueba "and nothing is changed" igual "$(claves)" "$antes"
consulta "UPDATE public.usuario SET serie = 'ZS' WHERE usuarioid = 'TAP_Z1'" >/dev/null
salida=$(db load 2>&1)
comprueba "two client keys one trimmed stop the branch's upgrade" \
  grep -qF 'La tabla cliente de la sucursal PRUEBA_CLAVES tiene claves que sólo difieren por los espacios: " PC000001" (cliente 1), "PC000001" (cliente 2).' <<<"$salida"
comprueba "and change nothing, in the branch nor in the server (the upgrade is one transaction)" \
  igual "$(claves)" " /  / [ZS],[ZQ],[ ZR] / [ PC ] / [ PC000001],[PC000001],[  PC000002 ],[ ]"
consulta "UPDATE prueba_claves.cliente SET clave = 'PC000003' WHERE id = 1" >/dev/null
comprueba "once each row has its own code the upgrade goes on" db load
comprueba "and trims the client keys (a blank key stays no key); a series kept before stays as it was" \
  igual "$(claves)" "public/1594_series_y_homoclaves_recortadas / 1595_claves_de_cliente_recortadas / [ZS],[ZQ],[ ZR] / [PC] / [PC000003],[PC000001],[PC000002],[ ]"

# Keys are kept in capitals by the upgrade that brings that rule: where two rows would become one
# (a series, a client key, a loan product's key in another case) it stops, names them and changes
# nothing; once each row has its own key, the keys are put in capitals, a loan product's with the
# loans that carry it. An installation of before it, with rows as the writers of then kept them.
anterior_a 1619
consulta "SET ROLE zafre_owner; SELECT interno.fcreaesquemasucursal('prueba_mayus');
          INSERT INTO public.sucursal (id, estado, municipio, colonia, nombre, esquema, homoclave)
          OVERRIDING SYSTEM VALUE VALUES (1, 17, 17007, 65, 'MAYUS', 'prueba_mayus', 'pm');
          INSERT INTO public.usuario (serie, sucursal, departamento, usuarioid, nombre)
          VALUES ('zq', 1, 3, 'TAP_M1', 'UNO'), ('ZQ', 1, 3, 'TAP_M2', 'DOS');
          INSERT INTO public.productoa (clave, finalidad, tipotablaamortizacion, descripcion, clasificacion)
          VALUES ('zz', 1, 2, 'MINÚSCULAS', 1), ('Zy', 1, 2, 'MEZCLA', 1), ('ZY', 1, 2, 'MAYÚSCULAS', 1);
          INSERT INTO prueba_mayus.cliente (sucursal, promotor, medioentero, motivoingreso, tipocliente, tipopersona,
                                            estatus, clave, nombre, paterno)
          SELECT 1, 'ZQ', 1, 1, 1, 1, 2, k, 'CLIENTE', 'MAYUS'
            FROM unnest(ARRAY['pm000001', 'PM000001', 'Pm000002', ' ']) k;
          INSERT INTO prueba_mayus.prestamo (sucursalid, producto, gestor, grupo, cliente, estatus, finalidad, clasificacion,
                                             condicionpago, noamortizaciones, tasanormal, tasamoratoria, fechaentrega,
                                             fechavencimiento, fechaprimerpago, periododias, promotor, monto, fecha,
                                             nosolicitud, clave)
          VALUES (1, 'zz', 'ZQ', 1, 1, 1, 1, 1, 1, 10, 36, 72, '2030-01-01', '2030-03-11', '2030-01-08', 7, 'ZQ', 1000,
                  '2030-01-01', 1, 'zz0000001')" >/dev/null
devuelve
mayus() {
  consulta "SELECT coalesce((SELECT string_agg(version, ',' ORDER BY version) FROM interno.version_migracion WHERE version ~ '1619_'), '')
                   || ' / ' || coalesce((SELECT string_agg(version, ',' ORDER BY version) FROM prueba_mayus.version_esquema
                                          WHERE version ~ '^1620_'), '')
                   || ' / ' || (SELECT string_agg('[' || serie::text || ']', ',' ORDER BY usuarioid) FROM public.usuario)
                   || ' / ' || (SELECT string_agg('[' || clave || ']', ',' ORDER BY descripcion) FROM public.productoa)
                   || ' / ' || (SELECT '[' || homoclave || ']' FROM public.sucursal)
                   || ' / ' || (SELECT string_agg('[' || clave || ']', ',' ORDER BY id) FROM prueba_mayus.cliente)
                   || ' / ' || (SELECT string_agg('[' || producto || ' ' || clave || ']', ',') FROM prueba_mayus.prestamo)"
}
antes=$(mayus)
salida=$(db load 2>&1)
comprueba "two loan products one in capitals stop the upgrade" \
  grep -qF 'La tabla productoa tiene claves que sólo difieren por mayúsculas o espacios: "ZY", "Zy".' <<<"$salida"
comprueba "and nothing is changed" igual "$(mayus)" "$antes"
consulta "DELETE FROM public.productoa WHERE clave = 'ZY'" >/dev/null
salida=$(db load 2>&1)
comprueba "two series one in capitals stop the upgrade" \
  grep -qF 'La tabla usuario tiene series que sólo difieren por mayúsculas o espacios: "ZQ" (usuario TAP_M2), "zq" (usuario TAP_M1).' <<<"$salida"
consulta "UPDATE public.usuario SET serie = 'ZS' WHERE usuarioid = 'TAP_M1'" >/dev/null
salida=$(db load 2>&1)
comprueba "two client keys one in capitals stop the branch's upgrade" \
  grep -qF 'La tabla cliente de la sucursal PRUEBA_MAYUS tiene claves que sólo difieren por mayúsculas: "pm000001" (cliente 1), "PM000001" (cliente 2).' <<<"$salida"
comprueba "and change nothing, in the branch nor in the server (the upgrade is one transaction)" \
  igual "$(mayus)" " /  / [ZS],[ZQ] / [Zy],[zz] / [pm] / [pm000001],[PM000001],[Pm000002],[ ] / [zz zz0000001]"
consulta "UPDATE prueba_mayus.cliente SET clave = 'PM000003' WHERE id = 1" >/dev/null
comprueba "once each row has its own key the upgrade goes on" db load
comprueba "and puts the keys in capitals, the loans' product with its product's" \
  igual "$(mayus)" "public/1619_claves_en_mayusculas / 1620_claves_en_mayusculas / [ZS],[ZQ] / [ZY],[ZZ] / [PM] / [PM000003],[PM000001],[PM000002],[ ] / [ZZ ZZ0000001]"

# Account numbers are kept in capitals by the upgrade that brings that rule, with every row that
# names them: two accounts of a branch's chart that differ only by case stop it, named, and
# nothing changes; once each has its own number, every account goes to capitals with its
# subaccounts, balances, voucher lines, checkbooks and the products that post to it, and no
# balance moves. An installation of before it, with rows as the writers of then kept them.
anterior_a 1627
consulta "SET ROLE zafre_owner; SELECT interno.fcreaesquemasucursal('prueba_cuentas');
          INSERT INTO public.sucursal (id, estado, municipio, colonia, nombre, esquema, homoclave)
          OVERRIDING SYSTEM VALUE VALUES (1, 17, 17007, 65, 'CUENTAS', 'prueba_cuentas', 'PC');
          SET search_path = prueba_cuentas, public;
          INSERT INTO catalogo (cuenta, cuentapadre, nombre, rubro, naturaleza, afectable, nivel)
          VALUES ('4199-ab', '4100', 'MINÚSCULAS', 3, 1, 1, 3), ('4199-AB', '4100', 'MAYÚSCULAS', 3, 1, 1, 3),
                 ('1199-cd', '1100', 'BANCO', 0, 0, 0, 3), ('1199-cd-01', '1199-cd', 'BANCO UNO', 0, 0, 1, 4);
          INSERT INTO periodo (sucursal, ejercicio, periodo, fechainicio, fechafin) VALUES (1, 2030, 1, '2030-01-01', '2030-01-31');
          INSERT INTO saldo (periodo, cuenta, inicial, cargos, abonos, final) SELECT id, '1199-cd-01', 10, 0, 0, 10 FROM periodo;
          INSERT INTO chequera (sucursal, cuenta, nocuenta, banco, fechainicio) VALUES (1, '1199-cd-01', 'PC-1', 'BANCO', '2030-01-01');
          INSERT INTO poliza (sucursal, serie, periodo, fecha, tipo, numero, concepto)
          SELECT 1, 'ZQ', id, '2030-01-05', 'D', 1, 'DEPÓSITO' FROM periodo;
          INSERT INTO movipoliza (sucursal, periodo, poliza, cuenta, cargo, abono)
          SELECT 1, z.periodo, z.id, c.cuenta, c.cargo, c.abono
            FROM poliza z, (VALUES ('1199-cd-01', 50.00, 0.00), ('4199-ab', 0.00, 50.00)) c(cuenta, cargo, abono);
          INSERT INTO public.productoa (clave, finalidad, tipotablaamortizacion, descripcion, clasificacion, ctaactivovigente)
          VALUES ('ZC', 1, 2, 'CUENTAS', 1, ' 1199-cd-01')" >/dev/null
devuelve
cuentas() {
  consulta "SET search_path = prueba_cuentas, public;
            SELECT coalesce((SELECT string_agg(version, ',' ORDER BY version) FROM version_esquema WHERE version ~ '^1628_'), '')
                   || ' / ' || (SELECT string_agg(format('[%s<%s]', btrim(cuenta), btrim(cuentapadre)), ',' ORDER BY nombre)
                                  FROM catalogo WHERE cuenta ~* '^[14]199-')
                   || ' / ' || (SELECT string_agg(btrim(cuenta) || ' ' || cargo || ' ' || abono, ',' ORDER BY id) FROM movipoliza)
                   || ' / ' || (SELECT btrim(cuenta) || ' ' || final FROM saldo)
                   || ' / ' || (SELECT btrim(cuenta) || ' ' || saldoinicial || ' ' || movimientos FROM chequera)"
}
antes=$(cuentas)
comprueba "the branch of before holds its accounts as they were typed" grep -qF '[4199-AB<4100],[4199-ab<4100]' <<<"$antes"
salida=$(db load 2>&1)
comprueba "two accounts one in capitals stop the branch's upgrade" \
  grep -qF 'El catálogo de cuentas de la sucursal PRUEBA_CUENTAS tiene cuentas que sólo difieren por mayúsculas: "4199-ab", "4199-AB". Dé a cada cuenta un número distinto' <<<"$salida"
comprueba "and change nothing in the branch" igual "$(cuentas)" "$antes"
consulta "DELETE FROM prueba_cuentas.catalogo WHERE cuenta = '4199-AB'" >/dev/null
comprueba "once each account has its own number the upgrade goes on" db load
comprueba "and puts every account in capitals with every row that names it, no balance moved" \
  igual "$(cuentas)" "1628_cuentas_en_mayusculas / [1199-CD<1100],[1199-CD-01<1199-CD],[4199-AB<4100] / 1199-CD-01 50.00 0.00,4199-AB 0.00 50.00 / 1199-CD-01 10.00 / 1199-CD-01 0.00 0"
comprueba "and the accounts of the products, which every branch shares" \
  igual "$(consulta "SELECT '[' || ctaactivovigente || ']' FROM public.productoa WHERE clave = 'ZC'")" "[1199-CD-01]"

# An upgrade is one transaction: refused anywhere, at the last migration of the last branch too,
# it leaves the installation whole as it was (tables, functions, migration records) and working;
# the renumbering the refusal names can be done on that installation, and then the upgrade goes
# through with every row kept. An installation of before it with the demo branches, whose last
# branch (SUR) holds two accounts that differ only by case, each with lines, as the chart's writer
# of then let it; the upgrade brings a function it did not have.
anterior_a 1627
db demo
consulta "SET search_path = sur, public;
          INSERT INTO catalogo (cuenta, cuentapadre, nombre, rubro, naturaleza, afectable, nivel)
          VALUES ('4199-ab', '4100', 'OTROS INGRESOS', 3, 1, 1, 3), ('4199-AB', '4100', 'INGRESOS VARIOS', 3, 1, 1, 3);
          INSERT INTO poliza (sucursal, serie, periodo, fecha, tipo, concepto)
          SELECT 2, 'GSU', id, fechainicio + 4, 'D', 'DOS INGRESOS' FROM periodo ORDER BY fechainicio DESC LIMIT 1;
          INSERT INTO movipoliza (sucursal, periodo, poliza, cuenta, cargo, abono)
          SELECT 2, z.periodo, z.id, c.cuenta, c.cargo, c.abono
            FROM poliza z, (VALUES ('1101-01', 80.00, 0.00), ('4199-ab', 0.00, 50.00), ('4199-AB', 0.00, 30.00)) c(cuenta, cargo, abono)
           WHERE z.concepto = 'DOS INGRESOS'" >/dev/null
echo "CREATE OR REPLACE FUNCTION interno.fprueba_nueva() RETURNS integer LANGUAGE sql AS 'SELECT 1';" \
  > "$copia/db/functions/zz_prueba_nueva.sql"
devuelve
eval "$("$copia/scripts/db" env)"
# The whole database: definitions, rights, every row, and the cluster's roles with theirs. Not
# where its sequences stand, which PostgreSQL never takes back (a failed load leaves a gap in an
# id's numbering, no row), nor the key the dump draws afresh each time.
volcado() {
  { /usr/lib/postgresql/15/bin/pg_dump -h "$ZAFRE_PGSOCK" -p "$ZAFRE_PGPORT" -U postgres -d zafre_migraciones
    /usr/lib/postgresql/15/bin/pg_dumpall -h "$ZAFRE_PGSOCK" -p "$ZAFRE_PGPORT" -U postgres --roles-only
  } | grep -v -e '^SELECT pg_catalog\.setval(' -e '^\\restrict ' -e '^\\unrestrict ' > "$1"
}
# Every row of the branches, counted table by table, and the lines and balances of each account of
# SUR as they must be once the account of small letters is 4199-AC and every other is in capitals.
filas() {
  consulta "SELECT string_agg(format('%s.%s %s', t.table_schema, t.table_name,
                                     (xpath('/row/n/text()', query_to_xml(format('SELECT count(*) AS n FROM %I.%I', t.table_schema, t.table_name),
                                                                          false, true, '')))[1]), ','
                               ORDER BY t.table_schema, t.table_name)
              FROM information_schema.tables t
             WHERE t.table_schema IN ('centro', 'sur') AND t.table_type = 'BASE TABLE' AND t.table_name <> 'version_esquema'"
  consulta "WITH l AS (SELECT CASE btrim(cuenta) WHEN '4199-ab' THEN '4199-AC' ELSE upper(btrim(cuenta)) END AS c, cargo, abono FROM sur.movipoliza),
                 s AS (SELECT CASE btrim(cuenta) WHEN '4199-ab' THEN '4199-AC' ELSE upper(btrim(cuenta)) END AS c, final FROM sur.saldo)
            SELECT (SELECT string_agg(format('%s %s %s %s', c, n, d, h), ',' ORDER BY c)
                      FROM (SELECT c, count(*) n, sum(cargo) d, sum(abono) h FROM l GROUP BY c) x)
                   || ' / ' || (SELECT string_agg(format('%s %s', c, f), ',' ORDER BY c) FROM (SELECT c, sum(final) f FROM s GROUP BY c) y)"
}
# A deposit of 100.00 into CENTRO's contract 1 by the demo teller, logged in as the program does.
deposito() {
  { echo "SET search_path = public, centro; SELECT flogin(1, 'CJ1') AS entro \gset"
    echo "SELECT utransaccionid(1) AS folio \gset"
    echo "BEGIN; SELECT fdeposito(:folio, 1, 0, 1, 'CJ1', current_date::text, 'AA', 100, 100, 'DEPÓSITO');"
    echo "SELECT itabulacion(1, 4, 1, 100, 100, '', '', '', :folio); COMMIT;"
  } | PGOPTIONS="-c client_min_messages=warning" psql -X -q -v ON_ERROR_STOP=1 -h "$ZAFRE_PGSOCK" -p "$ZAFRE_PGPORT" \
        -U CAJERO -d zafre_migraciones -f - >/dev/null
}
iguales() { diff "$1" "$2" > "$copia/diferencia.txt" || { head -n 20 "$copia/diferencia.txt" | sed 's/^/#   /' >&2; return 1; }; }
# The rights of an installation made before the users lost PL/pgSQL of their own: the load takes
# them away, and a refused load must leave them as they were too.
consulta "GRANT USAGE ON LANGUAGE plpgsql TO PUBLIC" >/dev/null
volcado "$copia/antes.sql"
salida=$(db load 2>&1)
codigo=$?
comprueba "two accounts of the last branch stop the upgrade at its last migration, naming the renumbering" \
  grep -qF "El catálogo de cuentas de la sucursal SUR tiene cuentas que sólo difieren por mayúsculas: \"4199-ab\", \"4199-AB\". Dé a cada cuenta un número distinto: como administrador del servidor, renumere una de ellas con todas las filas que la nombran mediante «scripts/db renumera sur '4199-ab' <número nuevo>»" <<<"$salida"
comprueba "the load says it failed" [ "$codigo" -ne 0 ]
volcado "$copia/despues.sql"
comprueba "and the installation is whole as it was: tables, rows, functions, rights, roles and migration records" \
  iguales "$copia/antes.sql" "$copia/despues.sql"
saldo=$(consulta "SELECT saldo FROM centro.contrato WHERE contratoid = 1")
comprueba "the functions it had still serve a deposit" deposito
comprueba "which the contract holds" \
  igual "$(consulta "SELECT saldo - 100 FROM centro.contrato WHERE contratoid = 1")" "$saldo"
antes=$(filas)
orden=$(sed -n "s/.*«\(scripts\/db renumera [^»]*\)».*/\1/p" <<<"$salida" | head -n 1 | sed 's/<número nuevo>/4199-AC/')
comprueba "the renumbering the message names runs on that installation" \
  eval "(cd '$copia' && $orden) >/dev/null"
comprueba "then the upgrade goes through" db load
comprueba "whole: every branch has the last migration, the server the first" \
  igual "$(consulta "SELECT (SELECT count(*) FROM interno.version_migracion WHERE version = 'public/1627_cuentas_de_productos_en_mayusculas')
                            || ' ' || (SELECT count(*) FROM centro.version_esquema WHERE version = '1628_cuentas_en_mayusculas')
                            || ' ' || (SELECT count(*) FROM sur.version_esquema WHERE version = '1628_cuentas_en_mayusculas')
                            || ' ' || (SELECT count(*) FROM pg_proc WHERE proname = 'fprueba_nueva')")" "1 1 1 1"
comprueba "with every row kept, and each account's lines and balances under its number" igual "$(filas)" "$antes"
comprueba "the two accounts are two, in capitals" \
  igual "$(consulta "SELECT string_agg(btrim(cuenta) || ' ' || nombre, ',' ORDER BY cuenta) FROM sur.catalogo WHERE cuenta LIKE '4199-A%'")" \
        "4199-AB INGRESOS VARIOS,4199-AC OTROS INGRESOS"
rm -f "$copia/db/functions/zz_prueba_nueva.sql"
devuelve_secretos

echo "$((n - fallos)) passed, $fallos failed"
[ "$fallos" -eq 0 ]
