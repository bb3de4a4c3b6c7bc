// The table a set-group-id game holds: opened by its own name only, used through the
// descriptor whatever the name leads to later, written in place with the lock given
// back, and never made where it was missing. And the fresh table the build installs
// for a package, which must be the one the game itself writes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "scores/screens.hpp"
#include "scores/table_place.hpp"
#include "table_fixture.hpp"

namespace zk {
namespace {

using HeldTableTest = TableDirTest;

TEST_F(HeldTableTest, OnlyARegularFileByItsOwnNameIsHeld) {
  const Bytes fresh = toBytes(encodeTable(freshTable()));
  const struct {
    const char* what;
    void (*make)(const std::filesystem::path& dir);
    int error;
  } cases[] = {
      {"regular file", [](const auto& dir) { writeBytes(dir / "high.dat", {}); }, 0},
      {"link to a table",
       [](const auto& dir) {
         writeBytes(dir / "elsewhere", toBytes(encodeTable(freshTable())));
         std::filesystem::create_symlink("elsewhere", dir / "high.dat");
       },
       kNotAFile},
      {"FIFO", [](const auto& dir) { mkfifo((dir / "high.dat").c_str(), 0600); }, kNotAFile},
      {"directory", [](const auto& dir) { std::filesystem::create_directory(dir / "high.dat"); },
       EISDIR},
      {"nothing", [](const auto&) {}, ENOENT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      std::filesystem::remove_all(entry.path());
    }
    c.make(dir);
    const TablePlace place = TablePlace::openHeld(dir);
    EXPECT_TRUE(place.held());
    EXPECT_EQ(place.heldError(), c.error);
    if (c.error != 0) {
      EXPECT_EQ(place.heldDescriptor(), -1);
      continue;
    }
    const int flags = fcntl(place.heldDescriptor(), F_GETFL);
    EXPECT_EQ(flags & O_ACCMODE, O_RDWR);
    EXPECT_EQ(flags & O_NONBLOCK, 0);
    EXPECT_NE(fcntl(place.heldDescriptor(), F_GETFD) & FD_CLOEXEC, 0);
  }
  if (std::filesystem::exists(dir / "elsewhere")) {
    EXPECT_EQ(readBytes(dir / "elsewhere"), fresh);
  }
}

// The name is moved away and another file put there once the table is held: only the
// held file changes, in place, and another game may lock it again at once.
TEST_F(HeldTableTest, TheHeldFileIsTheTableWhateverTheNameLeadsToLater) {
  writeTable(tableWithJunk(kTen));
  const TablePlace place = TablePlace::openHeld(dir);
  ASSERT_EQ(place.heldError(), 0);
  std::filesystem::rename(table(), dir / "held.dat");
  const Bytes other = toBytes(encodeTable(freshTable()));
  writeTable(other);
  struct stat before;
  ASSERT_EQ(stat((dir / "held.dat").c_str(), &before), 0);

  backend.keysAt(backend.elapsed() + MemoryBackend::Ms(1), {'N', 'e', 'o', 13});
  recordScore(con, place, 60);

  const std::vector<ScoreEntry> held = decodeTable(readBytes(dir / "held.dat"));
  ASSERT_EQ(held.size(), 10u);
  EXPECT_EQ(held[1], (ScoreEntry{60, "Neo"}));
  EXPECT_EQ(readBack(), other);
  EXPECT_EQ(files(), (std::vector<std::string>{"held.dat", "high.dat"}));
  struct stat after;
  ASSERT_EQ(stat((dir / "held.dat").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  const Descriptor another(open((dir / "held.dat").c_str(), O_RDONLY | O_CLOEXEC));
  EXPECT_EQ(flock(another.get(), LOCK_EX | LOCK_NB), 0) << "the lock was kept";

  con.clrscr();
  EXPECT_THROW(showTable(con, place), ScriptExhausted);  // stopped at its key
  EXPECT_EQ(row(10, 1, 30), " Neo                     60   ");
}

TEST_F(HeldTableTest, AMissingHeldTableIsANoteAndIsNeverMade) {
  const TablePlace place = TablePlace::openHeld(dir);
  showTable(con, place);
  EXPECT_EQ(row(1, 1, 30), "Table not shown: no such file ");
  con.clrscr();
  con.gotoxy(1, 1);
  recordScore(con, place, 50);
  EXPECT_EQ(row(1, 1, 28), "No high.dat: score not kept ");
  EXPECT_TRUE(files().empty());
}

TEST(FreshTableFile, IsTheTableTheGameWritesWhereItFindsNone) {
  const ScratchDir scratch("zk-fresh");
  ASSERT_EQ(createFreshTable(scratch.path()), 0);
  EXPECT_EQ(readBytes(ZK_FRESH_TABLE), readBytes(tablePath(scratch.path())));
}

}  // namespace
}  // namespace zk
