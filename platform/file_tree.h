// Directories the door makes for a while and removes with all they hold
// (the directory an upload receives into), and what a received name is.
#pragma once

#include <string>

namespace platform {

// Removes whatever `dir` holds and the directory itself; a symbolic link
// inside is removed as a link, never followed. Nothing when it is missing.
void RemoveTree(const std::string& dir);
// A new empty directory of the door's user alone (mode 0700) at `dir`,
// after removing what was there. False when it cannot be made.
bool MakeFreshDir(const std::string& dir);
// True when the path itself (not followed) is a regular file with no other
// name: renaming it moves its content and nothing else.
bool SoleNameOfFile(const std::string& path);

}  // namespace platform
