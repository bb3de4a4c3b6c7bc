// The table's file operations on POSIX descriptors, so that every step (open, read,
// write, fsync, close, rename) is checked and reported by its errno. The lock is an
// exclusive flock on high.dat itself, so no extra file is left in the player's
// directory; since a replace swaps the file under a waiting process, the locked file
// must still be the one the name points to once the lock is granted.
#include "scores/table_file.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace zk {
namespace {

// Holds back the signals that end or stop the program from the terminal, so a
// replace that has begun finishes first; they arrive when the guard goes.
class SignalHold {
 public:
  SignalHold() {
    sigset_t held;
    sigemptyset(&held);
    for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP}) sigaddset(&held, sig);
    sigprocmask(SIG_BLOCK, &held, &previous_);
  }
  ~SignalHold() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  SignalHold(const SignalHold&) = delete;
  SignalHold& operator=(const SignalHold&) = delete;

 private:
  sigset_t previous_;
};

int writeAll(int fd, const TableImage& image) {
  std::size_t done = 0;
  while (done < image.size()) {
    const ssize_t n = write(fd, image.data() + done, image.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

// Flushes and closes; the descriptor is gone either way.
int flushAndClose(int fd) {
  int error = 0;
  if (fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && error == 0) error = errno;
  return error;
}

// Writes the whole image, flushes and closes; the descriptor is gone either way.
int writeAndClose(int fd, const TableImage& image) {
  if (const int error = writeAll(fd, image); error != 0) {
    close(fd);
    return error;
  }
  return flushAndClose(fd);
}

// Makes a rename or create durable. The table is already in place when this runs, so
// a failure here (some file systems cannot flush a directory) is no reason to tell
// the player the score was lost.
void syncDirectory(const std::filesystem::path& dir) {
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) flushAndClose(fd);
}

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
    struct stat held;
    struct stat named;
    if (fstat(table.get(), &held) != 0) return errno;
    if (stat(path.c_str(), &named) == 0) {
      if (sameFile(held, named)) return 0;
    } else if (errno != ENOENT) {
      return errno;
    }
  }
}

}  // namespace

std::filesystem::path tablePath(const std::filesystem::path& dir) { return dir / kTableName; }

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

TableRead readTable(const std::filesystem::path& dir) {
  const int fd = open(tablePath(dir).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return TableRead{{}, errno};
  TableRead result = readTable(fd);
  close(fd);
  return result;
}

int createFreshTable(const std::filesystem::path& dir) {
  const SignalHold hold;
  const std::filesystem::path path = tablePath(dir);
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  if (const int error = writeAndClose(fd, encodeTable(freshTable())); error != 0) {
    unlink(path.c_str());
    return error;
  }
  syncDirectory(dir);
  return 0;
}

int replaceTable(const std::filesystem::path& dir, const TableImage& image, mode_t mode,
                 const ReplaceHook& beforeRename) {
  const SignalHold hold;
  std::string temporary = tablePath(dir).string() + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return errno;
  int error = 0;
  if (fchmod(fd, mode) != 0) {
    error = errno;
    close(fd);
  } else {
    error = writeAndClose(fd, image);
  }
  if (error == 0) {
    if (beforeRename) beforeRename();
    if (rename(temporary.c_str(), tablePath(dir).c_str()) != 0) error = errno;
  }
  if (error != 0) {
    unlink(temporary.c_str());
    return error;
  }
  syncDirectory(dir);
  return 0;
}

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
