// The two read-only text screens of the menu: the help and the credits.
#pragma once

#include "console/console.hpp"

namespace zk {

// Each fills the field from the top, waits for one key code and leaves the field
// empty again in the panel colours.
void HELP(Console& con);
void CREDITS(Console& con);

}  // namespace zk
