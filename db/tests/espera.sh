#!/usr/bin/env bash
# A user's session that takes what the writers take (the branch's cash folio, its loan
# application numbers, a savings contract, a loan) and keeps its transaction open: the watcher of
# lock waits (scripts/db vigia) ends it once another user's writer has waited 10 s for it,
# whatever it does (idle, with its own limit switched off or not, busy in a statement, pinging,
# never ending its request, taking it again every few seconds), writes the ending to the server's
# log, and the writer is served. A holder that commits within the bound only delays the next
# writer. Holders that took it in a subtransaction (a savepoint, the folio cancellation's block)
# are ended as well. A superuser's session, which the watcher does not end, is named in the
# writer's refusal after the users' lock_timeout (20 s).
# Nobody waits for a session left idle alone: the server ends it after its idle timeout. Every
# session is a user's real login.
#
# Runs against the test cluster of scripts/test (ZAFRE_PGSOCK, ZAFRE_PGPORT, ZAFRE_PGDB,
# ZAFRE_PGDIR, whose folder log holds the server's log).
set -uo pipefail
: "${ZAFRE_PGSOCK:?}" "${ZAFRE_PGPORT:?}" "${ZAFRE_PGDB:?}" "${ZAFRE_PGDIR:?}"
dir=$(mktemp -d /tmp/zafre-espera.XXXXXX)
procesos=()
terminar() {
  local p
  touch "$dir/fin_vueltas"
  for p in "${procesos[@]}"; do pkill -P "$p" 2>/dev/null; kill "$p" 2>/dev/null; done
  admin -c 'ALTER ROLE "CAJERO" RESET idle_in_transaction_session_timeout' >/dev/null 2>&1
  wait 2>/dev/null
  rm -rf "$dir"
}
trap terminar EXIT

espera=10        # what a session may keep a writer waiting before the watcher ends it
cota=20          # the users' lock_timeout: a writer's own take behind a superuser is refused after it
inactiva=30      # what the server lets a transaction stay idle (the database's setting)
. "$(dirname "$0")/apoyo/comprobaciones.sh"
. "$(dirname "$0")/apoyo/sesiones.sh"
numero() { tail -1 "$1" | grep -qx '[0-9][0-9]*' && ! grep -q ERROR "$1" || { echo "#   $(cat "$1")" >&2; return 1; }; }

