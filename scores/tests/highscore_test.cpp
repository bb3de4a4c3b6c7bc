// HIGHSCORE itself, in the working directory as the game calls it: the score picks
// the path, and every path starts in the field colours at the top-left. And the words
// a note gives for a failure.
#include "scores/highscore.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "scores/screens.hpp"
#include "table_fixture.hpp"

namespace zk {
namespace {

struct HighscoreTest : TableDirTest {
  std::filesystem::path previous;
  void SetUp() override {
    previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
  }
  void TearDown() override {
    std::filesystem::current_path(previous);
    TableDirTest::TearDown();
  }
};

TEST_F(HighscoreTest, ZeroOnlySetsTheFieldColoursAndHomesTheCursor) {
  con.gotoxy(9, 9);
  HIGHSCORE(con, 0);
  EXPECT_EQ(con.screen().foreground(), 14);
  EXPECT_EQ(con.screen().background(), 1);
  EXPECT_EQ(con.screen().cursorColumn(), 1);
  EXPECT_EQ(con.screen().cursorRow(), 1);
  EXPECT_TRUE(files().empty());
  EXPECT_EQ(row(1), std::string(40, ' '));
}

TEST_F(HighscoreTest, RecordingWithoutATableLeavesANoteInFieldColours) {
  con.gotoxy(9, 9);
  HIGHSCORE(con, 50);
  EXPECT_EQ(row(1, 1, 28), "No high.dat: score not kept ");
  EXPECT_EQ(rowForegrounds(con.screen(), 1, 1, 27), std::string(27, 'e'));
  EXPECT_EQ(rowBackgrounds(con.screen(), 1, 1, 27), std::string(27, '1'));
  EXPECT_TRUE(files().empty());
}

TEST_F(HighscoreTest, ShowingAndRecordingUseHighDatHere) {
  writeTable(toBytes(encodeTable(freshTable())));
  backend.keysAt(MemoryBackend::Ms(1), {'N', 'e', 'o', 13});
  backend.keysAt(MemoryBackend::Ms(2), {'k'});
  HIGHSCORE(con, 5);
  HIGHSCORE(con, -1);
  EXPECT_EQ(decodeTable(readBack())[0], (ScoreEntry{5, "Neo"}));
  EXPECT_EQ(backend.queuedKeys(), 0u);
}

// Whole words that fit beside the longest lead, so a note is never cut inside one.
TEST(NoteReason, IsWordsForEveryErrorNeverANumberAndFits) {
  std::vector<int> errors{kNotAFile, kBrokenLink};
  for (int error = 1; error < 134; ++error) errors.push_back(error);
  for (const int error : errors) {
    const std::string note = failureNote("Table not shown: ", error);
    EXPECT_EQ(note.find_first_of("0123456789"), std::string::npos) << error << ": " << note;
    EXPECT_LE(note.size(), kNoteColumns) << error << ": " << note;
  }
}

}  // namespace
}  // namespace zk
