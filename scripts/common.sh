# Shared by scripts/run.sh and scripts/test.sh: install what the build
# needs (Debian 12), then configure and build.
set -euo pipefail

TAVO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
TAVO_BUILD="${TAVO_BUILD:-$TAVO_ROOT/build}"

TAVO_PACKAGES=(g++ cmake ninja-build pkg-config qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql
  qt6-serialport-dev qt6-svg-dev libsqlite3-dev libharfbuzz-dev libzint-dev fonts-noto-core
  fonts-dejavu-core poppler-utils zbar-tools postgresql xvfb xauth)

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

build() {
  cmake -S "$TAVO_ROOT" -B "$TAVO_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$TAVO_BUILD"
}
