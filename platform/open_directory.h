// An open directory stream that closes itself when its owner goes, on
// every way out of the code that reads it (an early return or a fault that
// unwinds), so a listing never outlives the function that made it.
#pragma once

#include <dirent.h>

#include <memory>
#include <string>

namespace platform {

struct DirectoryCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};
using OpenDirectory = std::unique_ptr<DIR, DirectoryCloser>;

// Empty (false) when the directory cannot be opened.
inline OpenDirectory OpenDirectoryAt(const std::string& path) { return OpenDirectory(::opendir(path.c_str())); }

}  // namespace platform
