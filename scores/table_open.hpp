// Finding and opening high.dat without ever waiting on it. Only a regular file, or a
// symbolic link that ends at one, is a table: anything else named high.dat (a FIFO, a
// device, a socket, a directory) is refused by its type before it is opened, and the
// open itself cannot block or take a controlling terminal, so a FIFO or device put
// there between the check and the open is refused by the same check afterwards.
#pragma once

#include <sys/stat.h>

#include <filesystem>

namespace zk {

inline constexpr const char* kTableName = "high.dat";

std::filesystem::path tablePath(const std::filesystem::path& dir);

// Failures that have no errno of their own.
inline constexpr int kNotAFile = -1;    // a FIFO, device or socket, or a link to one
inline constexpr int kBrokenLink = -2;  // a symbolic link that leads nowhere
// A write in place cut short whose old bytes could not be put back either.
inline constexpr int kTableDamaged = -3;

class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { reset(-1); }
  Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    reset(other.release());
    return *this;
  }

  int get() const { return fd_; }
  void reset(int fd);
  int release();

 private:
  int fd_ = -1;
};

// Where the table's bytes are: high.dat itself or, when it is a symbolic link, the
// regular file the link ends at. That file is the one read, locked and replaced, in
// its own directory, so the link stays a link.
struct TableLocation {
  std::filesystem::path file;
  int error = 0;          // ENOENT: no high.dat at all
  struct stat status {};  // of the file, once located
};

TableLocation locateTable(const std::filesystem::path& dir);

enum class TableAccess { Read, Update };

// The located table opened for reading, or for reading and writing as an update
// needs; the descriptor is close-on-exec and blocking once the type is checked.
struct OpenedTable {
  Descriptor fd;
  std::filesystem::path file;
  int error = 0;
  struct stat status {};  // of the descriptor as opened; refreshed once it is locked
};

OpenedTable openTable(const std::filesystem::path& dir, TableAccess access);

}  // namespace zk
