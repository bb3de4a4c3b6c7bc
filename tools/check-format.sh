#!/usr/bin/env bash
# Fails, naming each offender, when a tracked C or C++ source differs from what clang-format
# makes of it with the repository's .clang-format. `make format` applies the style.
# CLANG_FORMAT chooses the binary; clang-format 14 is the one the style was tuned with.
set -euo pipefail
cd "$(dirname "$0")/.."

[ -n "${CLANG_FORMAT:-}" ] || bash tools/deps.sh lint
tool="${CLANG_FORMAT:-$(command -v clang-format-14 || command -v clang-format)}"

offenders=()
count=0
while IFS= read -r -d '' file; do
  count=$((count + 1))
  "$tool" --dry-run -Werror "$file" >/dev/null 2>&1 || offenders+=("$file")
done < <(git ls-files -z -- '*.c' '*.cpp' '*.hpp')
# No file at all means git found no work tree, not that everything is formatted.
[ "$count" -gt 0 ] || { echo "check-format: git lists no C or C++ sources here" >&2; exit 1; }

if [ ${#offenders[@]} -gt 0 ]; then
  echo "check-format: ${#offenders[@]} of $count files are not formatted ($("$tool" --version)):" >&2
  printf '  %s\n' "${offenders[@]}" >&2
  echo "Run 'make format' to fix them." >&2
  exit 1
fi
echo "check-format: all $count files are formatted"
