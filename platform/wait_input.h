// Giving the processor away while the door waits for a key.
#pragma once

namespace platform {

// Blocks for at most maxMs until the caller's line, the local keyboard or
// one of the console's viewers has input, returning at once when any does.
// Under a test clock the wait is a virtual sleep of maxMs.
void WaitForInput(int maxMs);

}  // namespace platform
