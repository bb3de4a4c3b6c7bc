// Session: the pseudo-terminal's output fed into the emulator, and the waits on it.
#include "harness.hpp"

#include <algorithm>
#include <utility>

namespace zk::e2e {

Session::Session(const LaunchOptions& options, std::function<void(std::size_t)> onOutput)
    : emulator_(options.cols, options.rows, options.utf8),
      process_(options),
      onOutput_(std::move(onOutput)) {}

void Session::take(const std::string& output) {
  if (onOutput_ && !output.empty()) onOutput_(output.size());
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
    const auto now = Clock::now();
    if (now >= deadline) {
      return false;
    }
    if (process_.quiet()) {
      pump();
      return condition();
    }
    // Rounded up: a wait of less than a millisecond still reads what has come. In
    // slices, so that what changes without output (the terminal's settings) is seen.
    constexpr std::chrono::milliseconds kSlice{10};
    pump(std::min(kSlice, std::chrono::ceil<std::chrono::milliseconds>(deadline - now)));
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
