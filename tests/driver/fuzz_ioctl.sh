#!/usr/bin/env bash
# Builds the I/O-control fuzz entry point with libFuzzer (clang, ASan+UBSan) and runs it.
# Usage: tests/driver/fuzz_ioctl.sh [seconds] [extra libFuzzer options]
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-300}
shift || true
out=${KELTRA_FUZZ_DIR:-$root/build/fuzz}
mkdir -p "$out/corpus"
cp -n "$root"/tests/driver/fuzz_corpus/* "$out/corpus/" 2>/dev/null || true
clang++ -std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -DKELTRA_KERNEL_NATIVE -I"$root/driver" -I"$root/driver/klayer" -I"$root/sim/7470" \
    -I"$root/sim" -I"$root/tests/driver" "$root"/driver/*.cpp "$root"/driver/klayer/*.cpp \
    "$root/sim/7470/chip7470.cpp" "$root/sim/Eeprom.cpp" "$root/sim/Microwire.cpp" \
    "$root/tests/driver/board.cpp" "$root/tests/driver/eeprom_port.cpp" \
    "$root/tests/driver/fuzz_ioctl.cpp" -o "$out/fuzz_ioctl"
cd "$out"
exec ./fuzz_ioctl -max_total_time="$seconds" -max_len=4096 -timeout=10 "$@" corpus
