#include "platform/environment.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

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

// Split at '/' only: on Linux a backslash is an ordinary character of a
// name, and a home directory "ho\\me" is not "ho/me".
std::string DirectoryOf(const std::string& programPath) {
  std::size_t slash = programPath.find_last_of('/');
  if (slash == std::string::npos) return "./";
  return programPath.substr(0, slash + 1);
}

// A program started by its bare name was found on PATH, as a shell finds
// it; its file is in the first PATH directory holding an executable of
// that name. Symbolic links are not resolved.
std::string FoundOnPath(const std::string& name) {
  std::string path = GetEnv("PATH");
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    std::string dir = path.substr(start, end - start);
    if (dir.empty()) dir = ".";
    if (dir.back() != '/') dir += '/';
    struct stat st;
    std::string candidate = dir + name;
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0)
      return dir;
    start = end + 1;
  }
  return "./";
}

std::string HomeDir() {
  const std::string& program = programArgs[0];
  if (program.find('/') == std::string::npos) return FoundOnPath(program);
  return DirectoryOf(program);
}

std::string PathFromHome(const std::string& typed) {
  std::string path = typed;
  const std::string user = GetEnv("HOME");
  if (!user.empty() && (typed == "~" || typed.rfind("~/", 0) == 0)) {
    path = user + "/" + typed.substr(typed.size() > 1 ? 2 : 1);
  } else if (typed.empty() || (typed[0] != '/' && typed[0] != '\\')) {
    std::string home = HomeDir();
    if (home.empty() || home[0] != '/') home = CurrentDir() + home;
    path = home + typed;
  }
  return std::filesystem::path(path).lexically_normal().string();
}

std::string CurrentDir() {
  char buffer[4096];
  if (!::getcwd(buffer, sizeof buffer)) return "./";
  std::string dir = buffer;
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

bool IsTerminal(int fd) { return ::isatty(fd) == 1; }

}  // namespace platform
