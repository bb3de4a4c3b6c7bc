// A system call of the table code as it is made: through the tests' seam of
// table_steps.hpp, and made again for as long as a signal interrupts it (a signal
// being served ends the program or changes nothing, so the call is still wanted).
#pragma once

#include <cerrno>

#include "scores/table_steps.hpp"

namespace zk {

// Call returns -1 with errno set on failure, as the system's calls do.
template <class Call>
auto retried(TableCall which, Call call) -> decltype(call()) {
  for (;;) {
    const int injected = beforeCall(which);
    const auto result = injected != 0 ? -1 : call();
    if (injected != 0) errno = injected;
    if (result != -1 || errno != EINTR) return result;
  }
}

}  // namespace zk
