// The measured runs: starts of the program up to its complete menu, the menu left
// idle, and games with the walls off in which the snake runs left across the wrap.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "bursts.hpp"
#include "comparison.hpp"

namespace zk::bench {

struct StartFigures {
  Summary menuMs;  // from the start of the program to "F1 Help" on the screen
};

struct IdleFigures {
  double seconds = 0;
  double cpuPercent = 0;
  std::size_t bytes = 0;  // output while idle
};

struct GameFigures {
  int speed = 0;
  double nominalMs = 0;  // 235 - 15 x speed
  double seconds = 0;
  Summary periodMs;
  Summary frameBytes;
  double cpuPercent = 0;
};

struct Figures {
  StartFigures start;
  IdleFigures idle;
  std::vector<GameFigures> games;
  long peakResidentKb = 0;  // the largest VmHWM of every run
  Comparisons comparisons;  // against the floors
};

struct Plan {
  std::string program;
  int starts = 7;
  double idleSeconds = 4;
  std::vector<int> speeds{1, 10, 15};
  double gameSeconds = 9;  // at steady state, per speed
};

// Runs everything in a fresh directory (so no high-score file is touched).
Figures measure(const Plan& plan);

class Probe;
inline constexpr std::string_view kMenuComplete = "F1 Help";
// Reads until the menu is complete; throws after a timeout.
void awaitMenu(Probe& probe);
// From the menu: the speed, walls off, the selection back on "Rock&Roll".
void chooseGame(Probe& probe, int speed);

}  // namespace zk::bench
