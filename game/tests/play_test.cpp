// Whole games through the in-memory console: the game screen, the first frames, keys
// during play and pauses, the grace wait, and the ways a game ends.
#include "game/play.hpp"

#include <algorithm>
#include <string>

#include "console/keys.hpp"
#include "game/tests/game_fixture.hpp"

namespace zk::testing {
namespace {

using Ms = MemoryBackend::Ms;

// Codes of ═ and ║ in code page 437, the glyphs of straight body cells.
constexpr std::uint8_t kHorizontal = 205;
constexpr std::uint8_t kVertical = 186;

// At speed 10 a frame lasts 85 ms until the snake nears a crash; frame n starts then.
constexpr Ms frameStart(int n) { return Ms(85 * (n - 1)); }

class PlayTest : public ::testing::Test {
 protected:
  // Speed 10 is what frameStart's 85 ms rests on, so the two must change together. With the
  // default limit of 110 a crash is followed by no bonus count.
  int play(int limit = 110, std::int8_t wall = 1) { return PLAY(con, 10, limit, wall); }

  // The console is built on this backend, so the backend must be declared first: members are
  // constructed in declaration order.
  RecordingBackend backend;
  Console con{backend};
};

// Only the 30 by 24 field is searched. The panel from column 32 and the status line in row 25 are
// left out, so glyphs there cannot disturb a count.
int countGlyphs(const Screen& screen, std::uint8_t glyph) {
  int n = 0;
  for (int row = 1; row <= 24; ++row) {
    for (int column = 1; column <= 30; ++column) n += screen.at(column, row).glyph == glyph;
  }
  return n;
}

// The game runs to its crash first, and the recorded first snapshot is examined afterwards. The
// snake starts in column 15 heading left, so its first drawn head is in column 14.
TEST_F(PlayTest, TheGameScreenAndTheFirstHeadCellAppearBeforeAnyWait) {
  play();
  const RecordingBackend::Snapshot& first = backend.snapshots.front();
  EXPECT_EQ(first.at, Ms(0));
  const Screen& s = first.screen;
  for (int row = 1; row <= 24; ++row) {
    EXPECT_EQ(rowBackgrounds(s, row), std::string(30, '1') + std::string(10, '0')) << row;
  }
  const char* legend[] = {
      "COMMANDS:", "=========", "         ", "Cursor:  ", "    moves", "         ",
      "Space:   ", "    Pause", "         ", "         ", "ESC: Quit"};
  for (int row = 1; row <= 11; ++row) EXPECT_EQ(rowText(s, row, 32, 40), legend[row - 1]);
  EXPECT_EQ(rowForegrounds(s, 1, 32, 40), "fffffffff");
  EXPECT_EQ(rowText(s, 25), "Zephyrkin 0.90c                         ");
  EXPECT_EQ(rowForegrounds(s, 25, 1, 38), std::string(38, 'f'));
  EXPECT_EQ(countGlyphs(s, 2), 1);
  EXPECT_EQ(glyphAt(s, 14, 12), kHorizontal);
  EXPECT_EQ(s.at(14, 12).fg, 14);
  EXPECT_EQ(countGlyphs(s, kHorizontal), 1);
  EXPECT_EQ(s.cursorColumn(), 1);
  EXPECT_EQ(s.cursorRow(), 25);
}

// The starting cell is never drawn, so ten cells show once the nine of growth are in.
TEST_F(PlayTest, TheSnakeGrowsOverItsFirstNineFrames) {
  // The calendar time seeds the food. The loop below asserts that this seed keeps food out of the
  // snake's path, because a meal would add growth and spoil the expected lengths.
  backend.setCalendarTime(42);
  play();
  const Screen& start = backend.snapshots.front().screen;
  for (int column = 1; column <= 15; ++column) ASSERT_NE(glyphAt(start, column, 12), 2);
  for (int n = 1; n <= 12; ++n) {
    SCOPED_TRACE(n);
    const Screen& s = backend.at(frameStart(n));
    // The head is at 15 - n and the fully grown tail at 24 - n, capped at 14 because column 15 is
    // never drawn. Frame 1 shows column 14 alone, frame 10 shows 5 to 14 and frame 12 shows 3 to
    // 12.
    const int from = 15 - n;
    const int to = std::min(14, 24 - n);
    for (int column = 1; column <= 30; ++column) {
      const bool body = column >= from && column <= to;
      EXPECT_EQ(glyphAt(s, column, 12) == kHorizontal, body) << column;
    }
  }
}

TEST_F(PlayTest, WithWallsOnTheSnakeCrashesAtTheLeftEdge) {
  EXPECT_EQ(play(), 0);
  EXPECT_EQ(glyphAt(backend.at(frameStart(14)), 1, 12), kHorizontal);
  // Fourteen moves, the grace wait once the head is at the edge, then the crash frame
  // waiting in full.
  EXPECT_EQ(backend.elapsed(), frameStart(15) + Ms(115 + 85 + 115));
  const Screen& s = con.screen();
  EXPECT_EQ(rowText(s, 23, 32, 40), "   0 Pts ");
  EXPECT_EQ(rowForegrounds(s, 23, 32, 39), "ffffffff");
  EXPECT_EQ(rowBackgrounds(s, 23, 32, 39), "00000000");
  for (int row = 1; row <= 24; ++row) {
    EXPECT_EQ(rowText(s, row, 1, 30), std::string(30, ' ')) << row;
    EXPECT_EQ(rowBackgrounds(s, row, 1, 30), std::string(30, '1')) << row;
  }
  EXPECT_EQ(rowText(s, 1, 32, 40), "         ");
  EXPECT_EQ(rowText(s, 25), std::string(40, ' '));
}

// The key comes 10 ms into the crash frame, after 1190 + 115 ms. That frame still waits its 85 ms
// but skips the second grace, and the key is still queued when the game returns.
TEST_F(PlayTest, ACrashLeavesAWaitingKeyForTheMenu) {
  const Ms crashFrame = frameStart(15) + Ms(115);
  backend.keysAt(crashFrame + Ms(10), {'a'});
  play();
  EXPECT_EQ(backend.elapsed(), crashFrame + Ms(85));
  EXPECT_EQ(backend.queuedKeys(), 1u);
}

// Calendar time 180 puts the first food at (9,12), in the snake's way in frame 6.
TEST_F(PlayTest, TheCountdownOfTheFrameThatEatsIsTheOneBeforeItsReset) {
  backend.setCalendarTime(180);
  play(30);
  const Screen& start = backend.snapshots.front().screen;
  ASSERT_EQ(glyphAt(start, 9, 12), 2);
  // The limit of 30 loses one per frame, so frame 5 shows 25. Frame 6 shows 24 although its meal
  // resets the count to 30, which is why frame 7 shows 29.
  EXPECT_EQ(rowText(backend.at(frameStart(5)), 21, 32, 37), "    25");
  EXPECT_EQ(rowText(backend.at(frameStart(5)), 23, 32, 39), "        ");
  const Screen& eaten = backend.at(frameStart(6));
  EXPECT_EQ(rowText(eaten, 21, 32, 37), "    24");
  EXPECT_EQ(rowText(eaten, 23, 32, 39), "  10 Pts");
  EXPECT_EQ(countGlyphs(eaten, 2), 1);
  EXPECT_EQ(rowText(backend.at(frameStart(7)), 21, 32, 37), "    29");
}

TEST_F(PlayTest, EscGivesUpAtTheEndOfTheFrame) {
  backend.keysAt(Ms(300), {kEsc});
  EXPECT_EQ(play(), 0);
  // Frame 4 runs from 255 to 340 ms, so a key at 300 ms takes effect at 340 ms, the start of what
  // would be frame 5.
  EXPECT_EQ(backend.elapsed(), frameStart(5));
  EXPECT_EQ(rowText(con.screen(), 23, 32, 39), "   0 Pts");
  EXPECT_EQ(backend.mode(), 1);
}

// The end of the program reaches the test as a ProcessExit exception, so a normal return from
// play() has to count as a failure.
TEST_F(PlayTest, TabShowsTheImitationPromptAndEndsTheProgram) {
  backend.keysAt(Ms(100), {kTab, 'x'});
  try {
    play();
    FAIL() << "the game returned";
  } catch (const ProcessExit& e) {
    EXPECT_EQ(e.status, 77);
  }
  EXPECT_EQ(backend.mode(), 3);
  EXPECT_EQ(backend.plainOutput(), "\nI:\\>x");
  EXPECT_TRUE(con.screen().cursorVisible());
  EXPECT_EQ(con.screen().foreground(), 7);
  EXPECT_EQ(con.screen().background(), 0);
}

// A pause holds the frame until a key, which it discards whatever it is.
TEST_F(PlayTest, TheKeyThatEndsAPauseIsDiscarded) {
  for (int key : {int{kEsc}, int{kTab}, int{'a'}, int{kSpace}}) {
    SCOPED_TRACE(key);
    // These hide the fixture's members, giving each key a clock at zero and an empty queue.
    RecordingBackend backend;
    Console con(backend);
    backend.keys({kSpace});
    backend.keysAt(Ms(1000), {key});
    // This Esc is the one that quits. Resuming at 1000 ms in column 13, the snake would reach
    // column 1 only at 1000 + 12 * 85 = 2020 ms, so no crash can come first.
    backend.keysAt(Ms(2000), {kEsc});
    EXPECT_EQ(PLAY(con, 10, 110, 1), 0);
    EXPECT_EQ(backend.mode(), 1);
    EXPECT_GE(backend.elapsed(), Ms(2000));
    const Screen& resumed = backend.at(Ms(1000));
    EXPECT_EQ(glyphAt(resumed, 13, 12), kHorizontal);
    EXPECT_EQ(glyphAt(resumed, 12, 12), ' ');
  }
}

TEST_F(PlayTest, ACursorKeyEndingAPauseTurnsInTheNextFrame) {
  // A cursor key is two codes, kExtended and then its own. All are queued from the start, so the
  // pause takes no time: frame 2 still moves left to column 13 and the turn shows in frame 3.
  backend.keys({kSpace, kExtended, kUp});
  play();
  EXPECT_EQ(glyphAt(backend.at(frameStart(2)), 13, 12), kHorizontal);
  const Screen& s = backend.at(frameStart(3));
  EXPECT_EQ(glyphAt(s, 13, 12), 200);  // ╚
  EXPECT_EQ(glyphAt(s, 13, 11), kVertical);
  EXPECT_EQ(glyphAt(s, 12, 12), ' ');
}

// Frame 14 puts the head in column 1 and its 85 ms end at 1190 ms, where the grace starts. Turning
// up within it bends the body at (1,12) instead of crashing into the wall.
TEST_F(PlayTest, AKeyArrivingInTheGraceWaitIsHandledInTheSameFrame) {
  const Ms graceStart = frameStart(15);
  backend.keysAt(graceStart + Ms(10), {kExtended, kUp});
  play();
  EXPECT_EQ(glyphAt(backend.at(graceStart), 1, 12), kHorizontal);
  const Screen& next = backend.at(graceStart + Ms(115));
  EXPECT_EQ(glyphAt(next, 1, 12), 200);  // ╚
  EXPECT_EQ(glyphAt(next, 1, 11), kVertical);
}

TEST_F(PlayTest, ATimedGameEndsWithItsBonusCounted) {
  EXPECT_EQ(play(30), 0);
  // With no points the bonus is 0, yet its single step still takes 50 ms on top of the 1505 ms of
  // an untimed crash.
  EXPECT_EQ(backend.elapsed(), frameStart(15) + Ms(115 + 85 + 115 + 50));
  const Screen& s = con.screen();
  EXPECT_EQ(rowText(s, 22, 32, 38), "       ");
  EXPECT_EQ(rowText(s, 23, 32, 39), "   0 Pts");
  EXPECT_EQ(rowText(s, 21, 32, 40), "         ");
}

}  // namespace
}  // namespace zk::testing
