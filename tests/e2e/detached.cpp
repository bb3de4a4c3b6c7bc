// Running the program with no terminal at all, to see how it reacts to that.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <stdexcept>

#include "child_start.hpp"
#include "pty_process.hpp"

namespace zk::e2e {

namespace {

using Clock = std::chrono::steady_clock;

struct OutputPipe {
  int fd;
  std::string* into;
};

// Waits up to `wait` for output and reads what there is; a pipe at its end is closed.
// A closed pipe stays in the poll with a negative descriptor, which poll passes over.
void readPipes(std::array<OutputPipe, 2>& pipes, std::chrono::milliseconds wait) {
  std::array<pollfd, 2> polled{};
  for (std::size_t i = 0; i < pipes.size(); ++i) {
    polled[i] = pollfd{pipes[i].fd, POLLIN, 0};
  }
  if (::poll(polled.data(), polled.size(), static_cast<int>(wait.count())) <= 0) {
    return;
  }
  for (std::size_t i = 0; i < pipes.size(); ++i) {
    OutputPipe& pipe = pipes[i];
    if (polled[i].revents == 0) {
      continue;
    }
    std::array<char, 4096> buffer{};
    const ssize_t n = ::read(pipe.fd, buffer.data(), buffer.size());
    if (n > 0) {
      pipe.into->append(buffer.data(), static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      ::close(pipe.fd);
      pipe.fd = -1;
    }
  }
}

// Collects the output until the program has ended and closed both pipes, or the
// deadline passes (the program is then killed).
int collect(pid_t pid, std::array<OutputPipe, 2>& pipes, Clock::time_point deadline,
            bool& timedOut) {
  int status = 0;
  bool reaped = false;
  for (;;) {
    reaped = reaped || waitpid(pid, &status, WNOHANG) == pid;
    if (reaped && pipes[0].fd < 0 && pipes[1].fd < 0) {
      return status;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
      timedOut = true;
      if (!reaped) {
        ::kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
      }
      return status;
    }
    // With both pipes closed only the end of the process is left to wait for.
    const bool open = pipes[0].fd >= 0 || pipes[1].fd >= 0;
    readPipes(pipes, open ? left : std::chrono::milliseconds(10));
  }
}

}  // namespace

DetachedResult runDetached(const LaunchOptions& options, std::chrono::milliseconds timeout) {
  std::array<int, 2> out{};
  std::array<int, 2> err{};
  if (pipe2(out.data(), O_CLOEXEC) != 0 || pipe2(err.data(), O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe");
  }
  const ChildPlan plan(options, "", -1, out[1], err[1]);
  const pid_t pid = fork();
  if (pid < 0) {
    throw std::runtime_error("fork");
  }
  if (pid == 0) {
    setsid();
    execProgram(plan, ::open("/dev/null", O_RDONLY), out[1], err[1]);
  }
  ::close(out[1]);
  ::close(err[1]);
  DetachedResult result;
  std::array<OutputPipe, 2> pipes{OutputPipe{out[0], &result.out}, OutputPipe{err[0], &result.err}};
  const int status = collect(pid, pipes, Clock::now() + timeout, result.timedOut);
  for (const OutputPipe& pipe : pipes) {
    if (pipe.fd >= 0) {
      ::close(pipe.fd);
    }
  }
  result.status = ExitStatus::fromWaitStatus(status);
  return result;
}

}  // namespace zk::e2e
