// high.dat on disk: reading whatever is there, creating the fresh table whole or not
// at all and never over anything, and entering a result while other games may be
// doing the same. Failures come back as errno values or the codes of table_open.hpp.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "scores/score_table.hpp"
#include "scores/table_open.hpp"

namespace zk {

struct TableRead {
  std::vector<ScoreEntry> entries;  // the whole records read, in file order
  int error = 0;                    // why reading failed or stopped, or 0
};

// Bytes beyond the tenth record are ignored.
TableRead readTable(int fd);
// Update opens the table for writing too, so a table the player may not change is
// refused before anything is asked.
TableRead readTable(const std::filesystem::path& dir, TableAccess access = TableAccess::Read);

// A flushed temporary file given the name only where nothing has it (a dangling link
// counts as something): 0, or why not.
int createFreshTable(const std::filesystem::path& dir);

// Called while another process holds the table's lock: waits a little and says
// whether to try again.
using LockWait = std::function<bool()>;

// What could not be made sure of once the new table was in the file: the flush (it
// may not survive a crash), or the cut of old bytes beyond it (which nothing reads).
enum class Unsure { Nothing, Trim, Flush };

// Locks the table (EWOULDBLOCK once the wait gives up), reads it again as it is now,
// inserts the entry and writes it back, so two games finishing together both keep
// their entries. The new table replaces the old in one rename that leaves either
// whole; where the directory refuses this player a new file, the new file cannot take
// the table's group and mode, the table belongs to another user, or it has other hard
// links, the image is written over the old in place instead. While it holds the lock
// it removes the temporary files of games that were killed (see removeAbandoned).
struct RecordOutcome {
  int error = 0;             // why it failed: the file holds the old table, but for kTableDamaged
  int slot = kTableRecords;  // where the entry went; kTableRecords: outscored meanwhile
  Unsure unsure = Unsure::Nothing;  // with the entry kept
};

RecordOutcome recordEntry(const std::filesystem::path& dir, const ScoreEntry& entry,
                          const LockWait& wait);

// The same through a descriptor opened for reading and writing, always in place: the
// lock is taken on it and let go again before returning.
RecordOutcome recordEntryInPlace(int fd, const ScoreEntry& entry, const LockWait& wait);

// The table as it was read under the lock, so that a write cut short can put it back.
struct OldTable {
  std::vector<std::uint8_t> bytes;  // the first kTableBytes, or fewer
  off_t size = 0;                   // of the whole file
};

struct TableWrite {
  int error = 0;  // the file holds the old table, but for kTableDamaged
  Unsure unsure = Unsure::Nothing;
};

// The image over the old table's first bytes through fd, whose lock the caller
// holds; old bytes beyond it are cut. Refused (EFBIG) before anything is written
// where the file size limit would cut it short; cut short all the same (a full disk,
// an I/O error), the old bytes are written back, and kTableDamaged says even that
// failed. Signals are held meanwhile.
TableWrite writeInPlace(int fd, const TableImage& image, const OldTable& old);

// The temporary files beside the table that a killed game left: named after the
// table, ".new-" and their own inode number, regular, this user's, with one link,
// older than a minute and not locked by the game that made them. No file a player
// copies there can have its own inode number in its name, so no copy is ever taken
// for one. Called under the table's lock; failures are ignored.
void removeAbandoned(const std::filesystem::path& table);

}  // namespace zk
