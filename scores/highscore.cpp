// HIGHSCORE, its recording path and the notes a failed table operation leaves on the
// field. The rank is found in memory and the file is written only once the name is
// typed, in one replace (or in place, where a replace could not keep the table as it
// was), so a game that ends at the prompt leaves the table exactly as it was. The table is opened
// for writing before the name is asked for, so a table the player may not change is refused at
// once, and read again under a lock just before the replace, so two games finishing together both
// keep their entries. The lock is waited for through the console's wait, for about two seconds at
// most, so signals end the program meanwhile. Notes are at most 30 columns, so they never run past
// the field into the gap or the panel.
#include "scores/highscore.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "console/routines.hpp"
#include "scores/screens.hpp"
#include "scores/table_file.hpp"

namespace zk {
namespace {

constexpr std::string_view kNoTable = "No high.dat: score not kept";
constexpr std::string_view kOutscored = "Outscored meanwhile: not kept";

constexpr auto kLockPatience = std::chrono::seconds(2);
constexpr auto kLockRetry = std::chrono::milliseconds(50);

LockWait lockWait(Console& con) {
  const auto giveUp = con.now() + kLockPatience;
  return [&con, giveUp] {
    const auto now = con.now();
    if (now >= giveUp) return false;
    con.sleepUntil(std::min(now + kLockRetry, giveUp));
    return true;
  };
}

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
  const RecordOutcome outcome = place.record(entry, lockWait(con));
  if (outcome.error != 0) {
    noteFailure(con, outcome.error);
  } else if (outcome.slot >= kTableRecords) {
    showNote(con, kOutscored);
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
