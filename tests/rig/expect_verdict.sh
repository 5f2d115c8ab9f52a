#!/usr/bin/env bash
# expect_verdict.sh [--without TEXT] STATUS LINE COMMAND...: passes when COMMAND (the Wine
# runner on a misbehaving program) ends with STATUS and prints LINE, the runner's verdict, as a
# whole line, and (--without) nowhere prints TEXT. Any other end, a missing program or Wine not
# starting included, fails.
set -u
without=""
if [ "$1" = --without ]; then without=$2; shift 2; fi
want_rc=$1 line=$2
shift 2
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$@" >"$log" 2>&1
rc=$?
cat "$log"
if [ $rc -ne "$want_rc" ]; then
  echo "expect_verdict: ended with status $rc, not $want_rc" >&2
  exit 1
fi
if ! grep -q -x -F "$line" "$log"; then
  echo "expect_verdict: no line \"$line\"" >&2
  exit 1
fi
if [ -n "$without" ] && grep -q -F "$without" "$log"; then
  echo "expect_verdict: the output holds \"$without\"" >&2
  exit 1
fi
echo "expect_verdict: status $rc and \"$line\", as expected"
