// printf-style formatting into pieces: the format's own bytes are literal (their
// control characters act), everything an argument produces is glyphs. Arguments are
// checked against their specifier, so a mismatch prints nothing instead of misreading.
#include "console/format.hpp"

#include <algorithm>
#include <string>

namespace zk {
namespace {

// Far beyond any line of the console; keeps a runaway width from allocating wildly.
constexpr int kMaxWidth = 255;

struct Specifier {
  bool left = false;
  bool zero = false;
  int width = 0;
  char conversion = '\0';
};

// Parses flags, width and conversion after a '%'; pos ends past the conversion.
Specifier parseSpecifier(std::string_view fmt, std::size_t& pos) {
  Specifier specifier;
  for (; pos < fmt.size() && (fmt[pos] == '-' || fmt[pos] == '0'); ++pos) {
    (fmt[pos] == '-' ? specifier.left : specifier.zero) = true;
  }
  for (; pos < fmt.size() && fmt[pos] >= '0' && fmt[pos] <= '9'; ++pos) {
    specifier.width = std::min(kMaxWidth, specifier.width * 10 + (fmt[pos] - '0'));
  }
  if (pos < fmt.size()) specifier.conversion = fmt[pos++];
  return specifier;
}

std::string decimal(long long value, const Specifier& specifier) {
  const bool negative = value < 0;
  unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value)
                                          : static_cast<unsigned long long>(value);
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  const auto width = static_cast<std::size_t>(specifier.width);
  const std::size_t used = digits.size() + (negative ? 1 : 0);
  if (specifier.zero && !specifier.left && used < width) digits.insert(0, width - used, '0');
  return negative ? "-" + digits : digits;
}

void appendPadded(std::vector<Piece>& out, std::string_view text, const Specifier& specifier) {
  const auto width = static_cast<std::size_t>(specifier.width);
  const std::size_t pad = text.size() < width ? width - text.size() : 0;
  if (!specifier.left) out.insert(out.end(), pad, Piece{' ', false});
  for (char ch : text) out.push_back(Piece{static_cast<std::uint8_t>(ch), false});
  if (specifier.left) out.insert(out.end(), pad, Piece{' ', false});
}

// Appends what one specifier prints; a missing or mismatched argument prints nothing.
void appendConversion(std::vector<Piece>& out, const Specifier& specifier, const FormatArg* arg) {
  using Kind = FormatArg::Kind;
  if (arg == nullptr) return;
  switch (specifier.conversion) {
    case 'd':
    case 'i':
      if (arg->kind() == Kind::Integer)
        appendPadded(out, decimal(arg->integer(), specifier), specifier);
      return;
    case 'c':
      if (arg->kind() == Kind::Integer) {
        const char glyph = static_cast<char>(static_cast<unsigned char>(arg->integer()));
        appendPadded(out, std::string_view(&glyph, 1), specifier);
      }
      return;
    case 's':
      if (arg->kind() == Kind::Text) appendPadded(out, arg->text(), specifier);
      return;
    default:
      return;
  }
}

bool takesArgument(char conversion) {
  return conversion == 'd' || conversion == 'i' || conversion == 'c' || conversion == 's';
}

}  // namespace

std::vector<Piece> format(std::string_view fmt, std::span<const FormatArg> args) {
  std::vector<Piece> out;
  std::size_t next = 0;
  std::size_t pos = 0;
  while (pos < fmt.size()) {
    const char ch = fmt[pos++];
    if (ch != '%') {
      out.push_back(Piece{static_cast<std::uint8_t>(ch), true});
      continue;
    }
    const Specifier specifier = parseSpecifier(fmt, pos);
    if (specifier.conversion == '%') {
      out.push_back(Piece{'%', true});
    } else if (takesArgument(specifier.conversion)) {
      const FormatArg* arg = next < args.size() ? &args[next] : nullptr;
      ++next;
      appendConversion(out, specifier, arg);
    }
  }
  return out;
}

}  // namespace zk
