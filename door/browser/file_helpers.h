// File helpers of the browser screens (advertisement upload, download).
// Names are door names: '\' or '/' separate, letter case is matched the
// DOS way (platform/dos_file.h).
#pragma once

#include <cstdint>
#include <string>

namespace browser {

// Size in bytes; 0 when the file cannot be opened.
std::int64_t FileSizeOf(const std::string& name);
// True when the directory exists and can be entered. A trailing separator
// is allowed ("DATA\" finds DATA).
bool DirExists(const std::string& path);
// Copies the file byte for byte, in 2048-byte blocks; the target is created
// or replaced. A file that cannot be opened, read or written ends the door
// as a run-time fault.
void CopyFile(const std::string& source, const std::string& target);

}  // namespace browser
