/*
 * Sends whatever escapes the game down one failure path.
 */
#include "frontend/program.hpp"

#include <cstdio>
#include <exception>
#include <string_view>

#include "console/console.hpp"
#include "console/printable.hpp"
#include "frontend/main_menu.hpp"

namespace zk {
namespace {

// Taken by reference so that the reset destroys the caller's backend before the message is
// written. Only the first line of what is kept, or all of it without a newline.
int fail(std::unique_ptr<Backend>& backend, std::string_view what) {
  backend.reset();
  std::fprintf(stderr, "zephyrkin: %s\n", printable(what.substr(0, what.find('\n'))).c_str());
  return kInternalFailure;
}

}  // namespace

int runProgram(std::unique_ptr<Backend> backend, const TablePlace& table) {
  try {
    Console con(*backend);
    // Never returns, so only the handlers yield a status.
    runZephyrkin(con, table);
  } catch (const std::exception& failure) {
    return fail(backend, failure.what());
  } catch (...) {
    return fail(backend, "an unknown failure");
  }
}

}  // namespace zk
