// veldrix-list: the list outside the door. Subcommands export, import,
// check and html; the home is the directory of the program file, or the
// one --home names.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace listtool {

struct ListIo {
  std::function<void(const std::string&)> Out;  // documents and reports
  std::function<void(const std::string&)> Err;  // errors and progress
  bool Terminal = false;  // Err is a terminal: progress is shown
};

// Runs one command; args[0] is the program. Returns the exit code: 0 done,
// 1 refused boards, problems found or a failure, 2 a bad command line,
// 3 the list in use by a caller.
int RunList(const std::vector<std::string>& args, const ListIo& io);

// The same inside the companions' frame: a run-time fault ends the command
// with its report instead of the process.
int RunListTool(const std::vector<std::string>& args, const ListIo& io);

}  // namespace listtool
