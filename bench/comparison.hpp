// The program measured against floors run beside it, each figure a ratio (or a
// difference) taken within one run, over several rounds.
#pragma once

#include <cstddef>
#include <string>

namespace zk::bench {

struct Ratio {
  double median = 0;
  double min = 0;
  double max = 0;
  std::size_t rounds = 0;
};

struct Comparisons {
  Ratio frameCpu;              // speed 15 at 80x25, against the frame floor
  Ratio sizeCpu;               // speed 15 at 200x60, against 80x25
  Ratio start;                 // start to the complete menu, against the ncursesw floor
  Ratio memoryAboveKb;         // peak resident memory above the idle floor
  std::size_t menuBytes = 0;   // sent up to the complete menu
  std::size_t winchBytes = 0;  // sent for SIGWINCHs that left the size as it was
};

struct Floors {
  std::string program;
  std::string frame;
  std::string menu;
  std::string idle;
  int rounds = 7;
  double roundSeconds = 3;
  int starts = 7;
};

Comparisons compare(const Floors& floors);

}  // namespace zk::bench
