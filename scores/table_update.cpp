// The lock is an exclusive flock on high.dat itself, so no extra file is left in the
// player's directory. A replace swaps the file under a waiting process, so after the
// lock is granted the locked file must still be the one the name points to.
#include "scores/table_update.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zk {
namespace {

class Descriptor {
 public:
  Descriptor() = default;
  ~Descriptor() { reset(-1); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }
  void reset(int fd) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

int lockCurrentTable(const std::filesystem::path& path, Descriptor& table) {
  for (;;) {
    table.reset(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (table.get() < 0) return errno;
    int locked;
    while ((locked = flock(table.get(), LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (locked != 0) return errno;
    struct stat held, named;
    if (fstat(table.get(), &held) != 0) return errno;
    if (stat(path.c_str(), &named) == 0) {
      if (sameFile(held, named)) return 0;
    } else if (errno != ENOENT) {
      return errno;
    }
  }
}

}  // namespace

RecordOutcome recordEntry(const std::filesystem::path& dir, const ScoreEntry& entry,
                          const ReplaceHook& beforeRename) {
  Descriptor table;
  if (const int error = lockCurrentTable(tablePath(dir), table); error != 0) return {error};
  const TableRead now = readTable(table.get());
  if (now.error != 0) return {now.error};
  struct stat held;
  if (fstat(table.get(), &held) != 0) return {errno};

  Table merged = completeTable(now.entries);
  const int slot = findSlot(merged, entry.score);
  if (slot >= kTableRecords) return {0, slot};
  insertEntry(merged, slot, entry);
  const int error = replaceTable(dir, encodeTable(merged), held.st_mode & 07777, beforeRename);
  return {error, error == 0 ? slot : kTableRecords};
}

}  // namespace zk
