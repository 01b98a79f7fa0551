#!/usr/bin/env bash
# Sets everything up, builds, and runs morvane in samples/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup.sh" run
# A new build folder gets the program alone; one that is there already, as
# tools/test-all.sh left it, keeps its tests and benchmarks.
options=()
[[ -f "$top/build/CMakeCache.txt" ]] || options=(-DMORVANE_TESTS=OFF -DMORVANE_BENCH=OFF)
MORVANE_BUILD=$top/build "$top/tools/build.sh" "${options[@]}"
"$top/build/make_samples" "$top/samples"
cd "$top/samples"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No display here: to see morvane anyway, run tools/screenshot.sh, which starts it under Xvfb and writes build/morvane.png."
  exit 1
fi
exec "$top/build/morvane"
