// The table's file operations on POSIX descriptors, so that every step is checked and
// reported by its errno, and made again when a signal interrupts it. The lock is an
// exclusive flock on the table file itself, so no extra file is left in the player's
// directory; since a replace swaps the file under a waiting process, the locked file
// must still be the one the name leads to once the lock is granted. The lock is only
// ever tried, never waited on in the kernel: the caller's wait runs between tries, so
// signals are served meanwhile.
//
// Writing in place gives up the replace's crash safety: a crash in the middle of the
// one write can leave a mix of old and new records (a write that merely fails is
// undone). It is used only where the replace cannot keep the table as it was: the
// directory refuses this player a new file, the new file cannot take the table's
// group and mode, it would belong to the player rather than to the table's owner, or
// other hard links to the table would keep the old one. Any other failure to make or
// fill the temporary file is reported, with the old table left as it was.
//
// A temporary file is made without a name where the file system can (a kill then
// leaves nothing), locked, and named after its inode; a kill between the naming and
// the rename leaves it, and a later recording removes it (see removeAbandoned).
#include "scores/table_file.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <ctime>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/signal_hold.hpp"
#include "scores/system_call.hpp"
#include "scores/table_steps.hpp"

namespace zk {
namespace {

constexpr std::string_view kTemporaryMark = ".new-";
constexpr std::time_t kAbandonedAfter = 60;  // seconds since it was last written

// Writes bytes from the start of the file; done says how many went in, also when it
// fails part way.
int writeAt(int fd, std::span<const std::uint8_t> bytes, std::size_t& done) {
  done = 0;
  while (done < bytes.size()) {
    const ssize_t n = retried(TableCall::Write, [&] {
      return pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    });
    if (n < 0) return errno;
    if (n == 0) return EIO;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

int sync(int fd) {
  return retried(TableCall::Sync, [fd] { return fsync(fd); }) == 0 ? 0 : errno;
}

// EFBIG where the file size limit would cut a table's write short, before anything is
// written (the limit's signal is ignored by the game, so a write cut short would
// otherwise only fail part way).
int fileSizeLimitError() {
  rlimit limit{};
  if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 0;
  return limit.rlim_cur < kTableBytes ? EFBIG : 0;
}

// Makes a rename or link durable. The table is already in place when this runs, so
// a failure here is never reported as a score lost, only as one not surely flushed;
// a file system that cannot flush a directory at all leaves nothing to doubt.
Unsure syncDirectory(const std::filesystem::path& dir) {
  const int fd = retried(TableCall::Open, [&] {
    return open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  });
  if (fd < 0) return Unsure::Nothing;
  const int error = retried(TableCall::SyncDirectory, [fd] { return fsync(fd); }) == 0 ? 0 : errno;
  close(fd);
  const bool flushedOrCannot = error == 0 || error == EINVAL || error == ENOSYS ||
                               error == EOPNOTSUPP || error == EROFS || error == EBADF;
  return flushedOrCannot ? Unsure::Nothing : Unsure::Flush;
}

mode_t creationMask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// The inode's number, and after it a count where a file of someone else's already has
// the plain name: the name stays the inode's own mark either way.
std::string temporaryName(const std::filesystem::path& table, ino_t inode, int taken) {
  std::string name = table.string() + std::string(kTemporaryMark) + std::to_string(inode);
  return taken == 0 ? name : name + "." + std::to_string(taken);
}

constexpr int kNameTries = 16;

// Gives the temporary the first of its names that nothing has: 0, or why not.
template <typename Link>
int nameAfterInode(const std::filesystem::path& table, ino_t inode, std::string& name, Link link) {
  for (int taken = 0; taken < kNameTries; ++taken) {
    name = temporaryName(table, inode, taken);
    if (link(name) == 0) return 0;
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

// A file made beside the table, close-on-exec, locked for as long as it is open, and
// named after its inode; removed again when it goes unless it took the table's name.
// No other file is ever removed.
class Temporary {
 public:
  explicit Temporary(const std::filesystem::path& table) { error_ = make(table); }
  ~Temporary() {
    fd_.reset(-1);
    if (!name_.empty() && !renamed_) unlink(name_.c_str());
  }
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;

  int error() const { return error_; }  // why none could be made, or 0

  // The table's group and mode, so the replace changes nothing but the bytes.
  int takeAfter(const struct stat& table) {
    struct stat own {};
    if (retried(TableCall::Status, [&] { return fstat(fd_.get(), &own); }) != 0) return errno;
    if (own.st_gid != table.st_gid &&
        retried(TableCall::Chown,
                [&] { return fchown(fd_.get(), static_cast<uid_t>(-1), table.st_gid); }) != 0)
      return errno;
    return setMode(table.st_mode & 07777);
  }
  int setMode(mode_t mode) {
    return retried(TableCall::Chmod, [&] { return fchmod(fd_.get(), mode); }) == 0 ? 0 : errno;
  }

  // Writes the image and flushes it. The descriptor stays open, and the file locked,
  // until the object goes; its close can then report nothing the flush did not.
  int fill(const TableImage& image) {
    std::size_t done = 0;
    const int error = writeAt(fd_.get(), image, done);
    return error != 0 ? error : sync(fd_.get());
  }

  int replace(const std::filesystem::path& table) {
    if (retried(TableCall::Rename, [&] { return rename(name_.c_str(), table.c_str()); }) != 0)
      return errno;
    renamed_ = true;
    return 0;
  }

  // Where the file system cannot rename without replacing, a second link gives the
  // same guarantee; the temporary name then goes with this object.
  int takeFreeName(const std::filesystem::path& table) {
    const int moved = retried(TableCall::Rename, [&] {
      return renameat2(AT_FDCWD, name_.c_str(), AT_FDCWD, table.c_str(), RENAME_NOREPLACE);
    });
    if (moved == 0) {
      renamed_ = true;
      return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) return errno;
    return retried(TableCall::Rename, [&] { return link(name_.c_str(), table.c_str()); }) == 0
               ? 0
               : errno;
  }

 private:
  int make(const std::filesystem::path& table) {
    const std::filesystem::path dir = table.has_parent_path() ? table.parent_path() : ".";
    fd_.reset(retried(TableCall::MakeTemporary,
                      [&] { return open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600); }));
    if (fd_.get() >= 0) return nameUnnamed(table);
    // EISDIR and EINVAL: a kernel or file system without unnamed files.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
    return makeNamed(table);
  }

  int lockAndStat(struct stat& own) {
    if (retried(TableCall::Lock, [&] { return flock(fd_.get(), LOCK_EX | LOCK_NB); }) != 0)
      return errno;
    return retried(TableCall::Status, [&] { return fstat(fd_.get(), &own); }) == 0 ? 0 : errno;
  }

  int nameUnnamed(const std::filesystem::path& table) {
    struct stat own {};
    if (const int error = lockAndStat(own); error != 0) return error;
    const std::string self = "/proc/self/fd/" + std::to_string(fd_.get());
    std::string name;
    const int error = nameAfterInode(table, own.st_ino, name, [&](const std::string& candidate) {
      const int linked = retried(TableCall::NameTemporary, [&] {
        return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW);
      });
      // Without /proc, only a privileged process can link its descriptor directly.
      if (linked == 0 || errno != ENOENT) return linked;
      return retried(TableCall::NameTemporary, [&] {
        return linkat(fd_.get(), "", AT_FDCWD, candidate.c_str(), AT_EMPTY_PATH);
      });
    });
    if (error != 0) return error;
    name_ = std::move(name);
    return 0;
  }

  // A unique name first, the inode's once it is locked; a kill in between leaves a
  // file that is never removed, but the moment is short.
  int makeNamed(const std::filesystem::path& table) {
    std::string first = table.string() + ".new.XXXXXX";
    fd_.reset(retried(TableCall::MakeTemporary, [&] { return mkostemp(first.data(), O_CLOEXEC); }));
    if (fd_.get() < 0) return errno;
    struct stat own {};
    if (const int error = lockAndStat(own); error != 0) {
      unlink(first.c_str());
      return error;
    }
    std::string name;
    // Never over a file that has the name already: it is not this game's.
    const int error = nameAfterInode(table, own.st_ino, name, [&](const std::string& candidate) {
      const int moved = retried(TableCall::NameTemporary, [&] {
        return renameat2(AT_FDCWD, first.c_str(), AT_FDCWD, candidate.c_str(), RENAME_NOREPLACE);
      });
      if (moved == 0 || (errno != EINVAL && errno != ENOSYS)) return moved;
      // A file system that cannot refuse to replace: a second link, then the first goes.
      if (retried(TableCall::NameTemporary,
                  [&] { return link(first.c_str(), candidate.c_str()); }) != 0)
        return -1;
      unlink(first.c_str());
      return 0;
    });
    if (error != 0) {
      unlink(first.c_str());
      return error;
    }
    name_ = std::move(name);
    return 0;
  }

  std::string name_;  // once it has one
  Descriptor fd_;
  int error_ = 0;
  bool renamed_ = false;
};

// The directory refuses this player a new file: the reasons to write in place.
bool refusesNewFile(int error) { return error == EACCES || error == EPERM || error == EROFS; }

// Written through a temporary file and one rename; nullopt where the directory
// refuses a new file or the new one cannot keep the table's group and mode, so the
// caller writes in place.
std::optional<TableWrite> replaceTable(const std::filesystem::path& file, const TableImage& image,
                                       const struct stat& table) {
  const SignalHold hold;
  Temporary temporary(file);
  if (const int error = temporary.error(); error != 0) {
    if (refusesNewFile(error)) return std::nullopt;
    return TableWrite{error};
  }
  if (const int error = temporary.takeAfter(table); error != 0) {
    if (error == EPERM || error == EACCES) return std::nullopt;
    return TableWrite{error};
  }
  if (const int error = temporary.fill(image); error != 0) return TableWrite{error};
  onTemporaryReady();
  if (const int error = temporary.replace(file); error != 0) return TableWrite{error};
  return TableWrite{0, syncDirectory(file.parent_path())};
}

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

int lock(int fd, const LockWait& wait) {
  for (;;) {
    if (retried(TableCall::Lock, [fd] { return flock(fd, LOCK_EX | LOCK_NB); }) == 0) return 0;
    if (errno != EWOULDBLOCK) return errno;
    if (!wait()) return EWOULDBLOCK;
  }
}

// Opens and locks the table the name leads to now, through a link if it is one.
int lockCurrentTable(const std::filesystem::path& dir, const LockWait& wait, OpenedTable& table) {
  for (;;) {
    table = openTable(dir, TableAccess::Update);
    if (table.error != 0) return table.error;
    if (const int error = lock(table.fd.get(), wait); error != 0) return error;
    // As it is now that no other game can change it.
    if (retried(TableCall::Status, [&] { return fstat(table.fd.get(), &table.status); }) != 0)
      return errno;
    const TableLocation now = locateTable(dir);
    if (now.error == 0 && sameFile(table.status, now.status)) return 0;
  }
}

struct ReadBytes {
  std::vector<std::uint8_t> bytes;  // at most kTableBytes
  int error = 0;
};

ReadBytes readStart(int fd) {
  TableImage buffer{};
  std::size_t got = 0;
  int error = 0;
  while (got < buffer.size()) {
    const ssize_t n = retried(TableCall::Read, [&] {
      return pread(fd, buffer.data() + got, buffer.size() - got, static_cast<off_t>(got));
    });
    if (n < 0) error = errno;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  return {{buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(got)}, error};
}

// The merged image, or the outcome when the table cannot be read or the entry no
// longer makes it.
struct Merge {
  OldTable old;
  TableImage image{};
  int slot = kTableRecords;
  int error = 0;
};

Merge merge(int fd, off_t size, const ScoreEntry& entry) {
  ReadBytes now = readStart(fd);
  Merge merged{{std::move(now.bytes), size}, {}, kTableRecords, now.error};
  if (merged.error != 0) return merged;
  Table table = completeTable(decodeTable(merged.old.bytes));
  merged.slot = findSlot(table, entry.score);
  insertEntry(table, merged.slot, entry);
  merged.image = encodeTable(table);
  return merged;
}

RecordOutcome outcomeOf(const TableWrite& write, int slot) {
  return {write.error, write.error == 0 ? slot : kTableRecords, write.unsure};
}

// Puts the old bytes back over the first `written` of a write cut short (no more, so
// a file size limit that cut it cuts nothing of this): kTableDamaged if even that
// fails.
int restore(int fd, const OldTable& old, std::size_t written, int why) {
  const std::span<const std::uint8_t> before(old.bytes);
  std::size_t done = 0;
  bool back = writeAt(fd, before.first(std::min(written, before.size())), done) == 0;
  if (back && old.size < static_cast<off_t>(written)) {
    back = retried(TableCall::Truncate, [&] { return ftruncate(fd, old.size); }) == 0;
  }
  if (back) back = sync(fd) == 0;
  return back ? why : kTableDamaged;
}

// Lets the lock of a descriptor that stays open go.
class LockHeld {
 public:
  explicit LockHeld(int fd) : fd_(fd) {}
  ~LockHeld() { flock(fd_, LOCK_UN); }
  LockHeld(const LockHeld&) = delete;
  LockHeld& operator=(const LockHeld&) = delete;

 private:
  int fd_;
};

struct ClosesListing {
  void operator()(DIR* listing) const { closedir(listing); }
};

std::string_view afterMark(std::string_view name, std::string_view table) {
  if (!name.starts_with(table) || !name.substr(table.size()).starts_with(kTemporaryMark)) return {};
  return name.substr(table.size() + kTemporaryMark.size());
}

// Whether the name is the inode's own mark: its number in decimal, and at most a count
// after a dot.
bool namesInode(std::string_view digits, ino_t inode) {
  const std::string own = std::to_string(inode);
  if (digits == own) return true;
  if (!digits.starts_with(own + ".")) return false;
  const std::string_view count = digits.substr(own.size() + 1);
  return !count.empty() && count.size() <= 2 &&
         std::all_of(count.begin(), count.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool looksAbandoned(const struct stat& st, const struct stat& dir, std::string_view digits) {
  return S_ISREG(st.st_mode) && st.st_uid == geteuid() && st.st_nlink == 1 &&
         st.st_dev == dir.st_dev && namesInode(digits, st.st_ino) &&
         std::time(nullptr) - st.st_mtime >= kAbandonedAfter;
}

// Opened without following a link or waiting, to be locked: a temporary may have
// taken a write-only mode from the table.
int openToLock(int dir, const char* name) {
  constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  const int fd = openat(dir, name, O_RDONLY | kFlags);
  return fd >= 0 || errno != EACCES ? fd : openat(dir, name, O_WRONLY | kFlags);
}

void removeIfAbandoned(int dir, const struct stat& dirStatus, const char* name,
                       std::string_view digits) {
  struct stat st;
  if (fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !looksAbandoned(st, dirStatus, digits))
    return;
  const Descriptor fd(openToLock(dir, name));
  struct stat held;
  if (fd.get() < 0 || fstat(fd.get(), &held) != 0 || !looksAbandoned(held, dirStatus, digits))
    return;
  // The game that made it holds this lock for as long as it lives.
  if (flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return;
  unlinkat(dir, name, 0);
}

}  // namespace

TableRead readTable(int fd) {
  const ReadBytes read = readStart(fd);
  return TableRead{decodeTable(read.bytes), read.error};
}

TableRead readTable(const std::filesystem::path& dir, TableAccess access) {
  const OpenedTable table = openTable(dir, access);
  if (table.error != 0) return TableRead{{}, table.error};
  return readTable(table.fd.get());
}

int createFreshTable(const std::filesystem::path& dir) {
  if (const int error = fileSizeLimitError(); error != 0) return error;
  const SignalHold hold;
  const std::filesystem::path table = tablePath(dir);
  Temporary temporary(table);
  if (temporary.error() != 0) return temporary.error();
  if (const int error = temporary.setMode(0644 & ~creationMask()); error != 0) return error;
  if (const int error = temporary.fill(encodeTable(freshTable())); error != 0) return error;
  onTemporaryReady();
  if (const int error = temporary.takeFreeName(table); error != 0) return error;
  syncDirectory(dir);
  return 0;
}

TableWrite writeInPlace(int fd, const TableImage& image, const OldTable& old) {
  if (const int error = fileSizeLimitError(); error != 0) return {error};
  const SignalHold hold;
  std::size_t done = 0;
  if (const int error = writeAt(fd, image, done); error != 0) {
    return {done == 0 ? error : restore(fd, old, done, error)};
  }
  Unsure unsure = Unsure::Nothing;
  if (old.size > static_cast<off_t>(kTableBytes) &&
      retried(TableCall::Truncate, [fd] { return ftruncate(fd, kTableBytes); }) != 0) {
    unsure = Unsure::Trim;
  }
  if (sync(fd) != 0) unsure = Unsure::Flush;
  return {0, unsure};
}

void removeAbandoned(const std::filesystem::path& table) {
  const std::filesystem::path dir = table.has_parent_path() ? table.parent_path() : ".";
  const std::unique_ptr<DIR, ClosesListing> listing(opendir(dir.c_str()));
  if (!listing) return;
  struct stat dirStatus;
  if (fstat(dirfd(listing.get()), &dirStatus) != 0) return;
  const std::string base = table.filename().string();
  while (const dirent* item = readdir(listing.get())) {
    const std::string_view digits = afterMark(item->d_name, base);
    if (!digits.empty()) removeIfAbandoned(dirfd(listing.get()), dirStatus, item->d_name, digits);
  }
}

RecordOutcome recordEntry(const std::filesystem::path& dir, const ScoreEntry& entry,
                          const LockWait& wait) {
  OpenedTable table;
  if (const int error = lockCurrentTable(dir, wait, table); error != 0) return {error};
  removeAbandoned(table.file);
  const struct stat& held = table.status;
  const Merge merged = merge(table.fd.get(), held.st_size, entry);
  if (merged.error != 0) return {merged.error};
  if (merged.slot >= kTableRecords) return {0, merged.slot};
  // A table with other hard links is shared through them: a replace would leave
  // them with the old table.
  if (held.st_uid == geteuid() && held.st_nlink == 1) {
    if (const int error = fileSizeLimitError(); error != 0) return {error};
    if (const auto replaced = replaceTable(table.file, merged.image, held)) {
      return outcomeOf(*replaced, merged.slot);
    }
  }
  return outcomeOf(writeInPlace(table.fd.get(), merged.image, merged.old), merged.slot);
}

RecordOutcome recordEntryInPlace(int fd, const ScoreEntry& entry, const LockWait& wait) {
  if (const int error = lock(fd, wait); error != 0) return {error};
  const LockHeld held(fd);
  struct stat status;
  if (retried(TableCall::Status, [&] { return fstat(fd, &status); }) != 0) return {errno};
  const Merge merged = merge(fd, status.st_size, entry);
  if (merged.error != 0) return {merged.error};
  if (merged.slot >= kTableRecords) return {0, merged.slot};
  return outcomeOf(writeInPlace(fd, merged.image, merged.old), merged.slot);
}

}  // namespace zk
