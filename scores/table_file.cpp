// The table's file operations on POSIX descriptors, so that every step is checked and
// reported by its errno. The lock is an exclusive flock on the table file itself, so
// no extra file is left in the player's directory; since a replace swaps the file
// under a waiting process, the locked file must still be the one the name leads to
// once the lock is granted. The lock is only ever tried, never waited on in the
// kernel: the caller's wait runs between tries, so signals are served meanwhile.
//
// Writing in place gives up the replace's crash safety: a crash or a full disk in the
// middle of the write can leave a mix of old and new records. It is used only where
// the replace cannot keep the table as it was: no file with its group and mode can be
// made in its directory, the new file would belong to the player rather than to the
// table's owner, or other hard links to the table would keep the old one.
#include "scores/table_file.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "console/signal_hold.hpp"
#include "scores/table_steps.hpp"

namespace zk {
namespace {

int writeAt(int fd, const TableImage& image) {
  std::size_t done = 0;
  while (done < image.size()) {
    const ssize_t n =
        pwrite(fd, image.data() + done, image.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

// Makes a rename or link durable. The table is already in place when this runs, so
// a failure here (some file systems cannot flush a directory) is no reason to tell
// the player the score was lost.
void syncDirectory(const std::filesystem::path& dir) {
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

mode_t creationMask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// A file made beside the table under a unique name, close-on-exec, removed again when
// it goes unless it took the table's name; no other file is ever removed.
class Temporary {
 public:
  explicit Temporary(const std::filesystem::path& table) : name_(table.string() + ".XXXXXX") {
    fd_.reset(mkostemp(name_.data(), O_CLOEXEC));
    if (fd_.get() < 0) error_ = errno;
  }
  ~Temporary() {
    fd_.reset(-1);
    if (error_ == 0 && !renamed_) unlink(name_.c_str());
  }
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;

  int error() const { return error_; }  // why none could be made, or 0

  // The table's group and mode, so the replace changes nothing but the bytes.
  bool takeAfter(const struct stat& table) {
    struct stat own;
    if (fstat(fd_.get(), &own) != 0) return false;
    if (own.st_gid != table.st_gid && fchown(fd_.get(), static_cast<uid_t>(-1), table.st_gid) != 0)
      return false;
    return fchmod(fd_.get(), table.st_mode & 07777) == 0;
  }
  bool setMode(mode_t mode) { return fchmod(fd_.get(), mode) == 0; }

  // Writes the image, flushes and closes.
  int fill(const TableImage& image) {
    int error = writeAt(fd_.get(), image);
    if (error == 0 && fsync(fd_.get()) != 0) error = errno;
    if (close(fd_.release()) != 0 && error == 0) error = errno;
    return error;
  }

  int replace(const std::filesystem::path& table) {
    if (rename(name_.c_str(), table.c_str()) != 0) return errno;
    renamed_ = true;
    return 0;
  }

  // Where the file system cannot rename without replacing, a second link gives the
  // same guarantee; the temporary name then goes with this object.
  int takeFreeName(const std::filesystem::path& table) {
    if (renameat2(AT_FDCWD, name_.c_str(), AT_FDCWD, table.c_str(), RENAME_NOREPLACE) == 0) {
      renamed_ = true;
      return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) return errno;
    return link(name_.c_str(), table.c_str()) == 0 ? 0 : errno;
  }

 private:
  std::string name_;
  Descriptor fd_;
  int error_ = 0;
  bool renamed_ = false;
};

// Written through a temporary file and one rename; nullopt where no file can be made
// beside the table that keeps its group and mode, so the caller writes in place.
std::optional<int> replaceTable(const std::filesystem::path& file, const TableImage& image,
                                const struct stat& table) {
  const SignalHold hold;
  Temporary temporary(file);
  if (temporary.error() != 0 || !temporary.takeAfter(table)) return std::nullopt;
  if (const int error = temporary.fill(image); error != 0) return error;
  onTemporaryReady();
  if (const int error = temporary.replace(file); error != 0) return error;
  syncDirectory(file.parent_path());
  return 0;
}

int writeInPlace(int fd, const TableImage& image, off_t size) {
  const SignalHold hold;
  if (const int error = writeAt(fd, image); error != 0) return error;
  if (size > static_cast<off_t>(kTableBytes) && ftruncate(fd, kTableBytes) != 0) return errno;
  return fsync(fd) == 0 ? 0 : errno;
}

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

int lock(int fd, const LockWait& wait) {
  for (;;) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return errno;
    if (!wait()) return EWOULDBLOCK;
  }
}

// Gives a lock taken on a descriptor that stays open back when it goes.
class HeldLock {
 public:
  explicit HeldLock(int fd) : fd_(fd) {}
  ~HeldLock() { flock(fd_, LOCK_UN); }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;

 private:
  int fd_;
};

// Opens and locks the table the name leads to now, through a link if it is one.
int lockCurrentTable(const std::filesystem::path& dir, const LockWait& wait, OpenedTable& table) {
  for (;;) {
    table = openTable(dir, TableAccess::Update);
    if (table.error != 0) return table.error;
    if (const int error = lock(table.fd.get(), wait); error != 0) return error;
    // As it is now that no other game can change it.
    if (fstat(table.fd.get(), &table.status) != 0) return errno;
    const TableLocation now = locateTable(dir);
    if (now.error == 0 && sameFile(table.status, now.status)) return 0;
  }
}

}  // namespace

TableRead readTable(int fd) {
  TableImage buffer{};
  std::size_t got = 0;
  int error = 0;
  while (got < buffer.size()) {
    const ssize_t n = pread(fd, buffer.data() + got, buffer.size() - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  return TableRead{decodeTable(std::span(buffer).first(got)), error};
}

TableRead readTable(const std::filesystem::path& dir, TableAccess access) {
  const OpenedTable table = openTable(dir, access);
  if (table.error != 0) return TableRead{{}, table.error};
  return readTable(table.fd.get());
}

int createFreshTable(const std::filesystem::path& dir) {
  const SignalHold hold;
  const std::filesystem::path table = tablePath(dir);
  Temporary temporary(table);
  if (temporary.error() != 0) return temporary.error();
  if (!temporary.setMode(0644 & ~creationMask())) return errno;
  if (const int error = temporary.fill(encodeTable(freshTable())); error != 0) return error;
  onTemporaryReady();
  if (const int error = temporary.takeFreeName(table); error != 0) return error;
  syncDirectory(dir);
  return 0;
}

RecordOutcome recordEntry(const std::filesystem::path& dir, const ScoreEntry& entry,
                          const LockWait& wait) {
  OpenedTable table;
  if (const int error = lockCurrentTable(dir, wait, table); error != 0) return {error};
  const TableRead now = readTable(table.fd.get());
  if (now.error != 0) return {now.error};
  const struct stat& held = table.status;

  Table merged = completeTable(now.entries);
  const int slot = findSlot(merged, entry.score);
  if (slot >= kTableRecords) return {0, slot};
  insertEntry(merged, slot, entry);
  const TableImage image = encodeTable(merged);
  std::optional<int> error;
  // A table with other hard links is shared through them: a replace would leave
  // them with the old table.
  if (held.st_uid == geteuid() && held.st_nlink == 1) error = replaceTable(table.file, image, held);
  if (!error) error = writeInPlace(table.fd.get(), image, held.st_size);
  return {*error, *error == 0 ? slot : kTableRecords};
}

RecordOutcome recordEntry(int fd, const ScoreEntry& entry, const LockWait& wait) {
  if (const int error = lock(fd, wait); error != 0) return {error};
  const HeldLock held(fd);
  struct stat now;
  if (fstat(fd, &now) != 0) return {errno};
  const TableRead read = readTable(fd);
  if (read.error != 0) return {read.error};
  Table merged = completeTable(read.entries);
  const int slot = findSlot(merged, entry.score);
  if (slot >= kTableRecords) return {0, slot};
  insertEntry(merged, slot, entry);
  const int error = writeInPlace(fd, encodeTable(merged), now.st_size);
  return {error, error == 0 ? slot : kTableRecords};
}

}  // namespace zk
