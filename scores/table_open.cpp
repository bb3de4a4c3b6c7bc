// The type is checked on the name (lstat, then stat of the link's end) and again on
// the descriptor, since the name can change in between.
#include "scores/table_open.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "scores/system_call.hpp"
#include "scores/table_steps.hpp"

namespace zk {
namespace {

// Zero or a positive errno for a directory, else a negative code of table_open.hpp, so one int
// carries both without a clash.
int typeError(mode_t mode) {
  if (S_ISREG(mode)) return 0;
  return S_ISDIR(mode) ? EISDIR : kNotAFile;
}

// The file a link finally ends at, as an absolute path.
TableLocation followLink(const std::filesystem::path& link) {
  // Given a null buffer, realpath allocates the result with malloc, hence free as the deleter.
  const std::unique_ptr<char, decltype(&std::free)> end(realpath(link.c_str(), nullptr),
                                                        &std::free);
  // A dangling link gets its own code, because ENOENT from the lstat in locateTable means there is
  // no high.dat at all.
  if (!end) return {{}, errno == ENOENT || errno == ENOTDIR ? kBrokenLink : errno};
  return {end.get(), 0};
}

}  // namespace

std::filesystem::path tablePath(const std::filesystem::path& dir) { return dir / kTableName; }

// The descriptor already held must not be passed in: it would be closed and its dead number kept.
void Descriptor::reset(int fd) {
  if (fd_ >= 0) close(fd_);
  fd_ = fd;
}

int Descriptor::release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

TableLocation locateTable(const std::filesystem::path& dir) {
  TableLocation where{tablePath(dir), 0};
  struct stat named;
  if (lstat(where.file.c_str(), &named) != 0) return {{}, errno};
  if (S_ISLNK(named.st_mode)) {
    where = followLink(where.file);
    if (where.error != 0) return where;
    // The status must be the target's, not the link's: lockCurrentTable compares its device and
    // inode with those of the locked descriptor.
    if (stat(where.file.c_str(), &named) != 0) return {{}, errno};
  }
  if (const int error = typeError(named.st_mode); error != 0) return {{}, error};
  where.status = named;
  return where;
}

OpenedTable openTable(const std::filesystem::path& dir, TableAccess access) {
  TableLocation where = locateTable(dir);
  if (where.error != 0) return {{}, {}, where.error};
  onTableChecked();
  const int mode = access == TableAccess::Update ? O_RDWR : O_RDONLY;
  Descriptor fd(retried(TableCall::Open, [&] {
    return open(where.file.c_str(), mode | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  }));
  if (fd.get() < 0) return {{}, {}, errno};
  struct stat held;
  // On failure errno is copied into the result before the destructor of fd calls close, which
  // could change it.
  if (fstat(fd.get(), &held) != 0) return {{}, {}, errno};
  if (const int error = typeError(held.st_mode); error != 0) return {{}, {}, error};
  // F_SETFL replaces all the status flags, so the current ones are read first and only O_NONBLOCK
  // is dropped.
  const int flags = fcntl(fd.get(), F_GETFL);
  if (flags < 0 || fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return {{}, {}, errno};
  return {std::move(fd), std::move(where.file), 0, held};
}

}  // namespace zk
