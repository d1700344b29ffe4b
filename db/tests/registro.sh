#!/usr/bin/env bash
# What a client can make the server write to its log, and a load that finds a user's transaction
# in its way. A user's session writes nothing of his choosing there: his DO block is refused (users
# write no PL/pgSQL), and what any user may switch on or do (the parse trees and plans of his
# statements, the sorts' traces, his own session ended with a statement beside it, the name of his
# application) leaves no line with his text; the system's own line for a wrong authorisation key is
# still written, alone. Clients trying wrong passwords are answered after the server's pause, so
# that the log grows by a few lines a minute each. A load finding ADMIN's report left open on the
# branch table ends that session (the log names it) and goes through within a minute; one held by
# a superuser's session is refused naming it, with nothing of the load left. Every user's session
# is a real login.
#
# Runs against the test cluster of scripts/test (ZAFRE_PGSOCK, ZAFRE_PGPORT, ZAFRE_PGDB,
# ZAFRE_PGDIR, whose folder log holds the server's log).
set -uo pipefail
: "${ZAFRE_PGSOCK:?}" "${ZAFRE_PGPORT:?}" "${ZAFRE_PGDB:?}" "${ZAFRE_PGDIR:?}"
raiz=$(cd "$(dirname "$0")/../.." && pwd)
dir=$(mktemp -d /tmp/zafre-registro.XXXXXX)
procesos=()
terminar() {
  local p
  for p in "${procesos[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$dir"
}
trap terminar EXIT

