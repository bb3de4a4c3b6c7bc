// The two screens behind HIGHSCORE, working on the table at a given place (a directory,
// a temporary one in tests, or the table a set-group-id game holds), and the one-line notes
// they leave on the field when the table cannot be used.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "console/console.hpp"
#include "scores/table_place.hpp"

namespace zk {

// highscore.cpp

// The congratulation, the name prompt and the entry; nothing when the score does not
// make the table.
void recordScore(Console& con, const TablePlace& place, int score);

inline constexpr std::size_t kNoteColumns = 30;

// The lead ("Score not kept: ") and a few words on why a table operation failed (an
// errno or a code of table_open.hpp), which always fit beside it.
std::string failureNote(std::string_view lead, int error);
// Printed at the cursor in the current colours, cut to the field's width.
void showNote(Console& con, std::string_view text);

// hall_of_fame.cpp

// The hall of fame, one key, then the cleared field. With no table in a directory: the
// fresh table and the error screen, ending the program with status 1; a held table
// that could not be opened is a note like any other table not shown.
void showTable(Console& con, const TablePlace& place);

}  // namespace zk
