// The one moment of a table write where tests step in: a temporary file is complete
// and flushed and is about to take the table's name. The program's definition, in
// table_steps.cpp, does nothing; the scores tests link their own in its place, to end
// the process or disturb the directory at that moment.
#pragma once

namespace zk {

void onTemporaryReady();

}  // namespace zk
