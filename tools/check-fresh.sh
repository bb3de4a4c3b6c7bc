#!/usr/bin/env bash
# check-fresh.sh DIST [--arch ARCH] [--preset NAME] (DIST bookworm or 12, trixie or 13,
# and Debian's moving ones, forky, testing or 14 and sid or unstable), as root: the
# README's first two commands on a fresh system. Makes a minimal root of that Debian
# release with debootstrap (its default mirror) and only make added, of this machine's
# architecture or ARCH (i386 natively beside amd64; armhf, arm64, s390x and the like
# under the release's own qemu-user), clones this repository's committed HEAD into it,
# and runs `make test` there (every package from the project's own list, no test
# skipped) and `make run` without a terminal (the game built, then its one line and
# exit 2), both with PRESET=NAME if given (ci or clang: warnings are errors).
# tools/fresh-root.sh makes the root and unmounts and removes it, and undoes what it set
# up for qemu, on every way out. Run with sudo from a user's checkout, it leaves nothing
# of root's there. The whole log, with the versions of the packages the build used, is
# kept in build/check-fresh-DIST[-ARCH][-NAME].log; what failed is printed, and one
# summary line.
set -euo pipefail

usage() {
  echo "usage: check-fresh.sh bookworm|trixie|forky|sid|12|13|14|testing|unstable" \
    "[--arch ARCH] [--preset default|ci|clang|sanitize]" >&2
  exit 2
}
host_arch=$(dpkg --print-architecture)
arch=$host_arch
preset=
[ $# -ge 1 ] || usage
case $1 in
  bookworm | 12) dist=bookworm ;;
  trixie | 13) dist=trixie ;;
  # Bookworm's debootstrap has no script for forky; sid's is every release's since jessie.
  forky | testing | 14) dist=forky FRESH_ROOT_SCRIPT=sid ;;
  sid | unstable) dist=sid ;;
  *) usage ;;
esac
shift
while [ $# -ge 2 ] && [ -n "$2" ]; do
  case $1 in
    --arch) arch=$2 ;;
    --preset) case $2 in default | ci | clang | sanitize) preset=$2 ;; *) usage ;; esac ;;
    *) usage ;;
  esac
  shift 2
done
[ $# -eq 0 ] || usage
[ "$(id -u)" -eq 0 ] || { echo "check-fresh.sh: debootstrap and chroot need root" >&2; exit 2; }
name=$dist
[ "$arch" = "$host_arch" ] || name=$name-$arch
[ -z "$preset" ] || name=$name-$preset
make_args=${preset:+ PRESET=$preset}

src=$(cd "$(dirname "$0")/.." && pwd -P)
FRESH_ROOT_LABEL="check-fresh $name"
. "$src/tools/fresh-root.sh"
# The log, and apt's if deps.sh installs anything, are the checkout owner's.
log="$src/build/check-fresh-$name.log"
mkdir -p "$src/build"
: >"$log"
chown --reference="$src" -- "$src/build" "$log"
FRESH_ROOT_LOG=$log
ZK_APT_LOG=$log bash "$src/tools/deps.sh" fresh-check

in_checkout() { fresh_root_run "cd /root/zephyrkin && $1"; }

# The compiler's first errors, else each failed test's own output, else the log's end.
show_failure() {
  local from
  echo "check-fresh $name: $FRESH_ROOT_STEP failed; the whole log is $log" >&2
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

# Without a failed step, what stopped has said so itself.
fail() {
  [ -z "$FRESH_ROOT_STEP" ] || show_failure
  exit 1
}

started=$SECONDS
fresh_root_bundle "$src" || exit 1
fresh_root_create "$dist" "$arch" --include=make || fail
# The moving releases' Release files expire within days, and a mirror that lags behind
# serves them expired. debootstrap made the root from that same signed Release, so its
# apt is let to read it too; the signature is still checked.
echo 'Acquire::Check-Valid-Until "false";' >"$FRESH_ROOT/etc/apt/apt.conf.d/50check-fresh" || fail
fresh_root_step "the clone" fresh_root_clone /root/zephyrkin || fail
fresh_root_step "make test$make_args" in_checkout "make test$make_args" || fail
if grep -qE '^Skipped:|\*\*\*Skipped|\(Not Run\)' "$log"; then
  FRESH_ROOT_STEP="make test$make_args (tests were left out)"
  grep -E '^Skipped:|\*\*\*Skipped|\(Not Run\)' "$log" >&2
  fail
fi
tests=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\)$/\1/p' "$log" | tail -n 1)
compiler=$(sed -n 's/^-- The CXX compiler identification is //p' "$log" | tail -n 1)
# What the release gave the build, in the log for the record; one not installed is left out.
packages=$(sed -n 's/^\(build\|test\|clang\)://p' "$src/tools/packages" | tr '\n' ' ')
fresh_root_step "the versions" fresh_root_run \
  "dpkg-query -W -f '\${Package} \${Version}\\n' $packages 2>/dev/null; :" || fail

run_status=0
fresh_root_step "make run$make_args" in_checkout "make run$make_args" || run_status=$?
if [ "$run_status" -ne 2 ] || ! grep -qx 'zephyrkin: standard input is not a terminal' "$log"; then
  FRESH_ROOT_STEP="make run$make_args (exit $run_status, not the game's 2 and its one line)"
  fail
fi

echo "check-fresh $name: make test$make_args passed with $compiler ($tests tests, none" \
  "skipped), make run exited 2 as expected, in $((SECONDS - started)) s"
