// The main menu at start, read back through a real terminal emulator in windows that
// give wide cells and one-column cells, centred: field, gap, panel and status line in
// their glyphs and in the terminal's colours for the game's palette.
#include <gtest/gtest.h>

#include "game_session.hpp"

namespace zk::e2e {
namespace {

struct Window {
  int cols;
  int rows;
  bool wide;
  int left;
  int top;
};

class StartPicture : public GameTest, public ::testing::WithParamInterface<Window> {};

TEST_P(StartPicture, FieldGapPanelAndStatusLine) {
  const Window window = GetParam();
  Session& s = start(window.cols, window.rows);
  ASSERT_TRUE(menuShown()) << dump();
  const ConsoleView view = console();
  EXPECT_EQ(view.layout().wide, window.wide);
  EXPECT_TRUE(s.screen().altScreen());
  EXPECT_FALSE(s.screen().cursorVisible());

  for (auto [col, row] : {std::pair{1, 1}, {30, 1}, {1, 24}, {30, 24}, {15, 12}, {8, 19}}) {
    const ConsoleCell cell = view.at(col, row);
    EXPECT_EQ(cell.glyph.text, " ") << col << "," << row;
    EXPECT_EQ(cell.glyph.bg, kBlue) << col << "," << row;
    if (window.wide) {
      EXPECT_EQ(cell.continuation, cell.glyph) << col << "," << row;
    }
  }
  for (int row : {1, 4, 12, 24}) {
    EXPECT_EQ(view.glyph(31, row).text, " ") << row;
    EXPECT_EQ(view.glyph(31, row).bg, kBlack) << row;
  }

  const std::pair<int, const char*> panel[] = {
      {1, "MAIN MENU"}, {2, "========="}, {4, "Rock&Roll"}, {5, "Speed: 10"}, {6, "Limit: no"},
      {7, "Wall:  on"}, {8, "Highscore"}, {9, "Credits  "}, {10, "Exit     "}};
  for (auto [row, text] : panel) {
    EXPECT_EQ(consoleText(32, row, 9), text) << row;
    for (int col = 32; col <= 40; ++col) {
      EXPECT_EQ(view.glyph(col, row).fg, kWhite) << col << "," << row;
      EXPECT_EQ(view.glyph(col, row).bg, row == 4 ? kRed : kBlack) << col << "," << row;
    }
  }
  EXPECT_EQ(view.glyph(36, 20).bg, kBlack);

  EXPECT_EQ(consoleText(1, 25, 38), kMenuStatus);
  for (int col : {1, 10, 38}) {
    EXPECT_EQ(view.glyph(col, 25).fg, kWhite) << col;
    EXPECT_EQ(view.glyph(col, 25).bg, kBlack) << col;
  }

  if (window.left > 0 || window.top > 0) {
    const Position corner = view.layout().glyph(1, 1);
    EXPECT_EQ(corner.col, window.left);
    EXPECT_EQ(corner.row, window.top);
    EXPECT_EQ(s.screen().cell(0, 0).text, " ");
    EXPECT_EQ(s.screen().cell(window.cols - 1, window.rows - 1).text, " ");
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, StartPicture,
                         ::testing::Values(Window{80, 25, true, 0, 0}, Window{40, 25, false, 0, 0},
                                           Window{60, 30, false, 10, 2},
                                           Window{100, 31, true, 10, 3}),
                         [](const auto& info) {
                           return std::to_string(info.param.cols) + "x" +
                                  std::to_string(info.param.rows);
                         });

// In wide cells a letter's right half is blank in the letter's colours, so text reads
// spaced out; a block letter's right half repeats the block so banners stay unbroken.
TEST_F(GameTest, WideCellsContinueTextWithSpacesAndBlocksWithBlocks) {
  Session& s = start(80, 25);
  ASSERT_TRUE(menuShown()) << dump();
  const Position rock = s.layout().glyph(32, 4);
  EXPECT_EQ(s.screen().rowText(rock.row).substr(static_cast<std::size_t>(rock.col), 18),
            "R o c k & R o l l ");
  EXPECT_EQ(console().at(33, 4).continuation.bg, kRed);

  s.press(TermKey::F1);
  ASSERT_TRUE(s.waitFor([&] { return consoleText(1, 23, 30) == "  right cursor.               "; }))
      << dump();
  const ConsoleCell block = console().at(1, 1);
  EXPECT_EQ(block.glyph.text, "█");
  EXPECT_EQ(block.continuation.text, "█");
  EXPECT_EQ(block.glyph.bg, kBlue);
}

}  // namespace
}  // namespace zk::e2e
