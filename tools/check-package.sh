#!/usr/bin/env bash
# Checks the man page and the plain staged install (bin/), builds the Debian package
# with `make deb`, fails on any lintian error or warning, installs it with dpkg, runs the
# installed /usr/games/zephyrkin without a terminal (one line, exit 2, touching nothing)
# and with --version, finds the man page with man -w, and purges the package again,
# checking that none of its files is left. Needs root for dpkg. The staged install is
# built in build-package/ of its own, so no other build's cache is changed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build="$root/build-package"
binary=/usr/games/zephyrkin

fail() {
  echo "check-package: $*" >&2
  exit 1
}

[ "$(id -u)" -eq 0 ] || fail "dpkg -i needs root"
bash tools/deps.sh build deb package-check

work=$(mktemp -d)
installed=no
cleanup() {
  if [ "$installed" = yes ]; then dpkg --purge zephyrkin >/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

echo "== man page"
warnings=$(groff -ww -man -Tutf8 -z docs/zephyrkin.6 2>&1) ||
  fail "groff fails on docs/zephyrkin.6:"$'\n'"$warnings"
[ -z "$warnings" ] || fail "groff warns about docs/zephyrkin.6:"$'\n'"$warnings"

echo "== staged install from $build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZK_TESTS=OFF >/dev/null
cmake --build "$build"
cmake --install "$build" --prefix "$work/stage" >/dev/null
for file in bin/zephyrkin share/man/man6/zephyrkin.6.gz share/doc/zephyrkin/copyright \
  share/doc/zephyrkin/changelog.gz; do
  [ -f "$work/stage/$file" ] || fail "the staged install has no $file"
done

echo "== make deb"
deb=$(make -s --no-print-directory deb | tail -n 1)
[ -f "$deb" ] || fail "make deb made no package"
for field in Package Version Section Maintainer Depends Description; do
  printf '%s: %s\n' "$field" "$(dpkg-deb -f "$deb" "$field" | head -1)"
done
dpkg-deb -f "$deb" Depends | grep -q 'libtinfo' || fail "the package does not depend on the terminfo library"

echo "== lintian"
# lintian warns when run as root; the tags are what counts.
lintian --info --display-info --fail-on error,warning "$deb" 2> >(grep -v 'root privileges' >&2) ||
  fail "lintian reports errors or warnings"

echo "== dpkg -i"
dpkg -i "$deb"
installed=yes
[ -x "$binary" ] || fail "the package installed no $binary"
mapfile -t files < <(dpkg -L zephyrkin)

echo "== run $binary without a terminal"
mkdir "$work/run"
status=0
(cd "$work/run" && "$binary" </dev/null >"$work/stdout" 2>"$work/stderr") || status=$?
cat "$work/stderr"
[ "$status" -eq 2 ] || fail "exit status $status, expected 2"
[ ! -s "$work/stdout" ] || fail "wrote to standard output: $(cat "$work/stdout")"
[ "$(wc -l <"$work/stderr")" -eq 1 ] || fail "expected one line on standard error"
[ -z "$(ls -A "$work/run")" ] || fail "left files behind: $(ls -A "$work/run")"

package_version=$(dpkg-deb -f "$deb" Version)
version=$("$binary" --version </dev/null) || fail "$binary --version failed"
[ "$version" = "zephyrkin $package_version" ] || fail "--version says '$version'"
echo "$version"
# The changelog's newest entry and the manual's header name the release packaged.
logged=$(zcat /usr/share/doc/zephyrkin/changelog.gz | sed -n '1s/^zephyrkin (\([^)]*\)).*/\1/p')
[ "$logged" = "$package_version" ] || fail "the changelog's newest entry is '$logged', not $package_version"
header=$(zcat /usr/share/man/man6/zephyrkin.6.gz | sed -n '/^\.TH /p')
[[ "$header" == *"\"Zephyrkin $package_version\""* ]] || fail "the manual's header is '$header'"

echo "== man -w 6 zephyrkin"
page=$(man -w 6 zephyrkin) || fail "man finds no zephyrkin(6)"
[ "$page" = /usr/share/man/man6/zephyrkin.6.gz ] || fail "man finds $page"
echo "$page"

echo "== dpkg --purge"
dpkg --purge zephyrkin
installed=no
dpkg-query -W zephyrkin >/dev/null 2>&1 && fail "dpkg still knows zephyrkin"
for file in "${files[@]}"; do
  [ -d "$file" ] || [ ! -e "$file" ] || fail "$file is still there after dpkg --purge"
done
[ ! -e /usr/share/doc/zephyrkin ] || fail "/usr/share/doc/zephyrkin is still there"
echo "check-package: the package builds, is lintian-clean, installs, runs and purges cleanly"
