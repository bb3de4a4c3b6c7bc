#!/usr/bin/env bash
# build-deb.sh [dpkg-buildpackage options]: builds the Debian package from debian/ with
# dpkg-buildpackage (binary only, unsigned, unless other options are given), the tests
# run as the build daemons run them, and prints the path of the .deb. The build runs in
# a copy of the tree in build-deb/ (what git tracks and what it does not ignore, as it
# is now), so the tree itself gains no debian/ build files; the results go to build-deb/
# (or to ZK_DEB_DIR, which is made anew).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
. tools/source-tree.sh
out=$(realpath -m -- "${ZK_DEB_DIR:-$root/build-deb}")
# It is removed first: never the tree, nor a directory above it.
case "$root/" in "${out%/}/"*) echo "build-deb: will not remove $out" >&2; exit 2 ;; esac
version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg-architecture -q DEB_HOST_ARCH)
tree="$out/zephyrkin-$version"

rm -rf "$out"
source_tree_copy "$root" "$tree"

options=("$@")
[ ${#options[@]} -gt 0 ] || options=(--build=binary --no-sign)
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
# The build's output goes to standard error: standard output carries only the path.
(cd "$tree" && DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-parallel=$jobs}" \
  dpkg-buildpackage "${options[@]}") >&2
deb="$out/zephyrkin_${version}_$arch.deb"
[ -f "$deb" ] || { echo "build-deb: dpkg-buildpackage made no $deb" >&2; exit 1; }
echo "$deb"
