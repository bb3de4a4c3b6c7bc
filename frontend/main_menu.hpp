// The main menu and the program's run around it: the three settings of a game, the
// last score, the key handling of the menu and the farewell text.
#pragma once

#include <string_view>

#include "console/console.hpp"
#include "scores/table_place.hpp"

namespace zk {

// One menu line at (32, index + 3), on red when it is the selected one.
void MENUITEM(Console& con, int index, int selection, std::string_view text);
// The whole menu in the panel colours; the cursor is parked at (1,25).
void MAINMENU(Console& con, int selection);

// The program from the first menu to the farewell text; ends the process. Highscore
// and each game's result use the table at `table`.
[[noreturn]] void runZephyrkin(Console& con, const TablePlace& table = TablePlace("."));

}  // namespace zk
