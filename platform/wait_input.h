// Giving the processor away while the door waits for a key.
#pragma once

namespace platform {

// Blocks for at most maxMs until the caller's line (unless withLine is
// false: a local session has no caller), the local keyboard or one of the
// console's viewers has input, returning at once when any does; maxMs 0
// only yields the processor. Under a test clock the wait is a
// virtual sleep that ends, as poll() would, in the millisecond the line or
// the keyboard has input.
void WaitForInput(int maxMs, bool withLine = true);

// Whether the last wait's poll() found fd readable. The report is taken:
// asking again says false until a later wait finds it readable again. A
// listening socket is accepted from only when the wait saw a knock, so an
// idle door makes no accept() calls that fail.
bool TakeInputReport(int fd);

// A signal that ends the session (a hang-up, the host's SIGTERM) must end a
// wait that may last until the next thing is due, also when it came just
// before the wait began: its handler calls WakeWaits (safe in a signal
// handler), whose byte the wait's poll() sees. PrepareWakeForSignals makes
// the pipe that carries it; call it before installing such a handler.
void PrepareWakeForSignals();
void WakeWaits();

}  // namespace platform
