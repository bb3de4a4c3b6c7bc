// The program's entry: the command line, then the real terminal as the console and the
// menu until the player leaves.
#include "console/terminal/terminal_backend.hpp"
#include "frontend/arguments.hpp"
#include "frontend/program.hpp"

int main(int argc, char** argv) {
  if (const auto status = zk::handleArguments(argc, argv)) return *status;
  return zk::runProgram(zk::openTerminal());
}
