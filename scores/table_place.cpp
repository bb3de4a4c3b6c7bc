/*
 * Sends each read and record either by name through the directory or through the one descriptor
 * openHeld got. A failed open is kept as a value, so openHeld returns normally and the error comes
 * out at heldError or at the first use.
 */
#include "scores/table_place.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <utility>

namespace zk {
namespace {

// As openTable does, the type is checked on the descriptor; here the name is never
// followed, so a link is no table at all.
int openError(int error) { return error == ELOOP ? kNotAFile : error; }

int checkedRegular(int fd) {
  struct stat held;
  if (fstat(fd, &held) != 0) return errno;
  if (!S_ISREG(held.st_mode)) return S_ISDIR(held.st_mode) ? EISDIR : kNotAFile;
  const int flags = fcntl(fd, F_GETFL);
  // O_NONBLOCK only kept the open from waiting on a FIFO; later I/O goes without it.
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return errno;
  return 0;
}

}  // namespace

TablePlace::TablePlace(std::filesystem::path dir) : dir_(std::move(dir)) {}

TablePlace TablePlace::openHeld(const std::filesystem::path& dir) {
  TablePlace place;
  place.held_ = true;
  const int flags = O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  place.fd_.reset(open(tablePath(dir).c_str(), flags));
  if (place.fd_.get() < 0) {
    place.heldError_ = openError(errno);
  } else if (const int error = checkedRegular(place.fd_.get()); error != 0) {
    // Reset so that heldDescriptor gives -1 whenever an error is kept.
    place.fd_.reset(-1);
    place.heldError_ = error;
  }
  return place;
}

TableRead TablePlace::read(TableAccess access) const {
  if (!held_) return readTable(dir_, access);
  if (heldError_ != 0) return TableRead{{}, heldError_};
  return readTable(fd_.get());
}

RecordOutcome TablePlace::record(const ScoreEntry& entry, const LockWait& wait) const {
  if (!held_) return recordEntry(dir_, entry, wait);
  if (heldError_ != 0) return RecordOutcome{heldError_};
  return recordEntryInPlace(fd_.get(), entry, wait);
}

// A held place leaves dir_ empty, so this is only for places where mayCreate is true.
int TablePlace::createFresh() const { return createFreshTable(dir_); }

}  // namespace zk
