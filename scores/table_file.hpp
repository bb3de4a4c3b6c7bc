// high.dat on disk: reading whatever is there, creating the fresh table whole or not
// at all and never over anything, and entering a result while other games may be
// doing the same. Failures come back as errno values or the codes of table_open.hpp.
#pragma once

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

// Locks the table (EWOULDBLOCK once the wait gives up), reads it again as it is now,
// inserts the entry and writes it back, so two games finishing together both keep
// their entries. The new table replaces the old in one rename that leaves either
// whole; where no temporary file can be made beside it, it belongs to another user,
// or it has other hard links, the image is written over the old in place instead.
struct RecordOutcome {
  int error = 0;  // why it failed; nothing written then, but for a write in place cut short
  int slot = kTableRecords;  // where the entry went; kTableRecords: outscored meanwhile
};

RecordOutcome recordEntry(const std::filesystem::path& dir, const ScoreEntry& entry,
                          const LockWait& wait);
// The same through a table opened once and held (a set-group-id game's): always in
// place, and the lock given back once written, as the descriptor stays open.
RecordOutcome recordEntry(int fd, const ScoreEntry& entry, const LockWait& wait);

}  // namespace zk
