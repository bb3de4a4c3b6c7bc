/*
 * Maps the command line to an exit status, or to nothing when the game should start. An answered
 * option gives 0, a failed write 1 and a refused argument 2.
 */
#include "frontend/arguments.hpp"

#include <cstdio>
#include <string>
#include <string_view>

#include "console/printable.hpp"

namespace zk {
namespace {

constexpr std::string_view kUsageHead =
    "Usage: zephyrkin [--help | --version]\n"
    "Snake on a 40-column colour text console, in a terminal of at least 40x24.\n"
    "Keys: arrows steer and choose, Enter picks, Space pauses, Esc leaves, F1 help\n";
constexpr std::string_view kUsageTail =
    "Manual: man 6 zephyrkin (in the source tree: man -l docs/zephyrkin.6)\n";

std::string usage(std::string_view tableDir) {
  const std::string where =
      tableDir.empty() ? "high.dat in the directory the game is started from.\n"
                       : std::string(tableDir) + "/high.dat, one table for every player.\n";
  return std::string(kUsageHead) + "High scores: " + where + std::string(kUsageTail);
}

constexpr std::string_view kVersion = "zephyrkin " ZK_VERSION "\n";

// The flush pushes buffered text out now, so a full disk or closed pipe shows in the status
// instead of passing unnoticed at exit.
int print(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return 0;
  std::fputs("zephyrkin: cannot write to standard output\n", stderr);
  return 1;
}

}  // namespace

std::optional<int> handleArguments(int argc, const char* const* argv, std::string_view tableDir) {
  // Also covers an argc of 0, where argv[1] must not be read.
  if (argc < 2) return std::nullopt;
  const std::string_view first = argv[1];
  if (argc == 2 && first == "--help") return zk::print(usage(tableDir));
  if (argc == 2 && first == "--version") return zk::print(kVersion);
  // A known option gets this far only with more after it, so argv[2] exists and is the one to
  // name: "--help x" reports x.
  const bool known = first == "--help" || first == "--version";
  std::fprintf(stderr, "zephyrkin: unexpected argument '%s' (zephyrkin --help shows the usage)\n",
               printable(known ? argv[2] : argv[1]).c_str());
  return 2;
}

}  // namespace zk
