#!/usr/bin/env bash
# lint.sh BUILD_DIR: clang-tidy with the checks in .clang-tidy over every project source
# in BUILD_DIR's compile_commands.json (tests, benchmark and tools included), several at
# a time; any warning fails, and the files with findings are shown in full.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:?usage: lint.sh BUILD_DIR}"
database="$build/compile_commands.json"
[ -f "$database" ] || { echo "lint: no $database (configure first)" >&2; exit 1; }
tidy=$(command -v clang-tidy-14 || command -v clang-tidy) ||
  { echo "lint: no clang-tidy here (make lint installs it)" >&2; exit 1; }

mapfile -t files < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$database" |
  grep -E "^$(pwd)/(console|game|scores|frontend|tests|bench|tools)/" | sort -u)
[ ${#files[@]} -gt 0 ] || { echo "lint: no project sources in $database" >&2; exit 1; }

check_one='out=$("$0" -p "$1" --quiet --warnings-as-errors="*" "$2" 2>&1) ||
  { printf "%s\n" "$out" | grep -Ev "^[0-9]+ (warnings?|errors?)( and [0-9]+ errors?)? generated"; exit 1; }'
if printf '%s\0' "${files[@]}" |
  xargs -0 -n 1 -P "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" sh -c "$check_one" "$tidy" "$build"; then
  echo "lint: clang-tidy finds nothing in ${#files[@]} files"
else
  echo "lint: clang-tidy found problems (above)" >&2
  exit 1
fi
