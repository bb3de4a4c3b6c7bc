// high.dat as something other than the player's own plain table, on both paths:
// showing it and recording into it. Each case runs in a child process that, when the
// tests run as root (as in CI), first becomes an unprivileged user, so the cases that
// turn on permissions really run.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "scores/screens.hpp"
#include "table_fixture.hpp"

namespace zk {
namespace {

struct User {
  uid_t uid;
  gid_t gid;
};

User unprivilegedUser() {
  if (geteuid() != 0) return {geteuid(), getegid()};
  const passwd* nobody = getpwnam("nobody");
  if (nobody == nullptr) throw std::runtime_error("no user nobody");
  return {nobody->pw_uid, nobody->pw_gid};
}

// Runs body in a child process as the user and returns the text it gave.
std::string asUser(const User& user, const std::function<std::string()>& body) {
  int out[2];
  if (pipe(out) != 0) return "no pipe";
  const pid_t pid = fork();
  if (pid == 0) {
    close(out[0]);
    alarm(10);  // a wait that never ends fails the case instead of hanging the tests
    std::string text;
    try {
      const bool dropped = geteuid() != 0 || (setgroups(0, nullptr) == 0 && setgid(user.gid) == 0 &&
                                              setuid(user.uid) == 0);
      text = dropped ? body() : "cannot become the user";
    } catch (...) {
      text = "ended by an exception";
    }
    const bool written = write(out[1], text.data(), text.size()) == ssize_t(text.size());
    _exit(written ? 0 : 1);
  }
  close(out[1]);
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(out[0]);
  waitpid(pid, nullptr, 0);
  return text;
}

std::string trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// "shown" with the table's first line, or the note left instead.
std::string showOutcome(const std::filesystem::path& dir) {
  MemoryBackend backend;
  Console con(backend);
  try {
    showTable(con, dir);
  } catch (const ScriptExhausted&) {
  }
  if (!rowText(con.screen(), 25).starts_with("Highscore")) return trimmed(rowText(con.screen(), 1));
  return "shown " + trimmed(rowText(con.screen(), 9));
}

// "kept", or the note on the prompt's row or below it.
std::string recordOutcome(const std::filesystem::path& dir) {
  MemoryBackend backend;
  Console con(backend);
  backend.keysAt(MemoryBackend::Ms(1), {'N', 'e', 'o', 13});
  recordScore(con, dir, 500);
  if (!rowText(con.screen(), 1).starts_with("Congratulations")) {
    return trimmed(rowText(con.screen(), 1));
  }
  const std::string note = trimmed(rowText(con.screen(), 3));
  return note.empty() ? "kept" : note;
}

const Bytes kBefore = tableWithJunk(kTen);
// kBefore with Neo's 500 entered first, as a recording writes it.
const Bytes kAfter = [] {
  Table table = completeTable(decodeTable(kBefore));
  insertEntry(table, 0, ScoreEntry{500, "Neo"});
  return toBytes(encodeTable(table));
}();

// One case's directory, owned by the user who plays in it.
struct Place {
  std::filesystem::path dir;
  User user;

