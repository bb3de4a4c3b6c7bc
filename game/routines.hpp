// The game's free routines besides PLAY: the key legend, the random numbers, the
// imitation prompt that Tab brings up, the score line on the panel, and the bonus
// counted up after a timed game.
#pragma once

#include <cstdint>

#include "console/console.hpp"

namespace zk {

void COMMANDSPANEL(Console& con);

void SEEDRANDOM(Console& con);
// A pseudo-random value from 0 to n - 1, or 0 when n is 0.
std::int32_t RANDBELOW(Console& con, std::int32_t n);

[[noreturn]] void BOSSSCREEN(Console& con);

// The panel's score line, in the current colours: the caller picks them.
void showScore(Console& con, std::int32_t score);

// Counts the bonus for a game played with a time limit (limit < 110) into the score
// on the panel, and returns the final score.
int countUpBonus(Console& con, int score, int limit);

}  // namespace zk
