#!/usr/bin/env bash
# Checks the linked kernel image: native subsystem, imports from the kernel and the HAL only,
# a message table (English) holding the driver's event-log texts.
set -u
sys=$1
objdump=$(command -v x86_64-w64-mingw32-objdump || command -v objdump)
strings=$(command -v x86_64-w64-mingw32-strings || command -v strings)
fail() { echo "check_image: $*"; exit 1; }
[ -f "$sys" ] || fail "no image at $sys"
dump=$("$objdump" -p "$sys") || fail "objdump failed"

grep -Eq '^Subsystem[[:space:]]+00000001' <<<"$dump" || fail "subsystem is not native"
grep -Eq '^Magic[[:space:]]+020b' <<<"$dump" || fail "not a PE32+ (x86-64) image"

dlls=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$dump" | tr 'A-Z' 'a-z' | sort -u)
grep -qx 'ntoskrnl.exe' <<<"$dlls" || fail "no imports from ntoskrnl.exe"
others=$(grep -vx -e 'ntoskrnl.exe' -e 'hal.dll' <<<"$dlls")
[ -z "$others" ] || fail "imports from other modules: $others"

rsrc=$(sed -n '/The .rsrc Resource Directory section/,$p' <<<"$dump")
grep -Eq 'Entry: ID: 0x00000b,' <<<"$rsrc" || fail "no message table resource"
grep -Eq 'Entry: ID: 0x000409,' <<<"$rsrc" || fail "message table is not in language 1033"

texts=$("$strings" -e l "$sys")
for t in "The Pci7470 driver has started successfully." \
         "The Pci7470 driver was unable to connnect to the assigned interrupt line." \
         "The Pci7470 driver was unable to find a supported device and was unloaded."; do
    grep -qF "$t" <<<"$texts" || fail "message text missing: $t"
done
echo "check_image: $sys is a native x86-64 kernel image with its message table"
