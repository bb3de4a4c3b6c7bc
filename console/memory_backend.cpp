// The in-memory backend: a key script ordered as given, each code available from a
// moment of virtual time; waits move the virtual clock straight to their deadline.
#include "console/memory_backend.hpp"

#include <algorithm>

#include "console/cp437.hpp"

namespace zk {
namespace {

// Both ends are clamped to the row, so the default kRowEnd reads to the last column, and a range
// wholly outside, such as 50 to 60 on 40 columns, gives an empty string.
template <class CellText>
std::string rowCells(const Screen& screen, int row, int fromColumn, int toColumn, CellText text) {
  std::string out;
  const int from = std::max(fromColumn, 1);
  const int to = std::min(toColumn, screen.columns());
  for (int column = from; column <= to; ++column) text(out, screen.at(column, row));
  return out;
}

char hexDigit(std::uint8_t colour) { return "0123456789abcdef"[colour & 15]; }

}  // namespace

// Due at the current virtual time, not at the start, so keys added after a wait are available at
// once unless earlier entries are still to come.
void MemoryBackend::keys(std::initializer_list<int> codes) {
  for (int code : codes) script_.push_back(Scripted{now_, static_cast<std::uint8_t>(code)});
}

// Counted from kStart whatever the clock says now. The script is not sorted: an entry due at 100
// ms added after one due at 500 ms stays hidden behind it until 500 ms.
void MemoryBackend::keysAt(Ms at, std::initializer_list<int> codes) {
  for (int code : codes) {
    script_.push_back(Scripted{kStart + at, static_cast<std::uint8_t>(code)});
  }
}

MemoryBackend::Ms MemoryBackend::elapsed() const {
  return std::chrono::duration_cast<Ms>(now_ - kStart);
}

std::size_t MemoryBackend::queuedKeys() const { return script_.size(); }

void MemoryBackend::setMode(int mode) { mode_ = mode; }

void MemoryBackend::present(const Screen& screen) {
  presented_ = screen;
  ++presents_;
}

void MemoryBackend::plainClear(std::uint8_t /*fg*/, std::uint8_t /*bg*/) { plain_.clear(); }

void MemoryBackend::plainWrite(std::span<const Piece> text, std::uint8_t /*fg*/,
                               std::uint8_t /*bg*/) {
  for (const Piece& piece : text) plain_.push_back(static_cast<char>(piece.byte));
}

bool MemoryBackend::keyWaiting() { return !script_.empty() && script_.front().at <= now_; }

std::uint8_t MemoryBackend::readKey() {
  if (script_.empty()) throw ScriptExhausted();
  // Reading stands in for a blocking wait: a key due at 500 ms read at 200 ms moves the clock to
  // 500, while one already due leaves it alone.
  now_ = std::max(now_, script_.front().at);
  const std::uint8_t code = script_.front().code;
  script_.pop_front();
  return code;
}

// Drops only keys due by now; the first one still to come ends the loop and stays for later.
void MemoryBackend::discardKeys() {
  while (keyWaiting()) script_.pop_front();
}

Backend::Clock::time_point MemoryBackend::now() { return now_; }

// A deadline already past leaves the clock where it is, so time never runs backwards.
void MemoryBackend::sleepUntil(Clock::time_point deadline) { now_ = std::max(now_, deadline); }

void MemoryBackend::exitProcess(int status) { throw ProcessExit{status}; }

std::string rowText(const Screen& screen, int row, int fromColumn, int toColumn) {
  return rowCells(screen, row, fromColumn, toColumn,
                  [](std::string& out, const Cell& cell) { cp437::appendUtf8(out, cell.glyph); });
}

std::string rowForegrounds(const Screen& screen, int row, int fromColumn, int toColumn) {
  return rowCells(screen, row, fromColumn, toColumn,
                  [](std::string& out, const Cell& cell) { out.push_back(hexDigit(cell.fg)); });
}

std::string rowBackgrounds(const Screen& screen, int row, int fromColumn, int toColumn) {
  return rowCells(screen, row, fromColumn, toColumn,
                  [](std::string& out, const Cell& cell) { out.push_back(hexDigit(cell.bg)); });
}

}  // namespace zk
