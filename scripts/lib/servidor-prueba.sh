# Sourced by scripts/test and bench/run: a throwaway cluster with the schema, the demo branch and
# the test user, stopped and removed when the calling script exits.
# Sets ZAFRE_PGHOST, ZAFRE_PGPORT, ZAFRE_PGDB, ZAFRE_PGSOCK, ZAFRE_SUCURSAL, ZAFRE_TEST_USUARIO,
# ZAFRE_TEST_PASSWORD and ZAFRE_TMP.
servidor_prueba() {
  local raiz=$1
  ZAFRE_TMP=$(mktemp -d /tmp/zafre-prueba.XXXXXX)
  chmod 755 "$ZAFRE_TMP"
  export ZAFRE_TMP ZAFRE_PGDIR=$ZAFRE_TMP/pg ZAFRE_FSYNC=off ZAFRE_PGPORT=${ZAFRE_PGPORT:-55432}
  trap "\"$raiz/scripts/db\" stop >/dev/null 2>&1; rm -rf \"$ZAFRE_TMP\"" EXIT
  "$raiz/scripts/db" init || { echo "No se pudo preparar la base de datos de pruebas"; return 1; }
  "$raiz/scripts/db" demo || { echo "No se pudieron cargar los datos demo"; return 1; }
  eval "$("$raiz/scripts/db" env)"
  export ZAFRE_SUCURSAL=centro ZAFRE_TEST_USUARIO=zafre_prueba ZAFRE_TEST_PASSWORD=prueba
  "$raiz/scripts/db" psql -c "CREATE ROLE zafre_prueba LOGIN PASSWORD 'prueba' IN ROLE zafre_usuarios" \
    -c "CREATE SCHEMA tap" -c "CREATE EXTENSION pgtap SCHEMA tap" >/dev/null
}
