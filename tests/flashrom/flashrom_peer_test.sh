#!/usr/bin/env bash
# flashrom (Debian package) against the JEDEC chip model through serprog_flash on loopback:
# each part is found by its name, none when absent, a random image written with -w verifies,
# and flashrom reads back what the program's own FLASH code programmed.
set -u
server=$1
work=$(mktemp -d)
pid=""
stop() { [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; pid=""; }
trap 'stop; rm -rf "$work"' EXIT
fail=0
check() { # name, condition result
  if [ "$2" -eq 0 ]; then echo "ok: $1"; else echo "FAILED: $1"; fail=1; fi
}
if ! command -v flashrom >/dev/null; then
  echo "FAILED: flashrom is not installed (scripts/deps.sh installs it)"
  exit 1
fi
start() { # chip [extra args]
  "$server" --chip "$@" >"$work/port" 2>"$work/server.err" &
  pid=$!
  for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
  port=$(head -1 "$work/port")
}
run() { timeout 300 flashrom -p "serprog:ip=127.0.0.1:$port" "$@" >"$work/out" 2>&1; }

for row in "am29f040 AMD Am29F040B" "am29lv040b AMD Am29LV040B" "at49lv040 Atmel AT49F040"; do
  set -- $row
  start "$1"
  run
  grep -q "Found $2 flash chip \"$3\" (512 kB, Parallel)" "$work/out"
  check "probe finds $3" $?
  stop
done
start absent
run
grep -q "No EEPROM/flash device found" "$work/out" && ! grep -q "Found .* flash chip" "$work/out"
check "probe finds nothing when absent" $?
stop

head -c 524288 /dev/urandom >"$work/random.bin"
# About a minute: every byte's program and status polls are round trips.
start am29f040
run -c Am29F040B -w "$work/random.bin"
tail -1 "$work/out" | grep -q "VERIFIED"
check "-w of a random image ends VERIFIED" $?
stop

# The program's code programs a 192 KB image at offset 0 (the rest stays erased); flashrom
# reads the whole part back.
head -c 196608 /dev/urandom >"$work/keltra.bin"
start am29f040 --keltra "$work/keltra.bin"
run -c Am29F040B -r "$work/back.bin"
cmp -s -n 196608 "$work/keltra.bin" "$work/back.bin" &&
  [ "$(tail -c +196609 "$work/back.bin" | tr -d '\377' | wc -c)" -eq 0 ]
check "flashrom reads back what the program's FLASH code programmed" $?
stop
exit $fail
