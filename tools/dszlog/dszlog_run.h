// veldrix-dszlog: runs a receiving transfer program that writes no
// transfer log (lrzsz's rz) so that the door can take uploads from it.
// The program receives into a fresh private directory inside the target
// directory; afterwards each received file moves into the target under a
// name that replaces nothing there, and one DSZ-style line per file goes
// to the file named by DSZLOG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dszlog {

// One line as DSZ writes it: word 1 the status letter, word 2 the bytes,
// word 5 the characters per second, word 11 the file's full path.
std::string LogLine(char status, std::int64_t bytes, std::int64_t cps, const std::string& path);

// The name a received file gets: letters, digits, ".", "_" and "-" kept,
// anything else "_", no leading dot; "UPLOAD" when nothing is left.
std::string SafeName(const std::string& received);

// args: DIR PROGRAM [ARG...]. Returns the program's exit code (2 for a
// usage error, 1 when DIR cannot be used).
int RunDszlog(const std::vector<std::string>& args);

}  // namespace dszlog
