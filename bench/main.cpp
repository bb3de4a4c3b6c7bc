// zephyrkin_bench: runs the real program in a pseudo-terminal and prints how fast,
// how cheaply and how evenly it runs, alone and beside the floors it is held to.
// Options: --json FILE, --program PATH.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "report.hpp"
#include "scenario.hpp"

namespace {

int usage() {
  std::fprintf(stderr, "usage: zephyrkin_bench [--json FILE] [--program PATH]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  zk::bench::Plan plan;
  plan.program = ZK_PROGRAM;
  std::string json;
  for (int i = 1; i < argc; ++i) {
    if (i + 1 < argc && std::strcmp(argv[i], "--json") == 0) {
      json = argv[++i];
    } else if (i + 1 < argc && std::strcmp(argv[i], "--program") == 0) {
      plan.program = argv[++i];
    } else {
      return usage();
    }
  }
  try {
    zk::bench::Figures figures = zk::bench::measure(plan);
    zk::bench::Floors floors;
    floors.program = plan.program;
    floors.frame = ZK_FRAME_FLOOR;
    floors.menu = ZK_MENU_FLOOR;
    floors.idle = ZK_IDLE_FLOOR;
    figures.comparisons = zk::bench::compare(floors);
    zk::bench::printTable(stdout, figures);
    if (!json.empty() && !zk::bench::writeJson(json, figures)) {
      std::fprintf(stderr, "zephyrkin_bench: cannot write %s\n", json.c_str());
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zephyrkin_bench: %s\n", e.what());
    return 1;
  }
}
