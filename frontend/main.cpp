// The program's entry: the table settled (and a set-group-id game's group given up),
// then the command line, then the real terminal as the console and the menu until the
// player leaves. ZK_TABLE_DIR is the table's directory this executable was built with.
#include <cstdio>
#include <variant>

#include "console/terminal/terminal_backend.hpp"
#include "frontend/arguments.hpp"
#include "frontend/program.hpp"
#include "frontend/shared_table.hpp"

int main(int argc, char** argv) {
  auto settled = zk::settleTable(ZK_TABLE_DIR, zk::systemGroupCalls());
  if (const auto* failure = std::get_if<zk::GroupFailure>(&settled)) {
    std::fprintf(stderr, "zephyrkin: %s\n", failure->what.c_str());
    return zk::kGroupFailure;
  }
  if (const auto status = zk::handleArguments(argc, argv, ZK_TABLE_DIR)) return *status;
  return zk::runProgram(zk::openTerminal(), std::get<zk::TablePlace>(settled));
}
