#!/usr/bin/env bash
# install.sh install BUILD_DIR PREFIX RECORD | install.sh uninstall RECORD
# install: cmake --install of a built tree, stripped, under $DESTDIR$PREFIX. It is first
# installed into a staging directory, so every file it will put in place is known
# before one is: a file there that an earlier install did not put there (or that has
# changed since) is named and nothing is done, unless OVERWRITE=yes, when it is kept in
# RECORD.saved/ and put back by uninstall. Any failure undoes what was done. RECORD then
# lists, for this install and every earlier one, each file installed with its SHA-256,
# each directory an install made, and each file it replaced.
# uninstall: removes each of those files that is still as installed (one that has
# changed since is left and named), puts back the files replaced, then removes the
# directories made, deepest first, that are left empty.
set -euo pipefail

usage() { echo "usage: install.sh install BUILD_DIR PREFIX RECORD | uninstall RECORD" >&2; exit 2; }
say() { echo "install.sh: $*" >&2; }

# The record, one entry a line, tab-separated so any name fits:
#   f SHA256 PATH   a file an install put there, as it was put there
#   d PATH          a directory an install made
#   s KEY PATH      a file that was there before, kept as RECORD.saved/KEY
declare -A file_sha=() saved_key=() made_dirs=()
read_record() {
  local kind a b
  [ -f "$1" ] || return 0
  while IFS=$'\t' read -r kind a b; do
    case $kind in
      f) file_sha[$b]=$a ;;
      d) made_dirs[$a]=1 ;;
      s) saved_key[$b]=$a ;;
      # An earlier version's record: "f PATH" and "d PATH", files taken as installed.
      "f "*) file_sha[${kind#f }]=- ;;
      "d "*) made_dirs[${kind#d }]=1 ;;
    esac
  done <"$1"
}

write_record() {
  local path
  {
    for path in "${!file_sha[@]}"; do printf 'f\t%s\t%s\n' "${file_sha[$path]}" "$path"; done
    for path in "${!made_dirs[@]}"; do printf 'd\t%s\n' "$path"; done
    for path in "${!saved_key[@]}"; do printf 's\t%s\t%s\n' "${saved_key[$path]}" "$path"; done
  } | sort >"$1.new"
  mv -f -- "$1.new" "$1"
}

sha() { sha256sum <"$1" | cut -d' ' -f1; }
ours() {
  [ -n "${file_sha[$1]:-}" ] && [ -f "$1" ] &&
    { [ "${file_sha[$1]}" = - ] || [ "$(sha "$1")" = "${file_sha[$1]}" ]; }
}

# What this run did, undone in reverse if it does not finish: each file put in place,
# with its earlier self kept in $work/old (a file) or not there before (empty); each
# directory made. The files it replaces that were not its own go to RECORD.saved only
# once it has finished. A copy being made beside its place is $pending.
work=
pending=
to_save=()
done_files=()
done_old=()
done_dirs=()
finished=no
undo() {
  local i
  [ "$finished" = no ] || return 0
  [ -z "$pending" ] || rm -f -- "$pending"
  for ((i = ${#done_files[@]} - 1; i >= 0; i--)); do
    if [ -n "${done_old[i]}" ]; then
      mv -fT -- "${done_old[i]}" "${done_files[i]}" || true
    else
      rm -f -- "${done_files[i]}" || true
    fi
  done
  for ((i = ${#done_dirs[@]} - 1; i >= 0; i--)); do rmdir -- "${done_dirs[i]}" 2>/dev/null || true; done
}
on_exit() {
  local status=$?
  trap - EXIT INT TERM HUP
  undo
  if [ "$finished" = no ] && [ ${#done_files[@]} -gt 0 ]; then say "install failed; undone"; fi
  [ -z "$work" ] || rm -rf -- "$work"
  exit "$status"
}

# Every directory from the given paths' own up to /, shallowest first.
parents() {
  local path
  while read -r path; do
    path=$(dirname -- "$path")
    while [ "$path" != / ] && [ "$path" != . ]; do
      echo "$path"
      path=$(dirname -- "$path")
    done
  done | sort -u
}

install_tree() {
  local build=$1 prefix=$2 record=$3 root=${DESTDIR:-} rel dest dir mode old conflicts=() targets=()
  root=${root%/}
  case $prefix in /*) ;; *) say "PREFIX must be an absolute path, not '$prefix'"; exit 2 ;; esac
  trap on_exit EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM HUP
  work=$(mktemp -d)
  DESTDIR="$work/stage" cmake --install "$build" --prefix "$prefix" --strip >/dev/null
  read_record "$record"
  while IFS= read -r -d '' rel; do
    dest=$root/$rel
    targets+=("$rel")
    if { [ -e "$dest" ] || [ -L "$dest" ]; } && ! ours "$dest"; then conflicts+=("$dest"); fi
  done < <(cd "$work/stage" && find . ! -type d -printf '%P\0' | sort -z)
  if [ ${#conflicts[@]} -gt 0 ] && [ "${OVERWRITE:-}" != yes ]; then
    say "not installing: make install did not put these there, and would overwrite them:"
    printf '  %s\n' "${conflicts[@]}" >&2
    say "OVERWRITE=yes replaces them; make uninstall then puts them back"
    exit 1
  fi

  mkdir -p "$work/old"
  for rel in "${targets[@]}"; do
    dest=$root/$rel
    while read -r dir; do
      [ -e "$dir" ] && continue
      # Below DESTDIR, with the mode the staging install gave it.
      case $dir in
        "$root"/?*) mode=$(stat -c %a -- "$work/stage${dir#"$root"}") ;;
        *) mode=$(printf '%o' $((0777 & ~$(umask)))) ;;
      esac
      mkdir -m "$mode" -- "$dir"
      done_dirs+=("$dir")
      made_dirs[$dir]=1
    done < <(echo "$dest" | parents)
    old=
    if [ -e "$dest" ] || [ -L "$dest" ]; then
      old="$work/old/${#done_files[@]}"
      cp -a -- "$dest" "$old"
      ours "$dest" || to_save+=("$dest" "$old")
    fi
    # A new name beside it, then renamed over it: the file is never there half written.
    pending=$dest.zephyrkin-new
    cp -a -- "$work/stage/$rel" "$pending"
    mv -fT -- "$pending" "$dest"
    pending=
    done_files+=("$dest")
    done_old+=("$old")
    file_sha[$dest]=$(sha "$dest")
    echo "-- Installing: $dest"
  done
  save_replaced "$record"
  write_record "$record"
  finished=yes
}

# Each file replaced that was not an install's own, under a name made from its path.
save_replaced() {
  local record=$1 i dest key
  [ ${#to_save[@]} -gt 0 ] || return 0
  mkdir -p -- "$record.saved"
  for ((i = 0; i < ${#to_save[@]}; i += 2)); do
    dest=${to_save[i]}
    key=$(printf '%s' "$dest" | sha256sum | cut -c1-16)
    cp -a -- "${to_save[i + 1]}" "$record.saved/$key"
    saved_key[$dest]=$key
    echo "-- Replaced (make uninstall puts it back): $dest"
  done
}

uninstall_tree() {
  local record=$1 path
  [ -f "$record" ] || { say "nothing installed ($record is missing)"; exit 1; }
  read_record "$record"
  for path in "${!file_sha[@]}"; do
    if ours "$path"; then
      if [ -n "${saved_key[$path]:-}" ]; then
        mv -f -- "$record.saved/${saved_key[$path]}" "$path"
        echo "put back '$path', there before make install"
      else
        rm -fv -- "$path"
      fi
    elif [ -e "$path" ] || [ -L "$path" ]; then
      say "left $path: it has changed since make install put it there"
      [ -z "${saved_key[$path]:-}" ] ||
        say "the file it replaced is kept as $record.saved/${saved_key[$path]}"
    fi
  done
  printf '%s\n' "${!made_dirs[@]}" | sort -r | while read -r path; do
    [ -z "$path" ] || [ ! -d "$path" ] || rmdir -v --ignore-fail-on-non-empty -- "$path"
  done
  rm -f -- "$record"
  [ ! -d "$record.saved" ] || rmdir --ignore-fail-on-non-empty -- "$record.saved"
}

case ${1:-} in
  install) [ $# -eq 4 ] || usage; install_tree "$2" "$3" "$4" ;;
  uninstall) [ $# -eq 2 ] || usage; uninstall_tree "$2" ;;
  *) usage ;;
esac
