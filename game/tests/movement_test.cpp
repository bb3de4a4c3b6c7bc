// Moving, drawing and steering the snake: corner glyphs, refused reversals, wrapping,
// the tail erased before the head is drawn, and the body's capacity.
#include "console/keys.hpp"
#include "game/tests/game_fixture.hpp"

namespace zk::testing {
namespace {

// Puts a snake on the field with place, calls STEER or MOVEDRAW directly, and checks both the
// Game's fields and the glyphs on the screen. STEER sets dir and redraws the head with the glyph
// for the turn; MOVEDRAW then shifts the body, draws the new head and copies dir to lastdir. A
// corner therefore appears only when STEER runs before the move.
constexpr std::uint8_t kHorizontal = 205;
constexpr std::uint8_t kVertical = 186;

using MovementTest = GameTest;

TEST_F(MovementTest, SteeringSetsTheDirectionAndDrawsTheTurnOnTheHead) {
  struct Case {
    char lastdir;
    std::uint8_t key;
    char dir;
    std::uint8_t glyph;
  };
  // The glyph is looked up by lastdir and the new dir: 'U' followed by right is row 0, column 3 of
  // the table, 201. A key for the opposite direction leaves dir alone, so the straight glyph
  // stays.
  const Case cases[] = {
      {'U', kUp, 'U', 186}, {'U', kDown, 'U', 186}, {'U', kLeft, 'L', 187}, {'U', kRight, 'R', 201},
      {'D', kUp, 'D', 186}, {'D', kDown, 'D', 186}, {'D', kLeft, 'L', 188}, {'D', kRight, 'R', 200},
      {'L', kUp, 'U', 200}, {'L', kDown, 'D', 201}, {'L', kLeft, 'L', 205}, {'L', kRight, 'L', 205},
      {'R', kUp, 'U', 188}, {'R', kDown, 'D', 187}, {'R', kLeft, 'R', 205}, {'R', kRight, 'R', 205},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.lastdir << " + key " << int{c.key});
    place({{10, 10}, {10, 11}}, c.lastdir);
    g.STEER(c.key);
    EXPECT_EQ(g.dir, c.dir);
    EXPECT_EQ(g.TURNGLYPH(), c.glyph);
    EXPECT_EQ(glyphAt(screen(), 10, 10), c.glyph);
    EXPECT_EQ(screen().cursorColumn(), 1);
    EXPECT_EQ(screen().cursorRow(), 25);
  }
}

TEST_F(MovementTest, AZeroKeyIsFollowedUntilACodeIsNotZero) {
  place({{10, 10}}, 'L');
  // STEER reads past both zeros and takes kUp; kRight must stay queued for a later call.
  backend.keys({0, 0, kUp, kRight});
  g.STEER(kExtended);
  EXPECT_EQ(g.dir, 'U');
  EXPECT_EQ(backend.queuedKeys(), 1u);
}

TEST_F(MovementTest, ATurnShowsItsCornerThenTheNextMoveGoesThatWay) {
  place({{10, 10}, {11, 10}}, 'L');
  g.STEER(kUp);
  g.MOVEDRAW();
  // MOVEDRAW draws only the new head and erases only the tail, so the corner stays where the turn
  // was made.
  EXPECT_EQ(glyphAt(screen(), 10, 10), 200);  // ╚
  EXPECT_EQ(glyphAt(screen(), 10, 9), kVertical);
  EXPECT_EQ(g.lastdir, 'U');
}

TEST_F(MovementTest, IgnoredKeysStillRedrawTheHead) {
  for (std::uint8_t key : {std::uint8_t{'a'}, std::uint8_t{200}, std::uint8_t{kEnter}}) {
    place({{10, 10}}, 'D');
    g.STEER(key);
    EXPECT_EQ(g.dir, 'D');
    EXPECT_EQ(g.over, 0);
    EXPECT_EQ(glyphAt(screen(), 10, 10), kVertical);
  }
}

TEST_F(MovementTest, EscEndsTheGame) {
  place({{10, 10}}, 'L');
  g.STEER(kEsc);
  EXPECT_TRUE(g.ISOVER());
}

TEST_F(MovementTest, MovesWrapAtEveryEdge) {
  struct Case {
    Position from;
    char dir;
    Position to;
  };
  const Case cases[] = {
      {{1, 5}, 'L', {30, 5}},
      {{30, 5}, 'R', {1, 5}},
      {{7, 1}, 'U', {7, 24}},
      {{7, 24}, 'D', {7, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "heading " << c.dir);
    place({c.from}, c.dir);
    EXPECT_FALSE(g.COLLISION());
    g.MOVEDRAW();
    EXPECT_EQ(g.body[1], c.to);
    const std::uint8_t glyph = c.dir == 'L' || c.dir == 'R' ? kHorizontal : kVertical;
    EXPECT_EQ(glyphAt(screen(), c.to.column, c.to.row), glyph);
    // A one-cell snake is its own tail, so the cell it leaves is blanked.
    EXPECT_EQ(glyphAt(screen(), c.from.column, c.from.row), ' ');
  }
}

TEST_F(MovementTest, GrowingKeepsTheTailThenTheTailIsErased) {
  place({{10, 10}, {11, 10}}, 'L', 1);
  g.MOVEDRAW();
  EXPECT_EQ(g.len, 3);
  EXPECT_EQ(g.grow, 0);
  EXPECT_EQ(g.body[3], (Position{11, 10}));

  // place draws nothing, so without this glyph the cell would be blank already and the check for
  // its erasure would prove nothing.
  mark({11, 10});
  g.MOVEDRAW();
  EXPECT_EQ(g.len, 3);
  EXPECT_EQ(glyphAt(screen(), 11, 10), ' ');
  EXPECT_EQ(screen().at(11, 10).bg, 1);
}

TEST_F(MovementTest, TheHeadEnteringTheCellTheTailLeavesIsDrawn) {
  // The tail's cell (5,6) is also the next head cell. Erasing the tail after drawing the head
  // would blank the new head.
  place({{5, 5}, {6, 5}, {6, 6}, {5, 6}}, 'D');
  g.MOVEDRAW();
  EXPECT_EQ(g.body[1], (Position{5, 6}));
  EXPECT_EQ(glyphAt(screen(), 5, 6), kVertical);
}

// The body ends at cell 299: the move that fills it drops the growth still pending,
// and a full body moves its tail whatever growth is pending. Nothing past the body
// (the field's size beside it) is touched.
TEST_F(MovementTest, GrowthStopsWhenTheBodyIsFull) {
  const struct {
    std::int32_t len;
    std::int32_t grow;
    bool tailKept;  // by the first move
  } cases[] = {{298, 5, true}, {299, 3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.len << " cells, " << c.grow << " to grow");
    // The head at (1,1) goes up and wraps to row 24, clear of the serpentine in rows 1 to 10. From
    // 298 cells the move fills cell 299 and keeps the tail; from 299 it gives the tail up at once.
    place(serpentine(c.len), 'U', c.grow);
    const Position tail = g.body[c.len];
    mark(tail);
    g.MOVEDRAW();
    EXPECT_EQ(g.len, 299);
    EXPECT_EQ(g.grow, 0);
    EXPECT_EQ(g.body[299] == tail, c.tailKept);
    EXPECT_EQ(glyphAt(screen(), tail.column, tail.row), c.tailKept ? kHorizontal : ' ');

    g.MOVEDRAW();
    EXPECT_EQ(g.len, 299);
    EXPECT_EQ(glyphAt(screen(), tail.column, tail.row), ' ');
    EXPECT_EQ(g.maxx, 30);
    EXPECT_EQ(g.maxy, 24);
  }
}

}  // namespace
}  // namespace zk::testing
