// What games killed during the replace leave beside the table, and which of it a
// later recording removes: only a temporary of this user's that is provably a game's
// and abandoned, never a player's copy however old and whatever its name.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "call_seam.hpp"
#include "scores/table_file.hpp"
#include "table_fixture.hpp"

namespace zk {
namespace {

struct LeftoversTest : TableDirTest {
  void TearDown() override {
    callFault = nullptr;
    TableDirTest::TearDown();
  }

  // A game killed just before its temporary takes the table's name: the name it left.
  std::string leaveTemporary() {
    const std::vector<std::string> before = files();
    const pid_t pid = fork();
    if (pid == 0) {
      callFault = [](TableCall call, int) {
        if (call == TableCall::Rename) kill(getpid(), SIGKILL);
        return 0;
      };
      recordEntry(dir, ScoreEntry{60, "Neo"}, [] { return false; });
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    std::vector<std::string> left;
    for (const std::string& name : files()) {
      if (std::find(before.begin(), before.end(), name) == before.end()) left.push_back(name);
    }
    EXPECT_EQ(left.size(), 1u);
    return left.empty() ? "" : left.front();
  }

  // Last written that long ago.
  void age(const std::string& name, int seconds) const {
    struct stat st;
    ASSERT_EQ(lstat((dir / name).c_str(), &st), 0);
    const timespec times[2] = {{st.st_atime - seconds, 0}, {st.st_mtime - seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (dir / name).c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
  }
};

TEST_F(LeftoversTest, ARecordingRemovesOnlyAbandonedTemporariesOfGames) {
  const Bytes before = tableWithJunk(kTen);
  writeTable(before);
  constexpr int kDay = 24 * 60 * 60;

  // Aged only once all are made, so that no game removes another's.
  const std::string abandoned = leaveTemporary();
  const std::string recent = leaveTemporary();
  const std::string held = leaveTemporary();
  const std::string linked = leaveTemporary();
  ASSERT_TRUE(abandoned.starts_with("high.dat.new-")) << abandoned;
  EXPECT_EQ(readBack(), before) << "the old table stays when a game is killed";
  age(abandoned, 2 * 60);
  age(recent, 50);
  age(held, kDay);
  std::filesystem::create_hard_link(dir / linked, dir / "kept");
  age(linked, kDay);

  std::vector<std::string> players = {"high.dat.backup", "high.dat.bak", "high.dat.Ab3dEf",
                                      "high.dat.new-", "high.dat.new-x"};
  for (const std::string& name : players) writeBytes(dir / name, before);
  // A copy with a temporary's name, not its own inode's.
  writeBytes(dir / "copy", before);
  struct stat copy;
  ASSERT_EQ(stat((dir / "copy").c_str(), &copy), 0);
  const std::string misnamed = "high.dat.new-" + std::to_string(copy.st_ino + 1);
  std::filesystem::rename(dir / "copy", dir / misnamed);
  players.push_back(misnamed);
  // A link named after the inode of the file it leads to.
  struct stat target;
  ASSERT_EQ(stat((dir / "high.dat.bak").c_str(), &target), 0);
  const std::string pointing = "high.dat.new-" + std::to_string(target.st_ino);
  std::filesystem::create_symlink("high.dat.bak", dir / pointing);
  players.push_back(pointing);
  for (const std::string& name : players) age(name, kDay);

  // The game that made it still lives.
  const int live = open((dir / held).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(live, LOCK_EX | LOCK_NB), 0);
  const RecordOutcome outcome = recordEntry(dir, ScoreEntry{60, "Ann"}, [] { return false; });
  close(live);
  EXPECT_EQ(outcome.error, 0);
  EXPECT_EQ(decodeTable(readBack())[1], (ScoreEntry{60, "Ann"}));

  std::vector<std::string> expected = players;
  for (const std::string& name :
       {std::string("high.dat"), recent, held, linked, std::string("kept")})
    expected.push_back(name);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(files(), expected) << abandoned << " alone is gone";
  for (const std::string& name : players) {
    if (name != pointing) {
      EXPECT_EQ(readBytes(dir / name), before) << name;
    }
  }
}

// What tells a living game's temporary from an abandoned one, from the moment it has
// a name until it takes the table's.
TEST_F(LeftoversTest, AGamesTemporaryIsLockedWhileItHasAName) {
  writeTable(tableWithJunk(kTen));
  int tried = -1;
  callFault = [&](TableCall call, int) {
    if (call != TableCall::Rename) return 0;
    for (const std::string& name : files()) {
      if (!name.starts_with("high.dat.new-")) continue;
      const int fd = open((dir / name).c_str(), O_RDONLY | O_CLOEXEC);
      tried = flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
      close(fd);
    }
    return 0;
  };
  EXPECT_EQ(recordEntry(dir, ScoreEntry{60, "Neo"}, [] { return false; }).error, 0);
  EXPECT_EQ(tried, EWOULDBLOCK);
  EXPECT_EQ(files(), std::vector<std::string>{"high.dat"});
}

}  // namespace
}  // namespace zk
