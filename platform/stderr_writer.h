#pragma once

#include <string>

namespace platform {

// Writes text to standard error (already in the terminal's encoding).
void WriteStderr(const std::string& text);
// Writes text to standard output and flushes it (plain console tools).
void WriteStdout(const std::string& text);

}  // namespace platform
