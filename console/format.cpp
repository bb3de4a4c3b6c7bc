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

struct Spec {
  bool left = false;
  bool zero = false;
  int width = 0;
  char conversion = '\0';
};

// Parses flags, width and conversion after a '%'; pos ends past the conversion.
Spec parseSpec(std::string_view fmt, std::size_t& pos) {
  Spec spec;
  for (; pos < fmt.size() && (fmt[pos] == '-' || fmt[pos] == '0'); ++pos) {
    (fmt[pos] == '-' ? spec.left : spec.zero) = true;
  }
  for (; pos < fmt.size() && fmt[pos] >= '0' && fmt[pos] <= '9'; ++pos) {
    spec.width = std::min(kMaxWidth, spec.width * 10 + (fmt[pos] - '0'));
  }
  if (pos < fmt.size()) spec.conversion = fmt[pos++];
  return spec;
}

std::string decimal(long long value, const Spec& spec) {
  const bool negative = value < 0;
  unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value)
                                          : static_cast<unsigned long long>(value);
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  const std::size_t width = static_cast<std::size_t>(spec.width);
  const std::size_t used = digits.size() + (negative ? 1 : 0);
  if (spec.zero && !spec.left && used < width) digits.insert(0, width - used, '0');
  return negative ? "-" + digits : digits;
}

void appendPadded(std::vector<Piece>& out, std::string_view text, const Spec& spec) {
  const std::size_t width = static_cast<std::size_t>(spec.width);
  const std::size_t pad = text.size() < width ? width - text.size() : 0;
  if (!spec.left) out.insert(out.end(), pad, Piece{' ', false});
  for (char ch : text) out.push_back(Piece{static_cast<std::uint8_t>(ch), false});
  if (spec.left) out.insert(out.end(), pad, Piece{' ', false});
}

// Appends what one specifier prints; a missing or mismatched argument prints nothing.
void appendConversion(std::vector<Piece>& out, const Spec& spec, const FormatArg* arg) {
  using Kind = FormatArg::Kind;
  if (arg == nullptr) return;
  switch (spec.conversion) {
    case 'd':
    case 'i':
      if (arg->kind() == Kind::Integer) appendPadded(out, decimal(arg->integer(), spec), spec);
      return;
    case 'c':
      if (arg->kind() == Kind::Integer) {
        const char glyph = static_cast<char>(static_cast<unsigned char>(arg->integer()));
        appendPadded(out, std::string_view(&glyph, 1), spec);
      }
      return;
    case 's':
      if (arg->kind() == Kind::Text) appendPadded(out, arg->text(), spec);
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
    const Spec spec = parseSpec(fmt, pos);
    if (spec.conversion == '%') {
      out.push_back(Piece{'%', true});
    } else if (takesArgument(spec.conversion)) {
      const FormatArg* arg = next < args.size() ? &args[next] : nullptr;
      ++next;
      appendConversion(out, spec, arg);
    }
  }
  return out;
}

}  // namespace zk
