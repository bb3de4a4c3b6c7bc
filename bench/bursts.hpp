// Frames told apart in the output: a frame is one burst, the reads that follow each
// other by less than a gap (the program writes a frame at once; at 100 frames a second
// the next burst is 10 ms away). And the order statistics reported for them.
#pragma once

#include <chrono>
#include <cstddef>
#include <vector>

#include "probe.hpp"

namespace zk::bench {

inline constexpr auto kBurstGap = std::chrono::milliseconds(2);

struct Burst {
  Clock::time_point at;  // arrival of its first read
  std::size_t bytes = 0;
};

std::vector<Burst> splitBursts(const std::vector<Arrival>& arrivals,
                               Clock::duration gap = kBurstGap);

// Milliseconds from each burst to the next.
std::vector<double> intervalsMs(const std::vector<Burst>& bursts);
std::vector<double> sizes(const std::vector<Burst>& bursts);

struct Summary {
  double median = 0;
  double p95 = 0;
  double max = 0;
  std::size_t count = 0;
};

// Nearest-rank percentiles; all zero for no values.
Summary summarise(std::vector<double> values);

}  // namespace zk::bench
