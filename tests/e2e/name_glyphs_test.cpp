// A name read from high.dat is printed data: whatever bytes it holds reach the
// terminal as code page 437 glyphs, never as control characters that would move the
// cursor, clear the screen or ring the bell.
#include <gtest/gtest.h>

#include <fstream>

#include "game_session.hpp"

namespace zk::e2e {
namespace {

// Ten 24-byte records: score (32-bit little-endian), then a zero-terminated name.
void writeTable(const std::filesystem::path& file, const std::string& firstName, int firstScore) {
  std::string table;
  for (int rank = 0; rank < 10; ++rank) {
    std::string record(24, '\0');
    const int score = rank == 0 ? firstScore : 0;
    for (int i = 0; i < 4; ++i) {
      record[static_cast<std::size_t>(i)] = static_cast<char>((score >> (8 * i)) & 0xFF);
    }
    record.replace(4, (rank == 0 ? firstName : std::string("<none>")).size(),
                   rank == 0 ? firstName : "<none>");
    table += record;
  }
  std::ofstream(file, std::ios::binary) << table;
}

TEST_F(GameTest, ControlBytesInANameShowAsGlyphs) {
  writeTable(dir_ / "high.dat", "\x1b[2J\x07\r\x0e\x08\x0a!", 50);
  Session& s = start();
  ASSERT_TRUE(menuShown()) << dump();
  for (int i = 0; i < 4; ++i) {
    s.press(TermKey::Down);
  }
  s.press(TermKey::Enter);
  // The status line is drawn after the table.
  ASSERT_TRUE(s.waitFor([&] { return consoleText(1, 25, 9) == "Highscore"; })) << dump();
  EXPECT_EQ(consoleText(1, 9, 30), " ←[2J•♪♫◘◙!              50   ") << dump();
  EXPECT_EQ(consoleText(1, 10, 30), " <none>                   0   ") << dump();
  EXPECT_EQ(consoleText(18, 1, 8), "OF  FAME") << "the banner was cleared or moved\n" << dump();
}

}  // namespace
}  // namespace zk::e2e
