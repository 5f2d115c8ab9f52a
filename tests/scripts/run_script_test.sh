#!/usr/bin/env bash
# Checks of scripts/run.sh that need no real Wine: its help text, and that Wine's own messages
# stay off the terminal (a stand-in wine prints such messages, as Wine and its side processes do).
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

help=$("$root/scripts/run.sh" --help 2>&1) || fail "--help ended with an error"
grep -q '^Builds Keltra' <<<"$help" || fail "--help does not start with what the command does"
grep -q -E '^set |^root=|^#' <<<"$help" && fail "--help prints script lines: $help"
grep -q -F '~/.local/share/keltra/wineprefix' <<<"$help" || fail "--help does not name the prefix"
grep -q 'KELTRA_WINEPREFIX' <<<"$help" || fail "--help does not say how to choose another prefix"

mkdir -p "$tmp/bin" "$tmp/prefix"
touch "$tmp/prefix/.keltra-ready"
cat >"$tmp/bin/wine" <<'STUB'
#!/usr/bin/env bash
echo "WINEDEBUG=${WINEDEBUG:-}" >>"$STUB_SEEN"
echo "0024:fixme:ntdll:stub note of Wine itself"
echo "Read access denied for device L\"\\??\\Z:\\\", FS volume label and serial are not available." >&2
exit 0
STUB
cat >"$tmp/bin/wineserver" <<'STUB'
#!/usr/bin/env bash
echo "wineserver: state of the server" >&2
exit 0
STUB
chmod +x "$tmp/bin/wine" "$tmp/bin/wineserver"
out=$(PATH="$tmp/bin:$PATH" STUB_SEEN="$tmp/seen" KELTRA_WINEPREFIX="$tmp/prefix" \
      KELTRA_ARTIFACTS="$tmp/artifacts" DISPLAY=:keltra-test WINEDEBUG= \
      "$root/scripts/run.sh" --no-build 2>&1)
rc=$?
echo "$out"
[ $rc -eq 0 ] || fail "run.sh ended with status $rc"
grep -q -v '^run: ' <<<"$out" && fail "the terminal shows lines that are not the run command's own"
grep -q -F 'Read access denied' "$tmp/artifacts/keltra-run.log" 2>/dev/null ||
  fail "Wine's messages are not in the log"
grep -q -x 'WINEDEBUG=-all' "$tmp/seen" 2>/dev/null || fail "Wine did not run with WINEDEBUG=-all"
[ $failed -eq 0 ] && echo "run_script_test: passed"
exit $failed
