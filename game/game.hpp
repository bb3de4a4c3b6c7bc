// The record of one game: the snake, the food, the settings and the score, with the
// operations that set it up, move and steer the snake, test for a crash and score.
// One Game lives on PLAY's stack for the length of a game and draws on its console.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "console/console.hpp"

namespace zk {

// A field cell of the snake's body.
struct Position {
  std::int8_t column = 0;
  std::int8_t row = 0;
  friend bool operator==(const Position&, const Position&) = default;
};

struct Game {
  // Cells 1 to 299 are usable; cell 0 is never used.
  static constexpr std::int32_t kBodyCells = 300;
  static constexpr std::int32_t kLastCell = kBodyCells - 1;

  explicit Game(Console& console) : con(console) {}

  std::array<Position, kBodyCells> body{};  // cell 1 the head, cell len the tail
  std::int8_t maxx = 0;                     // right-most column of the field
  std::int8_t maxy = 0;                     // bottom row of the field
  std::int8_t foodx = 0;                    // the food's cell
  std::int8_t foody = 0;
  std::int32_t len = 0;    // body cells in use
  std::int32_t grow = 0;   // cells still to be added, one per move
  std::int32_t limit = 0;  // frames allowed per food; kNoLimit means none
  std::int32_t count = 0;  // frames left of the limit
  std::int32_t score = 0;
  std::int8_t speed = 0;  // 1..15
  char dir = 'L';         // direction of travel: 'U', 'D', 'L' or 'R'
  char lastdir = 'L';     // direction in which the head entered its cell
  std::int8_t over = 0;   // set once the game must end
  std::int8_t wall = 0;   // 1: the edges are deadly; 0: the snake wraps
  Console& con;

  // game_setup.cpp
  void INIT(int speed, int limit, std::int8_t wall);
  void PLACEFOOD();
  void PACE();

  std::int32_t GETSCORE() const { return score; }
  bool ISOVER() const { return over != 0; }
  void SETOVER() { over = 1; }

  // movement.cpp
  void MOVEDRAW();
  std::uint8_t TURNGLYPH() const;
  void STEER(std::uint8_t key);
  // The cell one step from the head in dir, wrapped across the field's edges;
  // nothing when dir is not one of the four letters.
  std::optional<Position> nextHeadCell() const;

  // collision.cpp
  bool COLLISION();

  // scoring.cpp
  void TIMELIMIT();
  void EATFOOD();
};

}  // namespace zk
