// Reading the program's output promptly: every poll of the pseudo-terminal that
// returns output is one arrival, stamped the moment the poll returns.
#include "probe.hpp"

#include <algorithm>
#include <csignal>
#include <stdexcept>
#include <utility>

#include "proc_stats.hpp"

namespace zk::bench {
namespace {

// Runs a program in a harness session and logs each chunk of output the session reports, with its
// time and size, in arrivals_. The waits for one probe go through the session, while listenAll
// gives several probes short turns. Byte counts and text times are taken from that log, so
// clearing it restarts them.
e2e::LaunchOptions launchOptions(const std::string& program, const std::string& cwd,
                                 WindowSize size, std::vector<std::string> args) {
  e2e::LaunchOptions options = e2e::standardLaunch(program, cwd, size.cols, size.rows);
  options.args = std::move(args);
  return options;
}

// Rounding up keeps a short wait from becoming none: 0.3 ms gives 1 ms, and a negative span gives
// 0.
std::chrono::milliseconds roundedUp(Clock::duration span) {
  return std::chrono::ceil<std::chrono::milliseconds>(std::max(span, Clock::duration::zero()));
}

}  // namespace

// started_ is set before the session launches the program, so times measured from it include the
// launch. arrivals_ is declared ahead of session_, so it exists before the callback can run.
Probe::Probe(const std::string& program, const std::string& cwd, WindowSize size,
             std::vector<std::string> args)
    : started_(Clock::now()),
      session_(launchOptions(program, cwd, size, std::move(args)), [this](std::size_t bytes) {
        arrivals_.push_back({Clock::now(), bytes});
      }) {}

bool Probe::take(Clock::duration wait) {
  const std::size_t before = session_.bytesReceived();
  session_.pump(roundedUp(wait));
  return session_.bytesReceived() != before;
}

std::chrono::nanoseconds Probe::cpuTime() const {
  const auto time = processorTime(pid());
  if (!time) throw std::runtime_error("cannot read the processor time of a program");
  return *time;
}

void Probe::listen(Clock::duration span) {
  session_.waitFor([] { return false; }, roundedUp(span));
}

std::optional<Clock::time_point> Probe::waitForText(std::string_view text,
                                                    Clock::duration timeout) {
  if (!session_.waitFor([&] { return session_.console().shows(text); }, roundedUp(timeout))) {
    return std::nullopt;
  }
  if (arrivals_.empty()) return std::nullopt;
  return arrivals_.back().at;
}

void Probe::press(e2e::TermKey key, Clock::duration quiet) {
  session_.press(key);
  // Allows a second for the answer to begin, then reads on until a wait of `quiet` brings nothing.
  take(std::chrono::seconds(1));
  while (take(quiet)) {
  }
}

void Probe::send(e2e::TermKey key) { session_.press(key); }

void Probe::signal(int signal) { session_.signal(signal); }

void Probe::listenAll(const std::vector<Probe*>& probes, Clock::duration span) {
  const auto end = Clock::now() + span;
  // The test comes last, so a zero span still gives each probe one turn.
  do {
    for (Probe* probe : probes) {
      if (!probe->quiet()) probe->take(std::chrono::milliseconds(1));
    }
  } while (Clock::now() < end);
}

std::size_t Probe::bytesSoFar() const {
  std::size_t bytes = 0;
  for (const Arrival& arrival : arrivals_) bytes += arrival.bytes;
  return bytes;
}

void Probe::terminate() {
  session_.signal(SIGTERM);
  // Reading goes on after the signal, so that closing output cannot fill the terminal and hold up
  // the exit.
  const auto end = Clock::now() + std::chrono::seconds(2);
  while (!quiet() && Clock::now() < end) take(std::chrono::milliseconds(50));
}

}  // namespace zk::bench
