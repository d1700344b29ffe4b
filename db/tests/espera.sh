#!/usr/bin/env bash
# A user's session that takes what the writers take one at a time (the branch's cash folio, its
# loan application numbers) and leaves its transaction open: another user's writer waits a
# bounded time, then is refused with a message naming the holder and since when; the server ends
# the idle session after its idle timeout, and the next writer goes through. A holder that
# commits within the bound only delays the next writer. Every session is a user's real login.
#
# Runs against the test cluster of scripts/test (ZAFRE_PGSOCK, ZAFRE_PGPORT, ZAFRE_PGDB).
set -uo pipefail
: "${ZAFRE_PGSOCK:?}" "${ZAFRE_PGPORT:?}" "${ZAFRE_PGDB:?}"
dir=$(mktemp -d /tmp/zafre-espera.XXXXXX)
procesos=()
terminar() {
  local p
  for p in "${procesos[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$dir"
}
trap terminar EXIT

espera=10        # what a writer waits for another at most (interno.fcandado)
inactiva=30      # what the server lets a transaction stay idle (the database's setting)
fallos=0
n=0
comprueba() {   # comprueba "what" command...
  local que=$1; shift
  n=$((n + 1))
  if "$@"; then echo "ok $n - $que"; else echo "not ok $n - $que"; fallos=$((fallos + 1)); fi
}
contiene() { case "$1" in *"$2"*) return 0;; esac; echo "#   en: $1" >&2; echo "#   falta: $2" >&2; return 1; }
entre() { awk -v x="$1" -v a="$2" -v b="$3" 'BEGIN { exit !(x >= a && x <= b) }' || { echo "#   $1 no está entre $2 y $3" >&2; return 1; }; }
ahora() { date +%s.%N; }
menos() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a - b }'; }

admin() { PGOPTIONS="-c client_min_messages=warning" psql -X -q -tA -h "$ZAFRE_PGSOCK" -p "$ZAFRE_PGPORT" -U postgres -d "$ZAFRE_PGDB" "$@"; }
# A user of the system logged in as the program does (flogin first), running the script on stdin
# (for `limite` seconds at most, when set).
usuario() {
  local login=$1 password=$2 serie=$3
  { echo "SELECT flogin(1, '$serie');"; cat; } |
    PGPASSWORD=$password PGOPTIONS="-c search_path=public,centro -c client_min_messages=warning" \
      ${limite:+timeout "$limite"} psql -X -q -tA -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$ZAFRE_PGPORT" -U "$login" -d "$ZAFRE_PGDB" -f -
}
numero() { tail -1 "$1" | grep -qx '[0-9][0-9]*' && ! grep -q ERROR "$1" || { echo "#   $(cat "$1")" >&2; return 1; }; }
viva() { [ "$(admin -c "SELECT count(*) FROM pg_stat_activity WHERE pid = $1")" = 1 ]; }

# The loan application both promoters save: an individual loan of the demo's first client.
solicitud() {
  echo "SELECT iprestamo('IND', 'CO1', '$1', 1, 0, 1, 1, 1, 1, 1, '', 12, 36.0, 72.0,
          (current_date + 7)::text, (current_date + 175)::text, (current_date + 21)::text, 0, 14, 0, 0, 0, 0.0, 0,
          0, 0, '', 0, 0, '', 0.0, 1, 0, '$1', 5000, current_date::text, fnosolicitudprestamosiguiente(1), 4, '', '', '');"
}

# A holder: begins, takes what `$2` takes, notes its server process and the moment, and stays idle
# (or commits after `$3` seconds when given).
retiene() {
  local nombre=$1 toma=$2 commit=${3:-}
  { echo "SELECT pg_backend_pid() \\g $dir/$nombre.pid"
    echo "BEGIN;"
    echo "$toma"
    echo "\\! date +%s.%N > $dir/$nombre.tomado"
    if [ -n "$commit" ]; then echo "\\! sleep $commit"; echo "COMMIT;"; echo "\\echo confirmado"
    else echo "\\! sleep $((inactiva + 30))"; echo "SELECT 'sigue abierta';"; fi; }
}
hasta_tomado() { local i; for i in $(seq 100); do [ -s "$dir/$1.tomado" ] && return 0; sleep 0.1; done; return 1; }
# A writer: runs `$2` and writes its answer (refusal included) and how long it took.
escribe() {
  local nombre=$1 sql=$2 login=$3 password=$4 serie=$5 inicio
  inicio=$(ahora)
  echo "$sql" | limite=$((inactiva + 60)) usuario "$login" "$password" "$serie" >"$dir/$nombre.salida" 2>&1
  menos "$(ahora)" "$inicio" >"$dir/$nombre.segundos"
}

