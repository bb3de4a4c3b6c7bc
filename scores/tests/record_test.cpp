// Recording a result: ranks and the file afterwards, the name prompt, and the notes
// left when the table cannot be used.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "scores/screens.hpp"
#include "table_fixture.hpp"

namespace zk {
namespace {

struct RecordTest : TableDirTest {
  // The name keys arrive after the prompt has discarded what was queued before.
  void typeName(std::initializer_list<int> keys) { backend.keysAt(later(), keys); }
  MemoryBackend::Ms later() const { return backend.elapsed() + MemoryBackend::Ms(1); }
};

const std::vector<int> kTen = {100, 50, 45, 40, 35, 30, 25, 20, 15, 10};

TEST_F(RecordTest, EntersTheScoreAtItsRank) {
  const struct {
    const char* what;
    std::vector<int> before;  // empty: a fresh table
    int score;
    int rank;  // 0: not recorded
    std::vector<int> after;
  } cases[] = {
      {"fresh table", {}, 5, 1, {5, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"equal to the tenth", kTen, 10, 0, kTen},
      {"beats only the tenth", kTen, 11, 10, {100, 50, 45, 40, 35, 30, 25, 20, 15, 11}},
      {"equal to the third", kTen, 45, 4, {100, 50, 45, 45, 40, 35, 30, 25, 20, 15}},
      {"between first and second", kTen, 60, 2, {100, 60, 50, 45, 40, 35, 30, 25, 20, 15}},
      {"above the first", kTen, 101, 1, {101, 100, 50, 45, 40, 35, 30, 25, 20, 15}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes before =
        c.before.empty() ? toBytes(encodeTable(freshTable())) : tableWithJunk(c.before);
    writeTable(before);
    con.clrscr();
    if (c.rank != 0) typeName({'N', 'e', 'o', 13});
    recordScore(con, dir, c.score);

    if (c.rank == 0) {
      EXPECT_EQ(readBack(), before);
      EXPECT_EQ(row(1), std::string(40, ' '));
      continue;
    }
    EXPECT_EQ(row(1, 1, 24),
              "Congratulations! Rank " + std::to_string(c.rank) + (c.rank < 10 ? " " : ""));
    EXPECT_EQ(row(2, 1, 15), "Enter Name:Neo ");
    Table expected;
    for (std::size_t k = 0; k < kTableRecords; ++k) {
      const int s = c.after[k];
      const bool isNew = static_cast<int>(k) == c.rank - 1;
      expected[k] = {s, isNew ? "Neo" : s == 0 ? "<none>" : "P" + std::to_string(s)};
    }
    EXPECT_EQ(readBack(), toBytes(encodeTable(expected)));
    EXPECT_EQ(files(), std::vector<std::string>{"high.dat"});
  }
}

TEST_F(RecordTest, TheNameIsWhatWasTypedAfterThePrompt) {
  const struct {
    const char* what;
    std::vector<int> keys;
    std::string name;
  } cases[] = {
      {"cut to 19",
       {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p',
        'q', 'r', 's', 't', 'u', 'v', 'w', 'x', 'y', 'z', '1', '2', '3', '4', 13},
       "abcdefghijklmnopqrs"},
      {"backspace", {'A', 'l', 'x', 8, 'i', 13}, "Ali"},
      {"ends at a space", {' ', 'J', 'o', ' ', 'x', 'y', 13}, "Jo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeTable(toBytes(encodeTable(freshTable())));
    con.clrscr();
    backend.keys({'q', 'u', 'e', 'u', 'e', 'd', 13});
    const MemoryBackend::Ms at = later();
    for (int key : c.keys) backend.keysAt(at, {key});
    recordScore(con, dir, 7);

    EXPECT_EQ(decodeTable(readBack())[0], (ScoreEntry{7, c.name}));
    EXPECT_EQ(row(2, 1, 31), ("Enter Name:" + c.name + std::string(20, ' ')).substr(0, 31));
    EXPECT_EQ(backend.queuedKeys(), 0u);
  }
}

TEST_F(RecordTest, WithoutATableNothingIsCreated) {
  recordScore(con, dir, 50);
  EXPECT_EQ(row(1, 1, 31), "No high.dat: score not kept    ");
  EXPECT_TRUE(files().empty());
}

TEST_F(RecordTest, ATableThatCannotBeReadIsLeftAlone) {
  std::filesystem::create_directory(table());
  recordScore(con, dir, 50);
  EXPECT_EQ(row(1, 1, 27), "Score not kept: a directory");
  EXPECT_TRUE(std::filesystem::is_directory(table()));
}

TEST_F(RecordTest, AFileWithoutReadPermissionIsLeftAlone) {
  if (geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
  const Bytes before = tableWithJunk(kTen);
  writeTable(before);
  chmod(table().c_str(), 0200);
  recordScore(con, dir, 500);
  EXPECT_EQ(row(1, 1, 29), "Score not kept: no permission");
  chmod(table().c_str(), 0600);
  EXPECT_EQ(readBack(), before);
}

TEST_F(RecordTest, AReadOnlyDirectoryKeepsTheOldTableAndNoTemporaryFile) {
  if (geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
  const Bytes before = tableWithJunk(kTen);
  writeTable(before);
  chmod(dir.c_str(), 0500);
  typeName({'N', 'e', 'o', 13});
  recordScore(con, dir, 500);
  EXPECT_EQ(row(1, 1, 23), "Congratulations! Rank 1");
  EXPECT_EQ(row(3, 1, 29), "Score not kept: no permission");
  chmod(dir.c_str(), 0700);
  EXPECT_EQ(readBack(), before);
  EXPECT_EQ(files(), std::vector<std::string>{"high.dat"});
}

TEST_F(RecordTest, AFailedRenameRemovesTheTemporaryFile) {
  writeTable(tableWithJunk(kTen));
  const int error = replaceTable(dir, encodeTable(freshTable()), 0644, [this] {
    std::filesystem::remove(table());
    std::filesystem::create_directories(table() / "occupied");
  });
  EXPECT_NE(error, 0);
  EXPECT_EQ(files(), std::vector<std::string>{"high.dat"});
}

TEST_F(RecordTest, TheReplacedTableKeepsItsPermissions) {
  writeTable(toBytes(encodeTable(freshTable())));
  chmod(table().c_str(), 0640);
  typeName({'N', 'e', 'o', 13});
  recordScore(con, dir, 5);
  EXPECT_EQ(std::filesystem::status(table()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read);
}

}  // namespace
}  // namespace zk
