#include "frontend/program.hpp"

#include <cstdio>
#include <exception>
#include <string_view>

#include "console/console.hpp"
#include "frontend/main_menu.hpp"

namespace zk {
namespace {

int fail(std::unique_ptr<Backend>& backend, std::string_view what) {
  backend.reset();
  what = what.substr(0, what.find('\n'));
  std::fprintf(stderr, "zephyrkin: %.*s\n", static_cast<int>(what.size()), what.data());
  return kInternalFailure;
}

}  // namespace

int runProgram(std::unique_ptr<Backend> backend) {
  try {
    Console con(*backend);
    runZephyrkin(con);
  } catch (const std::exception& failure) {
    return fail(backend, failure.what());
  } catch (...) {
    return fail(backend, "an unknown failure");
  }
}

}  // namespace zk
