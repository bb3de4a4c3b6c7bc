// After the program has ended: the terminal as the program found it, with the same
// termios settings, the ordinary screen, the cursor visible, no attribute left set
// and the last line of output ended.
#pragma once

#include <gtest/gtest.h>

#include "harness.hpp"

namespace zk::e2e {

inline void expectTerminalAsFound(const Session& s) {
  const auto settings = s.process().settings();
  ASSERT_TRUE(settings.has_value());
  EXPECT_EQ(describeSettings(*settings), describeSettings(s.process().initialSettings()));
  EXPECT_FALSE(s.screen().altScreen());
  EXPECT_TRUE(s.screen().cursorVisible());
  EXPECT_TRUE(s.screen().penIsReset());
  EXPECT_EQ(s.screen().cursor().col, 0) << "the last line of output is not ended";
}

}  // namespace zk::e2e
