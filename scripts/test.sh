#!/usr/bin/env bash
# Installs what is needed, builds, and runs the whole suite twice: on SQLite,
# then on PostgreSQL in a private cluster on a loopback port. Without a
# PostgreSQL server the second run is skipped, unless it is required
# (CI=true or TAVO_REQUIRE_PG=1), when its absence fails the run.
source "$(dirname "$0")/common.sh"
install_packages
build

require_pg=0
[ "${CI:-}" = "true" ] && require_pg=1
[ "${TAVO_REQUIRE_PG:-0}" = "1" ] && require_pg=1

run_suite() {
  echo
  echo "================ test run on $1 ================"
  TAVO_TEST_ENGINE="$2" ctest --test-dir "$TAVO_BUILD" --output-on-failure -j "${TAVO_TEST_JOBS:-2}"
}

status=0
run_suite SQLite sqlite || status=1

pg_bin=""
if [ -d /usr/lib/postgresql ]; then
  pg_version=$(ls /usr/lib/postgresql | sort -V | tail -n 1)
  [ -n "$pg_version" ] && [ -x "/usr/lib/postgresql/$pg_version/bin/initdb" ] && pg_bin="/usr/lib/postgresql/$pg_version/bin"
fi
if [ -z "$pg_bin" ]; then
  if [ $require_pg -eq 1 ]; then
    echo "PostgreSQL is required for this run but no server is installed" >&2
    exit 1
  fi
  echo "PostgreSQL server not installed: the PostgreSQL run is skipped"
  exit $status
fi

# A private cluster: its own folder, socket and port, removed at the end.
as_pg=()
pg_dir=$(mktemp -d /tmp/tavo-pg.XXXXXX)
if [ "$(id -u)" -eq 0 ]; then
  as_pg=(runuser -u postgres --)
  chown postgres "$pg_dir"
fi
port=55432
while (echo >"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do port=$((port + 1)); done
password="tavo-$RANDOM$RANDOM"
cleanup() {
  "${as_pg[@]}" "$pg_bin/pg_ctl" -D "$pg_dir/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$pg_dir"
}
trap cleanup EXIT
echo "$password" >"$pg_dir/pw"
chmod 644 "$pg_dir/pw"
"${as_pg[@]}" "$pg_bin/initdb" -D "$pg_dir/data" -U postgres --pwfile="$pg_dir/pw" -E UTF8 --locale=C.UTF-8 \
  --auth-local=trust --auth-host=scram-sha-256 >"$pg_dir/initdb.log" 2>&1 || { cat "$pg_dir/initdb.log"; exit 1; }
"${as_pg[@]}" "$pg_bin/pg_ctl" -D "$pg_dir/data" -l "$pg_dir/server.log" -w \
  -o "-p $port -k $pg_dir -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
  start >/dev/null || { cat "$pg_dir/server.log"; exit 1; }
"${as_pg[@]}" psql -q -h "$pg_dir" -p "$port" -U postgres -d postgres \
  -c "CREATE ROLE tavo LOGIN CREATEDB PASSWORD '$password'" >/dev/null

export TAVO_TEST_PGHOST=127.0.0.1 TAVO_TEST_PGPORT=$port TAVO_TEST_PGUSER=tavo TAVO_TEST_PGPASSWORD=$password
run_suite PostgreSQL postgres || status=1
exit $status
