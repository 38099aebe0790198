#include "platform/file_tree.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace platform {

namespace {

// "DIR/" names what a link DIR points to; "DIR" names the link itself.
std::string WithoutTrailingSlash(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

}  // namespace

void RemoveTree(const std::string& dir) {
  std::error_code ignored;
  std::filesystem::remove_all(WithoutTrailingSlash(dir), ignored);  // links are removed, not followed
}

bool MakeFreshDir(const std::string& dir) {
  RemoveTree(dir);
  return ::mkdir(WithoutTrailingSlash(dir).c_str(), 0700) == 0;
}

bool SoleNameOfFile(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1;
}

}  // namespace platform
