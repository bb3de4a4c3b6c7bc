// Grouping reads into bursts, and the median, 95th percentile and maximum.
#include "bursts.hpp"

#include <algorithm>
#include <cmath>

namespace zk::bench {

// Turns time-stamped reads into bursts, then bursts into intervals and sizes that summarise can
// rank. A read opens a new burst when it comes at least `gap` after the read before it, not after
// the burst's start, so a long run of close reads stays whole. Arrivals must be in time order.
std::vector<Burst> splitBursts(const std::vector<Arrival>& arrivals, Clock::duration gap) {
  std::vector<Burst> bursts;
  Clock::time_point last{};
  for (const Arrival& arrival : arrivals) {
    if (bursts.empty() || arrival.at - last >= gap) bursts.push_back({arrival.at, 0});
    bursts.back().bytes += arrival.bytes;
    last = arrival.at;
  }
  return bursts;
}

std::vector<double> intervalsMs(const std::vector<Burst>& bursts) {
  std::vector<double> intervals;
  // Starting at 1 gives one interval fewer than bursts, and none for zero or one burst.
  for (std::size_t i = 1; i < bursts.size(); ++i) {
    const std::chrono::duration<double, std::milli> between = bursts[i].at - bursts[i - 1].at;
    intervals.push_back(between.count());
  }
  return intervals;
}

std::vector<double> sizes(const std::vector<Burst>& bursts) {
  std::vector<double> result;
  result.reserve(bursts.size());
  for (const Burst& burst : bursts) result.push_back(static_cast<double>(burst.bytes));
  return result;
}

Summary summarise(std::vector<double> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  const auto rank = [&](double fraction) {
    // With 10 values, 0.95 gives ceil(9.5) = 10, so index 9.
    const auto nearest = static_cast<std::size_t>(std::ceil(fraction * values.size()));
    return values[std::max<std::size_t>(nearest, 1) - 1];
  };
  return {rank(0.5), rank(0.95), values.back(), values.size()};
}

}  // namespace zk::bench
