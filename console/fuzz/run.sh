#!/usr/bin/env bash
# Builds the key decoder fuzzer with clang into BUILD_DIR and runs it for a bounded
# time (default 60 s) from a copy of the committed seed corpus, so the corpus in the
# repository stays as it is.
set -euo pipefail
build="${1:?usage: run.sh BUILD_DIR [SECONDS]}"
seconds="${2:-60}"
here="$(cd "$(dirname "$0")" && pwd)"

# libFuzzer's runtime comes with clang only as a recommended package.
if ! dpkg-query -W -f='${Status}' libclang-rt-dev 2>/dev/null | grep -q "install ok installed"; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq libclang-rt-dev
fi

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build"

rm -rf "$build/corpus"
cp -r "$here/corpus" "$build/corpus"
"$build/key_fuzzer" -max_total_time="$seconds" -print_final_stats=1 "$build/corpus"
