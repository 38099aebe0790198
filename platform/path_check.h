// Whether a path named by outside input (a transfer program's log) really
// is a file of ours.
#pragma once

#include <string>

namespace platform {

// True when the path resolves, symbolic links followed, to a regular file
// inside the directory (or below it).
bool RegularFileInside(const std::string& path, const std::string& dir);

}  // namespace platform
