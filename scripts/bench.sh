#!/usr/bin/env bash
# Builds and runs the benchmarks: the ledger's look-ups on a synthetic book
# of a million vouchers, on SQLite (the book is kept in the build folder for
# later runs) and on PostgreSQL in a private cluster (made afresh). The
# cluster is durable, as a shop's server is: fsync, synchronous_commit and
# full_page_writes on (the test run's cluster has them off).
source "$(dirname "$0")/common.sh"
install_packages
build "$TAVO_BUILD" -DTAVO_BUILD_BENCH=ON
cmake --build "$TAVO_BUILD" --target bench_ledger bench_chart
mkdir -p "$TAVO_BUILD/bench"

echo "================ ledger benchmark on SQLite ================"
"$TAVO_BUILD/bin/bench_ledger" sqlite "$TAVO_BUILD/bench/book.db"
"$TAVO_BUILD/bin/bench_ledger" sqlite "$TAVO_BUILD/bench/book.db" --writers 8 --seconds 35
echo "================ voucher benchmark on SQLite ================"
"$TAVO_BUILD/bin/bench_vouchers" sqlite "$TAVO_BUILD/bench/book.db"
"$TAVO_BUILD/bin/bench_vouchers" sqlite "$TAVO_BUILD/bench/book.db" --writers 2 --vouchers 500
cmake --build "$TAVO_BUILD" --target bench_documents
echo "================ document windows benchmark on SQLite ================"
"$TAVO_BUILD/bin/bench_documents" sqlite "$TAVO_BUILD/bench/book.db"
cmake --build "$TAVO_BUILD" --target bench_sales
echo "================ sales benchmark on SQLite ================"
"$TAVO_BUILD/bin/bench_sales" sqlite "$TAVO_BUILD/bench/book.db"
"$TAVO_BUILD/bin/bench_sales" sqlite "$TAVO_BUILD/bench/book.db" --writers 2 --bills 500
cmake --build "$TAVO_BUILD" --target bench_purchase
echo "================ purchase benchmark on SQLite ================"
"$TAVO_BUILD/bin/bench_purchase" sqlite "$TAVO_BUILD/bench/book.db"
"$TAVO_BUILD/bin/bench_purchase" sqlite "$TAVO_BUILD/bench/book.db" --writers 2 --vouchers 500
cmake --build "$TAVO_BUILD" --target bench_trading
echo "================ trading benchmark on SQLite ================"
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$TAVO_BUILD/bin/bench_trading" sqlite "$TAVO_BUILD/bench/book.db"
"$TAVO_BUILD/bin/bench_trading" sqlite "$TAVO_BUILD/bench/book.db" --writers 2 --invoices 500
echo "================ chart benchmark on SQLite ================"
rm -f "$TAVO_BUILD/bench/chart.db"*
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" \
  "$TAVO_BUILD/bin/bench_chart" sqlite "$TAVO_BUILD/bench/chart.db" "$TAVO_BUILD/bench/book.db"
cmake --build "$TAVO_BUILD" --target bench_masters
echo "================ item master and barcode benchmark on SQLite ================"
rm -f "$TAVO_BUILD/bench/masters.db"*
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$TAVO_BUILD/bin/bench_masters" sqlite "$TAVO_BUILD/bench/masters.db"
echo "================ SMS benchmark on SQLite ================"
cmake --build "$TAVO_BUILD" --target bench_sms
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$TAVO_BUILD/bin/bench_sms" sqlite "$TAVO_BUILD/bench/sms.db"
cmake --build "$TAVO_BUILD" --target bench_backup
echo "================ backup benchmark on SQLite ================"
rm -rf "$TAVO_BUILD/bench/backups"
"$TAVO_BUILD/bin/bench_backup" sqlite "$TAVO_BUILD/bench/book.db" "$TAVO_BUILD/bench/backups"
cmake --build "$TAVO_BUILD" --target bench_statements bench_books
echo "================ statements and books benchmarks on SQLite ================"
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$TAVO_BUILD/bin/bench_statements" sqlite "$TAVO_BUILD/bench/book.db"
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$TAVO_BUILD/bin/bench_books" sqlite "$TAVO_BUILD/bench/book.db"

