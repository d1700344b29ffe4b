#!/usr/bin/env bash
# The migration sequence, run by scripts/test on its throwaway cluster (ZAFRE_PGDIR) in a scratch
# database of its own: a fresh install, an installation that recorded the old names upgraded in
# place without applying anything again, and a migration numbered below the last one applied (or
# with a number already taken) refused before anything is applied.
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
limpiar() {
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

# A migration numbered after the last one is applied; one numbered below it is refused.
echo "CREATE TABLE public.prueba_orden_a (x integer);" > "$copia/db/migrations/public/9001_prueba_a.sql"
comprueba "a migration numbered after the last one is applied" db load
antes=$(registro)
echo "CREATE TABLE public.prueba_orden_b (x integer);" > "$copia/db/migrations/public/9000_prueba_b.sql"
echo "CREATE TABLE prueba_orden_c (x integer);" > "$copia/db/migrations/sucursal/8999_prueba_c.sql"
echo "CREATE TABLE public.prueba_orden_d (x integer);" > "$copia/db/migrations/public/9002_prueba_d.sql"
salida=$(db load 2>&1)
codigo=$?
comprueba "a migration numbered below the last one applied is refused" [ "$codigo" -ne 0 ]
comprueba "the message names the public file" grep -q "La migración $copia/db/migrations/public/9000_prueba_b.sql tiene un número que no es mayor que el de la última aplicada (public/9001_prueba_a)" <<<"$salida"
comprueba "and the branch file" grep -q "db/migrations/sucursal/8999_prueba_c.sql" <<<"$salida"
comprueba "nothing was applied, not even the migration numbered after it" \
  igual "$(registro) $(consulta "SELECT count(*) FROM pg_class WHERE relname LIKE 'prueba_orden_%'")" "$antes 1"
rm "$copia"/db/migrations/*/8999_* "$copia"/db/migrations/*/9000_* "$copia"/db/migrations/*/9002_*

# Two migrations with one number, and a file whose name has no number.
echo "SELECT 1;" > "$copia/db/migrations/public/9003_prueba_e.sql"
echo "SELECT 1;" > "$copia/db/migrations/sucursal/9003_prueba_f.sql"
salida=$(db load 2>&1)
codigo=$?
comprueba "two migrations with one number are refused" \
  grep -q "Las migraciones .*9003_prueba_e.sql y .*9003_prueba_f.sql tienen el mismo número" <<<"$salida"
rm "$copia"/db/migrations/*/9003_*
echo "SELECT 1;" > "$copia/db/migrations/public/prueba_g.sql"
salida=$(db load 2>&1)
comprueba "a migration without a number is refused" grep -q "La migración .*prueba_g.sql no tiene un nombre válido" <<<"$salida"
comprueba "and nothing of either was applied" igual "$(registro)" "$antes"

echo "$((n - fallos)) passed, $fallos failed"
[ "$fallos" -eq 0 ]
