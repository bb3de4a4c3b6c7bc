// Console operations over the in-memory backend: output at the cursor, the two
// kinds of line feed, the ordinary screen, presenting before waits, echo and random
// numbers.
#include "console/console.hpp"

#include <gtest/gtest.h>

#include <string>

#include "console/memory_backend.hpp"

namespace zk {
namespace {

// Each test drives a console over a backend held in memory, then checks the screen model, the
// plain text written out or the screen last presented. The backend is declared before the console
// because the console is constructed from it. Rows and columns count from one, and rowText takes a
// row with its first and last column, both included.
struct ConsoleTest : ::testing::Test {
  MemoryBackend backend;
  Console con{backend};
  const Screen& screen() const { return con.screen(); }
};

TEST_F(ConsoleTest, CprintfLineFeedKeepsTheColumnAndPrintfReturnsToColumnOne) {
  con.textmode(1);
  con.gotoxy(5, 2);
  // From column 5, "ab" leaves the cursor at column 7, so the bare feed puts "cd" in columns 7 and
  // 8; only the carriage return brings x back to column 1.
  con.cprintf("ab\ncd\n\rx");
  EXPECT_EQ(rowText(screen(), 2, 1, 8), "    ab  ");
  EXPECT_EQ(rowText(screen(), 3, 1, 8), "      cd");
  EXPECT_EQ(rowText(screen(), 4, 1, 8), "x       ");
  con.gotoxy(5, 6);
  con.printf("ab\ncd");
  EXPECT_EQ(rowText(screen(), 7, 1, 4), "cd  ");
}

TEST_F(ConsoleTest, OutputTakesTheCurrentColoursModuloSixteen) {
  con.textmode(1);
  // 30 modulo 16 is 14, the e in the expected row. The width pads 7 to three cells and the padding
  // takes the colours too, so columns 3 to 5 change.
  con.textcolor(14 + 16);
  con.textbackground(1);
  con.gotoxy(3, 3);
  con.cprintf("%3d", 7);
  EXPECT_EQ(rowForegrounds(screen(), 3, 1, 6), "77eee7");
  EXPECT_EQ(rowBackgrounds(screen(), 3, 1, 6), "001110");
  EXPECT_EQ(screen().cursorColumn(), 6);
}

TEST_F(ConsoleTest, ArgumentsAreAlwaysDrawnAsGlyphs) {
  con.textmode(1);
  con.gotoxy(10, 5);
  con.cprintf("%s|%c", "a\nb\rc", 8);
  EXPECT_EQ(rowText(screen(), 5, 10, 17), "a◙b♪c|◘ ");
  EXPECT_EQ(screen().cursorRow(), 5);
  EXPECT_EQ(screen().cursorColumn(), 17);
}

TEST_F(ConsoleTest, OtherLiteralControlBytesAreGlyphsToo) {
  con.textmode(1);
  con.cprintf("\t\a");
  EXPECT_EQ(rowText(screen(), 1, 1, 3), "○• ");
}

TEST_F(ConsoleTest, TheOrdinaryScreenIsEditedAndWrittenOutAsPlainText) {
  con.textmode(3);
  EXPECT_EQ(backend.mode(), 3);
  EXPECT_EQ(screen().columns(), 80);
  con.printf("old");
  con.clrscr();
  con.printf("Score %d\n", 5);
  // The argument's line feed is a glyph in the model but goes out as the plain byte.
  con.cprintf("%s\r", "a\nb");
  EXPECT_EQ(backend.plainOutput(), "Score 5\na\nb\r");
  EXPECT_EQ(rowText(screen(), 1, 1, 8), "Score 5 ");
  EXPECT_EQ(rowText(screen(), 2, 1, 4), "a◙b ");
  con.sleepUntil(con.now());  // in mode 1 a wait presents the screen; here it must not
  EXPECT_EQ(backend.presentCount(), 0);
}

TEST_F(ConsoleTest, TextmodeOneGivesAFreshFortyColumnArea) {
  con.textmode(3);
  con.printf("x");
  con.textmode(1);
  EXPECT_EQ(backend.mode(), 1);
  EXPECT_EQ(screen().columns(), 40);
  EXPECT_EQ(rowText(screen(), 1), std::string(40, ' '));
}

TEST_F(ConsoleTest, EveryWaitPresentsTheModelFirst) {
  con.textmode(1);
  backend.keys({'a', 'b'});
  con.cprintf("1");
  con.getch();
  EXPECT_EQ(rowText(backend.presented(), 1, 1, 1), "1");
  con.cprintf("2");
  con.sleepUntil(con.now());
  EXPECT_EQ(rowText(backend.presented(), 1, 1, 2), "12");
  con.cprintf("3");
  // With b still queued this is true at once, and the 3 stays unpresented until exit presents the
  // row.
  EXPECT_TRUE(con.kbhit());
  EXPECT_EQ(rowText(backend.presented(), 1, 1, 3), "12 ");
  con.cprintf("4");
  EXPECT_THROW(con.exit(5), ProcessExit);
  EXPECT_EQ(rowText(backend.presented(), 1, 1, 4), "1234");
}

TEST_F(ConsoleTest, ExitEndsWithTheStatus) {
  try {
    con.exit(77);
    // Without this, an exit that returned would let the test pass, as the check sits in the
    // handler.
    FAIL() << "exit returned";
  } catch (const ProcessExit& end) {
    EXPECT_EQ(end.status, 77);
  }
}

TEST_F(ConsoleTest, GetcheEchoesTheGlyphInBothModes) {
  con.textmode(1);
  backend.keys({'y', 13});
  con.gotoxy(4, 4);
  EXPECT_EQ(con.getche(), 'y');
  // Enter's code 13 is echoed as a glyph, not acted on as a carriage return.
  EXPECT_EQ(con.getche(), 13);
  EXPECT_EQ(rowText(screen(), 4, 4, 6), "y♪ ");
  con.textmode(3);
  backend.keys({'n'});
  EXPECT_EQ(con.getche(), 'n');
  EXPECT_EQ(backend.plainOutput(), "n");
}

TEST_F(ConsoleTest, LrandIsNonNegativeAndRepeatsForTheSameSeed) {
  con.srand(1234);
  std::vector<std::int32_t> first;
  first.reserve(200);
  for (int i = 0; i < 200; ++i) first.push_back(con.lrand());
  con.srand(1234);
  for (std::int32_t value : first) {
    EXPECT_GE(value, 0);
    EXPECT_EQ(con.lrand(), value);
  }
  con.srand(1235);
  EXPECT_NE(con.lrand(), first[0]);
}

}  // namespace
}  // namespace zk
