// The program around the game: the game on a backend until the player leaves, and
// what becomes of a failure nothing else caught.
#pragma once

#include <memory>

#include "console/backend.hpp"
#include "scores/table_place.hpp"

namespace zk {

// The status of a program that failed within itself (sysexits' EX_SOFTWARE).
inline constexpr int kInternalFailure = 70;

// Plays on the backend; returns only when an exception escapes the game. The
// backend goes first, giving the terminal back, then one line on standard error says
// what happened, and the result is kInternalFailure.
int runProgram(std::unique_ptr<Backend> backend, const TablePlace& table);

}  // namespace zk
