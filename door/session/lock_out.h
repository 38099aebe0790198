// The screen for a caller the sysop has locked out (named in VELDRIX.LOK).
#pragma once

namespace session {

// Logs the lock-out, shows LOCKOUT.ANS or the built-in notice, waits for a
// key and leaves through ExitDoor(true).
[[noreturn]] void LockOut();

}  // namespace session
