// The command line: --help and --version answer on standard output without touching
// the terminal; any other argument is refused in one line on standard error.
#pragma once

#include <optional>
#include <string_view>

namespace zk {

// The exit status when the command line ends the program before the game starts;
// nothing when it has no arguments and the game should start. The usage says where
// the table is: in tableDir, the game's table directory, or (empty) the working one.
std::optional<int> handleArguments(int argc, const char* const* argv,
                                   std::string_view tableDir = {});

}  // namespace zk
