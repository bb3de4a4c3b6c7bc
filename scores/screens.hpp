// The two screens behind HIGHSCORE, working on the table in a given directory (the
// working directory for the game, a temporary one in tests), and the one-line notes
// they leave on the field when the table cannot be used.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "console/console.hpp"

namespace zk {

// highscore.cpp

// The congratulation, the name prompt and the entry; nothing when the score does not
// make the table.
void recordScore(Console& con, const std::filesystem::path& dir, int score);

inline constexpr std::size_t kNoteColumns = 30;

// The lead ("Score not kept: ") and a few words on why a table operation failed (an
// errno or a code of table_open.hpp), which always fit beside it.
std::string failureNote(std::string_view lead, int error);
// Printed at the cursor in the current colours, cut to the field's width.
void showNote(Console& con, std::string_view text);

// hall_of_fame.cpp

// The hall of fame, one key, then the cleared field. With no table: the fresh table
// and the error screen, ending the program with status 1.
void showTable(Console& con, const std::filesystem::path& dir);

}  // namespace zk
