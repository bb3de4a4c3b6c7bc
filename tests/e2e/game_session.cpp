// Test support: starting the binary in the test's own directory, reading the
// menu and the game screen back.
#include "game_session.hpp"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string_view>

namespace zk::e2e {

namespace {

using FieldCell = std::pair<int, int>;
// Field columns and rows count from 1, so (0, 0) can never be a real cell and stands for "no food
// shown".
constexpr FieldCell kNoCell{0, 0};

// One step as the snake takes it with walls off, wrapping across the 30x24 field.
FieldCell stepFrom(FieldCell cell, char dir) {
  auto [col, row] = cell;
  switch (dir) {
    case 'U':
      row = row == 1 ? 24 : row - 1;
      break;
    case 'D':
      row = row == 24 ? 1 : row + 1;
      break;
    case 'L':
      col = col == 1 ? 30 : col - 1;
      break;
    // Every letter other than U, D and L counts as right, here and in keyFor().
    default:
      col = col == 30 ? 1 : col + 1;
      break;
  }
  return {col, row};
}

// Straight on until level with the food, then the shorter way towards it: at most two
// turns, and never back along the body.
char wayTo(FieldCell head, char dir, FieldCell food) {
  const bool across = dir == 'L' || dir == 'R';
  if (across && head.first != food.first) {
    return dir;
  }
  if (!across && head.second != food.second) {
    return dir;
  }
  if (across) {
    // The sum is the number of steps up to the food, wrapping; adding 24 keeps % from giving a
    // negative result. From row 2 to row 23 it is 3 (by way of 1 and 24), so up; at exactly 12
    // both ways are equal and up is taken.
    return (head.second - food.second + 24) % 24 <= 12 ? 'U' : 'D';
  }
  // The same count for steps left: from column 28 to column 3 it is 25, more than half of 30, so
  // right, which takes 5.
  return (head.first - food.first + 30) % 30 <= 15 ? 'L' : 'R';
}

TermKey keyFor(char dir) {
  switch (dir) {
    case 'U':
      return TermKey::Up;
    case 'D':
      return TermKey::Down;
    case 'L':
      return TermKey::Left;
    default:
      return TermKey::Right;
  }
}

std::string rtrim(std::string s) {
  // For a string of blanks only, find_last_not_of gives npos, and npos + 1 is 0, so the whole
  // string is erased.
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

}  // namespace

LaunchOptions GameTest::options(int cols, int rows) const {
  return standardLaunch(ZK_PROGRAM, dir_.string(), cols, rows);
}

Session& GameTest::start(int cols, int rows) { return start(options(cols, rows)); }

void GameTest::await(const std::function<bool()>& condition, std::string_view what) const {
  if (!session_->waitFor(condition)) {
    throw BrokenPremise("never came: " + std::string(what) + "\n" + dump());
  }
}

Session& GameTest::start(const LaunchOptions& launch) {
  // The session must be stored before the wait, since menuShown() and dump() read the screen
  // through session_.
  session_ = std::make_unique<Session>(launch);
  await([&] { return menuShown(); }, "the main menu at the start");
  return *session_;
}

void GameTest::playFromMenu() {
  session_->press(TermKey::Enter);
  await([&] { return gameShown(); }, "the game's screen after Enter in the menu");
}

void GameTest::selectLine(TermKey key, int line) {
  // One key at a time, each confirmed on the screen, so a caller's next key starts from a known
  // line.
  session_->press(key);
  await([&] { return selectedLine() == line; }, "menu line " + std::to_string(line) + " chosen");
}

void GameTest::turnWallsOff() {
  for (int line = 2; line <= 4; ++line) selectLine(TermKey::Down, line);
  session_->press(TermKey::Left);
  await([&] { return consoleText(38, 7, 3) == "off"; }, "walls \"off\" in the menu");
  for (int line = 3; line >= 1; --line) selectLine(TermKey::Up, line);
}

void GameTest::setSlowestSpeed() {
  selectLine(TermKey::Down, 2);
  // Nine presses, counting on the menu standing at speed 10; only the final value is awaited.
  for (int speed = 10; speed > 1; --speed) {
    session_->press(TermKey::Left);
  }
  await([&] { return consoleText(38, 5, 3) == "  1"; }, "speed 1 in the menu");
  selectLine(TermKey::Up, 1);
}

// The head is followed move by move: it enters the cell ahead of it, or, once a turn
// has been asked for, possibly the cell in the new direction; the screen shows which.
void GameTest::eatFood() {
  const auto snakeAt = [&](FieldCell cell) {
    return isSnakeGlyph(console().glyph(cell.first, cell.second).text);
  };
  FieldCell head{14, 12};  // the first move, left from the centre
  char dir = 'L';
  // Differs from dir while a turn has been asked for but not yet seen; no other key is sent until
  // it has.
  char asked = dir;
  FieldCell food = kNoCell;
  await(
      [&] {
        // Kept from inside the condition, so the food steered for is the one seen when the wait
        // succeeded.
        food = foodCell();
        return food != kNoCell && snakeAt(head);
      },
      "the food and the snake's first move");
  for (int move = 0; move < 120; ++move) {
    const char way = wayTo(head, dir, food);
    if (asked == dir && way != dir) {
      session_->press(keyFor(way));
      asked = way;
    }
    // With no turn pending this is the same cell as straight.
    const FieldCell turned = stepFrom(head, asked);
    const FieldCell straight = stepFrom(head, dir);
    await([&] { return snakeAt(turned) || snakeAt(straight); },
          "the snake's head where it can go next");
    if (asked != dir && snakeAt(turned)) {
      dir = asked;
      head = turned;
    } else {
      // A turn not yet taken stays pending. At (14,12) going left with up asked for, the snake may
      // show at (13,12) first; the next candidates are then (13,11) and (12,12), and wayTo() later
      // corrects the missed column.
      head = straight;
    }
    if (head == food) {
      await([&] { return foodCell() != kNoCell; }, "new food once the food was eaten");
      // New food in the line the snake runs along could be eaten too before the
      // caller's next key is read, on a busy machine; a turn keeps it one food.
      const FieldCell next = foodCell();
      const bool across = dir == 'L' || dir == 'R';
      // The key is at right angles to the way the snake runs, so it can never ask for a reversal.
      if (across ? next.second == head.second : next.first == head.first) {
        session_->press(keyFor(across ? 'U' : 'L'));
      }
      return;
    }
  }
  throw BrokenPremise("the snake did not reach the food in 120 moves\n" + dump());
}

void GameTest::playToNamePrompt() {
  turnWallsOff();
  setSlowestSpeed();
  playFromMenu();
  eatFood();
  session_->press(TermKey::Escape);
  await([&] { return consoleText(1, 2, 12) == "Enter Name: "; }, "the name prompt");
}

bool GameTest::statusShows(const std::string& text) const {
  // 38 is the full length of both status texts, blanks included, so the game's matches only once
  // the menu's "F1 Help" is gone from the end.
  return session_->screen().rows() < kConsoleRows || consoleText(1, 25, 38) == text;
}

bool GameTest::menuShown() const {
  return consoleText(32, 1, 9) == "MAIN MENU" && consoleText(32, 4, 9) == "Rock&Roll" &&
         statusShows(kMenuStatus);
}

bool GameTest::gameShown() const {
  return consoleText(32, 1, 9) == "COMMANDS:" && statusShows(kGameStatus);
}

int GameTest::selectedLine() const {
  for (int line = 1; line <= 7; ++line) {
    if (console().glyph(32, line + 3).bg == kRed) {
      return line;
    }
  }
  return 0;
}

std::optional<int> GameTest::headColumn() const {
  const ConsoleView view = console();
  for (int col = 1; col <= 30; ++col) {
    const int left = col == 1 ? 30 : col - 1;
    // With ═ in columns 29, 30, 1 and 2 the head is 29: column 1 is passed over because its left
    // neighbour, 30, is ═ too. A row with no ═, or with nothing else, has no head.
    if (view.glyph(col, 12).text == "═" && view.glyph(left, 12).text != "═") return col;
  }
  return std::nullopt;
}

// The qualified name is needed: inside the class, plain snakeCells would find this member, which
// takes no argument.
std::vector<std::pair<int, int>> GameTest::snakeCells() const { return e2e::snakeCells(console()); }

std::pair<int, int> GameTest::foodCell() const {
  const ConsoleView view = console();
  for (int row = 1; row <= 24; ++row) {
    for (int col = 1; col <= 30; ++col) {
      if (view.glyph(col, row).text == "☻") {
        return {col, row};
      }
    }
  }
  return kNoCell;
}

std::string GameTest::dump() const {
  std::string out = "screen " + std::to_string(session_->screen().cols()) + "x" +
                    std::to_string(session_->screen().rows()) + ":\n";
  for (int row = 0; row < session_->screen().rows(); ++row) {
    out += "|" + session_->screen().rowText(row) + "|\n";
  }
  return out;
}

std::string ordinaryScreenText(const Emulator& screen) {
  std::string out;
  for (int row = 0; row < screen.rows(); ++row) {
    out += rtrim(screen.rowText(row)) + "\n";
  }
  // Only newlines at the end go; blank rows above or between text stay as empty lines, and a blank
  // screen gives an empty string.
  out.erase(out.find_last_not_of('\n') + 1);
  return out;
}

void GameTest::writeTable(const std::vector<TableRecord>& records) const {
  // Opening replaces any earlier table, and the temporary stream is closed at the end of the
  // statement, so the file is complete when this returns.
  std::ofstream(dir_ / "high.dat", std::ios::binary) << tableBytes(records);
}

std::string GameTest::tableOnDisk() const {
  std::ifstream in(dir_ / "high.dat", std::ios::binary);
  // A missing file reads as an empty string, the same as an empty one.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string tableBytes(const std::vector<TableRecord>& records) {
  // Room for exactly ten records; the caller must give no more, and no name longer than its 20
  // bytes, or it would run into the next record.
  std::string bytes(240, '\0');
  for (std::size_t k = 0; k < records.size(); ++k) {
    const auto score = static_cast<std::uint32_t>(records[k].score);
    for (std::size_t b = 0; b < 4; ++b) {
      // Lowest byte first: a score of 300 (0x12C) is stored as 2C 01 00 00.
      bytes[24 * k + b] = static_cast<char>((score >> (8 * b)) & 0xFF);
    }
    // As many bytes are replaced as are put in, so the table keeps its length and the rest of the
    // field stays zero.
    bytes.replace(24 * k + 4, records[k].name.size(), records[k].name);
  }
  return bytes;
}

}  // namespace zk::e2e
