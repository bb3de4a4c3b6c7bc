// Alone in its file, so that a test program defining the function itself never pulls
// this one from the library.
#include "scores/table_steps.hpp"

namespace zk {

void onTemporaryReady() {}

}  // namespace zk