. "$(dirname "$0")/apoyo/comprobaciones.sh"
corrida=$(date +%s)   # in the marks, so that a run finds none of an earlier one's in the log
# A user of the system logged in as the program does (flogin first), running the script on stdin,
# without stopping at an error, for `limite` seconds at most (60 when not set); `aplicacion` names
# his program when set.
usuario() {
  local login=$1 password=$2 serie=$3
  { echo "SELECT flogin(1, '$serie');"; cat; } |
    PGPASSWORD=$password PGAPPNAME=${aplicacion:-psql} PGOPTIONS="-c search_path=public,centro -c client_min_messages=warning" \
      timeout "${limite:-60}" psql -X -q -tA -h 127.0.0.1 -p "$ZAFRE_PGPORT" -U "$login" -d "$ZAFRE_PGDB" -f -
}
# The server's log: what its files hold, and their size in bytes.
log() { cat "$ZAFRE_PGDIR"/log/*.log 2>/dev/null; }
tamano() { log | wc -c; }
lineas() { log | grep -c -- "$1"; }
ninguna() { local c; c=$(lineas "$1"); [ "$c" -eq 0 ] || { echo "#   el log tiene $c líneas con $1:" >&2; log | grep -- "$1" | cut -c1-200 | head -3 >&2; return 1; }; }
# The server's messages in the cluster's language (Spanish where the machine has the locale).
mensaje() { if admin -c "SHOW lc_messages" | grep -qi '^es'; then echo "$1"; else echo "$2"; fi; }

# 1. A teller's text does not reach the log. Each case runs its statements as CAJERO, from a
#    program named after the case's mark, and every statement carries the mark.
# name | statements ("MARCA" is the case's mark) | the refusal it meets (empty: none)
casos=(
  "bloque_do|DO \$\$ BEGIN RAISE LOG '%', 'MARCA'; END \$\$;|$(mensaje 'permiso denegado al lenguaje plpgsql' 'permission denied for language plpgsql')"
  "arbol_y_plan|SET debug_print_parse = on; SET debug_print_rewritten = on; SET debug_print_plan = on; SELECT 'MARCA';|"
  "traza_de_orden|SET trace_sort = on; SELECT concat(x, 'MARCA') FROM generate_series(1, 1000) x ORDER BY 1 DESC LIMIT 1;|"
  "sesion_terminada|SELECT pg_terminate_backend(pg_backend_pid()), 'MARCA';|$(mensaje 'terminando la conexión debido a una orden del administrador' 'terminating connection due to administrator command')"
)
for caso in "${casos[@]}"; do
  IFS='|' read -r nombre sql refusal <<<"$caso"
  marca=ZQREG${corrida}_${nombre^^}
  echo "${sql//MARCA/$marca}" | aplicacion=$marca usuario CAJERO zafre-cajero CJ1 >"$dir/$nombre.salida" 2>&1
  if [ -n "$refusal" ]; then
    comprueba "$nombre: a teller's statement is refused" contiene "$(cat "$dir/$nombre.salida")" "$refusal"
  else
    comprueba "$nombre: a teller's statement is answered" contiene "$(cat "$dir/$nombre.salida")" "$marca"
  fi
  comprueba "$nombre: and nothing of his text, nor his program's name, reaches the server's log" ninguna "$marca"
done
# The system's own line for a wrong authorisation key is written, without the statement.
echo "SELECT 'ZQREG${corrida}_SENTENCIA', count(*) FROM sautorizacion('ZQREGCLAVE$corrida');" | usuario CAJERO zafre-cajero CJ1 >"$dir/clave.salida" 2>&1
comprueba "a teller's wrong authorisation key is still written to the log" \
  bash -c '[ "$(cat "$1"/log/*.log | grep -c "$2")" -eq 1 ]' - "$ZAFRE_PGDIR" "Clave de autorización equivocada: el usuario CAJERO (serie CJ1), desde 127.0.0.1, tecleó \"ZQREGCLAVE$corrida\""
comprueba "alone, without the statement that led to it" ninguna "ZQREG${corrida}_SENTENCIA"

# 2. Four clients trying passwords for 15 seconds, one at a time each: every try is refused after
#    the server's pause of 3 seconds, so each client tries at most six times, and each refusal
#    writes two lines of at most 400 bytes (the user's name is cut at 63 bytes): the log grows by
#    at most 4 × 6 × 400 bytes, plus 1 KB for the server's own lines meanwhile. Two clients name a
#    user of the system, two a name no role has.
pausa=3
prueba=15
cota=$((4 * (prueba / pausa + 1) * 400 + 1024))
antes=$(tamano)
desde=$(ahora)
clientes=()
for login in CAJERO ADMIN "ZQREG${corrida}_NADIE" "ZQREG${corrida}_NINGUNO"; do
  ( fin=$(awk -v d="$desde" -v p="$prueba" 'BEGIN { printf "%d", d + p }')
    while [ "$(date +%s)" -lt "$fin" ]; do
      inicio=$(ahora)
      PGPASSWORD=equivocada PGCONNECT_TIMEOUT=30 psql -X -w -tA -h 127.0.0.1 -p "$ZAFRE_PGPORT" -U "$login" -d "$ZAFRE_PGDB" \
        -c "SELECT 1" >>"$dir/clave_$login.salida" 2>&1
      echo "$(menos "$(ahora)" "$inicio")" >>"$dir/clave_$login.segundos"
    done ) &
  clientes+=($!)
done
wait "${clientes[@]}"
segundos=$(menos "$(ahora)" "$desde")
crecio=$(($(tamano) - antes))
intentos=$(cat "$dir"/clave_*.segundos | wc -l)
echo "# $intentos intentos de 4 clientes con contraseñas equivocadas en $segundos s: el log creció $crecio bytes (cota $cota)"
comprueba "every wrong password is refused as such" \
  bash -c '[ "$(grep -c "$2" "$1"/clave_*.salida | awk -F: "{ s += \$2 } END { print s }")" -eq "$3" ]' - "$dir" \
  "$(mensaje 'la autentificación password falló para el usuario' 'password authentication failed for user')" "$intentos"
comprueba "each after the server's pause of $pausa seconds" \
  bash -c 'awk -v p="$2" "\$1 < p - 0.2 { exit 1 }" "$1"/clave_*.segundos' - "$dir" "$pausa"
comprueba "four clients trying passwords for $prueba s grow the log by at most $cota bytes" entre "$crecio" 0 "$cota"
comprueba "which still keeps each refused login" \
  bash -c '[ "$(cat "$1"/log/*.log | grep -c "$2.*$3")" -ge 3 ]' - "$ZAFRE_PGDIR" \
  "$(mensaje 'la autentificación password falló para el usuario' 'password authentication failed for user')" "ZQREG${corrida}_NADIE"

# 3. A load while a session holds a lock on the branch table inside a transaction left open, idle,
#    with its own limit off: ADMIN's report is ended (the log names it) and the load goes
#    through; a superuser's session is not ended, and the load is refused naming it, with nothing
#    of it left. Either way within a minute; a teller who logs in meanwhile gets in.
# A holder: the session notes its server process, begins, reads the branches and stays idle.
retiene() {
  local nombre=$1
  { echo "SET idle_in_transaction_session_timeout = 0;"; echo "SELECT pg_backend_pid() \\g $dir/$nombre.pid"
    echo "BEGIN;"; echo "SELECT count(*) FROM ${2:-ssucursal(1)};"; echo "\\! touch $dir/$nombre.tomado"
    echo "\\! sleep 120"; echo "SELECT 'sigue abierta';"; }
}
hasta_tomado() { local i; for i in $(seq 100); do [ -e "$dir/$1.tomado" ] && return 0; sleep 0.1; done; return 1; }
viva() { [ "$(admin -c "SELECT count(*) FROM pg_stat_activity WHERE pid = $1")" = 1 ]; }
terminada() { ! viva "$1"; }
# The load `$1` as an upgrade runs it, once the holder `$2` (`$3` in words) holds its lock: what it
# printed, how it ended and how long it took; and a teller's login begun once the load waits for
# a lock. Both within a minute. Sets `pid`, the holder's server process.
carga() {
  local nombre=$1 holder=$2 inicio
  hasta_tomado "$holder" || { echo "not ok - $holder no abrió su transacción: $(cat "$dir/$holder.salida")"; exit 1; }
  pid=$(cat "$dir/$holder.pid")
  ( for i in $(seq 300); do
      [ "$(admin -c "SELECT count(*) FROM pg_locks WHERE NOT granted")" -gt 0 ] && break
      sleep 0.1
    done
    i=$(ahora); echo "SELECT 'dentro';" | usuario CAJERO zafre-cajero CJ1 >"$dir/$nombre.cajero" 2>&1
    menos "$(ahora)" "$i" >"$dir/$nombre.cajero.segundos" ) &
  local cajero=$!
  inicio=$(ahora)
  timeout 120 "$raiz/scripts/db" load >"$dir/$nombre.salida" 2>&1
  echo $? >"$dir/$nombre.codigo"
  menos "$(ahora)" "$inicio" >"$dir/$nombre.segundos"
  wait "$cajero"
  echo "# la carga con $3: $(cat "$dir/$nombre.segundos") s, el inicio de sesión del cajero $(cat "$dir/$nombre.cajero.segundos") s"
  comprueba "$nombre: the load ends within a minute" entre "$(cat "$dir/$nombre.segundos")" 0 60
  comprueba "$nombre: a teller logging in while the load waits gets in" contiene "$(cat "$dir/$nombre.cajero")" dentro
  comprueba "$nombre: within a minute" entre "$(cat "$dir/$nombre.cajero.segundos")" 0 60
}

limite=150 usuario ADMIN zafre-admin ADM < <(retiene reporte) >"$dir/reporte.salida" 2>&1 &
procesos+=($!)
carga con_reporte reporte "el reporte de ADMIN abierto"
comprueba "a load with ADMIN's report open goes through" \
  bash -c '[ "$(cat "$1")" -eq 0 ] || { cat "$2" >&2; false; }' - "$dir/con_reporte.codigo" "$dir/con_reporte.salida"
comprueba "ADMIN's session is ended" terminada "$pid"
comprueba "and never went on" bash -c "! grep -q 'sigue abierta' '$dir/reporte.salida'"
linea="Sesión $pid del usuario ADMIN terminada por la carga de la base de datos"
comprueba "the load says which session it ended" contiene "$(cat "$dir/con_reporte.salida")" "$linea"
comprueba "and so does the server's log" bash -c '[ "$(cat "$1"/log/*.log | grep -c "$2")" -eq 1 ]' - "$ZAFRE_PGDIR" "$linea"

# A superuser's session holding it is not ended: the load is refused naming it, and leaves
# nothing (a function the load replaces is the row it was).
funcion="SELECT xmin FROM pg_proc WHERE oid = 'interno.fquiensostiene(integer[])'::regprocedure"
antes=$(admin -c "$funcion")
retiene superusuario public.sucursal | admin >"$dir/superusuario.salida" 2>&1 &
procesos+=($!)
carga con_superusuario superusuario "la transacción del superusuario abierta"
comprueba "a load behind a superuser's open transaction is refused" \
  bash -c '[ "$(cat "$1")" -ne 0 ]' - "$dir/con_superusuario.codigo"
comprueba "naming the session that holds what it needs" contiene "$(cat "$dir/con_superusuario.salida")" \
  "No se cambió nada en la base de datos $ZAFRE_PGDB: en 20 segundos la carga no pudo tomar lo que tiene la sesión $pid del usuario postgres (superusuario), en una transacción abierta desde las"
comprueba "which it does not end" viva "$pid"
despues=$(admin -c "$funcion")
comprueba "and nothing of the load is left" [ "$despues" = "$antes" ]
kill "${procesos[-1]}" 2>/dev/null
admin -c "SELECT pg_terminate_backend($pid)" >/dev/null

echo "1..$n"
[ "$fallos" -eq 0 ]
