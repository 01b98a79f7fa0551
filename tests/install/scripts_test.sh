#!/usr/bin/env bash
# README's two commands one after the other, in either order, on one build
# folder: tools/run-samples.sh, then tools/test-all.sh, then run-samples.sh
# again. The scripts run on a small stand-in project (the same options, a
# test, a benchmark, a sample maker, a sanitized test program), with the
# package set-up left out, so that what each leaves in build/ is seen in
# seconds: test-all.sh builds the tests and the benchmarks whatever ran
# before it, and its sanitized tests run in a clone whose path holds a space;
# run-samples.sh takes neither tests nor benchmarks away from a build folder
# that has them; fuzz.sh's workers run there too.
set -euo pipefail
source=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

top="$scratch/a clone é"
mkdir -p "$top/tools"
cp "$source/tools/run-samples.sh" "$source/tools/test-all.sh" "$source/tools/build.sh" "$source/tools/fuzz.sh" "$top/tools/"
cp -r "$source/tools/sanitizer" "$top/tools/"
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
option(MORVANE_SANITIZE "" OFF)
if(MORVANE_SANITIZE)
  enable_language(C)
  file(WRITE ${CMAKE_BINARY_DIR}/sanitized.c "int main(void) { return 0; }\n")
  add_executable(sanitized ${CMAKE_BINARY_DIR}/sanitized.c)
  target_compile_options(sanitized PRIVATE -fsanitize=address,undefined)
  target_link_options(sanitized PRIVATE -fsanitize=address,undefined)
  add_test(NAME standin.sanitized COMMAND sanitized)
endif()
option(MORVANE_FUZZ "" OFF)
if(MORVANE_FUZZ)
  set(target "#include <stddef.h>\n#include <stdint.h>\n")
  string(APPEND target "int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { (void)data; (void)size; return 0; }\n")
  file(WRITE ${CMAKE_BINARY_DIR}/fuzz.c "${target}")
  add_executable(wave_fuzzer ${CMAKE_BINARY_DIR}/fuzz.c)
  target_link_options(wave_fuzzer PRIVATE -fsanitize=fuzzer)
endif()
EOF
mkdir -p "$top/tests/fuzz/corpus"
printf 'RIFF\0\0\0\0WAVE' >"$top/tests/fuzz/corpus/seed"
printf '"RIFF"\n"WAVE"\n' >"$top/tests/fuzz/wave.dict"
build=$top/build
tests() { ctest --test-dir "$build" -N | sed -n 's/^Total Tests: //p'; }
run_samples() {
  (unset DISPLAY WAYLAND_DISPLAY; bash "$top/tools/run-samples.sh" >"$scratch/run.log" 2>&1) || true
  grep -q "No display here" "$scratch/run.log" || fail "run-samples.sh did not get to the program: $(cat "$scratch/run.log")"
}

run_samples
[[ -f "$build/morvane" && -f "$top/samples/sample.wav" ]] || fail "run-samples.sh built no program or made no samples"
[[ "$(tests)" == 0 ]] || fail "run-samples.sh in a new build folder built tests"

bash "$top/tools/test-all.sh" >"$scratch/test.log" 2>&1 || fail "test-all.sh failed: $(tail -20 "$scratch/test.log")"
grep -q "standin.sanitized .*Passed" "$scratch/test.log" || fail "test-all.sh ran no sanitized test: $(tail -20 "$scratch/test.log")"
[[ "$(tests)" == 1 ]] || fail "test-all.sh after run-samples.sh left $(tests) tests in build/"
[[ -f "$build/bench_listing" ]] || fail "test-all.sh after run-samples.sh built no benchmarks"

rm "$build/bench_listing"
run_samples
[[ "$(tests)" == 1 ]] || fail "run-samples.sh took the tests away from test-all.sh's build folder"
[[ -f "$build/bench_listing" ]] || fail "run-samples.sh took the benchmarks away from test-all.sh's build folder"

# fuzz.sh's workers, started by libFuzzer through a shell, find their corpus
# and dictionary in the clone whose path holds a space.
if command -v clang >/dev/null; then
  bash "$top/tools/fuzz.sh" 2 2 >"$scratch/fuzz.log" 2>&1 || fail "fuzz.sh failed: $(grep -v '^\[' "$scratch/fuzz.log" | tail -5)"
  grep -q "oom/timeout/crash: 0/0/0" "$scratch/fuzz.log" || fail "fuzz.sh's workers failed: $(grep -v '^\[' "$scratch/fuzz.log" | tail -5)"
else
  echo "(no clang here: fuzz.sh is not tried)"
fi
echo "run-samples.sh, test-all.sh and fuzz.sh work in a clone with a space in its path"
