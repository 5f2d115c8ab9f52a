#!/usr/bin/env bash
# prefix.sh DIR: make DIR a fresh, initialised Wine prefix for Keltra's tests and runs.
#  - no install dialogs (mscoree, mshtml off), no crash dialog and no debugger;
#  - COM1..COM9 are mapped through HKLM\Software\Wine\Ports to DIR/ports/comN, links that a
#    test (or the run command) points at one end of a pseudo-terminal. A hand-made dosdevices
#    link would be replaced by the host's ttyS* at boot, so the registry is the only safe way.
#  - Wine's Marlett font is copied in, so the symbols it draws (caption buttons, scroll arrows,
#    menu checks) show as symbols and not as letters;
#  - windows are not handed to a window manager (X11 Driver "Managed"="N"): there is none on
#    the virtual display, and Wine would wait up to 2 s at each window's destruction for one
#    to withdraw it;
#  - Modem-line calls (SetCommState with DTR, GetCommModemStatus, EscapeCommFunction) fail on a
#    pty with error 50 (ERROR_NOT_SUPPORTED); callers treat them as optional.
set -eu
dir=$1
export WINEPREFIX=$dir WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
rm -rf "$dir"
mkdir -p "$dir/ports"
wine wineboot -u >/dev/null 2>&1 || true
wineserver -w
regfile=$dir/keltra-init.reg
{
  printf 'REGEDIT4\r\n\r\n'
  printf '[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]\r\n"ShowCrashDialog"=dword:00000000\r\n\r\n'
  # No debugger on a crash: an empty debugger command, started without asking, starts
  # nothing, so the process ends at once with its exception code and Wine's "Unhandled"
  # line, which fails the test. (Without the value Wine starts its own debugger.)
  printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\AeDebug]\r\n"Debugger"=""\r\n"Auto"="1"\r\n\r\n'
  printf '[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n"Managed"="N"\r\n\r\n'
  printf '[HKEY_LOCAL_MACHINE\\Software\\Wine\\Ports]\r\n'
  for n in 1 2 3 4 5 6 7 8 9; do
    printf '"COM%d"="%s"\r\n' "$n" "$dir/ports/com$n"
  done
  printf '\r\n'
} > "$regfile"
wine regedit /S "$(winepath -w "$regfile" 2>/dev/null)" >/dev/null 2>&1
wineserver -k 2>/dev/null || true
wineserver -w
# Boot once more so mountmgr lays the COM links from the key.
wine wineboot >/dev/null 2>&1 || true
wineserver -w
# The symbol font of caption buttons, scroll arrows and menu checks (from fonts-wine).
marlett=/usr/share/wine/fonts/marlett.ttf
if [ -f "$marlett" ]; then cp "$marlett" "$dir/drive_c/windows/Fonts/"; fi
touch "$dir/.keltra-ready"
