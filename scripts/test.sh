#!/usr/bin/env bash
# Installs what is needed, builds, and runs the whole suite twice: on SQLite,
# then on PostgreSQL in a private cluster on a loopback port. Without a
# PostgreSQL server the second run is skipped, unless it is required
# (CI=true or TAVO_REQUIRE_PG=1), when its absence fails the run.
# With TAVO_SANITIZE_RUN=1 a second build under AddressSanitizer and
# UndefinedBehaviorSanitizer, in $TAVO_BUILD-sanitize, runs the suite once
# more on SQLite; the first report fails it.
# CI (CI=true) builds once, under the sanitizers, runs both suites on that
# build and compiles the benchmarks with it: the runs on a second, plain
# build checked nothing these do not, and that build cost a third of a
# two-core machine's half hour.
source "$(dirname "$0")/common.sh"

# One line per phase, so a slow run says where its time went.
phase_start=$SECONDS
phase_done() {
  echo "---- $1: $((SECONDS - phase_start)) s"
  phase_start=$SECONDS
}

install_packages
phase_done "install"
# The sanitized build: -O1 keeps the build and the instrumented run short;
# line tables suffice for the reports' stacks in the program's code, and the
# test programs' own code goes without. Debug keeps the assertions on.
build_sanitized() {
  build "$1" -DTAVO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" \
    "-DTAVO_TEST_COMPILE_OPTIONS=-O0;-g0" "${@:2}"
}

ci=0
[ "${CI:-}" = "true" ] && ci=1
if [ $ci -eq 1 ]; then
  # CI compiles the benchmarks too (it runs none), so that none rots unseen.
  build_sanitized "$TAVO_BUILD" -DTAVO_BUILD_BENCH=ON
  phase_done "sanitized build"
else
  build
  phase_done "build"
fi

require_pg=$ci
[ "${TAVO_REQUIRE_PG:-0}" = "1" ] && require_pg=1
# CI's one build is the sanitized one already.
sanitize="${TAVO_SANITIZE_RUN:-0}"
[ $ci -eq 1 ] && sanitize=0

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
  echo
  echo "================ sanitized build ================"
  build_sanitized "${TAVO_SANITIZE_BUILD:-$TAVO_BUILD-sanitize}"
  phase_done "sanitized build"
  run_suite "${TAVO_SANITIZE_BUILD:-$TAVO_BUILD-sanitize}" "SQLite, sanitized" sqlite || status=1
  phase_done "sanitized suite"
fi
echo "---- whole run: $SECONDS s"
exit $status
