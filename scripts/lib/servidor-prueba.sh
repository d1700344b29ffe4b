# Sourced by scripts/test and bench/run: a throwaway cluster with the schema, the demo branch and
# the test user, stopped and removed when the calling script exits.
# Sets ZAFRE_PGHOST, ZAFRE_PGPORT, ZAFRE_PGDB, ZAFRE_PGSOCK, ZAFRE_SUCURSAL, ZAFRE_TEST_USUARIO,
# ZAFRE_TEST_PASSWORD and ZAFRE_TMP.
servidor_prueba() {
  local raiz=$1
  ZAFRE_TMP=$(mktemp -d /tmp/zafre-prueba.XXXXXX)
  chmod 755 "$ZAFRE_TMP"
  export ZAFRE_TMP ZAFRE_PGDIR=$ZAFRE_TMP/pg ZAFRE_FSYNC=off ZAFRE_PGPORT=${ZAFRE_PGPORT:-55432}
  ZAFRE_RAIZ=$raiz
  trap limpiar_prueba EXIT
  "$raiz/scripts/db" init || { echo "No se pudo preparar la base de datos de pruebas"; return 1; }
  "$raiz/scripts/db" demo || { echo "No se pudieron cargar los datos demo"; return 1; }
  eval "$("$raiz/scripts/db" env)"
  export ZAFRE_SUCURSAL=centro ZAFRE_TEST_USUARIO=zafre_prueba ZAFRE_TEST_PASSWORD=prueba
  "$raiz/scripts/db" psql -c "CREATE ROLE zafre_prueba LOGIN PASSWORD 'prueba' IN ROLE zafre_usuarios" \
    -c "CREATE SCHEMA tap" -c "CREATE EXTENSION pgtap SCHEMA tap" >/dev/null
  # The tests' user is a user of the system holding every module: the server checks each call.
  "$raiz/scripts/db" psql -c "SET search_path = public, centro" \
    -c "SELECT iusuario('ZPR', 1, 0, 1, '', 'zafre_prueba', 'USUARIO DE PRUEBAS', 0)" \
    -c "INSERT INTO permisomodulo (serie, modulo, permitido) SELECT 'ZPR', m.id, 1 FROM modulo m" >/dev/null
  # The tests run side by side, each logged in as that user (the server serves only a session its
  # login accepted): the demo branch lets a user hold as many sessions as they open.
  "$raiz/scripts/db" psql -c "INSERT INTO public.parametrosesion (sucursal, versionminima, sesionesmaximas)
                              SELECT 1, versionminima, 200 FROM public.parametrosesion WHERE sucursal = 0" >/dev/null
}

# Stops what servidor_prueba, cups_prueba and xvfb_prueba started and removes their folder.
limpiar_prueba() {
  local pid
  for pid in ${ZAFRE_OPENBOX_PID:-} ${ZAFRE_XVFB_GESTOR_PID:-}; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  if [ -n "${ZAFRE_XVFB_PID:-}" ]; then
    kill "$ZAFRE_XVFB_PID" 2>/dev/null
    wait "$ZAFRE_XVFB_PID" 2>/dev/null
  fi
  if [ -n "${ZAFRE_CUPSD_PID:-}" ]; then
    kill "$ZAFRE_CUPSD_PID" 2>/dev/null
    wait "$ZAFRE_CUPSD_PID" 2>/dev/null
  fi
  "$ZAFRE_RAIZ/scripts/db" stop >/dev/null 2>&1
  rm -rf "$ZAFRE_TMP"
}

