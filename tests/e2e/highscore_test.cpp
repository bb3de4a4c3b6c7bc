// A result entering the high-score table through the real program: a game that eats
// one food at speed 1 (one point), the name prompt on the field, and high.dat on disk
// afterwards. Killed at the prompt, the program leaves the table exactly as it was;
// given a name, it keeps the entry at its rank and "Highscore" shows it. A table
// locked by another process, or something other than a file named high.dat, never
// holds the program; nor does a file size limit, whether the table's write meets it
// or its signal comes from someone else.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>
#include <vector>

#include "game_session.hpp"
#include "terminal_found.hpp"

namespace zk::e2e {
namespace {

// One point ties with "Cy" and ranks below it, so it takes rank 4; two name fields
// carry stale bytes after their terminators, which only a rewrite would clear.
const std::vector<TableRecord> kBefore = {
    {9, "Ada"}, {4, "Bo"},  {1, std::string("Cy\0stale bytes", 14)},
    {0, "Di"},  {0, "Ed"},  {0, std::string("Flo\0\xff\xfe\x01", 7)},
    {0, "Gus"}, {0, "Hal"}, {-2, "Ivy"},
    {-3, "Jo"}};

const std::vector<TableRecord> kAfter = {{9, "Ada"}, {4, "Bo"},  {1, "Cy"},  {1, "Zed"},
                                         {0, "Di"},  {0, "Ed"},  {0, "Flo"}, {0, "Gus"},
                                         {0, "Hal"}, {-2, "Ivy"}};

std::vector<std::string> leftovers(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& item : std::filesystem::directory_iterator(dir)) {
    const std::string name = item.path().filename().string();
    if (name.starts_with("high.dat.")) {
      names.push_back(name);
    }
  }
  return names;
}

// Files created, written, renamed in or removed from a directory from now on. The
// kernel queues each change as the call makes it, so what a program did before it
// showed something is all there once that shows.
class DirectoryChanges {
 public:
  explicit DirectoryChanges(const std::filesystem::path& dir)
      : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ >= 0 &&
        inotify_add_watch(fd_, dir.c_str(), IN_CREATE | IN_MODIFY | IN_MOVED_TO | IN_DELETE) < 0) {
      close(fd_);
      fd_ = -1;
    }
    if (fd_ < 0) throw BrokenPremise("cannot watch the test's directory");
  }
  ~DirectoryChanges() { close(fd_); }
  DirectoryChanges(const DirectoryChanges&) = delete;
  DirectoryChanges& operator=(const DirectoryChanges&) = delete;

  // The names of the files changed since the last call.
  std::vector<std::string> names() const {
    std::vector<std::string> changed;
    alignas(inotify_event) std::array<char, 4096> buffer{};
    ssize_t n = 0;
    while ((n = read(fd_, buffer.data(), buffer.size())) > 0) {
      for (ssize_t at = 0; at < n;) {
        inotify_event event{};
        std::memcpy(&event, buffer.data() + at, sizeof event);
        const char* name = buffer.data() + at + sizeof event;
        changed.emplace_back(event.len > 0 ? name : "the directory itself");
        at += static_cast<ssize_t>(sizeof event + event.len);
      }
    }
    return changed;
  }

 private:
  int fd_;
};

std::string tableLine(const TableRecord& entry) {
  std::string name = entry.name;
  name.resize(20, ' ');
  std::string score = std::to_string(entry.score);
  score.insert(0, 5 - score.size(), ' ');
  return " " + name + " " + score + "   ";
}

class HighScore : public GameTest {
 protected:
  void SetUp() override { writeTable(kBefore); }

  // A one-point game ended with Esc, up to the name prompt at rank 4.
  void reachNamePrompt() {
    start();
    playToNamePrompt();
    await([&] { return consoleText(1, 1, 24) == "Congratulations! Rank 4 "; },
          "the congratulation at rank 4");
  }
};

TEST_F(HighScore, KilledAtThePromptLeavesTheTableAsItWas) {
  reachNamePrompt();
  const std::pair<int, int> promptCells[] = {{1, 1}, {23, 1}, {1, 2}, {11, 2}};
  for (const auto& [col, row] : promptCells) {
    EXPECT_EQ(console().glyph(col, row).fg, kYellow) << col << "," << row;
    EXPECT_EQ(console().glyph(col, row).bg, kBlue) << col << "," << row;
  }
  Session& s = *session_;
  s.send("Ze");
  ASSERT_TRUE(s.waitFor([&] { return consoleText(1, 2, 13) == "Enter Name:Ze"; })) << dump();

  s.signal(SIGKILL);
  EXPECT_EQ(s.waitExit(), ExitStatus::killedBy(SIGKILL));
  EXPECT_EQ(tableOnDisk(), tableBytes(kBefore));
  EXPECT_TRUE(leftovers(dir_).empty()) << leftovers(dir_).front();
}

