#!/usr/bin/env bash
# Sets everything up, builds, and runs every test: first the normal build
# (build/), then the same tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-sanitize/). MORVANE_SANITIZE=0 skips the
# second pass.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup.sh" run test windows
jobs=$(nproc)

# Both named, since tools/run-samples.sh may have made build/ without them.
MORVANE_BUILD=$top/build "$top/tools/build.sh" -DMORVANE_TESTS=ON -DMORVANE_BENCH=ON
ctest --test-dir "$top/build" --output-on-failure --parallel "$jobs" --timeout 600

if [[ "${MORVANE_SANITIZE:-1}" != 0 ]]; then
  source "$top/tools/sanitizer/options.sh"
  MORVANE_BUILD=$top/build-sanitize "$top/tools/build.sh" -DMORVANE_TESTS=ON -DMORVANE_SANITIZE=ON -DMORVANE_BENCH=OFF
  ctest --test-dir "$top/build-sanitize" --output-on-failure --parallel "$jobs" --timeout 900
fi