# A private cupsd (after servidor_prueba) with one raw queue whose backend, ours, copies each
# job's bytes to $ZAFRE_RECIBOS_DIR/trabajo-<job>.bin: the tests read what a receipt printer
# would have received. Listens only on a socket of its own; sets CUPS_SERVER, ZAFRE_IMPRESORA
# and ZAFRE_RECIBOS_DIR.
cups_prueba() {
  local dir=$ZAFRE_TMP/cups d
  mkdir -p "$dir"/{conf,spool/tmp,cache,state,log,bin/backend,recibos}
  for d in daemon filter cgi-bin monitor notifier; do
    [ -e "/usr/lib/cups/$d" ] && ln -s "/usr/lib/cups/$d" "$dir/bin/$d"
  done
  cat >"$dir/bin/backend/zafre" <<'BACKEND'
#!/bin/sh
# zafre:<folder> - writes each job whole to <folder>/trabajo-<job>.bin
if [ $# -eq 0 ]; then echo 'direct zafre "Unknown" "Recibos de prueba"'; exit 0; fi
dir=${DEVICE_URI#zafre:}
tmp="$dir/.trabajo-$1"
if [ -n "$6" ]; then cat "$6" >"$tmp" || exit 1; else cat >"$tmp" || exit 1; fi
mv "$tmp" "$dir/trabajo-$1.bin"
BACKEND
  chmod 0700 "$dir/bin/backend/zafre"
  cat >"$dir/conf/cupsd.conf" <<CONF
Listen $dir/cups.sock
Browsing No
WebInterface No
LogLevel warn
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
CONF
  cat >"$dir/conf/cups-files.conf" <<CONF
ServerRoot $dir/conf
ServerBin $dir/bin
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
DataDir /usr/share/cups
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
Sandboxing Relaxed
CONF
  cupsd -f -c "$dir/conf/cupsd.conf" -s "$dir/conf/cups-files.conf" >"$dir/log/cupsd.out" 2>&1 &
  ZAFRE_CUPSD_PID=$!
  export CUPS_SERVER=$dir/cups.sock ZAFRE_IMPRESORA=Recibos ZAFRE_RECIBOS_DIR=$dir/recibos
  # lpstat -r exits 0 whether or not the scheduler answers: wait for what it says.
  for d in $(seq 1 300); do
    LC_ALL=C lpstat -r 2>/dev/null | grep -qx "scheduler is running" && break
    kill -0 "$ZAFRE_CUPSD_PID" 2>/dev/null || break
    sleep 0.1
  done
  if ! lpadmin -p "$ZAFRE_IMPRESORA" -E -v "zafre:$ZAFRE_RECIBOS_DIR" 2>"$dir/log/lpadmin.out"; then
    echo "No se pudo preparar la impresora de pruebas:"; cat "$dir/log/lpadmin.out" "$dir/log/cupsd.out" "$dir/log/error_log" 2>/dev/null
    return 1
  fi
}

# An X server on a display it picks itself (-displayfd), so runs side by side never share or
# steal a display. Sets ZAFRE_PANTALLA (":N") and ZAFRE_PANTALLA_PID; $1 names its files.
pantalla_propia() {
  local f=$ZAFRE_TMP/$1.display
  : > "$f"
  Xvfb -displayfd 7 -screen 0 1280x1024x24 -nolisten tcp 7>"$f" >"$ZAFRE_TMP/$1.log" 2>&1 &
  ZAFRE_PANTALLA_PID=$!
  local i
  for i in $(seq 1 100); do
    [ -s "$f" ] && break
    kill -0 "$ZAFRE_PANTALLA_PID" 2>/dev/null || { echo "Xvfb no arrancó: $(cat "$ZAFRE_TMP/$1.log")"; return 1; }
    sleep 0.1
  done
  [ -s "$f" ] || { echo "Xvfb no indicó su pantalla"; return 1; }
  ZAFRE_PANTALLA=:$(tr -d '[:space:]' < "$f")
}

# The X servers of the dialog tests (after servidor_prueba): DISPLAY, bare, for every dialog test;
# and ZAFRE_DISPLAY_GESTOR, with a window manager (openbox) as a clerk's desktop has, for the tests
# of which window a closed dialog leaves active. Those run alone on it: the focus is the display's,
# and the other tests' windows, shown side by side, would take it.
xvfb_prueba() {
  pantalla_propia xvfb || return 1
  ZAFRE_XVFB_PID=$ZAFRE_PANTALLA_PID
  export DISPLAY=$ZAFRE_PANTALLA ZAFRE_XVFB_PID
  pantalla_propia xvfb-gestor || return 1
  ZAFRE_XVFB_GESTOR_PID=$ZAFRE_PANTALLA_PID
  local listo=$ZAFRE_TMP/openbox.listo i
  mkdir -p "$ZAFRE_TMP/openbox"
  DISPLAY=$ZAFRE_PANTALLA HOME=$ZAFRE_TMP/openbox openbox --sm-disable --startup "touch $listo" \
    >"$ZAFRE_TMP/openbox.log" 2>&1 &
  ZAFRE_OPENBOX_PID=$!
  for i in $(seq 1 100); do
    [ -e "$listo" ] && break
    kill -0 "$ZAFRE_OPENBOX_PID" 2>/dev/null || { echo "openbox no arrancó: $(cat "$ZAFRE_TMP/openbox.log")"; return 1; }
    sleep 0.1
  done
  [ -e "$listo" ] || { echo "openbox no terminó de arrancar"; return 1; }
  export ZAFRE_DISPLAY_GESTOR=$ZAFRE_PANTALLA
}
