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
# A tree that runs no test fails. With a selection (ctest's -R, -L...) a tree that holds none
# of the selected tests is left out, but at least one test must run.
status=0 ran=0
for tree in native win; do
  dir=$root/build/$tree
  if [ $# -gt 0 ] && ctest --test-dir "$dir" -N "$@" 2>/dev/null | grep -q '^Total Tests: 0$'; then
    echo "test: build/$tree holds none of the selected tests"
    continue
  fi
  ran=1
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --no-tests=error "$@" || status=1
done
[ $ran -eq 1 ] || { echo "test: no test selected"; status=1; }
[ $status -eq 0 ] && echo "test: all passed" || echo "test: FAILED"
exit $status
