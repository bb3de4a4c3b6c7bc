// An in-memory backend for tests: keys scripted in advance (each available from a
// moment of virtual time), a virtual clock that every wait advances at once, and the
// presented picture and plain output kept for reading back.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "console/backend.hpp"

namespace zk {

// Thrown by exitProcess, so a test can see how the program ended.
struct ProcessExit {
  int status;
};

// Thrown when the program waits for a key and the script has none left.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the key script ran out") {}
};

class MemoryBackend : public Backend {
 public:
  using Ms = std::chrono::milliseconds;

  // Keys available at once (or from `at` after the start of virtual time).
  void keys(std::initializer_list<int> codes);
  void keysAt(Ms at, std::initializer_list<int> codes);

  Ms elapsed() const;  // virtual time since the start
  void setCalendarTime(std::int64_t seconds) { calendar_ = seconds; }

  int mode() const { return mode_; }
  const Screen& presented() const { return presented_; }  // as last presented
  bool cursorVisible() const { return presented_.cursorVisible(); }
  int presentCount() const { return presents_; }
  // Plain output in mode 3 as glyph bytes, line feeds and carriage returns kept.
  const std::string& plainOutput() const { return plain_; }
  std::size_t queuedKeys() const;  // codes left in the script, available yet or not

  void setMode(int mode) override;
  void present(const Screen& screen) override;
  void plainClear(std::uint8_t fg, std::uint8_t bg) override;
  void plainWrite(std::span<const Piece> text, std::uint8_t fg, std::uint8_t bg) override;
  bool keyWaiting() override;
  std::uint8_t readKey() override;
  void discardKeys() override;
  Clock::time_point now() override;
  void sleepUntil(Clock::time_point deadline) override;
  std::int64_t calendarTime() override { return calendar_; }
  [[noreturn]] void exitProcess(int status) override;

 private:
  struct Scripted {
    Clock::time_point at;
    std::uint8_t code;
  };

  // Virtual time starts well away from the clock's epoch, as a real clock would.
  static constexpr Clock::time_point kStart{std::chrono::hours(1000)};

  Clock::time_point now_ = kStart;
  std::deque<Scripted> script_;
  std::int64_t calendar_ = 1'000'000;
  int mode_ = 1;
  Screen presented_;
  int presents_ = 0;
  std::string plain_;
};

// Test helpers: a row of the screen (or the columns from..to of it, clamped to the
// row) as UTF-8 text, and the foreground or background colours of the same cells, one
// hex digit per cell.
inline constexpr int kRowEnd = 1 << 30;
std::string rowText(const Screen& screen, int row, int fromColumn = 1, int toColumn = kRowEnd);
std::string rowForegrounds(const Screen& screen, int row, int fromColumn = 1,
                           int toColumn = kRowEnd);
std::string rowBackgrounds(const Screen& screen, int row, int fromColumn = 1,
                           int toColumn = kRowEnd);

}  // namespace zk
