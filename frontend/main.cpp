// The program's entry: the real terminal as the console, then the menu until the
// player leaves.
#include "console/terminal/terminal_backend.hpp"
#include "frontend/program.hpp"

int main() { return zk::runProgram(zk::openTerminal()); }
