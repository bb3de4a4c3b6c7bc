// The game driver: one whole game from the empty field to the final score.
#pragma once

#include <cstdint>

#include "console/console.hpp"

namespace zk {

// Plays one game with the menu's settings and returns its final score.
int PLAY(Console& con, int speed, int limit, std::int8_t wall);

}  // namespace zk
