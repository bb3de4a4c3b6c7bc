// A fresh directory under the system's temporary directory for one test or one run of
// the program (so its high.dat never meets another's), removed with everything in it
// at the end. The one such class of the tests, the benchmark and the tools.
#pragma once

#include <filesystem>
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

}  // namespace zk
