// Session: the pseudo-terminal's output fed into the emulator, and the waits on it.
#include "harness.hpp"

namespace zk::e2e {

Session::Session(const LaunchOptions& options)
    : emulator_(options.cols, options.rows, options.utf8), process_(options) {}

void Session::take(const std::string& output) {
  transcript_ += output;
  emulator_.feed(output);
  const std::string replies = emulator_.takeReplies();
  if (!replies.empty()) {
    process_.write(replies);
  }
}

void Session::pump(std::chrono::milliseconds wait) { take(process_.poll(wait)); }

bool Session::waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    if (condition()) {
      return true;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
      return false;
    }
    if (process_.quiet()) {
      pump();
      return condition();
    }
    pump(left);
  }
}

bool Session::waitForText(std::string_view text, std::chrono::milliseconds timeout) {
  return waitFor([&] { return emulator_.text().find(text) != std::string::npos; }, timeout);
}

void Session::send(std::string_view bytes) { process_.write(bytes); }

void Session::press(TermKey key) { process_.write(emulator_.keyBytes(key)); }

void Session::resize(int cols, int rows) {
  emulator_.resize(cols, rows);
  process_.setSize(cols, rows);
}

std::optional<ExitStatus> Session::waitExit(std::chrono::milliseconds timeout) {
  waitFor([&] { return process_.exitStatus().has_value() && process_.quiet(); }, timeout);
  return process_.exitStatus();
}

bool Session::waitStopped(std::chrono::milliseconds timeout) {
  return waitFor([&] { return process_.stopped(); }, timeout);
}

}  // namespace zk::e2e
