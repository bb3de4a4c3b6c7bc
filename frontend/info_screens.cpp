// The help and the credits screens: their fixed lines, the block-letter banners at
// their tops, and the one way both are shown and left.
#include "frontend/info_screens.hpp"

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "console/routines.hpp"

namespace zk {
namespace {

// Every line is exactly the field's 30 columns wide. In banner rows an X stands for
// a full block and a dot for a space.
using Lines = std::span<const std::string_view>;

// clang-format off
constexpr std::array<std::string_view, 23> kHelpLines{
    "XXXX.XXX......................",
    ".XX...X..XXXXXX.XXXX...XXXXX..",
    ".XXXXXX...XX..X..XX.....XX.XX.",
    ".XXXXXX...XXX....XX.....XXXX..",
    ".XX...X...XX..X..XX..X..XX....",
    "XXXX.XXX.XXXXXX.XXXXXX.XXXX...",
    "                              ",
    "Your objective is to lead the ",
    "  snake to the food.          ",
    "The more food you eat, the    ",
    "  longer the snake grows.     ",
    "You lose if you touch the     ",
    "  wall or your body.          ",
    "                              ",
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

// The name in narrow letters, so that all nine fit the field: Z, E and P two
// columns wide, I one, the others three.
constexpr std::array<std::string_view, 24> kCreditsLines{
    "                 Release 1.00 ",
    "XX.XX.XX.X.X.X.X.XX..X.X.X.X.X",
    ".X.X..XX.X.X.X.X.X.X.X.X.X.XXX",
    ".X.XX.X..XXX..X..XX..XX..X.XXX",
    "X..X..X..X.X..X..X.X.XX..X.X.X",
    "X..X..X..X.X..X..X.X.X.X.X.X.X",
    "XX.XX.X..X.X..X..X.X.X.X.X.X.X",
    "                              ",
    "                              ",
    "                              ",
    " Programming and Design:      ",
    "     The Zephyrkin Team       ",
    "                              ",
    " Version History:             ",
    " v0.10: a snake on a field    ",
    " v0.20: food, growth, score   ",
    " v0.30: walls or wrap-around  ",
    " v0.40: the speed setting     ",
    " v0.50: corners on turns      ",
    " v0.60: pause on the spacebar ",
    " v0.70: time limit and bonus  ",
    " v0.80: the high-score table  ",
    " v0.90: the main menu         ",
    " v1.00: help and credits      ",
};
// clang-format on

constexpr std::size_t kHelpBannerRows = 6;
constexpr std::size_t kCreditsBannerFirst = 1;
constexpr std::size_t kCreditsBannerRows = 6;

// Banner rows go through blockLetters; the rest print as they stand.
void showScreen(Console& con, std::string_view status, Lines lines, std::size_t bannerFirst,
                std::size_t bannerRows) {
  FIELDCOLOURS(con);
  STATUSLINE(con, status);
  con.gotoxy(1, 1);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool banner = i >= bannerFirst && i < bannerFirst + bannerRows;
    con.cprintf("%s\n\r", banner ? blockLetters(lines[i]) : std::string(lines[i]));
  }
  con.getch();
  CLEARFIELD(con);
  PANELCOLOURS(con);
}

}  // namespace

void HELP(Console& con) {
  showScreen(con, "Help - Press any key to continue...   ", kHelpLines, 0, kHelpBannerRows);
}

void CREDITS(Console& con) {
  showScreen(con, "Credits - Press any key to continue... ", kCreditsLines, kCreditsBannerFirst,
             kCreditsBannerRows);
}

}  // namespace zk
