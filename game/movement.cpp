// Moving the snake one cell per frame and drawing the change, the corner glyphs, and
// turning the player's keys into a direction, a pause, the end or the boss screen.
#include <string_view>

#include "console/keys.hpp"
#include "game/boss_screen.hpp"
#include "game/game.hpp"

namespace zk {

namespace {

constexpr std::uint8_t kHorizontal = 205;  // ═
constexpr std::uint8_t kVertical = 186;    // ║

std::uint8_t straightGlyph(char dir) { return dir == 'L' || dir == 'R' ? kHorizontal : kVertical; }

}  // namespace

std::optional<Position> Game::nextHeadCell() const {
  Position to = body[1];
  switch (dir) {
    case 'D':
      to.row = to.row == maxy ? 1 : static_cast<std::int8_t>(to.row + 1);
      break;
    case 'U':
      to.row = to.row == 1 ? maxy : static_cast<std::int8_t>(to.row - 1);
      break;
    case 'L':
      to.column = to.column == 1 ? maxx : static_cast<std::int8_t>(to.column - 1);
      break;
    case 'R':
      to.column = to.column == maxx ? 1 : static_cast<std::int8_t>(to.column + 1);
      break;
    default:
      return std::nullopt;
  }
  return to;
}

// The body holds 299 cells. The move that fills it drops any growth still pending,
// so from then on the tail moves, and COLLISION, which keeps the tail in the way only
// while growing, stays true to what the next move does.
void Game::MOVEDRAW() {
  if (grow != 0 && len < kLastCell) {
    --grow;
    ++len;
    if (len == kLastCell) {
      grow = 0;
    }
  } else {
    grow = 0;
    con.gotoxy(body[len].column, body[len].row);
    con.cprintf(" ");
  }
  for (std::int32_t i = len; i >= 2; --i) {
    body[i] = body[i - 1];
  }
  if (const auto to = nextHeadCell()) {
    body[1] = *to;
  } else {
    con.printf("SCHWERER AUSNAHMEFEHLER in 'MOVEDRAW' (dir)");
    con.getch();
  }
  con.gotoxy(body[1].column, body[1].row);
  con.cprintf("%c", straightGlyph(dir));
  con.gotoxy(1, 25);
  lastdir = dir;
}

std::uint8_t Game::TURNGLYPH() const {
  constexpr std::string_view kDirs = "UDLR";
  // Rows by lastdir, columns by dir, both in the order U, D, L, R. A reversal never
  // reaches here; its entry is the straight glyph.
  static constexpr std::uint8_t kGlyphs[4][4] = {
      {186, 186, 187, 201},
      {186, 186, 188, 200},
      {200, 201, 205, 205},
      {188, 187, 205, 205},
  };
  const std::size_t from = kDirs.find(lastdir);
  const std::size_t to = kDirs.find(dir);
  if (from == std::string_view::npos || to == std::string_view::npos) {
    return straightGlyph(dir);
  }
  return kGlyphs[from][to];
}

void Game::STEER(std::uint8_t key) {
  while (key == kExtended) {
    key = con.getch();
  }
  switch (key) {
    case kUp:
      if (dir != 'D') dir = 'U';
      break;
    case kDown:
      if (dir != 'U') dir = 'D';
      break;
    case kLeft:
      if (dir != 'R') dir = 'L';
      break;
    case kRight:
      if (dir != 'L') dir = 'R';
      break;
    case kEsc:
      over = 1;
      break;
    case kSpace:
      con.getch();
      break;
    case kTab:
      BOSSSCREEN(con);
    default:
      break;
  }
  con.gotoxy(body[1].column, body[1].row);
  con.cprintf("%c", TURNGLYPH());
  con.gotoxy(1, 25);
}

}  // namespace zk
