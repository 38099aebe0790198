// Finding and running the built programs from a test, as a sysop runs them.
#pragma once

#include <string>

namespace testsupport {

// $VELDRIX_BIN/<program> (the build's program folder, set by ctest); run by
// hand, the folder of the running test program, which the build puts beside
// the programs.
std::string ProgramPath(const std::string& program);

// Runs a shell command; its exit code, or -1 when it did not exit.
int RunShell(const std::string& command);

}  // namespace testsupport
