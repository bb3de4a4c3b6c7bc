// The signals of the program's own faults: the process cannot go on after one, so it
// is ended from its handler. Of these, a faulting instruction raises the first four,
// which the kernel delivers at once even when they are held (and then past the
// handler), so they are never held back; the other three are held like any signal
// while a write must finish, since from outside they are only a kill, and abort()
// unblocks its own.
#pragma once

#include <array>
#include <csignal>

namespace zk {

inline constexpr std::array<int, 4> kInstructionFaults = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
inline constexpr std::array<int, 7> kFaultSignals = {SIGSEGV, SIGBUS,  SIGFPE, SIGILL,
                                                     SIGABRT, SIGTRAP, SIGSYS};

}  // namespace zk
