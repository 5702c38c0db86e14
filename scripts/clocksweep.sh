#!/usr/bin/env bash
# Runs the whole suite under a faked clock (faketime) at the times a test
# that depends on the hour fails at: just after midnight, the last minutes of
# a calendar year and of a business year (30 June), the business year's
# first minute, and a leap day's end. Each test program starts its clock at
# the time given and lets it run, so those started a minute or two before
# midnight see the day turn while they run. On SQLite, then on PostgreSQL in
# a private cluster (the server keeps the real clock).
#
# The build must be a plain one: faketime cannot preload into a program
# built with the sanitizers. TAVO_SWEEP_TIMES (one time a line) replaces the
# times; TAVO_SWEEP_ENGINES ("sqlite", "postgres" or both) the engines.
source "$(dirname "$0")/common.sh"
command -v faketime >/dev/null || { echo "faketime is not installed (apt-get install faketime)" >&2; exit 1; }
if grep -q '^TAVO_SANITIZE:BOOL=ON' "$TAVO_BUILD/CMakeCache.txt" 2>/dev/null; then
  echo "$TAVO_BUILD is a sanitized build: faketime cannot preload into it" >&2
  exit 1
fi
build

times="${TAVO_SWEEP_TIMES:-2026-12-18 00:01:30
2026-12-31 23:58:30
2027-06-30 23:58:30
2027-07-01 00:01:00
2028-02-29 23:59:00}"
engines="${TAVO_SWEEP_ENGINES:-sqlite postgres}"

status=0
sweep() {
  local engine=$1 t
  while IFS= read -r t; do
    [ -n "$t" ] || continue
    echo "================ $engine at $t ================"
    TAVO_TEST_ENGINE=$engine faketime -f "@$t" \
      ctest --test-dir "$TAVO_BUILD" --output-on-failure -j "${TAVO_TEST_JOBS:-$((2 * $(nproc)))}" || status=1
  done <<<"$times"
}

for engine in $engines; do
  if [ "$engine" = postgres ]; then
    trap stop_private_pg EXIT
    start_private_pg || { echo "PostgreSQL server not installed" >&2; exit 1; }
    export TAVO_TEST_PGHOST=127.0.0.1 TAVO_TEST_PGPORT=$TAVO_PG_PORT TAVO_TEST_PGUSER=tavo \
      TAVO_TEST_PGPASSWORD=$TAVO_PG_PASSWORD
    sweep postgres
    stop_private_pg
  else
    sweep "$engine"
  fi
done
exit $status