trap stop_private_pg EXIT
if TAVO_PG_OPTIONS="-c fsync=on -c synchronous_commit=on -c full_page_writes=on -c shared_buffers=512MB \
  -c work_mem=64MB -c max_wal_size=4GB" start_private_pg; then
  echo "PostgreSQL benchmarks on a durable server: $("${TAVO_PG_AS[@]}" psql -At -h "$TAVO_PG_DIR" -p "$TAVO_PG_PORT" \
    -U postgres -d postgres -c "SELECT string_agg(name || ' ' || setting, ', ' ORDER BY name) FROM pg_settings
      WHERE name IN ('fsync', 'synchronous_commit', 'full_page_writes')")"
  echo "================ ledger benchmark on PostgreSQL ================"
  "${TAVO_PG_AS[@]}" psql -q -h "$TAVO_PG_DIR" -p "$TAVO_PG_PORT" -U postgres -d postgres -c "CREATE DATABASE tavobench OWNER tavo"
  "$TAVO_BUILD/bin/bench_ledger" postgres 127.0.0.1 "$TAVO_PG_PORT" tavobench tavo "$TAVO_PG_PASSWORD"
  TAVO_BENCH_PGPASSWORD="$TAVO_PG_PASSWORD" \
    "$TAVO_BUILD/bin/bench_ledger" postgres 127.0.0.1 "$TAVO_PG_PORT" tavobench tavo --writers 8 --seconds 35
  echo "================ voucher benchmark on PostgreSQL ================"
  TAVO_BENCH_PGPASSWORD="$TAVO_PG_PASSWORD" "$TAVO_BUILD/bin/bench_vouchers" postgres 127.0.0.1 "$TAVO_PG_PORT" tavobench tavo
  TAVO_BENCH_PGPASSWORD="$TAVO_PG_PASSWORD" \
    "$TAVO_BUILD/bin/bench_vouchers" postgres 127.0.0.1 "$TAVO_PG_PORT" tavobench tavo --writers 2 --vouchers 500
  echo "================ document windows benchmark on PostgreSQL ================"
  TAVO_BENCH_PGPASSWORD="$TAVO_PG_PASSWORD" "$TAVO_BUILD/bin/bench_documents" postgres 127.0.0.1 "$TAVO_PG_PORT" tavobench tavo
  echo "================ sales benchmark on PostgreSQL ================"
  TAVO_BENCH_PGPASSWORD="$TAVO_PG_PASSWORD" "$TAVO_BUILD/bin/bench_sales" postgres 127.0.0.1 "$TAVO_PG_PORT" tavobench tavo
  TAVO_BENCH_PGPASSWORD="$TAVO_PG_PASSWORD" \
    "$TAVO_BUILD/bin/bench_sales" postgres 127.0.0.1 "$TAVO_PG_PORT" tavobench tavo --writers 2 --bills 500
  echo "================ purchase benchmark on PostgreSQL ================"
  TAVO_BENCH_PGPASSWORD="$TAVO_PG_PASSWORD" "$TAVO_BUILD/bin/bench_purchase" postgres 127.0.0.1 "$TAVO_PG_PORT" tavobench tavo
  TAVO_BENCH_PGPASSWORD="$TAVO_PG_PASSWORD" \
    "$TAVO_BUILD/bin/bench_purchase" postgres 127.0.0.1 "$TAVO_PG_PORT" tavobench tavo --writers 2 --vouchers 500
  echo "================ trading benchmark on PostgreSQL ================"
  QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" TAVO_BENCH_PGPASSWORD="$TAVO_PG_PASSWORD" \
    "$TAVO_BUILD/bin/bench_trading" postgres 127.0.0.1 "$TAVO_PG_PORT" tavobench tavo
  TAVO_BENCH_PGPASSWORD="$TAVO_PG_PASSWORD" \
    "$TAVO_BUILD/bin/bench_trading" postgres 127.0.0.1 "$TAVO_PG_PORT" tavobench tavo --writers 2 --invoices 500
  echo "================ chart benchmark on PostgreSQL ================"
  "${TAVO_PG_AS[@]}" psql -q -h "$TAVO_PG_DIR" -p "$TAVO_PG_PORT" -U postgres -d postgres -c "CREATE DATABASE tavochart OWNER tavo"
  QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" TAVO_BENCH_PGPASSWORD="$TAVO_PG_PASSWORD" \
    "$TAVO_BUILD/bin/bench_chart" postgres 127.0.0.1 "$TAVO_PG_PORT" tavochart tavobench tavo
  echo "================ item master and barcode benchmark on PostgreSQL ================"
  "${TAVO_PG_AS[@]}" psql -q -h "$TAVO_PG_DIR" -p "$TAVO_PG_PORT" -U postgres -d postgres -c "CREATE DATABASE tavomasters OWNER tavo"
  QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" \
    "$TAVO_BUILD/bin/bench_masters" postgres 127.0.0.1 "$TAVO_PG_PORT" tavomasters tavo "$TAVO_PG_PASSWORD"
  echo "================ SMS benchmark on PostgreSQL ================"
  "${TAVO_PG_AS[@]}" psql -q -h "$TAVO_PG_DIR" -p "$TAVO_PG_PORT" -U postgres -d postgres -c "CREATE DATABASE tavosms OWNER tavo"
  QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" \
    "$TAVO_BUILD/bin/bench_sms" postgres 127.0.0.1 "$TAVO_PG_PORT" tavosms tavo "$TAVO_PG_PASSWORD"
  echo "================ backup benchmark on PostgreSQL ================"
  TAVO_BENCH_PGPASSWORD="$TAVO_PG_PASSWORD" \
    "$TAVO_BUILD/bin/bench_backup" postgres 127.0.0.1 "$TAVO_PG_PORT" tavobench tavo "$TAVO_BUILD/bench/backups"
  echo "================ statements and books benchmarks on PostgreSQL ================"
  QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" TAVO_BENCH_PGPASSWORD="$TAVO_PG_PASSWORD" \
    "$TAVO_BUILD/bin/bench_statements" postgres 127.0.0.1 "$TAVO_PG_PORT" tavobench tavo
  QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" TAVO_BENCH_PGPASSWORD="$TAVO_PG_PASSWORD" \
    "$TAVO_BUILD/bin/bench_books" postgres 127.0.0.1 "$TAVO_PG_PORT" tavobench tavo
else
  echo "PostgreSQL server not installed: its benchmark is skipped"
fi

echo "================ shell start-up benchmark ================"
"$TAVO_BUILD/bin/bench_shell"

echo "================ report engine benchmark ================"
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$TAVO_BUILD/bin/bench_reports"
