// The score line on the panel and the bonus counted up after a timed game.
#pragma once

#include <cstdint>

#include "console/console.hpp"

namespace zk {

// The panel's score line, in the current colours: the caller picks them.
void showScore(Console& con, std::int32_t score);

// Counts the bonus for a game played with a time limit (limit < kNoLimit) into the
// score on the panel, and returns the final score.
int countUpBonus(Console& con, int score, int limit);

}  // namespace zk
