// What runs in the forked processes: the keeper, which leads the terminal's session
// like a shell and reports the program's state changes, and the program's own start
// (its process group in the foreground, its descriptors, its environment, exec).
// Everything a forked process needs is prepared in a ChildPlan before the fork.
#pragma once

#include <string>
#include <vector>

#include "pty_process.hpp"

namespace zk::e2e {

struct ChildPlan {
  ChildPlan(const LaunchOptions& options, std::string slave, int statusFd, int outFd, int errFd);
  ChildPlan(const ChildPlan&) = delete;
  ChildPlan& operator=(const ChildPlan&) = delete;

  std::string program;
  std::string cwd;
  std::string slaveName;
  std::vector<std::string> argStore;
  std::vector<std::string> envStore;
  std::vector<char*> argv;
  std::vector<char*> envp;
  int statusWrite;
  int outWrite;
  int errWrite;
  bool forwardHangup;
  bool stdinFromNull;
  long fileSizeLimit;
};

// Never returns: becomes the session leader on the plan's terminal, starts the program
// and reports its pid, then each wait status, on statusWrite. Like a shell, it takes
// the terminal back when the program stops, and on SIGUSR1 does fg.
[[noreturn]] void runKeeper(const ChildPlan& plan);

// Never returns: signals back to their defaults, the plan's file size limit,
// descriptors 0-2 as given and no others, the working directory, then exec.
[[noreturn]] void execProgram(const ChildPlan& plan, int in, int out, int err);

}  // namespace zk::e2e
