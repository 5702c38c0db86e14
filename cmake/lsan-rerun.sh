#!/bin/sh
# Runs a sanitized test program. LeakSanitizer's own stop-the-world tracer
# now and then crashes at exit ("Tracer caught signal 11"), a fault of the
# runtime and not of the program; when that is the only thing wrong (every
# test passed, no sanitizer report), the program runs once more. Any other
# failure, or the same crash twice, stands.
log=$(mktemp) || exit 1
trap 'rm -f "$log"' EXIT
"$@" >"$log" 2>&1
rc=$?
cat "$log"
if [ $rc -ne 0 ] && grep -q "Tracer caught signal" "$log" \
  && grep -q "LeakSanitizer has encountered a fatal error" "$log" \
  && ! grep -q "SUMMARY: \|runtime error:\|^FAIL!" "$log" \
  && grep -Eq "^Totals: [0-9]+ passed, 0 failed" "$log"; then
  echo "---- LeakSanitizer's tracer crashed at exit after every test passed: running once more"
  "$@"
  rc=$?
fi
exit $rc
