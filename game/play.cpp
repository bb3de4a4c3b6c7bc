// The game driver: the game screen, the frame cycle and the final score; and the key
// legend shown beside the field during a game.
#include "game/play.hpp"

#include "console/routines.hpp"
#include "game/game.hpp"
#include "game/scoring.hpp"

namespace zk {

void COMMANDSPANEL(Console& con) {
  PANELCOLOURS(con);
  static constexpr struct {
    int row;
    const char* text;
  } kLines[] = {
      {1, "COMMANDS:"}, {2, "========="}, {4, "Cursor:"},    {5, "    moves"},
      {7, "Space:"},    {8, "    Pause"}, {11, "ESC: Quit"}, {23, "         "},
  };
  for (const auto& line : kLines) {
    con.gotoxy(32, line.row);
    con.cprintf(line.text);
  }
  FIELDCOLOURS(con);
}

namespace {

// One frame: the move (or the end, when it would crash), the wait, and at most one
// key. Returns false once the game is over.
bool runFrame(Game& g) {
  if (g.COLLISION()) {
    g.SETOVER();
  } else {
    g.MOVEDRAW();
    g.TIMELIMIT();
    g.EATFOOD();
  }
  g.PACE();
  if (!g.ISOVER() && g.con.kbhit()) {
    g.STEER(g.con.getch());
  }
  return !g.ISOVER();
}

}  // namespace

int PLAY(Console& con, int speed, int limit, std::int8_t wall) {
  CLEARFIELD(con);
  COMMANDSPANEL(con);
  Game g(con);
  g.INIT(speed, limit, wall);
  STATUSLINE(con, "Zephyrkin 0.90c                       ");
  while (runFrame(g)) {
  }
  CLEARFIELD(con);
  const int score = g.GETSCORE();
  con.textbackground(0);
  const int result = limit < kNoLimit ? countUpBonus(con, score, limit) : score;
  con.textcolor(15);
  showScore(con, result);
  return result;
}

}  // namespace zk
