// Unicode characters as UTF-8 bytes, for the terminal and for reading screens back.
#pragma once

#include <string>

namespace zk::utf8 {

// Appends the character's one to four bytes.
void append(std::string& out, char32_t ch);

}  // namespace zk::utf8
