# shellcheck shell=bash
# fresh-root.sh, sourced by the checks that work in a fresh Debian root (as root):
#
#   . tools/fresh-root.sh
#   fresh_root_bundle CHECKOUT
#       the checkout's committed HEAD as a git bundle, made before anything else, so
#       that a checkout git will not read fails at once; fresh_root_clone ROOT_PATH
#       then clones it into the root. git run as root refuses a repository another user
#       owns ("dubious ownership"), as when run with sudo from a user's checkout: that
#       checkout is trusted for the one command that reads it.
#   fresh_root_create DIST ARCH [DEBOOTSTRAP_ARG...]
#       makes a root of that release and architecture with debootstrap (its default
#       mirror; --variant=minbase unless a --variant is given, then any --include=...),
#       mounts proc and a devpts of its own in it and sets FRESH_ROOT to its canonical
#       name. An architecture this machine does not run itself (armhf, arm64, s390x...)
#       runs under the release's own qemu-user through binfmt_misc (fresh_root_binfmt).
#       Where the mirror lacks the release's packages for ARCH it says so and stops.
#       The root, and all else the library set up, is stopped, unmounted and removed on
#       every way out: exit, failure, INT, TERM and HUP (the last three exit 130 or 143
#       after a line naming the step they stopped).
#   fresh_root_run [VAR=VALUE...] COMMAND
#       sh -c COMMAND in the root, in /root, with only HOME, LANG, PATH, the build's
#       CMAKE_BUILD_PARALLEL_LEVEL and the given variables in its environment.
#   fresh_root_step NAME COMMAND...
#       runs COMMAND (fresh_root_run, say) as a job of its own, its output appended to
#       FRESH_ROOT_LOG, so that a signal stops it at once; returns its status.
#   fresh_root_copy_in HOST_PATH ROOT_PATH, fresh_root_copy_out ROOT_PATH HOST_PATH
#       copy a file or a tree in or out, to exactly the name given; what is copied out
#       gets the owner of the directory it lands in, so that a check run with sudo
#       leaves nothing of root's there.
#   fresh_root_at_exit COMMAND
#       COMMAND is run (as eval) after the root is gone, the last one given first; the
#       first call sets the traps.
#
# FRESH_ROOT_LABEL (the script's name unless set) starts every message, FRESH_ROOT_LOG
# (/dev/null unless set) takes each step's output, and FRESH_ROOT_STEP names the step
# running, or the one that failed. FRESH_ROOT_MIRROR is the mirror (debootstrap's own
# default unless set); FRESH_ROOT_SCRIPT, if set, is debootstrap's script for the release
# (its fourth argument), for a release newer than this debootstrap knows. The root is made
# in TMPDIR (/var/tmp unless set), whatever its spelling.

