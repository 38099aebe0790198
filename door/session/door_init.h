// The door's initialisation: the configuration and the switches, the
// caller from the drop file (or the local login), the caller's line, and
// the session's clocks and defaults.
#pragma once

#include <string>
#include <vector>

namespace session {

// args are the arguments after the program name. Ends the program with
// exit code 1 when the line to the caller cannot be opened, and with 0
// when the configuration or the drop file is missing or invalid.
void DoorInit(const std::vector<std::string>& args);

}  // namespace session
