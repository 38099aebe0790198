// The door program from its arguments to its exit code.
#pragma once

#include <string>
#include <vector>

namespace session {

// Runs the door with args[0] = the program path. Every ending arrives here
// as a platform::Termination; the exit chain runs before the code returns.
int RunDoor(const std::vector<std::string>& args);

}  // namespace session
