// Tab during a game: the game gives way at once to an imitation command prompt on the
// ordinary screen, and the program ends after one key.
#include "game/boss_screen.hpp"

namespace zk {

void BOSSSCREEN(Console& con) {
  con.textmode(3);
  con.textcolor(7);
  con.textbackground(0);
  con.clrscr();
  con.printf("\nI:\\>");
  con.showCursor(true);
  con.getche();
  con.exit(77);
}

}  // namespace zk
