// Setting up a game, placing the food and the pace of the frames.
#include <algorithm>

#include "console/routines.hpp"
#include "game/game.hpp"
#include "game/random.hpp"

namespace zk {

// Starts a one-cell snake at (15,12), puts food on free cells and times each frame; INIT has to
// set the field size and the body before PLACEFOOD, which reads both.
void Game::INIT(int speedSetting, int limitSetting, std::int8_t wallSetting) {
  speed = static_cast<std::int8_t>(std::clamp(speedSetting, 1, 15));
  limit = limitSetting;
  count = limitSetting;
  wall = wallSetting;
  score = 0;
  len = 1;
  grow = 9;
  dir = 'L';
  lastdir = 'L';
  over = 0;
  maxx = 30;
  maxy = 24;
  body[1] = {static_cast<std::int8_t>(maxx / 2), static_cast<std::int8_t>(maxy / 2)};
  SEEDRANDOM(con);
  PLACEFOOD();
}

void Game::PLACEFOOD() {
  const auto onBody = [this] {
    const Position food{foodx, foody};
    return std::find(body.begin() + 1, body.begin() + 1 + len, food) != body.begin() + 1 + len;
  };
  // The loop can find a free cell, as the body covers at most 299 of the 720.
  do {
    foodx = static_cast<std::int8_t>(RANDBELOW(con, maxx) + 1);
    foody = static_cast<std::int8_t>(RANDBELOW(con, maxy) + 1);
  } while (onBody());
  con.gotoxy(foodx, foody);
  con.cprintf("%c", 2);
  con.gotoxy(1, 25);
}

void Game::PACE() {
  DELAY(con, 235 - 15 * speed);
  // With no key waiting and a crash ahead, the player gets longer to turn: at speed 10, 85 and
  // then 115 more.
  if (!con.kbhit() && COLLISION()) {
    DELAY(con, 165 - 5 * speed);
  }
}

}  // namespace zk
