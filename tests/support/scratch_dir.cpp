// Making the scratch directory with mkdtemp, removing it, and the way to it.
#include "scratch_dir.hpp"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

namespace zk {

ScratchDir::ScratchDir(std::string_view prefix) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  // mkdtemp overwrites the six X's in pattern's own buffer, so afterwards pattern holds the real
  // directory name.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a directory like " + pattern);
  }
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  // With an error_code, a failed removal is not thrown; an exception leaving a destructor would
  // end the program.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

namespace {

// Takes error as a value because the stat below can overwrite errno.
std::string described(const char* what, const std::filesystem::path& dir, int error) {
  std::string text = std::string(what) + " " + dir.string();
  struct stat st;
  if (stat(dir.c_str(), &st) == 0) {
    char mode[8];
    // The mask leaves at most four octal digits, such as 0700, so mode has room.
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    text += " (mode " + std::string(mode) + ", owner " + std::to_string(st.st_uid) + ")";
  }
  return text + ": " + std::strerror(error);
}

}  // namespace

std::string unreachable(const std::filesystem::path& dir) {
  std::filesystem::path way;
  for (const std::filesystem::path& part : dir) {
    // For /tmp/a this tries /, /tmp, then /tmp/a, so the message names the first closed directory.
    // access judges by the real user ID, not the effective one.
    way /= part;
    if (access(way.c_str(), X_OK) != 0) return described("cannot search", way, errno);
  }
  if (access(dir.c_str(), W_OK) != 0) return described("cannot write in", dir, errno);
  return "";
}

}  // namespace zk
