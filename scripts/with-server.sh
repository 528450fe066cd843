#!/usr/bin/env bash
# Runs a command beside a PostgreSQL server of its own: a cluster made in a temporary
# folder, listening only on a unix socket in that folder, and stopped and removed when
# the command ends, whatever ends it. The command finds the server in TOLVA_TEST_SERVER
# (a connection URL to its "postgres" database as the superuser "tolva", who needs no
# password on the socket) and TOLVA_TEST_SERVER_PASSWORD_USER (a user "tolva_pw" whose
# password is TOLVA_TEST_SERVER_PASSWORD and who must give it).
#   scripts/with-server.sh COMMAND [ARGS...]
# Run as root (CI on a fresh machine), the server runs as the unprivileged system user
# "postgres" (made when missing): the server refuses to run as root.
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 COMMAND [ARGS...]" >&2; exit 2; }

bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
[ -x "$bin/initdb" ] || { echo "with-server.sh: no PostgreSQL server installed (Debian package postgresql)" >&2; exit 1; }

dir=$(mktemp -d "${TMPDIR:-/tmp}/tolva-server.XXXXXX")
as=()
if [ "$(id -u)" -eq 0 ]; then
  id postgres >/dev/null 2>&1 || useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin postgres
  chown postgres "$dir"
  chmod 0711 "$dir"
  as=(setpriv --reuid=postgres --regid="$(id -g postgres)" --init-groups --)
fi

started=0
stop() {
  if [ "$started" = 1 ]; then
    "${as[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

"${as[@]}" "$bin/initdb" -D "$dir/data" -U tolva --auth=trust --encoding=UTF8 --locale=C >"$dir/initdb.log" 2>&1 || {
  cat "$dir/initdb.log" >&2; echo "with-server.sh: initdb failed" >&2; exit 1; }
# The password user must give its password; everyone else is trusted on the socket. No
# TCP listener at all.
cat >"$dir/data/pg_hba.conf" <<'HBA'
local all tolva_pw scram-sha-256
local all all trust
HBA
# A throwaway cluster: durability off, for speed.
"${as[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
  -o "-c listen_addresses='' -c unix_socket_directories='$dir' -c fsync=off -c synchronous_commit=off \
      -c full_page_writes=off -c max_connections=100 -c shared_buffers=64MB" start >/dev/null || {
  cat "$dir/server.log" >&2 2>/dev/null; echo "with-server.sh: the server did not start" >&2; exit 1; }
started=1

password="pw-$RANDOM$RANDOM"
# The password goes in on standard input, never on a command line.
echo "create role tolva_pw login createdb password '$password'" |
  "${as[@]}" "$bin/psql" -X -q -v ON_ERROR_STOP=1 -h "$dir" -U tolva -d postgres >/dev/null

export TOLVA_TEST_SERVER="postgresql://tolva@/postgres?host=$dir"
export TOLVA_TEST_SERVER_PASSWORD_USER=tolva_pw
export TOLVA_TEST_SERVER_PASSWORD="$password"
"$@"
