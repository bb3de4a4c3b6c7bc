// Text from outside (an argument, TERM, an exception's message) made safe to print on
// the terminal: a control byte in it would otherwise be acted on there.
#pragma once

#include <string>
#include <string_view>

namespace zk {

// The text with every control byte (below 32, and 127) written as \xNN; other bytes,
// UTF-8 among them, as they are.
std::string printable(std::string_view text);

}  // namespace zk
