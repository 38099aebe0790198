#include "platform/path_check.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

namespace platform {

namespace {

bool RealPath(const std::string& path, std::string& resolved) {
  char buffer[PATH_MAX];
  if (path.empty() || realpath(path.c_str(), buffer) == nullptr) return false;
  resolved = buffer;
  return true;
}

}  // namespace

bool RegularFileInside(const std::string& path, const std::string& dir) {
  std::string file, root;
  if (!RealPath(path, file) || !RealPath(dir, root)) return false;
  struct stat st;
  if (stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (root.back() != '/') root += '/';
  return file.size() > root.size() && file.compare(0, root.size(), root) == 0;
}

}  // namespace platform
