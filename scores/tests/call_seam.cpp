/*
 * Counts each call by kind from 1, then asks the current fault.
 */
#include "call_seam.hpp"

namespace zk {

CallFault callFault;
std::map<TableCall, int> callsMade;

int beforeCall(TableCall call) {
  const int nth = ++callsMade[call];
  return callFault ? callFault(call, nth) : 0;
}

}  // namespace zk
