// Test support: temporary working directories, starting the binary, and reading the
// menu and the game screen back.
#include "game_session.hpp"

#include <stdlib.h>

#include <array>

namespace zk::e2e {

namespace {

bool isSnakeGlyph(const std::string& text) {
  static const std::array<std::string, 6> glyphs = {"═", "║", "╔", "╗", "╚", "╝"};
  for (const auto& g : glyphs) {
    if (text == g) {
      return true;
    }
  }
  return false;
}

std::string rtrim(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

}  // namespace

void GameTest::SetUp() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zephyrkin-e2e-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  dir_ = pattern;
}

void GameTest::TearDown() {
  session_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

LaunchOptions GameTest::options(int cols, int rows) const {
  LaunchOptions launch;
  launch.program = ZK_PROGRAM;
  launch.cols = cols;
  launch.rows = rows;
  launch.cwd = dir_.string();
  return launch;
}

Session& GameTest::start(int cols, int rows) { return start(options(cols, rows)); }

Session& GameTest::start(const LaunchOptions& launch) {
  session_ = std::make_unique<Session>(launch);
  session_->waitFor([&] { return menuShown(); });
  return *session_;
}

void GameTest::playFromMenu() {
  session_->press(TermKey::Enter);
  session_->waitFor([&] { return gameShown(); });
}

void GameTest::turnWallsOff() {
  for (int line = 2; line <= 4; ++line) {
    session_->press(TermKey::Down);
    session_->waitFor([&] { return selectedLine() == line; });
  }
  session_->press(TermKey::Left);
  session_->waitFor([&] { return consoleText(38, 7, 3) == "off"; });
  for (int line = 3; line >= 1; --line) {
    session_->press(TermKey::Up);
    session_->waitFor([&] { return selectedLine() == line; });
  }
}

bool GameTest::menuShown() const {
  return consoleText(32, 1, 9) == "MAIN MENU" && consoleText(32, 4, 9) == "Rock&Roll" &&
         consoleText(1, 25, 38) == kMenuStatus;
}

bool GameTest::gameShown() const {
  return consoleText(32, 1, 9) == "COMMANDS:" && consoleText(1, 25, 38) == kGameStatus;
}

int GameTest::selectedLine() const {
  for (int line = 1; line <= 7; ++line) {
    if (console().glyph(32, line + 3).bg == kRed) {
      return line;
    }
  }
  return 0;
}

std::vector<std::pair<int, int>> GameTest::snakeCells() const {
  std::vector<std::pair<int, int>> cells;
  const ConsoleView view = console();
  for (int row = 1; row <= 24; ++row) {
    for (int col = 1; col <= 30; ++col) {
      if (isSnakeGlyph(view.glyph(col, row).text)) {
        cells.emplace_back(col, row);
      }
    }
  }
  return cells;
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
  out.erase(out.find_last_not_of('\n') + 1);
  return out;
}

}  // namespace zk::e2e
