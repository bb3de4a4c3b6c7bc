// The terminal as the program found it: its termios settings alone (while the program
// is stopped, or when it never drew), or, after the program has ended, everything:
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

inline void expectTerminalAsFound(const Session& s) {
  EXPECT_TRUE(settingsAsFound(s));
  EXPECT_FALSE(s.screen().altScreen());
  EXPECT_TRUE(s.screen().cursorVisible());
  EXPECT_TRUE(s.screen().penIsReset());
  EXPECT_EQ(s.screen().cursor().col, 0) << "the last line of output is not ended";
}

}  // namespace zk::e2e