FRESH_ROOT=
FRESH_ROOT_STEP=
FRESH_ROOT_LABEL=${FRESH_ROOT_LABEL:-$(basename "$0" .sh)}
FRESH_ROOT_LOG=${FRESH_ROOT_LOG:-/dev/null}
FRESH_ROOT_MIRROR=${FRESH_ROOT_MIRROR:-http://deb.debian.org/debian}
fresh_root_job=
fresh_root_exit_commands=()
fresh_root_scratch_dir=
fresh_root_bundle_file=

fresh_root_mounts() {
  findmnt --list --noheadings --output TARGET |
    awk -v r="$FRESH_ROOT/" 'index($0 "/", r) == 1'
}

fresh_root_pids() {
  local proc
  for proc in /proc/[0-9]*; do
    [ "$(readlink "$proc/root" 2>/dev/null)" != "$FRESH_ROOT" ] || echo "${proc#/proc/}"
  done
}

# The running step's process group (debootstrap on this side too) and every process
# still in the root, whatever its group, so that the mounts they hold can go. A killed
# process is gone only once the kernel has reaped it: that is waited for, in short sleeps.
fresh_root_stop() {
  local pids tries=0
  # Waited for here, so the shell has nothing to say about it later.
  [ -z "$fresh_root_job" ] || { kill -KILL -- "-$fresh_root_job"; wait "$fresh_root_job"; } 2>/dev/null || true
  [ -n "$FRESH_ROOT" ] || return 0
  while pids=$(fresh_root_pids) && [ -n "$pids" ] && [ $tries -lt 50 ]; do
    # shellcheck disable=SC2086
    kill -KILL $pids 2>/dev/null || true
    sleep 0.1
    tries=$((tries + 1))
  done
}

# Unmounts everything under the root, its own mounts and any debootstrap left, deepest
# first, and removes the root only once nothing under it is a mount point, so that the
# removal can never reach into the host's /proc or /dev.
fresh_root_cleanup() {
  local status=$? target i
  trap - EXIT INT TERM HUP
  fresh_root_stop
  if [ -n "$FRESH_ROOT" ] && [ -d "$FRESH_ROOT" ]; then
    fresh_root_mounts | sort -r | while read -r target; do
      umount "$target" 2>/dev/null || umount --lazy "$target" || true
    done
    if [ -n "$(fresh_root_mounts)" ]; then
      echo "$FRESH_ROOT_LABEL: still mounted under $FRESH_ROOT; left there, remove it by hand" >&2
      status=1
    else
      rm -rf --one-file-system "$FRESH_ROOT" || status=1
    fi
  fi
  for ((i = ${#fresh_root_exit_commands[@]} - 1; i >= 0; i--)); do
    eval "${fresh_root_exit_commands[i]}" || status=1
  done
  exit "$status"
}

fresh_root_at_exit() {
  [ ${#fresh_root_exit_commands[@]} -gt 0 ] || fresh_root_traps
  fresh_root_exit_commands+=("$1")
}

fresh_root_say() { echo "$FRESH_ROOT_LABEL: $*" >&2; }

# The canonical name, which is what findmnt and /proc/PID/root give.
fresh_root_base() {
  realpath -e -- "${TMPDIR:-/var/tmp}" 2>/dev/null || {
    fresh_root_say "no temporary directory ${TMPDIR:-/var/tmp}"
    return 2
  }
}

# A directory of the run's own on the host (the bundle, qemu), removed last.
fresh_root_scratch() {
  local base
  if [ -z "$fresh_root_scratch_dir" ]; then
    base=$(fresh_root_base) || return
    fresh_root_scratch_dir=$(mktemp -d "$base/zephyrkin-fresh-work.XXXXXX") || return
    # shellcheck disable=SC2016 # expanded when it runs
    fresh_root_at_exit 'rm -rf --one-file-system -- "$fresh_root_scratch_dir"'
  fi
}

fresh_root_bundle() {  # fresh_root_bundle CHECKOUT
  local checkout
  checkout=$(cd "$1" && pwd -P) && fresh_root_scratch || return
  fresh_root_bundle_file=$fresh_root_scratch_dir/checkout.bundle
  git -c safe.directory="$checkout" -C "$checkout" bundle create --quiet \
    "$fresh_root_bundle_file" HEAD || {
    fresh_root_say "git cannot read the committed HEAD of $checkout"
    return 1
  }
}

fresh_root_clone() {  # fresh_root_clone ROOT_PATH
  git -c advice.detachedHead=false clone --quiet "$fresh_root_bundle_file" "$FRESH_ROOT/${1#/}"
}

fresh_root_traps() {
  trap fresh_root_cleanup EXIT
  trap 'echo "$FRESH_ROOT_LABEL: interrupted${FRESH_ROOT_STEP:+ during $FRESH_ROOT_STEP}" >&2; exit 130' INT
  trap 'echo "$FRESH_ROOT_LABEL: terminated${FRESH_ROOT_STEP:+ during $FRESH_ROOT_STEP}" >&2; exit 143' TERM HUP
}

# Each step is a job of its own (a process group to stop), waited for so that a signal
# is acted on at once rather than when the step ends.
fresh_root_step() {  # fresh_root_step NAME COMMAND...
  FRESH_ROOT_STEP=$1
  shift
  echo "== $FRESH_ROOT_STEP" >>"$FRESH_ROOT_LOG"
  local status=0 monitor=$-
  set -m
  "$@" >>"$FRESH_ROOT_LOG" 2>&1 </dev/null &
  fresh_root_job=$!
  case $monitor in *m*) ;; *) set +m ;; esac
  wait "$fresh_root_job" || status=$?
  fresh_root_job=
  [ "$status" -ne 0 ] || FRESH_ROOT_STEP=
  return "$status"
}

fresh_root_run() {  # fresh_root_run [VAR=VALUE...] COMMAND
  local vars=("${@:1:$#-1}")
  chroot "$FRESH_ROOT" /usr/bin/env -i HOME=/root LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    ${CMAKE_BUILD_PARALLEL_LEVEL:+CMAKE_BUILD_PARALLEL_LEVEL=$CMAKE_BUILD_PARALLEL_LEVEL} \
    "${vars[@]}" sh -c "cd /root && ${!#}"
}

fresh_root_copy_in() { cp -a --no-target-directory -- "$1" "$FRESH_ROOT/${2#/}"; }

fresh_root_copy_out() {
  cp -R --no-target-directory -- "$FRESH_ROOT/${1#/}" "$2"
  chown -R --reference="$(dirname -- "$2")" -- "$2"
}

# The architectures this kernel runs itself: its own, and i386 beside amd64.
fresh_root_native() {
  local host
  host=$(dpkg --print-architecture)
  [ "$1" = "$host" ] || { [ "$1" = i386 ] && [ "$host" = amd64 ]; }
}

# The release's Release file names the architectures the mirror has packages for.
fresh_root_mirror_has() {  # fresh_root_mirror_has DIST ARCH
  local archs
  archs=$(wget -qO- "$FRESH_ROOT_MIRROR/dists/$1/InRelease" | sed -n 's/^Architectures: //p') || true
  if [ -z "$archs" ]; then
    fresh_root_say "the mirror $FRESH_ROOT_MIRROR gives no Release file for $1"
    return 1
  fi
  case " $archs " in *" $2 "*) return 0 ;; esac
  fresh_root_say "the mirror $FRESH_ROOT_MIRROR has no $1 packages for $2 (only $archs); stopping"
  return 1
}

# A mirror can list an architecture and still lack some of its packages: that is said
# plainly, in place of the step's log, and no other release is tried.
fresh_root_missing() {  # fresh_root_missing DIST ARCH
  local missing
  missing=$(sed -n "s/^E: Couldn't download packages: //p" "$FRESH_ROOT_LOG" 2>/dev/null | tail -n 1)
  [ -n "$missing" ] || return 0
  fresh_root_say "the mirror $FRESH_ROOT_MIRROR lacks $1 packages for $2 ($missing); stopping"
  FRESH_ROOT_STEP=
}

# qemu's name for a Debian architecture.
fresh_root_qemu_arch() {
  case $1 in
    armhf | armel) echo arm ;;
    arm64) echo aarch64 ;;
    ppc64el) echo ppc64le ;;
    *) echo "$1" ;;
  esac
}

