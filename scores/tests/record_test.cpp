// Recording a result: ranks and the file afterwards, the name prompt, and the notes
// left when the table cannot be used.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "scores/screens.hpp"
#include "table_fixture.hpp"

namespace zk {
namespace {

// Plays recordScore with scripted keys on a high.dat that the test lays down first or leaves out,
// then compares the file's bytes and the screen's rows with what the case expects. Key times count
// on the backend's clock, which is shared by the cases of a loop, so name keys are set just ahead
// of the current moment. LockedElsewhere takes the backend's place where the table is to be busy:
// it holds the lock from its construction and lets go during a sleep, so one thread plays both
// sides of the wait.
struct RecordTest : TableDirTest {
  // The name keys arrive after the prompt has discarded what was queued before.
  void typeName(std::initializer_list<int> keys) { backend.keysAt(later(), keys); }
  MemoryBackend::Ms later() const { return backend.elapsed() + MemoryBackend::Ms(1); }
};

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
    // A result outside the table gets no keys, because no prompt may appear for it.
    if (c.rank != 0) typeName({'N', 'e', 'o', 13});
    recordScore(con, dir, c.score);

    if (c.rank == 0) {
      EXPECT_EQ(readBack(), before);
      EXPECT_EQ(row(1), std::string(40, ' '));
      continue;
    }
    // The 24 columns leave two for the rank after the 22 of the text, so a rank below 10 is
    // followed by one blank.
    EXPECT_EQ(row(1, 1, 24),
              "Congratulations! Rank " + std::to_string(c.rank) + (c.rank < 10 ? " " : ""));
    EXPECT_EQ(row(2, 1, 15), "Enter Name:Neo ");
    Table expected;
    for (std::size_t k = 0; k < kTableRecords; ++k) {
      const int s = c.after[k];
      // Ranks count from 1 and k from 0. A 45 that equals the third score gets rank 4, so Neo
      // stands at k = 3 and the older P45 stays at k = 2.
      const bool isNew = static_cast<int>(k) == c.rank - 1;
      expected[k] = {s, isNew ? "Neo" : s == 0 ? "<none>" : "P" + std::to_string(s)};
    }
    EXPECT_EQ(readBack(), toBytes(encodeTable(expected)));
    // The temporary used for the replacement must be gone too.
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
    // These end with Enter, so if the prompt did not discard them the name would be "queued".
    backend.keys({'q', 'u', 'e', 'u', 'e', 'd', 13});
    // Taken once, so that the keys share one moment and keep their order.
    const MemoryBackend::Ms at = later();
    for (int key : c.keys) backend.keysAt(at, {key});
    recordScore(con, dir, 7);

    EXPECT_EQ(decodeTable(readBack())[0], (ScoreEntry{7, c.name}));
    // The 31 columns are the 11 of the prompt and 20 for the name. They show the name as kept, not
    // as typed: after " Jo xy" only "Jo" is left there.
    EXPECT_EQ(row(2, 1, 31), ("Enter Name:" + c.name + std::string(20, ' ')).substr(0, 31));
    // Input beyond the name, such as the eleven letters after the cut, must be used up and not
    // reach whatever reads keys next.
    EXPECT_EQ(backend.queuedKeys(), 0u);
  }
}

TEST_F(RecordTest, WithoutATableNothingIsCreated) {
  // No keys are scripted, so the note has to come without asking for a name.
  recordScore(con, dir, 50);
  EXPECT_EQ(row(1, 1, 31), "No high.dat: score not kept    ");
  EXPECT_TRUE(files().empty());
}

// The lock is held elsewhere (a second open of the file, which conflicts as another
// process would): the wait goes through the console's clock, says so on the field,
// and the entry is written once the lock comes free within half a minute.
class LockedElsewhere : public MemoryBackend {
 public:
  // The table must exist by now, since open does not create it here. The lock lasts until this
  // descriptor is closed.
  LockedElsewhere(const std::filesystem::path& table, Ms freedAfter)
      : lock_(open(table.c_str(), O_RDONLY | O_CLOEXEC)), freedAfter_(freedAfter) {
    flock(lock_, LOCK_EX);
  }
  ~LockedElsewhere() override { release(); }
  void sleepUntil(Clock::time_point deadline) override {
    // The base class sleeps first, so the check below sees the time after the sleep: the lock
    // comes free at the end of the first sleep that reaches freedAfter_.
    MemoryBackend::sleepUntil(deadline);
    ++waits_;
    if (elapsed() >= freedAfter_) release();
  }
  void present(const Screen& screen) override {
    MemoryBackend::present(screen);
    // Overwritten until the first sleep, so it ends as row 3 of the last screen presented before
    // the waiting began.
    if (waits_ == 0) noteWhileWaiting_ = rowText(screen, 3);
  }
  int waits() const { return waits_; }
  const std::string& noteWhileWaiting() const { return noteWhileWaiting_; }

