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

# apt's progress goes to the log; its errors and warnings show here too.
apt_log=${ZK_APT_LOG:-$(cd "$(dirname "$0")/.." && pwd)/build/apt.log}
mkdir -p "$(dirname "$apt_log")"
apt() {
  local status=0 errors filter
  # Opened by the shell itself, so that the filter is this shell's child to wait for;
  # it ends only once the last of apt's errors is out (grep's status says nothing), so
  # none of them can come after this script's own lines.
  exec {errors}> >(tee -a "$apt_log" | grep -E '^(E|W|Err):|[Ee]rror' >&2)
  filter=$!
  "${as[@]}" env DEBIAN_FRONTEND=noninteractive LC_ALL=C apt-get "$@" >>"$apt_log" \
    2>&"$errors" || status=$?
  exec {errors}>&-
  wait "$filter" || true
  return "$status"
}
failed() {
  echo "Installing failed (apt-get's output is in $apt_log). Install them as root with:" \
    " apt-get install ${missing[*]}" >&2
  exit 1
}

echo "apt-get's output goes to $apt_log"
apt update -qq || failed
# apt's own estimate, as "Need to get 84.5 MB of archives." and "After this operation,
# 356 MB of additional disk space will be used."
sizes=$("${as[@]}" env LC_ALL=C apt-get install --print-uris "${missing[@]}" 2>/dev/null |
  sed -n -e 's/^Need to get \([^ ]* [^ ]*\) of archives\./\1 to download/p' \
    -e 's/^After this operation, \([^ ]* [^ ]*\) of additional disk space.*/\1 on disk/p' |
  paste -sd, - | sed 's/,/, /' || true)
echo "Installing the missing Debian packages${sizes:+ (about $sizes)}: ${missing[*]}"
apt install -y -qq "${missing[@]}" || failed
