// The crash test over walls, edges, directions and the body cells it examines.
#include <vector>

#include "game/tests/game_fixture.hpp"

namespace zk::testing {
namespace {

// Places a snake by hand and checks what COLLISION answers about its next move. A Case gives the
// wall setting, the direction, the cells, the pending growth and the expected answer, and one
// parameterised test runs each Case on a fresh Game.
struct Case {
  const char* name;
  std::int8_t wall;
  char dir;
  std::vector<Position> cells;  // head first
  std::int32_t grow;
  bool crash;
};

class CollisionTest : public GameTest, public ::testing::WithParamInterface<Case> {};

TEST_P(CollisionTest, LooksOneMoveAhead) {
  const Case& c = GetParam();
  place(c.cells, c.dir, c.grow, c.wall);
  EXPECT_EQ(g.COLLISION(), c.crash);
  // Looking ahead must not move or grow the snake, so both values stay as placed.
  EXPECT_EQ(g.len, static_cast<std::int32_t>(c.cells.size()));
  EXPECT_EQ(g.grow, c.grow);
}

// Filler cells away from every target, to give a snake its length.
const std::vector<Position> kFar = {{20, 20}, {21, 20}, {22, 20}, {23, 20}};

// Five cells are needed because COLLISION skips the body check up to length 3. The loop starts at
// cell 3, which is where the third cell lands.
std::vector<Position> withThird(Position head, Position third) {
  return {head, kFar[0], third, kFar[1], kFar[2]};
}

// With length 4 and no growth the loop ends at cell 3, since the tail leaves (9,10) in the same
// move; with growth 1 it also compares cell 4 and reports the crash. In the wrapping cases a head
// at (30,12) going right looks at (1,12), where the third cell lies. The names become part of the
// test names, which googletest limits to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CollisionTest,
    ::testing::Values(
        Case{"WallLeft", 1, 'L', {{1, 12}}, 0, true},
        Case{"WallRight", 1, 'R', {{30, 12}}, 0, true}, Case{"WallTop", 1, 'U', {{15, 1}}, 0, true},
        Case{"WallBottom", 1, 'D', {{15, 24}}, 0, true},
        Case{"OpenLeft", 0, 'L', {{1, 12}}, 0, false},
        Case{"OpenRight", 0, 'R', {{30, 12}}, 0, false},
        Case{"OpenTop", 0, 'U', {{15, 1}}, 0, false},
        Case{"OpenBottom", 0, 'D', {{15, 24}}, 0, false},
        Case{"WallAlongTheEdge", 1, 'U', {{1, 12}}, 0, false},
        Case{"WallCornerHeadingDown", 1, 'D', {{30, 1}}, 0, false},
        Case{"WrappedRightOntoBody", 0, 'R', withThird({30, 12}, {1, 12}), 0, true},
        Case{"WrappedLeftOntoBody", 0, 'L', withThird({1, 5}, {30, 5}), 0, true},
        Case{"WrappedUpOntoBody", 0, 'U', withThird({15, 1}, {15, 24}), 0, true},
        Case{"WrappedDownOntoBody", 0, 'D', withThird({15, 24}, {15, 1}), 0, true},
        Case{"WrappedPastBody", 0, 'R', withThird({30, 12}, {2, 12}), 0, false},
        Case{"BodyAheadInside", 0, 'L', withThird({10, 10}, {9, 10}), 0, true},
        Case{"WallBeforeBody", 1, 'R', withThird({30, 12}, {1, 12}), 0, true},
        Case{"Len3NeverHitsItself", 0, 'L', {{10, 10}, {11, 10}, {9, 10}}, 0, false},
        Case{"Len3GrowingNeverHitsItself", 0, 'L', {{10, 10}, {11, 10}, {9, 10}}, 4, false},
        Case{"Len4Cell3", 0, 'L', {{10, 10}, {11, 10}, {9, 10}, {20, 20}}, 0, true},
        Case{"Len4Cell4NotGrowing", 0, 'L', {{10, 10}, {11, 10}, {20, 20}, {9, 10}}, 0, false},
        Case{"Len4Cell4Growing", 0, 'L', {{10, 10}, {11, 10}, {20, 20}, {9, 10}}, 1, true},
        Case{"Cell2NotExamined",
             0,
             'L',
             {{10, 10}, {9, 10}, {20, 20}, {21, 20}, {22, 20}},
             2,
             false},
        Case{"FollowsItsTail", 0, 'D', {{5, 5}, {6, 5}, {6, 6}, {5, 6}}, 0, false},
        Case{"MeetsItsTailWhileGrowing", 0, 'D', {{5, 5}, {6, 5}, {6, 6}, {5, 6}}, 2, true}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zk::testing
