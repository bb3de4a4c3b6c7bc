// Driving the program through the menu and watching it: each start and each game is a
// process of its own, ended with SIGTERM once measured.
#include "scenario.hpp"

#include <algorithm>
#include <stdexcept>

#include "probe.hpp"
#include "proc_stats.hpp"
#include "scratch_dir.hpp"

namespace zk::bench {
namespace {

using e2e::TermKey;
using std::chrono::duration;

// Measures the program in three kinds of run: starting up to the complete menu, idling there, and
// playing at each planned speed. Each run gets a new Probe, waits for the menu and finishes in
// Runner::end, which keeps the highest peak memory. Idle and game runs first let the program
// settle, then clear the arrivals and open a CpuWindow, so that bytes, frames and processor time
// cover nearly the same span.
constexpr int kMenuSpeed = 10;  // the menu's speed when the program starts

// Speed 15 gives 10 ms, speed 10 gives 85 ms.
double nominalMs(int speed) { return 235.0 - 15.0 * speed; }

double secondsOf(Clock::duration span) { return duration<double>(span).count(); }

// Processor time used over a span, in percent of one core.
class CpuWindow {
 public:
  explicit CpuWindow(const Probe& probe) : probe_(probe), cpu_(probe.cpuTime()) {}
  double percent() const {
    // 0.03 s of processor time over 10 s gives 0.3 percent.
    return 100.0 * duration<double>(probe_.cpuTime() - cpu_).count() / seconds();
  }
  double seconds() const { return secondsOf(Clock::now() - wall_); }

 private:
  const Probe& probe_;
  std::chrono::nanoseconds cpu_;
  Clock::time_point wall_ = Clock::now();
};

class Runner {
 public:
  explicit Runner(const Plan& plan) : plan_(plan) {}

  Figures run();

 private:
  double startOnce();
  IdleFigures idle();
  GameFigures game(int speed);
  void end(Probe& probe);

  const Plan& plan_;
  const ScratchDir dir_{"zk-bench"};
  long peakKb_ = 0;
};

Figures Runner::run() {
  Figures figures;
  std::vector<double> menuMs;
  menuMs.reserve(static_cast<std::size_t>(plan_.starts));
  for (int i = 0; i < plan_.starts; ++i) menuMs.push_back(startOnce());
  figures.start.menuMs = summarise(menuMs);
  figures.idle = idle();
  for (int speed : plan_.speeds) figures.games.push_back(game(speed));
  // Taken after the last run, since each end() may raise it.
  figures.peakResidentKb = peakKb_;
  return figures;
}

double Runner::startOnce() {
  Probe probe(plan_.program, dir_.path().string());
  awaitMenu(probe);
  // awaitMenu throws unless there is an arrival, so back() is valid here; it is the read that
  // completed the menu.
  const duration<double, std::milli> took = probe.arrivals().back().at - probe.started();
  end(probe);
  return took.count();
}

IdleFigures Runner::idle() {
  Probe probe(plan_.program, dir_.path().string());
  awaitMenu(probe);
  probe.listen(std::chrono::milliseconds(200));
  probe.forgetArrivals();
  const CpuWindow cpu(probe);
  probe.listen(span(plan_.idleSeconds));
  const IdleFigures figures{cpu.seconds(), cpu.percent(), probe.bytesSoFar()};
  end(probe);
  return figures;
}

// Speed as asked, walls off, Enter on Rock&Roll; the snake grows for its first nine
// frames, so the measurement starts a few frames after that.
GameFigures Runner::game(int speed) {
  Probe probe(plan_.program, dir_.path().string());
  awaitMenu(probe);
  chooseGame(probe, speed);
  // Zero quiet matters: at speed 15 a frame comes every 10 ms, so the default wait for 20 ms of
  // silence would keep reading as long as the game ran.
  probe.press(TermKey::Enter, std::chrono::milliseconds(0));
  const duration<double, std::milli> frame(nominalMs(speed));
  probe.listen(std::chrono::duration_cast<Clock::duration>(frame * 14));
  probe.forgetArrivals();

  const CpuWindow cpu(probe);
  probe.listen(span(plan_.gameSeconds));
  GameFigures figures;
  figures.speed = speed;
  figures.nominalMs = nominalMs(speed);
  figures.cpuPercent = cpu.percent();
  figures.seconds = cpu.seconds();
  const std::vector<Burst> bursts = splitBursts(probe.arrivals());
  figures.periodMs = summarise(intervalsMs(bursts));
  figures.frameBytes = summarise(sizes(bursts));
  end(probe);
  return figures;
}

void Runner::end(Probe& probe) {
  // Read before the signal, since an exited process no longer reports its memory. A failed reading
  // leaves the peak as it was.
  if (const auto kb = peakResidentKb(probe.pid())) peakKb_ = std::max(peakKb_, *kb);
  probe.terminate();
}

}  // namespace

void awaitMenu(Probe& probe) {
  if (!probe.waitForText(kMenuComplete, std::chrono::seconds(5))) {
    throw std::runtime_error("the menu did not appear");
  }
}

void chooseGame(Probe& probe, int speed) {
  probe.press(TermKey::Down);
  // Needs a freshly started menu, as the steps count from its initial speed: 13 takes three
  // Rights, 8 two Lefts, 10 none.
  for (int step = kMenuSpeed; step != speed; step += speed > step ? 1 : -1) {
    probe.press(speed > step ? TermKey::Right : TermKey::Left);
  }
  probe.press(TermKey::Down);
  probe.press(TermKey::Down);
  probe.press(TermKey::Left);
  // Three Ups undo the three Downs, so Enter acts on the line where the selection began.
  for (int line = 0; line < 3; ++line) probe.press(TermKey::Up);
}

Figures measure(const Plan& plan) { return Runner(plan).run(); }

}  // namespace zk::bench
