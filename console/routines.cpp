// The colour schemes, status line and field reset that every screen shares, and the
// millisecond wait on the monotonic clock.
#include "console/routines.hpp"

#include <chrono>
#include <string>

namespace zk {
namespace {

constexpr int kFieldColumns = 30;
constexpr int kFieldRows = 24;
constexpr int kStatusRow = 25;

}  // namespace

void PANELCOLOURS(Console& con) {
  con.textcolor(15);
  con.textbackground(0);
}

void FIELDCOLOURS(Console& con) {
  con.textcolor(14);
  con.textbackground(1);
}

void STATUSLINE(Console& con, std::string_view text) {
  PANELCOLOURS(con);
  con.gotoxy(1, kStatusRow);
  con.cprintf("%s", text);
  FIELDCOLOURS(con);
}

void CLEARFIELD(Console& con) {
  PANELCOLOURS(con);
  con.clrscr();
  FIELDCOLOURS(con);
  const std::string blanks(kFieldColumns, ' ');
  for (int row = 1; row <= kFieldRows; ++row) {
    con.gotoxy(1, row);
    con.cprintf("%s", blanks);
  }
}

// A monotonic clock has no midnight wrap; a wait cut short (a signal) sleeps again.
void DELAY(Console& con, int ms) {
  const auto deadline = con.now() + std::chrono::milliseconds(ms);
  do {
    con.sleepUntil(deadline);
  } while (con.now() < deadline);
}

std::string blockLetters(std::string_view pattern) {
  std::string row;
  for (char cell : pattern) row.push_back(cell == 'X' ? '\xDB' : ' ');
  return row;
}

}  // namespace zk
