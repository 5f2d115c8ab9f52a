#!/usr/bin/env bash
# Configures and builds both trees: build/native (host, with ASan+UBSan) and build/win
# (mingw-w64, for Windows and Wine). Extra arguments go to both builds.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${KELTRA_JOBS:-$(nproc)}
sanitize=${KELTRA_SANITIZE:-ON}
cmake -S "$root" -B "$root/build/native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DKELTRA_SANITIZE="$sanitize" >/dev/null
cmake -S "$root" -B "$root/build/win" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DKELTRA_NATIVE_BIN="$root/build/native/bin" \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build "$root/build/native" -j "$jobs" "$@"
cmake --build "$root/build/win" -j "$jobs" "$@"
