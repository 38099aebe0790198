#include "platform/environment.h"

#include <unistd.h>

#include <cstdlib>

namespace platform {

namespace {
std::vector<std::string> programArgs = {"veldrix"};
}

std::string GetEnv(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value ? value : "";
}

void SetEnv(const std::string& name, const std::string& value) {
  ::setenv(name.c_str(), value.c_str(), 1);
}

void SetProgramArgs(int argc, char** argv) {
  programArgs.assign(argv, argv + argc);
  if (programArgs.empty()) programArgs.push_back("veldrix");
}

void SetProgramArgs(const std::vector<std::string>& args) {
  programArgs = args;
  if (programArgs.empty()) programArgs.push_back("veldrix");
}

const std::vector<std::string>& ProgramArgs() { return programArgs; }

std::string DirectoryOf(const std::string& programPath) {
  std::size_t slash = programPath.find_last_of("/\\");
  if (slash == std::string::npos) return "./";
  std::string dir = programPath.substr(0, slash + 1);
  for (char& c : dir)
    if (c == '\\') c = '/';
  return dir;
}

std::string HomeDir() { return DirectoryOf(programArgs[0]); }

std::string CurrentDir() {
  char buffer[4096];
  if (!::getcwd(buffer, sizeof buffer)) return "./";
  std::string dir = buffer;
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

bool IsTerminal(int fd) { return ::isatty(fd) == 1; }

}  // namespace platform
