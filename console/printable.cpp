/*
 * Copies text piece by piece, writing control bytes as \xNN and letting the rest through. With
 * utf8 set, a piece is a whole valid sequence as sequenceLength measures it, or a single byte
 * where it finds none; otherwise each byte is judged alone by isControl. The overload without the
 * flag takes it from localeIsUtf8.
 */
#include "console/printable.hpp"

#include "console/locale.hpp"

namespace zk {
namespace {

void appendEscaped(std::string& out, std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (const char ch : bytes) {
    const auto byte = static_cast<unsigned char>(ch);
    out += "\\x";
    out.push_back(kHex[byte >> 4]);
    out.push_back(kHex[byte & 15]);
  }
}

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence text starts with, or 0. The second byte's
// range rules out overlong forms, surrogates and code points past U+10FFFF.
std::size_t sequenceLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  // C0 and C1 are refused as leads, since they could only start overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    // ED A0 80 would be the surrogate U+D800; A0 is above 9F, so it is refused.
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // Checked before the later bytes are read; a sequence cut off by the end of the text counts as
  // invalid.
  if (text.size() < length) return 0;
  const auto second = static_cast<unsigned char>(text[1]);
  if (second < low || second > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!isContinuation(static_cast<unsigned char>(text[i]))) return 0;
  }
  return length;
}

bool isControl(unsigned char byte) { return byte < 32 || (byte >= 127 && byte <= 0x9F); }

}  // namespace

std::string printable(std::string_view text, bool utf8) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 1;
    bool control = isControl(lead);
    if (utf8 && lead >= 0x80) {
      length = sequenceLength(text);
      // U+0080-U+009F are C2 80 to C2 9F.
      control = length == 0 ||
                (length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[1]) <= 0x9F);
      // Taking one byte keeps the loop moving and judges the next afresh: E2 41 becomes \xe2 and
      // then A.
      if (length == 0) length = 1;
    }
    const std::string_view piece = text.substr(0, length);
    if (control) {
      appendEscaped(out, piece);
    } else {
      out += piece;
    }
    text.remove_prefix(length);
  }
  return out;
}

std::string printable(std::string_view text) { return printable(text, localeIsUtf8()); }

}  // namespace zk
