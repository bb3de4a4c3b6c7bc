// Reading /proc for one process.
#include "proc_stats.hpp"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace zk::bench {
namespace {

// Reads a process's processor time and peak memory from the text files in /proc. processorTime
// tries the nanosecond count first and falls back to clock ticks. A file that cannot be opened or
// parsed yields an empty optional, which leaves it to the caller to throw or carry on.
std::string procFile(pid_t pid, const char* name) {
  return "/proc/" + std::to_string(pid) + "/" + name;
}

std::optional<std::chrono::nanoseconds> fromSchedstat(pid_t pid) {
  std::ifstream in(procFile(pid, "schedstat"));
  long long onCpu = 0;
  if (!(in >> onCpu)) return std::nullopt;
  return std::chrono::nanoseconds(onCpu);
}

// Fields 14 and 15 of stat, counted after the command name, which may hold spaces.
std::optional<std::chrono::nanoseconds> fromStat(pid_t pid) {
  std::ifstream in(procFile(pid, "stat"));
  std::string line;
  if (!std::getline(in, line)) return std::nullopt;
  const auto close = line.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  // Skipping the bracket and the space puts field 3 first; the loop then drops fields 3 to 13.
  std::istringstream fields(line.substr(close + 2));
  std::string skip;
  for (int field = 3; field < 14; ++field) fields >> skip;
  long long user = 0;
  long long system = 0;
  if (!(fields >> user >> system)) return std::nullopt;
  const long hz = sysconf(_SC_CLK_TCK);
  // At 100 ticks a second, 3 user and 2 system ticks give 50,000,000 ns.
  return std::chrono::nanoseconds((user + system) * 1'000'000'000LL / hz);
}

}  // namespace

std::optional<std::chrono::nanoseconds> processorTime(pid_t pid) {
  if (auto exact = fromSchedstat(pid)) return exact;
  return fromStat(pid);
}

std::optional<long> peakResidentKb(pid_t pid) {
  std::ifstream in(procFile(pid, "status"));
  std::string line;
  while (std::getline(in, line)) {
    long kb = 0;
    if (std::sscanf(line.c_str(), "VmHWM: %ld kB", &kb) == 1) return kb;
  }
  return std::nullopt;
}

}  // namespace zk::bench
