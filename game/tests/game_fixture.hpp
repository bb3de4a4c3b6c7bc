// Shared set-up for the game's tests: an in-memory console that keeps a picture of the
// screen at every wait, and a Game placed in a chosen state without INIT.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "console/memory_backend.hpp"
#include "console/routines.hpp"
#include "game/game.hpp"
#include "game/play.hpp"

namespace zk::testing {

// The screen as presented when each wait began, with the virtual time it began at.
class RecordingBackend : public MemoryBackend {
 public:
  struct Snapshot {
    Ms at;
    Screen screen;
  };

  void sleepUntil(Clock::time_point deadline) override {
    snapshots.push_back({elapsed(), presented()});
    MemoryBackend::sleepUntil(deadline);
  }

  // The picture at the first wait that began at the given time.
  const Screen& at(Ms time) const {
    for (const Snapshot& s : snapshots) {
      if (s.at == time) return s.screen;
    }
    ADD_FAILURE() << "no wait began at " << time.count() << " ms";
    return snapshots.front().screen;
  }

  std::vector<Snapshot> snapshots;
};

inline std::uint8_t glyphAt(const Screen& screen, int column, int row) {
  return screen.at(column, row).glyph;
}

class GameTest : public ::testing::Test {
 protected:
  GameTest() { CLEARFIELD(con); }

  // The snake given head first, heading dir, at speed 10 with no time limit; the food
  // at (30,24), out of the way unless a test moves it.
  void place(std::initializer_list<Position> cells, char dir, std::int32_t grow = 0,
             std::int8_t wall = 0) {
    std::vector<Position> list(cells);
    place(list, dir, grow, wall);
  }
  void place(const std::vector<Position>& cells, char dir, std::int32_t grow = 0,
             std::int8_t wall = 0) {
    g.maxx = 30;
    g.maxy = 24;
    g.len = static_cast<std::int32_t>(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) g.body[i + 1] = cells[i];
    g.grow = grow;
    g.dir = dir;
    g.lastdir = dir;
    g.wall = wall;
    g.speed = 10;
    g.score = 0;
    g.over = 0;
    g.limit = kNoLimit;
    g.count = kNoLimit;
    g.foodx = 30;
    g.foody = 24;
  }

  const Screen& screen() const { return con.screen(); }

  // Draws a snake piece at the cell, so a test can see it erased.
  void mark(Position cell) {
    con.gotoxy(cell.column, cell.row);
    con.cprintf("%c", 205);
  }

  MemoryBackend backend;
  Console con{backend};
  Game g{con};
};

// The first n cells of a path that runs along row 1 to the right, back along row 2,
// and so on: a snake of any length up to the body's capacity, head at (1,1).
inline std::vector<Position> serpentine(int n) {
  std::vector<Position> cells;
  for (int i = 0; i < n; ++i) {
    const int row = i / 30 + 1;
    const int column = row % 2 == 1 ? i % 30 + 1 : 30 - i % 30;
    cells.push_back({static_cast<std::int8_t>(column), static_cast<std::int8_t>(row)});
  }
  return cells;
}

}  // namespace zk::testing
