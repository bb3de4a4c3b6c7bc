#!/usr/bin/env bash
# fuzz.sh SOURCE_DIR FUZZER BUILD_DIR [SECONDS]: builds a libFuzzer project with clang
# into BUILD_DIR and runs its FUZZER for a bounded time (default 60 s) from a copy of
# the committed seed corpus, so the corpus in the repository stays as it is.
set -euo pipefail
source_dir="${1:?usage: fuzz.sh SOURCE_DIR FUZZER BUILD_DIR [SECONDS]}"
fuzzer="${2:?usage: fuzz.sh SOURCE_DIR FUZZER BUILD_DIR [SECONDS]}"
build="${3:?usage: fuzz.sh SOURCE_DIR FUZZER BUILD_DIR [SECONDS]}"
seconds="${4:-60}"

# cmake and ninja, clang, and libFuzzer's runtime (clang has it only as a recommended package).
bash "$(dirname "$0")/deps.sh" build clang

cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build"

rm -rf "$build/corpus"
cp -r "$source_dir/corpus" "$build/corpus"
# Scratch files go to memory where there is some: the table's replace is fsynced.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
"$build/$fuzzer" -max_total_time="$seconds" -print_final_stats=1 "$build/corpus"
