#!/usr/bin/env bash
# Installs what is needed, builds, and runs the whole suite twice: on SQLite,
# then on PostgreSQL in a private cluster on a loopback port. Without a
# PostgreSQL server the second run is skipped, unless it is required
# (CI=true or TAVO_REQUIRE_PG=1), when its absence fails the run.
# With TAVO_SANITIZE_RUN=1 (on when CI=true) a second build under
# AddressSanitizer and UndefinedBehaviorSanitizer, in $TAVO_BUILD-sanitize,
# runs the suite once more on SQLite; the first report fails it.
source "$(dirname "$0")/common.sh"

# One line per phase, so a slow run says where its time went.
phase_start=$SECONDS
phase_done() {
  echo "---- $1: $((SECONDS - phase_start)) s"
  phase_start=$SECONDS
}

install_packages
phase_done "install"
# CI compiles the benchmarks too (it runs none), so that none rots unseen.
# Its build keeps the program's optimisation without debug information,
# which nobody reads there and which slowed every link.
if [ "${CI:-}" = "true" ]; then
  build "$TAVO_BUILD" -DTAVO_BUILD_BENCH=ON "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG"
else
  build
fi
phase_done "build"

require_pg=0
[ "${CI:-}" = "true" ] && require_pg=1
[ "${TAVO_REQUIRE_PG:-0}" = "1" ] && require_pg=1
sanitize=0
[ "${CI:-}" = "true" ] && sanitize=1
sanitize="${TAVO_SANITIZE_RUN:-$sanitize}"

run_suite() {
  echo
  echo "================ test run on $2 ================"
  # Twice as many test programs as cores: many of them wait on a timer, a
  # child process or the server much of the time.
  TAVO_TEST_ENGINE="$3" ctest --test-dir "$1" --output-on-failure -j "${TAVO_TEST_JOBS:-$((2 * $(nproc)))}"
}

status=0
run_suite "$TAVO_BUILD" SQLite sqlite || status=1
phase_done "SQLite suite"

trap stop_private_pg EXIT
if start_private_pg; then
  export TAVO_TEST_PGHOST=127.0.0.1 TAVO_TEST_PGPORT=$TAVO_PG_PORT TAVO_TEST_PGUSER=tavo TAVO_TEST_PGPASSWORD=$TAVO_PG_PASSWORD
  run_suite "$TAVO_BUILD" PostgreSQL postgres || status=1
  stop_private_pg
  phase_done "PostgreSQL suite"
elif [ $require_pg -eq 1 ]; then
  echo "PostgreSQL is required for this run but no server is installed" >&2
  exit 1
else
  echo "PostgreSQL server not installed: the PostgreSQL run is skipped"
fi

if [ "$sanitize" = "1" ]; then
  # -O1 keeps the build and the instrumented run short; line tables suffice
  # for the reports' stacks. Debug keeps the assertions on.
  echo
  echo "================ sanitized build ================"
  build "${TAVO_SANITIZE_BUILD:-$TAVO_BUILD-sanitize}" -DTAVO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug \
    "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1"
  phase_done "sanitized build"
  run_suite "${TAVO_SANITIZE_BUILD:-$TAVO_BUILD-sanitize}" "SQLite, sanitized" sqlite || status=1
  phase_done "sanitized suite"
fi
echo "---- whole run: $SECONDS s"
exit $status