# The host's build of the release's own qemu-user, unpacked in the scratch directory
# (not installed): qemu-user-static, or on releases where that is only a transitional
# package, qemu-user and qemu-user-binfmt. A private apt state reads only that release.
fresh_root_qemu_fetch() {  # fresh_root_qemu_fetch DIST QEMU_ARCH
  local dist=$1 qarch=$2 apt_dir deb tree opts
  apt_dir=$fresh_root_scratch_dir/apt
  tree=$fresh_root_scratch_dir/qemu
  mkdir -p "$apt_dir"/{etc/apt.conf.d,etc/preferences.d,etc/sources.list.d,lists/partial} \
    "$apt_dir/cache/archives/partial" "$apt_dir/debs" "$tree" || return
  echo "deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $FRESH_ROOT_MIRROR $dist main" \
    >"$apt_dir/etc/sources.list"
  opts=(-q -o Dir::Etc="$apt_dir/etc" -o Dir::State::Lists="$apt_dir/lists"
    -o Dir::Cache="$apt_dir/cache" -o Dir::State::status=/dev/null
    -o APT::Architectures="$(dpkg --print-architecture)" -o APT::Sandbox::User=root)
  apt-get "${opts[@]}" update && (cd "$apt_dir/debs" && apt-get "${opts[@]}" download qemu-user-static) ||
    return
  for deb in "$apt_dir"/debs/*.deb; do dpkg-deb -x "$deb" "$tree" || return; done
  if [ ! -e "$tree/usr/lib/binfmt.d/qemu-$qarch.conf" ]; then
    (cd "$apt_dir/debs" && apt-get "${opts[@]}" download qemu-user qemu-user-binfmt) || return
    for deb in "$apt_dir"/debs/qemu-user_*.deb "$apt_dir"/debs/qemu-user-binfmt_*.deb; do
      dpkg-deb -x "$deb" "$tree" || return
    done
  fi
}

fresh_root_magic_hex() { printf '%b' "$1" | od -An -v -tx1 | tr -d ' \n'; }

# Whether an enabled entry other than a run's of these checks already runs these
# binaries with its interpreter opened at registration (flag F), which is what makes it
# work inside a root that has no qemu.
fresh_root_binfmt_has() {  # fresh_root_binfmt_has MAGIC_HEX
  local entry
  for entry in /proc/sys/fs/binfmt_misc/*; do
    case ${entry##*/} in register | status | zephyrkin-qemu-*) continue ;; esac
    grep -qx enabled "$entry" 2>/dev/null && grep -qx "magic $1" "$entry" &&
      grep -q '^flags:.*F' "$entry" && return 0
  done
  return 1
}

