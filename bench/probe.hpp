// A program under measurement: started in a session of the end-to-end harness (80x25
// unless told), its output read as soon as it arrives and stamped with the steady clock
// on arrival, so that the benchmark can tell both when it came and what the screen shows.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "harness.hpp"

namespace zk::bench {

using Clock = std::chrono::steady_clock;

inline Clock::duration span(double seconds) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// One read of the program's output.
struct Arrival {
  Clock::time_point at;
  std::size_t bytes = 0;
};

struct WindowSize {
  int cols = 80;
  int rows = 25;
};

class Probe {
 public:
  Probe(const std::string& program, const std::string& cwd, WindowSize size = {},
        std::vector<std::string> args = {});
  Probe(const Probe&) = delete;  // the session reports to this probe
  Probe& operator=(const Probe&) = delete;

  Clock::time_point started() const { return started_; }
  pid_t pid() const { return session_.process().pid(); }
  // The program's time on a processor so far; throws where it cannot be read.
  std::chrono::nanoseconds cpuTime() const;

  // Reads everything that arrives for this long.
  void listen(Clock::duration span);
  // Reads until the console shows the text; returns the arrival time of the output that
  // completed it, or nothing after the timeout.
  std::optional<Clock::time_point> waitForText(std::string_view text, Clock::duration timeout);
  // Sends the key and reads until the program has answered it and then stayed quiet
  // for `quiet`.
  void press(e2e::TermKey key, Clock::duration quiet = std::chrono::milliseconds(20));
  // Sends the key without waiting for the answer.
  void send(e2e::TermKey key);
  void signal(int signal);
  void terminate();

  // Reads what every probe's program writes for this long, so that programs run side
  // by side, none of them held up by a full terminal.
  static void listenAll(const std::vector<Probe*>& probes, Clock::duration span);
  std::size_t bytesSoFar() const;

  const std::vector<Arrival>& arrivals() const { return arrivals_; }
  void forgetArrivals() { arrivals_.clear(); }

 private:
  // Waits up to `wait` for output and takes it; false when nothing came.
  bool take(Clock::duration wait);

  bool quiet() const { return session_.process().quiet(); }

  Clock::time_point started_;
  std::vector<Arrival> arrivals_;
  e2e::Session session_;
};

}  // namespace zk::bench