# What the writers take: an individual loan application of the demo's first client, a savings
# contract of it, a journal voucher of today.
solicitud() {
  tr -s "\n " " " <<<"SELECT iprestamo('IND', 'CO1', '$1', 1, 0, 1, 1, 1, 1, 1, '', 12, 36.0, 72.0,
          (current_date + 7)::text, (current_date + 175)::text, (current_date + 21)::text, 0, 14, 0, 0, 0, 0.0, 0,
          0, 0, '', 0, 0, '', 0.0, 1, 0, '$1', 5000, current_date::text, fnosolicitudprestamosiguiente(1), 4, '', '', '');"
}
contrato() {
  tr -s "\n " " " <<<"SELECT icontrato(1, '$1', 'AA', 0, 1, '$1', 0, 0, current_date::text, current_date::text, 0, 2, 0,
          current_date::text, 0, 0, 0, 1);"
}
poliza() {
  tr -s "\n " " " <<<"SELECT ipoliza(1, '$1', fperiodoid(1, extract(year FROM current_date)::integer,
          extract(month FROM current_date)::integer), current_date, 'D', 0, 0, 'P', 'ESPERA');"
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
escribe() {   # (`sucursal` and `esquema` as for usuario)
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

# 2. Three holders left idle side by side: a teller with the branch's folio and his invoice
#    numbers, a promoter with an application and a contract, an accountant with a voucher of the
#    month. Each writer behind them, another user's (or another session of the same user, for
#    the invoice series), at once. And a fourth, the second branch's teller with its folio, whom
#    nobody waits for.
prueba=${ZAFRE_TEST_USUARIO:-zafre_prueba}
prueba_clave=${ZAFRE_TEST_PASSWORD:-prueba}
retiene cajero "SELECT utransaccionid(1); SELECT ffacturasiguiente('CJ1');" | usuario CAJERO zafre-cajero CJ1 >"$dir/cajero.salida" 2>&1 &
procesos+=($!)
retiene promotor "$(solicitud PR1) $(contrato PR1)" | usuario PROMOTOR1 zafre-promotor PR1 >"$dir/promotor.salida" 2>&1 &
procesos+=($!)
retiene contador "$(poliza ADM)" | usuario ADMIN zafre-admin ADM >"$dir/contador.salida" 2>&1 &
procesos+=($!)
sur=$(admin -c "SELECT id FROM public.sucursal WHERE clave = 'SUR'")
retiene solo "SELECT utransaccionid($sur);" | sucursal=$sur esquema=sur usuario CAJEROSUR zafre-cajero CSU >"$dir/solo.salida" 2>&1 &
procesos+=($!)
for h in cajero promotor contador solo; do
  hasta_tomado $h || { echo "not ok - $h no tomó lo que retiene"; cat "$dir/$h.salida"; exit 1; }
done

# name | its holder | what it takes | login | password | series | what the refusal names
casos=(
  "folio|cajero|SELECT utransaccionid(1);|ADMIN|zafre-admin|ADM|el folio de caja de la sucursal 1"
  "factura|cajero|SELECT ffacturasiguiente('CJ1');|CAJERO|zafre-cajero|CJ1|la numeración de las facturas de la serie CJ1"
  "solicitud|promotor|$(solicitud PR2)|PROMOTOR2|zafre-promotor|PR2|la numeración de las solicitudes de préstamo de la sucursal"
  "contrato|promotor|$(contrato PR3)|PROMOTOR3|zafre-promotor|PR3|la numeración de los contratos de la sucursal"
  "poliza|contador|$(poliza ZPR)|$prueba|$prueba_clave|ZPR|la numeración de las pólizas"
)
escritores=()
for caso in "${casos[@]}"; do
  IFS='|' read -r nombre _ sql login clave serie _ <<<"$caso"
  escribe "$nombre" "BEGIN; $sql ROLLBACK;" "$login" "$clave" "$serie" &
  escritores+=($!)
done
wait "${escritores[@]}"

# The server's log names the session ended, its user and what it held: our own line, not the
# server's idle timeout.
en_log() {   # (the server's log process writes a moment after the ending: a few tries)
  local i
  for i in 1 2 3 4 5 6 7 8 9 10; do
    grep -aq "Sesión $1 del usuario $2 terminada por el vigilante de esperas: tenía \($3\)" "$ZAFRE_PGDIR"/log/*.log && return 0
    sleep 0.5
  done
  return 1
}
for caso in "${casos[@]}"; do
  IFS='|' read -r nombre holder _ _ _ _ que <<<"$caso"
  suyo=$(case $holder in cajero) echo CAJERO;; promotor) echo PROMOTOR1;; contador) echo ADMIN;; esac)
  comprueba "$nombre: a writer behind one held open waits the bound, no more" \
    entre "$(cat "$dir/$nombre.segundos")" $((espera - 1)) $((espera + 6))
  comprueba "$nombre: and is served" numero "$dir/$nombre.salida"
  comprueba "$nombre: the holder's session is ended" terminada "$(cat "$dir/$holder.pid")"
  comprueba "$nombre: and never went on" bash -c "! grep -q 'sigue abierta' '$dir/$holder.salida'"
done
comprueba "cajero: the server's log names the holder ended and what it held" \
  en_log "$(cat "$dir/cajero.pid")" CAJERO 'la sucursal CENTRO\|la numeración de las facturas'
comprueba "promotor: the server's log names the holder ended and what it held" \
  en_log "$(cat "$dir/promotor.pid")" PROMOTOR1 'la numeración de las solicitudes\|la numeración de los contratos'
comprueba "contador: the server's log names the holder ended and what it held" \
  en_log "$(cat "$dir/contador.pid")" ADMIN 'la numeración de las pólizas'

# The server ends an idle session nobody waits for once its idle time runs out, not before (the
# margin after it is for a loaded machine, whose server notices the timeout a few seconds late).
for h in solo; do
  pid=$(cat "$dir/$h.pid")
  while viva "$pid" && [ "$(menos "$(ahora)" "$(cat "$dir/$h.tomado")" | cut -d. -f1)" -lt $((inactiva + 20)) ]; do sleep 0.2; done
  comprueba "$h: the server ends the session idle in its transaction after ${inactiva} s" \
    entre "$(menos "$(ahora)" "$(cat "$dir/$h.tomado")")" $((inactiva - 1)) $((inactiva + 10))
  comprueba "$h: which never went on" bash -c "! grep -q 'sigue abierta' '$dir/$h.salida'"
done

# 3. What they held is free: each writer goes through at once, and rolls back.
for caso in "${casos[@]}"; do
  IFS='|' read -r nombre _ sql login clave serie _ <<<"$caso"
  escribe "$nombre.despues" "BEGIN; $sql ROLLBACK;" "$login" "$clave" "$serie"
  comprueba "$nombre: then the next writer goes through at once" entre "$(cat "$dir/$nombre.despues.segundos")" 0 2
  comprueba "$nombre: and the server answers it" numero "$dir/$nombre.despues.salida"
done

# 4. Holders that switched their own idle limit off, each in one of the ways any user may: the
#    setting of his own role (for all his later sessions), a SET in the session, the connect
#    option. The server no longer ends them; the writer that waited its bound for one ends its
#    session and is served. So is one busy in a statement (its limit untouched). Here the
#    writers come near the database's limit, and are served within it plus the bound.
usuario CAJERO zafre-cajero CJ1 <<<'ALTER ROLE "CAJERO" SET idle_in_transaction_session_timeout = 0;' >"$dir/rol.salida" 2>&1 ||
  { echo "#   $(cat "$dir/rol.salida")"; fallos=$((fallos + 1)); }
retiene rol "SELECT utransaccionid(1);" | usuario CAJERO zafre-cajero CJ1 >"$dir/rol.salida" 2>&1 &
procesos+=($!)
retiene sesion "SET idle_in_transaction_session_timeout = 0; $(solicitud PR1)" |
  usuario PROMOTOR1 zafre-promotor PR1 >"$dir/sesion.salida" 2>&1 &
procesos+=($!)
retiene opcion "$(poliza ADM)" | opciones="-c idle_in_transaction_session_timeout=0" usuario ADMIN zafre-admin ADM >"$dir/opcion.salida" 2>&1 &
procesos+=($!)
{ echo "SELECT pg_backend_pid() \\g $dir/ocupada.pid"; echo "BEGIN;"; echo "SELECT ffacturasiguiente('CJ1');"
  echo "\\! date +%s.%N > $dir/ocupada.tomado"; echo "SELECT pg_sleep($((inactiva + espera + 20)));"; echo "ROLLBACK;"; } |
  usuario CAJERO zafre-cajero CJ1 >"$dir/ocupada.salida" 2>&1 &
procesos+=($!)
for h in rol sesion opcion ocupada; do
  hasta_tomado $h || { echo "not ok - $h no tomó lo que retiene"; cat "$dir/$h.salida"; exit 1; }
done
admin -c 'ALTER ROLE "CAJERO" RESET idle_in_transaction_session_timeout' >/dev/null
# name | its holder | the holder's login | what it takes | login | password | series | what the refusal names
casos4=(
  "folio_rol|rol|CAJERO|SELECT utransaccionid(1);|$prueba|$prueba_clave|ZPR|la sucursal CENTRO"
  "solicitud_sesion|sesion|PROMOTOR1|$(solicitud PR2)|PROMOTOR2|zafre-promotor|PR2|la numeración de las solicitudes de préstamo de la sucursal"
  "poliza_opcion|opcion|ADMIN|$(poliza ZPR)|$prueba|$prueba_clave|ZPR|la numeración de las pólizas"
  "factura_ocupada|ocupada|CAJERO|SELECT ffacturasiguiente('CJ1');|CAJERO|zafre-cajero|CJ1|la numeración de las facturas de la serie CJ1"
)
# Each writer of a case ("name|holder|…|sql|login|password|series|…") begins a few seconds before
# its holder has held what it took for `$2` seconds, so that its bounded wait ends after them
# (`sucursal` and `esquema` as for usuario, given as the case's ninth and tenth fields).
escribe_tras() {
  local desde=$1 caso nombre holder sql login clave serie suc esq
  shift
  local escritores=()
  for caso in "$@"; do
    IFS='|' read -r nombre holder _ sql login clave serie _ suc esq <<<"$caso"
    ( while [ "$(menos "$(ahora)" "$(cat "$dir/$holder.tomado")" | cut -d. -f1)" -lt "$((desde - espera + 3))" ]; do
        sleep 0.2
      done
      sucursal=$suc esquema=$esq escribe "$nombre" "BEGIN; $sql ROLLBACK;" "$login" "$clave" "$serie"
      menos "$(ahora)" "$(cat "$dir/$holder.tomado")" >"$dir/$nombre.desde_tomado" ) &
    escritores+=($!)
  done
  wait "${escritores[@]}"
}
# The writers of the cases served between `desde` and `hasta` seconds after their holder's take,
# each holder ended and logged.
servidos_entre() {
  local desde=$1 hasta=$2 caso nombre holder suyo que pid
  shift 2
  for caso in "$@"; do
    IFS='|' read -r nombre holder suyo _ _ _ _ que _ <<<"$caso"
    pid=$(cat "$dir/$holder.pid")
    comprueba "$nombre: the writer behind a holder of it is served" numero "$dir/$nombre.salida"
    comprueba "$nombre: between $desde and $hasta s after the holder's take" \
      entre "$(cat "$dir/$nombre.desde_tomado")" "$desde" "$hasta"
    comprueba "$nombre: the holder's session is ended" terminada "$pid"
    comprueba "$nombre: and never went on" bash -c "! grep -q 'sigue abierta' '$dir/$holder.salida'"
    # Our own line, not the server's idle timeout: the holder's limit was off indeed.
    comprueba "$nombre: the server's log names the session ended, its user and what it held" \
      bash -c 'cat "$1"/log/*.log | grep -q "$2"' - "$ZAFRE_PGDIR" "Sesión $pid del usuario $suyo terminada por el vigilante de esperas: tenía $que"
  done
}
escribe_tras "$inactiva" "${casos4[@]}"
servidos_entre "$inactiva" $((inactiva + espera + 3)) "${casos4[@]}"

# 5. Holders of other shapes, each left holding a counter: the folio cancellation (which draws
#    the cancelling folio inside a block of its own), a draw inside a released savepoint and a
#    client key drawn, idle with their own limit off; one that pings every 20 seconds; one that sends its draw
#    without ending the request (never idle to the server); one that would commit only after 25 s.
#    A writer a few seconds after the take waits its bound and is served, the holder ended.
cc -O -o "$dir/sin_sync" "$(dirname "$0")/apoyo/sin_sync.c" -I"$(pg_config --includedir)" -L"$(pg_config --libdir)" -lpq ||
  { echo "not ok - no se pudo compilar apoyo/sin_sync.c"; exit 1; }
sur=$(admin -c "SELECT id FROM public.sucursal WHERE clave = 'SUR'")
# A folio of the teller's today, to cancel: a deposit into the first client's savings.
IFS='|' read -r cliente contrato producto <<<"$(admin -c "SELECT c.clienteid, c.contratoid, c.producto
    FROM centro.contrato c JOIN public.productop p ON p.clave = c.producto
   WHERE p.clasificacion = 1 AND c.estatus = 1 ORDER BY c.clienteid, c.contratoid LIMIT 1")"
usuario CAJERO zafre-cajero CJ1 >"$dir/registro.salida" 2>&1 <<SQL
BEGIN;
SELECT utransaccionid(1) AS folio \gset
SELECT fdeposito(:folio, $cliente, 0, $contrato, 'CJ1', current_date::text, '$producto', 100, 0, 'DEPOSITO') IS NULL;
SELECT itabulacion(1, 15, 1, 100, 100, '', '', '', :folio) IS NULL;
COMMIT;
\echo :folio
SQL
numero "$dir/registro.salida" || { echo "not ok - el cajero no registró el folio a cancelar"; exit 1; }
folio=$(tail -1 "$dir/registro.salida")
retiene cancelacion "SET idle_in_transaction_session_timeout = 0;
  SELECT fcancelafolio(current_date::text, 'CJ1', $folio, 'ERROR DE CAPTURA', 'CJ1');" |
  usuario CAJERO zafre-cajero CJ1 >"$dir/cancelacion.salida" 2>&1 &
procesos+=($!)
retiene clave "SET idle_in_transaction_session_timeout = 0; SELECT fclaveclientesiguiente(1);" |
  usuario ADMIN zafre-admin ADM >"$dir/clave.salida" 2>&1 &
procesos+=($!)
retiene punto "SET idle_in_transaction_session_timeout = 0; SAVEPOINT a; SELECT utransaccionid($sur); RELEASE SAVEPOINT a;" |
  sucursal=$sur esquema=sur usuario CAJEROSUR zafre-cajero CSU >"$dir/punto.salida" 2>&1 &
procesos+=($!)
{ echo "SELECT pg_backend_pid() \g $dir/ping.pid"; echo "BEGIN;"; contrato PR1
  echo "\! date +%s.%N > $dir/ping.tomado"
  for i in 1 2 3; do echo "\! sleep 20"; echo "SELECT 1;"; done; echo "SELECT 'sigue abierta';"; } |
  usuario PROMOTOR1 zafre-promotor PR1 >"$dir/ping.salida" 2>&1 &
procesos+=($!)
( PGHOST=127.0.0.1 PGPORT=$ZAFRE_PGPORT PGDATABASE=$ZAFRE_PGDB PGUSER=ADMIN PGPASSWORD=zafre-admin \
    PGOPTIONS="-c search_path=public,centro -c client_min_messages=warning" \
    "$dir/sin_sync" ADM "SELECT pg_backend_pid(), $(poliza ADM | sed 's/^SELECT //; s/; *$//')" $((inactiva + 60)) \
    >"$dir/sin_sync.salida" 2>&1 ) &
procesos+=($!)
( for i in $(seq 100); do grep -qx '[0-9][0-9]*' "$dir/sin_sync.salida" 2>/dev/null && break; sleep 0.1; done
  date +%s.%N >"$dir/sin_sync.tomado"; head -1 "$dir/sin_sync.salida" >"$dir/sin_sync.pid" )
retiene lento "SELECT ffacturasiguiente('ADM');" $((inactiva - 5)) | usuario ADMIN zafre-admin ADM >"$dir/lento.salida" 2>&1 &
procesos+=($!)
for h in cancelacion clave punto ping sin_sync lento; do
  hasta_tomado $h || { echo "not ok - $h no tomó lo que retiene"; cat "$dir/$h.salida"; exit 1; }
done
# name | its holder | the holder's login | what it takes | login | password | series | what the refusal names | branch | schema
casos5=(
  "folio_cancelacion|cancelacion|CAJERO|SELECT utransaccionid(1);|$prueba|$prueba_clave|ZPR|la sucursal CENTRO"
  "folio_punto|punto|CAJEROSUR|SELECT utransaccionid($sur);|GERENTESUR|zafre-gerente|GSU|la sucursal SUR|$sur|sur"
  "contrato_ping|ping|PROMOTOR1|$(contrato PR3)|PROMOTOR3|zafre-promotor|PR3|la numeración de los contratos de la sucursal"
  "poliza_sin_sync|sin_sync|ADMIN|$(poliza ZPR)|$prueba|$prueba_clave|ZPR|la numeración de las pólizas"
  "clave_cliente|clave|ADMIN|SELECT length(fclaveclientesiguiente(1));|$prueba|$prueba_clave|ZPR|las claves de cliente de la sucursal"
  "factura_lenta|lento|ADMIN|SELECT ffacturasiguiente('ADM');|ADMIN|zafre-admin|ADM|la numeración de las facturas de la serie ADM"
)
# Soon after the take: each writer waits its bound and is served, each holder ended; the one that
# would have committed after 25 s never does.
escribe_tras $((espera + 2)) "${casos5[@]}"
servidos_entre "$espera" $((espera + 8)) "${casos5[@]}"
comprueba "factura_lenta: a holder that kept a writer waiting its bound is ended before it commits" \
  bash -c "! grep -q '^confirmado' '$dir/lento.salida'"

# 6. Rows the writers change, held: a savings contract and a loan, each by a teller who deposits
#    into it or pays on it and then stays idle (his own limit off) or busy in a statement; and a
#    contract locked by the server's administrator, whose session no writer may end. Another
#    user's honest deposit or payment on each, at once: served after the bound, the holder ended
#    and logged; behind the administrator, refused naming his session.
IFS='|' read -r c1 k1 c2 k2 c3 k3 n3 <<<"$(admin -c "SELECT string_agg(x, '|') FROM (
    SELECT concat_ws('|', c.contratoid, c.clienteid) AS x FROM centro.contrato c
     WHERE c.producto = 'AA' AND c.estatus = 1 ORDER BY c.contratoid OFFSET 1 LIMIT 2) t")|$(admin -c "
    SELECT concat_ws('|', c.contratoid, c.clienteid, 'AA ' || lpad(c.nocontrato::text, 6, '0')) FROM centro.contrato c
     WHERE c.producto = 'AA' AND c.estatus = 1 ORDER BY c.contratoid OFFSET 3 LIMIT 1")"
IFS='|' read -r p1 l1 p2 l2 <<<"$(admin -c "SELECT string_agg(concat_ws('|', p.prestamoid, p.cliente), '|' ORDER BY p.prestamoid)
    FROM (SELECT p.* FROM centro.prestamo p WHERE p.estatus = 3
            AND (SELECT sum(a.capital - a.pagocapital) FROM centro.amortizacion a WHERE a.prestamoid = p.prestamoid) > 10
          ORDER BY p.prestamoid LIMIT 2) p")"
deposito() { echo "SELECT fdeposito(:folio, $2, 0, $1, '$3', current_date::text, 'AA', 1, 1, 'ESPERA') > 0;"; }
abono() { echo "SELECT fabonoprestamo(:folio, $2, 0, 0, $1, '$3', current_date::text, 1, 0, 0, 0, 1, 1, 0) > 0;"; }
# A holder of a row: draws its folio, begins, writes `$3`, then idles or sleeps in a statement.
retiene_fila() {
  local nombre=$1 forma=$2 toma=$3
  { echo "SELECT pg_backend_pid() \\g $dir/$nombre.pid"
    echo "SET idle_in_transaction_session_timeout = 0;"
    echo "SELECT utransaccionid(1) AS folio \\gset"
    echo "BEGIN;"
    echo "$toma"
    echo "\\! date +%s.%N > $dir/$nombre.tomado"
    if [ "$forma" = ocupada ]; then echo "SELECT pg_sleep(70);"; else echo "\\! sleep 70"; fi
    echo "SELECT 'sigue abierta';"; } | usuario CAJERO zafre-cajero CJ1 >"$dir/$nombre.salida" 2>&1
}
retiene_fila contrato_inactivo inactiva "$(deposito "$c1" "$k1" CJ1)" & procesos+=($!)
retiene_fila contrato_ocupado ocupada "$(deposito "$c2" "$k2" CJ1)" & procesos+=($!)
retiene_fila prestamo_inactivo inactiva "$(abono "$p1" "$l1" CJ1)" & procesos+=($!)
retiene_fila prestamo_ocupado ocupada "$(abono "$p2" "$l2" CJ1)" & procesos+=($!)
{ echo "SELECT pg_backend_pid() \\g $dir/raiz.pid"; echo "BEGIN;"
  echo "SELECT 1 FROM centro.contrato WHERE contratoid = $c3 FOR UPDATE;"
  echo "\\! date +%s.%N > $dir/raiz.tomado"; echo "\\! sleep 40"; echo "ROLLBACK;"; } | admin >"$dir/raiz.salida" 2>&1 &
procesos+=($!)
for h in contrato_inactivo contrato_ocupado prestamo_inactivo prestamo_ocupado raiz; do
  hasta_tomado $h || { echo "not ok - $h no tomó lo que retiene"; cat "$dir/$h.salida"; exit 1; }
done
# name | its holder | what the writer writes | login | password | series | what the log names
casos6=(
  "deposito_inactivo|contrato_inactivo|$(deposito "$c1" "$k1" ADM)|ADMIN|zafre-admin|ADM|el contrato AA"
  "deposito_ocupado|contrato_ocupado|$(deposito "$c2" "$k2" ZPR)|$prueba|$prueba_clave|ZPR|el contrato AA"
  "abono_inactivo|prestamo_inactivo|$(abono "$p1" "$l1" ADM)|ADMIN|zafre-admin|ADM|el préstamo"
  "abono_ocupado|prestamo_ocupado|$(abono "$p2" "$l2" ZPR)|$prueba|$prueba_clave|ZPR|el préstamo"
  "deposito_raiz|raiz|$(deposito "$c3" "$k3" ADM)|ADMIN|zafre-admin|ADM|"
)
escritores=()
for caso in "${casos6[@]}"; do
  IFS='|' read -r nombre _ sql login clave serie _ <<<"$caso"
  escribe "$nombre" "SELECT utransaccionid(1) AS folio \\gset
BEGIN;
$sql
ROLLBACK;
SELECT 'servido';" "$login" "$clave" "$serie" &
  escritores+=($!)
done
wait "${escritores[@]}"
unset 'casos6[4]'
for caso in "${casos6[@]}"; do
  IFS='|' read -r nombre holder _ _ _ _ que <<<"$caso"
  comprueba "$nombre: the honest writer behind the row's holder waits the bound, no more" \
    entre "$(cat "$dir/$nombre.segundos")" $((espera - 1)) $((espera + 6))
  comprueba "$nombre: and is served" servido "$dir/$nombre.salida"
  comprueba "$nombre: the holder's session is ended" terminada "$(cat "$dir/$holder.pid")"
  comprueba "$nombre: and never went on" bash -c "! grep -q 'sigue abierta' '$dir/$holder.salida'"
  comprueba "$nombre: the server's log names the session ended and the row it held" \
    en_log "$(cat "$dir/$holder.pid")" CAJERO "$que"
done
comprueba "deposito_raiz: behind the server's administrator the writer is refused after the users' bound" \
  entre "$(cat "$dir/deposito_raiz.segundos")" $((cota - 1)) $((cota + 5))
comprueba "deposito_raiz: naming his session" \
  contiene "$(cat "$dir/deposito_raiz.salida")" "No se pudo tomar el contrato $n3 en $cota segundos: lo tiene la sesión $(cat "$dir/raiz.pid") de postgres"
comprueba "deposito_raiz: whose session is not ended" viva "$(cat "$dir/raiz.pid")"

# 7. A teller who takes the branch's folio and gives it back after 25 s, again and again, each
#    time in a new session: another teller drawing a folio every 2 s is never refused; each
#    hold is ended once it has kept him waiting the bound.
( while [ ! -e "$dir/fin_vueltas" ]; do
    { echo "BEGIN;"; echo "SELECT utransaccionid(1);"; echo "\\! sleep 25"; echo "ROLLBACK;"; } |
      usuario CAJERO zafre-cajero CJ1 >>"$dir/vueltas.salida" 2>&1
  done ) &
procesos+=($!)
sleep 1
{ for i in $(seq 25); do echo "SELECT utransaccionid(1);"; echo "\\! sleep 2"; done; } |
  usuario ADMIN zafre-admin ADM >"$dir/dibujante.salida" 2>&1
touch "$dir/fin_vueltas"
comprueba "an honest teller beside one who re-takes the folio every 25 s draws every folio" \
  test "$(grep -cx '[0-9][0-9]*' "$dir/dibujante.salida")" -eq 26
comprueba "and is never refused" bash -c "! grep -q 'No se pudo tomar' '$dir/dibujante.salida'"
comprueba "the re-taking teller's holds are ended and logged" \
  bash -c 'cat "$1"/log/*.log | grep -q "del usuario CAJERO terminada por el vigilante de esperas: tenía la sucursal CENTRO"' - "$ZAFRE_PGDIR"

echo "1..$n"
[ "$fallos" -eq 0 ]
