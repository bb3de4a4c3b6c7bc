// A fresh directory under the system's temporary directory for one test or one run of
// the program (so its high.dat never meets another's), removed with everything in it
// at the end. The one such class of the tests, the benchmark and the tools.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zk {

class ScratchDir {
 public:
  // Named prefix-XXXXXX; throws std::runtime_error when it cannot be made.
  explicit ScratchDir(std::string_view prefix);
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Why this process cannot search every directory on the way to dir and write in it (a
// parent closed to others, as in a root made by mktemp -d), or "" where it can. A test
// that plays there as another user asks it as that user first, so that it fails once,
// saying so, rather than in every case with misleading outcomes.
std::string unreachable(const std::filesystem::path& dir);

}  // namespace zk
