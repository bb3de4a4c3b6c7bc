#!/usr/bin/env bash
# The package check that `make run` and `make test` start with, against a fake system:
# dpkg-query, apt-get, sudo, id, cmake and ctest on PATH ahead of the real ones, each
# noting its call in a log. Every case runs a make target and checks its status, the
# calls made and what make said.
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset MAKEFLAGS MFLAGS MAKELEVEL PRESET

fake="$work/bin"
mkdir "$fake" "$work/build"
fake_command() {
  printf '#!/bin/sh\n%s\n' "$2" >"$fake/$1"
  chmod +x "$fake/$1"
}
fake_command dpkg-query 'for pkg; do :; done; grep -qx "$pkg" "$ZK_FAKE/installed" &&
  printf "%s\n" "${ZK_FAKE_STATUS:-install ok installed}"'
# apt-get gives sizes for --print-uris, and progress, or an error, when installing. The
# error is still on its way when apt-get has ended, as apt's own can be (a process it
# started holds its standard error): the delay only makes a script that goes on without
# waiting for apt's errors show as such; one that waits passes whatever the delay.
fake_command apt-get 'echo "apt-get $*" >>"$ZK_FAKE/log"
case " $* " in
  *" --print-uris "*) echo "Need to get 12.3 MB of archives."
    echo "After this operation, 45.6 MB of additional disk space will be used." ;;
  *" -y "*) echo "Unpacking $*"
    [ -z "$ZK_FAKE_APT_ERROR" ] || { (sleep 0.3; echo "$ZK_FAKE_APT_ERROR" >&2) & exit 100; } ;;
esac'
fake_command id 'echo "$ZK_FAKE_UID"'
fake_command sudo '[ "$ZK_FAKE_SUDO" = yes ] || { echo "sudo: a password is required" >&2; exit 1; }
[ "$1" != -n ] || shift
echo "sudo $*" >>"$ZK_FAKE/log"; exec "$@"'
fake_command cmake 'echo "cmake $*" >>"$ZK_FAKE/log"'
fake_command ctest 'echo "ctest $*" >>"$ZK_FAKE/log"'
printf '#!/bin/sh\necho zephyrkin >>"$ZK_FAKE/log"\n' >"$work/build/zephyrkin"
chmod +x "$work/build/zephyrkin"

group() { sed -n "s/^$1://p" "$src/tools/packages"; }
all_packages=$(group build; group test)

