// The frame of a companion program's main(): the arguments are recorded,
// the console output is echoed to the terminal, and every ending (a return,
// platform::Terminate, a run-time fault) comes back here as the exit code.
// A fault is reported as the run-time library did: "Runtime error N at X."
#pragma once

#include <functional>

namespace exitart {

int RunTool(int argc, char** argv, const std::function<int()>& program);

// The ending without the process parts (for tests): runs the program,
// turns a Termination into its code and reports a fault on the console.
int RunToolBody(const std::function<int()>& program);

}  // namespace exitart
