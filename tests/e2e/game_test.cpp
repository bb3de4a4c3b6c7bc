// Short games through the real terminal: the game screen, the snake leaving the centre
// heading left, a turn, and the two ordinary ends (Esc, the left wall) with the score
// shown in the panel when the menu comes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "game_session.hpp"

namespace zk::e2e {
namespace {

using Play = GameTest;

bool scoreShown(const std::string& text) {
  return std::regex_match(text, std::regex(" *[0-9]+ Pts"));
}

TEST_F(Play, GameScreenSnakeFoodAndATurn) {
  Session& s = start();
  ASSERT_TRUE(menuShown()) << dump();
  playFromMenu();
  ASSERT_TRUE(gameShown()) << dump();

  const std::pair<int, const char*> legend[] = {
      {1, "COMMANDS:"}, {2, "========="}, {4, "Cursor:  "}, {5, "    moves"},
      {7, "Space:   "}, {8, "    Pause"}, {11, "ESC: Quit"}};
  for (auto [row, text] : legend) {
    EXPECT_EQ(consoleText(32, row, 9), text) << row;
    EXPECT_EQ(console().glyph(32, row).fg, kWhite) << row;
    EXPECT_EQ(console().glyph(32, row).bg, kBlack) << row;
  }
  EXPECT_EQ(console().glyph(1, 25).fg, kWhite);
  EXPECT_EQ(console().glyph(1, 25).bg, kBlack);

  // The first move draws the head at (14,12); the starting cell stays blank until the
  // tail has passed it, some frames later.
  ASSERT_TRUE(s.waitFor([&] { return console().glyph(14, 12).text == "═"; })) << dump();
  EXPECT_EQ(console().glyph(15, 12).text, " ");
  const ConsoleCell piece = console().at(14, 12);
  EXPECT_EQ(piece.glyph.fg, kYellow);
  EXPECT_EQ(piece.glyph.bg, kBlue);
  EXPECT_EQ(piece.continuation.text, "═");

  int food = 0;
  for (int row = 1; row <= 24; ++row) {
    for (int col = 1; col <= 30; ++col) {
      const ConsoleCell cell = console().at(col, row);
      if (cell.glyph.text == "☻") {
        ++food;
        EXPECT_EQ(cell.glyph.fg, kYellow);
        EXPECT_EQ(cell.glyph.bg, kBlue);
        EXPECT_EQ(cell.continuation.text, " ");
        EXPECT_EQ(cell.continuation.bg, kBlue);
      }
    }
  }
  EXPECT_EQ(food, 1) << dump();

  s.press(TermKey::Up);
  EXPECT_TRUE(s.waitFor([&] {
    return std::ranges::any_of(snakeCells(), [&](const auto& cell) {
      const auto [col, row] = cell;
      return row < 12 && console().glyph(col, row).text == "║" &&
             console().glyph(col, 12).text == "╚";
    });
  })) << dump();

  s.press(TermKey::Escape);
  EXPECT_TRUE(s.waitFor([&] { return menuShown() && scoreShown(consoleText(32, 23, 8)); }))
      << dump();
  EXPECT_EQ(console().glyph(35, 23).fg, kWhite);
  EXPECT_EQ(console().glyph(35, 23).bg, kBlack);
  EXPECT_TRUE(snakeCells().empty()) << dump();
}

TEST_F(Play, LeftAloneTheSnakeRunsIntoTheLeftWall) {
  Session& s = start();
  ASSERT_TRUE(menuShown()) << dump();
  playFromMenu();
  ASSERT_TRUE(s.waitFor([&] { return console().glyph(1, 12).text == "═"; })) << dump();
  EXPECT_TRUE(s.waitFor([&] { return menuShown() && scoreShown(consoleText(32, 23, 8)); }))
      << dump();
  EXPECT_EQ(consoleText(1, 12, 30), std::string(30, ' '));
}

}  // namespace
}  // namespace zk::e2e
