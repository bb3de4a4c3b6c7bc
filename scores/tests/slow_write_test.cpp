// Two games finishing together while the first one's write is slow: the second waits
// for the lock, saying so, through the first one's replace of the file it waits on,
// and both keep their entries.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "call_seam.hpp"
#include "scores/screens.hpp"
#include "scores/table_file.hpp"
#include "table_fixture.hpp"

namespace zk {
namespace {

// Lets the slow game's write go on at the first wait for the lock, when the note is
// on the screen. Its waits take real time, since the other game is a real process.
class WaitsForTheSlowGame : public MemoryBackend {
 public:
  explicit WaitsForTheSlowGame(int go) : go_(go) {}
  void sleepUntil(Clock::time_point deadline) override {
    if (waits_++ == 0) {
      noteWhileWaiting_ = rowText(presented(), 3);
      if (write(go_, "g", 1) != 1) throw std::runtime_error("pipe");
    }
    std::this_thread::sleep_for(deadline - now());
    MemoryBackend::sleepUntil(deadline);
  }
  int waits() const { return waits_; }
  const std::string& noteWhileWaiting() const { return noteWhileWaiting_; }

 private:
  int go_;
  int waits_ = 0;
  std::string noteWhileWaiting_;
};

TEST_F(TableDirTest, AGameWaitsForAnotherOnesSlowWriteAndBothKeepTheirEntries) {
  writeTable(tableWithJunk(kTen));
  int ready[2];
  int go[2];
  ASSERT_EQ(pipe(ready) | pipe(go), 0);
  const pid_t slow = fork();
  if (slow == 0) {
    close(ready[0]);
    close(go[1]);
    // Holding the lock, its temporary written, until the other game waits.
    callsMade.clear();
    callFault = [&](TableCall call, int nth) {
      char byte = 0;
      if (call == TableCall::Sync && nth == 1) {
        if (write(ready[1], "r", 1) != 1 || read(go[0], &byte, 1) < 0) _exit(3);
      }
      return 0;
    };
    _exit(recordEntry(dir, ScoreEntry{60, "Ann"}, [] { return false; }).error == 0 ? 0 : 4);
  }
  close(ready[1]);
  close(go[0]);
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the slow game ended before its write";

  WaitsForTheSlowGame backend(go[1]);
  Console game(backend);
  backend.keysAt(MemoryBackend::Ms(1), {'N', 'e', 'o', 13});
  recordScore(game, dir, 500);
  close(go[1]);  // lets the slow game go on even where no wait came
  close(ready[0]);
  int status = 0;
  waitpid(slow, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

  EXPECT_GT(backend.waits(), 0);
  EXPECT_EQ(backend.noteWhileWaiting(), "Table in use: Esc gives up" + std::string(14, ' '));
  EXPECT_EQ(rowText(game.screen(), 3), std::string(40, ' '));
  const std::vector<ScoreEntry> entries = decodeTable(readBack());
  ASSERT_EQ(entries.size(), 10u);
  EXPECT_EQ(entries[0], (ScoreEntry{500, "Neo"}));
  EXPECT_EQ(entries[1], (ScoreEntry{100, "P100"}));
  EXPECT_EQ(entries[2], (ScoreEntry{60, "Ann"}));
  EXPECT_EQ(files(), std::vector<std::string>{"high.dat"});
}

}  // namespace
}  // namespace zk
