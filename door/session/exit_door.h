// The one way a session ends: the in-use flag goes, the log and the
// caller's visit record are written, a normal exit sorts and rewrites the
// list and says good-bye, and the program ends through platform::Terminate
// with exit code 0 (the exit chain then hands the line back). Start-up
// installs it as term's session ending, so the screens below the spine end
// the session through it without calling up.
#pragma once

namespace session {

// Forced = the session is cut short (lock-out, no ANSI, no DATA directory,
// carrier loss, time limit, inactivity, sysop eject): no sort, no good-bye
// screen.
[[noreturn]] void ExitDoor(bool Forced);

struct ExitState {
  bool operator==(const ExitState&) const = default;
  bool Exiting = false;  // the records have been written once
};

ExitState& TheExit();
void ResetExit();

}  // namespace session
