// Recording while one system call of the write fails, on both paths (the replace, and
// in place where the table has a second hard link): the note on the field against
// what the file then holds, the temporary file given up only where the directory
// refuses one, interrupted calls made again, and a write cut short undone.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "call_seam.hpp"
#include "scores/screens.hpp"
#include "table_fixture.hpp"

namespace zk {
namespace {

// Lowers the file size limit for a while, the limit's signal ignored meanwhile as the
// game ignores it.
class SmallFileLimit {
 public:
  // Only saves the limit and ignores the signal; nothing is smaller until lower is called. With
  // SIGXFSZ at its default, a write past the limit would end the test program instead of failing
  // with EFBIG.
  SmallFileLimit() {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = signal(SIGXFSZ, SIG_IGN);
  }
  ~SmallFileLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previous_);
  }
  SmallFileLimit(const SmallFileLimit&) = delete;
  SmallFileLimit& operator=(const SmallFileLimit&) = delete;

  // Only the soft limit goes down. The hard one stays as it was, so the destructor may raise the
  // soft limit again without privilege.
  void lower(rlim_t bytes) const {
    const rlimit small{bytes, saved_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &small);
  }

 private:
  rlimit saved_{};
  sighandler_t previous_ = SIG_DFL;
};

// Neither is a file part new and part old, as a cut write leaves it when the old bytes cannot be
// put back.
enum class Holds { Old, New, Neither };

struct FaultCase {
  const char* what;
  CallFault fault;
  std::string note;  // on the row below the prompt; "" when nothing is said
  Holds holds;
};

struct CallFaultTest : TableDirTest {
  Bytes before = tableWithJunk(kTen);
  // Worked out from before, which must therefore be declared first. It is set once for each test,
  // so a test that later lengthens before still compares with the table of the original bytes.
  Bytes after = [this] {
    Table table = completeTable(decodeTable(before));
    insertEntry(table, 0, ScoreEntry{500, "Neo"});
    return toBytes(encodeTable(table));
  }();

  // The fault and the counts are globals of the seam, so they are emptied here lest they reach the
  // next test.
  void TearDown() override {
    callFault = nullptr;
    callsMade.clear();
    TableDirTest::TearDown();
  }

  // Records 500 for Neo with the fault, returning the note it left.
  std::string record(const CallFault& fault) {
    con.clrscr();
    // The keys come 1 ms from now rather than at once, because keys already waiting are discarded
    // before the name prompt.
    backend.keysAt(backend.elapsed() + MemoryBackend::Ms(1), {'N', 'e', 'o', 13});
    // Counts start over here, so the nth call in a fault is the nth within this one recording.
    // They are left standing afterwards for the test to look at.
    callsMade.clear();
    callFault = fault;
    recordScore(con, dir, 500);
    callFault = nullptr;
    std::string note = row(3);
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row is
    // erased and the note is "".
    note.erase(note.find_last_not_of(' ') + 1);
    return note;
  }

  void expectHolds(Holds holds, std::size_t length = kTableBytes) {
    const Bytes now = readBack();
    if (holds == Holds::Old) {
      EXPECT_EQ(now, before);
    } else if (holds == Holds::New) {
      // Must stop here on a wrong size: the next line takes the first kTableBytes bytes, which a
      // shorter file does not have.
      ASSERT_EQ(now.size(), length);
      EXPECT_EQ(Bytes(now.begin(), now.begin() + kTableBytes), after);
    } else {
      EXPECT_NE(now, before);
      EXPECT_NE(now, after);
    }
  }

  void runCases(const std::vector<FaultCase>& cases, bool inPlace) {
    for (const FaultCase& c : cases) {
      SCOPED_TRACE(c.what);
      writeTable(before);
      // A second hard link is what sends the recording down the in-place path, since a rename
      // would part the two names.
      if (inPlace) std::filesystem::create_hard_link(table(), dir / "link");
      EXPECT_EQ(record(c.fault), c.note);
      expectHolds(c.holds);
      const std::vector<std::string> left = inPlace ? std::vector<std::string>{"high.dat", "link"}
                                                    : std::vector<std::string>{"high.dat"};
      // The full listing also shows that no temporary file was left behind.
      EXPECT_EQ(files(), left);
      // Removed so that the next case can make the link again; create_hard_link throws where the
      // name exists.
      if (inPlace) std::filesystem::remove(dir / "link");
    }
  }
};

