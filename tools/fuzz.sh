#!/usr/bin/env bash
# Fuzzes the media layer's open-and-decode path for SECONDS (default 60) on
# JOBS parallel workers (default 1): builds the libFuzzer target with clang,
# AddressSanitizer and UndefinedBehaviorSanitizer into build-fuzz/ (or
# $MORVANE_FUZZ_BUILD), starts from tests/fuzz/corpus and grown/ and grows a
# working corpus in the build folder. An input that breaks something is
# written to build-fuzz/findings/; once its fault is fixed, copy it to
# tests/fuzz/findings/, which the fuzz.corpus test runs in every build. To
# keep what a run reached, merge it into grown/:
#   build-fuzz/wave_fuzzer -merge=1 tests/fuzz/grown build-fuzz/fuzz-corpus
# For example, twenty minutes on eight cores: tools/fuzz.sh 1200 8
# (MORVANE_BUILD_JOBS bounds the build's parallelism on a shared machine).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
jobs=${2:-1}
build=${MORVANE_FUZZ_BUILD:-$top/build-fuzz}

CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMORVANE_FUZZ=ON -DMORVANE_SANITIZE=ON -DMORVANE_BENCH=OFF \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build "$build" --target wave_fuzzer --parallel "${MORVANE_BUILD_JOBS:-$(nproc)}"

mkdir -p "$build/fuzz-corpus" "$build/findings"
export SDL_AUDIODRIVER=dummy
source "$top/tools/sanitizer/options.sh"
cd "$build"
# With -fork, libFuzzer starts its workers through a shell command line that
# it does not quote: every path it is given is relative to the build folder,
# so that a space in the clone's path (as in "/home/ann/My Projects") stays
# out of it.
relative() { realpath --relative-to=. "$1"; }
# findings/ exists once the first finding has been fixed and kept.
inputs=()
for folder in corpus grown findings; do
  [[ -d "$top/tests/fuzz/$folder" ]] && inputs+=("$(relative "$top/tests/fuzz/$folder")")
done
# -fork keeps going past a finding and gives each worker its own process.
# Each input has a budget: the slowest lawful one (a file of 1 Hz, converted
# until the target stops it) takes under half a second and 200 MB with the
# sanitizers, so an input over 5 s or 512 MB (a single allocation over it
# included) is a fault, kept in findings/ as timeout-* or oom-*. The memory
# AddressSanitizer holds back from reuse is kept small: at its default of
# 256 MB a worker's resident memory reached the budget after a few thousand
# lawful inputs (550 MB after 12,000 inputs of the corpus, against 107 MB
# with 8 MB held back), and jobs were reported out of memory on inputs that
# take 60 MB alone, or on none.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=8:thread_local_quarantine_size_kb=64"
exec ./wave_fuzzer -fork="$jobs" -ignore_crashes=1 -use_value_profile=1 -max_total_time="$seconds" -timeout=5 -rss_limit_mb=512 \
  -dict="$(relative "$top/tests/fuzz/wave.dict")" -artifact_prefix=findings/ \
  fuzz-corpus "${inputs[@]}"
