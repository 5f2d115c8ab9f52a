#!/usr/bin/env bash
# CTest's emulator for Windows programs: runs one under Wine in the test prefix, with a time
# limit. A crash or a hang ends with a non-zero status, so it fails the test.
set -u
here=$(cd "$(dirname "$0")" && pwd)
exe=$1; shift
if [ -z "${WINEPREFIX:-}" ]; then
  WINEPREFIX=$(cd "$(dirname "$exe")/.." && pwd)/wineprefix
fi
export WINEPREFIX WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -e "$WINEPREFIX/.keltra-ready" ]; then
  ( flock 9; [ -e "$WINEPREFIX/.keltra-ready" ] || "$here/prefix.sh" "$WINEPREFIX" ) 9>"$WINEPREFIX.lock"
fi
limit=${KELTRA_TEST_TIMEOUT:-120}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
# Output goes to a file, not a pipe: a wineserver started by this run inherits the descriptor
# and would hold a pipe open after the program has ended.
timeout -k 5 "$limit" wine "$exe" "$@" >"$out" 2>&1 </dev/null
rc=$?
cat "$out"
if [ $rc -eq 124 ] || [ $rc -eq 137 ]; then
  echo "winerun: $(basename "$exe") did not finish within ${limit}s" >&2
  exit 124
fi
# Wine does not always pass a crashed program's status on: read what it printed as well.
if grep -q -E '^wine: Unhandled|Unhandled exception:' "$out"; then
  echo "winerun: $(basename "$exe") crashed" >&2
  exit 3
fi
# A test program that started its tests must also have finished them.
if grep -q '^\[==========\] Running' "$out" && ! grep -q '^\[  PASSED  \]' "$out"; then
  [ $rc -eq 0 ] && rc=4
  echo "winerun: $(basename "$exe") did not finish its tests" >&2
fi
exit $rc
