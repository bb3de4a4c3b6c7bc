// The end-to-end harness: a program running in a pseudo-terminal whose output feeds a
// terminal emulator of the same size. A Session sends keys, waits for the screen to
// show something, resizes the window, signals the program and collects its end.
// Nothing here depends on a test framework, so benchmarks and tools can use it too:
//
//   LaunchOptions options;            // program, size, environment, working directory
//   options.program = path;
//   Session s(options);
//   s.waitFor([&] { return s.console().text(32, 1, 9) == "MAIN MENU"; });
//   s.press(TermKey::Down);           // or s.send(bytes) for exact bytes
//   s.screen().cell(col, row);        // glyph, fg/bg palette index, attributes
//   s.bytesReceived();                // all the program has written so far
#pragma once

#include <chrono>
#include <csignal>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "console_view.hpp"
#include "emulator.hpp"
#include "pty_process.hpp"

namespace zk::e2e {

inline constexpr std::chrono::milliseconds kTimeout{5000};

// Bytes as a terminal sends them, for when the exact sequence matters. press() sends
// what the emulator would send in the program's current modes.
namespace bytes {
inline constexpr std::string_view kEsc = "\x1b";
inline constexpr std::string_view kEnter = "\r";
inline constexpr std::string_view kTab = "\t";
inline constexpr std::string_view kSpace = " ";
inline constexpr std::string_view kCtrlC = "\x03";
inline constexpr std::string_view kCtrlBackslash = "\x1c";
inline constexpr std::string_view kCtrlZ = "\x1a";
inline constexpr std::string_view kUp = "\x1b[A";
inline constexpr std::string_view kDown = "\x1b[B";
inline constexpr std::string_view kRight = "\x1b[C";
inline constexpr std::string_view kLeft = "\x1b[D";
inline constexpr std::string_view kUpApp = "\x1bOA";
inline constexpr std::string_view kDownApp = "\x1bOB";
inline constexpr std::string_view kRightApp = "\x1bOC";
inline constexpr std::string_view kLeftApp = "\x1bOD";
inline constexpr std::string_view kF1 = "\x1bOP";
}  // namespace bytes

class Session {
 public:
  // onOutput, when given, hears of every read of the program's output (its size) the
  // moment it arrives, before the emulator takes it.
  explicit Session(const LaunchOptions& options,
                   std::function<void(std::size_t bytes)> onOutput = {});

  // Takes whatever output has arrived, waiting up to `wait` for the first of it.
  void pump(std::chrono::milliseconds wait = std::chrono::milliseconds(0));
  // Pumps until the condition holds (true) or the timeout passes or the program has
  // ended with nothing left to read (false).
  bool waitFor(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = kTimeout);
  // Text anywhere in the terminal's rows (in wide cells console text reads spaced out).
  bool waitForText(std::string_view text, std::chrono::milliseconds timeout = kTimeout);

  void send(std::string_view bytes);
  void press(TermKey key);

  const Emulator& screen() const { return emulator_; }
  Layout layout() const { return Layout::of(emulator_.cols(), emulator_.rows()); }
  ConsoleView console() const { return ConsoleView(emulator_); }
  std::size_t bytesReceived() const { return transcript_.size(); }
  const std::string& transcript() const { return transcript_; }

  // The window's new size reaches the program as SIGWINCH from the kernel.
  void resize(int cols, int rows);
  void signal(int signal) { process_.signal(signal); }
  // The terminal vanishes: the master side is closed and the program's side hung up.
  void closeTerminal() { process_.closeTerminal(); }
  std::optional<ExitStatus> waitExit(std::chrono::milliseconds timeout = kTimeout);
  bool waitStopped(std::chrono::milliseconds timeout = kTimeout);
  void resume() { process_.resume(); }  // the shell's fg
  // What another program writes while this one is stopped (the shell's prompt, say),
  // straight to the emulator.
  void othersWrite(std::string_view bytes) { emulator_.feed(bytes); }

  PtyProcess& process() { return process_; }
  const PtyProcess& process() const { return process_; }

 private:
  void take(const std::string& output);

  Emulator emulator_;
  PtyProcess process_;
  std::function<void(std::size_t)> onOutput_;
  std::string transcript_;
};

}  // namespace zk::e2e
