/* The floor the start-up is measured against: an ncursesw program that draws the
   game's main menu in an 80x25 window (two columns a cell), then waits for a key. */
#include <curses.h>
#include <locale.h>

enum { FIELD = 1, PANEL, SELECTED };

/* Console text at console column `col` (from 1): every character and a blank. */
static void text(int row, int col, const char* s, int pair) {
  attr_set(A_NORMAL, (short)pair, NULL);
  move(row - 1, 2 * col - 2);
  for (; *s != '\0'; ++s) {
    addch((chtype)(unsigned char)*s);
    addch(' ');
  }
}

int main(void) {
  static const char* const items[] = {"MAIN MENU", "=========", "         ", "Rock&Roll",
                                      "Speed: 10", "Limit: no", "Wall:  on", "Highscore",
                                      "Credits  ", "Exit     "};
  setlocale(LC_ALL, "");
  initscr();
  noecho();
  nonl();
  curs_set(0);
  start_color();
  init_pair(FIELD, COLORS >= 16 ? 11 : 3, COLOR_BLUE);
  init_pair(PANEL, COLORS >= 16 ? 15 : 7, COLOR_BLACK);
  init_pair(SELECTED, COLORS >= 16 ? 15 : 7, COLOR_RED);
  bkgdset(' ' | COLOR_PAIR(PANEL));
  erase();
  for (int row = 1; row <= 24; ++row) {
    text(row, 1, "                              ", FIELD);
  }
  for (int i = 0; i < 10; ++i) {
    text(i + 1, 32, items[i], i == 3 ? SELECTED : PANEL);
  }
  text(25, 1, "Zephyrkin 1.00c                F1 Help", PANEL);
  refresh();
  getch();
  endwin();
  return 0;
}
