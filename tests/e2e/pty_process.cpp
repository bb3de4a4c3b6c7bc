// The parent's side of a program in a pseudo-terminal: opening the terminal pair,
// reading the program's output and the keeper's reports, and the terminal's settings.
// What runs in the forked processes is in child_start.cpp.
#include "pty_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "child_start.hpp"

namespace zk::e2e {

namespace {

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

void setNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Reads what is there without waiting. Returns false at end of file or on an error.
bool drain(int fd, std::string& into) {
  std::array<char, 4096> buffer{};
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n > 0) {
      into.append(buffer.data(), static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) {
      continue;
    }
    return n < 0 && errno == EAGAIN;
  }
}

void closeFd(int& fd) {
  if (fd >= 0) {
    ::close(fd);
    fd = -1;
  }
}

}  // namespace

Environment defaultEnvironment() {
  Environment env{{"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}};
  const char* path = std::getenv("PATH");
  env["PATH"] = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) {
      env[name] = value;
    }
  }
  return env;
}

ExitStatus ExitStatus::fromWaitStatus(int status) {
  if (WIFSIGNALED(status)) {
    return killedBy(WTERMSIG(status));
  }
  return exited(WEXITSTATUS(status));
}

std::string ExitStatus::describe() const {
  if (kind == Kind::Signalled) {
    const char* name = sigabbrev_np(value);
    return std::string("killed by SIG") + (name != nullptr ? name : std::to_string(value));
  }
  return "exit status " + std::to_string(value);
}

std::ostream& operator<<(std::ostream& out, const ExitStatus& status) {
  return out << status.describe();
}

LaunchOptions standardLaunch(const std::string& program, const std::string& cwd, int cols,
                             int rows) {
  LaunchOptions launch;
  launch.program = program;
  launch.cols = cols;
  launch.rows = rows;
  launch.cwd = cwd;
  return launch;
}

std::string describeSettings(const termios& s) {
  std::string out;
  char field[16];
  for (unsigned long flags : {s.c_iflag, s.c_oflag, s.c_cflag, s.c_lflag}) {
    std::snprintf(field, sizeof field, "%lx:", flags);
    out += field;
  }
  for (std::size_t i = 0; i < NCCS; ++i) {
    std::snprintf(field, sizeof field, i + 1 < NCCS ? "%x:" : "%x", s.c_cc[i]);
    out += field;
  }
  return out;
}

PtyProcess::PtyProcess(const LaunchOptions& options) {
  const std::string slaveName = openTerminal(options.cols, options.rows);
  startKeeper(options, slaveName);
  awaitProgram();
}

std::string PtyProcess::openTerminal(int cols, int rows) {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
    fail("cannot open a pseudo-terminal");
  }
  char slaveName[128];
  if (ptsname_r(master_, slaveName, sizeof slaveName) != 0) {
    fail("ptsname");
  }
  setSize(cols, rows);
  tcgetattr(master_, &initial_);
  return slaveName;
}

void PtyProcess::startKeeper(const LaunchOptions& options, const std::string& slaveName) {
  std::array<int, 2> statusPipe{};
  std::array<int, 2> outPipe{-1, -1};
  std::array<int, 2> errPipe{-1, -1};
  if (pipe2(statusPipe.data(), O_CLOEXEC) != 0 ||
      (options.captureStdout && pipe2(outPipe.data(), O_CLOEXEC) != 0) ||
      (options.captureStderr && pipe2(errPipe.data(), O_CLOEXEC) != 0)) {
    fail("pipe");
  }
  const ChildPlan plan(options, slaveName, statusPipe[1], outPipe[1], errPipe[1]);
  keeper_ = fork();
  if (keeper_ < 0) {
    fail("fork");
  }
  if (keeper_ == 0) {
    runKeeper(plan);
  }
  status_ = statusPipe[0];
  stdoutPipe_ = outPipe[0];
  stderrPipe_ = errPipe[0];
  for (int fd : {statusPipe[1], outPipe[1], errPipe[1]}) {
    if (fd >= 0) {
      ::close(fd);
    }
  }
  for (int fd : {master_, status_, stdoutPipe_, stderrPipe_}) {
    if (fd >= 0) {
      setNonBlocking(fd);
    }
  }
}

// The keeper reports the program's pid once the program is in the foreground. Only
// the report is read here: the program's first output stays for the first poll().
void PtyProcess::awaitProgram() {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (pid_ < 0 && status_ >= 0 && Clock::now() < deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd report{status_, POLLIN, 0};
    if (::poll(&report, 1, static_cast<int>(left.count())) > 0) {
      readStatus();
    }
  }
  if (pid_ < 0) {
    throw std::runtime_error("the keeper process did not start the program");
  }
}