TEST_F(CallFaultTest, TheReplaceGivesUpItsTemporaryOnlyWhereTheDirectoryRefusesOne) {
  using C = TableCall;
  // The errno decides as much as the call: Chmod with EPERM still gets the score in, with EIO it
  // does not. A fault hits one call only, so after EOPNOTSUPP the second way of making a temporary
  // goes ahead. The status case lets two fstat calls pass and fails the third. A failed directory
  // flush comes after the rename, so the new table is already there.
  runCases(
      {
          {"no new file allowed", failing(C::MakeTemporary, EACCES), "", Holds::New},
          {"not permitted", failing(C::MakeTemporary, EPERM), "", Holds::New},
          {"read-only file system", failing(C::MakeTemporary, EROFS), "", Holds::New},
          {"group and mode refused", failing(C::Chmod, EPERM), "", Holds::New},
          {"no unnamed files", failing(C::MakeTemporary, EOPNOTSUPP), "", Holds::New},
          {"I/O error making it", failing(C::MakeTemporary, EIO), "Score not kept: I/O error",
           Holds::Old},
          {"no inode left", failing(C::MakeTemporary, ENOSPC), "Score not kept: disk full",
           Holds::Old},
          {"out of descriptors", failing(C::MakeTemporary, EMFILE), "Score not kept: out of files",
           Holds::Old},
          {"naming it", failing(C::NameTemporary, EIO), "Score not kept: I/O error", Holds::Old},
          {"its status", failing(C::Status, EIO, 3), "Score not kept: I/O error", Holds::Old},
          {"its mode", failing(C::Chmod, EIO), "Score not kept: I/O error", Holds::Old},
          {"filling it", failing(C::Write, EDQUOT), "Score not kept: disk full", Holds::Old},
          {"flushing it", failing(C::Sync, EIO), "Score not kept: I/O error", Holds::Old},
          {"the rename", failing(C::Rename, EIO), "Score not kept: I/O error", Holds::Old},
          {"a mount point", failing(C::Rename, EBUSY), "Score not kept: file in use", Holds::Old},
          {"across mounts", failing(C::Rename, EXDEV), "Score not kept: across mounts", Holds::Old},
          {"no locks", failing(C::Lock, ENOLCK), "Score not kept: no locks", Holds::Old},
          {"the directory's flush", failing(C::SyncDirectory, EIO), "Score kept, not flushed",
           Holds::New},
          {"a directory that cannot be flushed", failing(C::SyncDirectory, EINVAL), "", Holds::New},
      },
      false);
}

TEST_F(CallFaultTest, InPlaceTheNoteSaysWhatTheFileHolds) {
  using C = TableCall;
  // A failed write changes nothing, while a failed flush comes after the bytes are in the file,
  // hence Old for one and New for the other. The first read passes, so the prompt is reached, and
  // the second fails before anything is written.
  runCases(
      {
          {"the write", failing(C::Write, EIO), "Score not kept: I/O error", Holds::Old},
          {"the flush", failing(C::Sync, EIO), "Score kept, not flushed", Holds::New},
          {"the flush, disk full", failing(C::Sync, ENOSPC), "Score kept, not flushed", Holds::New},
          {"the lock", failing(C::Lock, ENOLCK), "Score not kept: no locks", Holds::Old},
          {"reading it again", failing(C::Read, EIO, 2), "Score not kept: I/O error", Holds::Old},
      },
      true);
}

