// The one way the door leaves: records the visit, rewrites the list, hands
// the line back and ends with the exit code through platform::Terminate.
#pragma once

namespace session {

// Forced = the caller dropped carrier or ran out of time: the ending
// screens are skipped, but the list is still saved.
[[noreturn]] void ExitDoor(bool Forced);

}  // namespace session
