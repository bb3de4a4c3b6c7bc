// The drawing routines every screen shares, and the millisecond wait.
#pragma once

#include <string>
#include <string_view>

#include "console/console.hpp"

namespace zk {

void PANELCOLOURS(Console& con);  // white on black
void FIELDCOLOURS(Console& con);  // yellow on blue
void STATUSLINE(Console& con, std::string_view text);
void CLEARFIELD(Console& con);
// Waits at least ms milliseconds on the monotonic clock, sleeping; reads no key.
void DELAY(Console& con, int ms);

// A banner row of block letters: X is a full block (glyph 219), anything else a space.
std::string blockLetters(std::string_view pattern);

}  // namespace zk
