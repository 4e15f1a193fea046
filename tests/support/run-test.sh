#!/usr/bin/env bash
# Runs one test program for CTest. When the test passed but LeakSanitizer's
# own end-of-run tracer crashed ("Tracer caught signal 11": it happens now and
# again while it scans the thread-local storage of Mesa and the other system
# libraries, depending on the program's layout), the leak check never ran, so
# the result says nothing either way: run the test once more without the leak
# check and report that. A real leak report, or a failing test, stands.
set -u
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
"$@" 2> "$errors"
status=$?
cat "$errors" >&2
if [[ $status -ne 0 ]] && grep -q "Tracer caught signal" "$errors" &&
   ! grep -q "ERROR: LeakSanitizer: detected memory leaks" "$errors"; then
  echo "run-test: LeakSanitizer's tracer crashed after the test; running it again without the leak check." >&2
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$@"
  exit $?
fi
exit $status