PtyProcess::~PtyProcess() {
  if (!exit_ && pid_ > 0) {
    ::kill(pid_, SIGKILL);
  }
  closeFd(master_);
  closeFd(status_);
  closeFd(stdoutPipe_);
  closeFd(stderrPipe_);
  if (keeper_ > 0) {
    waitpid(keeper_, nullptr, 0);
  }
}

std::string PtyProcess::poll(std::chrono::milliseconds wait) {
  std::array<pollfd, 4> fds{};
  nfds_t count = 0;
  for (int fd : {masterEnded_ ? -1 : master_, status_, stdoutPipe_, stderrPipe_}) {
    if (fd >= 0) {
      fds[count++] = pollfd{fd, POLLIN, 0};
    }
  }
  std::string output;
  if (count == 0) {
    return output;
  }
  if (::poll(fds.data(), count, static_cast<int>(wait.count())) <= 0) {
    return output;
  }
  if (master_ >= 0 && !masterEnded_ && !drain(master_, output)) {
    // EIO: every descriptor of the program's side is closed. The master stays open so
    // that the settings can still be read.
    masterEnded_ = true;
  }
  if (stdoutPipe_ >= 0 && !drain(stdoutPipe_, stdout_)) {
    closeFd(stdoutPipe_);
  }
  if (stderrPipe_ >= 0 && !drain(stderrPipe_, stderr_)) {
    closeFd(stderrPipe_);
  }
  readStatus();
  return output;
}

bool PtyProcess::quiet() const {
  return exit_.has_value() && (master_ < 0 || masterEnded_) && stdoutPipe_ < 0 && stderrPipe_ < 0;
}

void PtyProcess::readStatus() {
  if (status_ < 0) {
    return;
  }
  const bool open = drain(status_, statusBytes_);
  int value = 0;
  while (statusBytes_.size() >= sizeof value) {
    std::memcpy(&value, statusBytes_.data(), sizeof value);
    statusBytes_.erase(0, sizeof value);
    if (pid_ < 0) {
      pid_ = value;
    } else if (WIFSTOPPED(value)) {
      stopped_ = true;
    } else if (WIFCONTINUED(value)) {
      stopped_ = false;
    } else {
      stopped_ = false;
      exit_ = ExitStatus::fromWaitStatus(value);
    }
  }
  if (!open) {
    closeFd(status_);
    finish();
  }
}

// The keeper has ended: reap it. If it ended without reporting the program's end, the
// program cannot be told apart from the keeper any more; report the keeper's status.
void PtyProcess::finish() {
  int status = 0;
  if (keeper_ > 0 && waitpid(keeper_, &status, 0) == keeper_) {
    keeper_ = -1;
    if (!exit_) {
      exit_ = ExitStatus::fromWaitStatus(status);
    }
  }
}

void PtyProcess::write(std::string_view bytes) {
  while (master_ >= 0 && !bytes.empty()) {
    const ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EAGAIN) {
      pollfd fd{master_, POLLOUT, 0};
      ::poll(&fd, 1, 100);
    } else if (n < 0 && errno != EINTR) {
      return;
    }
  }
}

// Changes the terminal, not the object, but is not const: it is an act on the pty.
// NOLINTNEXTLINE(readability-make-member-function-const)
void PtyProcess::setSize(int cols, int rows) {
  const winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(cols), 0, 0};
  if (master_ >= 0) {
    ioctl(master_, TIOCSWINSZ, &size);
  }
}

void PtyProcess::signal(int signal) {
  if (pid_ > 0 && !exit_) {
    ::kill(pid_, signal);
  }
}

// The job counts as running from here: the keeper's report that it continued may come
// after the next Ctrl-Z is typed, and a stop seen then must be that Ctrl-Z's, or the
// keeper would take the terminal back after the next fg.
void PtyProcess::resume() {
  if (keeper_ > 0 && !exit_) {
    stopped_ = false;
    ::kill(keeper_, SIGUSR1);
  }
}

void PtyProcess::closeTerminal() { closeFd(master_); }

std::optional<termios> PtyProcess::settings() const {
  termios settings{};
  if (master_ < 0 || tcgetattr(master_, &settings) != 0) {
    return std::nullopt;
  }
  return settings;
}

}  // namespace zk::e2e
