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

trap stop_private_pg EXIT
if ! start_private_pg; then
  if [ $require_pg -eq 1 ]; then
    echo "PostgreSQL is required for this run but no server is installed" >&2
    exit 1
  fi
  echo "PostgreSQL server not installed: the PostgreSQL run is skipped"
  exit $status
fi

export TAVO_TEST_PGHOST=127.0.0.1 TAVO_TEST_PGPORT=$TAVO_PG_PORT TAVO_TEST_PGUSER=tavo TAVO_TEST_PGPASSWORD=$TAVO_PG_PASSWORD
run_suite PostgreSQL postgres || status=1
exit $status
