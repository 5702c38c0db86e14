#!/usr/bin/env bash
# Installs what is needed, builds, and starts Tavo on its embedded SQLite
# database (created in the user's data folder on the first start).
source "$(dirname "$0")/common.sh"
install_packages
build
exec "$TAVO_BUILD/bin/tavo" "$@"
