// The main menu: drawing its lines and values, decoding its keys and acting on them,
// and the farewell text when the player leaves. The settings and the last score live
// here for the whole run and are never stored.
#include "frontend/main_menu.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "console/keys.hpp"
#include "console/routines.hpp"
#include "frontend/info_screens.hpp"
#include "game/play.hpp"
#include "scores/highscore.hpp"

namespace zk {
namespace {

enum MenuLine {
  kRockAndRoll = 1,
  kSpeed,
  kLimit,
  kWall,
  kHighscore,
  kCredits,
  kExit,
};

struct MenuItem {
  int index;
  std::string_view text;
};

constexpr std::array<MenuItem, 10> kMenuItems{{
    {-2, "MAIN MENU"},
    {-1, "========="},
    {kRockAndRoll, "Rock&Roll"},
    {kSpeed, "Speed:"},
    {kLimit, "Limit:"},
    {kWall, "Wall:"},
    {kHighscore, "Highscore"},
    {kCredits, "Credits  "},
    {kExit, "Exit     "},
    {8, "         "},
}};

struct MenuState {
  const TablePlace& table;
  int selection = kRockAndRoll;
  int speed = 10;
  int limit = kNoLimit;
  std::int8_t wall = 1;
  int lastScore = 0;
};

void drawValues(Console& con, const MenuState& menu) {
  con.gotoxy(38, 5);
  con.cprintf(" %2d", menu.speed);
  con.gotoxy(38, 6);
  if (menu.limit == kNoLimit) {
    con.cprintf(" no");
  } else {
    con.cprintf("%3d", menu.limit);
  }
  con.gotoxy(38, 7);
  con.cprintf(menu.wall ? " on" : "off");
}

// A cursor key or F1 arrives as 0 and a second code; the menu acts on that second
// code alone, so the plain characters sharing it act the same.
std::uint8_t readMenuKey(Console& con) {
  const std::uint8_t code = con.getch();
  return code == kExtended ? con.getch() : code;
}

// Left (-1) or Right (+1) on the selected line: only the value lines change, each
// within its bounds.
void adjust(MenuState& menu, int step) {
  switch (menu.selection) {
    case kSpeed:
      menu.speed = std::clamp(menu.speed + step, 1, 15);
      break;
    case kLimit:
      menu.limit = std::clamp(menu.limit + 10 * step, 30, kNoLimit);
      break;
    case kWall:
      menu.wall = static_cast<std::int8_t>(std::clamp(menu.wall + step, 0, 1));
      break;
    default:
      break;
  }
}

// Enter on the selected line; returns the key as it stands afterwards, since Exit
// turns it into Esc.
std::uint8_t enter(Console& con, MenuState& menu) {
  switch (menu.selection) {
    case kRockAndRoll:
      menu.lastScore = PLAY(con, menu.speed, menu.limit, menu.wall);
      HIGHSCORE(con, menu.lastScore, menu.table);
      break;
    case kHighscore:
      HIGHSCORE(con, -1, menu.table);
      break;
    case kCredits:
      CREDITS(con);
      break;
    case kExit:
      return kEsc;
    default:
      break;
  }
  return kEnter;
}

std::uint8_t act(Console& con, MenuState& menu, std::uint8_t key) {
  switch (key) {
    case kUp:
      menu.selection = std::max(menu.selection - 1, static_cast<int>(kRockAndRoll));
      break;
    case kDown:
      menu.selection = std::min(menu.selection + 1, static_cast<int>(kExit));
      break;
    case kLeft:
      adjust(menu, -1);
      break;
    case kRight:
      adjust(menu, +1);
      break;
    case kEnter:
      return enter(con, menu);
    case kF1:
      HELP(con);
      break;
    default:
      break;
  }
  return key;
}

[[noreturn]] void farewell(Console& con, int lastScore) {
  con.textmode(3);
  PANELCOLOURS(con);
  con.clrscr();
  con.printf("Thank you for playing Zephyrkin\n");
  con.printf("Last Score: %3d Pts.", lastScore);
  con.exit(0);
}

}  // namespace

void MENUITEM(Console& con, int index, int selection, std::string_view text) {
  con.gotoxy(32, index + 3);
  if (index == selection) {
    con.textbackground(4);
    con.cprintf("%s", text);
    con.textbackground(0);
  } else {
    con.cprintf("%s", text);
  }
}

void MAINMENU(Console& con, int selection) {
  PANELCOLOURS(con);
  for (const MenuItem& item : kMenuItems) {
    MENUITEM(con, item.index, selection, item.text);
  }
  con.gotoxy(1, 25);
}

void runZephyrkin(Console& con, const TablePlace& table) {
  MenuState menu{table};
  con.textmode(1);
  CLEARFIELD(con);
  std::uint8_t key = 0;
  do {
    MAINMENU(con, menu.selection);
    drawValues(con, menu);
    STATUSLINE(con, "Zephyrkin 1.00c                F1 Help");
    key = act(con, menu, readMenuKey(con));
  } while (key != kEsc);
  farewell(con, menu.lastScore);
}

}  // namespace zk
