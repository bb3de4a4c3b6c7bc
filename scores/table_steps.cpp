// Alone in their file, so that a test program defining the functions itself never
// pulls these from the library.
#include "scores/table_steps.hpp"

namespace zk {

void onTableChecked() {}
void onTemporaryReady() {}

}  // namespace zk
