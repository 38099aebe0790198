// Waiting on what another program does (a file it makes, bytes it sends)
// instead of a fixed sleep: quick when it is quick, patient when the
// machine is loaded.
#pragma once

#include <functional>

namespace testsupport {

// Looks at `done` every few milliseconds until it holds (true) or
// timeoutMs passed (false).
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 5000);

}  // namespace testsupport
