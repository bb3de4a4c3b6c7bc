// Settling the table at start: which builds and which ids hold the table open, that
// the group is given up (and the table already open by then), and each way the
// giving up can fail ending the game with the table closed again. The system calls
// are stood in for: the ids below are those of a player (1000) running a game of
// group 60.
#include "frontend/shared_table.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "scratch_dir.hpp"

namespace zk {
namespace {

constexpr gid_t kPlayer = 1000;
constexpr gid_t kGames = 60;

// Whether any descriptor of this process is open on the file.
bool descriptorOpenOn(const std::filesystem::path& file) {
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    if (std::filesystem::read_symlink(fd.path(), error) == file) return true;
  }
  return false;
}

// The kernel's group ids as the calls see them, with the faults a test asks for.
struct FakeGroups {
  GroupIds ids{kPlayer, kGames, kGames};
  int setError = 0;
  int checkError = 0;
  int traceError = 0;
  bool keepSaved = false;  // a set that leaves the saved id as it was
  std::vector<GroupIds> sets;
  int gets = 0;
  std::function<void()> onSet;

  GroupCalls calls() {
    return GroupCalls{
        [this](GroupIds& out) {
          if (gets++ > 0 && checkError != 0) return checkError;
          out = ids;
          return 0;
        },
        [this](const GroupIds& wanted) {
          sets.push_back(wanted);
          if (onSet) onSet();
          if (setError != 0) return setError;
          const gid_t saved = ids.saved;
          ids = wanted;
          if (keepSaved) ids.saved = saved;
          return 0;
        },
        [this] { return traceError; },
    };
  }
};

struct SettleTest : ::testing::Test {
  ScratchDir scratch{"zk-settle"};
  std::filesystem::path dir = std::filesystem::canonical(scratch.path());
  std::filesystem::path table = dir / "high.dat";
  FakeGroups groups;

  void SetUp() override { std::ofstream(table) << std::string(240, '\0'); }
};

TEST_F(SettleTest, WithoutTheGroupTheTableStaysFoundByName) {
  groups.ids = {kPlayer, kPlayer, kPlayer};
  for (const std::string& tableDir : {std::string(), dir.string()}) {
    auto settled = settleTable(tableDir, groups.calls());
    ASSERT_TRUE(std::holds_alternative<TablePlace>(settled)) << tableDir;
    EXPECT_FALSE(std::get<TablePlace>(settled).held()) << tableDir;
    EXPECT_FALSE(descriptorOpenOn(table)) << tableDir;
  }
  // The build's directory, whatever the working one.
  auto settled = settleTable(dir.string(), groups.calls());
  EXPECT_EQ(std::get<TablePlace>(settled).read(TableAccess::Read).entries.size(), 10u);
  EXPECT_TRUE(groups.sets.empty());
}

TEST_F(SettleTest, WithTheGroupTheTableIsOpenedFirstThenTheGroupGivenUp) {
  bool openAtSet = false;
  groups.onSet = [&] { openAtSet = descriptorOpenOn(table); };
  auto settled = settleTable(dir.string(), groups.calls());
  ASSERT_TRUE(std::holds_alternative<TablePlace>(settled));
  const TablePlace& place = std::get<TablePlace>(settled);
  EXPECT_TRUE(place.held());
  EXPECT_EQ(place.heldError(), 0);
  EXPECT_TRUE(openAtSet);
  ASSERT_EQ(groups.sets.size(), 1u);
  EXPECT_EQ(groups.sets[0].real, kPlayer);
  EXPECT_EQ(groups.sets[0].effective, kPlayer);
  EXPECT_EQ(groups.sets[0].saved, kPlayer);
}

// A set-group-id game built without a directory has no use for the group at all; one
// whose table could not be opened plays on without it.
TEST_F(SettleTest, TheGroupIsGivenUpEvenWhereNoTableIsHeld) {
  std::filesystem::remove(table);
  for (const std::string& tableDir : {std::string(), dir.string()}) {
    groups.ids = {kPlayer, kGames, kGames};
    auto settled = settleTable(tableDir, groups.calls());
    ASSERT_TRUE(std::holds_alternative<TablePlace>(settled)) << tableDir;
    EXPECT_EQ(std::get<TablePlace>(settled).heldError(), tableDir.empty() ? 0 : ENOENT);
    EXPECT_EQ(groups.ids.effective, kPlayer) << tableDir;
    EXPECT_EQ(groups.ids.saved, kPlayer) << tableDir;
  }
}

TEST_F(SettleTest, AGroupNotGivenUpEndsTheGameWithTheTableClosed) {
  struct Case {
    const char* name;
    void (*fault)(FakeGroups&);
    const char* says;
  };
  const Case cases[] = {
      {"set refused", [](FakeGroups& g) { g.setError = EPERM; }, "cannot give up group 60"},
      {"saved id kept", [](FakeGroups& g) { g.keepSaved = true; }, "saved 60"},
      {"check failed", [](FakeGroups& g) { g.checkError = EFAULT; }, "cannot check"},
      {"traceable", [](FakeGroups& g) { g.traceError = EINVAL; }, "traced"},
  };
  for (const Case& c : cases) {
    FakeGroups groups;
    c.fault(groups);
    auto settled = settleTable(dir.string(), groups.calls());
    ASSERT_TRUE(std::holds_alternative<GroupFailure>(settled)) << c.name;
    EXPECT_NE(std::get<GroupFailure>(settled).what.find(c.says), std::string::npos)
        << c.name << ": " << std::get<GroupFailure>(settled).what;
    EXPECT_FALSE(descriptorOpenOn(table)) << c.name;
  }
}

TEST_F(SettleTest, AClosedStandardDescriptorIsNeverTheTable) {
  const int saved = dup(STDERR_FILENO);
  ASSERT_GE(saved, 0);
  close(STDERR_FILENO);
  auto settled = settleTable(dir.string(), groups.calls());
  dup2(saved, STDERR_FILENO);
  close(saved);
  ASSERT_TRUE(std::holds_alternative<GroupFailure>(settled));
  EXPECT_NE(std::get<GroupFailure>(settled).what.find("closed"), std::string::npos);
  EXPECT_FALSE(descriptorOpenOn(table));
}

}  // namespace
}  // namespace zk
