// The UTF-8 encoder: a lead byte that says the length, then six bits a byte.
#include "console/utf8.hpp"

namespace zk::utf8 {

void append(std::string& out, char32_t ch) {
  const auto byte = [&out](char32_t bits) { out.push_back(static_cast<char>(bits)); };
  if (ch < 0x80) {
    byte(ch);
  } else if (ch < 0x800) {
    byte(0xC0 | (ch >> 6));
    byte(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    byte(0xE0 | (ch >> 12));
    byte(0x80 | ((ch >> 6) & 0x3F));
    byte(0x80 | (ch & 0x3F));
  } else {
    byte(0xF0 | (ch >> 18));
    byte(0x80 | ((ch >> 12) & 0x3F));
    byte(0x80 | ((ch >> 6) & 0x3F));
    byte(0x80 | (ch & 0x3F));
  }
}

}  // namespace zk::utf8
