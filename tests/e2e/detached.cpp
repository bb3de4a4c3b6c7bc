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

// Reads what one pipe has; closes it at end of file.
void readPipe(int& fd, std::string& into) {
  std::array<char, 4096> buffer{};
  const ssize_t n = ::read(fd, buffer.data(), buffer.size());
  if (n > 0) {
    into.append(buffer.data(), static_cast<std::size_t>(n));
  } else if (n == 0 || errno != EINTR) {
    ::close(fd);
    fd = -1;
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
  std::array<int*, 2> fds{&out[0], &err[0]};
  std::array<std::string*, 2> into{&result.out, &result.err};
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  bool reaped = false;
  for (;;) {
    reaped = reaped || waitpid(pid, &status, WNOHANG) == pid;
    if (reaped && out[0] < 0 && err[0] < 0) {
      break;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.timedOut = true;
      if (!reaped) {
        ::kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
      }
      break;
    }
    std::array<pollfd, 2> polled{};
    nfds_t count = 0;
    for (int* fd : fds) {
      if (*fd >= 0) {
        polled[count++] = pollfd{*fd, POLLIN, 0};
      }
    }
    // With both pipes closed there is nothing to wait on but the end of the process.
    ::poll(polled.data(), count, count == 0 ? 10 : static_cast<int>(left.count()));
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (*fds[i] >= 0) {
        pollfd one{*fds[i], POLLIN, 0};
        if (::poll(&one, 1, 0) > 0) {
          readPipe(*fds[i], *into[i]);
        }
      }
    }
  }
  for (int* fd : fds) {
    if (*fd >= 0) {
      ::close(*fd);
    }
  }
  result.status = ExitStatus::fromWaitStatus(status);
  return result;
}

}  // namespace zk::e2e
