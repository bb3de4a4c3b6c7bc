// Side by side: each program in a pseudo-terminal of its own, all read at once, and
// each figure taken over the same span for both.
#include "comparison.hpp"

#include <algorithm>
#include <csignal>
#include <memory>
#include <stdexcept>
#include <vector>

#include "probe.hpp"
#include "proc_stats.hpp"
#include "scenario.hpp"
#include "scratch_dir.hpp"

namespace zk::bench {
namespace {

using e2e::TermKey;
using std::chrono::duration;

constexpr int kFastest = 15;
constexpr WindowSize kLarge{200, 60};
// Long enough for the snake to have grown, at 10 ms a frame.
constexpr auto kWarmUp = std::chrono::milliseconds(300);
constexpr auto kSettle = std::chrono::milliseconds(200);

Ratio ratioOf(std::vector<double> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  return {values[(values.size() - 1) / 2], values.front(), values.back(), values.size()};
}

double cpuSeconds(const Probe& probe) { return duration<double>(probe.cpuTime()).count(); }

// The processor time of the first over that of the second, in each round.
Ratio cpuRatio(Probe& first, Probe& second, const Floors& floors) {
  std::vector<double> ratios;
  for (int round = 0; round < floors.rounds; ++round) {
    const double a = cpuSeconds(first);
    const double b = cpuSeconds(second);
    Probe::listenAll({&first, &second}, span(floors.roundSeconds));
    ratios.push_back((cpuSeconds(first) - a) / (cpuSeconds(second) - b));
  }
  return ratioOf(ratios);
}

void startGame(Probe& probe) {
  awaitMenu(probe);
  chooseGame(probe, kFastest);
  probe.send(TermKey::Enter);
}

long peakKb(const Probe& probe) {
  const auto kb = peakResidentKb(probe.pid());
  if (!kb) throw std::runtime_error("cannot read the memory of a program");
  return *kb;
}

class Comparer {
 public:
  explicit Comparer(const Floors& floors) : floors_(floors) {}

  Comparisons run() {
    Comparisons result;
    frames(result);
    sizes(result);
    starts(result);
    return result;
  }

 private:
  std::string dir() const { return dir_.path().string(); }

  // A game at speed 15 beside the frame floor at its period, and the idle floor.
  void frames(Comparisons& result) {
    Probe game(floors_.program, dir());
    startGame(game);
    Probe floor(floors_.frame, dir(), {}, {"10000"});
    Probe idle(floors_.idle, dir());
    Probe::listenAll({&game, &floor, &idle}, kWarmUp);
    result.frameCpu = cpuRatio(game, floor, floors_);
    result.memoryAboveKb = ratioOf({static_cast<double>(peakKb(game) - peakKb(idle))});
    for (Probe* probe : {&game, &floor, &idle}) probe->terminate();
  }

  void sizes(Comparisons& result) {
    Probe large(floors_.program, dir(), kLarge);
    Probe small(floors_.program, dir());
    startGame(large);
    startGame(small);
    Probe::listenAll({&large, &small}, kWarmUp);
    result.sizeCpu = cpuRatio(large, small, floors_);
    large.terminate();
    small.terminate();
  }

  // Both started at once, the one started first taking turns; then, in the menu, a
  // resize signal that leaves the size as it was.
  void starts(Comparisons& result) {
    std::vector<double> ratios;
    for (int round = 0; round < floors_.starts; ++round) {
      const bool gameFirst = round % 2 == 0;
      auto first = std::make_unique<Probe>(gameFirst ? floors_.program : floors_.menu, dir());
      auto second = std::make_unique<Probe>(gameFirst ? floors_.menu : floors_.program, dir());
      Probe& game = gameFirst ? *first : *second;
      Probe& floor = gameFirst ? *second : *first;
      const double gameMs = menuMs(game, floor);
      const double floorMs = menuMs(floor, game);
      ratios.push_back(gameMs / floorMs);
      result.menuBytes = std::max(result.menuBytes, game.bytesSoFar());
      game.listen(kSettle);
      const std::size_t before = game.bytesSoFar();
      game.signal(SIGWINCH);
      game.listen(kSettle);
      result.winchBytes += game.bytesSoFar() - before;
      game.terminate();
      floor.terminate();
    }
    result.start = ratioOf(ratios);
  }

  // Reads both until the first shows its complete menu; milliseconds from its start.
  static double menuMs(Probe& probe, Probe& other) {
    const auto end = Clock::now() + std::chrono::seconds(5);
    for (;;) {
      if (const auto at = probe.waitForText(kMenuComplete, std::chrono::milliseconds(1))) {
        return duration<double, std::milli>(*at - probe.started()).count();
      }
      if (Clock::now() > end) throw std::runtime_error("a menu did not appear");
      Probe::listenAll({&other}, std::chrono::milliseconds(0));
    }
  }

  const Floors& floors_;
  const ScratchDir dir_{"zk-bench-floors"};
};

}  // namespace

Comparisons compare(const Floors& floors) { return Comparer(floors).run(); }

}  // namespace zk::bench
