# Included (.) by the bash tests that drive real logins (espera.sh, registro.sh): the TAP lines
# they print and the checks and clocks they share. Each counts its checks in `n` and its failures
# in `fallos`; `admin` is the server's administrator on the test cluster's socket.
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
