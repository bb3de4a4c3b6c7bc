// What a signal handler can still do for the terminal before the process dies: put
// back the settings found at the start and send the strings that leave the
// line-drawing set, reset attributes, leave the alternate screen and show the cursor,
// all prepared at start-up, with async-signal-safe calls only and without ever blocking.
#pragma once

#include <termios.h>

#include "console/terminal/terminal_state.hpp"

namespace zk::term {

// Once the terminal's description is loaded: keeps the settings (none: leaves them
// alone), prepares the strings, and reads what is shown from then on from `state`.
void prepareRescue(const termios* original, TerminalState& state);

// Async-signal-safe. Puts the terminal back as found (once; nothing while it is
// not the program's) and drops the keys still queued.
void rescueTerminal();

}  // namespace zk::term
