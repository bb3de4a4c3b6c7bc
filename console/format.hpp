// Type-safe printf-style formatting for the console: %d (with flags '-' and '0' and a
// width), %s (with width and '-'), %c and %%. The result keeps apart the format's own
// text, whose control characters act, from argument text, which is always glyphs.
#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

class FormatArg {
 public:
  enum class Kind { Integer, Text };

  template <std::integral T>
  FormatArg(T value) : kind_(Kind::Integer), integer_(static_cast<long long>(value)) {}
  FormatArg(std::string_view text) : kind_(Kind::Text), text_(text) {}
  FormatArg(const char* text) : kind_(Kind::Text), text_(text) {}
  FormatArg(const std::string& text) : kind_(Kind::Text), text_(text) {}

  Kind kind() const { return kind_; }
  long long integer() const { return integer_; }
  std::string_view text() const { return text_; }

 private:
  Kind kind_;
  long long integer_ = 0;
  std::string_view text_;
};

struct Piece {
  std::uint8_t byte;
  bool literal;  // from the format's own text: a control character here acts
};

// A specifier whose argument is missing or of the wrong kind prints nothing.
std::vector<Piece> format(std::string_view fmt, std::span<const FormatArg> args);

}  // namespace zk