  std::filesystem::path table() const { return tablePath(dir); }
  void own(const std::filesystem::path& path) const {
    if (geteuid() == 0) {
      ASSERT_EQ(lchown(path.c_str(), user.uid, user.gid), 0) << path;
    }
  }
  void lay(const std::filesystem::path& path, mode_t mode) const {
    writeBytes(path, kBefore);
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
    own(path);
  }
  void link(const std::filesystem::path& to) const {
    std::filesystem::create_symlink(to, table());
    own(table());
  }
};

// Which file a process finds by the name, how long it is and which table it holds.
std::string viewOf(const std::filesystem::path& file) {
  struct stat st;
  if (stat(file.c_str(), &st) != 0) return std::string("no file (") + std::strerror(errno) + ")";
  const Bytes bytes = readBytes(file);
  const char* holds = bytes == kAfter    ? "the new table"
                      : bytes == kBefore ? "the old one"
                                         : "neither";
  return "inode " + std::to_string(st.st_ino) + ", " + std::to_string(bytes.size()) + " bytes, " +
         holds;
}

std::string fileSystemType(const std::filesystem::path& file) {
  struct statfs fs;
  if (statfs(file.c_str(), &fs) != 0) return "unknown";
  char digits[16];
  const auto type = static_cast<unsigned long>(fs.f_type);
  return "0x" + std::string(digits, std::to_chars(digits, digits + sizeof digits, type, 16).ptr);
}

// For a kept entry the file does not show: a write that never reached the file looks
// the same to the player as to the test, while a view that differs by user (some
// network and user-space file systems) does not; the file system's type tells which.
std::string viewsOf(const Place& place, const std::filesystem::path& file) {
  return "the test sees " + viewOf(file) + "; the player sees " +
         asUser(place.user, [&] { return viewOf(file); }) + "; file system type " +
         fileSystemType(file);
}

mode_t modeOf(const std::filesystem::path& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

uid_t ownerOf(const std::filesystem::path& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 ? st.st_uid : uid_t(-1);
}

struct OddCase {
  const char* what;
  bool anotherUser;  // needs a file of another user, which only root can make
  std::function<void(const Place&)> lay;
  std::string shown;     // the show path's outcome
  std::string recorded;  // the recording path's outcome
  const char* data;      // where the table's bytes are, relative to the place; "": none
  std::function<void(const Place&)> stays;  // what must hold afterwards, on both paths
};

const std::string kShown = "shown  P100                   100";

const OddCase kCases[] = {
    {"FIFO", false,
     [](const Place& p) {
       ASSERT_EQ(mkfifo(p.table().c_str(), 0644), 0);
       p.own(p.table());
     },
     "Table not shown: not a file", "Score not kept: not a file", "",
     [](const Place& p) { EXPECT_TRUE(S_ISFIFO(modeOf(p.table()))); }},
    {"directory", false,
     [](const Place& p) {
       std::filesystem::create_directory(p.table());
       p.own(p.table());
     },
     "Table not shown: a directory", "Score not kept: a directory", "",
     [](const Place& p) { EXPECT_TRUE(std::filesystem::is_directory(p.table())); }},
    {"device through a link", false, [](const Place& p) { p.link("/dev/null"); },
     "Table not shown: not a file", "Score not kept: not a file", "",
     [](const Place& p) {
       EXPECT_TRUE(std::filesystem::is_symlink(p.table()));
       EXPECT_TRUE(S_ISCHR(modeOf("/dev/null")));
     }},
    {"link to a table", false,
     [](const Place& p) {
       std::filesystem::create_directory(p.dir / "shared");
       p.own(p.dir / "shared");
       p.lay(p.dir / "shared" / "high.dat", 0604);
       p.link("shared/high.dat");
     },
     kShown, "kept", "shared/high.dat",
     [](const Place& p) {
       EXPECT_EQ(std::filesystem::read_symlink(p.table()), "shared/high.dat");
       EXPECT_EQ(modeOf(p.dir / "shared" / "high.dat"), S_IFREG | 0604);
       EXPECT_EQ(ownerOf(p.dir / "shared" / "high.dat"), p.user.uid);
       EXPECT_EQ(std::distance(std::filesystem::directory_iterator(p.dir / "shared"), {}), 1);
     }},
    {"dangling link", false, [](const Place& p) { p.link("nowhere/high.dat"); },
     "Table not shown: a broken link", "Score not kept: a broken link", "",
     [](const Place& p) {
       EXPECT_TRUE(std::filesystem::is_symlink(p.table()));
       EXPECT_FALSE(std::filesystem::exists(p.dir / "nowhere"));
     }},
    {"read-only table", false, [](const Place& p) { p.lay(p.table(), 0444); }, kShown,
     "Score not kept: no permission", "high.dat",
     [](const Place& p) { EXPECT_EQ(modeOf(p.table()), S_IFREG | 0444); }},
    {"unreadable table", false, [](const Place& p) { p.lay(p.table(), 0200); },
     "Table not shown: no permission", "Score not kept: no permission", "high.dat",
     [](const Place& p) {
       EXPECT_EQ(modeOf(p.table()), S_IFREG | 0200);
       chmod(p.table().c_str(), 0600);  // for the test to read it back without root
     }},
    {"read-only directory", false,
     [](const Place& p) {
       p.lay(p.table(), 0644);
       ASSERT_EQ(chmod(p.dir.c_str(), 0555), 0);
     },
     kShown, "kept", "high.dat",
     [](const Place& p) {
       EXPECT_EQ(std::distance(std::filesystem::directory_iterator(p.dir), {}), 1);
     }},
    {"table with a second hard link", false,
     [](const Place& p) {
       std::filesystem::create_directory(p.dir / "shared");
       p.own(p.dir / "shared");
       p.lay(p.dir / "shared" / "high.dat", 0644);
       std::filesystem::create_hard_link(p.dir / "shared" / "high.dat", p.table());
     },
     kShown, "kept", "shared/high.dat",
     [](const Place& p) {
       EXPECT_TRUE(std::filesystem::equivalent(p.table(), p.dir / "shared" / "high.dat"));
     }},
    {"another user's table", true,
     [](const Place& p) {
       p.lay(p.table(), 0666);
       ASSERT_EQ(lchown(p.table().c_str(), 0, p.user.gid), 0);
     },
     kShown, "kept", "high.dat",
     [](const Place& p) {
       EXPECT_EQ(ownerOf(p.table()), 0u);
       EXPECT_EQ(modeOf(p.table()), S_IFREG | 0666);
       EXPECT_EQ(std::distance(std::filesystem::directory_iterator(p.dir), {}), 1);
     }},
};

TEST_F(TableDirTest, OddTablesOnBothPaths) {
  const User user = unprivilegedUser();
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown(dir.c_str(), user.uid, user.gid), 0);
  }
  // Every case plays there as the user: one who cannot reach it would fail them all.
  const std::string reach = asUser(user, [&] {
    const std::string why = unreachable(dir);
    return why.empty() ? "reached" : why;
  });
  ASSERT_EQ(reach, "reached") << "user " << user.uid << " cannot reach the scratch directory, "
                              << "so no case could show anything: let others search every "
                              << "directory above it, or set TMPDIR to one they can";
  int n = 0;
  for (const OddCase& c : kCases) {
    // Without root only the other user's file cannot be made.
    if (c.anotherUser && !root) continue;
    for (const bool recording : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (recording ? ", recording" : ", showing"));
      const Place place{dir / std::to_string(++n), user};
      std::filesystem::create_directory(place.dir);
      place.own(place.dir);
      c.lay(place);

      const std::string outcome = asUser(
          user, [&] { return recording ? recordOutcome(place.dir) : showOutcome(place.dir); });
      EXPECT_EQ(outcome, recording ? c.recorded : c.shown);
      c.stays(place);
      if (*c.data != '\0') {
        const Bytes after = readBytes(place.dir / c.data);
        // As the outcome says, even where it is not the one expected, so a refused
        // write is not reported as a lost one as well.
        if (recording && outcome == "kept") {
          // The whole file, so a failure shows its length and every record.
          EXPECT_EQ(after, kAfter) << viewsOf(place, place.dir / c.data);
        } else {
          EXPECT_EQ(after, kBefore);
        }
      }
      chmod(place.dir.c_str(), 0755);
    }
  }
}

}  // namespace
}  // namespace zk
