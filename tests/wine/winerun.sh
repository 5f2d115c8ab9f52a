#!/usr/bin/env bash
# CTest's emulator for Windows programs: runs one under Wine in the test prefix, with a time
# limit (KELTRA_TEST_TIMEOUT seconds), and gives its verdict:
#  - a hang, a crash, or a GoogleTest program that stops before its summary fails;
#  - a GoogleTest program that runs no test fails (a filter or a build that lost the tests);
#  - a program that is not a GoogleTest program fails unless it is marked as one judged by
#    its exit status alone: winerun.sh --plain PROGRAM [ARGS] (benchmarks, replay programs).
set -u
here=$(cd "$(dirname "$0")" && pwd)
plain=0
if [ "${1:-}" = --plain ]; then plain=1; shift; fi
exe=$1; shift
name=$(basename "$exe")
if [ -z "${WINEPREFIX:-}" ]; then
  WINEPREFIX=$(cd "$(dirname "$exe")/.." && pwd)/wineprefix
fi
export WINEPREFIX WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -e "$WINEPREFIX/.keltra-ready" ]; then
  ( flock 9; [ -e "$WINEPREFIX/.keltra-ready" ] || "$here/prefix.sh" "$WINEPREFIX" ) 9>"$WINEPREFIX.lock"
  [ -e "$WINEPREFIX/.keltra-ready" ] || { echo "winerun: no Wine prefix in $WINEPREFIX" >&2; exit 1; }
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
  echo "winerun: $name did not finish within ${limit}s" >&2
  exit 124
fi
# Wine does not always pass a crashed program's status on: read what it printed as well.
if grep -q -E '^wine: Unhandled|Unhandled exception:' "$out"; then
  echo "winerun: $name crashed" >&2
  exit 3
fi
[ $plain -eq 1 ] && exit $rc
for a in "$@"; do
  case "$a" in --gtest_list_tests|--help|-h) exit $rc ;; esac
done
# "[==========] Running N tests from M test suites."
started=$(sed -n 's/^\[==========\] Running \([0-9][0-9]*\) tests\{0,1\} from.*/\1/p' "$out" | head -n 1)
if [ -z "$started" ]; then
  echo "winerun: $name is not a GoogleTest program" >&2
  echo "winerun: (a program judged by its exit status alone runs as: winerun.sh --plain $name)" >&2
  exit 5
fi
if [ "$started" -eq 0 ]; then
  echo "winerun: $name ran no tests" >&2
  exit 5
fi
# A test program that started its tests must also have finished them. Not anchored: a peer
# process sharing the output may have written into the summary's line.
if ! grep -q '\[  PASSED  \] [0-9]' "$out"; then
  echo "winerun: $name did not finish its tests" >&2
  [ $rc -eq 0 ] && rc=4
fi
exit $rc
