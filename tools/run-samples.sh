#!/usr/bin/env bash
# Sets everything up, builds, and runs morvane in samples/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup.sh" run
MORVANE_BUILD=$top/build "$top/tools/build.sh" -DMORVANE_TESTS=OFF -DMORVANE_BENCH=OFF
"$top/build/make_samples" "$top/samples"
cd "$top/samples"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No display here: to see morvane anyway, run tools/screenshot.sh, which starts it under Xvfb and writes build/morvane.png."
  exit 1
fi
exec "$top/build/morvane"
