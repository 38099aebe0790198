// The door program from its arguments to its exit code.
#pragma once

#include <string>
#include <vector>

namespace session {

// Runs the door with args[0] = the program path. Every ending arrives here
// as a platform::Termination; the exit chain runs before the code returns.
int RunDoor(const std::vector<std::string>& args);

// The session in its order: initialisation, the in-use check, the log,
// the DATA directory, the ANSI requirement, the list store, the logo and
// the list browser. Never returns; it ends through platform::Terminate.
[[noreturn]] void DoorMain(const std::vector<std::string>& args);

// Returns every module the door uses to its program-start state, so a test
// can run the door again in the same process.
void ResetDoorState();

}  // namespace session
