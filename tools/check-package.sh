#!/usr/bin/env bash
# Builds the binary as CI does (cpack strips it), checks the man page and the staged
# install, makes the .deb, installs it with dpkg, runs the installed binary without a
# terminal (it must say so in one line and exit 2, touching nothing) and removes the
# package again. Needs root for dpkg; installs the tools it lacks. The build directory
# is build-package/ unless ZK_PACKAGE_BUILD_DIR names another.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build="${ZK_PACKAGE_BUILD_DIR:-$root/build-package}"

fail() {
  echo "check-package: $*" >&2
  exit 1
}

[ "$(id -u)" -eq 0 ] || fail "dpkg -i needs root"

needed=(cmake ninja-build g++ libncurses-dev dpkg-dev file groff-base)
missing=()
for pkg in "${needed[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi

work=$(mktemp -d)
installed=no
cleanup() {
  if [ "$installed" = yes ]; then dpkg -r zephyrkin >/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

echo "== man page"
warnings=$(groff -ww -man -Tutf8 -z docs/zephyrkin.6 2>&1) ||
  fail "groff fails on docs/zephyrkin.6:"$'\n'"$warnings"
[ -z "$warnings" ] || fail "groff warns about docs/zephyrkin.6:"$'\n'"$warnings"

echo "== build in $build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZK_TESTS=OFF
cmake --build "$build"

echo "== staged install"
cmake --install "$build" --prefix "$work/stage"
[ -x "$work/stage/bin/zephyrkin" ] || fail "staged install has no bin/zephyrkin"
[ -f "$work/stage/share/man/man6/zephyrkin.6" ] || fail "staged install has no man page"

echo "== package"
rm -f "$build"/zephyrkin_*.deb
(cd "$build" && cpack -G DEB)
debs=("$build"/zephyrkin_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single zephyrkin .deb"
deb=${debs[0]}
for field in Package Version Section Maintainer Depends Description; do
  printf '%s: %s\n' "$field" "$(dpkg-deb -f "$deb" "$field" | head -1)"
done
dpkg-deb -f "$deb" Depends | grep -q 'libtinfo' || fail "the package does not depend on the terminfo library"

echo "== dpkg -i"
dpkg -i "$deb"
installed=yes
# No match must reach the message below, not end the script silently under pipefail.
binary=$(dpkg -L zephyrkin | grep -E '/(bin|games)/zephyrkin$' | head -1 || true)
[ -n "$binary" ] && [ -x "$binary" ] || fail "the package installed no zephyrkin binary"
dpkg -L zephyrkin | grep -q '/share/man/man6/zephyrkin\.6' || fail "the package has no man page"

echo "== run $binary without a terminal"
mkdir "$work/run"
status=0
(cd "$work/run" && "$binary" </dev/null >"$work/stdout" 2>"$work/stderr") || status=$?
cat "$work/stderr"
[ "$status" -eq 2 ] || fail "exit status $status, expected 2"
[ ! -s "$work/stdout" ] || fail "wrote to standard output: $(cat "$work/stdout")"
[ "$(wc -l <"$work/stderr")" -eq 1 ] || fail "expected one line on standard error"
[ -z "$(ls -A "$work/run")" ] || fail "left files behind: $(ls -A "$work/run")"

echo "== dpkg -r"
dpkg -r zephyrkin
installed=no
[ ! -e "$binary" ] || fail "$binary is still there after dpkg -r"
echo "check-package: the package builds, installs, runs and removes cleanly"
