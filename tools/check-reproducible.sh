#!/usr/bin/env bash
# check-reproducible.sh: builds the Debian package twice from this tree (as it is now),
# in directories of different names, with different time zones, locales, umasks, job
# counts and so build times, and fails unless every .deb is byte-identical. The dates
# come from debian/changelog (dpkg-buildpackage sets SOURCE_DATE_EPOCH from it). A
# difference is shown by diffoscope where it is installed, else as the differing lines
# of each package's control fields, file listing and file hashes. The tests are left
# out of both builds (DEB_BUILD_OPTIONS=nocheck): they change nothing packaged.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh build test deb

work=$(mktemp -d "${TMPDIR:-/tmp}/zephyrkin-reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT
first="$work/first"
# No blank in the names: the build flags carry the path, split at blanks.
second="$work/other-place/second"
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

build() {  # build DIR UMASK TZ LOCALE JOBS
  echo "== build in $1 (umask $2, TZ=$3, LC_ALL=$4, $5 jobs)"
  (umask "$2" && env TZ="$3" LC_ALL="$4" ZK_DEB_DIR="$1" \
    DEB_BUILD_OPTIONS="nocheck parallel=$5" bash tools/build-deb.sh >"$work/log" 2>&1) || {
    tail -n 40 "$work/log" >&2
    echo "check-reproducible: the build in $1 failed" >&2
    exit 1
  }
}
build "$first" 022 UTC0 C.UTF-8 "$jobs"
build "$second" 002 ABC-14 C 1

# One package's control fields, its files with their modes, owners and times, and
# the hash of each file, its maintainer scripts' included.
describe() {  # describe DEB
  local unpacked="$work/unpacked"
  rm -rf "$unpacked"
  dpkg-deb -I "$1"
  dpkg-deb -c "$1"
  dpkg-deb -x "$1" "$unpacked"
  dpkg-deb -e "$1" "$unpacked/DEBIAN"
  (cd "$unpacked" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 -r sha256sum)
}

status=0
for deb in "$first"/*.deb; do
  name=$(basename "$deb")
  other="$second/$name"
  if [ ! -f "$other" ]; then
    echo "check-reproducible: the second build made no $name" >&2
    status=1
  elif cmp -s "$deb" "$other"; then
    echo "identical: $name ($(sha256sum <"$deb" | cut -c1-16))"
  else
    echo "check-reproducible: $name differs between the builds:" >&2
    if command -v diffoscope >/dev/null; then
      diffoscope --no-progress "$deb" "$other" >&2 || true
    else
      diff <(describe "$deb") <(describe "$other") >&2 || true
    fi
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "check-reproducible: both builds gave the same bytes"
exit "$status"
