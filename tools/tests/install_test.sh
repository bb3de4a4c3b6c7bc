#!/usr/bin/env bash
# install.sh against a built tree, into a scratch DESTDIR: installs to /usr/local (with
# share/man and a file of someone else's there before) and to a fresh PREFIX, all
# undone by one uninstall; a file it did not install is refused, or with OVERWRITE=yes
# replaced and put back; a failed install, its staging one included, leaves nothing.
# BUILD_DIR is the argument.
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dest="$work/root"
local_prefix="$dest/usr/local"
fresh_prefix="$dest/opt/zephyrkin"
record="$work/record"
mkdir -p "$local_prefix/share/man" "$local_prefix/share/doc" "$work/tmp"
echo mine >"$local_prefix/share/doc/other.txt"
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
# Each run's staging directory would be left in $work/tmp.
run() {
  TMPDIR="$work/tmp" DESTDIR="$dest" bash "$src/tools/install.sh" "$@" >"$work/out" 2>&1
}
# A run the rows after it rely on.
step() { run "$@" || { cat "$work/out"; echo "FAIL: install.sh $* failed"; exit 1; }; }
fails() { ! run "$@"; }
fails_overwriting() { ! OVERWRITE=yes run "$@"; }
all_there() { local f; for f in "${files[@]}"; do [ -f "$1/$f" ] || return 1; done; }
none_there() { local f; for f in "${files[@]}"; do [ ! -e "$1/$f" ] || return 1; done; }
made_gone() { [ ! -e "$local_prefix/$bindir" ] && [ ! -e "$local_prefix/share/doc/zephyrkin" ] && [ ! -e "$local_prefix/share/man/man6" ]; }
stripped() { ! readelf -S "$local_prefix/$bindir/zephyrkin" | grep -q '\.symtab'; }
nothing_staged() { [ -z "$(ls -A "$work/tmp")" ]; }
said() { grep -qF -- "$1" "$work/out"; }
# Everything under the scratch root, with each file's content.
tree() { (cd "$dest" && find . -printf '%y %p\n' | sort && find . -type f -exec cksum {} + | sort); }

step install "$build" /usr/local "$record"
step install "$build" /usr/local "$record"  # again: what the first one made still counts
check "installed under DESTDIR and PREFIX" all_there "$local_prefix"
check "the binary is stripped" stripped
# Nothing of this PREFIX is there: every directory down to the files is the install's.
step install "$build" /opt/zephyrkin "$record"
check "a second PREFIX installed too" all_there "$fresh_prefix"
check "no staging directory left" nothing_staged
step uninstall "$record"
check "uninstalled every file of both" none_there "$local_prefix"
check "of the second PREFIX too" none_there "$fresh_prefix"
check "the directories it made are gone, deepest first" made_gone
check "so is the fresh PREFIX, to its top" test ! -e "$dest/opt"
check "the directories it did not make stay" test -d "$local_prefix/share/man"
check "other files stay" test -f "$local_prefix/share/doc/other.txt"
check "a second uninstall fails" fails uninstall "$record"

# A man page of another package's where the install's goes.
man="$local_prefix/share/man/man6/zephyrkin.6.gz"
mkdir -p "$(dirname "$man")"
echo "the distribution's" >"$man"
before=$(tree)
check "a file it did not install is refused" fails install "$build" /usr/local "$record"
check "the refusal names it" said "$man"
check "the refusal names OVERWRITE" said OVERWRITE=yes
check "a refused install changes nothing" test "$(tree)" = "$before"
OVERWRITE=yes step install "$build" /usr/local "$record"
check "OVERWRITE=yes replaces it" all_there "$local_prefix"
step uninstall "$record"
check "uninstall puts the replaced file back, and only that" test "$(tree)" = "$before"

# A file changed since it was installed is someone else's now.
step install "$build" /opt/zephyrkin "$record"
echo edited >"$fresh_prefix/share/doc/zephyrkin/copyright"
step uninstall "$record"
check "a file changed since the install is left" grep -qx edited "$fresh_prefix/share/doc/zephyrkin/copyright"
check "and named" said "$fresh_prefix/share/doc/zephyrkin/copyright"
rm -rf "$dest/opt"

# The binary goes in first; a directory where the changelog goes stops the install.
before=$(tree)
mkdir -p "$fresh_prefix/share/doc/zephyrkin/changelog.gz"
before_dir=$(tree)
check "an install that fails half way fails" fails_overwriting install "$build" /opt/zephyrkin "$record"
check "and undoes all it did" test "$(tree)" = "$before_dir"
check "and leaves no staging directory" nothing_staged
rm -rf "$dest/opt"
check "a staging install that fails fails" fails install "$work/not-a-build" /opt/zephyrkin "$record"
check "and leaves nothing" test "$(tree)" = "$before"
check "nor a staging directory" nothing_staged
check "no record is made by failures" test ! -e "$record" -a ! -e "$record.saved"

[ "$failures" -eq 0 ] || { cat "$work/out"; echo "$failures check(s) failed"; exit 1; }
