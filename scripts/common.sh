# Shared by the scripts: install what the build needs (Debian 12), then
# configure and build; start and stop a private PostgreSQL cluster.
set -euo pipefail

TAVO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
TAVO_BUILD="${TAVO_BUILD:-$TAVO_ROOT/build}"

TAVO_PACKAGES=(g++ cmake ninja-build pkg-config qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql
  qt6-serialport-dev qt6-svg-dev libsqlite3-dev libharfbuzz-dev libfribidi-dev libzint-dev
  fonts-noto-core fonts-dejavu-core poppler-utils zbar-tools postgresql xvfb xauth x11-utils clang-format-14)

install_packages() {
  local missing=()
  for p in "${TAVO_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "== installing: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "missing packages and no sudo: ${missing[*]}" >&2; exit 1; }
    sudo=(sudo)
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# build [folder [cmake options...]]: configures and builds in the folder
# ($TAVO_BUILD by default) on every core ($TAVO_JOBS to choose).
build() {
  local dir="${1:-$TAVO_BUILD}"
  if [ $# -gt 0 ]; then shift; fi
  local launcher=()
  # A developer's machine with ccache rebuilds a branch or a second clone from
  # its cache; a fresh machine has none and builds as before.
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S "$TAVO_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@" >/dev/null
  cmake --build "$dir" --parallel "${TAVO_JOBS:-$(nproc)}"
}

# A private PostgreSQL cluster on a loopback port, with a role "tavo" that
# may create databases. Sets TAVO_PG_PORT and TAVO_PG_PASSWORD; returns 1
# when no server is installed. Stop it with stop_private_pg.
start_private_pg() {
  local version
  [ -d /usr/lib/postgresql ] || return 1
  version=$(ls /usr/lib/postgresql | sort -V | tail -n 1)
  TAVO_PG_BIN="/usr/lib/postgresql/$version/bin"
  [ -n "$version" ] && [ -x "$TAVO_PG_BIN/initdb" ] || return 1
  TAVO_PG_AS=()
  TAVO_PG_DIR=$(mktemp -d /tmp/tavo-pg.XXXXXX)
  if [ "$(id -u)" -eq 0 ]; then
    TAVO_PG_AS=(runuser -u postgres --)
    chown postgres "$TAVO_PG_DIR"
  fi
  # Runs side by side (two clones) start their search at different ports.
  TAVO_PG_PORT=${TAVO_PG_FIRST_PORT:-55432}
  while (echo >"/dev/tcp/127.0.0.1/$TAVO_PG_PORT") 2>/dev/null; do TAVO_PG_PORT=$((TAVO_PG_PORT + 1)); done
  TAVO_PG_PASSWORD="tavo-$RANDOM$RANDOM"
  echo "$TAVO_PG_PASSWORD" >"$TAVO_PG_DIR/pw"
  chmod 644 "$TAVO_PG_DIR/pw"
  "${TAVO_PG_AS[@]}" "$TAVO_PG_BIN/initdb" -D "$TAVO_PG_DIR/data" -U postgres --pwfile="$TAVO_PG_DIR/pw" -E UTF8 \
    --locale=C.UTF-8 --auth-local=trust --auth-host=scram-sha-256 >"$TAVO_PG_DIR/initdb.log" 2>&1 \
    || { cat "$TAVO_PG_DIR/initdb.log"; exit 1; }
  "${TAVO_PG_AS[@]}" "$TAVO_PG_BIN/pg_ctl" -D "$TAVO_PG_DIR/data" -l "$TAVO_PG_DIR/server.log" -w \
    -o "-p $TAVO_PG_PORT -k $TAVO_PG_DIR -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200 ${TAVO_PG_OPTIONS:-}" \
    start >/dev/null || { cat "$TAVO_PG_DIR/server.log"; exit 1; }
  "${TAVO_PG_AS[@]}" psql -q -h "$TAVO_PG_DIR" -p "$TAVO_PG_PORT" -U postgres -d postgres \
    -c "CREATE ROLE tavo LOGIN CREATEDB PASSWORD '$TAVO_PG_PASSWORD'" >/dev/null
}

stop_private_pg() {
  [ -n "${TAVO_PG_DIR:-}" ] || return 0
  "${TAVO_PG_AS[@]}" "$TAVO_PG_BIN/pg_ctl" -D "$TAVO_PG_DIR/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$TAVO_PG_DIR"
  TAVO_PG_DIR=
}
