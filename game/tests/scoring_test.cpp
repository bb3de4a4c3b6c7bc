// Eating, the countdown with its penalty and colours, and the bonus after a timed game.
#include "game/scoring.hpp"

#include <cstdio>
#include <string>

#include "console/memory_backend.hpp"
#include "game/tests/game_fixture.hpp"

namespace zk::testing {
namespace {

using ScoringTest = GameTest;

// A food is worth the speed in points, so the penalty is 11 * speed when the score covers it;
// otherwise the score is halved, rounding down.
TEST_F(ScoringTest, ThePenaltyTakesElevenFoodsWorthOrHalvesTheScore) {
  struct Case {
    int speed;
    std::int32_t score;
    std::int32_t after;
    const char* shown;
  };
  // At speed 10 the penalty is 110: 250 drops to 140 and exactly 110 drops to 0, while 109 is one
  // short and halves to 54.
  const Case cases[] = {{10, 250, 140, " 140 Pts"}, {10, 100, 50, "  50 Pts"},
                        {10, 0, 0, "   0 Pts"},     {10, 110, 0, "   0 Pts"},
                        {10, 109, 54, "  54 Pts"},  {1, 11, 0, "   0 Pts"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "speed " << c.speed << ", score " << c.score);
    place({{10, 10}}, 'L');
    g.speed = static_cast<std::int8_t>(c.speed);
    g.score = c.score;
    g.limit = 40;
    // A count already at 0 makes the next TIMELIMIT call the penalty frame, which also restarts
    // the count at the limit.
    g.count = 0;
    g.TIMELIMIT();
    EXPECT_EQ(g.score, c.after);
    EXPECT_EQ(g.count, 40);
    EXPECT_EQ(rowText(screen(), 23, 32, 39), c.shown);
    EXPECT_EQ(rowForegrounds(screen(), 23, 32, 39), "cccccccc");
    EXPECT_EQ(rowText(screen(), 21, 32, 37), "    40");
    EXPECT_EQ(rowForegrounds(screen(), 21, 32, 37), "cccccc");
  }
}

// White from 20 up, yellow from 10 to 19, light red below 10 and on a penalty frame.
TEST_F(ScoringTest, TheCountdownRunsFromBelowTheLimitToZeroThenStartsAgain) {
  place({{10, 10}}, 'L');
  g.limit = 30;
  g.count = 30;
  g.score = 45;
  // Besides the six panel columns, this checks that each call puts back the field colours, 14 on
  // 1, and parks the cursor in row 25, so later drawing on the field is not affected.
  const auto expectShown = [this](int value, char colour) {
    char text[16];
    std::snprintf(text, sizeof text, "   %3d", value);
    EXPECT_EQ(rowText(screen(), 21, 32, 37), text);
    EXPECT_EQ(rowForegrounds(screen(), 21, 32, 37), std::string(6, colour));
    EXPECT_EQ(rowBackgrounds(screen(), 21, 32, 37), "000000");
    EXPECT_EQ(screen().foreground(), 14);
    EXPECT_EQ(screen().background(), 1);
    EXPECT_EQ(screen().cursorRow(), 25);
  };
  // The count is lowered before it is shown, so a limit of 30 never appears in normal running: the
  // first call shows 29 and the thirtieth shows 0.
  for (int value = 29; value >= 0; --value) {
    SCOPED_TRACE(value);
    g.TIMELIMIT();
    expectShown(value, value >= 20 ? 'f' : value >= 10 ? 'e' : 'c');
  }
  // The score is 45 by now but was never drawn, since the countdown writes the score only on a
  // penalty.
  EXPECT_EQ(rowText(screen(), 23, 32, 39), "        ");

  // The call that finds 0 shows the full limit in light red, and 45 halves to 22.
  g.TIMELIMIT();
  expectShown(30, 'c');
  EXPECT_EQ(g.score, 22);
  EXPECT_EQ(rowText(screen(), 23, 32, 39), "  22 Pts");

  // The countdown returns to white at once, but the score stays light red because an ordinary
  // frame does not redraw it.
  g.TIMELIMIT();
  expectShown(29, 'f');
  EXPECT_EQ(rowForegrounds(screen(), 23, 32, 39), "cccccccc");
}

// With kNoLimit the count is not lowered at all, so no number of frames can bring on a penalty.
TEST_F(ScoringTest, WithoutALimitTheCountdownNeverShows) {
  place({{10, 10}}, 'L');
  for (int i = 0; i < 200; ++i) g.TIMELIMIT();
  EXPECT_EQ(g.count, kNoLimit);
  EXPECT_EQ(rowText(screen(), 21, 32, 40), "         ");
}

// The head is body cell 1 and lies on the food. The meal queues two cells of growth, restarts the
// count from 7 to 50 and draws the score in white.
TEST_F(ScoringTest, EatingScoresGrowsAndPlacesNewFood) {
  place({{10, 10}, {11, 10}}, 'L');
  g.foodx = 10;
  g.foody = 10;
  g.limit = 50;
  g.count = 7;
  g.EATFOOD();
  EXPECT_EQ(g.grow, 2);
  EXPECT_EQ(g.score, 10);
  EXPECT_EQ(g.count, 50);
  EXPECT_EQ(rowText(screen(), 23, 32, 39), "  10 Pts");
  EXPECT_EQ(rowForegrounds(screen(), 23, 32, 39), "ffffffff");
  EXPECT_FALSE(g.foodx == 10 && g.foody == 10);
  EXPECT_EQ(glyphAt(screen(), g.foodx, g.foody), 2);
  EXPECT_EQ(screen().at(g.foodx, g.foody).bg, 1);
  EXPECT_EQ(screen().foreground(), 14);
}

// Only the row differs here, so this fails if a match in one coordinate were enough.
TEST_F(ScoringTest, FoodElsewhereIsNotEaten) {
  place({{10, 10}}, 'L');
  g.foodx = 10;
  g.foody = 11;
  g.EATFOOD();
  EXPECT_EQ(g.score, 0);
  EXPECT_EQ(g.grow, 0);
}

// A body of 298 cells still gets its two cells of growth, one of 299 gets none; both score. The
// loop then checks the new food against every body cell, starting at index 1 because index 0 is
// not part of the snake.
TEST_F(ScoringTest, AFullBodyEatsWithoutGrowing) {
  struct Case {
    int len;
    std::int32_t grow;
  };
  for (const Case c : {Case{298, 2}, Case{299, 0}}) {
    SCOPED_TRACE(c.len);
    place(serpentine(c.len), 'U');
    g.foodx = 1;
    g.foody = 1;
    g.EATFOOD();
    EXPECT_EQ(g.grow, c.grow);
    EXPECT_EQ(g.score, 10);
    for (int i = 1; i <= g.len; ++i) {
      ASSERT_FALSE(g.body[i] == (Position{g.foodx, g.foody})) << "food on body cell " << i;
    }
  }
}

// One timed game: bonus is the expected result, not an input to countUpBonus.
struct BonusCase {
  int limit;
  int score;
  int bonus;
};

class BonusTest : public ::testing::TestWithParam<BonusCase> {};

// The bonus is 10 * S / (limit - 10) in integers; 40 with S = 3 is where a
// floating-point factor of 1/3 would give 0.
TEST_P(BonusTest, CountsTheBonusIntoTheScore) {
  const BonusCase c = GetParam();
  RecordingBackend backend;
  Console con(backend);
  PANELCOLOURS(con);
  EXPECT_EQ(countUpBonus(con, c.score, c.limit), c.score + c.bonus);
  // One step is shown for each value from the bonus down to 0, at 50 ms each. A bonus of 22
  // therefore gives 23 snapshots and 1150 ms, and a bonus of 0 still gives one.
  ASSERT_EQ(backend.snapshots.size(), static_cast<std::size_t>(c.bonus + 1));
  EXPECT_EQ(backend.elapsed(), RecordingBackend::Ms(50 * (c.bonus + 1)));

  char first[16];
  std::snprintf(first, sizeof first, "(%3d)", c.bonus);
  const Screen& start = backend.snapshots.front().screen;
  EXPECT_EQ(rowText(start, 22, 32, 36), first);
  EXPECT_EQ(rowForegrounds(start, 22, 32, 36), "eeeee");
  char score[16];
  std::snprintf(score, sizeof score, "%4d Pts", c.score);
  EXPECT_EQ(rowText(start, 23, 32, 39), score);
  EXPECT_EQ(rowForegrounds(start, 23, 32, 39), "ffffffff");

  // Points move from the bracketed bonus to the score, so the first step has the old score and the
  // full bonus, the last the new score and (  0). Row 22 is blanked afterwards.
  const Screen& last = backend.snapshots.back().screen;
  EXPECT_EQ(rowText(last, 22, 32, 36), "(  0)");
  std::snprintf(score, sizeof score, "%4d Pts", c.score + c.bonus);
  EXPECT_EQ(rowText(last, 23, 32, 39), score);
  EXPECT_EQ(rowText(con.screen(), 22, 32, 38), "       ");
}

// Most scores are chosen to leave a remainder or just reach one point: 10 * 45 / 20 is 22, and 10
// * 13 / 70 is 1.
INSTANTIATE_TEST_SUITE_P(EveryLimit, BonusTest,
                         ::testing::Values(BonusCase{30, 45, 22}, BonusCase{30, 0, 0},
                                           BonusCase{40, 3, 1}, BonusCase{50, 100, 25},
                                           BonusCase{60, 5, 1}, BonusCase{70, 60, 10},
                                           BonusCase{80, 13, 1}, BonusCase{90, 9, 1},
                                           BonusCase{100, 90, 10}));

}  // namespace
}  // namespace zk::testing