# Each run registers an entry of its own, named by its process: the newest entry is the
# one the kernel uses, so runs at once do not take each other's away. One left by a run
# killed outright (its process gone) is removed.
fresh_root_binfmt_stale() {
  local entry pid
  for entry in /proc/sys/fs/binfmt_misc/zephyrkin-qemu-*; do
    [ -e "$entry" ] || continue
    pid=${entry##*-}
    [ -d "/proc/$pid" ] || echo -1 >"$entry" || true
  done
}

# binfmt_misc, mounted if it is not (and unmounted at exit unless another run's entry is
# still there), runs ARCH's binaries under the release's qemu unless an entry already
# does; what was registered is removed at exit. The entry's interpreter is opened when it
# is registered (F), so the root needs no qemu of its own.
fresh_root_binfmt() {  # fresh_root_binfmt DIST ARCH
  local dist=$1 qarch tree type offset magic mask interp flags entry
  qarch=$(fresh_root_qemu_arch "$2")
  grep -qw binfmt_misc /proc/filesystems || {
    fresh_root_say "this kernel has no binfmt_misc, which $2 needs to run here"
    return 1
  }
  if [ ! -e /proc/sys/fs/binfmt_misc/register ]; then
    mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc || return
    fresh_root_at_exit 'compgen -G "/proc/sys/fs/binfmt_misc/zephyrkin-qemu-*" >/dev/null ||
      umount /proc/sys/fs/binfmt_misc'
  fi
  grep -qx enabled /proc/sys/fs/binfmt_misc/status || {
    fresh_root_say "binfmt_misc is turned off on this machine (/proc/sys/fs/binfmt_misc/status)"
    return 1
  }
  fresh_root_scratch || return
  fresh_root_step "qemu-user of $dist for $2" fresh_root_qemu_fetch "$dist" "$qarch" || return
  tree=$fresh_root_scratch_dir/qemu
  IFS=: read -r _ _ type offset magic mask interp flags <"$tree/usr/lib/binfmt.d/qemu-$qarch.conf" || {
    fresh_root_say "the $dist qemu packages have no binfmt entry for $qarch"
    return 1
  }
  command -v readelf >/dev/null || {
    fresh_root_say "readelf (binutils) is needed to see that qemu is a static build"
    return 1
  }
  if readelf -l "$tree$interp" | grep -q 'Requesting program interpreter'; then
    fresh_root_say "$dist's qemu-$qarch is not a static build; it cannot run inside the root"
    return 1
  fi
  fresh_root_binfmt_has "$(fresh_root_magic_hex "$magic")" && return 0
  fresh_root_binfmt_stale
  entry=zephyrkin-qemu-$qarch-$$
  case $flags in *F*) ;; *) flags=${flags}F ;; esac
  printf ':%s:%s:%s:%s:%s:%s:%s' "$entry" "$type" "$offset" "$magic" "$mask" "$tree$interp" "$flags" \
    >/proc/sys/fs/binfmt_misc/register || return
  fresh_root_at_exit "echo -1 >/proc/sys/fs/binfmt_misc/$entry"
}

fresh_root_create() {  # fresh_root_create DIST ARCH [DEBOOTSTRAP_ARG...]
  local dist=$1 arch=$2 base variant=--variant=minbase foreign="" arg
  shift 2
  for arg in "$@"; do
    case $arg in --variant=*) variant= ;; esac
  done
  fresh_root_traps
  fresh_root_mirror_has "$dist" "$arch" || return
  if ! fresh_root_native "$arch"; then
    fresh_root_binfmt "$dist" "$arch" || return
    foreign=--foreign
  fi
  base=$(fresh_root_base) || return
  # Each command checked: a caller's `|| fail` turns set -e off in here.
  FRESH_ROOT=$(mktemp -d "$base/zephyrkin-fresh-$dist-$arch.XXXXXX") || return
  chmod 755 "$FRESH_ROOT" || return # tests that run as nobody must reach into it
  fresh_root_step "debootstrap $dist $arch" debootstrap ${variant:+"$variant"} $foreign \
    --arch="$arch" "$@" "$dist" "$FRESH_ROOT" "$FRESH_ROOT_MIRROR" \
    ${FRESH_ROOT_SCRIPT:+"$FRESH_ROOT_SCRIPT"} || {
    fresh_root_missing "$dist" "$arch"
    return 1
  }
  if [ -n "$foreign" ]; then
    fresh_root_step "debootstrap's second stage under qemu" chroot "$FRESH_ROOT" /usr/bin/env -i \
      PATH=/usr/sbin:/usr/bin:/sbin:/bin /debootstrap/debootstrap --second-stage || return
  fi
  mount -t proc proc "$FRESH_ROOT/proc" || return
  mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts "$FRESH_ROOT/dev/pts"
}
