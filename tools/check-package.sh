#!/usr/bin/env bash
# check-package.sh DIST (bookworm or 12, trixie or 13), as root: the Debian package as a
# build daemon builds it and a machine installs it, from the tree as it is now.
# Here: the man page without groff warnings, the staged install's files (the desktop
# files too), debian/changelog the same as CHANGELOG and the metainfo naming its
# release, and the source package. In a fresh root of DIST made with debootstrap
# --variant=buildd (build-essential and no more), with only the Build-Depends added:
# dpkg-buildpackage of source and binary, every test run and none left out; lintian
# --pedantic on both reporting no tag at all, informational ones included; the package
# installed with apt; the game, its table and the table's directory with the owners and
# modes they must have, the table the fresh one; the desktop entry and the metainfo
# valid; the game without a terminal (its one line, exit 2), --version and man -w; the
# autopkgtest under autopkgtest (two users' scores in the one table, no games group in
# a running game, Tab); `apt remove` and a new install keeping the scores, `apt purge`
# taking them and their directory. The root goes however the check ends; the whole log
# is build/check-package-DIST.log, and what failed is printed.
set -euo pipefail

usage() { echo "usage: check-package.sh bookworm|trixie|12|13" >&2; exit 2; }
[ $# -eq 1 ] || usage
case $1 in
  bookworm | 12) dist=bookworm ;;
  trixie | 13) dist=trixie ;;
  *) usage ;;
esac
[ "$(id -u)" -eq 0 ] || { echo "check-package.sh: debootstrap and chroot need root" >&2; exit 2; }

src=$(cd "$(dirname "$0")/.." && pwd)
cd "$src"
bash tools/deps.sh build deb fresh-check
. tools/source-tree.sh
. tools/fresh-root.sh
mkdir -p build
FRESH_ROOT_LOG="$src/build/check-package-$dist.log"
FRESH_ROOT_LABEL="check-package $dist"
: >"$FRESH_ROOT_LOG"
label=$FRESH_ROOT_LABEL
version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg --print-architecture)
deb="zephyrkin_${version}_$arch.deb"
app=org.example.zephyrkin
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

fail() {
  echo "$label: ${FRESH_ROOT_STEP:-the check} failed${1:+: $1}; the whole log is $FRESH_ROOT_LOG" >&2
  tail -n 40 "$FRESH_ROOT_LOG" >&2
  exit 1
}
# step NAME COMMAND: COMMAND run in the root, its output in the log.
step() {
  echo "== $1"
  fresh_root_step "$1" fresh_root_run DEBIAN_FRONTEND=noninteractive "$2" || fail
}

FRESH_ROOT_STEP="the man page"
warnings=$(groff -ww -man -Tutf8 -z docs/zephyrkin.6 2>&1) || fail "$warnings"
[ -z "$warnings" ] || fail "groff warns about docs/zephyrkin.6:"$'\n'"$warnings"

work=$(mktemp -d)
fresh_root_at_exit "rm -rf '$work'"

FRESH_ROOT_STEP="the staged install"
echo "== $FRESH_ROOT_STEP"
fresh_root_step "$FRESH_ROOT_STEP" sh -c "cmake -S '$src' -B '$src/build-package' -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZK_TESTS=OFF && cmake --build '$src/build-package' &&
  cmake --install '$src/build-package' --prefix '$work/stage'" || fail
for file in bin/zephyrkin share/man/man6/zephyrkin.6.gz share/doc/zephyrkin/copyright \
  share/doc/zephyrkin/changelog.gz "share/applications/$app.desktop" \
  "share/metainfo/$app.metainfo.xml" "share/icons/hicolor/scalable/apps/$app.svg"; do
  [ -f "$work/stage/$file" ] || fail "the staged install has no $file"
done

FRESH_ROOT_STEP="the release named"
cmp -s CHANGELOG debian/changelog || fail "debian/changelog is not the same as CHANGELOG"
released=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "data/$app.metainfo.xml" | head -n 1)
[ "$released" = "$version" ] || fail "the metainfo's newest release is '$released', not $version"

FRESH_ROOT_STEP="the source package"
echo "== $FRESH_ROOT_STEP"
source_tree_copy "$src" "$work/zephyrkin-$version"
fresh_root_step "$FRESH_ROOT_STEP" sh -c "cd '$work' && dpkg-source -b 'zephyrkin-$version'" || fail

