// The moments of a table operation where tests step in: the name has been checked
// and is about to be opened, and a temporary file is complete and flushed and is
// about to take the table's name. The program's definitions, in table_steps.cpp, do
// nothing; the scores tests link their own in their place, to end the process or
// disturb the directory at that moment.
#pragma once

namespace zk {

void onTableChecked();
void onTemporaryReady();

}  // namespace zk
