// The moments of a table operation where tests step in: the name has been checked
// and is about to be opened, a temporary file is complete and flushed and is about
// to take the table's name, and each system call of a write is about to be made. The
// program's definitions, in table_steps.cpp and table_calls.cpp, do nothing; the
// scores tests link their own in their place, to end the process, disturb the
// directory or make a call fail at that moment.
#pragma once

namespace zk {

void onTableChecked();
void onTemporaryReady();

// The system calls of the table's writes, as the tests can make them fail.
enum class TableCall {
  Open,           // opening the table, or its directory to flush it
  Lock,           // flock of the table or of a temporary
  Read,           // pread of the table
  Write,          // pwrite of the table or a temporary
  Truncate,       // ftruncate of the table written in place
  Sync,           // fsync of the table or a temporary
  SyncDirectory,  // fsync of the directory once a name changed
  MakeTemporary,  // the temporary's open (or mkostemp, where no unnamed file can be made)
  NameTemporary,  // the link or rename that gives the temporary its name
  Status,         // fstat of the locked table or of a temporary
  Chown,          // fchown of a temporary to the table's group
  Chmod,          // fchmod of a temporary to the table's mode
  Rename,         // the temporary taking the table's name
};

// Just before the call is made: 0 lets it go ahead; an errno makes it fail with that
// errno instead, without being made.
int beforeCall(TableCall call);

}  // namespace zk
