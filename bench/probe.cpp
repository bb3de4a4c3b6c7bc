// Reading the program's output promptly: every poll of the pseudo-terminal that
// returns output is one arrival, stamped the moment the poll returns.
#include "probe.hpp"

#include <algorithm>
#include <csignal>
#include <utility>

#include "console_view.hpp"

namespace zk::bench {
namespace {

e2e::LaunchOptions launchOptions(const std::string& program, const std::string& cwd,
                                 WindowSize size, std::vector<std::string> args) {
  e2e::LaunchOptions options;
  options.program = program;
  options.args = std::move(args);
  options.cols = size.cols;
  options.rows = size.rows;
  options.cwd = cwd;
  return options;
}

// The console's rows as the screen shows them, one character per cell.
std::string consoleText(const e2e::Emulator& emulator) {
  const e2e::ConsoleView view(emulator);
  std::string text;
  for (int row = 1; row <= e2e::kConsoleRows; ++row) text += view.row(row) + "\n";
  return text;
}

std::chrono::milliseconds roundedUp(Clock::duration span) {
  return std::chrono::ceil<std::chrono::milliseconds>(std::max(span, Clock::duration::zero()));
}

}  // namespace

Probe::Probe(const std::string& program, const std::string& cwd, WindowSize size,
             std::vector<std::string> args)
    : started_(Clock::now()),
      emulator_(size.cols, size.rows, true),
      process_(launchOptions(program, cwd, size, std::move(args))) {}

bool Probe::take(Clock::duration wait) {
  const std::string output = process_.poll(roundedUp(wait));
  if (output.empty()) return false;
  arrivals_.push_back({Clock::now(), output.size()});
  emulator_.feed(output);
  const std::string replies = emulator_.takeReplies();
  if (!replies.empty()) process_.write(replies);
  return true;
}

void Probe::listen(Clock::duration span) {
  const auto end = Clock::now() + span;
  while (Clock::now() < end && !process_.quiet()) take(end - Clock::now());
}

std::optional<Clock::time_point> Probe::waitForText(std::string_view text,
                                                    Clock::duration timeout) {
  const auto end = Clock::now() + timeout;
  while (consoleText(emulator_).find(text) == std::string::npos) {
    if (Clock::now() >= end || process_.quiet()) return std::nullopt;
    take(end - Clock::now());
  }
  if (arrivals_.empty()) return std::nullopt;
  return arrivals_.back().at;
}

void Probe::press(e2e::TermKey key, Clock::duration quiet) {
  process_.write(emulator_.keyBytes(key));
  take(std::chrono::seconds(1));
  while (take(quiet)) {
  }
}

void Probe::send(e2e::TermKey key) { process_.write(emulator_.keyBytes(key)); }

void Probe::signal(int signal) { process_.signal(signal); }

void Probe::listenAll(const std::vector<Probe*>& probes, Clock::duration span) {
  const auto end = Clock::now() + span;
  do {
    for (Probe* probe : probes) {
      if (!probe->process_.quiet()) probe->take(std::chrono::milliseconds(1));
    }
  } while (Clock::now() < end);
}

std::size_t Probe::bytesSoFar() const {
  std::size_t bytes = 0;
  for (const Arrival& arrival : arrivals_) bytes += arrival.bytes;
  return bytes;
}

void Probe::terminate() {
  process_.signal(SIGTERM);
  const auto end = Clock::now() + std::chrono::seconds(2);
  while (!process_.quiet() && Clock::now() < end) take(std::chrono::milliseconds(50));
}

}  // namespace zk::bench
