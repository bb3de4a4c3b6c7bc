// The random numbers that place the food.
#pragma once

#include <cstdint>

#include "console/console.hpp"

namespace zk {

// Seeds the console's generator from the calendar clock.
void SEEDRANDOM(Console& con);
// A pseudo-random value from 0 to n - 1, or 0 when n is 0.
std::int32_t RANDBELOW(Console& con, std::int32_t n);

}  // namespace zk
