#!/usr/bin/env bash
# deps.sh GROUP... (or all): makes sure the Debian packages of the named groups in
# tools/packages are installed. Missing ones are installed with apt-get when run as
# root, or through sudo when sudo can ask for a password (or needs none); otherwise the
# apt-get line to run is printed and the script fails, so the make target stops.
set -euo pipefail
list="$(dirname "$0")/packages"

[ $# -gt 0 ] || { echo "usage: deps.sh GROUP... | all" >&2; exit 2; }
if [ "$*" = all ]; then
  set -- $(sed -n 's/^\([a-z-]*\):.*/\1/p' "$list")
fi

wanted=()
for group in "$@"; do
  line=$(grep -E "^$group:" "$list" || true)
  [ -n "$line" ] || { echo "deps.sh: no group '$group' in $list" >&2; exit 2; }
  read -r -a names <<<"${line#*:}"
  wanted+=("${names[@]}")
done

command -v dpkg-query >/dev/null || {
  echo "deps.sh: not a Debian system; the build needs the equivalents of: ${wanted[*]}" >&2
  exit 1
}
missing=()
for pkg in "${wanted[@]}"; do
  # One line an architecture; held packages read "hold ok installed".
  case $(dpkg-query -W -f='${Status}\n' "$pkg" 2>/dev/null || true) in
    *" ok installed"*) ;;
    *) missing+=("$pkg") ;;
  esac
done
[ ${#missing[@]} -gt 0 ] || exit 0

install=(apt-get install -y -qq "${missing[@]}")
if [ "$(id -u)" -eq 0 ]; then
  as=()
elif command -v sudo >/dev/null && { [ -t 0 ] || sudo -n true 2>/dev/null; }; then
  as=(sudo)
else
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "Install them as root with:  apt-get install ${missing[*]}" >&2
  echo "then run make again." >&2
  exit 1
fi

echo "Installing the missing Debian packages: ${missing[*]}"
{ "${as[@]}" apt-get update -qq && "${as[@]}" env DEBIAN_FRONTEND=noninteractive "${install[@]}"; } || {
  echo "Installing failed. Install them as root with:  apt-get install ${missing[*]}" >&2
  exit 1
}
