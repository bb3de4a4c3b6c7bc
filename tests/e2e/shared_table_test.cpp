// The installed set-group-id game played by another user, as root lays it out for a
// package: a copy of the game root:games 2755 whose table directory is root:games 0755
// with high.dat root:games 0660 in it, played as nobody in a directory of nobody's
// own. The score reaches the shared table while the running game holds no games group
// (its ids and groups in /proc all nobody's), and a high.dat of the player's, a link
// to another file of the group, is never touched.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game_session.hpp"

namespace zk::e2e {
namespace {

namespace fs = std::filesystem;

const fs::path kBase = ZK_SHARED_BASE;
const fs::path kTableDir = kBase / "table";
const fs::path kGame = kBase / "zephyrkin";
const fs::path kHome = kBase / "home";  // the player's working directory
const fs::path kVictim = kBase / "other-games-file";
const std::vector<TableRecord> kFresh(10, {0, "<none>"});
const std::string kFreshTable = tableBytes(kFresh);

std::string fileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const fs::path& file, const std::string& bytes, uid_t owner, gid_t group,
               mode_t mode) {
  std::ofstream(file, std::ios::binary) << bytes;
  if (chown(file.c_str(), owner, group) != 0 || chmod(file.c_str(), mode) != 0) {
    throw BrokenPremise("cannot set up " + file.string());
  }
}

void makeDir(const fs::path& dir, uid_t owner, gid_t group) {
  fs::create_directory(dir);
  if (chown(dir.c_str(), owner, group) != 0 || chmod(dir.c_str(), 0755) != 0) {
    throw BrokenPremise("cannot set up " + dir.string());
  }
}

// The named line of a process's status ("Gid", "Groups"): its numbers.
std::vector<long> statusNumbers(pid_t pid, const std::string& name) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (!line.starts_with(name + ":")) continue;
    std::istringstream numbers(line.substr(name.size() + 1));
    std::vector<long> values;
    for (long value = 0; numbers >> value;) values.push_back(value);
    return values;
  }
  return {};
}

class SharedTable : public GameTest {
 protected:
  void SetUp() override {
    if (geteuid() != 0 || std::getenv("FAKEROOTKEY") != nullptr) {
      GTEST_SKIP() << "needs root, to make the game set-group-id";
    }
    const group* games = getgrnam("games");
    const passwd* nobody = getpwnam("nobody");
    ASSERT_NE(games, nullptr) << "no group games";
    ASSERT_NE(nobody, nullptr) << "no user nobody";
    games_ = games->gr_gid;
    player_ = nobody->pw_uid;
    playerGroup_ = nobody->pw_gid;
    layOut();
    checkReachable();
  }

  void TearDown() override {
    session_.reset();
    std::error_code ignored;
    if (geteuid() == 0) fs::remove_all(kBase, ignored);
  }

  // A base left by an earlier run is root's own directory, or something of another
  // user's that is never followed or removed.
  void layOut() const {
    struct stat base;
    if (lstat(kBase.c_str(), &base) == 0) {
      ASSERT_TRUE(S_ISDIR(base.st_mode) && base.st_uid == 0)
          << kBase << " exists and is not root's directory";
      fs::remove_all(kBase);
    }
    makeDir(kBase, 0, 0);
    makeDir(kTableDir, 0, games_);
    writeFile(kTableDir / "high.dat", kFreshTable, 0, games_, 0660);
    writeFile(kGame, fileText(ZK_PROGRAM), 0, games_, 02755);  // chown first: it clears 2000
    makeDir(kHome, player_, playerGroup_);
    writeFile(kVictim, "another game's scores", 0, games_, 0660);
    fs::create_symlink(kVictim, kHome / "high.dat");
  }

