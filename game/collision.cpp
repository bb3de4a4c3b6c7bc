// The look-ahead crash test: would the next move run the snake into a wall or into
// its own body? It changes nothing of the game.
#include "game/game.hpp"

namespace zk {

namespace {

// Cannot happen with the four directions STEER sets; shown where it happens.
void badDirectionScreen(Console& con) {
  con.textcolor(15);
  con.textbackground(1);
  con.clrscr();
  con.printf("Schwerer Ausnahmefehler");
  con.getch();
}

}  // namespace

bool Game::COLLISION() {
  const Position head = body[1];
  const bool leavesField = (head.column == 1 && dir == 'L') ||
                           (head.column == maxx && dir == 'R') || (head.row == 1 && dir == 'U') ||
                           (head.row == maxy && dir == 'D');
  if (leavesField && wall != 0) {
    return true;
  }
  if (len <= 3) {
    return false;
  }
  const auto target = nextHeadCell();
  // Without growth the tail leaves its cell in the same move, so it is no obstacle.
  const std::int32_t last = grow > 0 ? len : len - 1;
  for (std::int32_t i = 3; i <= last; ++i) {
    if (!target) {
      badDirectionScreen(con);
    } else if (body[i] == *target) {
      return true;
    }
  }
  return false;
}

}  // namespace zk
