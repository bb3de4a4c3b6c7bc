// What was written on the ordinary screen since it was last cleared, kept to write
// it again when the program comes back from the shell: the terminal keeps no copy
// of its own there, and the shell has written over it meanwhile.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "console/format.hpp"
#include "console/terminal/terminal_plain.hpp"

namespace zk::term {

class PlainReplay {
 public:
  void forget();
  void cleared(std::uint8_t fg, std::uint8_t bg);
  void written(std::span<const Piece> text, std::uint8_t fg, std::uint8_t bg);

  // Clears the screen as it was last cleared, then writes all that followed; nothing
  // when it was not cleared since the mode began.
  void replay(PlainOutput& plain) const;

 private:
  struct Run {
    std::vector<Piece> text;
    std::uint8_t fg;
    std::uint8_t bg;
  };

  std::optional<std::pair<std::uint8_t, std::uint8_t>> clearedIn_;
  std::vector<Run> runs_;
};

}  // namespace zk::term
