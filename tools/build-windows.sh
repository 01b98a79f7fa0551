#!/usr/bin/env bash
# Builds morvane.exe for 32-bit Windows into build-win32/ (or
# $MORVANE_WIN32_BUILD), with its help file beside it, passing on extra CMake
# arguments. Needs the cross compiler of tools/setup.sh.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${MORVANE_WIN32_BUILD:-$top/build-win32}
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-i686.cmake" "$@" >/dev/null
cmake --build "$build" --parallel "${MORVANE_JOBS:-$(nproc)}"
