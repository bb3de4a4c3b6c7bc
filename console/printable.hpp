// Text from outside (an argument, TERM, an exception's message) made safe to print on
// the terminal: a control in it would otherwise be acted on there, and an 8-bit one
// (0x9B is a CSI) as surely as ESC.
#pragma once

#include <string>
#include <string_view>

namespace zk {

// The text with every control written as \xNN, byte by byte: the bytes below 32 and
// 127, and the C1 controls, which are U+0080-U+009F where the locale is UTF-8 and the
// bytes 0x80-0x9F elsewhere. Where it is UTF-8, a byte outside a valid sequence is
// written the same way; other bytes stay as they are.
std::string printable(std::string_view text, bool utf8);
// For the locale the environment asks for.
std::string printable(std::string_view text);

}  // namespace zk
