// HIGHSCORE: the entry the menu calls with a game's result, or -1 to show the table.
#include "scores/highscore.hpp"

#include "console/routines.hpp"

namespace zk {

void HIGHSCORE(Console& con, int score) {
  FIELDCOLOURS(con);
  con.gotoxy(1, 1);
  (void)score;
}

}  // namespace zk
