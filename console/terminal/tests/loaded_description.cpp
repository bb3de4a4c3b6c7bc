// <term.h> kept out of the tests themselves, as out of the console: it defines a macro
// for every capability name.
#include "console/terminal/tests/loaded_description.hpp"

#include <curses.h>
#include <term.h>

namespace zk::term {

void freeLoadedDescription() {
  if (cur_term != nullptr) del_curterm(cur_term);
}

}  // namespace zk::term
