#!/usr/bin/env bash
# Builds the table fuzzer with clang into BUILD_DIR and runs it for a bounded time
# (default 60 s) from a copy of the committed seed corpus, so the corpus in the
# repository stays as it is.
set -euo pipefail
build="${1:?usage: run.sh BUILD_DIR [SECONDS]}"
seconds="${2:-60}"
here="$(cd "$(dirname "$0")" && pwd)"

# clang, and libFuzzer's runtime, which comes with clang only as a recommended package.
bash "$here/../../tools/deps.sh" clang

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build"

rm -rf "$build/corpus"
cp -r "$here/corpus" "$build/corpus"
# The scratch tables go to memory where there is some: every replace is fsynced.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
"$build/table_fuzzer" -max_total_time="$seconds" -print_final_stats=1 "$build/corpus"
