#!/usr/bin/env bash
# check-fresh.sh DIST (bookworm or 12, trixie or 13), as root: the README's first two
# commands on a fresh system. Makes a minimal root of that Debian release with
# debootstrap (its default mirror) and only make added, clones this repository's
# committed HEAD into it, and runs `make test` there (every package from the project's
# own list, no test skipped) and `make run` without a terminal (the game built, then its
# one line and exit 2). The root is unmounted and removed on every way out. The whole
# log is kept in build/check-fresh-DIST.log; what failed is printed, and one summary line.
set -euo pipefail

usage() { echo "usage: check-fresh.sh bookworm|trixie|12|13" >&2; exit 2; }
[ $# -eq 1 ] || usage
case $1 in
  bookworm | 12) dist=bookworm ;;
  trixie | 13) dist=trixie ;;
  *) usage ;;
esac
[ "$(id -u)" -eq 0 ] || { echo "check-fresh.sh: debootstrap and chroot need root" >&2; exit 2; }

src=$(cd "$(dirname "$0")/.." && pwd)
bash "$src/tools/deps.sh" fresh-check
mkdir -p "$src/build"
log="$src/build/check-fresh-$dist.log"
: >"$log"
root=$(mktemp -d "${TMPDIR:-/var/tmp}/zephyrkin-fresh-$dist.XXXXXX")
chmod 755 "$root"  # the tests that run as nobody must reach into it
step=
job=

mounts_in_root() { findmnt --list --noheadings --output TARGET | awk -v r="$root/" 'index($0, r) == 1'; }

# The running step's process group (debootstrap on this side too) and every process
# still in the root, whatever its group, so the mounts they hold can go.
stop_step() {
  local proc pids=()
  [ -z "$job" ] || kill -KILL -- "-$job" 2>/dev/null || true
  for proc in /proc/[0-9]*; do
    [ "$(readlink "$proc/root" 2>/dev/null)" = "$root" ] && pids+=("${proc#/proc/}")
  done
  [ ${#pids[@]} -eq 0 ] || kill -KILL "${pids[@]}" 2>/dev/null || true
}

# Unmounts everything under the root, ours and any debootstrap left, deepest first, and
# removes the root only once nothing under it is a mount point, so the removal can
# never reach into /proc or /dev.
cleanup() {
  local status=$? target
  trap - EXIT INT TERM HUP
  stop_step
  mounts_in_root | sort -r | while read -r target; do
    umount "$target" 2>/dev/null || umount --lazy "$target" || true
  done
  if [ -n "$(mounts_in_root)" ]; then
    echo "check-fresh $dist: still mounted under $root; left there, remove it by hand" >&2
    exit 1
  fi
  rm -rf --one-file-system "$root"
  exit "$status"
}
trap cleanup EXIT
trap 'echo "check-fresh $dist: interrupted${step:+ during $step}" >&2; exit 130' INT
trap 'echo "check-fresh $dist: terminated${step:+ during $step}" >&2; exit 143' TERM HUP

# Each step is a job of its own (a process group to stop), waited for so that a signal
# is acted on at once.
set -m
run_logged() {  # run_logged NAME COMMAND...
  step=$1
  shift
  echo "== $step" >>"$log"
  local status=0
  "$@" >>"$log" 2>&1 </dev/null &
  job=$!
  wait "$job" || status=$?
  job=
  return "$status"
}

in_root() {
  chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    ${CMAKE_BUILD_PARALLEL_LEVEL:+CMAKE_BUILD_PARALLEL_LEVEL=$CMAKE_BUILD_PARALLEL_LEVEL} \
    sh -c "cd /root/zephyrkin && $1"
}

# The compiler's first errors, else each failed test's own output, else the log's end.
show_failure() {
  local from
  echo "check-fresh $dist: $step failed; the whole log is $log" >&2
  from=$(grep -n -m 1 -E ': (fatal )?error:|^CMake Error' "$log" | cut -d: -f1 || true)
  if [ -n "$from" ]; then
    tail -n "+$((from > 3 ? from - 3 : 1))" "$log" | head -n 40 >&2
  elif grep -qE '\*\*\*(Failed|Timeout|Exception)' "$log"; then
    awk '/\*\*\*(Failed|Timeout|Exception)/ { shown = 1 }
         /^ *Start +[0-9]+:|^ *[0-9]+\/[0-9]+ Test +#/ && !/\*\*\*/ { shown = 0 }
         /tests passed, / { shown = 1 }
         shown' "$log" | head -n 300 >&2
  else
    tail -n 30 "$log" >&2
  fi
}

fail() { show_failure; exit 1; }

started=$SECONDS
run_logged "debootstrap $dist" debootstrap --variant=minbase --include=make "$dist" "$root" ||
  fail
mount -t proc proc "$root/proc"
mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts "$root/dev/pts"
run_logged "the clone" git clone --quiet --no-hardlinks "$src" "$root/root/zephyrkin" || fail
run_logged "make test" in_root "make test" || fail
if grep -qE '^Skipped:|\*\*\*Skipped|\(Not Run\)' "$log"; then
  step="make test (tests were left out)"
  grep -E '^Skipped:|\*\*\*Skipped|\(Not Run\)' "$log" >&2
  fail
fi
tests=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\)$/\1/p' "$log" | tail -n 1)

run_status=0
run_logged "make run" in_root "make run" || run_status=$?
if [ "$run_status" -ne 2 ] || ! grep -qx 'zephyrkin: standard input is not a terminal' "$log"; then
  step="make run (exit $run_status, not the game's 2 and its one line)"
  fail
fi

echo "check-fresh $dist: make test passed ($tests tests, none skipped)," \
  "make run exited 2 as expected, in $((SECONDS - started)) s"
