#!/usr/bin/env bash
# Whether sucursales_test.sql finds the faults it is there to find: it must pass as the readers
# are, and fail with each fault of apoyo/mutaciones.sql put in (a reader replaced, in the test's
# own transaction, by a wrapper with its name, arguments, result, owner, settings and grants that
# answers wrongly for 0 on one path). Not part of scripts/test: run it by hand after changing the
# test or a consolidated reader, against a cluster with the demo and pgTAP (scripts/test's, or one
# made the same way):
#   db/tests/apoyo/mutaciones.sh [test file] [mutation name...]
# Prints one line per run (PASA / FALLA); exits non-zero when the test fails unmutated or passes
# with a mutation in.
set -uo pipefail
apoyo=$(cd "$(dirname "$0")" && pwd)
: "${ZAFRE_PGSOCK:?}" "${ZAFRE_PGPORT:?}" "${ZAFRE_PGDB:?}"
prueba=$(realpath "${1:-$apoyo/../sucursales_test.sql}")
shift $(( $# > 0 ? 1 : 0 ))
dir=$(mktemp -d /tmp/zafre-mutaciones.XXXXXX)
trap 'rm -rf "$dir"' EXIT

# Runs the test with $1 (SQL) put in first, in the test's transaction; prints PASA or FALLA.
corre() {
  { echo "BEGIN;"; cat "$apoyo/mutante.sql"; printf '%s\n' "$1"; echo "\\i $prueba"; } >"$dir/corrida.sql"
  PGOPTIONS="-c search_path=public,centro,tap -c client_min_messages=warning -c lc_messages=C" \
    pg_prove -v -h "$ZAFRE_PGSOCK" -p "$ZAFRE_PGPORT" -U postgres -d "$ZAFRE_PGDB" "$dir/corrida.sql" >"$dir/salida.txt" 2>&1
  local rc=$?
  # pg_prove stops psql at the first error: a mutation not put in runs no test, and proves nothing.
  if ! grep -q '^not ok\|^ok' "$dir/salida.txt"; then
    echo "ERROR"; sed 's/^/    /' "$dir/salida.txt" | head -5 >&2; return
  fi
  if [ $rc -eq 0 ]; then echo PASA; else echo "FALLA ($(grep -c '^not ok' "$dir/salida.txt") tests: $(grep '^not ok' "$dir/salida.txt" | sed 's/^not ok [0-9]* - //; s/:.*//' | sort -u | tr '\n' ' '))"; fi
}

mal=0
if [ $# -eq 0 ]; then
  r=$(corre "")
  echo "sin mutación: $r"
  [ "$r" = PASA ] || mal=1
fi
# The mutations: blocks of apoyo/mutaciones.sql, each under a line "-- mutación: <name>".
nombres=$(sed -n 's/^-- mutación: //p' "$apoyo/mutaciones.sql")
for nombre in ${*:-$nombres}; do
  sql=$(awk -v n="$nombre" '/^-- mutación: /{dentro = ($3 == n); next} dentro' "$apoyo/mutaciones.sql")
  r=$(corre "$sql")
  echo "$nombre: $r"
  case $r in FALLA*) ;; *) mal=1 ;; esac
done
exit $mal
