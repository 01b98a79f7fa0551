#!/usr/bin/env bash
# Sets everything up, builds, and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup.sh"
MORVANE_BUILD=$top/build "$top/tools/build.sh" -DMORVANE_TESTS=ON
ctest --test-dir "$top/build" --output-on-failure --parallel "$(nproc)" --timeout 600
