#!/usr/bin/env bash
# Builds Keltra and starts it under Wine on the simulated bus of VEK boards.
#   scripts/run.sh                  the program in a window on your display
#   scripts/run.sh --serial [BOARD] also a simulated monitor on COM1 (BOARD: iop730, 7440, 7420)
#   scripts/run.sh --no-build       starts what is built, without checking packages or building
# Without a display (no DISPLAY set) it runs on a virtual one, saves a screenshot and says where.
# The Wine prefix is ~/.local/share/keltra/wineprefix; KELTRA_WINEPREFIX=DIR chooses another.
# Wine's own messages go to build/artifacts/keltra-run.log (KELTRA_ARTIFACTS: another folder),
# not to the terminal.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
serial_board=""
build=1
while [ $# -gt 0 ]; do
  case "$1" in
    --serial) serial_board=${2:-iop730}; [ $# -gt 1 ] && shift ;;
    --no-build) build=0 ;;
    -h|--help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) echo "run: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done

if [ $build -eq 1 ]; then
  "$root/scripts/deps.sh" || exit 1
  "$root/scripts/build.sh" || exit 1
fi

export WINEPREFIX=${KELTRA_WINEPREFIX:-$HOME/.local/share/keltra/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -e "$WINEPREFIX/.keltra-ready" ]; then
  echo "run: preparing the Wine prefix $WINEPREFIX (once)"
  mkdir -p "$(dirname "$WINEPREFIX")"
  "$root/tests/wine/prefix.sh" "$WINEPREFIX" || exit 1
fi

# Start Wine's server here with its output off the terminal: once it has opened a serial line,
# a hang-up of that line makes it print its whole state.
wineserver -p1 </dev/null >/dev/null 2>&1
# Wine and the processes it starts beside the program (explorer, services, device hosts) print
# notes of their own that WINEDEBUG does not silence ("Read access denied for device ..."):
# the program is a window program, so all it prints goes to the log.
artifacts=${KELTRA_ARTIFACTS:-$root/build/artifacts}
mkdir -p "$artifacts"
log=$artifacts/keltra-run.log
: >"$log"

pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  [ -n "${XVFB_PID:-}" ] && { wineserver -k 2>/dev/null; kill "$XVFB_PID" 2>/dev/null; }
}
trap cleanup EXIT

if [ -n "$serial_board" ]; then
  monitor=$root/build/native/bin/keltra-monitor
  if [ ! -x "$monitor" ]; then
    echo "run: the simulated monitor is not built ($monitor)" >&2
    exit 1
  fi
  rm -f "$WINEPREFIX/ports/monitor1.pid"
  "$monitor" --link "$WINEPREFIX/ports/com1" --board "$serial_board" \
    --pid-file "$WINEPREFIX/ports/monitor1.pid" &
  pids+=($!)
  # Until the link is in place Wine would open a COM1 of its own.
  for _ in $(seq 100); do [ -s "$WINEPREFIX/ports/monitor1.pid" ] && break; sleep 0.05; done
  [ -s "$WINEPREFIX/ports/monitor1.pid" ] || { echo "run: the simulated monitor did not start" >&2; exit 1; }
  echo "run: simulated $serial_board monitor on COM1 (Connect to IOP, or Select an Option, at any baud rate)"
fi

exe=$root/build/win/bin/Keltra.exe
[ -f "$exe" ] || { echo "run: Keltra is not built ($exe)" >&2; exit 1; }
echo "run: Wine's own messages go to $log"
if [ -n "${DISPLAY:-}" ]; then
  wine "$exe" </dev/null >>"$log" 2>&1
  rc=$?
  [ $rc -eq 0 ] || echo "run: Keltra under Wine ended with status $rc (see $log)" >&2
  exit $rc
fi

source "$root/scripts/xvfb.sh"
xvfb_start || { echo "run: no display and no virtual display could be started" >&2; exit 1; }
shot=$artifacts/keltra-run.png
wine "$exe" </dev/null >>"$log" 2>&1 &
pids+=($!)
sleep "${KELTRA_RUN_SECONDS:-8}"
import -window root "$shot" 2>/dev/null
# No window manager draws title bars on a virtual display: name the program's windows instead.
if command -v xwininfo >/dev/null; then
  xwininfo -root -tree 2>/dev/null | sed -n 's/^ *0x[0-9a-f]* "\(.*\)": ("keltra.exe".*/run: window "\1"/p' | grep -v "Default IME"
fi
echo "run: no display here, so Keltra ran on a virtual display ($DISPLAY); screenshot: $shot"