# 1. An honest holder, who commits within the bound: the next teller waits for it, then draws.
retiene honesto "SELECT utransaccionid(1);" 2 | usuario CAJERO zafre-cajero CJ1 >"$dir/honesto.salida" 2>&1 &
procesos+=($!)
hasta_tomado honesto
escribe tras_honesto "SELECT utransaccionid(1);" ADMIN zafre-admin ADM
wait "${procesos[-1]}"
comprueba "a holder who commits within the bound only delays the next teller's draw" \
  entre "$(cat "$dir/tras_honesto.segundos")" 1.5 "$espera"
comprueba "who then draws the next folio" numero "$dir/tras_honesto.salida"
grep -q "^confirmado" "$dir/honesto.salida" || { echo "#   el cajero no confirmó: $(cat "$dir/honesto.salida")"; fallos=$((fallos + 1)); }

# 2. Two holders left idle, side by side: a teller with the branch's folio, a promoter with an
#    application; another teller's draw and another promoter's application.
retiene folio "SELECT utransaccionid(1);" | usuario CAJERO zafre-cajero CJ1 >"$dir/folio.salida" 2>&1 &
procesos+=($!)
retiene solicitud "$(solicitud PR1)" | usuario PROMOTOR1 zafre-promotor PR1 >"$dir/solicitud.salida" 2>&1 &
procesos+=($!)
hasta_tomado folio && hasta_tomado solicitud || { echo "not ok - los que retienen no tomaron nada"; cat "$dir"/*.salida; exit 1; }
escribe otro_folio "SELECT utransaccionid(1);" ADMIN zafre-admin ADM &
uno=$!
escribe otra_solicitud "$(solicitud PR2)" PROMOTOR2 zafre-promotor PR2 &
dos=$!
wait "$uno" "$dos"

desde() { admin -c "SELECT to_char(xact_start, 'HH24:MI:SS \"del\" DD/MM/YYYY') FROM pg_stat_activity WHERE pid = $(cat "$dir/$1.pid")"; }
desde=$(desde folio)
salida=$(cat "$dir/otro_folio.salida")
comprueba "a teller's draw behind a folio held open waits the bound, no more" \
  entre "$(cat "$dir/otro_folio.segundos")" $((espera - 1)) $((espera + 5))
comprueba "and is refused naming the teller who holds it and since when" \
  contiene "$salida" "No se pudo tomar el folio de caja de la sucursal 1 en $espera segundos: lo tiene el usuario CAJERO (serie CJ1, $(admin -c "SELECT nombre FROM public.usuario WHERE serie = 'CJ1'")), en una transacción abierta desde las $desde"
desde=$(desde solicitud)
nombre=$(admin -c "SELECT nombre FROM public.usuario WHERE serie = 'PR1'")
salida=$(cat "$dir/otra_solicitud.salida")
comprueba "a promoter's application behind one held open waits the bound, no more" \
  entre "$(cat "$dir/otra_solicitud.segundos")" $((espera - 1)) $((espera + 5))
comprueba "and is refused naming the promoter who holds it and since when" \
  contiene "$salida" "No se pudo tomar la numeración de las solicitudes de préstamo de la sucursal en $espera segundos: lo tiene el usuario PROMOTOR1 (serie PR1, $nombre), en una transacción abierta desde las $desde"

# The server ends both idle sessions once their idle time runs out, not before.
for h in folio solicitud; do
  pid=$(cat "$dir/$h.pid")
  while viva "$pid" && [ "$(menos "$(ahora)" "$(cat "$dir/$h.tomado")" | cut -d. -f1)" -lt $((inactiva + 15)) ]; do sleep 0.2; done
  comprueba "the server ends the session idle in its transaction ($h) after ${inactiva} s" \
    entre "$(menos "$(ahora)" "$(cat "$dir/$h.tomado")")" $((inactiva - 1)) $((inactiva + 5))
  comprueba "which never went on ($h)" bash -c "! grep -q 'sigue abierta' '$dir/$h.salida'"
done
escribe despues "SELECT utransaccionid(1);" ADMIN zafre-admin ADM
comprueba "then the next teller draws at once" entre "$(cat "$dir/despues.segundos")" 0 2
comprueba "a folio" numero "$dir/despues.salida"
escribe despues_solicitud "$(solicitud PR2)" PROMOTOR2 zafre-promotor PR2
comprueba "and the next promoter saves an application at once" entre "$(cat "$dir/despues_solicitud.segundos")" 0 2
comprueba "which the server registers" numero "$dir/despues_solicitud.salida"
admin -c "DELETE FROM centro.amortizacion WHERE prestamoid = $(tail -1 "$dir/despues_solicitud.salida");
          DELETE FROM centro.prestamo WHERE prestamoid = $(tail -1 "$dir/despues_solicitud.salida")" >/dev/null 2>&1

echo "1..$n"
[ "$fallos" -eq 0 ]
