// A name read from high.dat is printed data: whatever bytes it holds reach the
// terminal as code page 437 glyphs, never as control characters that would move the
// cursor, clear the screen or ring the bell.
#include <gtest/gtest.h>

#include <vector>

#include "game_session.hpp"

namespace zk::e2e {
namespace {

TEST_F(GameTest, ControlBytesInANameShowAsGlyphs) {
  std::vector<TableRecord> table(10, {0, "<none>"});
  table[0] = {50, "\x1b[2J\x07\r\x0e\x08\x0a!"};
  writeTable(table);
  Session& s = start();
  ASSERT_TRUE(menuShown()) << dump();
  chooseMenuLine(s, 5);
  // The status line is drawn after the table.
  ASSERT_TRUE(s.waitFor([&] { return consoleText(1, 25, 9) == "Highscore"; })) << dump();
  EXPECT_EQ(consoleText(1, 9, 30), " ←[2J•♪♫◘◙!              50   ") << dump();
  EXPECT_EQ(consoleText(1, 10, 30), " <none>                   0   ") << dump();
  EXPECT_EQ(consoleText(18, 1, 8), "OF  FAME") << "the banner was cleared or moved\n" << dump();
}

}  // namespace
}  // namespace zk::e2e