  // The player must get to the game and the table, and set-group-id must take effect.
  void checkReachable() const {
    struct statvfs mount;
    ASSERT_EQ(statvfs(kBase.c_str(), &mount), 0);
    ASSERT_EQ(mount.f_flag & ST_NOSUID, 0u) << kBase << " is on a nosuid mount";
    ASSERT_EQ(prctl(PR_GET_NO_NEW_PRIVS, 0, 0, 0, 0), 0) << "no_new_privs: set-group-id is off";
    const std::string probe = "setpriv --reuid=" + std::to_string(player_) +
                              " --regid=" + std::to_string(playerGroup_) +
                              " --clear-groups -- test -x " + kGame.string() + " -a -x " +
                              kTableDir.string() + " -a -w " + kHome.string();
    ASSERT_EQ(std::system(probe.c_str()), 0) << "user nobody cannot reach " << kBase;
  }

  LaunchOptions asPlayer() const {
    LaunchOptions launch = standardLaunch("/usr/bin/setpriv", kHome.string());
    launch.args = {"--reuid=nobody", "--regid=" + std::to_string(playerGroup_), "--init-groups",
                   "--", kGame.string()};
    return launch;
  }

  gid_t games_ = 0;
  uid_t player_ = 0;
  gid_t playerGroup_ = 0;
};

TEST_F(SharedTable, AScoreReachesTheMachinesTableWhileTheGameHoldsNoGamesGroup) {
  start(asPlayer());
  playToNamePrompt();
  const pid_t game = session_->process().pid();
  EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(game) + "/exe"), kGame);
  const std::vector<long> gids = statusNumbers(game, "Gid");
  EXPECT_EQ(gids, std::vector<long>(4, playerGroup_)) << "real, effective, saved, file system";
  for (long group : statusNumbers(game, "Groups")) EXPECT_NE(group, games_) << "in Groups";

  session_->send("Nobody\r");
  await([&] { return menuShown(); }, "the menu after the name");
  std::vector<TableRecord> after = kFresh;
  after.insert(after.begin(), {1, "Nobody"});
  after.pop_back();
  EXPECT_EQ(fileText(kTableDir / "high.dat"), tableBytes(after));
  chooseMenuLine(*session_, 5);
  await([&] { return consoleText(1, 9, 7) == " Nobody"; }, "the shared table shown");
  session_->press(TermKey::Enter);
  await([&] { return menuShown(); }, "the menu again");
  session_->press(TermKey::Escape);
  EXPECT_EQ(session_->waitExit(), ExitStatus::exited(0));

  EXPECT_EQ(fileText(kVictim), "another game's scores");
  EXPECT_EQ(fs::read_symlink(kHome / "high.dat"), kVictim);
  EXPECT_EQ(fs::directory_iterator(kTableDir)->path().filename(), "high.dat");
}

TEST_F(SharedTable, HelpNamesTheMachinesTable) {
  LaunchOptions launch = asPlayer();
  launch.args.emplace_back("--help");
  const DetachedResult help = runDetached(launch);
  EXPECT_EQ(help.status, ExitStatus::exited(0)) << help.err;
  EXPECT_NE(help.out.find("High scores: " + (kTableDir / "high.dat").string() +
                          ", one table for every player.\n"),
            std::string::npos)
      << help.out;
}

// No table in the machine's directory: the notes say so, and nothing makes one, there
// or in the player's directory.
TEST_F(SharedTable, WithoutATableTheGamePlaysOnAndMakesNone) {
  fs::remove(kTableDir / "high.dat");
  fs::remove(kHome / "high.dat");
  start(asPlayer());
  turnWallsOff();
  setSlowestSpeed();
  playFromMenu();
  eatFood();
  session_->press(TermKey::Escape);
  await([&] { return consoleText(1, 1, 27) == "No high.dat: score not kept" && menuShown(); },
        "the note of a score not kept");
  chooseMenuLine(*session_, 5);
  await([&] { return consoleText(1, 1, 29) == "Table not shown: no such file" && menuShown(); },
        "the note of a table not shown");
  session_->press(TermKey::Escape);
  EXPECT_EQ(session_->waitExit(), ExitStatus::exited(0));
  EXPECT_TRUE(fs::is_empty(kTableDir));
  EXPECT_TRUE(fs::is_empty(kHome));
}

}  // namespace
}  // namespace zk::e2e
