#!/usr/bin/env bash
# Builds Keltra and starts it under Wine on the simulated bus of VEK boards.
#   scripts/run.sh                  the program in a window on your display
#   scripts/run.sh --serial [BOARD] also a simulated monitor on COM1 (BOARD: iop730, 7440, 7420)
# Without a display (no DISPLAY set) it runs on a virtual one, saves a screenshot and says where.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
serial_board=""
while [ $# -gt 0 ]; do
  case "$1" in
    --serial) serial_board=${2:-iop730}; [ $# -gt 1 ] && shift ;;
    -h|--help) sed -n '2,6p' "$0"; exit 0 ;;
    *) echo "run: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done

"$root/scripts/deps.sh" || exit 1
"$root/scripts/build.sh" || exit 1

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
if [ -n "${DISPLAY:-}" ]; then
  wine "$exe"
  exit $?
fi

source "$root/scripts/xvfb.sh"
xvfb_start || { echo "run: no display and no virtual display could be started" >&2; exit 1; }
mkdir -p "$root/build/artifacts"
shot=$root/build/artifacts/keltra-run.png
wine "$exe" &
pids+=($!)
sleep "${KELTRA_RUN_SECONDS:-8}"
import -window root "$shot" 2>/dev/null
# No window manager draws title bars on a virtual display: name the program's windows instead.
if command -v xwininfo >/dev/null; then
  xwininfo -root -tree 2>/dev/null | sed -n 's/^ *0x[0-9a-f]* "\(.*\)": ("keltra.exe".*/run: window "\1"/p' | grep -v "Default IME"
fi
echo "run: no display here, so Keltra ran on a virtual display ($DISPLAY); screenshot: $shot"