TEST_F(CallFaultTest, ALongerTableNotCutIsStillKept) {
  before.insert(before.end(), 60, 0xAA);
  writeTable(before);
  std::filesystem::create_hard_link(table(), dir / "link");
  EXPECT_EQ(record(failing(TableCall::Truncate, EIO)), "Score kept, file not trimmed");
  // The 60 extra bytes stay behind the new table, so only its first kTableBytes are compared with
  // after.
  expectHolds(Holds::New, kTableBytes + 60);
  EXPECT_EQ(decodeTable(readBack())[0], (ScoreEntry{500, "Neo"}));
}

TEST_F(CallFaultTest, EveryInterruptedCallIsMadeAgain) {
  using C = TableCall;
  const struct {
    TableCall call;
    bool inPlace;
  } cases[] = {
      {C::Open, false},   {C::Lock, false},          {C::Read, false},
      {C::Status, false}, {C::MakeTemporary, false}, {C::NameTemporary, false},
      {C::Chmod, false},  {C::Write, false},         {C::Sync, false},
      {C::Rename, false}, {C::SyncDirectory, false}, {C::Write, true},
      {C::Sync, true},    {C::Truncate, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.call)) + (c.inPlace ? " in place" : ""));
    Bytes longer = before;
    longer.push_back(0xAA);  // so that in place the old end is cut
    writeTable(longer);
    if (c.inPlace) std::filesystem::create_hard_link(table(), dir / "link");
    EXPECT_EQ(record(failing(c.call, EINTR)), "");
    // At least 2, the interrupted call and its repeat; some kinds are made more often anyway, as
    // fstat is when a table is replaced.
    EXPECT_GE(callsMade[c.call], 2);
    // The default length also proves the extra byte is gone.
    expectHolds(Holds::New);
    if (c.inPlace) std::filesystem::remove(dir / "link");
  }
}

TEST_F(CallFaultTest, AFileSizeLimitBelowTheTableIsRefusedBeforeAnythingIsWritten) {
  for (const bool inPlace : {false, true}) {
    SCOPED_TRACE(inPlace ? "in place" : "replace");
    writeTable(before);
    if (inPlace) std::filesystem::create_hard_link(table(), dir / "link");
    // Made anew in each round, so the limit is back to normal before the next writeTable.
    const SmallFileLimit limit;
    // One byte too few is the largest limit that must still be refused.
    limit.lower(kTableBytes - 1);
    // An empty fault lets each call go ahead, yet the seam still counts them.
    EXPECT_EQ(record(nullptr), "Score not kept: file too big");
    EXPECT_EQ(callsMade[TableCall::Write], 0);
    EXPECT_EQ(callsMade[TableCall::MakeTemporary], 0);
    expectHolds(Holds::Old);
    if (inPlace) std::filesystem::remove(dir / "link");
  }
}

// The limit lowered once the check has passed, as another program could: the write in
// place is cut at 100 bytes and the old ones go back, unless that fails too.
TEST_F(CallFaultTest, AWriteInPlaceCutShortIsUndone) {
  const struct {
    const char* what;
    int restoreError;
    std::string note;
    Holds holds;
  } cases[] = {
      {"undone", 0, "Score not kept: file too big", Holds::Old},
      {"not even undone", EIO, "Table damaged: write cut short", Holds::Neither},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeTable(before);
    std::filesystem::create_hard_link(table(), dir / "link");
    const SmallFileLimit limit;
    // The limit drops just before the first write, past the earlier check. That write stores 100
    // bytes, the second finds no room at offset 100, and the third puts the old 100 back, which
    // fits the limit. With EIO at the third, 100 new bytes stay in front of old ones. The captured
    // locals outlive the fault, as record clears it before returning.
    EXPECT_EQ(record([&](TableCall call, int nth) {
                if (call != TableCall::Write) return 0;
                if (nth == 1) limit.lower(100);
                return nth == 3 ? c.restoreError : 0;
              }),
              c.note);
    EXPECT_EQ(callsMade[TableCall::Write], 3) << "the cut write, its refused rest, the old bytes";
    expectHolds(c.holds);
    std::filesystem::remove(dir / "link");
  }
}

}  // namespace
}  // namespace zk
