#!/usr/bin/env bash
# The watcher of lock waits (scripts/db vigia), which the server starts with it: users' sessions
# that hold what an honest writer needs (a contract or a loan other rows point to, the ledger's
# cash account, the branch's row, a period, a voucher) and keep their transaction open, idle or
# busy, are ended once a writer has waited 10 s for them, each ending written to the server's log
# naming the session, its user, what it held and who waited; the writer is then served. Writers
# queued behind others are never ended for what they wait on; one who re-takes a contract every
# few seconds is ended for the waits he causes within a minute; honest tellers on the same
# contracts are never ended. Without the watcher, and behind a superuser's session (never ended),
# a writer's own take is refused at 20 s naming the holder. Every session is a user's real login
# (flogin first), every outcome read from its answer, its seconds, the server's log and its list
# of sessions.
#
# Runs against the test cluster of scripts/test (ZAFRE_PGSOCK, ZAFRE_PGPORT, ZAFRE_PGDB,
# ZAFRE_PGDIR, whose folder log holds the server's log).
set -uo pipefail
: "${ZAFRE_PGSOCK:?}" "${ZAFRE_PGPORT:?}" "${ZAFRE_PGDB:?}" "${ZAFRE_PGDIR:?}"
raiz=$(cd "$(dirname "$0")/../.." && pwd)
dir=$(mktemp -d /tmp/zafre-vigia.XXXXXX)
procesos=()
vigia_parado=0
. "$(dirname "$0")/apoyo/comprobaciones.sh"
. "$(dirname "$0")/apoyo/sesiones.sh"
# Ends process `$1` and all it started (a holder's psql sleeping under its pipeline).
mata() { local h; for h in $(pgrep -P "$1"); do mata "$h"; done; kill "$1" 2>/dev/null; }
terminar() {
  local p f
  for p in "${procesos[@]}"; do mata "$p"; done
  # A holder busy in a statement outlives its client: its server session is ended here.
  for f in "$dir"/*.pid; do
    [ -s "$f" ] || continue
    admin -c "SELECT pg_terminate_backend(pid) FROM pg_stat_activity
               WHERE pid = $(head -1 "$f") AND application_name = 'psql'" >/dev/null 2>&1
  done
  [ "$vigia_parado" = 1 ] && "$raiz/scripts/db" vigia start >/dev/null 2>&1
  wait 2>/dev/null
  rm -rf "$dir"
}
trap terminar EXIT

espera=10        # what a session may keep another waiting before the watcher ends it
cota=20          # the users' lock_timeout: a writer's own take is refused after it
prueba=${ZAFRE_TEST_USUARIO:-zafre_prueba}
prueba_clave=${ZAFRE_TEST_PASSWORD:-prueba}

# What is held and written: savings contracts of the demo (id, client, name), active loans with
# principal owed (id, client, key).
mapfile -t contratos < <(admin -c "SELECT concat_ws('|', c.contratoid, c.clienteid, 'AA ' || lpad(c.nocontrato::text, 6, '0'))
    FROM centro.contrato c WHERE c.producto = 'AA' AND c.estatus = 1 ORDER BY c.contratoid LIMIT 11")
mapfile -t prestamos < <(admin -c "SELECT concat_ws('|', p.prestamoid, p.cliente, coalesce(nullif(btrim(p.clave), ''), p.prestamoid::text))
    FROM centro.prestamo p WHERE p.estatus = 3
     AND (SELECT sum(a.capital - a.pagocapital) FROM centro.amortizacion a WHERE a.prestamoid = p.prestamoid) > 10
   ORDER BY p.prestamoid LIMIT 2")
[ "${#contratos[@]}" -eq 11 ] && [ "${#prestamos[@]}" -eq 2 ] ||
  { echo "not ok - la sucursal demo no tiene 11 contratos AA vigentes y 2 préstamos vigentes"; exit 1; }
id() { cut -d'|' -f1 <<<"$1"; }
cliente() { cut -d'|' -f2 <<<"$1"; }
nombre() { cut -d'|' -f3 <<<"$1"; }

# The writers' statements. A deposit or a payment of 1 under the folio in :folio.
deposito() { echo "SELECT fdeposito(:folio, $(cliente "$1"), 0, $(id "$1"), '$2', current_date::text, 'AA', 1, 1, 'VIGIA') > 0;"; }
abono() { echo "SELECT fabonoprestamo(:folio, $(cliente "$1"), 0, 0, $(id "$1"), '$2', current_date::text, 1, 0, 0, 0, 1, 1, 0) > 0;"; }
folio='SELECT utransaccionid(1) AS folio \gset'
# What the holders write: a beneficiary of a contract, a collateral of a loan (each points to it).
beneficiario() { echo "SELECT ibeneficiario($(id "$1"), '$2', 'LOPEZ', '', 1, 'HIJA') > 0;"; }
garantia() { echo "SELECT igarantia($(id "$1"), 1, 0, 1, '$2', 'CALLE 1', '', '', 1000, 1, '', 0, 0, 0, '', '', '', current_date::text, current_date::text) > 0;"; }

# A holder: notes its server process, switches its own idle limit off, begins, writes `$6`, notes
# the moment, then stays idle or busy in a statement.
sostiene() {   # sostiene name inactiva|ocupada login password series sql
  local nombre=$1 forma=$2 login=$3 clave=$4 serie=$5 toma=$6
  { echo "SELECT pg_backend_pid() \\g $dir/$nombre.pid"
    echo "SET idle_in_transaction_session_timeout = 0;"
    echo "BEGIN;"
    echo "$toma"
    echo "\\! date +%s.%N > $dir/$nombre.tomado"
    if [ "$forma" = ocupada ]; then echo "SELECT pg_sleep(80);"; else echo "\\! sleep 80"; fi
    echo "SELECT 'sigue abierta';"; } | usuario "$login" "$clave" "$serie" >"$dir/$nombre.salida" 2>&1
}
hasta_tomado() {
  local h i
  for h in "$@"; do
    for i in $(seq 150); do [ -s "$dir/$h.tomado" ] && continue 2; sleep 0.1; done
    echo "not ok - $h no tomó lo que retiene: $(cat "$dir/$h.salida" 2>/dev/null)"; exit 1
  done
}
# A writer: notes its server process, runs `$5` and answers `servido`, noting how long it took.
escribe() {   # escribe name login password series sql
  local nombre=$1 login=$2 clave=$3 serie=$4 sql=$5 inicio
  inicio=$(ahora)
  { echo "SELECT pg_backend_pid() \\g $dir/$nombre.pid"; echo "$sql"; echo "SELECT 'servido';"; } |
    limite=45 usuario "$login" "$clave" "$serie" >"$dir/$nombre.salida" 2>&1
  menos "$(ahora)" "$inicio" >"$dir/$nombre.segundos"
}
pid() { head -1 "$dir/$1.pid"; }
segundos() { cat "$dir/$1.segundos"; }

# The watcher's line in the server's log for the session of holder `$1` (login `$2`) that held
# `$3`, naming writer `$4` (login `$5`) among its waiters when given. The log process writes a
# moment after the ending: a few tries. What the log says of that session otherwise is shown.
en_log() {
  local pid login=$2 que=$3 esperador=${4:-} suyo=${5:-} i linea
  pid=$(pid "$1")
  for i in $(seq 20); do
    linea=$(cat "$ZAFRE_PGDIR"/log/*.log | grep -aF "Sesión $pid del usuario $login terminada por el vigilante de esperas: tenía $que" | tail -1)
    if [ -n "$linea" ]; then
      [ -z "$esperador" ] && return 0
      contiene "$linea" "$suyo (sesión $(pid "$esperador"))" && return 0
      return 1
    fi
    sleep 0.5
  done
  echo "#   falta en el log: Sesión $pid del usuario $login terminada por el vigilante de esperas: tenía $que" >&2
  cat "$ZAFRE_PGDIR"/log/*.log | grep -aF "Sesión $pid " | sed 's/^/#   el log dice: /' >&2
  return 1
}
# No line of the log ends session `$1`.
sin_log() {
  local lineas
  lineas=$(cat "$ZAFRE_PGDIR"/log/*.log | grep -aF "Sesión $(pid "$1") ")
  [ -z "$lineas" ] || { sed 's/^/#   el log dice: /' <<<"$lineas" >&2; return 1; }
}
sin_rechazo() {
  local errores
  errores=$(grep -a 'ERROR' "$dir/$1.salida")
  [ -z "$errores" ] || { sed 's/^/#   /' <<<"$errores" >&2; return 1; }
}
# After a writer: notes which of its holders are gone (a moment after being ended a session may
# still be listed) and ends the others, whose case is over.
tras_escritor() {
  local h i
  for h in "$@"; do
    for i in $(seq 20); do terminada "$(pid "$h")" && break; sleep 0.1; done
    if viva "$(pid "$h")"; then
      echo viva >"$dir/$h.estado"
      admin -c "SELECT pg_terminate_backend($(pid "$h"))" >/dev/null
    else
      echo terminada >"$dir/$h.estado"
    fi
  done
}
acabada() { grep -qx terminada "$dir/$1.estado" || { echo "#   la sesión $(pid "$1") de $1 seguía abierta tras el escritor" >&2; return 1; }; }

# A writer served behind holders: within the bound and a few seconds, each holder ended before
# it went on, each logged with what it held and this writer among its waiters.
servido_tras() {   # servido_tras writer its-login what holder:login...
  local w=$1 suyo=$2 que=$3 h
  shift 3
  comprueba "$w: the writer is served" servido "$dir/$w.salida"
  comprueba "$w: ${espera}–$((espera + 6)) s after it began, not before" entre "$(segundos "$w")" $((espera - 1)) $((espera + 6))
  for h in "$@"; do
    comprueba "$w: holder ${h%%:*} is ended" acabada "${h%%:*}"
    comprueba "$w: the log names ${h%%:*}'s session, its user ${h#*:}, $que and the writer waiting" \
      en_log "${h%%:*}" "${h#*:}" "$que" "$w" "$suyo"
  done
}

# ---------------------------------------------------------------------------------------------
# 1. Side by side, each on rows of its own, with the watcher running.
#    a. Two promoters naming a beneficiary of a contract each (idle; or busy): a teller's deposit.
#    b. Two promoters registering a collateral of a loan (idle; or busy): the teller's payment.
#    c. Two promoters on contract Z: two tellers whose carts deposit into X then Z, and Y then Z.
#    e. A teller who re-takes a contract for 9 s, again and again, while deposits keep coming.
#    f. Two honest tellers depositing into the same two contracts in the same order for 30 s.
#    h. The server's administrator (a superuser) holding a contract.
a1=${contratos[0]} a2=${contratos[1]} cx=${contratos[2]} cy=${contratos[3]} cz=${contratos[4]}
ce=${contratos[5]} f1=${contratos[6]} f2=${contratos[7]} ch=${contratos[8]} cd=${contratos[9]} cg=${contratos[10]}
l1=${prestamos[0]} l2=${prestamos[1]}
# name | form | what the two promoters write | what the teller writes | what the log names
casos=(
  "contrato_inactivo|inactiva|beneficiario|$a1|deposito|el contrato $(nombre "$a1")"
  "contrato_ocupado|ocupada|beneficiario|$a2|deposito|el contrato $(nombre "$a2")"
  "prestamo_inactivo|inactiva|garantia|$l1|abono|el préstamo $(nombre "$l1")"
  "prestamo_ocupado|ocupada|garantia|$l2|abono|el préstamo $(nombre "$l2")"
)
for caso in "${casos[@]}"; do
  IFS='|' read -r nombre forma toma fila _ <<<"$caso"
  fila=${caso#*|*|*|}; fila=${fila%|*|*}
  sostiene "$nombre.p1" "$forma" PROMOTOR1 zafre-promotor PR1 "$($toma "$fila" ANA)" & procesos+=($!)
  sostiene "$nombre.p2" "$forma" PROMOTOR2 zafre-promotor PR2 "$($toma "$fila" LUISA)" & procesos+=($!)
done
sostiene z.p1 inactiva PROMOTOR3 zafre-promotor PR3 "$(beneficiario "$cz" ANA)" & procesos+=($!)
sostiene z.p2 ocupada PROMOTOR2 zafre-promotor PR2 "$(beneficiario "$cz" LUISA)" & procesos+=($!)
{ echo "SELECT pg_backend_pid() \\g $dir/raiz.pid"; echo "BEGIN;"
  echo "SELECT 1 FROM centro.contrato WHERE contratoid = $(id "$ch") FOR UPDATE;"
  echo "\\! date +%s.%N > $dir/raiz.tomado"; echo "\\! sleep $((cota + 10))"; echo "ROLLBACK;"; } |
  admin >"$dir/raiz.salida" 2>&1 &
procesos+=($!)
# e: the re-taking teller (ADMIN, in one session) and the deposits that keep coming (CAJERO, a
# session each, one a second), until he is ended or 65 s have passed.
( { echo "SELECT pg_backend_pid() \\g $dir/revuelve.pid"
    for i in $(seq 10); do
      echo "$folio"; echo "BEGIN;"; deposito "$ce" ADM
      echo "\\! [ -s $dir/revuelve.tomado ] || date +%s.%N > $dir/revuelve.tomado"
      echo "\\! sleep 9"; echo "ROLLBACK;"
    done
    echo "SELECT 'sigue abierta';"; } | usuario ADMIN zafre-admin ADM >"$dir/revuelve.salida" 2>&1
  date +%s.%N >"$dir/revuelve.fin" ) &
procesos+=($!)
# f: two tellers in a session each, carts of two deposits (one commit each, counted as it
# counts) into the same two contracts in the same order, for 30 s.
fin_f=$(awk -v t="$(ahora)" 'BEGIN { printf "%d", t + 30 }')
honestos=()
for t in "CAJERO|zafre-cajero|CJ1" "$prueba|$prueba_clave|ZPR"; do
  IFS='|' read -r login clave serie <<<"$t"
  { echo "SELECT pg_backend_pid() \\g $dir/honesto.$serie.pid"
    for i in $(seq 300); do
      echo "SELECT extract(epoch FROM clock_timestamp()) < $fin_f AS sigue \\gset"
      echo "\\if :sigue"
      echo "$folio"; echo "BEGIN;"; deposito "$f1" "$serie"; deposito "$f2" "$serie"
      echo "SELECT itabulacion(1, 15, 1, 2, 2, '', '', '', :folio) IS NULL;"
      echo "COMMIT;"; echo "\\echo depositado"; echo "\\! sleep 0.2"
      echo "\\endif"
    done
    echo "SELECT 'servido';"; } | limite=90 usuario "$login" "$clave" "$serie" >"$dir/honesto.$serie.salida" 2>&1 &
  procesos+=($!) honestos+=($!)
done
hasta_tomado contrato_inactivo.p1 contrato_inactivo.p2 contrato_ocupado.p1 contrato_ocupado.p2 \
  prestamo_inactivo.p1 prestamo_inactivo.p2 prestamo_ocupado.p1 prestamo_ocupado.p2 z.p1 z.p2 raiz revuelve

escritores=()
for caso in "${casos[@]}"; do
  IFS='|' read -r nombre _ _ _ _ _ <<<"$caso"
  fila=${caso#*|*|*|}; fila=${fila%|*|*}
  escrito=${caso%|*}; escrito=${escrito##*|}
  ( escribe "$nombre" CAJERO zafre-cajero CJ1 "$folio
BEGIN;
$($escrito "$fila" CJ1)
ROLLBACK;"
    tras_escritor "$nombre.p1" "$nombre.p2" ) &
  escritores+=($!)
done
( escribe z.cajero CAJERO zafre-cajero CJ1 "$folio
BEGIN;
$(deposito "$cx" CJ1)
$(deposito "$cz" CJ1)
ROLLBACK;" &
  escribe z.prueba "$prueba" "$prueba_clave" ZPR "$folio
BEGIN;
$(deposito "$cy" ZPR)
$(deposito "$cz" ZPR)
ROLLBACK;" &
  wait
  tras_escritor z.p1 z.p2 ) &
escritores+=($!)
# The superuser's session after the refusal, before it lets go by itself.
( escribe raiz.cajero CAJERO zafre-cajero CJ1 "$folio
BEGIN;
$(deposito "$ch" CJ1)
ROLLBACK;"
  viva "$(pid raiz)" && echo si >"$dir/raiz.viva" ) &
escritores+=($!)
( inicio=$(ahora)
  while [ ! -e "$dir/revuelve.fin" ] && [ "$(menos "$(ahora)" "$inicio" | cut -d. -f1)" -lt 65 ]; do
    { echo "$folio"; echo "BEGIN;"; deposito "$ce" CJ1; echo "ROLLBACK;"; echo "SELECT 'servido';"; } |
      limite=40 usuario CAJERO zafre-cajero CJ1 >>"$dir/revuelto.salida" 2>&1
    sleep 1
  done ) &
escritores+=($!)
wait "${escritores[@]}" "${honestos[@]}"
[ -e "$dir/revuelve.fin" ] || echo "#   revuelve sigue: su sesión se cierra aquí"
tras_escritor revuelve

echo "# 1a, 1b: two promoters holding a contract or a loan, the teller's deposit or payment"
for caso in "${casos[@]}"; do
  nombre=${caso%%|*} que=${caso##*|}
  servido_tras "$nombre" CAJERO "$que" "$nombre.p1:PROMOTOR1" "$nombre.p2:PROMOTOR2"
done

echo "# 1c: two tellers' carts, each into another contract first, then the one two promoters hold"
for w in z.cajero z.prueba; do
  comprueba "$w: the teller is served" servido "$dir/$w.salida"
  comprueba "$w: within $((espera + 6)) s" entre "$(segundos "$w")" 0 $((espera + 6))
  comprueba "$w: and never ended for what he waited on" sin_log "$w"
done
for h in z.p1:PROMOTOR3 z.p2:PROMOTOR2; do
  comprueba "${h%%:*}: the promoter holding contract Z is ended" acabada "${h%%:*}"
  comprueba "${h%%:*}: the log names his session, his user and contract Z" en_log "${h%%:*}" "${h#*:}" "el contrato $(nombre "$cz")"
done

echo "# 1e: a teller who re-takes a contract every 9 s while deposits keep coming"
comprueba "revuelve: the re-taking teller is ended within 60 s of his first take" \
  entre "$(menos "$(cat "$dir/revuelve.fin" 2>/dev/null || echo 0)" "$(cat "$dir/revuelve.tomado")")" 0 60
comprueba "revuelve: his session is gone" terminada "$(pid revuelve)"
comprueba "revuelve: and never went on" bash -c "! grep -q 'sigue abierta' '$dir/revuelve.salida'"
comprueba "revuelve: the log names his session, the contract and the waits he caused in the last minute" \
  bash -c 'cat "$1"/log/*.log | grep -aF "Sesión $2 del usuario ADMIN terminada por el vigilante de esperas: tenía $3" | grep -qF "en el último minuto hizo esperar"' \
  - "$ZAFRE_PGDIR" "$(pid revuelve)" "el contrato $(nombre "$ce")"
echo "#   depósitos servidos mientras tanto: $(grep -cx servido "$dir/revuelto.salida")"
comprueba "revuelve: the deposits coming meanwhile are never refused" sin_rechazo revuelto
comprueba "revuelve: and are served" test "$(grep -cx servido "$dir/revuelto.salida")" -ge 3

echo "# 1f: two honest tellers on the same two contracts for 30 s"
for serie in CJ1 ZPR; do
  echo "#   depósitos de $serie: $(grep -cx depositado "$dir/honesto.$serie.salida")"
  comprueba "honesto $serie: the teller is never refused" sin_rechazo "honesto.$serie"
  comprueba "honesto $serie: nor ended" servido "$dir/honesto.$serie.salida"
  comprueba "honesto $serie: no line of the log ends his session" sin_log "honesto.$serie"
  comprueba "honesto $serie: his carts went through one after another (20 or more in 30 s)" \
    test "$(grep -cx depositado "$dir/honesto.$serie.salida")" -ge 20
done

echo "# 1h: the server's administrator holding a contract"
comprueba "raiz: behind a superuser the deposit is refused after the users' bound" \
  entre "$(segundos raiz.cajero)" $((cota - 1)) $((cota + 5))
comprueba "raiz: naming his session" \
  contiene "$(cat "$dir/raiz.cajero.salida")" "No se pudo tomar el contrato $(nombre "$ch") en $cota segundos: lo tiene la sesión $(pid raiz) de postgres"
comprueba "raiz: whose session is not ended" test -e "$dir/raiz.viva"

# ---------------------------------------------------------------------------------------------
# 2. Rows of the ledger and the branch, held with their own values by an accountant or the
#    administrator: the cash account 1101-01 (idle, then busy), which a deposit's voucher needs at
#    its commit; the branch's row, whose folio counter the cash desk draws; the earliest open
#    period, being closed; a voucher of the ledger's own, being changed. Each writer behind them:
#    served within the bound and a few seconds, the holder ended and logged.
IFS='|' read -r pid_periodo mes_periodo inicio_periodo <<<"$(admin -c "SELECT concat_ws('|', p.id,
    to_char(make_date(p.ejercicio, p.periodo, 1), 'MM/YYYY'), p.fechainicio) FROM centro.periodo p
    WHERE p.sucursal = 1 AND p.estatus = 1 AND p.periodo < 13 ORDER BY p.clave LIMIT 1")"
read -r cuenta_linea cuenta_contra <<<"$(admin -c "SELECT string_agg(btrim(c.cuenta), ' ') FROM (SELECT c.cuenta FROM centro.catalogo c
    WHERE c.afectable = 1 AND c.estatus = 1 AND c.cuenta <> '1101-01' ORDER BY c.cuenta LIMIT 2) c")"
catalogo=$(admin -c "SELECT format('SELECT ucatalogo(%L, %L, %L, %s, %s, %s, %s, %s, %L::date);', btrim(cuenta),
    btrim(cuentapadre), nombre, rubro, naturaleza, afectable, nivel, estatus, fecha) FROM centro.catalogo WHERE cuenta = '1101-01'")
cambio_sucursal=$(admin -c "SELECT format('SELECT usucursalc(%s, %s, %s, %s, %s, %L, %L, %L, %L, %L, %L, %L, %s, %L, %L, %L, %L, %L,
    %s, %s, %s, %s, %s, %s, %s, %s, %L, %s);', id, estado, municipio, colonia, region, nombre, host, basedatos, esquema,
    calle, noexterior, nointerior, cp, razonsocial, rfc, gerente, contador, homoclave, niveloperaciones, nivelprudencial,
    tasaisr, tasaiva, tasaide, exentoisr, exentoide, partesocial, leyendarecibo, retiromaximo) FROM public.sucursal WHERE id = 1")
clave_sucursal=$(admin -c "SELECT btrim(clave) FROM public.sucursal WHERE id = 1")
# A voucher of the ledger's own, of today, for the accountant to change (and the writer to add a
# line to); the deposits' folios drawn before the branch's row is held.
usuario ADMIN zafre-admin ADM >"$dir/poliza.salida" 2>&1 <<SQL
SELECT fperiodoid(1, extract(year FROM current_date)::integer, extract(month FROM current_date)::integer) AS periodo \gset
BEGIN;
SELECT ipoliza(1, 'ADM', :periodo, current_date, 'D', 0, 0, 'P', 'VIGIA') AS poliza \gset
SELECT imovipoliza(1, :periodo, :poliza, '$cuenta_linea', 1, 0, 'VIGIA', 'VIGIA', 0) > 0;
SELECT imovipoliza(1, :periodo, :poliza, '$cuenta_contra', 0, 1, 'VIGIA', 'VIGIA', 0) > 0;
COMMIT;
\echo :poliza
SQL
poliza=$(tail -1 "$dir/poliza.salida")
grep -qx '[0-9][0-9]*' <<<"$poliza" || { echo "not ok - no se registró la póliza: $(cat "$dir/poliza.salida")"; exit 1; }
cambio_poliza=$(admin -c "SELECT format('SELECT upoliza(%s, %s, %L, %s, %L::date, %L, %s, %s, %L, %L, ''ADM'');', z.id,
    z.sucursal, z.serie, z.periodo, z.fecha, z.tipo, z.numero, z.numerointerno, z.tipointerno, z.concepto)
    FROM centro.poliza z WHERE z.id = $poliza")
periodo_poliza=$(admin -c "SELECT periodo FROM centro.poliza WHERE id = $poliza")
folios=$(echo "SELECT utransaccionid(1); SELECT utransaccionid(1);" | usuario CAJERO zafre-cajero CJ1 | tail -2 | tr '\n' ' ')
read -r folio1 folio2 <<<"$folios"
deposito_contado() {   # a deposit into contract `cd` under folio `$1`, counted and committed
  echo "\\set folio $1"; echo "BEGIN;"; deposito "$cd" CJ1
  echo "SELECT itabulacion(1, 15, 1, 1, 1, '', '', '', :folio) IS NULL;"; echo "COMMIT;"
}
escritores=()
sostiene sucursal inactiva ADMIN zafre-admin ADM "$cambio_sucursal" & procesos+=($!)
sostiene periodo inactiva ADMIN zafre-admin ADM "SELECT pcierraperiodo(1, ${mes_periodo#*/}, $((10#${mes_periodo%/*})), 'ADM');" &
procesos+=($!)
sostiene poliza inactiva ADMIN zafre-admin ADM "$cambio_poliza" & procesos+=($!)
hasta_tomado sucursal periodo poliza
( escribe sucursal.cajero CAJERO zafre-cajero CJ1 "SELECT utransaccionid(1) > 0;"
  tras_escritor sucursal ) & escritores+=($!)
( escribe periodo.prueba "$prueba" "$prueba_clave" ZPR "BEGIN;
SELECT ipoliza(1, 'ZPR', $pid_periodo, '$inicio_periodo'::date, 'D', 0, 0, 'P', 'VIGIA') > 0;
ROLLBACK;"
  tras_escritor periodo ) & escritores+=($!)
( escribe poliza.prueba "$prueba" "$prueba_clave" ZPR "BEGIN;
SELECT imovipoliza(1, $periodo_poliza, $poliza, '$cuenta_linea', 1, 0, 'VIGIA', 'VIGIA', 0) > 0;
ROLLBACK;"
  tras_escritor poliza ) & escritores+=($!)
wait "${escritores[@]}"
# The cash account after them: closing a period writes its balances, which point to it.
( sostiene cuenta_inactiva inactiva ADMIN zafre-admin ADM "$catalogo" &
  hasta_tomado cuenta_inactiva
  escribe cuenta_inactiva.cajero CAJERO zafre-cajero CJ1 "$(deposito_contado "$folio1")"
  tras_escritor cuenta_inactiva
  sostiene cuenta_ocupada ocupada "$prueba" "$prueba_clave" ZPR "$catalogo" &
  hasta_tomado cuenta_ocupada
  escribe cuenta_ocupada.cajero CAJERO zafre-cajero CJ1 "$(deposito_contado "$folio2")"
  tras_escritor cuenta_ocupada
  for h in $(pgrep -P $BASHPID); do mata "$h"; done ) &
procesos+=($!) escritores+=($!)
wait "${escritores[@]}"

echo "# 2: the ledger's cash account, the branch's row, a period, a voucher"
servido_tras cuenta_inactiva.cajero CAJERO "la cuenta 1101-01 del catálogo" cuenta_inactiva:ADMIN
servido_tras cuenta_ocupada.cajero CAJERO "la cuenta 1101-01 del catálogo" "cuenta_ocupada:$prueba"
servido_tras sucursal.cajero CAJERO "la sucursal $clave_sucursal" sucursal:ADMIN
servido_tras periodo.prueba "$prueba" "el periodo $mes_periodo" periodo:ADMIN
servido_tras poliza.prueba "$prueba" "la póliza $poliza" poliza:ADMIN
comprueba "periodo: the period the holder was closing stays open" \
  test "$(admin -c "SELECT estatus FROM centro.periodo WHERE id = $pid_periodo")" = 1

# ---------------------------------------------------------------------------------------------
# 3. Without the watcher: a promoter holding a contract; the teller's deposit is refused after
#    the users' bound, naming him. The watcher started again answers that it runs.
if "$raiz/scripts/db" vigia stop >"$dir/vigia_stop.salida" 2>&1; then
  vigia_parado=1
else
  echo "#   scripts/db vigia stop: $(tr '\n' ' ' <"$dir/vigia_stop.salida")"
fi
"$raiz/scripts/db" vigia status >"$dir/vigia_status.salida" 2>&1
comprueba "vigia status: stopped, it exits 1" test $? -eq 1
comprueba "vigia status: saying it is not running" contiene "$(cat "$dir/vigia_status.salida")" "El vigilante de esperas no está corriendo"
sostiene solo inactiva PROMOTOR3 zafre-promotor PR3 "$(beneficiario "$cg" ANA)" & procesos+=($!)
hasta_tomado solo
escribe solo.cajero CAJERO zafre-cajero CJ1 "$folio
BEGIN;
$(deposito "$cg" CJ1)
ROLLBACK;"
comprueba "solo: without the watcher the deposit is refused after the users' bound" \
  entre "$(segundos solo.cajero)" $((cota - 1)) $((cota + 5))
comprueba "solo: naming the promoter who holds the contract" \
  contiene "$(cat "$dir/solo.cajero.salida")" "No se pudo tomar el contrato $(nombre "$cg") en $cota segundos: lo tiene el usuario PROMOTOR3 (serie PR3"
comprueba "solo: whose session nobody ended" viva "$(pid solo)"
if [ "$vigia_parado" = 1 ]; then
  "$raiz/scripts/db" vigia start >"$dir/vigia_start.salida" 2>&1 && vigia_parado=0
fi
"$raiz/scripts/db" vigia status >"$dir/vigia_status.salida" 2>&1
comprueba "vigia status: started again, it exits 0" test $? -eq 0
comprueba "vigia status: saying it runs" contiene "$(cat "$dir/vigia_status.salida")" "El vigilante de esperas corre (proceso"

echo "1..$n"
[ "$fallos" -eq 0 ]