failures=0
# run_case NAME TARGET UID SUDO MISSING STATUS LOGGED SAID [NOT_LOGGED]
# LOGGED, SAID and NOT_LOGGED are fixed strings ("" to skip); SAID must be in make's output.
run_case() {
  local name=$1 target=$2 uid=$3 sudo=$4 missing=$5 status=$6 logged=$7 said=$8 not_logged=${9:-}
  : >"$work/log"
  printf '%s\n' $all_packages | grep -vxF -f <(printf '%s\n' $missing) >"$work/installed" || true
  local got=0
  : >"$work/apt.log"
  PATH="$fake:$PATH" ZK_FAKE="$work" ZK_APT_LOG="$work/apt.log" ZK_FAKE_UID=$uid ZK_FAKE_SUDO=$sudo \
    make -s --no-print-directory -C "$src" BUILD_DIR="$work/build" "$target" \
    </dev/null >"$work/out" 2>&1 || got=$?
  local problems=()
  if [ "$status" = fail ]; then
    [ "$got" -ne 0 ] || problems+=("make succeeded, expected it to stop")
  else
    [ "$got" -eq 0 ] || problems+=("make failed with status $got")
  fi
  [ -z "$logged" ] || grep -qF -- "$logged" "$work/log" || problems+=("no call: $logged")
  [ -z "$not_logged" ] || ! grep -qF -- "$not_logged" "$work/log" || problems+=("unexpected call: $not_logged")
  [ -z "$said" ] || grep -qF -- "$said" "$work/out" || problems+=("make did not say: $said")
  if [ ${#problems[@]} -eq 0 ]; then
    echo "ok: $name"
  else
    failures=$((failures + 1))
    echo "FAIL: $name"
    printf '  %s\n' "${problems[@]}"
    sed 's/^/  log: /' "$work/log"
    sed 's/^/  out: /' "$work/out"
  fi
}

install="env DEBIAN_FRONTEND=noninteractive LC_ALL=C apt-get install -y -qq"
# name / target / uid / sudo can ask / missing / status / logged / said / not logged
run_case "run: all there" run 1000 no "" ok \
  "cmake --build --preset default --target zephyrkin" "" "apt-get"
run_case "run: needs no test packages" run 1000 no "libgtest-dev libvterm-dev" ok \
  "zephyrkin" "" "apt-get"
run_case "run: root installs" run 0 no "cmake" ok \
  "apt-get install -y -qq cmake" "" "sudo"
run_case "run: through sudo" run 1000 yes "ninja-build" ok \
  "sudo $install ninja-build" ""
# Installed for two architectures (a line each), or held: installed all the same.
export ZK_FAKE_STATUS=$'install ok installed\ninstall ok installed'
run_case "run: installed twice" run 1000 no "" ok "zephyrkin" "" "apt-get"
export ZK_FAKE_STATUS="hold ok installed"
run_case "run: held" run 1000 no "" ok "zephyrkin" "" "apt-get"
# Known to dpkg but not installed, or left half-way by a failed install or removal:
# missing, so installed again.
for ZK_FAKE_STATUS in "install reinstreq half-installed" "install ok half-installed" \
  "unknown ok not-installed" "deinstall ok config-files"; do
  export ZK_FAKE_STATUS
  run_case "run: $ZK_FAKE_STATUS" run 0 no "" ok "apt-get install -y -qq$(group build)" ""
done
unset ZK_FAKE_STATUS
run_case "run: cannot install" run 1000 no "cmake g++" fail \
  "" "apt-get install cmake g++" "cmake --"
# Before installing: the packages and apt's estimate in one line; apt's progress only
# in the log, its errors on the terminal as well.
run_case "run: says what it installs" run 0 no "cmake g++" ok \
  "apt-get install --print-uris cmake g++" \
  "Installing the missing Debian packages (about 12.3 MB to download, 45.6 MB on disk): cmake g++"
grep -q '^Unpacking' "$work/apt.log" && ! grep -q 'Unpacking' "$work/out" ||
  { failures=$((failures + 1)); echo "FAIL: apt's progress is not kept to its log"; }
export ZK_FAKE_APT_ERROR="E: Unable to locate package cmake"
run_case "run: install fails" run 0 no "cmake" fail "" "$ZK_FAKE_APT_ERROR" "cmake --"
grep -qF "Installing failed (apt-get's output is in $work/apt.log)" "$work/out" ||
  { failures=$((failures + 1)); echo "FAIL: a failed install does not name its log"; }
error_at=$(grep -nF "$ZK_FAKE_APT_ERROR" "$work/out" | cut -d: -f1 | head -n 1)
failed_at=$(grep -nF "Installing failed" "$work/out" | cut -d: -f1 | head -n 1)
[ -n "$error_at" ] && [ -n "$failed_at" ] && [ "$error_at" -lt "$failed_at" ] ||
  { failures=$((failures + 1)); echo "FAIL: apt's error does not come before the script's last line"; }
unset ZK_FAKE_APT_ERROR
run_case "test: root installs" test 0 no "libvterm-dev" ok \
  "apt-get install -y -qq libvterm-dev" "" ""
run_case "test: tests after installing" test 0 no "libvterm-dev" ok \
  "ctest --preset default" ""
run_case "test: cannot install" test 1000 no "libgtest-dev" fail \
  "" "apt-get install libgtest-dev" "cmake --"

# What was left out for a missing dependency is make test's last line.
echo "Skipped: the end-to-end tests: libvterm was not found." >"$work/build/skipped-tests.txt"
run_case "test: skipped named" test 1000 no "" ok "ctest --preset default" "Skipped: the end-to-end tests"
last=$(tail -n 1 "$work/out")
[ "$last" = "Skipped: the end-to-end tests: libvterm was not found." ] ||
  { failures=$((failures + 1)); echo "FAIL: the skipped tests are not said last: $last"; }

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
