# fresh-root.sh, sourced by the checks that work in a fresh Debian root (as root):
#
#   . tools/fresh-root.sh
#   fresh_root_create DIST ARCH [DEBOOTSTRAP_ARG...]
#       makes a root of that release and architecture with debootstrap (its default
#       mirror; --variant=minbase unless a --variant is given, then any --include=...),
#       mounts proc and a devpts of its own in it and sets FRESH_ROOT to its canonical
#       name. From then on the root is stopped, unmounted and removed on every way out:
#       exit, failure, INT, TERM and HUP (the last three exit 130 or 143 after a line
#       naming the step they stopped).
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
#       COMMAND is run (as eval) after the root is gone, the last one given first.
#
# FRESH_ROOT_LABEL (the script's name unless set) starts every message, FRESH_ROOT_LOG
# (/dev/null unless set) takes each step's output, and FRESH_ROOT_STEP names the step
# running. The root is made in TMPDIR (/var/tmp unless set), whatever its spelling.

FRESH_ROOT=
FRESH_ROOT_STEP=
FRESH_ROOT_LABEL=${FRESH_ROOT_LABEL:-$(basename "$0" .sh)}
FRESH_ROOT_LOG=${FRESH_ROOT_LOG:-/dev/null}
fresh_root_job=
fresh_root_exit_commands=()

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
  [ -z "$fresh_root_job" ] || kill -KILL -- "-$fresh_root_job" 2>/dev/null || true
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
      rm -rf --one-file-system "$FRESH_ROOT"
    fi
  fi
  for ((i = ${#fresh_root_exit_commands[@]} - 1; i >= 0; i--)); do
    eval "${fresh_root_exit_commands[i]}" || status=1
  done
  exit "$status"
}

fresh_root_at_exit() { fresh_root_exit_commands+=("$1"); }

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
  local status=0
  set -m
  "$@" >>"$FRESH_ROOT_LOG" 2>&1 </dev/null &
  fresh_root_job=$!
  set +m
  wait "$fresh_root_job" || status=$?
  fresh_root_job=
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

fresh_root_create() {  # fresh_root_create DIST ARCH [DEBOOTSTRAP_ARG...]
  local dist=$1 arch=$2 base variant=--variant=minbase arg
  shift 2
  for arg in "$@"; do
    case $arg in --variant=*) variant= ;; esac
  done
  fresh_root_native "$arch" || {
    echo "$FRESH_ROOT_LABEL: $arch is not an architecture this machine runs natively" >&2
    return 2
  }
  # findmnt and /proc/PID/root give the canonical name, so that is the one kept.
  base=$(realpath -e -- "${TMPDIR:-/var/tmp}") || {
    echo "$FRESH_ROOT_LABEL: no temporary directory ${TMPDIR:-/var/tmp}" >&2
    return 2
  }
  fresh_root_traps
  # Each command checked: a caller's `|| fail` turns set -e off in here.
  FRESH_ROOT=$(mktemp -d "$base/zephyrkin-fresh-$dist-$arch.XXXXXX") || return
  chmod 755 "$FRESH_ROOT" || return # tests that run as nobody must reach into it
  fresh_root_step "debootstrap $dist $arch" \
    debootstrap ${variant:+"$variant"} --arch="$arch" "$@" "$dist" "$FRESH_ROOT" || return
  mount -t proc proc "$FRESH_ROOT/proc" || return
  mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts "$FRESH_ROOT/dev/pts"
}
