#!/usr/bin/env bash
# README's two commands one after the other, in either order, on one build
# folder: tools/run-samples.sh, then tools/test-all.sh, then run-samples.sh
# again. The scripts run on a small stand-in project (the same options, a
# test, a benchmark, a sample maker), with the package set-up and the
# sanitizer pass left out, so that what each leaves in build/ is seen in
# seconds: test-all.sh builds the tests and the benchmarks whatever ran
# before it, and run-samples.sh takes neither away from a build folder that
# has them.
set -euo pipefail
source=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

top="$scratch/a clone é"
mkdir -p "$top/tools"
cp "$source/tools/run-samples.sh" "$source/tools/test-all.sh" "$source/tools/build.sh" "$top/tools/"
printf '#!/bin/sh\nexit 0\n' >"$top/tools/setup.sh"
chmod +x "$top/tools/"*.sh
cat >"$top/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(standin NONE)
option(MORVANE_TESTS "" ON)
option(MORVANE_BENCH "" ON)
set(tool "#!/bin/sh\nmkdir -p \"$1\" && touch \"$1/sample.wav\"\n")
file(CONFIGURE OUTPUT make_samples CONTENT "${tool}")
file(CHMOD ${CMAKE_BINARY_DIR}/make_samples PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
add_custom_target(program ALL COMMAND ${CMAKE_COMMAND} -E touch morvane)
if(MORVANE_TESTS)
  enable_testing()
  add_test(NAME standin.test COMMAND true)
endif()
if(MORVANE_BENCH)
  add_custom_target(bench ALL COMMAND ${CMAKE_COMMAND} -E touch bench_listing)
endif()
EOF
build=$top/build
tests() { ctest --test-dir "$build" -N | sed -n 's/^Total Tests: //p'; }
run_samples() {
  (unset DISPLAY WAYLAND_DISPLAY; bash "$top/tools/run-samples.sh" >"$scratch/run.log" 2>&1) || true
  grep -q "No display here" "$scratch/run.log" || fail "run-samples.sh did not get to the program: $(cat "$scratch/run.log")"
}

run_samples
[[ -f "$build/morvane" && -f "$top/samples/sample.wav" ]] || fail "run-samples.sh built no program or made no samples"
[[ "$(tests)" == 0 ]] || fail "run-samples.sh in a new build folder built tests"

MORVANE_SANITIZE=0 bash "$top/tools/test-all.sh" >"$scratch/test.log" 2>&1 || fail "test-all.sh failed: $(cat "$scratch/test.log")"
[[ "$(tests)" == 1 ]] || fail "test-all.sh after run-samples.sh left $(tests) tests in build/"
[[ -f "$build/bench_listing" ]] || fail "test-all.sh after run-samples.sh built no benchmarks"

rm "$build/bench_listing"
run_samples
[[ "$(tests)" == 1 ]] || fail "run-samples.sh took the tests away from test-all.sh's build folder"
[[ -f "$build/bench_listing" ]] || fail "run-samples.sh took the benchmarks away from test-all.sh's build folder"
echo "run-samples.sh and test-all.sh share build/"
