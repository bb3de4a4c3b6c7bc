// Writes stopped or disturbed part way: a process that dies while replacing the
// table, a write the file size limit cuts short, a directory changed under the write
// or between the check of the name and the open, and two games that reach the name
// prompt together and both keep their entries.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "scores/highscore.hpp"
#include "scores/screens.hpp"
#include "scores/table_file.hpp"
#include "scores/table_steps.hpp"
#include "table_fixture.hpp"

namespace zk {
namespace {

std::function<void()> tableChecked;
std::function<void()> temporaryReady;

// What the test's table operations do at one of their steps, for one scope.
class AtStep {
 public:
  AtStep(std::function<void()>& step, std::function<void()> act) : step_(step) {
    step_ = std::move(act);
  }
  ~AtStep() { step_ = nullptr; }
  AtStep(const AtStep&) = delete;
  AtStep& operator=(const AtStep&) = delete;

 private:
  std::function<void()>& step_;
};

const LockWait kNoWait = [] { return false; };

}  // namespace

void onTableChecked() {
  if (tableChecked) tableChecked();
}

void onTemporaryReady() {
  if (temporaryReady) temporaryReady();
}

namespace {

// Runs body in a child process and returns its wait status.
template <class Body>
int inChild(Body body) {
  const pid_t pid = fork();
  if (pid == 0) {
    try {
      body();
    } catch (...) {
      _exit(3);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

TEST_F(TableDirTest, ASignalBeforeANewTableTakesTheNameLeavesTheOldOrTheNewWhole) {
  const auto sent = [](int signal) { return [signal] { kill(getpid(), signal); }; };
  const struct {
    const char* what;
    std::function<void()> act;
    int signal;
    bool replaced;  // held until the rename; otherwise the old table, or none, stays
  } cases[] = {
      {"SIGKILL", sent(SIGKILL), SIGKILL, false},
      {"SIGTERM", sent(SIGTERM), SIGTERM, true},
      {"SIGUSR1", sent(SIGUSR1), SIGUSR1, true},
      {"SIGALRM", sent(SIGALRM), SIGALRM, true},
      {"SIGABRT", sent(SIGABRT), SIGABRT, true},
      {"SIGTRAP", sent(SIGTRAP), SIGTRAP, true},
      {"SIGSYS", sent(SIGSYS), SIGSYS, true},
      {"SIGSEGV, as a fault raises it", sent(SIGSEGV), SIGSEGV, false},
      {"abort()", [] { abort(); }, SIGABRT, false},
  };
  // Recording into the table, and writing the fresh one where there is none.
  for (const bool fresh : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (fresh ? ", the fresh table" : ", recording"));
      const Bytes before = tableWithJunk(kTen);
      if (!fresh) writeTable(before);
      const int status = inChild([&] {
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        signal(c.signal, SIG_DFL);  // not a sanitizer's handler, which would exit instead
        const AtStep dies(temporaryReady, c.act);
        if (fresh) {
          createFreshTable(dir);
        } else {
          recordEntry(dir, ScoreEntry{60, "Neo"}, kNoWait);
        }
      });
      ASSERT_TRUE(WIFSIGNALED(status)) << status;
      EXPECT_EQ(WTERMSIG(status), c.signal);
      const std::vector<std::string> left = files();
      if (c.replaced) {
        // Whatever the temporary file is called, none is left.
        EXPECT_EQ(left, std::vector<std::string>{"high.dat"});
        const Bytes after = readBack();
        if (fresh) {
          EXPECT_EQ(after, toBytes(encodeTable(freshTable())));
        } else {
          const std::vector<ScoreEntry> entries = decodeTable(after);
          ASSERT_EQ(after.size(), kTableBytes);
          EXPECT_EQ(entries[1], (ScoreEntry{60, "Neo"}));
          EXPECT_EQ(entries[9], (ScoreEntry{15, "P15"}));
        }
      } else if (fresh) {
        EXPECT_FALSE(std::filesystem::exists(table())) << "a table not yet whole took the name";
      } else {
        EXPECT_EQ(readBack(), before);
        EXPECT_EQ(left.size(), 2u) << "the table and the temporary file";
      }
      // Checked above; gone so that the next case starts from its own directory.
      for (const std::string& name : left) std::filesystem::remove(dir / name);
    }
  }
}

TEST_F(TableDirTest, AWriteCutShortLeavesTheOldTableAndNoTemporaryFile) {
  const Bytes before = tableWithJunk(kTen);
  writeTable(before);
  const int status = inChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit small{100, 100};
    setrlimit(RLIMIT_FSIZE, &small);
    backend.keysAt(MemoryBackend::Ms(1), {'N', 'e', 'o', 13});
    recordScore(con, dir, 500);
    _exit(row(3, 1, 28) == "Score not kept: file too big" ? 0 : 4);
  });
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(readBack(), before);
  EXPECT_EQ(files(), std::vector<std::string>{"high.dat"});
}

TEST_F(TableDirTest, AFailedRenameRemovesOnlyTheTemporaryFile) {
  const Bytes before = tableWithJunk({100, 50, 45});
  writeTable(before);
  const AtStep occupy(temporaryReady, [this] {
    std::filesystem::rename(table(), dir / "moved");
    std::filesystem::create_directories(table() / "occupied");
  });
  EXPECT_NE(recordEntry(dir, ScoreEntry{60, "Neo"}, kNoWait).error, 0);
  EXPECT_EQ(files(), (std::vector<std::string>{"high.dat", "moved"}));
  EXPECT_TRUE(std::filesystem::is_directory(table() / "occupied"));
}

TEST_F(TableDirTest, TheFreshTableNeverTakesTheNameFromAFileMadeMeanwhile) {
  const Bytes theirs = {'t', 'h', 'e', 'i', 'r', 's'};
  const AtStep race(temporaryReady, [&] { writeTable(theirs); });
  EXPECT_EQ(createFreshTable(dir), EEXIST);
  EXPECT_EQ(readBack(), theirs);
  EXPECT_EQ(files(), std::vector<std::string>{"high.dat"});
}

TEST_F(TableDirTest, AFifoPutInPlaceOfTheCheckedTableIsRefusedOnOpening) {
  for (const TableAccess access : {TableAccess::Read, TableAccess::Update}) {
    SCOPED_TRACE(access == TableAccess::Read ? "showing" : "recording");
    writeTable(tableWithJunk(kTen));
    const AtStep swap(tableChecked, [this] {
      std::filesystem::remove(table());
      ASSERT_EQ(mkfifo(table().c_str(), 0644), 0);
    });
    EXPECT_EQ(readTable(dir, access).error, kNotAFile);
    EXPECT_TRUE(std::filesystem::is_fifo(table()));
    std::filesystem::remove(table());
  }
}

// Stops at the discard before the name prompt until the test lets it go on, then
// types the name. Its waits take real time, since the other game is a real process.
class GatedBackend : public MemoryBackend {
 public:
  GatedBackend(int ready, int go, std::string name)
      : ready_(ready), go_(go), name_(std::move(name)) {}
  void discardKeys() override {
    MemoryBackend::discardKeys();
    if (passed_) return;
    passed_ = true;
    char byte = 'r';
    if (write(ready_, &byte, 1) != 1 || read(go_, &byte, 1) != 1) throw std::runtime_error("pipe");
    for (char ch : name_) keys({ch});
    keys({13});
  }
  void sleepUntil(Clock::time_point deadline) override {
    std::this_thread::sleep_for(deadline - now());
    MemoryBackend::sleepUntil(deadline);
  }

