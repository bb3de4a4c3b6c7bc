// The notes a failed table operation leaves on the field: at most 30 columns, so
// they never run past the field into the gap or the panel.
#include <cerrno>

#include "scores/screens.hpp"

namespace zk {

std::string reasonOf(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return "no permission";
    case EISDIR:
      return "a directory";
    case ENOSPC:
    case EDQUOT:
      return "disk full";
    case EROFS:
      return "read-only disk";
    case EIO:
      return "I/O error";
    case EEXIST:
      return "already exists";
    case ENOENT:
      return "no such file";
    default:
      return "error " + std::to_string(error);
  }
}

void showNote(Console& con, std::string_view text) {
  con.cprintf("%s", text.substr(0, kNoteColumns));
}

}  // namespace zk
