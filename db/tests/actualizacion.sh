#!/usr/bin/env bash
# An installation of the previous version upgraded in place, as an institution upgrades: made in a
# scratch database of the test cluster (ZAFRE_PGDIR) with that version's own loader, demo and
# writers, with users its user editor wrote with an accented letter ("peña" kept as "PEñA", with
# only a to z in capitals) on each branch, then loaded with today's `scripts/db load`. Each user
# then logs in as the program does now (his name typed in small letters goes in capitals whole,
# "PEÑA"), with his old password, and calls what his modules allow: the same modules as before.
# The previous version is read from the repository's history (a clone made without it cannot run
# this test, and says so).
set -uo pipefail
raiz=$(cd "$(dirname "$0")/../.." && pwd)
anterior=1abcee8
copia=$(mktemp -d /tmp/zafre-actualizacion.XXXXXX)
chmod 755 "$copia"
export ZAFRE_PGDB=zafre_actualizacion
. "$(dirname "$0")/apoyo/comprobaciones.sh"
igual() { [ "$1" = "$2" ] || { echo "#   obtenido: $1" >&2; echo "#   esperado: $2" >&2; return 1; }; }

# The users: login as the earlier editor wrote it, as the program sends it now, series, branch,
# branch schema, password.
usuarios=("PEñA PEÑA UPÑ 1 centro clave-peña" "GüNTHER GÜNTHER UPÜ 1 centro clave-günther"
          "MUñOZ MUÑOZ UPM 2 sur clave-muñoz" "MüLLER MÜLLER UPL 2 sur clave-müller")

# Roles belong to the cluster: the previous version's demo sets its users' passwords again, which
# are put back as they were at the end, and the users made here go with the scratch database.
secretos=$(ZAFRE_PGDB=postgres "$raiz/scripts/db" psql -tA \
             -c "SELECT format('ALTER ROLE %I PASSWORD %L;', rolname, rolpassword) FROM pg_authid WHERE rolpassword IS NOT NULL")
limpiar() {
  ZAFRE_PGDB=postgres "$raiz/scripts/db" psql -c "DROP DATABASE IF EXISTS $ZAFRE_PGDB" >/dev/null 2>&1
  local u
  for u in "${usuarios[@]}"; do
    set -- $u
    ZAFRE_PGDB=postgres "$raiz/scripts/db" psql -c "DROP ROLE IF EXISTS \"$1\"" -c "DROP ROLE IF EXISTS \"$2\"" >/dev/null 2>&1
  done
  ZAFRE_PGDB=postgres "$raiz/scripts/db" psql -c "$secretos" >/dev/null
  rm -rf "$copia"
}
trap limpiar EXIT

# The previous version's loader and db/, as it was released (a shallow clone fetches it first).
if ! git -C "$raiz" cat-file -e "$anterior^{commit}" 2>/dev/null; then
  git -C "$raiz" fetch -q --unshallow 2>/dev/null || git -C "$raiz" fetch -q origin "$anterior" 2>/dev/null || true
fi
if ! git -C "$raiz" archive "$anterior" scripts/db db 2>"$copia/git.txt" | tar -x -C "$copia"; then
  comprueba "the previous version ($anterior) is in the repository's history" false
  sed 's/^/#   /' "$copia/git.txt" >&2
  echo "$((n - fallos)) passed, $fallos failed"
  exit 1
fi
ZAFRE_PGDB=postgres "$raiz/scripts/db" psql -c "DROP DATABASE IF EXISTS $ZAFRE_PGDB" >/dev/null
comprueba "the previous version makes its installation and its demo" \
  eval '"$copia/scripts/db" load >"$copia/anterior.txt" 2>&1 && "$copia/scripts/db" demo >>"$copia/anterior.txt" 2>&1 ||
        { tail -n 5 "$copia/anterior.txt" | sed "s/^/#   /" >&2; false; }'

# The users, through the previous version's writers, as its editor called them.
for u in "${usuarios[@]}"; do
  set -- $u
  admin -c "SET search_path = public, $5" \
    -c "SELECT iusuarioenpostgres('$1', interno.fsecretoscram('$6'), '$ZAFRE_PGDB', '$5'),
               iusuario('$3', $4, 0, 3, '1101', '$1', 'USUARIO $2', 0),
               ipermisomodulo('$3', 302, 1), ipermisomodulo('$3', 204, 1), ipermisomodulo('$3')" >/dev/null
done
# Each user's modules, as the roles he is a member of, by series.
modulos() {
  admin -c "SELECT string_agg(u.serie || ':' || (SELECT string_agg(m.roleid::regrole::text, ',' ORDER BY m.roleid::regrole::text)
                                                   FROM pg_auth_members m JOIN pg_roles r ON r.oid = m.member
                                                  WHERE r.rolname = u.usuarioid), ' ' ORDER BY u.serie)
              FROM usuario u WHERE u.serie LIKE 'UP_'"
}
antes=$(modulos)
comprueba "the previous version kept them with only a to z in capitals, each with his modules" \
  igual "$(admin -c "SELECT string_agg(usuarioid, ' ' ORDER BY serie) FROM usuario WHERE serie LIKE 'UP_'") $(grep -o "zafre_${ZAFRE_PGDB}_m302" <<<"$antes" | wc -l)" \
        "MüLLER MUñOZ PEñA GüNTHER 4"

salida=$("$raiz/scripts/db" load 2>&1)
codigo=$?
comprueba "today's load upgrades it" igual "$codigo" 0 || sed 's/^/#   /' <<<"$salida" | tail -n 8 >&2

# Each logs in as the program does now (his password's bytes in ISO-8859-1) and calls what module
# 302 allows in his branch.
entra() {   # entra login password series branch schema
  { echo "SELECT flogin($4, '$3');"
    echo "SELECT count(*) >= 0 FROM fremesaanterior($4, current_date::text, '');"
  } | PGPASSWORD=$(printf '%s' "$2" | iconv -f UTF-8 -t ISO-8859-1) PGOPTIONS="-c search_path=public,$5 -c client_min_messages=warning" \
      psql -X -q -tA -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$ZAFRE_PGPORT" -U "$1" -d "$ZAFRE_PGDB" -f - 2>&1 | tr '\n' ' '
}
for u in "${usuarios[@]}"; do
  set -- $u
  comprueba "$2 logs in with his old password typed in small letters and works in his branch" \
    igual "$(entra "$2" "$6" "$3" "$4" "$5")" "1 t "
done
comprueba "each under his name in capitals whole, row and login role alike" \
  igual "$(admin -c "SELECT string_agg(u.usuarioid || '=' || coalesce((SELECT r.rolname FROM pg_roles r WHERE r.rolname = u.usuarioid), '-'), ' '
                                        ORDER BY u.serie)
                       FROM usuario u WHERE u.serie LIKE 'UP_'")" \
        "MÜLLER=MÜLLER MUÑOZ=MUÑOZ PEÑA=PEÑA GÜNTHER=GÜNTHER"
comprueba "with the same modules" igual "$(modulos)" "$antes"
comprueba "and the fingerprint of his password under his new name" \
  igual "$(admin -c "SELECT count(*) FROM usuario u JOIN interno.huellasecreto h ON h.rol = u.usuarioid
                      WHERE u.serie LIKE 'UP_' AND h.huella = interno.fhuellasecreto(u.usuarioid)")" 4

echo "$((n - fallos)) passed, $fallos failed"
[ "$fallos" -eq 0 ]