echo "== debootstrap $dist (buildd)"
fresh_root_create "$dist" "$arch" --variant=buildd || fail
# Not /root: the tests that run as nobody must reach into the build tree.
install -d -m 755 "$FRESH_ROOT/build"
for file in "$work"/zephyrkin_"$version".*; do
  fresh_root_copy_in "$file" "/build/$(basename "$file")"
done

step "the Build-Depends" "cd /build && dpkg-source -x zephyrkin_$version.dsc &&
  apt-get update -qq && apt-get build-dep -y -qq ./zephyrkin-$version"
step "dpkg-buildpackage" "cd /build/zephyrkin-$version &&
  DEB_BUILD_OPTIONS=parallel=$jobs dpkg-buildpackage --no-sign"
step "no test left out" "cd /build/zephyrkin-$version &&
  for file in obj-*/skipped-tests.txt; do [ ! -e \"\$file\" ] || { cat \"\$file\"; exit 1; }; done"
grep -qE '^100% tests passed, 0 tests failed out of [0-9]+' "$FRESH_ROOT_LOG" ||
  { FRESH_ROOT_STEP="the tests at build time"; fail "no ctest summary of every test passed"; }
step "the checkers" "apt-get install -y -qq --no-install-recommends lintian desktop-file-utils \
  appstream autopkgtest python3-pyte man-db >/dev/null"
# lintian warns when run as root; the tags are what counts.
step "lintian" "cd /build && lintian --pedantic --info --display-experimental \
  zephyrkin_${version}_$arch.changes >lintian.out 2>&1; status=\$?;
  grep -v 'root privileges' lintian.out; [ \$status -eq 0 ] && ! grep -qv 'root privileges' lintian.out"

step "apt install" "cd /build && apt-get install -y -qq ./$deb"
step "owners and modes" "stat -c '%n %U:%G %a' /usr/games/zephyrkin /var/games/zephyrkin \
  /var/games/zephyrkin/high.dat | tee modes &&
  printf '%s\n' '/usr/games/zephyrkin root:games 2755' '/var/games/zephyrkin root:games 755' \
    '/var/games/zephyrkin/high.dat root:games 660' | diff - modes &&
  cmp /var/games/zephyrkin/high.dat /usr/share/zephyrkin/high.dat"
# appstreamcli passes a file with hints and notes: those count here too, but for the
# one Debian 12's appstream (0.16) gives on the <developer> tag that Debian 13's wants.
known_note='^$'
[ "$dist" != bookworm ] || known_note='^I: [^ ]*:[0-9]*: unknown-tag developer$'
step "the desktop files" "desktop-file-validate /usr/share/applications/$app.desktop &&
  appstreamcli validate --no-net --pedantic /usr/share/metainfo/$app.metainfo.xml >validate &&
  cat validate && ! grep -E '^[EWIP]: ' validate | grep -qvE '$known_note'"
step "without a terminal" "cd /tmp && status=0; /usr/games/zephyrkin </dev/null >out 2>err ||
  status=\$?; cat err; [ \$status -eq 2 ] && [ ! -s out ] && [ \$(wc -l <err) -eq 1 ] &&
  [ \"\$(/usr/games/zephyrkin --version)\" = 'zephyrkin $version' ] &&
  [ \"\$(man -w 6 zephyrkin)\" = /usr/share/man/man6/zephyrkin.6.gz ]"
step "autopkgtest" "cd /build && autopkgtest --no-built-binaries ./$deb ./zephyrkin_$version.dsc -- null"

# A score of its own in the table, which removing and installing again must keep.
step "apt remove keeps the scores" "table=/var/games/zephyrkin/high.dat &&
  printf '\\007\\000\\000\\000Kept' | dd of=\$table conv=notrunc status=none &&
  sum=\$(sha256sum \$table) && apt-get remove -y -qq zephyrkin &&
  [ \"\$(sha256sum \$table)\" = \"\$sum\" ] && apt-get install -y -qq /build/$deb &&
  [ \"\$(sha256sum \$table)\" = \"\$sum\" ] &&
  [ \"\$(stat -c '%U:%G %a' \$table)\" = 'root:games 660' ]"
step "apt purge takes them" "apt-get purge -y -qq zephyrkin &&
  [ ! -e /var/games/zephyrkin ] && [ ! -e /usr/games/zephyrkin ] && ! dpkg-query -W zephyrkin 2>/dev/null"

echo "$label: the source package builds with its tests, lintian reports nothing, and the" \
  "package installs with its table, passes its autopkgtest, keeps the scores through a" \
  "removal and purges cleanly"
