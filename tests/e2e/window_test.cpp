// The window's own life: resized during a game, made too small and large again, of
// 24 rows, suspended with Ctrl-Z and resumed. The picture comes back from the console's own
// copy of its cells, and a game stands still while it cannot be seen.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <optional>
#include <thread>

#include "description.hpp"
#include "game_session.hpp"
#include "terminal_found.hpp"

namespace zk::e2e {
namespace {

using namespace std::chrono_literals;

class Window : public GameTest {
 protected:
  // A game with walls off, so that it runs for as long as a test needs it.
  void startEndlessGame() {
    start();
    ASSERT_TRUE(menuShown()) << dump();
    turnWallsOff();
    ASSERT_EQ(consoleText(38, 7, 3), "off") << dump();
    playFromMenu();
    ASSERT_TRUE(gameShown()) << dump();
    ASSERT_TRUE(session_->waitFor([&] { return headColumn().has_value(); })) << dump();
  }

  // Waits for the snake, running left along row 12, to make this many moves.
  void playMoves(int moves) {
    int made = 0;
    int at = headColumn().value_or(0);
    await(
        [&] {
          if (const auto now = headColumn()) {
            made += (at - *now + 30) % 30;
            at = *now;
          }
          return made >= moves;
        },
        std::to_string(moves) + " moves of the snake");
  }

  // How many cells the head has moved left since it was at `from`.
  int movedSince(int from) const {
    const auto now = headColumn();
    return now ? (from - *now + 30) % 30 : -1;
  }

  bool gameLaidOut() const {
    return gameShown() && console().glyph(1, 1).bg == kBlue &&
           console().glyph(30, 24).bg == kBlue && console().glyph(31, 24).bg == kBlack;
  }

  // The too-small notice: every number whole, and that Ctrl-C quits.
  bool noticeShown(int cols, int rows) const {
    std::string text;
    for (int row = 0; row < session_->screen().rows(); ++row) {
      text += session_->screen().rowText(row) + " ";
    }
    const std::string now = std::to_string(cols) + "x" + std::to_string(rows);
    return text.find("40x24") != std::string::npos && text.find(now) != std::string::npos &&
           text.find("Ctrl-C") != std::string::npos;
  }

