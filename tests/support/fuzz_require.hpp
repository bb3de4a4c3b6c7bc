// For the fuzzers: a property that does not hold ends the run as a crash libFuzzer
// reports, saying which property broke.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace zk {

inline void require(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
  }
}

}  // namespace zk
