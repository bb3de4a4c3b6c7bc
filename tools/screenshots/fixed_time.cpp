// Preloaded into the game by zephyrkin-screenshots: the calendar clock stands still at
// one moment, so the random seed taken from it, and with it where the food lies, is
// the same in every run and the pictures only change when the game does.
#include <ctime>

// glibc names the parameter __timer, a name reserved to it.
// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" std::time_t time(std::time_t* out) {
  constexpr std::time_t kMoment = 1767225600;  // 2026-01-01 00:00 UTC
  if (out != nullptr) *out = kMoment;
  return kMoment;
}
