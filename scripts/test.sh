#!/usr/bin/env bash
# Builds everything and runs every test: native tests directly, Windows tests under Wine in a
# throw-away prefix, GUI tests on a virtual display started and stopped here.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" || exit 1
"$root/scripts/build.sh" || exit 1
jobs=${KELTRA_JOBS:-$(nproc)}

export WINEPREFIX=$root/build/win/wineprefix
echo "test: preparing a fresh Wine prefix in $WINEPREFIX"
"$root/tests/wine/prefix.sh" "$WINEPREFIX" || { echo "test: Wine prefix set-up failed"; exit 1; }

# One wineserver for the whole run, so no test's process starts one that outlives it.
wineserver -p </dev/null >/dev/null 2>&1

source "$root/scripts/xvfb.sh"
xvfb_start || { echo "test: no virtual display"; exit 1; }
cleanup() { WINEPREFIX=$WINEPREFIX wineserver -k 2>/dev/null; xvfb_stop; }
trap cleanup EXIT

mkdir -p "$root/build/artifacts"
export KELTRA_ARTIFACTS=$root/build/artifacts
status=0
ctest --test-dir "$root/build/native" -j "$jobs" --output-on-failure "$@" || status=1
ctest --test-dir "$root/build/win" -j "$jobs" --output-on-failure "$@" || status=1
[ $status -eq 0 ] && echo "test: all passed" || echo "test: FAILED"
exit $status
