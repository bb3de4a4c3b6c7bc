// Test support: the real binary started in a window of a chosen size, in a temporary
// working directory of its own (so high.dat files never clash), and the screens the
// tests start from.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "harness.hpp"
#include "scratch_dir.hpp"

namespace zk::e2e {

// Terminal colour numbers the game's palette shows as.
inline constexpr int kBlack = 0;
inline constexpr int kRed = 1;
inline constexpr int kBlue = 4;
inline constexpr int kLightGrey = 7;
inline constexpr int kLightRed = 9;
inline constexpr int kYellow = 11;
inline constexpr int kWhite = 15;

inline const std::string kMenuStatus = "Zephyrkin 1.00c                F1 Help";
inline const std::string kGameStatus = "Zephyrkin 0.90c                       ";

// Thrown by the helpers below when what a test goes on from never showed: gtest
// reports it once, with the screen, and the test ends at once.
class BrokenPremise : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A high.dat record as a test writes it.
struct TableRecord {
  int score;
  std::string name;  // the whole name field as stored: may hold bytes after its zero
};

// Ten 24-byte records at offsets 24*k: score as 32-bit little-endian, then the name
// field of 20 bytes, zero-filled after what is given; records not given are all zero.
std::string tableBytes(const std::vector<TableRecord>& records);

// From the top of the main menu: Down to its line (1-7) and Enter.
inline void chooseMenuLine(Session& s, int line) {
  for (int at = 1; at < line; ++at) s.press(TermKey::Down);
  s.press(TermKey::Enter);
}

class GameTest : public ::testing::Test {
 protected:
  LaunchOptions options(int cols = 80, int rows = 25) const;
  // Starts the game and waits for the main menu. These helpers end the test
  // (BrokenPremise) where what they wait for never comes.
  Session& start(int cols = 80, int rows = 25);
  Session& start(const LaunchOptions& launch);
  // From the main menu: "Rock&Roll", waiting for the game's screen.
  void playFromMenu();
  // From the main menu: walls off, the selection back on "Rock&Roll".
  void turnWallsOff();
  // From the main menu: speed 1, the longest frames, the selection back on "Rock&Roll".
  void setSlowestSpeed();
  // In a game with walls off: steers the snake onto the food and waits for the food to
  // be placed anew, away from the snake's way on.
  void eatFood();
  // From the main menu: a one-point game (walls off, speed 1) given up with Esc,
  // waiting for the name prompt. The table must have room for one point.
  void playToNamePrompt();

  // In a window of 24 rows, which has no status line, the rest of the screen.
  bool menuShown() const;
  bool gameShown() const;
  bool statusShows(const std::string& text) const;
  int selectedLine() const;  // the menu line (1-7) on red, 0 if none
  ConsoleView console() const { return session_->console(); }
  std::string consoleText(int col, int row, int length) const {
    return console().text(col, row, length);
  }
  // The head of a snake running left along row 12: the left end of its run of ═
  // cells, counted around the wrap.
  std::optional<int> headColumn() const;
  // The snake cells (═ ║ and corners) in the field, as (column, row).
  std::vector<std::pair<int, int>> snakeCells() const;
  // The food ☻ in the field, or (0,0) when none is shown.
  std::pair<int, int> foodCell() const;
  // The whole terminal as text, for failure messages.
  std::string dump() const;

  // high.dat in the test's directory: written with these records, and read back.
  void writeTable(const std::vector<TableRecord>& records) const;
  std::string tableOnDisk() const;

  // Waits for what a step of the test relies on; where it never comes, the test ends
  // there (BrokenPremise), saying what was awaited, instead of waiting in every step
  // after it for what can no longer come.
  void await(const std::function<bool()>& condition, std::string_view what) const;
  // Presses the key and waits for the menu line (1-7) to be chosen.
  void selectLine(TermKey key, int line);

  // Declared before the session, so the program has ended before its directory goes.
  ScratchDir scratch_{"zephyrkin-e2e"};
  const std::filesystem::path& dir_ = scratch_.path();
  std::unique_ptr<Session> session_;
};

// The ordinary screen's text after the program ended: all rows, trailing blanks cut.
std::string ordinaryScreenText(const Emulator& screen);

}  // namespace zk::e2e
