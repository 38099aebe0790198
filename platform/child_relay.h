// Moving a child program's bytes between its own channel and the caller's
// line through a ChildRelay, for as long as the child runs.
#pragma once

#include <functional>

#include "platform/child_process.h"

namespace platform {

// The two ends of a fresh channel for a child: `door` stays with the
// relay, `child` becomes the child's standard input and output. Both are
// close-on-exec (the child gets its end through dup2). False when the
// system has no descriptors left.
struct RelayChannel {
  int door = -1;
  int child = -1;
};
bool OpenRelayChannel(RelayChannel& channel);

// Relays between `channel` (the door's end) and line.inFd / line.outFd
// through line.relay until process `pid` has ended, then passes on what it
// wrote last and returns without reaping it. It waits in poll() the whole
// time and holds back reading a side while the other has a lot of its
// bytes still to take. `stop` is called when a signal cut the wait short
// (false) and once when the line hung up (true): the relay then closes the
// child's channel and waits only for the child to end; it answers whether
// the child has been told to end, after which nothing more is sent.
void RelayWhileChildRuns(int pid, int channel, const ChildLine& line,
                         const std::function<bool(bool lineGone)>& stop);

}  // namespace platform
