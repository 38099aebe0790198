// Running the built programs from a test, as a sysop runs them.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>

namespace testsupport {

// The path of a built program: VELDRIX_BIN (set by ctest), else bin/ below
// the current directory (the build directory).
inline std::string BuiltProgram(const std::string& name) {
  const char* bin = std::getenv("VELDRIX_BIN");
  return std::string(bin ? bin : "bin") + "/" + name;
}

// Runs a shell command; its exit code, or -1 when it did not exit.
inline int RunShell(const std::string& command) {
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testsupport
