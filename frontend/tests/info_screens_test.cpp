// The help and credits screens: their lines, each exactly the field's width, their
// status texts, and how the key that leaves them reaches the menu.
#include "frontend/info_screens.hpp"

#include <gtest/gtest.h>

#include <regex>

#include "console/routines.hpp"
#include "frontend/tests/program_fixture.hpp"

namespace zk::testing {
namespace {

const std::string kBlank(30, ' ');

// X for a full block, a dot for a space, as UTF-8 text of a row.
std::string blocks(std::string_view cells) {
  // A full block is three bytes in UTF-8, so a row's string can be longer than its cell count and
  // is compared whole, not by column.
  std::string text;
  for (char cell : cells) text += cell == 'X' ? "\u2588" : " ";
  return text;
}

// The console comes from the base class, which is constructed first, so this constructor can
// already paint with it. The filler is printed after CLEARFIELD and so in the field's colours.
class InfoScreenTest : public ProgramTest {
 protected:
  // A field full of '#', so any cell a screen's lines leave alone shows.
  InfoScreenTest() {
    CLEARFIELD(con);
    for (int row = 1; row <= 24; ++row) {
      con.gotoxy(1, row);
      con.cprintf("%s", std::string(30, '#'));
    }
  }

  // Shows the screen and stops while it waits for its key.
  template <class ShowScreen>
  void showUntilKey(ShowScreen show) {
    // With no key scripted, getch throws ScriptExhausted before the screen clears itself, which
    // leaves the drawn lines for the test to read. FAIL returns from the function it stands in, so
    // this one must return void.
    try {
      show(con);
      FAIL() << "the screen did not wait for a key";
    } catch (const ScriptExhausted&) {
    }
  }

  // Column 31 and the panel of rows 1-24 are still black.
  void expectFieldOnly() const {
    for (int row = 1; row <= 24; ++row) {
      EXPECT_EQ(rowBackgrounds(screen(), row, 31, 40), "0000000000") << "row " << row;
    }
  }

