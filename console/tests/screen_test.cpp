// The screen model: cursor movement by put, line feed and carriage return, wrapping,
// scrolling, clearing and clamping.
#include "console/screen.hpp"

#include <gtest/gtest.h>

#include <string>

#include "console/memory_backend.hpp"

namespace zk {
namespace {

void putText(Screen& screen, std::string_view text) {
  for (char ch : text) screen.put(static_cast<std::uint8_t>(ch));
}

TEST(Screen, LineFeedKeepsTheColumnAndCarriageReturnGoesToColumnOne) {
  Screen screen;
  screen.moveCursor(5, 3);
  // The letters take columns 5 and 6, which leaves the cursor at 7; the line feed moves it down
  // only, so c lands in column 7 of row 4.
  putText(screen, "ab");
  screen.lineFeed();
  EXPECT_EQ(screen.cursorColumn(), 7);
  EXPECT_EQ(screen.cursorRow(), 4);
  putText(screen, "c");
  screen.carriageReturn();
  putText(screen, "d");
  EXPECT_EQ(rowText(screen, 3, 1, 8), "    ab  ");
  EXPECT_EQ(rowText(screen, 4, 1, 8), "d     c ");
}

TEST(Screen, PutAfterTheLastColumnWrapsToTheNextRow) {
  Screen screen;
  screen.moveCursor(39, 2);
  putText(screen, "xyz");
  EXPECT_EQ(rowText(screen, 2, 39, 40), "xy");
  EXPECT_EQ(rowText(screen, 3, 1, 2), "z ");
  EXPECT_EQ(screen.cursorColumn(), 2);
  EXPECT_EQ(screen.cursorRow(), 3);
}

TEST(Screen, BelowTheLastRowTheAreaScrollsWithABlankRowInTheCurrentColours) {
  Screen screen;
  screen.moveCursor(1, 1);
  putText(screen, "top");
  screen.moveCursor(1, 25);
  putText(screen, "bottom");
  screen.setForeground(14);
  screen.setBackground(1);
  // The rows move up one, so top is lost and bottom ends on row 24. The new row takes 14 on 1, set
  // after bottom was written, and the cursor stays in column 7, behind its six letters.
  screen.lineFeed();
  EXPECT_EQ(rowText(screen, 1, 1, 3), "   ");
  EXPECT_EQ(rowText(screen, 24, 1, 6), "bottom");
  EXPECT_EQ(rowText(screen, 25), std::string(40, ' '));
  EXPECT_EQ(rowBackgrounds(screen, 25), std::string(40, '1'));
  EXPECT_EQ(rowForegrounds(screen, 25), std::string(40, 'e'));
  EXPECT_EQ(screen.cursorColumn(), 7);
  EXPECT_EQ(screen.cursorRow(), 25);
}

TEST(Screen, FillingTheLastCellScrollsAndLeavesTheCursorOnTheLastRow) {
  Screen screen;
  screen.moveCursor(40, 25);
  // The wrap happens as soon as column 40 is filled, not at the next put, so this one glyph
  // already scrolls the area and ends on row 24.
  putText(screen, "!");
  EXPECT_EQ(rowText(screen, 24, 40, 40), "!");
  EXPECT_EQ(screen.cursorColumn(), 1);
  EXPECT_EQ(screen.cursorRow(), 25);
}

TEST(Screen, ClearFillsWithSpacesInTheCurrentColoursAndHomesTheCursor) {
  Screen screen;
  putText(screen, "text");
  screen.setForeground(15);
  screen.setBackground(4);
  screen.moveCursor(9, 9);
  screen.clear();
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(rowText(screen, row), std::string(40, ' '));
    EXPECT_EQ(rowBackgrounds(screen, row), std::string(40, '4'));
    EXPECT_EQ(rowForegrounds(screen, row), std::string(40, 'f'));
  }
  EXPECT_EQ(screen.cursorColumn(), 1);
  EXPECT_EQ(screen.cursorRow(), 1);
}

TEST(Screen, OutOfRangePositionsAndColoursAreClamped) {
  Screen screen;
  screen.moveCursor(0, -3);
  EXPECT_EQ(screen.cursorColumn(), 1);
  EXPECT_EQ(screen.cursorRow(), 1);
  screen.moveCursor(41, 26);
  EXPECT_EQ(screen.cursorColumn(), 40);
  EXPECT_EQ(screen.cursorRow(), 25);
  // Comparing addresses shows that at() clamps to the very same cell, not to one that merely looks
  // alike.
  EXPECT_EQ(&screen.at(99, 99), &screen.at(40, 25));
  screen.setForeground(30);
  screen.setBackground(-1);
  // Colours wrap instead of stopping at the nearest bound: the low four bits are kept, so 30 (16 +
  // 14) gives 14 and -1 gives 15.
  EXPECT_EQ(screen.foreground(), 14);
  EXPECT_EQ(screen.background(), 15);
}

TEST(Screen, ResetChangesTheWidthAndRestoresGreyOnBlack) {
  Screen screen;
  screen.setBackground(1);
  screen.setCursorVisible(true);
  putText(screen, "x");
  // A reset replaces the width, contents and colours but leaves the cursor's visibility as it was
  // set.
  screen.reset(80);
  EXPECT_EQ(screen.columns(), 80);
  EXPECT_TRUE(screen.cursorVisible());
  EXPECT_EQ(screen.background(), 0);
  EXPECT_EQ(screen.foreground(), 7);
  EXPECT_EQ(rowText(screen, 1), std::string(80, ' '));
  screen.moveCursor(79, 1);
  putText(screen, "ab");
  EXPECT_EQ(rowText(screen, 1, 79, 80), "ab");
  screen.reset(40);
  EXPECT_EQ(screen.columns(), 40);
}

}  // namespace
}  // namespace zk
