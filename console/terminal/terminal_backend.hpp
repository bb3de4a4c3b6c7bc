// The real terminal as a console backend, drawn through its terminfo description.
#pragma once

#include <memory>

#include "console/backend.hpp"

namespace zk {

// Takes over the terminal. Without a usable terminal it says why in one line on
// standard error and ends the process with status 2, touching nothing.
std::unique_ptr<Backend> openTerminal();

}  // namespace zk
