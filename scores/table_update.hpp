// Entering a new result into high.dat when several games may finish at once: the
// table is locked, read again as it is now, the entry inserted and the table replaced.
#pragma once

#include <filesystem>

#include "scores/score_table.hpp"
#include "scores/table_file.hpp"

namespace zk {

struct RecordOutcome {
  int error = 0;               // errno of the step that failed; nothing written then
  int slot = kTableRecords;    // where the entry went; kTableRecords: outscored meanwhile
};

RecordOutcome recordEntry(const std::filesystem::path& dir, const ScoreEntry& entry,
                          const ReplaceHook& beforeRename = {});

}  // namespace zk
