// The window's own life: resized during a game, made too small and large again,
// suspended with Ctrl-Z and resumed. The picture comes back from the console's own
// copy of its cells, and a game stands still while it cannot be seen.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "game_session.hpp"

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

  // The head of a snake running left along row 12: the left end of its run of ═
  // cells, counted around the wrap.
  std::optional<int> headColumn() const {
    const ConsoleView view = console();
    for (int col = 1; col <= 30; ++col) {
      const int left = col == 1 ? 30 : col - 1;
      if (view.glyph(col, 12).text == "═" && view.glyph(left, 12).text != "═") {
        return col;
      }
    }
    return std::nullopt;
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

  bool onlyOneLineShown(std::initializer_list<const char*> words) const {
    int lines = 0;
    bool named = false;
    for (int row = 0; row < session_->screen().rows(); ++row) {
      const std::string text = session_->screen().rowText(row);
      if (text.find_first_not_of(' ') == std::string::npos) {
        continue;
      }
      ++lines;
      named = true;
      for (const char* word : words) {
        named = named && text.find(word) != std::string::npos;
      }
    }
    return lines == 1 && named;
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

TEST_F(Window, TooSmallNamesTheSizesAndTheMenuComesBackAsItWas) {
  Session& s = start();
  ASSERT_TRUE(menuShown()) << dump();
  s.press(TermKey::Down);
  ASSERT_TRUE(s.waitFor([&] { return selectedLine() == 2; })) << dump();
  const auto before = console().picture();
  struct Small {
    int cols;
    int rows;
    const char* colsText;
    const char* rowsText;
  };
  for (const Small& small :
       {Small{39, 25, "39", "25"}, Small{80, 24, "80", "24"}, Small{30, 12, "30", "12"}}) {
    s.resize(small.cols, small.rows);
    EXPECT_TRUE(s.waitFor([&] {
      return onlyOneLineShown({"40", "25", small.colsText, small.rowsText});
    })) << dump();
  }
  s.resize(80, 25);
  EXPECT_TRUE(s.waitFor([&] { return console().picture() == before; })) << dump();
  s.press(TermKey::Down);
  EXPECT_TRUE(s.waitFor([&] { return selectedLine() == 3; })) << dump();
}

// While the window is too small no frame passes: the snake is where it was when the
// window shrank, give or take the frame in progress, however long it stays small.
TEST_F(Window, TooSmallTheGameStandsStill) {
  startEndlessGame();
  Session& s = *session_;
  const int head = headColumn().value_or(0);
  s.resize(36, 20);
  ASSERT_TRUE(s.waitFor([&] { return onlyOneLineShown({"40", "25"}); })) << dump();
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
  EXPECT_TRUE(settingsAsFound());
  EXPECT_FALSE(s.screen().altScreen());
  EXPECT_TRUE(s.screen().cursorVisible());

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

}  // namespace
}  // namespace zk::e2e
