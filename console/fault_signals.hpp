// The signals of the program's own faults: the process cannot go on after one, so it
// is ended from its handler, and it is never held back.
#pragma once

#include <csignal>
#include <initializer_list>

namespace zk {

inline constexpr std::initializer_list<int> kFaultSignals = {SIGSEGV, SIGBUS,  SIGFPE, SIGILL,
                                                             SIGABRT, SIGTRAP, SIGSYS};

}  // namespace zk
