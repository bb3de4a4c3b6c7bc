// Showing the table: the banner, one line per record the file holds, the status
// text and one key. A table missing from a directory is written fresh and ends the
// program; a table that exists but cannot be read is left alone and a note says why.
#include <array>
#include <cerrno>

#include "console/routines.hpp"
#include "scores/screens.hpp"
#include "scores/table_file.hpp"

namespace zk {
namespace {

// X is a full block (glyph 219), a dot a space; rows are not padded.
constexpr std::array<std::string_view, 6> kHall = {
    "XXXX.XXXX",
    ".XX...XX....XXX...XXX...XXX",
    ".XX...XX...X...X...X.....X",
    ".XXXXXXX...XXXXX...X.....X.",
    ".XX...XX...X...X...X..X..X..X.",
    "XXXX.XXXX.XXX.XXX.XXXXX.XXXXX",
};

void drawBanner(Console& con) {
  con.cprintf("                 OF  FAME \n\r");
  for (std::string_view pattern : kHall) con.cprintf("%s\n\r", blockLetters(pattern));
  con.cprintf("%s\n\r", std::string(30, ' '));
}

[[noreturn]] void freshTableScreen(Console& con) {
  con.textcolor(15);
  con.textbackground(1);
  con.clrscr();
  con.cprintf("Schwerer Ausnahmefehler");
  con.getch();
  con.exit(1);
}

}  // namespace

void showTable(Console& con, const TablePlace& place) {
  const TableRead table = place.read(TableAccess::Read);
  if (table.error == ENOENT && place.mayCreate()) {
    const int error = place.createFresh();
    if (error == 0) freshTableScreen(con);
    showNote(con, failureNote("No table made: ", error));
    PANELCOLOURS(con);
    return;
  }
  if (table.error != 0 && table.entries.empty()) {
    showNote(con, failureNote("Table not shown: ", table.error));
    PANELCOLOURS(con);
    return;
  }

  FIELDCOLOURS(con);
  drawBanner(con);
  for (const ScoreEntry& entry : table.entries) {
    con.cprintf(" %-20s %5d   \r\n", entry.name, entry.score);
  }
  if (table.error != 0) con.printf("%d ERROR", table.entries.size());
  STATUSLINE(con, "Highscore - Press any key to continue  ");
  con.getch();
  CLEARFIELD(con);
  PANELCOLOURS(con);
}

}  // namespace zk
