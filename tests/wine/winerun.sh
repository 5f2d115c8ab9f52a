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
timeout -k 5 "$limit" wine "$exe" "$@"
rc=$?
if [ $rc -eq 124 ] || [ $rc -eq 137 ]; then
  echo "winerun: $(basename "$exe") did not finish within ${limit}s" >&2
  exit 124
fi
exit $rc
