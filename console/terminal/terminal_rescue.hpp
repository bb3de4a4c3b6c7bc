// What a signal handler can still do for the terminal before the process dies: put
// back the settings found at the start and send the strings that reset attributes,
// show the cursor and leave the alternate screen, all prepared at start-up, with
// async-signal-safe calls only and without ever blocking.
#pragma once

#include <termios.h>

namespace zk::term {

// What of the program the terminal shows now, so that a rescue undoes just that.
enum class Showing { Nothing, Area, Plain };

// Once the terminal's description is loaded: keeps the settings (none: leaves them alone) and
// prepares the strings.
void prepareRescue(const termios* original);
void setShown(Showing now);

// Async-signal-safe. Puts the terminal back as found (once; nothing while it is
// not the program's) and drops the keys still queued.
void rescueTerminal();

}  // namespace zk::term
