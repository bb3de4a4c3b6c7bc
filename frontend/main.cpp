// The program's entry: the real terminal as the console, then the menu until the
// player leaves.
#include "console/console.hpp"
#include "console/terminal/terminal_backend.hpp"
#include "frontend/main_menu.hpp"

int main() {
  const auto terminal = zk::openTerminal();
  zk::Console con(*terminal);
  zk::runZephyrkin(con);
}
