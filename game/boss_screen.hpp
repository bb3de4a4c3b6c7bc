// The imitation command prompt that Tab brings up during a game.
#pragma once

#include "console/console.hpp"

namespace zk {

[[noreturn]] void BOSSSCREEN(Console& con);

}  // namespace zk