 private:
  int ready_, go_;
  std::string name_;
  bool passed_ = false;
};

TEST_F(TableDirTest, TwoGamesRecordingTogetherBothKeepTheirEntries) {
  writeTable(tableWithJunk(kTen));
  const ScoreEntry entries[] = {{60, "Ann"}, {70, "Bob"}};
  // A pipe of its own for each player's "ready", so one that dies early gives an
  // end of file instead of a hang; one "go" for both.
  int ready[2][2];
  int go[2];
  ASSERT_EQ(pipe(ready[0]) | pipe(ready[1]) | pipe(go), 0);
  std::vector<pid_t> players;
  for (int i = 0; i < 2; ++i) {
    const pid_t pid = fork();
    if (pid == 0) {
      for (int fd : {ready[0][0], ready[1][0], ready[1 - i][1], go[1]}) close(fd);
      int code = 0;
      try {
        std::filesystem::current_path(dir);
        GatedBackend gated(ready[i][1], go[0], entries[i].name);
        Console game(gated);
        HIGHSCORE(game, entries[i].score);
        code = rowText(game.screen(), 1).starts_with("Congratulations! Rank 2") ? 0 : 4;
      } catch (...) {
        code = 3;
      }
      _exit(code);
    }
    players.push_back(pid);
  }
  for (int fd : {ready[0][1], ready[1][1], go[0]}) close(fd);
  char byte;
  bool bothReady = true;
  for (int i = 0; i < 2; ++i) {
    const bool isReady = read(ready[i][0], &byte, 1) == 1;
    EXPECT_TRUE(isReady) << "player " << i << " ended before the name prompt";
    bothReady = bothReady && isReady;
  }
  // Without both at the prompt, closing "go" alone releases a waiting player.
  if (bothReady) {
    EXPECT_EQ(write(go[1], "gg", 2), 2);
  }
  for (int fd : {ready[0][0], ready[1][0], go[1]}) close(fd);
  for (pid_t pid : players) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }

  std::vector<int> scores;
  std::vector<std::string> names;
  for (const ScoreEntry& entry : decodeTable(readBack())) {
    scores.push_back(entry.score);
    names.push_back(entry.name);
  }
  EXPECT_EQ(scores, (std::vector<int>{100, 70, 60, 50, 45, 40, 35, 30, 25, 20}));
  EXPECT_EQ(names[1], "Bob");
  EXPECT_EQ(names[2], "Ann");
  EXPECT_EQ(files(), std::vector<std::string>{"high.dat"});
}

}  // namespace
}  // namespace zk
