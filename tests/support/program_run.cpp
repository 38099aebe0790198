#include "tests/support/program_run.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

namespace testsupport {

std::string ProgramPath(const std::string& program) {
  const char* bin = std::getenv("VELDRIX_BIN");
  std::string dir = bin ? bin : std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
  return dir + "/" + program;
}

int RunShell(const std::string& command) {
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testsupport
