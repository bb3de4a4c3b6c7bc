#!/usr/bin/env bash
# install.sh against a built tree, into a scratch DESTDIR holding an empty directory and
# a foreign file of its own: installed twice, then uninstalled. BUILD_DIR is the argument.
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dest="$work/root"
prefix="$dest/usr/local"
mkdir -p "$prefix/share/man" "$prefix/share/doc"
echo mine >"$prefix/share/doc/other.txt"
# The binary's directory is the build's choice (the Debian package's build has games).
bindir=$(sed -n 's/^ZK_INSTALL_BINDIR:[A-Z]*=//p' "$build/CMakeCache.txt")
bindir=${bindir:-bin}
files=("$bindir/zephyrkin" share/man/man6/zephyrkin.6.gz share/doc/zephyrkin/copyright
  share/doc/zephyrkin/changelog.gz)

failures=0
check() {  # check WHAT COMMAND...
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else failures=$((failures + 1)); echo "FAIL: $what"; fi
}
run() { DESTDIR="$dest" bash "$src/tools/install.sh" "$@" >"$work/out" 2>&1; }
all_there() { local f; for f in "${files[@]}"; do [ -f "$prefix/$f" ] || return 1; done; }
none_there() { local f; for f in "${files[@]}"; do [ ! -e "$prefix/$f" ] || return 1; done; }
made_gone() { [ ! -e "$prefix/$bindir" ] && [ ! -e "$prefix/share/doc/zephyrkin" ] && [ ! -e "$prefix/share/man/man6" ]; }
stripped() { ! readelf -S "$prefix/$bindir/zephyrkin" | grep -q '\.symtab'; }

run install "$build" /usr/local "$work/record"
run install "$build" /usr/local "$work/record"  # again: what the first one made still counts
check "installed under DESTDIR and PREFIX" all_there
check "the binary is stripped" stripped
run uninstall "$work/record"
check "uninstalled every file" none_there
check "the directories it made are gone" made_gone
check "the directories it did not make stay" test -d "$prefix/share/man"
check "other files stay" test -f "$prefix/share/doc/other.txt"
check "a second uninstall fails" bash -c '! bash "$1" uninstall "$2" 2>/dev/null' \
  _ "$src/tools/install.sh" "$work/record"

[ "$failures" -eq 0 ] || { cat "$work/out"; echo "$failures check(s) failed"; exit 1; }