TEST_F(HighScore, ATypedNameIsKeptAtItsRankAndShown) {
  reachNamePrompt();
  Session& s = *session_;
  s.send("Zed\r");
  ASSERT_TRUE(s.waitFor([&] { return menuShown(); })) << dump();
  EXPECT_EQ(tableOnDisk(), tableBytes(kAfter));
  EXPECT_TRUE(leftovers(dir_).empty()) << leftovers(dir_).front();
  EXPECT_EQ(consoleText(1, 2, 15), "Enter Name:Zed ") << "the prompt stays with the menu\n"
                                                      << dump();

  chooseMenuLine(s, 5);
  ASSERT_TRUE(s.waitFor([&] { return consoleText(1, 25, 9) == "Highscore"; })) << dump();
  for (int rank = 1; rank <= 10; ++rank) {
    EXPECT_EQ(consoleText(1, rank + 8, 30), tableLine(kAfter[rank - 1])) << rank << "\n" << dump();
  }
  s.press(TermKey::Enter);
  EXPECT_TRUE(s.waitFor([&] { return menuShown(); })) << dump();
}

// Ctrl-C while the program waits for the lock another process holds.
TEST_F(HighScore, CtrlCWhileTheTableIsLockedEndsTheProgramAtOnce) {
  const int lock = open((dir_ / "high.dat").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(lock, LOCK_EX), 0);
  reachNamePrompt();
  Session& s = *session_;
  s.send("Zed\r");
  ASSERT_TRUE(s.waitFor([&] { return consoleText(1, 2, 14) == "Enter Name:Zed"; })) << dump();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));

  s.send(bytes::kCtrlC);
  EXPECT_EQ(s.waitExit(std::chrono::milliseconds(1000)), ExitStatus::killedBy(SIGINT)) << dump();
  // Console text in wide cells goes out spaced: the note would read so.
  EXPECT_EQ(s.transcript().find("b u s y"), std::string::npos) << "the wait ended before Ctrl-C";
  expectTerminalAsFound(s);
  close(lock);
  EXPECT_EQ(tableOnDisk(), tableBytes(kBefore));
  EXPECT_TRUE(leftovers(dir_).empty()) << leftovers(dir_).front();
}

// A limit below the table's 240 bytes: the score is refused before anything is
// written, not even a temporary, so no table is ever left cut short by it (a game
// killed before it could put the old bytes back would leave one), and the program
// goes on.
TEST_F(HighScore, AFileSizeLimitRefusesTheScoreAndTheGameGoesOn) {
  LaunchOptions launch = options();
  launch.fileSizeLimit = 100;
  // Any rank will do: a second food eaten before Esc is taken only raises it.
  Session& s = start(launch);
  playToNamePrompt();
  const DirectoryChanges changes(dir_);
  s.send("Zed\r");
  ASSERT_TRUE(s.waitFor([&] {
    return consoleText(1, 3, 28) == "Score not kept: file too big" && menuShown();
  })) << dump();
  const std::vector<std::string> changed = changes.names();
  EXPECT_TRUE(changed.empty()) << "written before the refusal: " << changed.front();
  EXPECT_EQ(tableOnDisk(), tableBytes(kBefore));
  EXPECT_TRUE(leftovers(dir_).empty()) << leftovers(dir_).front();

  selectLine(TermKey::Down, 2);
  s.press(TermKey::Escape);
  EXPECT_EQ(s.waitExit(), ExitStatus::exited(0)) << dump();
}

// SIGXFSZ sent in a game ends nothing: the snake moves on, and the keys typed after
// the signal still lead out through the menu, with the status of an ordinary leaving.
TEST_F(GameTest, SigxfszInAGameIsIgnored) {
  Session& s = start();
  ASSERT_TRUE(menuShown()) << dump();
  playFromMenu();
  const auto headAt = [&](int col) { return console().glyph(col, 12).text == "═"; };
  await([&] { return headAt(14); }, "the snake's first move");
  s.signal(SIGXFSZ);
  ASSERT_TRUE(s.waitFor([&] { return headAt(12); })) << dump();
  EXPECT_FALSE(s.process().exitStatus().has_value());

  s.press(TermKey::Escape);
  ASSERT_TRUE(s.waitFor([&] { return menuShown(); })) << dump();
  s.press(TermKey::Escape);
  EXPECT_EQ(s.waitExit(), ExitStatus::exited(0)) << dump();
  expectTerminalAsFound(s);
}

TEST_F(GameTest, AFifoNamedHighDatGivesANoteAndTheMenuBack) {
  ASSERT_EQ(mkfifo((dir_ / "high.dat").c_str(), 0644), 0);
  Session& s = start();
  ASSERT_TRUE(menuShown()) << dump();
  chooseMenuLine(s, 5);
  EXPECT_TRUE(s.waitFor(
      [&] { return consoleText(1, 1, 27) == "Table not shown: not a file" && menuShown(); },
      std::chrono::milliseconds(3000)))
      << dump();
  s.press(TermKey::Escape);
  EXPECT_EQ(s.waitExit(), ExitStatus::exited(0));
}

}  // namespace
}  // namespace zk::e2e
