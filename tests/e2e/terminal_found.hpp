// The terminal as the program found it: its termios settings alone (when it never
// drew), given back to the shell (while the program is stopped), or, after the
// program has ended, everything:
// the same settings, the ordinary screen, the cursor visible, no attribute left set
// and the last line of output ended.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "harness.hpp"

namespace zk::e2e {

inline ::testing::AssertionResult settingsAsFound(const Session& s) {
  const auto settings = s.process().settings();
  if (!settings.has_value()) {
    return ::testing::AssertionFailure() << "the terminal's settings cannot be read";
  }
  const std::string now = describeSettings(*settings);
  const std::string found = describeSettings(s.process().initialSettings());
  if (now == found) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "settings now:\n" << now << "\nas found:\n" << found;
}

// Given back to the shell, as on a stop: the settings, the ordinary screen, the cursor.
inline ::testing::AssertionResult givenBack(const Session& s) {
  if (auto found = settingsAsFound(s); !found) return found;
  if (s.screen().altScreen())
    return ::testing::AssertionFailure() << "still on the alternate screen";
  if (!s.screen().cursorVisible()) return ::testing::AssertionFailure() << "the cursor is hidden";
  return ::testing::AssertionSuccess();
}

// lineEnded false: where the program's last output may stop mid-line.
inline void expectTerminalAsFound(const Session& s, bool lineEnded = true) {
  EXPECT_TRUE(givenBack(s));
  EXPECT_TRUE(s.screen().penIsReset());
  if (lineEnded) {
    EXPECT_EQ(s.screen().cursor().col, 0) << "the last line of output is not ended";
  }
}

}  // namespace zk::e2e
