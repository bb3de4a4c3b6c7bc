// Runs of text in one pair of colours, in the order written.
#include "console/terminal/terminal_replay.hpp"

namespace zk::term {

void PlainReplay::forget() {
  clearedIn_.reset();
  runs_.clear();
}

void PlainReplay::cleared(std::uint8_t fg, std::uint8_t bg) {
  clearedIn_ = {fg, bg};
  runs_.clear();
}

void PlainReplay::written(std::span<const Piece> text, std::uint8_t fg, std::uint8_t bg) {
  if (runs_.empty() || runs_.back().fg != fg || runs_.back().bg != bg)
    runs_.push_back({{}, fg, bg});
  runs_.back().text.insert(runs_.back().text.end(), text.begin(), text.end());
}

void PlainReplay::replay(PlainOutput& plain) const {
  if (!clearedIn_) return;  // what was written went on below the shell's own text
  plain.clear(clearedIn_->first, clearedIn_->second);
  for (const Run& run : runs_) plain.write(run.text, run.fg, run.bg);
}

}  // namespace zk::term
