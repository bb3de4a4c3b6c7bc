// Alone in its file, like the steps of table_steps.cpp, so that a test program
// defining it itself never pulls this one from the library.
#include "scores/table_steps.hpp"

namespace zk {

int beforeCall(TableCall /*call*/) { return 0; }

}  // namespace zk
