// Eating the food, the time limit with its penalty, and the bonus counted up at the
// end of a game played with a time limit.
#include "game/scoring.hpp"

#include "console/routines.hpp"
#include "game/game.hpp"
#include "game/play.hpp"

namespace zk {

void showScore(Console& con, std::int32_t score) {
  con.gotoxy(32, 23);
  con.cprintf("%4d Pts", score);
}

void Game::EATFOOD() {
  if (foodx != body[1].column || foody != body[1].row) {
    return;
  }
  if (len < kLastCell) {
    grow += 2;
  }
  score += speed;
  PANELCOLOURS(con);
  showScore(con, score);
  FIELDCOLOURS(con);
  PLACEFOOD();
  count = limit;
}

void Game::TIMELIMIT() {
  if (count >= kNoLimit) {
    return;
  }
  --count;
  PANELCOLOURS(con);
  if (count < 0) {
    count = limit;
    const std::int32_t penalty = 11 * speed;
    score = score < penalty ? score / 2 : score - penalty;
    con.textcolor(12);
    showScore(con, score);
  }
  if (count < 20) {
    con.textcolor(14);
    if (count < 10) {
      con.textcolor(12);
    }
  }
  con.gotoxy(32, 21);
  con.cprintf("   %3d", count);
  con.gotoxy(1, 25);
  FIELDCOLOURS(con);
}

// The bonus is the integer quotient of 10 * score by limit - 10: a factor taken first
// in floating point can fall just short of a whole number (10/30 * 3 as 0.999...) and
// lose a point.
int countUpBonus(Console& con, int score, int limit) {
  const int bonus = 10 * score / (limit - 10);
  for (int k = 0; k <= bonus; ++k) {
    con.textcolor(14);
    con.gotoxy(32, 22);
    con.cprintf("(%3d)", bonus - k);
    con.textcolor(15);
    showScore(con, score + k);
    DELAY(con, 50);
  }
  con.textcolor(14);
  con.gotoxy(32, 22);
  con.cprintf("       ");
  return score + bonus;
}

}  // namespace zk
