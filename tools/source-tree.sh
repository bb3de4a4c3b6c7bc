# shellcheck shell=bash
# source-tree.sh, sourced by the scripts that build the Debian package:
#   source_tree_copy SRC DEST
# copies the tree SRC as it is now into DEST (made if missing): in a git checkout what
# git tracks and what it does not ignore, build directories and editors' files left
# out; elsewhere everything but the build directories.
source_tree_copy() {
  local src=$1 dest=$2
  mkdir -p "$dest"
  if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$src" && git ls-files -z --cached --others --exclude-standard |
      while IFS= read -r -d '' file; do [ ! -e "$file" ] || printf '%s\0' "$file"; done |
      cpio --null --pass-through --make-directories --quiet "$dest")
  else
    (cd "$src" && tar --exclude='./build*' -cf - .) | tar -xf - -C "$dest"
  fi
}
