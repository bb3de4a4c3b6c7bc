// The steady clock, read straight from the kernel's monotonic clock: the one
// std::chrono::steady_clock::now() reads, so the same time points. That call lives in a
// part of libstdc++ nothing else here uses, and reading the clock every frame through it
// kept 64 kB more of the library resident.
#pragma once

#include <time.h>

#include <chrono>

namespace zk::term {

inline std::chrono::steady_clock::time_point steadyNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::chrono::steady_clock::time_point(
      std::chrono::duration_cast<std::chrono::steady_clock::duration>(
          std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec)));
}

}  // namespace zk::term
