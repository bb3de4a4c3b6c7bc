// Key codes as the console hands them to the game: PC codes 0-255, where a 0 is
// always followed by the second code of a special key.
#pragma once

#include <cstdint>

namespace zk {

enum Key : std::uint8_t {
  kExtended = 0,  // first code of a two-code key
  kBackspace = 8,
  kTab = 9,
  kEnter = 13,
  kEsc = 27,
  kSpace = 32,
  // Second codes after kExtended.
  kF1 = 59,
  kF2 = 60,
  kF10 = 68,
  kHome = 71,
  kUp = 72,
  kPgUp = 73,
  kLeft = 75,
  kRight = 77,
  kEnd = 79,
  kDown = 80,
  kPgDn = 81,
  kIns = 82,
  kDel = 83,
};

}  // namespace zk
