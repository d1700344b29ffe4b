#!/usr/bin/env bash
# A crash in the middle of the cash desk's registrations: several tellers register deposits (the
# folio drawn in a transaction of its own, as the program does, or inside the cart's own
# transaction), the server is killed with kill -9, and after the restart every cart whose commit
# was confirmed to its teller is there whole, and no confirmed folio was handed out again.
#
# Runs against the test cluster of scripts/test (after the other tests: it kills that server and
# starts it again). The tellers' sessions wait for the disk at their commits, as the program's do
# on a real server (the test cluster's own default does not).
set -uo pipefail
raiz=$(cd "$(dirname "$0")/../.." && pwd)
: "${ZAFRE_PGDIR:?}" "${ZAFRE_PGSOCK:?}" "${ZAFRE_PGPORT:?}" "${ZAFRE_PGDB:?}"
dir=$(mktemp -d /tmp/zafre-caida.XXXXXX)
trap 'rm -rf "$dir"' EXIT
cajeros=${ZAFRE_CAIDA_CAJEROS:-4}
segundos=${ZAFRE_CAIDA_SEGUNDOS:-4}

admin() { PGOPTIONS="-c client_min_messages=warning" psql -X -q -tA -v ON_ERROR_STOP=1 -h "$ZAFRE_PGSOCK" -p "$ZAFRE_PGPORT" -U postgres -d "$ZAFRE_PGDB" "$@"; }
cajero() {
  PGPASSWORD=zafre-cajero PGOPTIONS="-c synchronous_commit=on -c search_path=public,centro -c client_min_messages=warning" \
    psql -X -q -tA -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$ZAFRE_PGPORT" -U CAJERO -d "$ZAFRE_PGDB" "$@"
}

# A savings contract of the demo branch to deposit into.
read -r contrato cliente producto < <(admin -F ' ' -c "SELECT contratoid, clienteid, producto FROM centro.contrato
                                                        WHERE estatus = 1 AND producto = 'AA' ORDER BY contratoid LIMIT 1")
if [ -z "${contrato:-}" ]; then echo "caida: la sucursal demo no tiene un contrato de ahorro"; exit 1; fi
carrito() {  # the deposit of 10.00 and its line of the cash count, under folio $1
  echo "SELECT fdeposito($1, $cliente, 0, $contrato, 'CJ1', current_date::text, '$producto', 10, 0, 'CAIDA');"
  echo "SELECT itabulacion(1, 15, 1, 10, 10, '', '', '', $1);"
}

# One round: each teller's session registers one cart after another until the server is killed.
# The folio is drawn in a transaction of its own before the cart ("aparte", as the program does)
# or inside the cart's own transaction ("dentro"): each round all tellers do it one way, so that
# no other teller's commit flushes the log for them. A folio is echoed only once the commit of
# its cart has been confirmed; psql stops at the first error (the server's death).
ronda() {
  local modo=$1 n p procesos postmaster
  { echo "\\o /dev/null"
    echo "SELECT flogin(1, 'CJ1');"   # the server serves only a session its login accepted
    for i in $(seq 3000); do
      if [ "$modo" = aparte ]; then
        echo "SELECT utransaccionid(1) AS folio \\gset"; echo "BEGIN;"
      else
        echo "BEGIN;"; echo "SELECT utransaccionid(1) AS folio \\gset"
      fi
      carrito ":folio"; echo "COMMIT;"; echo "\\echo confirmado :folio"
      echo "SELECT pg_sleep(0.05);"   # the next client comes to the window
    done; } >"$dir/cajero.sql"
  for n in $(seq "$cajeros"); do cajero -f "$dir/cajero.sql" >"$dir/confirmados.$modo.$n" 2>/dev/null & done
  sleep "$segundos"
  postmaster=$(head -1 "$ZAFRE_PGDIR/data/postmaster.pid")
  # The whole server at once, as a power cut would leave it: the postmaster and every child.
  procesos="$postmaster $(pgrep -P "$postmaster" | tr '\n' ' ')"
  kill -9 $procesos 2>/dev/null
  wait
  # Dead, or a zombie that nobody has reaped yet: either way its lock files are stale.
  for p in $procesos; do
    until [ -z "$(ps -o stat= -p "$p" | grep -v '^Z')" ]; do sleep 0.1; done
  done
  rm -f "$ZAFRE_PGDIR/data/postmaster.pid" "$ZAFRE_PGSOCK/.s.PGSQL.$ZAFRE_PGPORT.lock"
  "$raiz/scripts/db" start && admin -c "SELECT 1" >/dev/null || { echo "caida: el servidor no volvió a arrancar"; exit 1; }
  echo "caida: $(grep -c '^confirmado' "$dir"/confirmados.$modo.* | awk -F: '{s += $2} END {print s}') carritos confirmados con el folio $modo antes de kill -9"
}
ronda aparte
ronda dentro

sed -n 's/^confirmado \([0-9][0-9]*\)$/\1/p' "$dir"/confirmados.* | sort -n >"$dir/todos"
total=$(wc -l <"$dir/todos")
repetidos=$(uniq -d "$dir/todos" | wc -l)
faltan=$(admin -v ON_ERROR_STOP=1 -c "SELECT string_agg(f::text, ' ' ORDER BY f) FROM unnest('{$(paste -sd, "$dir/todos")}'::bigint[]) f
                    WHERE NOT EXISTS (SELECT 1 FROM centro.foliocaja c WHERE c.folio = f)
                       OR NOT EXISTS (SELECT 1 FROM centro.movimiento m WHERE m.folio = f AND m.contratoid = $contrato)
                       OR NOT EXISTS (SELECT 1 FROM public.foliotransaccion t WHERE t.sucursal = 1 AND t.folio = f AND t.utilizado)") \
  || { echo "caida: no se pudo revisar lo que quedó después de la caída"; exit 1; }
fallo=0
if [ "$total" -lt 10 ]; then echo "caida: muy pocos carritos confirmados para juzgar"; fallo=1; fi
if [ "$repetidos" -ne 0 ]; then echo "caida: $repetidos folios confirmados se entregaron dos veces"; fallo=1; fi
if [ -n "$faltan" ]; then echo "caida: carritos confirmados que se perdieron: $faltan"; fallo=1; fi
[ "$fallo" -eq 0 ] && echo "caida: todos los carritos confirmados están completos"
exit "$fallo"
