#!/usr/bin/env bash
# install.sh install BUILD_DIR PREFIX RECORD | install.sh uninstall RECORD
# install: cmake --install of a built tree, stripped, under $DESTDIR$PREFIX; RECORD then
# lists each file installed ("f PATH") and each directory the install made ("d PATH").
# uninstall: removes exactly those files, then those directories that are left empty.
set -euo pipefail

usage() { echo "usage: install.sh install BUILD_DIR PREFIX RECORD | uninstall RECORD" >&2; exit 2; }

# Every directory from the given files' own up to /, deepest first.
parents() {
  local dir
  while read -r dir; do
    dir=$(dirname "$dir")
    while [ "$dir" != / ] && [ "$dir" != . ]; do
      echo "$dir"
      dir=$(dirname "$dir")
    done
  done | sort -ru
}

installed() { awk -v root="${DESTDIR:-}" '{ print root $0 }' "$1/install_manifest.txt"; }

install_tree() {
  local build=$1 prefix=$2 record=$3 stage made
  # The manifest names files without DESTDIR. A trial install first names them, so the
  # directories missing before the real one are known: those are the ones to remove.
  stage=$(mktemp -d)
  DESTDIR="$stage" cmake --install "$build" --prefix "$prefix" >/dev/null
  rm -rf "$stage"
  made=$(installed "$build" | parents | while read -r dir; do [ -e "$dir" ] || echo "d $dir"; done)
  cmake --install "$build" --prefix "$prefix" --strip
  {
    installed "$build" | sed 's/^/f /'
    [ -z "$made" ] || echo "$made"
    # Directories an earlier install made stay listed.
    [ ! -f "$record" ] || grep '^d ' "$record" || true
  } | sort -u >"$record.new"
  mv "$record.new" "$record"
}

uninstall_tree() {
  local record=$1 path
  [ -f "$record" ] || { echo "install.sh: nothing installed ($record is missing)" >&2; exit 1; }
  sed -n 's/^f //p' "$record" | while read -r path; do
    rm -fv -- "$path"
  done
  sed -n 's/^d //p' "$record" | sort -r | while read -r path; do
    [ ! -d "$path" ] || rmdir -v --ignore-fail-on-non-empty -- "$path"
  done
  rm -f -- "$record"
}

case ${1:-} in
  install) [ $# -eq 4 ] || usage; install_tree "$2" "$3" "$4" ;;
  uninstall) [ $# -eq 2 ] || usage; uninstall_tree "$2" ;;
  *) usage ;;
esac
