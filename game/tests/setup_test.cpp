// Setting up a game, placing the food and the pace of a frame.
#include "console/keys.hpp"
#include "game/random.hpp"
#include "game/tests/game_fixture.hpp"

namespace zk::testing {
namespace {

using SetupTest = GameTest;

// Speeds are clamped to 1 to 15, so 0 becomes 1 and 20 becomes 15. The count starts full at the
// limit, and nine cells of growth are pending on a body of one.
TEST_F(SetupTest, InitStartsAtTheCentreHeadingLeftWithTheSpeedClamped) {
  struct Case {
    int speed;
    int limit;
    std::int8_t expectedSpeed;
  };
  for (const Case c : {Case{0, 30, 1}, Case{20, 110, 15}, Case{7, 60, 7}}) {
    SCOPED_TRACE(c.speed);
    Game game(con);
    game.INIT(c.speed, c.limit, 1);
    EXPECT_EQ(game.speed, c.expectedSpeed);
    EXPECT_EQ(game.limit, c.limit);
    EXPECT_EQ(game.count, c.limit);
    EXPECT_EQ(game.wall, 1);
    EXPECT_EQ(game.body[1], (Position{15, 12}));
    EXPECT_EQ(game.len, 1);
    EXPECT_EQ(game.grow, 9);
    EXPECT_EQ(game.dir, 'L');
    EXPECT_EQ(game.lastdir, 'L');
    EXPECT_EQ(game.score, 0);
    EXPECT_FALSE(game.ISOVER());
    EXPECT_EQ(game.maxx, 30);
    EXPECT_EQ(game.maxy, 24);
  }
}

TEST_F(SetupTest, InitDrawsTheFoodButNotTheSnake) {
  g.INIT(10, 110, 1);
  EXPECT_FALSE(g.foodx == 15 && g.foody == 12);
  EXPECT_EQ(glyphAt(screen(), g.foodx, g.foody), 2);
  EXPECT_EQ(screen().at(g.foodx, g.foody).fg, 14);
  EXPECT_EQ(screen().at(g.foodx, g.foody).bg, 1);
  EXPECT_EQ(glyphAt(screen(), 15, 12), ' ');
  EXPECT_EQ(screen().cursorColumn(), 1);
  EXPECT_EQ(screen().cursorRow(), 25);
}

// The two extra placements advance the random sequence, so the second INIT should give the first
// position again only if it seeds afresh.
TEST_F(SetupTest, EveryInitSeedsFromTheCalendarTime) {
  backend.setCalendarTime(5000);
  g.INIT(10, 110, 1);
  const Position first{g.foodx, g.foody};
  g.PLACEFOOD();
  g.PLACEFOOD();
  g.INIT(10, 110, 1);
  EXPECT_EQ((Position{g.foodx, g.foody}), first);
}

// Shrinking the field to 2 by 2 with three cells taken leaves (2,2) as the only legal spot,
// whatever the seed.
TEST_F(SetupTest, FoodGoesOnlyWhereTheSnakeIsNot) {
  for (int seed = 0; seed < 20; ++seed) {
    con.srand(static_cast<std::uint32_t>(seed));
    place({{1, 1}, {2, 1}, {1, 2}}, 'L');
    g.maxx = 2;
    g.maxy = 2;
    g.PLACEFOOD();
    EXPECT_EQ((Position{g.foodx, g.foody}), (Position{2, 2}));
  }
}

// A bound of 0 has no number below it, so the result is fixed at 0; other bounds give 0 to n - 1.
TEST_F(SetupTest, RandBelowZeroIsZero) {
  EXPECT_EQ(RANDBELOW(con, 0), 0);
  for (int i = 0; i < 50; ++i) {
    const std::int32_t r = RANDBELOW(con, 3);
    EXPECT_TRUE(r >= 0 && r < 3);
  }
}

TEST_F(SetupTest, PaceWaitsTheFrameAndTheGraceBeforeACrash) {
  struct Case {
    int speed;
    int frame;
    int grace;
  };
  // The expected times follow 235 - 15 * speed for the frame and 165 - 5 * speed for the grace:
  // speed 10 gives 85 and 115 ms.
  for (const Case c : {Case{1, 220, 160}, Case{5, 160, 140}, Case{10, 85, 115}, Case{15, 10, 90}}) {
    SCOPED_TRACE(c.speed);
    MemoryBackend::Ms start = backend.elapsed();
    place({{15, 12}}, 'L', 0, 1);
    g.speed = static_cast<std::int8_t>(c.speed);
    g.PACE();
    EXPECT_EQ(backend.elapsed() - start, MemoryBackend::Ms(c.frame));

    start = backend.elapsed();
    // In column 1 heading left, the next move would hit the wall, so PACE adds the grace. The
    // clock runs on between cases, hence the differences.
    g.body[1] = {1, 12};
    g.PACE();
    EXPECT_EQ(backend.elapsed() - start, MemoryBackend::Ms(c.frame + c.grace));
  }
}

// PACE only looks for a key and does not read it, so whoever handles keys next still finds it.
TEST_F(SetupTest, AWaitingKeySkipsTheGraceAndStaysQueued) {
  place({{1, 12}}, 'L', 0, 1);
  backend.keys({kEsc});
  g.PACE();
  EXPECT_EQ(backend.elapsed(), MemoryBackend::Ms(85));
  EXPECT_EQ(backend.queuedKeys(), 1u);
}

}  // namespace
}  // namespace zk::testing
