# Included (.) by the bash tests that hold and wait with real logins (espera.sh, vigia.sh), after
# comprobaciones.sh: a user's session as the program opens it, and whether a server session is
# still there.

# A user of the system logged in as the program does (flogin first), running the script on stdin
# (for `limite` seconds at most, when set; `opciones` adds connect options).
# The branch is CENTRO (1) unless `sucursal` and `esquema` say another.
usuario() {
  local login=$1 password=$2 serie=$3
  { echo "SELECT flogin(${sucursal:-1}, '$serie');"; cat; } |
    PGPASSWORD=$password PGOPTIONS="-c search_path=public,${esquema:-centro} -c client_min_messages=warning ${opciones:-}" \
      ${limite:+timeout "$limite"} psql -X -q -tA -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$ZAFRE_PGPORT" -U "$login" -d "$ZAFRE_PGDB" -f -
}
viva() { [ "$(admin -c "SELECT count(*) FROM pg_stat_activity WHERE pid = $1")" = 1 ]; }
terminada() { ! viva "$1"; }
# A script's answer ends with `servido`: it went through.
servido() { grep -qx servido "$1" || { echo "#   $(tr '\n' ' ' <"$1")" >&2; return 1; }; }
