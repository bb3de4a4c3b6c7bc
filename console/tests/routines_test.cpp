// The shared routines: colours and layout after CLEARFIELD and STATUSLINE, and DELAY
// on the virtual clock.
#include "console/routines.hpp"

#include <gtest/gtest.h>

#include <string>

#include "console/memory_backend.hpp"

namespace zk {
namespace {

using Ms = MemoryBackend::Ms;

// The backend is declared first because the console is built on it, and members are constructed in
// declaration order. Mode 1 gives the 40 columns that the row strings below assume.
struct RoutinesTest : ::testing::Test {
  MemoryBackend backend;
  Console con{backend};
  const Screen& screen() const { return con.screen(); }
  void SetUp() override { con.textmode(1); }
};

const std::string kFieldRow = std::string(30, '1') + std::string(10, '0');

TEST_F(RoutinesTest, ClearFieldPaintsTheFieldBlueAndTheRestBlack) {
  // Red and stray text beforehand show that CLEARFIELD sets its own colours rather than using the
  // current ones.
  con.textbackground(4);
  con.cprintf("leftover");
  CLEARFIELD(con);
  for (int row = 1; row <= 24; ++row) {
    EXPECT_EQ(rowBackgrounds(screen(), row), kFieldRow) << row;
    EXPECT_EQ(rowText(screen(), row), std::string(40, ' ')) << row;
  }
  EXPECT_EQ(rowBackgrounds(screen(), 25), std::string(40, '0'));
  EXPECT_EQ(screen().cursorColumn(), 31);
  EXPECT_EQ(screen().cursorRow(), 24);
  con.gotoxy(5, 5);
  con.cprintf("x");
  EXPECT_EQ(screen().at(5, 5).fg, 14);
  EXPECT_EQ(screen().at(5, 5).bg, 1);
}

TEST_F(RoutinesTest, StatusLineIsWhiteOnBlackAndFieldColoursFollow) {
  CLEARFIELD(con);
  con.gotoxy(39, 25);
  con.cprintf("a");  // a glyph in column 40 of row 25 would scroll the area
  STATUSLINE(con, std::string(38, '-'));
  // The 38 dashes stop short of column 39, so the a keeps its yellow on blue, and column 40 keeps
  // the white on black that CLEARFIELD left there.
  EXPECT_EQ(rowText(screen(), 25), std::string(38, '-') + "a ");
  EXPECT_EQ(rowForegrounds(screen(), 25), std::string(38, 'f') + "ef");
  EXPECT_EQ(rowBackgrounds(screen(), 25), std::string(38, '0') + "10");
  EXPECT_EQ(rowBackgrounds(screen(), 24), kFieldRow);
  EXPECT_EQ(screen().foreground(), 14);
  EXPECT_EQ(screen().background(), 1);
}

TEST_F(RoutinesTest, StatusLineTextIsPrintedUnchanged) {
  STATUSLINE(con, "100%\n");
  // The percent sign is not read as a format, and the line feed comes out as a glyph instead of
  // moving the cursor.
  EXPECT_EQ(rowText(screen(), 25, 1, 6), "100%◙ ");
  EXPECT_EQ(screen().cursorRow(), 25);
}

TEST_F(RoutinesTest, DelayWaitsAtLeastTheTimeAndPresentsFirst) {
  con.cprintf("shown");
  DELAY(con, 50);
  EXPECT_EQ(backend.elapsed(), Ms(50));
  EXPECT_EQ(rowText(backend.presented(), 1, 1, 5), "shown");
  DELAY(con, 0);
  EXPECT_EQ(backend.elapsed(), Ms(50));
  DELAY(con, 1);
  EXPECT_EQ(backend.elapsed(), Ms(51));
}

TEST_F(RoutinesTest, DelayLeavesKeysTypedMeanwhileQueued) {
  // A two-code key lands 20 ms into the wait: DELAY neither ends early nor consumes it.
  backend.keysAt(Ms(20), {0, 75});
  DELAY(con, 100);
  EXPECT_EQ(backend.elapsed(), Ms(100));
  ASSERT_TRUE(con.kbhit());
  EXPECT_EQ(con.getch(), 0);
  EXPECT_EQ(con.getch(), 75);
  EXPECT_FALSE(con.kbhit());
}

// A backend whose sleep is cut short, as a signal would cut a real one.
struct ShortSleeper : MemoryBackend {
  void sleepUntil(Clock::time_point deadline) override {
    // Each sleep advances at most 7 ms, so 50 ms takes eight: seven reach 49 and the last is cut
    // to the deadline. A DELAY that slept only once would stop at 7.
    MemoryBackend::sleepUntil(std::min(deadline, now() + std::chrono::milliseconds(7)));
  }
};

TEST(Delay, ResumesAWaitCutShort) {
  ShortSleeper backend;
  Console con(backend);
  DELAY(con, 50);
  EXPECT_GE(backend.elapsed(), Ms(50));
}

}  // namespace
}  // namespace zk
