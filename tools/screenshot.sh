#!/usr/bin/env bash
# Starts morvane in samples/ under a private Xvfb and writes a picture of its
# window to build/morvane.png; for machines without a display.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${MORVANE_BUILD:-$top/build}
"$top/tools/setup.sh" run screenshot
MORVANE_BUILD=$build "$top/tools/build.sh" -DMORVANE_TESTS=OFF -DMORVANE_BENCH=OFF
"$build/make_samples" "$top/samples"
display=:$((100 + RANDOM % 400))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$program" "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X${display#:} ]] && break; sleep 0.1; done
(cd "$top/samples" && DISPLAY=$display exec "$build/morvane") &
program=$!
DISPLAY=$display "$build/grab_window" "Morvane 2.1" "$build/morvane.png" 10
echo "Wrote $build/morvane.png"
