// The keeper and the program's start, run in forked processes: only system calls here,
// nothing that allocates after the fork.
#include "child_start.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

namespace zk::e2e {

namespace {

volatile sig_atomic_t gProgram = 0;
volatile sig_atomic_t gForwardHangup = 1;
volatile sig_atomic_t gTerminal = -1;

// A shell that loses its terminal hangs up its jobs, waking stopped ones.
void onHangup(int /*signal*/) {
  if (gForwardHangup && gProgram > 0) {
    ::kill(gProgram, SIGHUP);
    ::kill(gProgram, SIGCONT);
  }
}

// fg: the job gets the terminal, then every process of it is continued.
void onForeground(int /*signal*/) {
  if (gProgram > 0) {
    tcsetpgrp(gTerminal, gProgram);
    ::kill(-gProgram, SIGCONT);
  }
}

void writeInt(int fd, int value) {
  while (::write(fd, &value, sizeof value) < 0 && errno == EINTR) {
  }
}

void say(int fd, const char* text) {
  const ssize_t ignored = ::write(fd, text, std::strlen(text));
  (void)ignored;
}

void say(const char* text) { say(STDERR_FILENO, text); }

// As a shell does when a job stops: the terminal back in its own hands, and a line.
void takeTerminalBack(int slave) {
  tcsetpgrp(slave, getpgrp());
  say(slave, "\r\n[1]+  Stopped\r\n");
}

// Another session's terminal inherited here would outlive that session's close.
void closeAllExcept(std::array<int, 4> keep) {
  std::sort(keep.begin(), keep.end());
  unsigned from = 3;
  for (int fd : keep) {
    if (fd < 0 || static_cast<unsigned>(fd) < from) {
      continue;
    }
    if (static_cast<unsigned>(fd) > from) {
      close_range(from, static_cast<unsigned>(fd) - 1, 0);
    }
    from = static_cast<unsigned>(fd) + 1;
  }
  close_range(from, ~0U, 0);
}

void resetSignals() {
  for (int sig = 1; sig < NSIG; ++sig) {
    ::signal(sig, SIG_DFL);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

[[noreturn]] void startProgram(const ChildPlan& plan, int slave) {
  setpgid(0, 0);
  ::signal(SIGTTOU, SIG_IGN);
  tcsetpgrp(slave, getpid());
  const int in = plan.stdinFromNull ? ::open("/dev/null", O_RDONLY) : slave;
  execProgram(plan, in, plan.outWrite >= 0 ? plan.outWrite : slave,
              plan.errWrite >= 0 ? plan.errWrite : slave);
}

}  // namespace

ChildPlan::ChildPlan(const LaunchOptions& options, std::string slave, int statusFd, int outFd,
                     int errFd)
    : program(options.program),
      cwd(options.cwd),
      slaveName(std::move(slave)),
      statusWrite(statusFd),
      outWrite(outFd),
      errWrite(errFd),
      forwardHangup(options.forwardHangup),
      stdinFromNull(options.stdinFromNull),
      fileSizeLimit(options.fileSizeLimit) {
  argStore.push_back(options.program);
  argStore.insert(argStore.end(), options.args.begin(), options.args.end());
  for (const auto& [name, value] : options.env) {
    envStore.push_back(name + "=" + value);
  }
  for (auto& arg : argStore) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);
  for (auto& entry : envStore) {
    envp.push_back(entry.data());
  }
  envp.push_back(nullptr);
}

void runKeeper(const ChildPlan& plan) {
  gForwardHangup = plan.forwardHangup ? 1 : 0;
  ::signal(SIGHUP, onHangup);
  ::signal(SIGTTOU, SIG_IGN);  // it sets the foreground from the background
  ::signal(SIGUSR1, onForeground);
  if (setsid() < 0) {
    _exit(120);
  }
  const int slave = ::open(plan.slaveName.c_str(), O_RDWR);
  if (slave < 0 || ioctl(slave, TIOCSCTTY, 0) != 0) {
    _exit(121);
  }
  closeAllExcept({slave, plan.statusWrite, plan.outWrite, plan.errWrite});
  const pid_t program = fork();
  if (program < 0) {
    _exit(122);
  }
  if (program == 0) {
    startProgram(plan, slave);
  }
  // Both sides set the group and the foreground, so that whichever runs first, the
  // program is in the foreground before its pid is reported and keys are typed.
  setpgid(program, program);
  tcsetpgrp(slave, program);
  gTerminal = slave;
  gProgram = program;
  for (int fd : {plan.outWrite, plan.errWrite}) {
    if (fd >= 0) {
      ::close(fd);
    }
  }
  writeInt(plan.statusWrite, program);
  for (;;) {
    int status = 0;
    if (waitpid(program, &status, WUNTRACED | WCONTINUED) < 0) {
      if (errno == EINTR) {
        continue;
      }
      _exit(123);
    }
    if (WIFSTOPPED(status)) {
      takeTerminalBack(slave);
    }
    writeInt(plan.statusWrite, status);
    if (WIFEXITED(status) || WIFSIGNALED(status)) {
      _exit(0);
    }
  }
}

void execProgram(const ChildPlan& plan, int in, int out, int err) {
  resetSignals();
  // The tests end programs with SIGQUIT too; no core files in their directories.
  const rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  if (plan.fileSizeLimit >= 0) {
    const auto bytes = static_cast<rlim_t>(plan.fileSizeLimit);
    const rlimit fileSize{bytes, bytes};
    if (setrlimit(RLIMIT_FSIZE, &fileSize) != 0) {
      say("e2e harness: cannot set the file size limit\n");
      _exit(125);
    }
  }
  // Move the three out of the way first, so that dup2 cannot overwrite one of them.
  const int fds[3] = {fcntl(in, F_DUPFD, 10), fcntl(out, F_DUPFD, 10), fcntl(err, F_DUPFD, 10)};
  for (int target = 0; target < 3; ++target) {
    dup2(fds[target], target);
  }
  close_range(3, ~0U, 0);
  if (!plan.cwd.empty() && chdir(plan.cwd.c_str()) != 0) {
    say("e2e harness: cannot enter the working directory\n");
    _exit(126);
  }
  execve(plan.program.c_str(), plan.argv.data(), plan.envp.data());
  say("e2e harness: cannot start the program\n");
  _exit(127);
}

}  // namespace zk::e2e
