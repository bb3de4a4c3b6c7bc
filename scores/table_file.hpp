// high.dat on disk: reading whatever is there, creating the fresh table without ever
// truncating an existing file, replacing the table in one step that leaves either the
// old or the new 240 bytes, never a mix, and entering a result while other games may
// be doing the same. Failures come back as errno values.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "scores/score_table.hpp"

namespace zk {

inline constexpr const char* kTableName = "high.dat";

std::filesystem::path tablePath(const std::filesystem::path& dir);

struct TableRead {
  std::vector<ScoreEntry> entries;  // the whole records read, in file order
  int error = 0;                    // errno of the failure that stopped reading, or 0
};

// Bytes beyond the tenth record are ignored.
TableRead readTable(int fd);
TableRead readTable(const std::filesystem::path& dir);

// Exclusive create (a dangling link counts as existing): 0, or the errno; a file
// this call created is removed again when writing it fails.
int createFreshTable(const std::filesystem::path& dir);

// Runs between the complete, flushed temporary file and the rename; tests use it to
// end the process at that moment.
using ReplaceHook = std::function<void()>;

// Writes the image to a temporary file beside the table, flushes it, renames it over
// the table and flushes the directory, with the terminal signals held until done.
// On failure before the rename the temporary file is removed.
int replaceTable(const std::filesystem::path& dir, const TableImage& image, mode_t mode,
                 const ReplaceHook& beforeRename = {});

// Locks the table, reads it again as it is now, inserts the entry and replaces it, so
// two games finishing together both keep their entries.
struct RecordOutcome {
  int error = 0;             // errno of the step that failed; nothing written then
  int slot = kTableRecords;  // where the entry went; kTableRecords: outscored meanwhile
};

RecordOutcome recordEntry(const std::filesystem::path& dir, const ScoreEntry& entry,
                          const ReplaceHook& beforeRename = {});

}  // namespace zk