  // The lines cover the first `rows` rows of the field wholly, in yellow on blue.
  void expectLinesCover(int rows) const {
    for (int row = 1; row <= rows; ++row) {
      // No filler is left only if the line was the full 30 columns wide; a shorter one would leave
      // some standing.
      EXPECT_EQ(rowText(screen(), row, 1, 30).find('#'), std::string::npos) << row;
      EXPECT_EQ(rowForegrounds(screen(), row, 1, 30), std::string(30, 'e')) << row;
      EXPECT_EQ(rowBackgrounds(screen(), row, 1, 30), std::string(30, '1')) << row;
    }
  }
};

TEST_F(InfoScreenTest, HelpShowsItsTwentyThreeLines) {
  showUntilKey(HELP);
  const std::string lines[] = {
      blocks("XXXX.XXX......................"),
      blocks(".XX...X..XXXXXX.XXXX...XXXXX.."),
      blocks(".XXXXXX...XX..X..XX.....XX.XX."),
      blocks(".XXXXXX...XXX....XX.....XXXX.."),
      blocks(".XX...X...XX..X..XX..X..XX...."),
      blocks("XXXX.XXX.XXXXXX.XXXXXX.XXXX..."),
      kBlank,
      "Your objective is to lead the ",
      "  snake to the food.          ",
      "The more food you eat, the    ",
      "  longer the snake grows.     ",
      "You lose if you touch the     ",
      "  wall or your body.          ",
      kBlank,
      "To start a new game, choose   ",
      "  Rock&Roll. You can move the ",
      "  snake with the cursor.      ",
      "To pause the game, press the  ",
      "  spacebar.                   ",
      "To give up, press ESCAPE.     ",
      "To adjust speed, choose       ",
      "  speed and press left or     ",
      "  right cursor.               ",
  };
  for (int row = 1; row <= 23; ++row) {
    EXPECT_EQ(rowText(screen(), row, 1, 30), lines[row - 1]) << "row " << row;
  }
  // The help has one line fewer than the field has rows, so row 24 keeps its filler and the cursor
  // comes to rest there.
  EXPECT_EQ(rowText(screen(), 24, 1, 30), std::string(30, '#'));
  EXPECT_EQ(rowText(screen(), 25, 1, 38), "Help - Press any key to continue...   ");
  EXPECT_EQ(screen().cursorColumn(), 1);
  EXPECT_EQ(screen().cursorRow(), 24);
  expectLinesCover(23);
  expectFieldOnly();
}

TEST_F(InfoScreenTest, CreditsFillTheFieldWithReleaseBannerAuthorAndHistory) {
  showUntilKey(CREDITS);
  EXPECT_EQ(rowText(screen(), 1, 1, 30), "                 Release 1.00 ");
  // The block is in a group and not a bracket set because the regex works on bytes, and a set
  // would match the three bytes of a block one by one. This way {30} counts cells.
  const std::regex bannerRow("(\u2588| ){30}");
  for (int row = 2; row <= 7; ++row) {
    const std::string text = rowText(screen(), row, 1, 30);
    EXPECT_TRUE(std::regex_match(text, bannerRow)) << "row " << row << ": " << text;
    EXPECT_NE(text, kBlank) << "row " << row;
  }
  for (int row : {8, 9, 10, 13}) EXPECT_EQ(rowText(screen(), row, 1, 30), kBlank) << row;
  EXPECT_EQ(rowText(screen(), 11, 1, 30), " Programming and Design:      ");
  EXPECT_EQ(rowText(screen(), 12, 1, 30), "     The Zephyrkin Team       ");
  EXPECT_EQ(rowText(screen(), 14, 1, 30), " Version History:             ");
  const char* const versions[] = {"0.10", "0.20", "0.30", "0.40", "0.50",
                                  "0.60", "0.70", "0.80", "0.90", "1.00"};
  for (int row = 15; row <= 24; ++row) {
    const std::string text = rowText(screen(), row, 1, 30);
    // Row 15 pairs with 0.10 and row 24 with 1.00.
    const std::string tag = std::string(" v") + versions[row - 15] + ": ";
    EXPECT_EQ(text.substr(0, tag.size()), tag) << "row " << row;
    // The description must start right after one space and have at least two characters; only
    // padding may follow it.
    EXPECT_TRUE(std::regex_match(text, std::regex(" v[01]\\.\\d0: [^ ].*[^ ] *"))) << text;
  }
  EXPECT_EQ(rowText(screen(), 25, 1, 39), "Credits - Press any key to continue... ");
  EXPECT_EQ(screen().cursorColumn(), 1);
  // The line feed after row 24 reaches row 25 without scrolling; a scroll would have lost the
  // release line.
  EXPECT_EQ(screen().cursorRow(), 25);
  expectLinesCover(24);
  expectFieldOnly();
}

TEST_F(InfoScreenTest, AKeyLeavesBothScreensWithAnEmptyFieldInPanelColours) {
  for (auto show : {HELP, CREDITS}) {
    backend.keys({'x'});
    show(con);
    EXPECT_TRUE(fieldEmpty());
    EXPECT_EQ(screen().foreground(), 15);
    EXPECT_EQ(screen().background(), 0);
    // The screen takes the single code itself, so nothing is left over for a menu to act on.
    EXPECT_EQ(backend.queuedKeys(), 0u);
  }
}

TEST_F(ProgramTest, F1AndSemicolonOpenTheHelp) {
  // F1 comes as 0 and a second code equal to the character ';'. The menu drops the 0, so both
  // arrive as the same key.
  for (const auto& keys : {kF1Key, std::vector<int>{';'}}) {
    press(keys);
    runUntilIdle();
    EXPECT_EQ(rowText(screen(), 25, 1, 38), "Help - Press any key to continue...   ");
    EXPECT_EQ(rowText(screen(), 8, 1, 30), "Your objective is to lead the ");
  }
}

TEST_F(ProgramTest, TheCreditsLineOpensTheCredits) {
  press(times(5, kDownKey) + std::vector<int>{kEnter});
  runUntilIdle();
  EXPECT_EQ(rowText(screen(), 25, 1, 39), "Credits - Press any key to continue... ");
  EXPECT_EQ(rowText(screen(), 1, 1, 30), "                 Release 1.00 ");
}

// A screen takes only the first code of a two-code key; the menu acts on the second.
struct LeavingKeyCase {
  const char* what;
  std::vector<int> keys;
  MenuView menu;
  std::string fieldRow8;   // columns 1-30; kBlank: the whole field is empty
  std::string statusLine;  // columns 1-38 of row 25
};

const std::string kMenuStatus = "Zephyrkin 1.00c                F1 Help";
const std::string kHelpStatus = "Help - Press any key to continue...   ";

const LeavingKeyCase kLeavingKeys[] = {
    {"Down leaving the help", kF1Key + kDownKey, {2, " 10", " no", " on"}, kBlank, kMenuStatus},
    {"Up leaving the credits",
     times(5, kDownKey) + kEnterKey + kUpKey,
     {5, " 10", " no", " on"},
     kBlank,
     kMenuStatus},
    {"F1 leaving the help opens it again",
     kF1Key + kF1Key,
     {1, " 10", " no", " on"},
     "Your objective is to lead the ",
     kHelpStatus},
};

// ProgramTest is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class LeavingKeyTest : public ProgramTest, public ::testing::WithParamInterface<LeavingKeyCase> {};

TEST_P(LeavingKeyTest, TheMenuActsOnTheSecondCode) {
  const LeavingKeyCase& c = GetParam();
  press(c.keys);
  runUntilIdle();
  EXPECT_EQ(menu(), c.menu) << c.what;
  // A blank row 8 in the table stands for a closed screen, so the help that opens again must also
  // leave the field not empty.
  EXPECT_EQ(fieldEmpty(), c.fieldRow8 == kBlank) << c.what;
  EXPECT_EQ(rowText(screen(), 8, 1, 30), c.fieldRow8) << c.what;
  EXPECT_EQ(rowText(screen(), 25, 1, 38), c.statusLine) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Screens, LeavingKeyTest, ::testing::ValuesIn(kLeavingKeys));

}  // namespace
}  // namespace zk::testing
