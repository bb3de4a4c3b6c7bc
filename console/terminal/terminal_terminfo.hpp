// The terminal's own description (terminfo): whether TERM is known, and its
// control strings, written to standard output through stdio.
#pragma once

#include <string>

namespace zk::term {

// Looks TERM up without touching the terminal; false when it is unset or unknown.
bool terminalTypeKnown();

// Writes the named string capability (e.g. "sgr0", "setaf" with its parameter) to
// standard output's stdio buffer; returns false when the terminal has none.
bool putCapability(const char* name);
bool putCapability(const char* name, int parameter);

// The bytes the named string capability sends, padding done; empty when it has none.
std::string capabilityBytes(const char* name);

}  // namespace zk::term
