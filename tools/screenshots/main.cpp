// zephyrkin-screenshots OUTDIR: starts the real program in an 80x25 pseudo-terminal in a
// scratch directory, and writes OUTDIR/menu.svg (the main menu at start) and
// OUTDIR/game.svg (a game with the snake turned twice, so its corners show). Every step
// waits for what the screen shows, not for a fixed time, and the game's calendar clock
// is held still, so two runs write the same files.
#include <algorithm>
#include <cstddef>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>

#include "harness.hpp"
#include "scratch_dir.hpp"
#include "svg.hpp"

namespace zk::shots {

namespace {

namespace fs = std::filesystem;
using e2e::Session;
using e2e::TermKey;

void await(Session& s, const std::string& what, const std::function<bool()>& condition) {
  if (!s.waitFor(condition)) {
    throw std::runtime_error("the screen never showed " + what + ":\n" + s.screen().text());
  }
}

// Snake cells in the field's rows above `row`.
std::ptrdiff_t snakeCellsAbove(const Session& s, int row) {
  return std::ranges::count_if(e2e::snakeCells(s.console()),
                               [&](const auto& cell) { return cell.second < row; });
}

// A ╗ (up, then left) with at least `cells` of the snake left of it on its row.
bool turnedLeftFromUp(const Session& s, int cells) {
  const e2e::ConsoleView view = s.console();
  for (int r = 1; r <= 24; ++r) {
    int left = 0;
    for (int c = 1; c <= 30; ++c) {
      const std::string glyph = view.glyph(c, r).text;
      if (glyph == "╗" && left >= cells) {
        return true;
      }
      left = glyph == "═" ? left + 1 : 0;
    }
  }
  return false;
}

void write(const fs::path& file, const std::string& svg) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << svg;
  out.close();
  if (!out) {
    throw std::runtime_error("cannot write " + file.string());
  }
  std::cout << "wrote " << file.string() << "\n";
}

void shoot(const fs::path& outDir) {
  const ScratchDir scratch("zephyrkin-shots");
  e2e::LaunchOptions launch = e2e::standardLaunch(ZK_PROGRAM, scratch.path().string());
  launch.env["LD_PRELOAD"] = ZK_FIXED_TIME;  // the same food in every run
  Session s(launch);

  await(s, "the main menu", [&] {
    return s.console().text(32, 1, 9) == "MAIN MENU" && s.console().text(32, 4, 9) == "Rock&Roll" &&
           s.console().text(1, 25, 9) == "Zephyrkin";
  });
  write(outDir / "menu.svg", renderSvg(s.screen()));

  s.press(TermKey::Enter);
  await(s, "the game's commands", [&] { return s.console().text(32, 1, 9) == "COMMANDS:"; });
  // The snake sets off left from the centre of row 12.
  await(s, "the snake heading left", [&] { return s.console().glyph(11, 12).text == "═"; });
  s.press(TermKey::Up);
  await(s, "the snake heading up", [&] { return snakeCellsAbove(s, 12) >= 3; });
  s.press(TermKey::Left);
  await(s, "the snake heading left again", [&] { return turnedLeftFromUp(s, 3); });
  write(outDir / "game.svg", renderSvg(s.screen()));

  s.press(TermKey::Escape);
  await(s, "the main menu after the game",
        [&] { return s.console().text(32, 1, 9) == "MAIN MENU"; });
  s.press(TermKey::Escape);
  s.waitExit();
}

}  // namespace

}  // namespace zk::shots

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: zephyrkin-screenshots OUTDIR\n";
    return 2;
  }
  try {
    std::filesystem::create_directories(argv[1]);
    zk::shots::shoot(argv[1]);
  } catch (const std::exception& e) {
    std::cerr << "zephyrkin-screenshots: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