 private:
  // Called after every sleep past freedAfter_ and again by the destructor. The -1 keeps later
  // calls from closing a descriptor number that may by then belong to another file.
  void release() {
    if (lock_ >= 0) close(lock_);
    lock_ = -1;
  }
  int lock_;
  Ms freedAfter_;
  int waits_ = 0;
  std::string noteWhileWaiting_;
};

TEST_F(RecordTest, ALockHeldElsewhereIsWaitedForHalfAMinuteOrUntilEsc) {
  using Ms = MemoryBackend::Ms;
  const struct {
    const char* what;
    Ms freedAfter;
    Ms escAt;  // 0: never pressed
    bool kept;
    Ms endsBefore;
  } cases[] = {
      {"freed after 5 s", Ms(5000), Ms(0), true, Ms(5100)},
      {"freed after 29 s", Ms(29'000), Ms(0), true, Ms(29'100)},
      {"never freed", Ms(600'000), Ms(0), false, Ms(30'100)},
      {"Esc after 3 s", Ms(600'000), Ms(3000), false, Ms(3100)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes before = tableWithJunk(kTen);
    writeTable(before);
    // Built after writeTable, because it opens the file, and anew for each case, so that the times
    // below count from the start of that case.
    LockedElsewhere locked(table(), c.freedAfter);
    Console game(locked);
    locked.keysAt(Ms(1), {'N', 'e', 'o', 13});
    // Keys other than Esc during the wait must neither end it nor get into the name, and must not
    // stay queued.
    locked.keysAt(Ms(2000), {'x', 0, 72});
    if (c.escAt.count() != 0) locked.keysAt(c.escAt, {27});
    recordScore(game, dir, 500);
    EXPECT_GT(locked.waits(), 10) << "short sleeps between tries";
    EXPECT_EQ(locked.noteWhileWaiting(), "Table in use: Esc gives up" + std::string(14, ' '));
    // With the lower bounds below this leaves a window of 100 ms: Esc at 3 s must end the wait
    // from 3000 up to 3100 ms, and a lock never freed must end it from 30000 up to 30100 ms.
    EXPECT_LT(locked.elapsed(), c.endsBefore);
    EXPECT_EQ(locked.queuedKeys(), 0u);
    if (c.kept) {
      EXPECT_EQ(decodeTable(readBack())[0], (ScoreEntry{500, "Neo"}));
      // The waiting note is wiped once the entry is written.
      EXPECT_EQ(rowText(game.screen(), 3), std::string(40, ' '));
      EXPECT_GE(locked.elapsed(), c.freedAfter);
    } else {
      EXPECT_EQ(readBack(), before);
      EXPECT_EQ(rowText(game.screen(), 3), "Score not kept: table busy" + std::string(14, ' '));
      EXPECT_GE(locked.elapsed(), c.escAt.count() != 0 ? c.escAt : Ms(30'000));
    }
  }
}

// A second hard link sends the write in place, where the old bytes beyond the new
// table must go, and a short table must grow to ten records.
TEST_F(RecordTest, TheTableWrittenInPlaceIsTenRecordsWhateverItsLength) {
  const Bytes ten = tableWithJunk(kTen);
  const struct {
    const char* what;
    Bytes before;
  } cases[] = {
      {"longer",
       [&] {
         Bytes longer = ten;
         // Ten records of 24 bytes and 60 more make 300 bytes, which must shrink to 240.
         longer.insert(longer.end(), 60, 0xAA);
         return longer;
       }()},
      {"exactly ten records", ten},
      {"three records", Bytes(ten.begin(), ten.begin() + 3 * kRecordBytes)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeTable(c.before);
    const std::filesystem::path link = dir / "link";
    std::filesystem::create_hard_link(table(), link);
    con.clrscr();
    typeName({'N', 'e', 'o', 13});
    recordScore(con, dir, 500);

    const Bytes after = readBack();
    EXPECT_EQ(after.size(), kTableBytes);
    EXPECT_EQ(decodeTable(after)[0], (ScoreEntry{500, "Neo"}));
    // Both names must still lead to one file. Had a new file taken the table's name, the link
    // would hold the old bytes.
    EXPECT_EQ(readBytes(link), after);
    // The next case makes its link under the same name, which fails while this one exists.
    std::filesystem::remove(link);
  }
}

TEST_F(RecordTest, TheReplacedTableKeepsItsPermissions) {
  writeTable(toBytes(encodeTable(freshTable())));
  // chmod is not subject to the creation mask, so the table surely has 0640 before the recording,
  // whatever mask the tests run under.
  chmod(table().c_str(), 0640);
  typeName({'N', 'e', 'o', 13});
  recordScore(con, dir, 5);
  EXPECT_EQ(std::filesystem::status(table()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read);
}

}  // namespace
}  // namespace zk
