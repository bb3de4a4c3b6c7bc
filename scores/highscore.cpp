// HIGHSCORE, its recording path and the notes a failed table operation leaves on the
// field. The rank is found in memory and the file is written only once the name is
// typed, in one replace (or in place, where a replace could not keep the table as it
// was), so a game that ends at the prompt leaves the table exactly as it was. The table is opened
// for writing before the name is asked for, so a table the player may not change is refused at
// once, and read again under a lock just before the replace, so two games finishing together both
// keep their entries. The lock is waited for through the console's wait, for half a minute at
// most (longer than any write of another game takes, even on a slow disk), so signals end the
// program meanwhile; a note says so and Esc gives up. Notes are at most 30 columns, so they never
// run past the field into the gap or the panel, and "Score not kept" only ever stands beside a
// file that holds the old table.
#include "scores/highscore.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>

#include "console/keys.hpp"
#include "console/routines.hpp"
#include "scores/screens.hpp"
#include "scores/table_file.hpp"

namespace zk {
namespace {

constexpr std::string_view kNoTable = "No high.dat: score not kept";
constexpr std::string_view kOutscored = "Outscored meanwhile: not kept";
constexpr std::string_view kWaiting = "Table in use: Esc gives up";
constexpr std::string_view kDamaged = "Table damaged: write cut short";
constexpr std::string_view kNotFlushed = "Score kept, not flushed";
constexpr std::string_view kNotTrimmed = "Score kept, file not trimmed";

constexpr auto kLockPatience = std::chrono::seconds(30);
constexpr auto kLockRetry = std::chrono::milliseconds(50);

// The wait for a lock another process holds: the note at the cursor on the first
// try, a short sleep between tries, and no more tries after Esc or half a minute.
// Other keys typed meanwhile are dropped, as the prompt drops them too.
class LockWaiter {
 public:
  explicit LockWaiter(Console& con) : con_(con), giveUp_(con.now() + kLockPatience) {}

  bool operator()() {
    if (!noted_) showNote(con_, kWaiting);
    noted_ = true;
    while (con_.kbhit()) {
      const std::uint8_t key = con_.getch();
      if (key == kEsc) return false;
      if (key == kExtended) con_.getch();
    }
    const auto now = con_.now();
    if (now >= giveUp_) return false;
    con_.sleepUntil(std::min(now + kLockRetry, giveUp_));
    return true;
  }

  // The note blanked again, the cursor where it began, for what follows.
  void clearNote() {
    if (noted_) con_.cprintf("\r%s\r", std::string(kWaiting.size(), ' '));
  }

 private:
  Console& con_;
  Backend::Clock::time_point giveUp_;
  bool noted_ = false;
};

// A few words for an errno or a code of table_open.hpp, in at most `room` columns.
std::string reasonOf(int error, std::size_t room) {
  switch (error) {
    case EACCES:
    case EPERM:
      return "no permission";
    case EISDIR:
      return "a directory";
    case ENOSPC:
    case EDQUOT:
      return "disk full";
    case EROFS:
      return "read-only";
    case EIO:
      return "I/O error";
    case EEXIST:
      return "name taken";
    case ENOENT:
      return "no such file";
    case kNotAFile:
    case ENXIO:
    case ENODEV:
      return "not a file";
    case kBrokenLink:
      return "a broken link";
    case ELOOP:
      return "a link loop";
    case EWOULDBLOCK:
      return "table busy";
    case EFBIG:
      return "file too big";
    case ENAMETOOLONG:
      return "name too long";
    case EMFILE:
    case ENFILE:
      return "out of files";
    case ENOMEM:
      return "out of memory";
    case ENOLCK:
      return "no locks";
    case EBUSY:
    case ETXTBSY:
      return "file in use";
    case EXDEV:
      return "across mounts";
    case EBADF:
      return "bad handle";
    case EINTR:
      return "interrupted";
    case ETIMEDOUT:
      return "timed out";
    case ESTALE:
      return "stale handle";
    case EOPNOTSUPP:
      return "unsupported";
    default: {
      // The system's description, unless it is only a number ("Unknown error 41") or
      // would be cut off.
      std::string words = std::strerror(error);
      if (words.size() > room || words.find_first_of("0123456789") != std::string::npos) {
        return "system error";
      }
      words[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(words[0])));
      return words;
    }
  }
}

void noteFailure(Console& con, int error) {
  if (error == ENOENT) {
    showNote(con, kNoTable);
  } else if (error == kTableDamaged) {
    showNote(con, kDamaged);
  } else {
    showNote(con, failureNote("Score not kept: ", error));
  }
}

std::string askName(Console& con, int slot) {
  con.discardKeys();
  con.cprintf("Congratulations! Rank %d\r\n", slot + 1);
  con.cprintf("Enter Name:");
  std::string name = con.cscanf(kNameChars);
  con.cprintf("\r\n");
  con.discardKeys();
  return name;
}

}  // namespace

std::string failureNote(std::string_view lead, int error) {
  return std::string(lead) + reasonOf(error, kNoteColumns - lead.size());
}

void showNote(Console& con, std::string_view text) {
  con.cprintf("%s", text.substr(0, kNoteColumns));
}

void recordScore(Console& con, const TablePlace& place, int score) {
  const TableRead before = place.read(TableAccess::Update);
  if (before.error != 0) {
    noteFailure(con, before.error);
    return;
  }
  const int slot = findSlot(completeTable(before.entries), score);
  if (slot >= kTableRecords) return;

  const ScoreEntry entry{score, askName(con, slot)};
  LockWaiter waiter(con);
  const RecordOutcome outcome = place.record(entry, std::ref(waiter));
  waiter.clearNote();
  if (outcome.error != 0) {
    noteFailure(con, outcome.error);
  } else if (outcome.slot >= kTableRecords) {
    showNote(con, kOutscored);
  } else if (outcome.unsure == Unsure::Flush) {
    showNote(con, kNotFlushed);
  } else if (outcome.unsure == Unsure::Trim) {
    showNote(con, kNotTrimmed);
  }
}

void HIGHSCORE(Console& con, int score, const TablePlace& place) {
  FIELDCOLOURS(con);
  con.gotoxy(1, 1);
  if (score > 0) {
    recordScore(con, place, score);
  } else if (score < 0) {
    showTable(con, place);
  }
}

}  // namespace zk
