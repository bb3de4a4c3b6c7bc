// The game driver: one whole game from the empty field to the final score, and the
// key legend shown beside the field during a game.
#pragma once

#include <cstdint>

#include "console/console.hpp"

namespace zk {

// The time-limit setting that means no limit: the largest one the menu offers.
inline constexpr std::int32_t kNoLimit = 110;

// Plays one game with the menu's settings and returns its final score.
int PLAY(Console& con, int speed, int limit, std::int8_t wall);

// The key legend in the panel, drawn when a game starts.
void COMMANDSPANEL(Console& con);

}  // namespace zk
