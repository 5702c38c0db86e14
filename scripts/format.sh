#!/usr/bin/env bash
# Formats every tracked C++ source under src, tests and bench with the
# repository's .clang-format (clang-format 14). With --check it changes
# nothing: it lists the files that are not formatted and fails if there is one.
set -euo pipefail
cd "$(dirname "$0")/.."
CLANG_FORMAT="${CLANG_FORMAT:-clang-format-14}"
command -v "$CLANG_FORMAT" >/dev/null || { echo "$CLANG_FORMAT is not installed" >&2; exit 1; }
export CLANG_FORMAT

sources() { git ls-files -z -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h'; }

case "${1:-}" in
--check)
  unformatted=$(sources | xargs -0 -r -P "$(nproc)" -n 1 sh -c '"$CLANG_FORMAT" "$1" | cmp -s - "$1" || echo "$1"' sh | sort)
  if [ -n "$unformatted" ]; then
    echo "Not formatted (run scripts/format.sh):"
    echo "$unformatted"
    exit 1
  fi
  ;;
"")
  sources | xargs -0 -r -P "$(nproc)" -n 10 "$CLANG_FORMAT" -i
  ;;
*)
  echo "usage: $0 [--check]" >&2
  exit 2
  ;;
esac
