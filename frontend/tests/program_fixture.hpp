// Shared set-up for the front end's tests: the whole program on an in-memory console,
// run until it ends or waits for a key the script does not hold, and the menu's
// settings read back from the screen.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.hpp"
#include "console/memory_backend.hpp"
#include "frontend/main_menu.hpp"

namespace zk::testing {

// Key scripts as the terminal delivers them.
inline const std::vector<int> kUpKey{kExtended, kUp};
inline const std::vector<int> kDownKey{kExtended, kDown};
inline const std::vector<int> kLeftKey{kExtended, kLeft};
inline const std::vector<int> kRightKey{kExtended, kRight};
inline const std::vector<int> kF1Key{kExtended, kF1};
inline const std::vector<int> kEnterKey{kEnter};

// The codes of `key` pressed `times` times.
inline std::vector<int> times(int count, const std::vector<int>& key) {
  std::vector<int> codes;
  for (int i = 0; i < count; ++i) codes.insert(codes.end(), key.begin(), key.end());
  return codes;
}

inline std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// What the menu shows: the highlighted line (0 when none is) and the three values.
struct MenuView {
  int selection;
  std::string speed;
  std::string limit;
  std::string wall;
  friend bool operator==(const MenuView&, const MenuView&) = default;
  friend std::ostream& operator<<(std::ostream& out, const MenuView& v) {
    return out << "{" << v.selection << ", '" << v.speed << "', '" << v.limit << "', '" << v.wall
               << "'}";
  }
};

class ProgramTest : public ::testing::Test {
 protected:
  void press(const std::vector<int>& codes) {
    for (int code : codes) backend.keys({code});
  }

  // Runs the program until it waits for a key beyond the script.
  void runUntilIdle() {
    try {
      runZephyrkin(con);
    } catch (const ScriptExhausted&) {
    }
  }

  // Runs the program to its end and returns the exit status.
  int runToExit() {
    try {
      runZephyrkin(con);
    } catch (const ProcessExit& exit) {
      return exit.status;
    }
  }

  const Screen& screen() const { return con.screen(); }

  MenuView menu() const {
    int selection = 0;
    for (int row = 4; row <= 10; ++row) {
      if (screen().at(32, row).bg == 4) selection = row - 3;
    }
    return {selection, rowText(screen(), 5, 38, 40), rowText(screen(), 6, 38, 40),
            rowText(screen(), 7, 38, 40)};
  }

  // True when columns 1-30 of rows 1-24 are blank on blue.
  bool fieldEmpty() const {
    for (int row = 1; row <= 24; ++row) {
      if (rowText(screen(), row, 1, 30) != std::string(30, ' ')) return false;
      if (rowBackgrounds(screen(), row, 1, 30) != std::string(30, '1')) return false;
    }
    return true;
  }

  MemoryBackend backend;
  Console con{backend};
};

}  // namespace zk::testing