  // Output since `from`, after the program has been quiet for a while.
  std::string outputAfter(std::size_t from) {
    for (std::size_t seen = 0; seen != session_->transcript().size();) {
      seen = session_->transcript().size();
      session_->pump(30ms);
    }
    return session_->transcript().substr(from);
  }
};

TEST_F(Window, ResizedDuringAGameTheGameGoesOnInTheNewLayout) {
  startEndlessGame();
  Session& s = *session_;
  for (const auto& size : {std::pair{60, 30}, {100, 31}, {40, 25}}) {
    s.resize(size.first, size.second);
    EXPECT_TRUE(s.waitFor([&] {
      return s.layout().wide == (size.first >= 80) && gameLaidOut() && headColumn();
    })) << size.first
        << "x" << size.second << "\n"
        << dump();
    const Position corner = s.layout().glyph(1, 1);
    EXPECT_EQ(s.screen().cell(corner.col, corner.row).bg, kBlue);
    const int head = headColumn().value_or(0);
    EXPECT_TRUE(s.waitFor([&] { return movedSince(head) > 0; })) << "the game stopped\n" << dump();
  }
  s.press(TermKey::Escape);
  EXPECT_TRUE(s.waitFor([&] { return menuShown(); })) << dump();
}

// The height alone changed, as a tmux status bar does: 24 rows without the status line,
// then 25 with it again, each repainted (the emulator shows 24 rows alike either way, so
// the clear that starts a repaint is looked for), the game going on throughout.
TEST_F(Window, AResizeOfTheHeightAloneLaysTheWindowOutAgain) {
  startEndlessGame();
  Session& s = *session_;
  const std::string clear = Description("xterm-256color")("clear");
  const auto repaintedSince = [&](std::size_t from) {
    return s.transcript().find(clear, from) != std::string::npos;
  };
  std::size_t from = s.transcript().size();
  s.resize(80, 24);
  EXPECT_TRUE(s.waitFor([&] {
    return repaintedSince(from) && gameLaidOut() && headColumn() &&
           s.screen().cell(0, 23).bg == kBlue;
  })) << dump();
  from = s.transcript().size();
  s.resize(80, 25);
  EXPECT_TRUE(s.waitFor([&] {
    return repaintedSince(from) && gameLaidOut() && statusShows(kGameStatus) && headColumn();
  })) << dump();
  const int head = headColumn().value_or(0);
  EXPECT_TRUE(s.waitFor([&] { return movedSince(head) > 0; })) << "the game stopped\n" << dump();
}

TEST_F(Window, TooSmallNamesTheSizesAndTheMenuComesBackAsItWas) {
  Session& s = start();
  ASSERT_TRUE(menuShown()) << dump();
  s.press(TermKey::Down);
  ASSERT_TRUE(s.waitFor([&] { return selectedLine() == 2; })) << dump();
  const auto before = console().picture();
  // Too narrow, too low, both; and narrow enough that the notice takes two rows.
  for (const auto& size : {std::pair{39, 25}, {40, 23}, {30, 12}, {21, 10}}) {
    s.resize(size.first, size.second);
    EXPECT_TRUE(s.waitFor([&] { return noticeShown(size.first, size.second); })) << dump();
  }
  s.resize(80, 25);
  EXPECT_TRUE(s.waitFor([&] { return console().picture() == before; })) << dump();
  s.press(TermKey::Down);
  EXPECT_TRUE(s.waitFor([&] { return selectedLine() == 3; })) << dump();
}

// 24 rows, as most terminal windows open: rows 1-24 from the top, no status line. The
// console's own cells are read (wide cells read "Z e p h y r k i n" as text): the last
// row is the field's and the panel's, and no row shows the status line, in the menu
// and in a game, whose frames draw only the status line's cells that changed. The menu
// is read once its last row is there.
TEST_F(Window, TwentyFourRowsPlayWithoutTheStatusLine) {
  Session& s = start(80, 24);
  ASSERT_TRUE(menuShown()) << dump();
  const auto lastRowIsTheFields = [&] {
    for (int col = 1; col <= kConsoleCols; ++col) {
      const Cell cell = console().glyph(col, 24);
      if (col <= 30 ? cell.bg != kBlue : cell.bg != kBlack || cell.text != " ") return false;
    }
    return !console().shows("Zephyrkin");
  };
  EXPECT_EQ(s.layout().top, 0);
  EXPECT_EQ(s.screen().rowText(0).substr(62, 17), "M A I N   M E N U");
  EXPECT_TRUE(s.waitFor(lastRowIsTheFields)) << dump();
  playFromMenu();
  ASSERT_TRUE(gameShown()) << dump();
  EXPECT_TRUE(s.waitFor([&] { return console().glyph(14, 12).text == "═"; })) << dump();
  EXPECT_TRUE(lastRowIsTheFields()) << dump();
  s.press(TermKey::Escape);
  EXPECT_TRUE(s.waitFor([&] { return menuShown(); })) << dump();
}

// What is exact about the output: a steady frame is, byte for byte, the move to the
// head, its two columns, the move right to the cell the tail left and its blank; and
// a resize signal that leaves the size as it was sends nothing at all.
TEST_F(Window, ASteadyFrameSendsTheHeadAndTheTailOnly) {
  startEndlessGame();
  Session& s = *session_;
  const Description xterm("xterm-256color");
  const int first = headColumn().value_or(0);
  ASSERT_TRUE(s.waitFor([&] { return movedSince(first) > 10; })) << "the snake is still growing";
  std::string frame;
  std::string expected;
  for (int attempt = 0; attempt < 40 && expected.empty(); ++attempt) {
    const std::size_t from = s.transcript().size();
    const int before = headColumn().value_or(0);
    const std::size_t length = snakeCells().size();
    const std::pair<int, int> food = foodCell();
    ASSERT_TRUE(s.waitFor([&] { return movedSince(before) == 1; })) << dump();
    frame = outputAfter(from);
    // Only a frame of one step, in which the snake did not grow or eat (the food lies
    // on row 12 at times) and lies on row 12 away from the wrap, so that the cell it
    // left is the one right of its tail.
    const auto cells = snakeCells();
    const int head = headColumn().value_or(0);
    const bool onRow12 =
        std::all_of(cells.begin(), cells.end(),
                    [](const std::pair<int, int>& cell) { return cell.second == 12; });
    int tail = 0;
    for (const auto& cell : cells) tail = std::max(tail, cell.first);
    if (movedSince(before) != 1 || cells.size() != length || foodCell() != food || !onRow12 ||
        tail - head + 1 != static_cast<int>(length) || tail >= 30) {
      continue;
    }
    const int right = 2 * (tail + 1) - 1 - (2 * head + 1);
    expected = xterm("cup", 11, 2 * head - 2) + "══" + xterm("cuf", right) + "  ";
  }
  ASSERT_FALSE(expected.empty()) << "no steady frame away from the wrap\n" << dump();
  EXPECT_EQ(frame, expected);
}

// Where the cursor cannot be hidden (no civis), it waits after each frame where
// nothing moves: the status line's first cell, or without that line the foot of the
// gap before the panel; never on the snake.
struct Parking {
  int cols;
  int rows;
  int col;  // the console cell it waits on
  int row;
};

class ParkedCursor : public Window, public ::testing::WithParamInterface<Parking> {};

TEST_P(ParkedCursor, WaitsWhereNothingMoves) {
  const Parking parking = GetParam();
  LaunchOptions launch = options(parking.cols, parking.rows);
  launch.env["TERM"] = "xterm-mono";
  Session& s = start(launch);
  ASSERT_TRUE(menuShown()) << dump();
  playFromMenu();
  ASSERT_TRUE(gameShown()) << dump();
  ASSERT_TRUE(s.waitFor([&] { return headColumn().has_value(); })) << dump();
  const Position parked = s.layout().glyph(parking.col, parking.row);
  // The frame's head is drawn before the cursor is parked: once both show, the frame is
  // whole, however it was split on the way.
  for (int step = 0; step < 3; ++step) {
    const int before = headColumn().value_or(0);
    ASSERT_TRUE(s.waitFor([&] { return movedSince(before) >= 1 && s.screen().cursor() == parked; }))
        << "after step " << step << ": the cursor at " << s.screen().cursor().col << ","
        << s.screen().cursor().row << "\n"
        << dump();
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, ParkedCursor,
                         ::testing::Values(Parking{80, 25, 1, 25}, Parking{40, 25, 1, 25},
                                           Parking{100, 31, 1, 25}, Parking{80, 24, 31, 24}),
                         [](const auto& info) {
                           return std::to_string(info.param.cols) + "x" +
                                  std::to_string(info.param.rows);
                         });

TEST_F(Window, AResizeSignalWithoutANewSizeSendsNothing) {
  Session& s = start();
  ASSERT_TRUE(menuShown()) << dump();
  const std::size_t from = s.transcript().size();
  outputAfter(from);
  const std::size_t settled = s.transcript().size();
  s.signal(SIGWINCH);
  EXPECT_EQ(outputAfter(settled), "");
  s.press(TermKey::Down);
  EXPECT_TRUE(s.waitFor([&] { return selectedLine() == 2; })) << dump();
}

// While the window is too small no frame passes: the snake is where it was when the
// window shrank, give or take the frame in progress, however long it stays small.
TEST_F(Window, TooSmallTheGameStandsStill) {
  startEndlessGame();
  Session& s = *session_;
  const int head = headColumn().value_or(0);
  s.resize(36, 20);
  ASSERT_TRUE(s.waitFor([&] { return noticeShown(36, 20); })) << dump();
  std::this_thread::sleep_for(1500ms);  // about 17 frames of speed 10
  s.resize(80, 25);
  ASSERT_TRUE(s.waitFor([&] { return gameLaidOut() && headColumn(); })) << dump();
  EXPECT_LE(movedSince(head), 3) << dump();
  EXPECT_TRUE(s.waitFor([&] { return movedSince(head) > 3; })) << "the game did not go on\n"
                                                               << dump();
}

TEST_F(Window, CtrlZSuspendsWithTheTerminalRestoredAndResumeRepaints) {
  Session& s = start();
  ASSERT_TRUE(menuShown()) << dump();
  const auto before = console().picture();
  s.send(bytes::kCtrlZ);
  ASSERT_TRUE(s.waitStopped()) << dump();
  EXPECT_TRUE(givenBack(s));

  s.resume();
  EXPECT_TRUE(s.waitFor([&] { return s.screen().altScreen() && console().picture() == before; }))
      << dump();
  EXPECT_FALSE(s.screen().cursorVisible());
  s.press(TermKey::Down);
  EXPECT_TRUE(s.waitFor([&] { return selectedLine() == 2; })) << dump();
}

// Time spent stopped is not made up for: the game goes on from where it stood.
TEST_F(Window, CtrlZInAGameGoesOnWhereItStood) {
  startEndlessGame();
  Session& s = *session_;
  const int head = headColumn().value_or(0);
  s.send(bytes::kCtrlZ);
  ASSERT_TRUE(s.waitStopped()) << dump();
  std::this_thread::sleep_for(1000ms);  // about 12 frames of speed 10
  s.resume();
  ASSERT_TRUE(s.waitFor([&] { return s.screen().altScreen() && gameLaidOut() && headColumn(); }))
      << dump();
  EXPECT_LE(movedSince(head), 3) << dump();
  EXPECT_TRUE(s.waitFor([&] { return movedSince(head) > 3; })) << "the game did not go on\n"
                                                               << dump();
}

// Stopped while the shell leaves bold, reverse video and a red background set, the
// program comes back with every cell in its own colours: nothing of the pen is trusted
// after the shell. The whole picture is awaited (a repaint comes in several reads); a
// cell drawn in the shell's pen stays so, and the wait for none runs out.
struct Stop {
  const char* name;
  bool atThePrompt;  // at the imitation prompt, or in a game after seconds of play
};

class ShellAttributes : public Window, public ::testing::WithParamInterface<Stop> {
 protected:
  void reach() {
    startEndlessGame();
    if (!GetParam().atThePrompt) {
      playMoves(20);  // the snake grown and long in motion
      return;
    }
    session_->send(bytes::kTab);
    await([&] { return session_->screen().rowText(1).starts_with("I:\\>"); },
          "the imitation prompt");
  }

  bool shownAgain() const {
    const Emulator& screen = session_->screen();
    if (GetParam().atThePrompt) {
      return !screen.altScreen() && screen.rowText(1).starts_with("I:\\>") &&
             screen.text().find("Stopped") == std::string::npos;
    }
    return screen.altScreen() && gameLaidOut() && headColumn() && foodCell() != std::pair{0, 0};
  }

  // The field's cells on blue and the food yellow; on the ordinary screen every cell
  // in the terminal's own colours.
  int cellsInTheShellsPen() const {
    const Emulator& screen = session_->screen();
    int wrong = 0;
    if (GetParam().atThePrompt) {
      for (int row = 0; row < screen.rows(); ++row) {
        for (int col = 0; col < screen.cols(); ++col) {
          const Cell cell = screen.cell(col, row);
          wrong +=
              cell.bg != kDefaultColour || cell.fg != kDefaultColour || cell.bold || cell.reverse;
        }
      }
      return wrong;
    }
    for (int row = 1; row <= 24; ++row) {
      for (int col = 1; col <= 30; ++col) {
        const ConsoleCell cell = console().at(col, row);
        wrong += cell.glyph.bg != kBlue || cell.continuation.bg != kBlue || cell.glyph.bold ||
                 cell.glyph.reverse || cell.continuation.reverse;
      }
    }
    const std::pair<int, int> food = foodCell();
    return wrong + (console().glyph(food.first, food.second).fg != kYellow);
  }
};

TEST_P(ShellAttributes, AreNotKeptAfterCtrlZ) {
  ASSERT_NO_FATAL_FAILURE(reach());
  Session& s = *session_;
  s.send(bytes::kCtrlZ);
  ASSERT_TRUE(s.waitStopped()) << dump();
  s.othersWrite("\x1b[1;7;41m$ ");
  s.resume();
  ASSERT_TRUE(s.waitFor([&] { return shownAgain(); })) << dump();
  EXPECT_TRUE(s.waitFor([&] { return shownAgain() && cellsInTheShellsPen() == 0; }))
      << cellsInTheShellsPen() << " cells in the shell's pen\n"
      << dump();
}

INSTANTIATE_TEST_SUITE_P(Stops, ShellAttributes,
                         ::testing::Values(Stop{"AfterSecondsOfPlay", false},
                                           Stop{"AtTheImitationPrompt", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zk::e2e
