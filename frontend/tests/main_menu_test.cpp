// The main menu: its start picture, the settings and the selection under every key,
// the ways out, and a whole game started from it.
#include <gtest/gtest.h>

#include <filesystem>

#include "frontend/tests/program_fixture.hpp"
#include "scratch_dir.hpp"

namespace zk::testing {
namespace {

// Queues key codes, runs the whole program on an in-memory console, and checks the screen, the
// exit status or the text printed on leaving. The keys are queued first because a run blocks until
// the script is used up or the program ends. Two parameterised suites cover the settings and the
// ways out; single tests cover the start picture, a whole game and the highscore table. A MenuCase
// pairs a key script with the selection and the three-character value fields it must leave.
struct MenuCase {
  const char* what;
  std::vector<int> keys;
  MenuView expected;
};

class MenuKeysTest : public ProgramTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuKeysTest, SettingsAndSelectionFollowTheKeys) {
  press(GetParam().keys);
  // The run stops when the program asks for a key past the script, so each queued code has taken
  // effect before the screen is read.
  runUntilIdle();
  EXPECT_EQ(menu(), GetParam().expected) << GetParam().what;
}

const std::vector<int> kToSpeed = kDownKey;
const std::vector<int> kToLimit = times(2, kDownKey);
const std::vector<int> kToWall = times(3, kDownKey);

INSTANTIATE_TEST_SUITE_P(
    Menu, MenuKeysTest,
    ::testing::Values(
        MenuCase{"start", {}, {1, " 10", " no", " on"}},
        MenuCase{"Up on the first line", kUpKey, {1, " 10", " no", " on"}},
        MenuCase{"Down to the last line", times(6, kDownKey), {7, " 10", " no", " on"}},
        MenuCase{"Down on the last line", times(9, kDownKey), {7, " 10", " no", " on"}},
        MenuCase{"Down then Up", kDownKey + kDownKey + kUpKey, {2, " 10", " no", " on"}},
        MenuCase{"speed down to 1", kToSpeed + times(9, kLeftKey), {2, "  1", " no", " on"}},
        MenuCase{"speed stays at 1", kToSpeed + times(12, kLeftKey), {2, "  1", " no", " on"}},
        MenuCase{"speed stays at 15", kToSpeed + times(7, kRightKey), {2, " 15", " no", " on"}},
        MenuCase{"limit from no to 100", kToLimit + kLeftKey, {3, " 10", "100", " on"}},
        MenuCase{"limit stays at 30", kToLimit + times(10, kLeftKey), {3, " 10", " 30", " on"}},
        MenuCase{"limit from 100 to no", kToLimit + kLeftKey + kRightKey, {3, " 10", " no", " on"}},
        MenuCase{"limit stays at no", kToLimit + kRightKey, {3, " 10", " no", " on"}},
        MenuCase{"walls off", kToWall + kLeftKey, {4, " 10", " no", "off"}},
        MenuCase{"walls stay off", kToWall + kLeftKey + kLeftKey, {4, " 10", " no", "off"}},
        MenuCase{
            "walls on again", kToWall + kLeftKey + times(2, kRightKey), {4, " 10", " no", " on"}},
        MenuCase{"Left and Right on Rock&Roll",
                 kLeftKey + kRightKey + kRightKey,
                 {1, " 10", " no", " on"}},
        MenuCase{"Left and Right on Highscore, Credits and Exit",
                 times(4, kDownKey) + kLeftKey + kRightKey + kDownKey + kLeftKey + kRightKey +
                     kDownKey + kRightKey + kLeftKey,
                 {7, " 10", " no", " on"}},
        MenuCase{"Enter on the value lines",
                 kToSpeed + kEnterKey + kDownKey + kEnterKey + kDownKey + kEnterKey,
                 {4, " 10", " no", " on"}},
        MenuCase{"plain P and K act as Down and Left", {'P', 'P', 'K'}, {3, " 10", "100", " on"}},
        MenuCase{"plain M and H act as Right and Up", {'P', 'M', 'H'}, {1, " 11", " no", " on"}},
        MenuCase{"other keys and other second codes",
                 {'x', kExtended, kHome, kSpace, 'p'},
                 {1, " 10", " no", " on"}}));

TEST_F(ProgramTest, StartsWithRockAndRollOnRedAndTheDefaultValues) {
  runUntilIdle();
  EXPECT_EQ(backend.mode(), 1);
  const char* const lines[] = {"MAIN MENU", "=========", "         ", "Rock&Roll",
                               "Speed: 10", "Limit: no", "Wall:  on", "Highscore",
                               "Credits  ", "Exit     ", "         "};
  for (int row = 1; row <= 11; ++row) {
    EXPECT_EQ(rowText(screen(), row, 32, 40), lines[row - 1]) << "row " << row;
    EXPECT_EQ(rowForegrounds(screen(), row, 32, 40), "fffffffff") << "row " << row;
    EXPECT_EQ(rowBackgrounds(screen(), row, 32, 40), row == 4 ? "444444444" : "000000000")
        << "row " << row;
  }
  EXPECT_EQ(rowText(screen(), 25), "Zephyrkin 1.00c                F1 Help  ");
  EXPECT_TRUE(fieldEmpty());
}

class LeavingTest : public ProgramTest, public ::testing::WithParamInterface<std::vector<int>> {};

TEST_P(LeavingTest, SaysGoodbyeOnThePlainScreenWithTheLastScore) {
  press(GetParam());
  EXPECT_EQ(runToExit(), 0);
  EXPECT_EQ(backend.mode(), 3);
  EXPECT_EQ(backend.plainOutput(), "Thank you for playing Zephyrkin\nLast Score:   0 Pts.");
}

INSTANTIATE_TEST_SUITE_P(Menu, LeavingTest,
                         ::testing::Values(std::vector<int>{kEsc},
                                           std::vector<int>{kExtended, kEsc},
                                           kDownKey + kDownKey + std::vector<int>{kEsc},
                                           times(6, kDownKey) + kEnterKey));

// With no key the snake runs left from the centre and, walls on, crashes at the edge;
// the menu then waits, showing the game's score, until Esc arrives a minute later.
TEST_F(ProgramTest, AGameFromTheMenuEndsWithItsScoreBesideTheMenu) {
  press({kEnter});
  // An Esc queued together with Enter would reach STEER in the first frame and end the game before
  // the crash. From column 15 the head needs fourteen moves to reach column 1; the fifteenth frame
  // finds the wall ahead and ends the game.
  backend.keysAt(MemoryBackend::Ms{60'000}, {kEsc});
  EXPECT_EQ(runToExit(), 0);

  const Screen& shown = backend.presented();
  EXPECT_EQ(rowText(shown, 23, 32, 39), "   0 Pts");
  EXPECT_EQ(rowForegrounds(shown, 23, 32, 39), "ffffffff");
  EXPECT_EQ(rowBackgrounds(shown, 23, 32, 39), "00000000");
  EXPECT_EQ(rowText(shown, 1, 32, 40), "MAIN MENU");
  EXPECT_EQ(shown.at(32, 4).bg, 4);
  // PLAY writes 0.90c on this line, so 1.00c shows that the menu has drawn its own line again.
  EXPECT_EQ(rowText(shown, 25, 1, 38), "Zephyrkin 1.00c                F1 Help");
  for (int row = 1; row <= 24; ++row) {
    EXPECT_EQ(rowText(shown, row, 1, 30), std::string(30, ' ')) << "row " << row;
  }
  EXPECT_EQ(backend.plainOutput(), "Thank you for playing Zephyrkin\nLast Score:   0 Pts.");
}

// The table file lives in the working directory: each test gets an empty one of its own.
class HighscoreLineTest : public ProgramTest {
 protected:
  // Both members are initialised before this body runs, so home_ holds the old directory. The
  // destructor goes back there before scratch_ is destroyed.
  HighscoreLineTest() { std::filesystem::current_path(scratch_.path()); }
  ~HighscoreLineTest() override { std::filesystem::current_path(home_); }

  const std::vector<int> kToHighscore = times(4, kDownKey) + kEnterKey;

 private:
  std::filesystem::path home_ = std::filesystem::current_path();
  ScratchDir scratch_{"zk-frontend"};
};

TEST_F(HighscoreLineTest, ShowsTheTableAndReturnsToTheMenu) {
  press(kToHighscore + std::vector<int>{kSpace});
  EXPECT_EQ(runToExit(), 1) << "a missing table is created and the program ends";
  // The next run needs the file: without it the program would end again, and runUntilIdle does not
  // catch ProcessExit.
  ASSERT_TRUE(std::filesystem::exists("high.dat"));

  press(kToHighscore);
  runUntilIdle();
  EXPECT_EQ(rowText(screen(), 25, 1, 39), "Highscore - Press any key to continue  ");

  press(kToHighscore + kUpKey);
  runUntilIdle();
  EXPECT_EQ(menu(), (MenuView{4, " 10", " no", " on"}));
  EXPECT_TRUE(fieldEmpty());
}

}  // namespace
}  // namespace zk::testing
