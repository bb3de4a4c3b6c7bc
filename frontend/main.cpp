// The program's entry: the command line, then the real terminal as the console and the
// menu until the player leaves.
#include "console/console.hpp"
#include "console/terminal/terminal_backend.hpp"
#include "frontend/arguments.hpp"
#include "frontend/main_menu.hpp"

int main(int argc, char** argv) {
  if (const auto status = zk::handleArguments(argc, argv)) return *status;
  const auto terminal = zk::openTerminal();
  zk::Console con(*terminal);
  zk::runZephyrkin(con);
}
