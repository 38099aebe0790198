// The line's filters between a transfer program and the caller: when a
// filter carries a protocol of the line's own (telnet), the program gets a
// channel of its own and its bytes pass through the filters' child forms,
// so it sends and reads the plain binary stream. The filters keep their
// state across the transfer: the door reads on where the program stopped.
#pragma once

#include "platform/child_process.h"

namespace serial {

// The relay a child program needs on this line; nullptr when it can have
// the line itself.
platform::ChildRelay* ChildRelayForLine();

}  // namespace serial
