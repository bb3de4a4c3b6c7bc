// The random numbers that place the food, drawn from the console's generator.
#include "game/random.hpp"

namespace zk {

void SEEDRANDOM(Console& con) { con.srand(static_cast<std::uint32_t>(con.time())); }

std::int32_t RANDBELOW(Console& con, std::int32_t n) {
  if (n == 0) {
    return 0;
  }
  return con.lrand() % n;
}

}  // namespace zk
