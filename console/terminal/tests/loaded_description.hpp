// For tests that load several descriptions in one process: each load allocates anew.
#pragma once

namespace zk::term {

// Frees the description loadTerminalType() loaded; capabilities() must not be read
// again until the next load.
void freeLoadedDescription();

}  // namespace zk::term
